// The drawing viewer: zoom and fit arithmetic, handing over drawings,
// selection by the mouse, ident texts, and printing a graph into a PDF file.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include <QAction>
#include <QFile>
#include <memory>

#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Resources.h"
#include "plotlib/CToolBarPsComboBox.h"
#include "plotlib/CVisView.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotResources.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

namespace {

using draw::MulDiv;
using draw::Point;
using draw::Size;

// An element that notes the zoom of each pass that draws it.
struct Probe : Vis2Rect {
  explicit Probe(const draw::Size& size) { Resize(size); }
  void Resize(const draw::Size& size) { StoreSize(size); }
  void OnDraw() override {
    scales.push_back(Scale());
    Vis2Rect::OnDraw();
  }
  void OnPrint(draw::DC*, ui::PrintInfo*) override {
    printScales.push_back(Scale());
    Vis2Rect::OnDraw();
  }
  std::vector<int> scales, printScales;
};

// A page that tells when it is deleted.
struct Page : Vis2Tools {
  explicit Page(bool* deleted = nullptr) : deleted(deleted) {}
  ~Page() override {
    if (deleted) *deleted = true;
  }
  bool* deleted;
};

// A view of 400 x 300 showing a drawing 8 x 4 inches (twice as wide as high).
struct Shown {
  Shown() {
    view.resize(400, 300);
    view.show();
    page->Add(probe);
    view.SetDrawing(page);
    view.OnInitialUpdate();
  }
  VisViewer& viewer() { return *view.Viewer(); }
  Size Client() { return viewer().ClientSize(); }
  void Paint() { view.Viewport()->grab(); }
  CVisView view;
  Page* page = new Page;
  Probe* probe = new Probe(Size(8000, 4000));
};

TEST(VisViewer, EnlargeAndReduceByThreeHalves) {
  {
    Shown s;
    s.viewer().OnEnlarge(Point(10, 10));
    EXPECT_EQ(s.viewer().GetZoom(), 1500);
  }
  {
    Shown s;
    s.viewer().OnReduce(Point(10, 10));
    EXPECT_EQ(s.viewer().GetZoom(), 667);  // 2/3 in per mille
  }
  Shown s;
  // 1.5^9 is about 38: the ratio stops at 32:1.
  for (int i = 0; i < 12; ++i) s.viewer().OnEnlarge(Point(10, 10));
  EXPECT_EQ(s.viewer().GetZoom(), 32000);
}

TEST(VisViewer, EnlargingKeepsTheViewInsideTheDrawing) {
  Shown s;
  const Size client = s.Client();
  // A click at the lower right corner of the drawing's visible part.
  s.viewer().OnEnlarge(Point(client.cx - 1, client.cy - 1));
  const Size logical = s.viewer().GetLgGraphsSize();
  // At 1.5 the drawing is 8 in x 96 x 1.5 = 1152 pixels wide, 576 high.
  EXPECT_EQ(logical, Size(1152, 576));
  const QPoint scroll = s.view.GetDeviceScrollPosition();
  EXPECT_GE(scroll.x(), 0);
  EXPECT_GE(scroll.y(), 0);
  EXPECT_LE(scroll.x() + client.cx, logical.cx);
  EXPECT_LE(scroll.y() + client.cy, std::max(logical.cy, client.cy));
}

TEST(VisViewer, FitsTheWidthTheHeightOrBoth) {
  Shown s;
  const Size client = s.Client();
  // The client in thousandths of an inch at 96 pixels per inch, over the
  // drawing's 8000 x 4000.
  const int byWidth = MulDiv(client.cx, 1000, 96) * 1000 / 8000;
  const int byHeight = MulDiv(client.cy, 1000, 96) * 1000 / 4000;
  s.view.OnCmdMsg(plotlib::ID_ZOOM_FITWINHORIZONTALY, nullptr);
  EXPECT_EQ(s.viewer().GetZoom(), byWidth);
  EXPECT_EQ(s.viewer().GetZoomType(), VisViewer::kFitWidth);
  s.view.OnCmdMsg(plotlib::ID_ZOOM_FITWINVERTICALY, nullptr);
  EXPECT_EQ(s.viewer().GetZoom(), byHeight);
  s.view.OnCmdMsg(plotlib::ID_ZOOM_FITWINDOW, nullptr);
  // A drawing twice as wide as high in a window less than twice as wide as
  // high is fitted by its width.
  ASSERT_LT(byWidth, byHeight);
  EXPECT_EQ(s.viewer().GetZoom(), byWidth);
  EXPECT_EQ(s.viewer().GetZoomType(), VisViewer::kFitWindow);
  ui::StateCmdUI check(plotlib::ID_ZOOM_FITWINDOW);
  check.DoUpdate(&s.view, true);
  EXPECT_EQ(check.check, 1);
  // Repainting keeps the zoom.
  s.Paint();
  s.Paint();
  EXPECT_EQ(s.viewer().GetZoom(), byWidth);
  EXPECT_EQ(s.probe->scales.back(), byWidth);
}

TEST(VisViewer, ResizingRedoesTheFitAndIgnoresAnEmptySize) {
  Shown s;
  s.view.OnCmdMsg(plotlib::ID_ZOOM_FITWINHORIZONTALY, nullptr);
  const int before = s.viewer().GetZoom();
  s.viewer().OnSize(0, 0, 0);
  EXPECT_EQ(s.viewer().GetZoom(), before);
  s.view.resize(600, 300);
  const Size client = s.Client();
  EXPECT_EQ(s.viewer().GetZoom(), MulDiv(client.cx, 1000, 96) * 1000 / 8000);
  EXPECT_GT(s.viewer().GetZoom(), before);
}

TEST(VisViewer, ZoomsToADraggedRectangle) {
  Shown s;
  const Size client = s.Client();
  s.view.OnCmdMsg(plotlib::ID_ZOOM_RECTANGLE, nullptr);
  EXPECT_EQ(s.viewer().GetMode(), VisViewer::kZoomRectangle);
  s.viewer().OnLButtonDown(ui::MK_LBUTTON, Point(20, 10));
  s.viewer().OnMouseMove(ui::MK_LBUTTON, Point(80, 40));
  s.viewer().OnLButtonUp(0, Point(120, 60));
  // A rectangle of 100 x 50 pixels: the window holds client / 100 of its
  // widths and client / 50 of its heights; the smaller wins.
  const double factor = std::min(client.cx / 100.0, client.cy / 50.0);
  EXPECT_NEAR(s.viewer().GetZoom(), 1000 * factor, 1000 * factor * 0.02);
  EXPECT_EQ(s.viewer().GetMode(), VisViewer::kSelect);
  EXPECT_EQ(s.viewer().GetZoomType(), VisViewer::kFree);
  // The rectangle's corner is at the window's corner: (20, 10) pixels at
  // 1:1 is (20, 10) times the factor now.
  const QPoint scroll = s.view.GetDeviceScrollPosition();
  EXPECT_NEAR(scroll.x(), 20 * factor, 3 + factor);
  EXPECT_NEAR(scroll.y(), 10 * factor, 3 + factor);
}

TEST(VisViewer, AZoomRectangleKeepsTheDrawingWithinTheScrollLimit) {
  Shown s;
  s.probe->Resize(Size(40000, 4000));  // 3840 x 384 pixels at 1:1
  const Size client = s.Client();
  ASSERT_GT(client.cy, 200);
  // A rectangle of a tenth of the window's width (and less than a tenth of
  // its height): the factor of about 10 would make the drawing 38400
  // pixels wide; cut by 8/10 it is about 8, 30720 pixels.
  const int width = client.cx / 10;
  s.viewer().AdjustViewToRectangle(draw::Rect(0, 0, width, 20));
  const double factor = 0.8 * client.cx / width;
  EXPECT_NEAR(s.viewer().GetZoom(), 1000 * factor, 1000 * factor * 0.02);
  const Size logical = s.viewer().GetLgGraphsSize();
  EXPECT_LE(logical.cx, 32767);
  EXPECT_NEAR(logical.cx, 3840 * factor, 3840 * factor * 0.02);
  // Near the limit a tiny rectangle can zoom no further.
  s.viewer().AdjustViewToRectangle(draw::Rect(0, 0, 2, 2));
  EXPECT_LE(s.viewer().GetLgGraphsSize().cx, 32767);
  EXPECT_GE(s.viewer().GetZoom(), 1000 * factor * 0.98);
}

TEST(VisViewer, PrintsAtOneToOneAndKeepsTheScreenZoom) {
  Shown s;
  s.viewer().OnEnlarge(Point(0, 0));
  s.viewer().OnEnlarge(Point(0, 0));
  const int zoom = s.viewer().GetZoom();
  EXPECT_GT(zoom, 2200);  // about 9/4, less what the ratio's halving loses
  const std::string path = std::string(std::getenv("TMPDIR")) + "/viewer.pdf";
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(s.view.PrintToPdf(path));
  EXPECT_EQ(s.probe->printScales, std::vector<int>{1000});
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF"));
  s.Paint();
  EXPECT_EQ(s.probe->scales.back(), zoom);
  EXPECT_EQ(s.viewer().Root().Map()->Scale(), zoom);
}

TEST(VisViewer, HandingOverADrawing) {
  bool firstDeleted = false, secondDeleted = false;
  CVisView view;
  auto* first = new Page(&firstDeleted);
  view.SetDrawing(first);
  view.SetDrawing(first);  // the same drawing: nothing happens
  EXPECT_FALSE(firstDeleted);
  EXPECT_EQ(view.Viewer()->Drawing(), first);
  view.SetDrawing(new Page(&secondDeleted));
  EXPECT_TRUE(firstDeleted);
  EXPECT_EQ(view.Viewer()->Root().GetCount(), 1);
  bool deleted = false;
  auto other = std::make_unique<CVisView>();
  other->SetDrawing(new Page(&deleted));
  other.reset();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(secondDeleted);
}

TEST(VisViewer, AClickSelectsTheElementUnderIt) {
  Shown s;
  auto* box = new Vis2Rect(draw::Rect(1000, 1000, 2000, 2000), -1, -1);
  s.page->Add(box);
  s.Paint();
  // The box's upper left corner: 1 inch right, 4 - 2 = 2 inches down.
  const Point inside(96 + 48, 192 + 48);
  s.viewer().OnLButtonDown(ui::MK_LBUTTON, inside);
  s.viewer().OnLButtonUp(0, inside);
  EXPECT_EQ(box->Selected(), 1);
  EXPECT_EQ(s.viewer().Selection().GetFocus(), box);
  // Once in the selection, though it is also the focus: a move moves it once.
  EXPECT_EQ(s.viewer().Selection().GetSize(), 1);
  // A click beside it selects what is there instead (the probe under
  // the whole drawing).
  s.viewer().OnLButtonDown(ui::MK_LBUTTON, Point(5, 380));
  s.viewer().OnLButtonUp(0, Point(5, 380));
  EXPECT_EQ(box->Selected(), 0);
  EXPECT_EQ(s.probe->Selected(), 1);
  EXPECT_EQ(s.viewer().Selection().GetSize(), 1);
}

TEST(PlotResources, TheViewersToolbarHasAPictureAndATipForEveryButtonAndTheZoomCursorItsHotSpot) {
  const ui::ToolBarResource* bar = ui::Resources::FindToolBar(IDR_VISVIEW);
  ASSERT_NE(bar, nullptr);
  const QImage strip = ui::Resources::LoadImage(IDR_VISVIEW);
  ASSERT_EQ(strip.size(), QSize(16 * static_cast<int>(bar->buttons.size()), 15));
  for (size_t i = 0; i < bar->buttons.size(); ++i) {
    bool drawn = false;
    for (int x = 0; x < 16 && !drawn; ++x)
      for (int y = 0; y < 15 && !drawn; ++y) drawn = strip.pixelColor(16 * static_cast<int>(i) + x, y).alpha() > 0;
    EXPECT_TRUE(drawn) << "button " << i;
  }
  for (unsigned id = plotlib::ID_TEST_SELECTOBJECT; id <= plotlib::ID_TEST_PENTABLE; ++id)
    EXPECT_FALSE(ui::StringPart(ui::loadString(id), 1).empty()) << id;
  QCursor zoom;
  ASSERT_TRUE(ui::LoadCursor(IDC_ZOOM, zoom));
  EXPECT_EQ(zoom.hotSpot(), QPoint(8, 8));
  EXPECT_EQ(zoom.pixmap().size(), QSize(32, 32));
}

TEST(CVisView, IdentFilterReadsTheNumberInBrackets) {
  const struct {
    std::string text;
    int option;
    int result;
    std::string after;
  } cases[] = {
      {"Pump [3]", 2, 3, "Pump "},
      {"Pump [3]", 1, 3, "Pump [3]"},
      {"Pump [3]", 0, 0, "Pump "},
      {"Pump [1] [12]", 2, 12, "Pump [1] "},
      {"Pump", 1, INT_MIN, "Pump"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CVisView::IdentFilter(text, c.option), c.result) << c.text << " " << c.option;
    EXPECT_EQ(text, c.after) << c.text << " " << c.option;
  }
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  std::string text = "Pump [3]";
  EXPECT_EQ(CVisView::IdentFilter(text, 5), INT_MIN);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"the option is not specified in CMultiGraphView::IdentFilter"});
}

TEST(CVisView, TheToolbarSendsItsCommandsToTheView) {
  CVisView view;
  const unsigned buttons[] = {plotlib::ID_ZOOM_ENLARGE, 0, plotlib::ID_ZOOM_REDUCE};
  EXPECT_EQ(view.CreateToolBar(99999, buttons, 3), 0);
  ASSERT_EQ(view.CreateToolBar(IDR_VISVIEW, buttons, 3), 1);
  const auto actions = view.ToolBar()->actions();
  QAction* reduce = nullptr;
  for (QAction* a : actions)
    if (a->data().toUInt() == plotlib::ID_ZOOM_REDUCE) reduce = a;
  ASSERT_NE(reduce, nullptr);
  reduce->trigger();
  EXPECT_EQ(view.Viewer()->GetMode(), VisViewer::kReduce);
}

// A graph with two point sets and a curve, and a table of two graphs,
// shown and printed.
TEST(CVisView, ShowsAndPrintsGraphs) {
  CVisView view;
  view.resize(500, 400);
  view.show();
  auto* page = new Vis2Tools;
  auto* graph = new Vis2Graph;
  page->Add(graph);
  graph->SetCoord(0, 0, 10, 100);
  auto* a = new Vis2PointArray;
  a->SetPoints({1, 2, 3}, {10, 40, 90});
  a->SetPen(page->RegisterPen("Series A", 0, 2, 0xFF0000, 0xFF0000, nullptr));
  graph->AddIn(a);
  auto* b = new Vis2PointArray;
  b->SetPoints({1, 5, 9}, {80, 50, 20});
  b->SetColor(page->RegisterColor("Series B", 0x00FF00, 0x00FF00));
  b->SetExtension(6, 8);
  graph->AddIn(b);
  auto* curve = new Vis2PolGraph(graph, page->RegisterPen("Curve", 0, 2, 0x0000FF, 0x0000FF, nullptr), -1);
  curve->DefinePoints(std::vector<Vis2PolGraph::Dim2>{{0, 0}, {5, 50}, {10, 100}});
  graph->AddIn(curve);
  auto* table = new Vis2GraphTable(2, 1, Size(3000, 2000));
  table->Origin(Point(0, 5000));
  page->Add(table);
  view.SetDrawing(page);
  view.OnCmdMsg(plotlib::ID_ZOOM_FITWINDOW, nullptr);
  const QImage shown = view.Viewport()->grab().toImage();
  // Series A's line (colour reference 0xFF0000: blue) shows.
  bool blue = false;
  for (int y = 0; y < shown.height() && !blue; ++y)
    for (int x = 0; x < shown.width() && !blue; ++x) blue = QColor(shown.pixel(x, y)) == QColor(0, 0, 255);
  EXPECT_TRUE(blue);
  const std::string path = std::string(std::getenv("TMPDIR")) + "/graphs.pdf";
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(view.PrintToPdf(path));
  EXPECT_GT(QFile(QString::fromStdString(path)).size(), 1000);
}

}  // namespace
