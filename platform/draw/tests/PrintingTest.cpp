#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/draw/QtDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/tests/DrawTestSupport.h"

namespace draw {
namespace {

// Pages of a PDF file: its page objects.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = file.readAll();
  if (!pdf.startsWith("%PDF")) return -1;
  return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

// A report page: a title at 12 points and a framed box, laid out from the
// device's pixels per inch as the graphics code does.
void ReportPage(DC& dc, int page) {
  const int ppi = dc.GetDeviceCaps(LOGPIXELSY);
  const Font title(-MulDiv(120, ppi, 720), 0, 0, 0, FW_BOLD, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const Font* old = dc.SelectObject(&title);
  dc.TextOut(ppi / 2, ppi / 2, page == 1 ? "Decision report" : "Sensitivity");
  dc.Rectangle(ppi / 2, ppi, 3 * ppi, 2 * ppi);
  dc.SelectObject(old);
}

void TwoPages(DC& dc) {
  ASSERT_GT(dc.StartDoc("Report"), 0);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    ReportPage(dc, page);
    ASSERT_GT(dc.EndPage(), 0);
  }
  ASSERT_GT(dc.EndDoc(), 0);
}

TEST(Printing, PdfOfTwoPages) {
  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  auto dc = QtDC::ForPdf(path.toStdString(), QPageSize(QPageSize::Letter), 600);
  EXPECT_TRUE(dc->IsPrinting());
  EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 5100);  // 8.5 inches
  EXPECT_EQ(dc->GetDeviceCaps(VERTRES), 6600);  // 11 inches
  EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 216);
  EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_FALSE(QFile::exists(path));
  TwoPages(*dc);
  EXPECT_EQ(PdfPages(path), 2);
}

TEST(Printing, PrinterInPdfModeReportsItsMargins) {
  QTemporaryDir dir;
  const QString path = dir.filePath("printer.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QtDC dc(printer);
  const int ppi = dc.GetDeviceCaps(LOGPIXELSX);
  EXPECT_GT(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALWIDTH), MulDiv(2100, ppi, 254), ppi / 100);  // 210 mm
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES) + 2 * dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALWIDTH));
  TwoPages(dc);
  EXPECT_EQ(PdfPages(path), 2);
}

// A print in colour (what the print dialog gives a PDF file by default) has
// colour pixels; a print in shades of grey tells it with one bit per pixel,
// as a printer without colour does.
TEST(Printing, APrinterTellsWhetherItPrintsInColour) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("colour.pdf"));
  printer.setColorMode(QPrinter::Color);
  EXPECT_EQ(QtDC(printer).GetDeviceCaps(BITSPIXEL), 24);
  printer.setColorMode(QPrinter::GrayScale);
  EXPECT_EQ(QtDC(printer).GetDeviceCaps(BITSPIXEL), 1);
}

// A recording made for the printer prints the same pages when replayed.
TEST(Printing, RecordedDocumentReplaysOntoThePrinter) {
  QTemporaryDir dir;
  const QString path = dir.filePath("replayed.pdf");
  auto pdf = QtDC::ForPdf(path.toStdString(), QPageSize(QPageSize::Letter), 300);
  RecordingDC recorder(pdf->Caps());
  TwoPages(recorder);
  recorder.GetRecording().Replay(*pdf, true);
  EXPECT_EQ(PdfPages(path), 2);
}

// Text laid out from the pixels per inch takes the same room on the screen
// and on paper, resolution aside: measured in ems of its own size, a line
// is equally long on both.
TEST(Printing, TextKeepsItsSizeAcrossResolutions) {
  QImage screen = test::Canvas(10, 10);
  QtDC onScreen(screen);
  QTemporaryDir dir;
  auto onPaper = QtDC::ForPdf(dir.filePath("size.pdf").toStdString(), QPageSize(QPageSize::Letter), 600);
  std::vector<double> ems;
  for (DC* dc : {static_cast<DC*>(&onScreen), static_cast<DC*>(onPaper.get())}) {
    const int em = MulDiv(100, dc->GetDeviceCaps(LOGPIXELSY), 720);
    const Font font(-em, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    dc->SelectObject(&font);
    ems.push_back(dc->GetTextExtent("Mean time between failures").cx / static_cast<double>(em));
  }
  EXPECT_NEAR(ems[0], ems[1], 0.01 * ems[1]);
}

TEST(Printing, AbortedDocumentKeepsTheEarlierFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.pdf");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
  }
  auto dc = QtDC::ForPdf(path.toStdString(), QPageSize(QPageSize::Letter));
  ASSERT_GT(dc->StartDoc("Report"), 0);
  dc->StartPage();
  ReportPage(*dc, 1);
  EXPECT_GT(dc->AbortDoc(), 0);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
  // Screens and images have no documents.
  QImage image = test::Canvas(10, 10);
  QtDC screen(image);
  EXPECT_EQ(screen.StartDoc("x"), SP_ERROR);
  EXPECT_EQ(screen.StartPage(), SP_ERROR);
}

}  // namespace
}  // namespace draw
