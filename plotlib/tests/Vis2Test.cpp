/*
 * Tests of the base element: its defaults when detached, offsets added through the parents,
 * repainting on selection, hit testing and control points, moves and drags, notices passed up the
 * tree, gathering a selection, control-point marks and archiving. Box gives the base a size and
 * one control point; Listener records the notices it receives. Stage builds a root that maps
 * drawing units one to one, with y flipped over 1000 units, onto an image window that records
 * invalidated rectangles.
 */
#include "plotlib/Vis2.h"

#include <gtest/gtest.h>

#include "plotlib/Mapping.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Selection.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;

// An element with a size of its own and one control point at its
// lower-left corner.
class Box : public Vis2 {
 public:
  explicit Box(draw::Size size, Point origin = {}) : Vis2(nullptr, origin), m_size(size) {}
  draw::Size Size() override { return m_size; }
  void SetSize(const draw::Size& size) override { m_size = size; }
  unsigned nCpt() override { return 1; }
  // Every index gives the absolute origin, which is the lower-left corner because drawing y points
  // up.
  Point Cpt(int) override { return AbsOrigin(); }

 private:
  draw::Size m_size;
};

// A set that remembers the notices that reach it.
class Listener : public Vis2Set {
 public:
  // Returning 1 reports the notice as handled to whoever sent it.
  int OnNotify(Vis2* sender, int code) override {
    senders.push_back(sender);
    codes.push_back(code);
    return 1;
  }
  std::vector<Vis2*> senders;
  std::vector<int> codes;
};

// A root whose Mapping turns drawing units one to one into pixels, y
// flipped over a 1000-unit high drawing, shown in an image window.
struct Stage {
  Stage() {
    plottest::MapOneToOne(root, 1000);
    root.SetWindow(&window);
  }
  template <class T>
  T* Add(T* e) {
    root.Add(e);
    return e;
  }
  Vis2Main root;
  plottest::ImageWindow window{1000, 1000};
};

// Without a parent, lookups give null or -1, registration fails with -1, the scale defaults to
// 1000 and R2L passes points through unchanged.
TEST(Vis2, DetachedElementGetsTheDefaults) {
  Box box(Size(10, 10));
  EXPECT_EQ(box.Colors(), nullptr);
  EXPECT_EQ(box.Map(), nullptr);
  EXPECT_EQ(box.Window(), nullptr);
  EXPECT_EQ(box.DC(), nullptr);
  EXPECT_EQ(box.Scale(), 1000);
  EXPECT_EQ(box.GetPenIndex("Axis"), -1);
  EXPECT_EQ(box.RegisterColor("Red", 0xFF, 0xFF), -1);
  EXPECT_EQ(box.R2L(Point(12, 34)), Point(12, 34));
  EXPECT_EQ(box.UpdateWindow(), 0);
  EXPECT_EQ(box.Ready(), 0);
  EXPECT_EQ(box.Color(0), nullptr);
  EXPECT_EQ(box.OnNotify(&box, 1), 0);
}

// The absolute origin is (100, 50) + (5, 7) = (105, 57). R2L adds it to (1, 2), giving (106, 59),
// then flips y to 941.
TEST(Vis2, AbsoluteOriginAddsTheParents) {
  Stage s;
  auto* set = s.Add(new Vis2Set);
  set->Origin(Point(100, 50));
  auto* box = new Box(Size(10, 10), Point(5, 7));
  set->Add(box);
  EXPECT_EQ(box->AbsOrigin(), Point(105, 57));
  EXPECT_EQ(box->AbsRect(), Rect(105, 57, 115, 67));
  EXPECT_EQ(box->R2L(Point(1, 2)), Point(106, 1000 - 59));
  EXPECT_EQ(box->GetParentClass(Vis2::kClassSet), set);
  EXPECT_EQ(box->GetParentClass(Vis2::kClassGraph), nullptr);
}

// The drawing rectangle (100, 200)-(400, 600) flips to device y 400..800 and is invalidated 3
// pixels larger, with erasing. A repeated Select(1) changes no status, so nothing more is
// repainted.
TEST(Vis2, SelectRepaintsOnlyOnAChange) {
  Stage s;
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  EXPECT_EQ(box->Select(1), 1);
  ASSERT_EQ(s.window.invalidated.size(), 1u);
  // The device rectangle (100, 400)-(400, 800), 3 pixels larger.
  EXPECT_EQ(s.window.invalidated[0], Rect(97, 397, 403, 803));
  EXPECT_TRUE(s.window.erased);
  EXPECT_EQ(box->Select(1), 1);
  EXPECT_EQ(s.window.invalidated.size(), 1u);
  EXPECT_EQ(box->Status(), 1u);
  box->Select(0);
  EXPECT_EQ(s.window.invalidated.size(), 2u);
  EXPECT_EQ(box->Selected(), 0);
}

// The device rectangle counts x = 100 and y = 400 as inside but not x = 400 or y = 800, and no
// point counts while the box is unselected.
TEST(Vis2, IsInTakesLeftAndTopEdgesOnlyAndNeedsSelection) {
  Stage s;
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  EXPECT_EQ(box->IsIn(Point(200, 500)), 0);  // not selected
  box->Select(1);
  const struct {
    Point p;
    int in;
  } cases[] = {{{100, 400}, 1}, {{399, 799}, 1}, {{400, 500}, 0}, {{200, 800}, 0}, {{99, 500}, 0}};
  for (const auto& c : cases) EXPECT_EQ(box->IsIn(c.p), c.in) << c.p.x << "," << c.p.y;
}

// CptAt answers only within 2 device pixels of the point in each direction: (102, 798) hits, while
// (103, 800) misses.
TEST(Vis2, ControlPointsAnswerOnlyWhenSelected) {
  Stage s;
  // The control point (lower-left corner) lies at device (100, 800).
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  EXPECT_EQ(box->CptAt(Point(100, 800)), -1);
  box->Select(1);
  EXPECT_EQ(box->CptAt(Point(102, 798)), 0);
  EXPECT_EQ(box->CptAt(Point(103, 800)), -1);

  // On the control point and inside: the control point wins.
  MouseStatus mouse;
  mouse.point = Point(101, 799);
  MouseAction a = box->OnMouse(mouse);
  EXPECT_EQ(a.kind, MouseAction::kControlPoint);
  EXPECT_EQ(a.cursor, 32516);
  EXPECT_EQ(a.index, 0);
  EXPECT_EQ(a.target, box);
  mouse.point = Point(200, 500);
  a = box->OnMouse(mouse);
  EXPECT_EQ(a.kind, MouseAction::kInside);
  EXPECT_EQ(a.cursor, 32646);
  EXPECT_EQ(a.index, 0);
  box->Select(0);
  a = box->OnMouse(mouse);
  EXPECT_EQ(a.kind, MouseAction::kNothing);
  EXPECT_EQ(a.cursor, 32512);
  EXPECT_EQ(a.index, -1);
  EXPECT_EQ(a.target, nullptr);
}

// The new drawing rectangle (10, 20)-(310, 420) flips to device y 580..980; grown by 3 pixels it
// is (7, 577)-(313, 983).
TEST(Vis2, MoveToPointKeepsTheSize) {
  Stage s;
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  box->MoveTo(Point(10, 20));
  EXPECT_EQ(box->Origin(), Point(10, 20));
  EXPECT_EQ(box->Size(), Size(300, 400));
  // The old and the new device rectangles are repainted.
  ASSERT_EQ(s.window.invalidated.size(), 2u);
  EXPECT_EQ(s.window.invalidated[1], Rect(7, 577, 313, 983));
  // MoveTo of a rectangle adds one to its width and height.
  box->MoveTo(Rect(0, 0, 9, 19));
  EXPECT_EQ(box->Size(), Size(10, 20));
}

TEST(Vis2, MoveToAbsTakesALogicalRectangle) {
  Stage s;
  auto* set = s.Add(new Vis2Set);
  set->Origin(Point(100, 100));
  auto* box = new Box(Size(10, 10));
  set->Add(box);
  // Less the parent's origin (100, 100): (50, 750)-(99, 700), drawing
  // (50, 250)-(99, 300).
  box->MoveToAbs(Rect(150, 850, 199, 800));
  EXPECT_EQ(box->Origin(), Point(50, 250));
  // The corners are inclusive: 199 - 150 + 1 = 50 wide and 850 - 800 + 1 = 51 high.
  EXPECT_EQ(box->Size(), Size(50, 51));
}

// StartDrag keeps the mouse's offset from the absolute corner (150, 150). Dragging to drawing
// (300, 500) keeps that offset, which puts the corner at (290, 480); less the parent's (50, 50),
// that is origin (240, 430).
TEST(Vis2, DragMovesByTheMouseKeepingTheOffset) {
  Stage s;
  auto* set = s.Add(new Vis2Set);
  set->Origin(Point(50, 50));
  auto* box = new Box(Size(100, 100), Point(100, 100));
  set->Add(box);
  box->StartDrag(Point(160, 830));  // drawing (160, 170): 10 right of, 20 above the corner
  box->DragTo(Point(300, 500));     // drawing (300, 500)
  EXPECT_EQ(box->AbsOrigin(), Point(290, 480));
  EXPECT_EQ(box->Origin(), Point(240, 430));
  EXPECT_EQ(box->Size(), Size(100, 100));
}

// Each level passes the notice to its parent with itself as sender, so the root hears from middle,
// not from leaf. Deleting the root deletes the whole tree.
TEST(Vis2, NoticeFromAGrandchildArrivesFromTheDirectChild) {
  auto* root = new Listener;
  auto* middle = new Vis2Set;
  auto* leaf = new Box(Size(1, 1));
  root->Add(middle);
  middle->Add(leaf);
  EXPECT_EQ(leaf->OnNotify(leaf, 1), 1);
  ASSERT_EQ(root->senders.size(), 1u);
  EXPECT_EQ(root->senders[0], middle);
  EXPECT_EQ(root->codes[0], 1);
  delete root;
}

// A device rectangle selects the box only when it covers the box completely, borders included;
// starting at x = 101 misses the edge at 100. Duplicates are allowed here, so the inside point
// lists the box a second time, and the outside point adds nothing.
TEST(Vis2, SelectAtByDeviceRectangleAndLogicalPoint) {
  Stage s;
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  Vis2Selection selection;
  box->SelectAt(Rect(100, 400, 400, 800), &selection);  // borders included
  box->SelectAt(Rect(101, 400, 400, 800), &selection);
  ASSERT_EQ(selection.GetSize(), 1);
  EXPECT_EQ(selection[0], box);
  box->SelectAt(Point(150, 500), &selection);  // unselected elements count
  box->SelectAt(Point(450, 500), &selection);
  EXPECT_EQ(selection.GetSize(), 2);
  EXPECT_THROW(selection[2], std::invalid_argument);
}

// DrawCPT(0) draws a white square with a black outline spanning 98..102 around the point. With
// kFocus set, the default call draws the whole mark black.
TEST(Vis2, ControlPointMarks) {
  Stage s;
  auto* box = s.Add(new Box(Size(300, 400), Point(100, 200)));
  s.window.image.fill(Qt::gray);
  box->DrawCPT(0);
  // White inside, black outline from (98, 798) to (102, 802).
  EXPECT_EQ(QColor(s.window.image.pixel(100, 800)), QColor(Qt::white));
  EXPECT_EQ(QColor(s.window.image.pixel(98, 798)), QColor(Qt::black));
  EXPECT_EQ(QColor(s.window.image.pixel(98, 802)), QColor(Qt::black));
  EXPECT_EQ(QColor(s.window.image.pixel(102, 798)), QColor(Qt::black));
  EXPECT_EQ(QColor(s.window.image.pixel(103, 800)), QColor(Qt::gray));
  box->SetStatus(Vis2::kFocus, 1);
  box->DrawCPT();
  for (const Point p : {Point(98, 798), Point(100, 800), Point(102, 802)})
    EXPECT_EQ(QColor(s.window.image.pixel(p.x, p.y)), QColor(Qt::black));
}

// The base archive is three 32-bit ints: origin x, origin y and status. The status's high bit
// survives the round trip through a signed value.
TEST(Vis2, ArchivesOriginAndStatus) {
  Box box(Size(1, 1), Point(-5, 300));
  box.SetStatus(0x80000002u, 1);
  const std::vector<std::uint8_t> bytes = plottest::Store(box);
  EXPECT_EQ(bytes, plottest::Bytes().I32(-5).I32(300).I32(static_cast<std::int32_t>(0x80000002u)).b);
  Box back(Size(1, 1));
  plottest::Load(back, bytes);
  EXPECT_EQ(back.Origin(), Point(-5, 300));
  EXPECT_EQ(back.Status(), 0x80000002u);
}

}  // namespace
