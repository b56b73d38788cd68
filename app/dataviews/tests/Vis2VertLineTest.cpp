#include "app/dataviews/Vis2VertLine.h"

#include <gtest/gtest.h>

#include "plotlib/Vis2Main.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using plottest::Op;

// Dark pixels of a column or row of the window's image.
int DarkInColumn(const QImage& image, int x) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return n;
}
int DarkInRow(const QImage& image, int y) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  return n;
}

// A 1000 x 1000 graph without margins over data 0..10 on both axes, mapped
// one to one with y flipped: data (x, y) lies at device (100 x, 1000 - 100 y).
// The marker is the graph's own child, the window an image.
struct Scene : plottest::GraphScene {
  Scene() {
    graph->Add(marker);
    root.SetWindow(&window);
  }
  ~Scene() { root.SetWindow(nullptr); }
  plottest::ImageWindow window{1001, 1001};
  Vis2VertLine* marker = new Vis2VertLine;
};

TEST(VertLine, DrawsAVerticalLineAcrossTheRangeAndAHorizontalOneOnlyWithAY) {
  Scene s;
  auto dc = plottest::Screen(1000, 1000);
  s.marker->SetX(4);
  s.marker->OnDraw();  // on the window: only the vertical line
  s.marker->DrawFirstLine(dc.get(), 0);
  s.marker->DrawSecondLine(dc.get(), 0);
  EXPECT_EQ(plottest::Steps(*dc), (std::vector<plottest::Step>{{false, 400, 1000}, {true, 400, 0}}));
  EXPECT_EQ(s.marker->Drawn(), 1);
  EXPECT_GT(DarkInColumn(s.window.image, 400), 100);
  EXPECT_LE(DarkInRow(s.window.image, 750), 1);  // at most where it crosses the vertical line

  s.marker->SetY(2.5);
  s.marker->DrawSecondLine(dc.get(), 0);
  EXPECT_EQ(plottest::Steps(*dc).back(), (plottest::Step{true, 1000, 750}));
}

TEST(VertLine, MovesDrawOnTheWindowAndInvalidateItWhole) {
  Scene s;
  s.marker->MoveFirstLine(4, 0);
  EXPECT_GT(DarkInColumn(s.window.image, 400), 100);
  ASSERT_EQ(s.window.invalidated.size(), 1u);
  EXPECT_TRUE(s.window.invalidated[0].PtInRect(draw::Point(0, 0)));
  EXPECT_TRUE(s.window.invalidated[0].PtInRect(draw::Point(1000, 1000)));
  EXPECT_TRUE(s.window.erased);

  s.marker->MoveSecondLine(2.5, 0);
  EXPECT_DOUBLE_EQ(s.marker->Y(), 2.5);
  EXPECT_GT(DarkInRow(s.window.image, 750), 100);
  EXPECT_EQ(s.window.invalidated.size(), 2u);
}

TEST(VertLine, ModesPinTheLineToTheEdgesOfTheRange) {
  Scene s;
  s.marker->MoveFirstLine(25, 2);
  EXPECT_DOUBLE_EQ(s.marker->X(), 10);
  // It stays there on the next repaint.
  auto dc = plottest::Screen(1000, 1000);
  s.marker->DrawFirstLine(dc.get(), 0);
  EXPECT_EQ(plottest::Steps(*dc).back(), (plottest::Step{true, 1000, 0}));

  s.marker->MoveFirstLine(-3, 1);
  EXPECT_DOUBLE_EQ(s.marker->X(), 0);
  s.marker->MoveSecondLine(99, 2);
  EXPECT_DOUBLE_EQ(s.marker->Y(), 10);
  s.marker->MoveSecondLine(-99, 1);
  EXPECT_DOUBLE_EQ(s.marker->Y(), 0);
}

TEST(VertLine, PrintsInLogicalCoordinatesWithADashDotPenThatIsRestored) {
  Scene s;
  s.root.SetWindow(nullptr);
  // Printing takes logical coordinates; the device origin must not count.
  s.root.Map()->SetLogicalOrg(draw::Point(30, 40));
  s.marker->SetX(5);
  s.marker->SetY(1);
  auto printer = plottest::Printer();
  s.marker->PrintLines(printer.get());
  const auto steps = plottest::Steps(*printer);
  EXPECT_EQ(steps, (std::vector<plottest::Step>{
                       {false, 500, 1000}, {true, 500, 0}, {false, 0, 900}, {true, 1000, 900}}));
  const auto pens = plottest::CallsOf(*printer, Op::SelectPen);
  ASSERT_GE(pens.size(), 4u);
  EXPECT_EQ(pens[0].args[0], draw::PS_DASHDOT);
  EXPECT_EQ(pens[0].args[1], 1);
  EXPECT_EQ(pens[0].args[2], 0);

  // On the screen the device origin is added.
  auto screen = plottest::Screen();
  s.marker->DrawFirstLine(screen.get(), 0);
  EXPECT_EQ(plottest::Steps(*screen).back(), (plottest::Step{true, 530, 40}));
}

TEST(VertLine, ARepaintOfTheWindowDrawsTheLinesIntoThePass) {
  Scene s;
  s.root.Map()->SetLogicalOrg(draw::Point(30, 40));  // scrolled: the pass's viewport carries it
  s.marker->SetX(5);
  s.marker->SetY(1);
  auto pass = plottest::Screen(1000, 1000);
  s.root.Draw(pass.get());
  const auto steps = plottest::Steps(*pass);
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(std::vector<plottest::Step>(steps.end() - 4, steps.end()),
            (std::vector<plottest::Step>{{false, 500, 1000}, {true, 500, 0}, {false, 0, 900}, {true, 1000, 900}}));
}

TEST(VertLine, OutsideAGraphOnlyStoresAndHasNoSize) {
  Vis2VertLine detached(3.0, 4.0);
  EXPECT_DOUBLE_EQ(detached.X(), 3.0);
  detached.MoveFirstLine(7, 2);
  detached.MoveSecondLine(8, 1);
  EXPECT_DOUBLE_EQ(detached.X(), 7);
  EXPECT_DOUBLE_EQ(detached.Y(), 8);
  EXPECT_EQ(detached.Drawn(), 0);
  auto dc = plottest::Screen();
  detached.DrawFirstLine(dc.get(), 1);
  EXPECT_TRUE(dc->GetRecording().Calls().empty());
  EXPECT_EQ(detached.Size(), draw::Size());

  // In a set that is not a graph, under a window, nothing is drawn either.
  Scene s;
  auto* loose = new Vis2VertLine;
  s.page->Add(loose);
  loose->MoveFirstLine(5, 0);
  EXPECT_EQ(DarkInColumn(s.window.image, 500), 0);
  EXPECT_EQ(loose->Drawn(), 0);
  EXPECT_EQ(s.marker->Size(), draw::Size());
}

}  // namespace
