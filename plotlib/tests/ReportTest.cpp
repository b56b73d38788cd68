#include "plotlib/Vis2Report.h"

#include <cstdio>
#include <fstream>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <gtest/gtest.h>

#include "platform/sys/TempFiles.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;
using plottest::CallsOf;
using plottest::Op;

Vis2Rect* Block(int width, int height) { return new Vis2Rect(Rect(0, 0, width - 1, height - 1), -1, -1); }

constexpr draw::COLORREF kHeadingGrey = 0xC0C0C0;
constexpr draw::COLORREF kBoxBlue = 0xFF8000;  // 0x00BBGGRR: red 0, green 128, blue 255
constexpr draw::COLORREF kBoxPrint = 0x404040;

// A report page as the system's reports compose one: a Vis2Tools page
// that registers its named tools, with a column of a title, a text table
// (heading row framed on a grey background, value rows framed), a spacer
// and a framed, filled box.  6000 x 2150 drawing units.
Vis2Tools* ReportPage(const char* title) {
  auto* page = new Vis2Tools;
  const int titleFont = page->RegisterFont("Report Title", "Arial", 160, 1, 0, 0, 0, 0, 0);
  const int headingFont = page->RegisterFont("Table Headings", "Arial", 100, 1, 0, 0, 0, 0, 0);
  const int valueFont = page->RegisterFont("Table Values", "Arial", 100, 0, 0, 0, 0, 0, 0);
  const int lines = page->RegisterPen("Table Lines", 0, 2, 0x000000, 0x000000, nullptr);
  const int heading = page->RegisterColor("Table Heading", kHeadingGrey, kHeadingGrey);
  const int box = page->RegisterColor("Box", kBoxBlue, kBoxPrint);
  // The first registration of a name decides: this one changes nothing.
  page->RegisterColor("Box", 0x0000FF, 0x0000FF);

  auto* column = new Vis2Column(0);
  page->Add(column);
  column->Add(new Vis2Text(title, Rect(0, 0, 5999, 399), titleFont, 5));
  auto* table = new Vis2TextTable(3, 4);
  table->SetStyle(0, 2, 0, 0, Vis2Text("", Rect(0, 0, 1999, 299), headingFont, 5, 0, lines, heading));
  table->SetStyle(0, 2, 1, 3, Vis2Text("", Rect(0, 0, 1999, 249), valueFont, 5, 0, lines, -1));
  table->SetText(0, 0, "Covariate\tEstimate\tp-value");
  table->SetText(0, 1, "%s\t%.4f\t%.3f\t%s\t%.4f\t%.3f", "Iron", 0.0123, 0.012, "Lead", -0.5, 0.5);
  table->SetText(0, 3, "%s\t%.4f\t%.3f", "Age", 3.25, 0.001);
  column->Add(table);
  column->Add(Block(6000, 200));
  column->Add(new Vis2Rect(Rect(0, 0, 2999, 499), lines, box));
  return page;
}

// The report with its drawing root, drawn or printed at a zoom.
struct Reporting {
  Reporting() {
    report->Append(ReportPage("Summary of Cost Analysis"));
    root.Add(report);
  }
  void Draw(draw::DC& dc, int zoom) {
    root.PrepareMappingFor(&dc, nullptr, 0, 0);
    root.Map()->SetZoom(0, 0);
    root.Map()->SetZoom(zoom, 1000);
    root.Draw(&dc);
  }
  Vis2Main root;
  Vis2Report* report = new Vis2Report;
};

TEST(Vis2Report, OnePageHoldsEveryPartStackedFromTheTop) {
  Vis2Report report;
  auto* a = Block(1000, 300);
  auto* b = Block(2000, 500);
  auto* c = Block(1500, 200);
  for (Vis2Rect* part : {a, b, c}) report.Append(part);
  EXPECT_EQ(report.Size(), Size(2000, 1000));  // widest part, sum of heights
  EXPECT_EQ(report.MakePages(1), 1);
  EXPECT_EQ(report.MakePages(1), 1);
  report.SelectPage(0);
  EXPECT_EQ(report.Size(), Size(2000, 1000));
  report.OnDraw();
  EXPECT_EQ(a->Origin().y, 700);
  EXPECT_EQ(b->Origin().y, 200);
  EXPECT_EQ(c->Origin().y, 0);
  EXPECT_EQ(a->GetParent()->GetParent(), &report);
  report.SelectPage(1);
  EXPECT_EQ(report.Size(), Size(0, 0));
  report.OnDraw();
  report.SelectPage(-1);
  EXPECT_EQ(report.Size(), Size(0, 0));
}

TEST(Vis2Report, PagesAreNeverCut) {
  Vis2Report empty;
  EXPECT_EQ(empty.MakePages(1), 1);
  empty.SelectPage(0);
  EXPECT_EQ(empty.Size(), Size(0, 0));

  Vis2Report tall;
  for (int i = 0; i < 10; ++i) tall.Append(Block(8500, 11000));
  EXPECT_EQ(tall.MakePages(1), 1);
  EXPECT_EQ(tall.GetPageCount(), 1);
  EXPECT_EQ(tall.Size(), Size(8500, 110000));
}

TEST(Vis2Report, APartAppendedAfterPagingJoinsTheLastPage) {
  Vis2Report report;
  report.Append(Block(100, 100));
  report.MakePages(1);
  auto* late = Block(100, 50);
  report.Append(late);
  EXPECT_NE(late->GetParent(), nullptr);
  EXPECT_EQ(report.Size(), Size(100, 150));
}

TEST(Vis2Report, PartsWithoutAScopeUseTheReportsTools) {
  Vis2Main root;
  auto* report = new Vis2Report;
  root.Add(report);
  const int fill = report->RegisterColor("Fill", 0x00FF00, 0x00FF00);
  report->Append(new Vis2Rect(Rect(0, 0, 999, 999), -1, fill));
  report->MakePages(1);
  auto dc = plottest::Screen();
  root.PrepareMappingFor(dc.get(), nullptr, 0, 0);
  root.Draw(dc.get());
  const auto fills = CallsOf(*dc, Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].args[5], 0x00FF00);
  EXPECT_EQ(report->Colors()->GetDC(), nullptr);  // closed after the pass
}

TEST(Vis2Report, PageCompositionFromNamedTools) {
  Reporting r;
  EXPECT_EQ(r.report->MakePages(1), 1);
  r.report->SelectPage(0);
  EXPECT_EQ(r.root.Size(), Size(6000, 2150));
  auto dc = plottest::Screen();
  r.Draw(*dc, 1000);
  // The recording: the box in blue, the heading cells in grey.
  const auto fills = CallsOf(*dc, Op::FillRect);
  ASSERT_EQ(fills.size(), 4u);  // three heading cells and the box
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fills[static_cast<std::size_t>(i)].args[5], static_cast<int>(kHeadingGrey));
  EXPECT_EQ(fills[3].args[5], static_cast<int>(kBoxBlue));
  std::string text;
  for (const auto& c : CallsOf(*dc, Op::TextOut)) text += c.text;
  EXPECT_EQ(text, "Summary of Cost AnalysisCovariateIronLeadAgeEstimate0.0123-0.50003.2500p-value0.0120.5000.001");
}

TEST(Vis2Report, ZoomScalesTheDrawing) {
  // The box spans drawing x 0..3000 and y 0..500 of a page 2150 high: at
  // 96 pixels per inch its logical right edge is 288 z and its top
  // (2150 - 500) * 0.096 z, z the zoom ratio.
  for (const int zoom : {500, 1000, 2000, 3000}) {
    Reporting r;
    r.report->MakePages(1);
    auto dc = plottest::Screen();
    r.Draw(*dc, zoom);
    const auto fills = CallsOf(*dc, Op::FillRect);
    ASSERT_EQ(fills.size(), 4u);
    const auto& box = fills[3].args;
    const double z = zoom / 1000.0;
    EXPECT_NEAR(box[0], 0, 1.0);
    EXPECT_NEAR(box[2], 288 * z + 1, 1.5) << zoom;
    EXPECT_NEAR(box[1], 206.4 * z, 1.5) << zoom;
    EXPECT_NEAR(box[3], 158.4 * z + 1, 1.5) << zoom;
    // Fonts grow with the zoom: 16 points at 96 dpi is 21 pixels.
    EXPECT_NEAR(-CallsOf(*dc, Op::SelectFont)[1].args[0], 21 * z, 1.0) << zoom;
  }
}

TEST(Vis2Report, PagesArchiveAndLoadBack) {
  std::unique_ptr<Vis2Tools> page(ReportPage("Title"));
  serial::Archive out;
  out.WriteObject(page.get());
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  serial::Archive in(bytes);
  std::unique_ptr<Vis2Tools> back = in.ReadOwned<Vis2Tools>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFontIndex("Table Values"), 2);
  EXPECT_EQ(back->Color("Box")->ScrColor(), kBoxBlue);
  serial::Archive again;
  again.WriteObject(back.get());
  EXPECT_EQ(again.Bytes(), bytes);
  // Text tables keep only their set part: the loaded page has the table
  // without cells, and everything else.
  auto* column = dynamic_cast<Vis2Column*>((*back)[0]);
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->GetCount(), 4);
  EXPECT_EQ(dynamic_cast<Vis2Text*>((*column)[0])->GetText(), "Title");
  EXPECT_EQ(dynamic_cast<Vis2TextTable*>((*column)[1])->Rows(), 0);
  EXPECT_EQ((*column)[3]->Size(), Size(3000, 500));
}

TEST(Vis2Report, RenderedPagePixels) {
  Reporting r;
  r.report->MakePages(1);
  QImage image = plottest::Canvas(576, 206);
  {
    draw::QtDC dc(image);
    r.Draw(dc, 1000);
  }
  image.save(QString::fromStdString(std::string(getenv("HOME")) + "/report-page.png"));
  const auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  const QRgb grey = qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF, blue = qRgb(0x00, 0x80, 0xFF) & 0xFFFFFF;
  const QRgb white = 0xFFFFFF, black = 0x000000;
  // Heading row: logical y 38 to 67; first cell x 0 to 192.
  EXPECT_EQ(at(10, 45), grey);
  EXPECT_EQ(at(200, 60), grey);
  // The box: x 0 to 288, y 158 to 206.
  EXPECT_EQ(at(150, 180), blue);
  EXPECT_EQ(at(287, 180), blue);
  EXPECT_EQ(at(288, 180), black);  // its right edge
  EXPECT_EQ(at(400, 180), white);
  // Table frame lines: the left edge, the line under the heading row.
  EXPECT_EQ(at(0, 100), black);
  EXPECT_EQ(at(300, 67), black);
  // Value rows are not filled.
  EXPECT_EQ(at(10, 100), white);
  // The title is written in the top band.
  int dark = 0;
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 576; ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
}

TEST(Vis2Report, PrintsToPdf) {
  Reporting r;
  const int pages = r.report->MakePages(1);
  const std::string path = sys::TempFolder() + "/report.pdf";
  {
    auto pdf = draw::QtDC::ForPdf(path, QPageSize(QPageSize::Letter), 300);
    ASSERT_GT(pdf->StartDoc("Report"), 0);
    for (int n = 0; n < pages; ++n) {
      r.report->SelectPage(n);
      ASSERT_GT(pdf->StartPage(), 0);
      r.Draw(*pdf, 1000);
      ASSERT_GT(pdf->EndPage(), 0);
    }
    ASSERT_GT(pdf->EndDoc(), 0);
  }
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 2000);
  file.remove();
}

TEST(Vis2Report, PrintingInGreyUsesThePrinterColours) {
  Reporting r;
  r.report->MakePages(1);
  auto printer = plottest::Printer(false);
  r.Draw(*printer, 1000);
  // At 600 dpi the page is 3600 x 1290 dots; the box fill ends at 1800.
  const auto fills = CallsOf(*printer, Op::FillRect);
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(fills[3].args[2], 1801);
  EXPECT_EQ(fills[3].args[5], static_cast<int>(kBoxPrint));
}

}  // namespace
