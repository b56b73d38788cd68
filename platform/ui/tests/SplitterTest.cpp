// Static splitters: pane sizes, column sharing, nesting, and frames made
// of splitters whose views belong to the document.
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>

#include "TestSupport.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Splitter.h"

namespace sample {
namespace {

// findChildren searches recursively, so this returns every QSplitter inside the ui::Splitter,
// including those of nested rows.
QList<QSplitter*> Inner(const ui::Splitter& s) { return s.findChildren<QSplitter*>(); }

TEST(Splitter, PanesTakeTheirIdealSizesAndReportTheCurrentOnes) {
  ui::Splitter splitter;
  ASSERT_TRUE(splitter.CreateStatic(1, 2));
  // A grid with zero rows is rejected.
  EXPECT_FALSE(ui::Splitter().CreateStatic(0, 2));
  splitter.SetPane(0, 0, new QWidget, QSize(200, 100));
  splitter.SetPane(0, 1, new QWidget, QSize(10, 10));
  splitter.resize(600, 400);
  splitter.show();
  int current = 0, minimum = 0;
  splitter.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 200);
  splitter.GetColumnInfo(1, current, minimum);
  // The second pane's ideal width of 10 is ignored: it takes what remains, 600 - 200 - handle
  // width.
  EXPECT_EQ(current, 600 - 200 - Inner(splitter).front()->handleWidth());
  const int bar = Inner(splitter).front()->handleWidth();
  Inner(splitter).front()->setSizes({250, 600 - 250 - bar});
  splitter.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 250);
  // Pane ids advance 16 per row: 1 * 16 + 2 = 18.
  EXPECT_EQ(splitter.IdFromRowCol(1, 2), ui::AFX_IDW_PANE_FIRST + 18);
}

TEST(Splitter, ColumnsOfAGridMoveTogether) {
  ui::Splitter grid;
  ASSERT_TRUE(grid.CreateStatic(2, 2));
  grid.SetRowInfo(0, 150, 0);
  grid.SetColumnInfo(0, 100, 0);
  grid.resize(500, 400);
  grid.show();
  int current = 0, minimum = 0;
  grid.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 150);
  // Drag the bar of the lower row 60 pixels to the right.
  QSplitter* lower = nullptr;
  // The lower row's horizontal splitter is the one positioned below the grid's top edge.
  for (QSplitter* s : Inner(grid))
    if (s->orientation() == Qt::Horizontal && s->mapTo(&grid, QPoint(0, 0)).y() > 0) lower = s;
  ASSERT_NE(lower, nullptr);
  int moves = 0;
  grid.OnMoved = [&] { ++moves; };
  QSplitterHandle* bar = lower->handle(1);
  const QPoint middle(bar->width() / 2, bar->height() / 2);
  // A 60-pixel drag moves column 0 from 100 to 160. Every horizontal inner splitter must follow,
  // which shows that the rows share their columns.
  QTest::mousePress(bar, Qt::LeftButton, {}, middle);
  QTest::mouseMove(bar, middle + QPoint(60, 0));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, middle + QPoint(60, 0));
  grid.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 160);
  for (QSplitter* s : Inner(grid)) {
    if (s->orientation() == Qt::Horizontal) {
      EXPECT_EQ(s->sizes().front(), 160);
    }
  }
  EXPECT_GT(moves, 0);
}

TEST(Splitter, NestsInAPane) {
  ui::Splitter outer;
  ASSERT_TRUE(outer.CreateStatic(1, 2));
  auto* left = new ui::Splitter;
  ASSERT_TRUE(left->CreateStatic(2, 1));
  left->SetRowInfo(0, 150, 0);
  outer.SetPane(0, 0, left, QSize(200, 100));
  outer.resize(600, 400);
  outer.show();
  int current = 0, minimum = 0;
  left->GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 150);
  outer.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 200);
  EXPECT_EQ(outer.GetPane(0, 0), left);
}

// A child frame of two views side by side.
class TwoPaneFrame : public SampleFrame {
 public:
  // The right pane is created before the left one. Any failure returns false and the frame is not
  // opened.
  bool OnCreateClient(ui::CreateContext& context) override {
    auto* splitter = new ui::Splitter(this);
    if (!splitter->CreateStatic(1, 2)) return false;
    if (!splitter->CreateView(0, 1, context.newView, QSize(10, 50), &context)) return false;
    if (!splitter->CreateView(0, 0, context.newView, QSize(250, 250), &context)) return false;
    setWidget(splitter);
    return true;
  }
};

TEST(Splitter, FrameViewsBelongToTheDocumentAndTheFirstPaneIsActiveUntilAnotherIsChosen) {
  Started s;
  SampleDoc* doc = s.app->ActiveDoc();
  ui::DocTemplate own(IDR_SAMPLETYPE, nullptr, [] { return new TwoPaneFrame; }, [] { return new SampleView; });
  ui::ChildFrame* frame = own.OpenFrame(doc, true);
  ASSERT_NE(frame, nullptr);
  const std::vector<ui::View*> views = frame->GetViews();
  // Both panes belong to the same document and have each been updated once. The document then
  // holds three views: the original one and these two.
  ASSERT_EQ(views.size(), 2u);
  for (ui::View* v : views) {
    EXPECT_EQ(v->GetDocument(), doc);
    EXPECT_EQ(static_cast<SampleView*>(v)->updates, 1);
  }
  // The first pane is active even though it was created second.
  EXPECT_EQ(ui::GetDlgCtrlID(frame->GetActiveView()), ui::AFX_IDW_PANE_FIRST);
  EXPECT_EQ(doc->GetViews().size(), 3u);

  // Choosing the active view by pane.
  auto* splitter = dynamic_cast<ui::Splitter*>(frame->widget());
  ASSERT_NE(splitter, nullptr);
  int row = -1, col = -1;
  EXPECT_EQ(splitter->GetActivePane(&row, &col), frame->GetActiveView());
  EXPECT_EQ(col, 0);
  ASSERT_TRUE(splitter->SetActivePane(0, 1));
  EXPECT_EQ(frame->GetActiveView(), splitter->GetPane(0, 1));
  EXPECT_EQ(splitter->GetActivePane(&row, &col), splitter->GetPane(0, 1));
  // row * 10 + col == 1 means row 0, column 1.
  EXPECT_EQ(row * 10 + col, 1);
  QWidget* focus = s.frame().focusWidget();
  EXPECT_TRUE(focus && (focus == splitter->GetPane(0, 1) || splitter->GetPane(0, 1)->isAncestorOf(focus)));
  // Row 1 lies outside a one-row grid, so the call fails.
  EXPECT_FALSE(splitter->SetActivePane(1, 0));
  // Destroying the frame removes both of its views from the document, leaving one view.
  frame->DestroyWindow();
  EXPECT_EQ(doc->GetViews().size(), 1u);
}

TEST(Splitter, ReplacingTheActivePaneNeverLeavesTheFrameWithAViewThatWent) {
  Started s;
  ui::DocTemplate own(IDR_SAMPLETYPE, nullptr, [] { return new TwoPaneFrame; }, [] { return new SampleView; });
  ui::ChildFrame* frame = own.OpenFrame(s.app->ActiveDoc(), true);
  ASSERT_NE(frame, nullptr);
  auto* splitter = static_cast<ui::Splitter*>(frame->widget());
  ASSERT_TRUE(splitter->SetActivePane(0, 1));
  // A view in its place takes over as the active view ...
  auto* replacement = new SampleView;
  // A view placed in the active pane's slot becomes the active view, and Zoom In reaches it: 1000
  // becomes 2000.
  splitter->SetPane(0, 1, replacement, {});
  EXPECT_EQ(frame->GetActiveView(), replacement);
  s.frame().SendCommand(ID_ZOOM_IN);
  EXPECT_EQ(replacement->GetZoom(), 2000);
  // ... any other widget leaves the frame without one.
  splitter->SetPane(0, 1, new QWidget, {});
  EXPECT_EQ(frame->GetActiveView(), nullptr);
  s.frame().SendCommand(ID_ZOOM_IN);
  EXPECT_EQ(static_cast<SampleView*>(splitter->GetPane(0, 0))->GetZoom(), 1000);
}

}  // namespace
}  // namespace sample
