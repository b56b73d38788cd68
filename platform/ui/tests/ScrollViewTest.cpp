// The scroll view: zoomed coordinates, painting at the scroll position,
// printing into PDF files and the printer check.
#include <QFile>
#include <QImage>
#include <QPrinterInfo>

#include "TestSupport.h"
#include "platform/draw/Gdi.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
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

TEST(Printing, WithoutADefaultPrinterPrintingSaysSoAndStops) {
  if (ui::Application::HasDefaultPrinter()) GTEST_SKIP() << "this machine has a printer";
  Started s;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  s.frame().SendCommand(ui::ID_FILE_PRINT);
  s.frame().SendCommand(ui::ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(prompter.texts(), (std::vector<std::string>{ui::kNoDefaultPrinter, ui::kNoDefaultPrinter}));
  EXPECT_TRUE(s.app->ActiveView()->printedPages.empty());
}

}  // namespace
}  // namespace sample
