// The scroll view: zoomed coordinates, painting at the scroll position,
// printing into PDF files and the printer check.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "platform/ui/testing/TestPrintChooser.h"
#include "platform/draw/Gdi.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/sys/Prompter.h"
#include "platform/draw/Brush.h"
#include "platform/draw/DC.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/PrintInfo.h"

namespace sample {
namespace {

// A drawing of 8.5 x 11 inches (thousandths of an inch, y upwards) in a
// 400 x 300 window.
struct Shown {
  Shown() {
    view.SetScrollSizes(draw::MM_HIENGLISH, draw::Size(8500, 11000));
    view.resize(400, 300);
    view.show();
    dpi = view.logicalDpiX();
  }
  ui::ScrollView view;
  int dpi = 96;
};

TEST(ScrollView, ZoomScalesTheDeviceSizeAndTheCoordinates) {
  Shown s;
  ASSERT_EQ(s.dpi, 96);  // the numbers below are worked out for 96 pixels per inch
  // 8.5 in x 96 = 816 pixels; 11 in x 96 = 1056.
  EXPECT_EQ(s.view.GetDeviceTotalSize(), QSize(816, 1056));
  s.view.SetZoom(2000);
  EXPECT_EQ(s.view.GetDeviceTotalSize(), QSize(1632, 2112));
  // 1 in right, 2 in down is (192, 384) pixels at twice the size.
  s.view.ScrollToPosition(draw::Point(1000, -2000));
  EXPECT_EQ(s.view.GetDeviceScrollPosition(), QPoint(192, 384));
  EXPECT_EQ(s.view.GetScrollPosition(), draw::Point(1000, -2000));
  // (2 in, -3 in) is (384, 576) in the drawing, (192, 192) in the window.
  EXPECT_EQ(s.view.LogicalToClient(draw::Point(2000, -3000)), QPoint(192, 192));
  // The window pixel (96, 48) is drawing pixel (288, 432): 1.5 in, -2.25 in.
  EXPECT_EQ(s.view.ClientToLogical(QPoint(96, 48)), draw::Point(1500, -2250));
  // Zooming keeps the document point at the window's corner.
  s.view.SetZoom(1500);
  EXPECT_EQ(s.view.GetDeviceScrollPosition(), QPoint(144, 288));
  EXPECT_EQ(s.view.GetDeviceTotalSize(), QSize(1224, 1584));
}

TEST(ScrollView, ZoomStaysWithinItsLimits) {
  Shown s;
  const struct { int asked, kept; } cases[] = {{0, ui::kMinZoom}, {5, ui::kMinZoom}, {1000, 1000}, {99999, ui::kMaxZoom}};
  for (const auto& c : cases) {
    s.view.SetZoom(c.asked);
    EXPECT_EQ(s.view.GetZoom(), c.kept) << c.asked;
  }
}

bool IsBlack(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) == Qt::black; }

TEST(ScrollView, ADocumentThatFitsTheWindowAgainLosesBothBars) {
  ui::ScrollView view;
  view.SetScrollSizes(draw::MM_TEXT, draw::Size(300, 200));
  view.resize(100, 100);
  view.show();
  QCoreApplication::processEvents();
  ASSERT_LT(view.Viewport()->width(), 100);  // both bars shown
  view.resize(300, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Viewport()->size(), QSize(300, 200));
}

TEST(ScrollView, DrawsAtTheScrollPosition) {
  Started s;
  SampleView* view = s.app->ActiveView();
  ASSERT_NE(view, nullptr);
  view->GetDoc()->settings.count = 1;
  view->GetDoc()->settings.size = 500;
  view->Viewport()->resize(300, 300);
  // The square's top edge: 1 in down, 96 pixels.
  QImage image = view->Viewport()->grab().toImage();
  EXPECT_TRUE(IsBlack(image, 24, 96));
  EXPECT_FALSE(IsBlack(image, 24, 95));
  view->ScrollToPosition(draw::Point(0, -500));
  image = view->Viewport()->grab().toImage();
  EXPECT_TRUE(IsBlack(image, 24, 48));
  EXPECT_FALSE(IsBlack(image, 24, 96));
}

TEST(ScrollView, MouseHandlersGetClientPointsAndFlags) {
  Started s;
  SampleView* view = s.app->ActiveView();
  view->ScrollToPosition(draw::Point(0, -500));
  QTest::mouseClick(view->Viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
  EXPECT_EQ(view->lastDown, QPoint(30, 40));
  EXPECT_EQ(view->lastDownFlags, ui::MK_LBUTTON | ui::MK_SHIFT);
  // The drawing point under the mouse: 30 px right, 40 + 48 px down at 96 per inch.
  EXPECT_EQ(view->ClientToLogical(view->lastDown), draw::Point(313, -917));
}

int PdfPages(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("%PDF")) return -1;
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") +
                          bytes.count("/Type /Page>"));
}

TEST(Printing, PrintsEveryPageIntoAPdfFileWithoutAPrinter) {
  Started s;
  SampleView* view = s.app->ActiveView();
  const std::string path = std::string(getenv("TMPDIR")) + "/printed.pdf";
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(view->PrintToPdf(path));
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(PdfPages(path), 2);
}

// The page loop reports its progress as the other long operations do:
// one begin, the share of the pages done, one end.
TEST(Printing, ThePageLoopReportsItsProgress) {
  Started s;
  SampleView* view = s.app->ActiveView();
  std::vector<std::string> seen;
  const unsigned id = sys::ProgressMessageId();
  const int token = sys::MessageBus::Instance().Subscribe(&seen, id, [&](const sys::Message& m) {
    seen.push_back(m.wParam == sys::kProgressBegin ? "begin " + m.text : std::to_string(m.wParam));
    return 0;
  });
  const std::string path = std::string(getenv("TMPDIR")) + "/progress.pdf";
  ASSERT_TRUE(view->PrintToPdf(path));
  sys::MessageBus::Instance().Unsubscribe(token);
  // Two pages: half the pages, then all of them.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin Printing", "50", "100", std::to_string(sys::kProgressEnd)}));
}

// A view that does not know its page count prints one page.
class OnePageView : public SampleView {
 public:
  bool OnPreparePrinting(ui::PrintInfo& info) override { return DoPreparePrinting(info); }
};

TEST(Printing, AnUnknownPageCountPrintsOnePage) {
  Started s;
  OnePageView view;
  s.app->ActiveDoc()->AddView(&view);
  const std::string path = std::string(getenv("TMPDIR")) + "/one.pdf";
  ASSERT_TRUE(view.PrintToPdf(path));
  EXPECT_EQ(view.printedPages, std::vector<unsigned>{1});
  EXPECT_EQ(PdfPages(path), 1);
}

// Without a system printer the print dialog, the preview and the page
// set-up work on PDF files; only a print without a dialog has nowhere to go.
TEST(Printing, WithoutADefaultPrinterTheDialogsPrintToPdfFiles) {
  Started s;
  uitest::TestPrintChooser printers;
  printers.hasPrinter = false;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  SampleView* view = s.app->ActiveView();
  s.frame().SendCommand(ui::ID_FILE_PRINT);
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(PdfPages(printers.LastOutput()), 2);
  view->printedPages.clear();
  s.frame().SendCommand(ui::ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(printers.Previews(), 1);
  EXPECT_FALSE(view->printedPages.empty());
  s.frame().SendCommand(ui::ID_FILE_PRINT_SETUP);
  EXPECT_EQ(printers.PageSetups(), 1);
  EXPECT_TRUE(prompter.texts().empty());
  view->printedPages.clear();
  s.frame().SendCommand(ui::ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{ui::kNoDefaultPrinter});
  EXPECT_TRUE(view->printedPages.empty());
  EXPECT_EQ(printers.PrintRequests().size(), 1u);
}

// The program's own dialogs, without a system printer (as on a machine
// without one, offscreen): the print dialog proposes a PDF file named after
// the document, in colour, and accepting it writes the file.
TEST(Printing, WithoutASystemPrinterThePrintDialogWritesAPdfFile) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  Started s;
  SampleView* view = s.app->ActiveView();
  // Named after what the window shows, in the folder last chosen.
  const QString folder = QDir(QString::fromLocal8Bit(qgetenv("TMPDIR"))).filePath(QStringLiteral("reports"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ui::RememberFileFolder((folder + QStringLiteral("/chosen.mdb")).toStdString());
  view->GetParentFrame()->SetAddToTitle(false);
  view->GetParentFrame()->SetWindowText("Cost Function - Pumps (*)");
  QString proposed;
  int colorMode = -1;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    proposed = dialog->printer()->outputFileName();
    colorMode = dialog->printer()->colorMode();
    dialog->accept();
  });
  s.frame().SendCommand(ui::ID_FILE_PRINT);
  EXPECT_EQ(proposed, folder + QStringLiteral("/Cost Function - Pumps (_).pdf"));
  EXPECT_EQ(colorMode, QPrinter::Color);
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(PdfPages(proposed.toStdString()), 2);
}

TEST(Printing, ThePrintDialogChoosesThePagesAndCancelPrintsNothing) {
  Started s;
  uitest::TestPrintChooser printers;
  SampleView* view = s.app->ActiveView();
  const struct { bool ok; unsigned from, to; std::vector<unsigned> printed; } cases[] = {
      {true, 0, 0, {1, 2}}, {true, 2, 2, {2}}, {false, 0, 0, {}}};
  for (const auto& c : cases) {
    view->printedPages.clear();
    printers.AnswerPrint(c.ok, c.from, c.to);
    s.frame().SendCommand(ui::ID_FILE_PRINT);
    EXPECT_EQ(view->printedPages, c.printed) << c.from;
    if (c.ok) {
      EXPECT_EQ(PdfPages(printers.LastOutput()), static_cast<int>(c.printed.size())) << c.from;
    }
  }
  ASSERT_EQ(printers.PrintRequests().size(), 3u);
  EXPECT_EQ(printers.PrintRequests()[0].minPage, 1u);
  EXPECT_EQ(printers.PrintRequests()[0].maxPage, 2u);
}

TEST(Printing, PreviewAndDirectPrintingAskNothingAndPageSetUpHolds) {
  Started s;
  uitest::TestPrintChooser printers;
  SampleView* view = s.app->ActiveView();
  s.frame().SendCommand(ui::ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(printers.Previews(), 1);
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  view->printedPages.clear();
  printers.AnswerPageSetup(true, QPageLayout::Landscape);
  s.frame().SendCommand(ui::ID_FILE_PRINT_SETUP);
  EXPECT_EQ(printers.PageSetups(), 1);
  s.app->GetMainFrame()->SendCommand(ui::ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(printers.PrintRequests().empty());
  EXPECT_EQ(view->printedPages, (std::vector<unsigned>{1, 2}));
  QPrinter printer;
  s.app->PreparePrinter(printer);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  // A cancelled set-up changes nothing.
  printers.AnswerPageSetup(false, QPageLayout::Portrait);
  s.frame().SendCommand(ui::ID_FILE_PRINT_SETUP);
  s.app->PreparePrinter(printer);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace sample

namespace sample {
namespace {

// A form over the settings template that paints a red frame around the
// count edit, beneath the controls, and handles its OK button.
class SettingsForm : public ui::FormView {
 public:
  SettingsForm() : ui::FormView(IDD_SETTINGS) {
    OnCommand(ui::IDOK, [this] { ++oks; });
  }
  void DoDataExchange(ui::DataExchange* dx) override {
    ui::DDX_Text(dx, IDC_NAME, static_cast<SampleDoc*>(GetDocument())->settings.name);
  }
  void OnDraw(draw::DC* dc) override {
    // Control rectangles are client coordinates; the drawing is scrolled.
    const QRect r = GetControlRect(IDC_COUNT).adjusted(-4, -4, 4, 4).translated(GetDeviceScrollPosition());
    dc->FillRect(draw::Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), draw::Brush(draw::RGB(255, 0, 0)));
  }
  int oks = 0;
};

TEST(FormView, ControlsScrollWithTheFormAndTheDrawingLiesBeneathThem) {
  Started s;
  ui::DocTemplate forms(IDR_SAMPLETYPE, nullptr, [] { return new SampleFrame; }, [] { return new SettingsForm; });
  ui::ChildFrame* frame = forms.OpenFrame(s.app->ActiveDoc(), true);
  ASSERT_NE(frame, nullptr);
  auto* form = static_cast<SettingsForm*>(frame->GetActiveView());
  EXPECT_EQ(ui::GetWindowText(form->GetDlgItem(IDC_NAME)), "Shapes");
  const ui::DialogUnits units(form->GetForm()->font());
  EXPECT_EQ(form->GetControlRect(IDC_COUNT), units.Map(50, 20, 40, 12));
  // A frame too small for the form (it opens at the form's size).
  frame->resize(190, 110);
  QCoreApplication::processEvents();
  form->Viewport()->resize(150, 60);
  form->ScrollToPosition(draw::Point(0, 10));
  EXPECT_EQ(form->GetControlRect(IDC_COUNT), units.Map(50, 20, 40, 12).translated(0, -10));
  const QRect count = form->GetControlRect(IDC_COUNT);
  const QImage image = form->Viewport()->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(count.left() - 2, count.center().y())), QColor(Qt::red));
  static_cast<QAbstractButton*>(form->GetDlgItem(ui::IDOK))->click();
  EXPECT_EQ(form->oks, 1);
  // Clicks the form does not handle travel on to the document.
  static_cast<QAbstractButton*>(form->GetDlgItem(ui::IDCANCEL))->click();
}

TEST(FormView, AMissingControlClassFailsTheFrame) {
  Started s;
  static ui::ResourceModule module;
  module.dialogs[902] = ui::DialogTemplate{"", 100, 50, ui::ds::kChild, "", 8,
                                           {{ui::ControlKind::Custom, 1058, "", 0, 0, 100, 50, 0, "NoSuchGrid"}}};
  const ui::ResourceRegistration registration(module);
  ui::DocTemplate grids(IDR_SAMPLETYPE, nullptr, [] { return new SampleFrame; },
                        [] { return new ui::FormView(902); });
  EXPECT_EQ(grids.OpenFrame(s.app->ActiveDoc(), true), nullptr);
  FlushDeletes();
  EXPECT_EQ(s.frame().GetChildFrames().size(), 1u);
  EXPECT_EQ(s.app->ActiveDoc()->GetViews().size(), 1u);
}

}  // namespace
}  // namespace sample
