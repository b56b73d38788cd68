// The covariate graph: its ranges for constant and single readings, the
// warning-limit lines and the y axis that covers them, the title and the
// date labels of a calendar axis, through the recording context.
#include "app/dataviews/Vis2Covariate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/dataviews/Vis2VertLine.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawPenTable.h"
#include "platform/serial/Archive.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

struct Range {
  friend std::ostream& operator<<(std::ostream& out, const Range& r) { return out << r.lo << ".." << r.hi; }
  double lo, hi;
  // The axis steps are sums of binary fractions: equal within 1e-9.
  bool operator==(const Range& o) const { return std::fabs(lo - o.lo) < 1e-9 && std::fabs(hi - o.hi) < 1e-9; }
};

// A covariate graph on a page of tools in a root mapped one to one.
struct Scene {
  explicit Scene(const std::vector<double>* limits = nullptr, bool ageAxis = true)
      : graph(new Vis2Covariate(limits, ageAxis, 1, Vis2Covariate::kNoHistory)) {
    plottest::MapOneToOne(root, 10000);
    root.Add(page);
    page->Add(graph);
    graph->CreateElements();
  }
  Range X() const {
    double x0, y0, x1, y1;
    graph->GetFloatRect(x0, y0, x1, y1);
    return {x0, x1};
  }
  Range Y() const {
    double x0, y0, x1, y1;
    graph->GetFloatRect(x0, y0, x1, y1);
    return {y0, y1};
  }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2Covariate* graph;
};

TEST(Vis2Covariate, ConstantAndSingleReadingsGetRangesOfTheirOwn) {
  // The start ranges, then the 1-2-5 labels of at most 8 intervals snap
  // them (worked by hand: 0..4.5 takes step 1, 0..1 step 0.2, -3..-1
  // step 0.5, 4..6 step 0.5).
  const struct Case {
    const char* what;
    std::vector<double> x, y;
    bool constant;
    Range x1, y1;
  } cases[] = {
      {"zero", {1, 2}, {0, 0}, true, {1, 2}, {0, 1}},
      {"four", {1, 2}, {4, 4}, true, {1, 2}, {0, 5}},
      {"minus two", {1, 2}, {-2, -2}, true, {1, 2}, {-3, -1}},
      {"seven", {1, 2}, {7, 7}, true, {1, 2}, {0, 8}},
      {"one reading at 5", {5}, {4}, true, {4, 6}, {0, 5}},
      {"varying", {0, 10}, {2, 3}, false, {0, 10}, {2, 3}},
  };
  for (const Case& c : cases) {
    Scene s;
    s.graph->SetData(c.x, c.y, c.constant, nullptr);
    EXPECT_EQ(s.X(), c.x1) << c.what;
    EXPECT_EQ(s.Y(), c.y1) << c.what;
  }
}

TEST(Vis2Covariate, WarningLimitsDrawLinesAndWidenTheYAxis) {
  const std::vector<double> limits = {5, HUGE_VAL, 12};
  Scene s(&limits);
  s.graph->SetData({0, 10}, {2, 3}, false, nullptr);
  // Lines for limits 1 and 3 only, with pens 1 and 7 units wide.
  const auto& lines = s.graph->LimitLines();
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_NE(lines[0], nullptr);
  EXPECT_EQ(lines[1], nullptr);
  ASSERT_NE(lines[2], nullptr);
  EXPECT_EQ(s.page->Pens()->GetIndex("Warning Limit 1"), lines[0]->GetPen());
  EXPECT_EQ(s.page->Pens()->GetIndex("Warning Limit 3"), lines[2]->GetPen());
  EXPECT_EQ(s.page->Pen("Warning Limit 1")->Width(), 1);
  EXPECT_EQ(s.page->Pen("Warning Limit 3")->Width(), 7);
  EXPECT_LT(s.page->Pens()->GetIndex("Warning Limit 2"), 0);
  // The y axis covers the data and the limits (2..12 on steps of 2); the
  // points keep their true values; each line spans the x range.
  EXPECT_EQ(s.Y(), (Range{2, 12}));
  EXPECT_EQ(*s.graph->Points()->GetYVec(), (std::vector<double>{2, 3}));
  EXPECT_EQ(*lines[0]->GetXVec(), (std::vector<double>{0, 10}));
  EXPECT_EQ(*lines[0]->GetYVec(), (std::vector<double>{5, 5}));
  EXPECT_EQ(*lines[2]->GetYVec(), (std::vector<double>{12, 12}));
  // Without points the limits do not widen the axis, the lines are set all the same.
  Scene empty(&limits);
  empty.graph->SetData({}, {}, true, nullptr);
  EXPECT_EQ(empty.Y(), (Range{-1, 1}));
  EXPECT_EQ(*empty.graph->LimitLines()[0]->GetYVec(), (std::vector<double>{5, 5}));
}

TEST(Vis2Covariate, AnXRangeWinsOverTheReadings) {
  Scene s;
  const double range[2] = {3, 3};  // equal ends reach one unit further
  s.graph->SetData({3.2}, {1}, true, range);
  EXPECT_EQ(s.X(), (Range{3, 4}));
  const double history[2] = {0, 100};
  s.graph->SetData({30, 40}, {1, 2}, false, history);
  EXPECT_EQ(s.X(), (Range{0, 100}));
}

TEST(Vis2Covariate, DrawsItsTitleAndTheDatesOfACalendarAxis) {
  Scene s(nullptr, false);
  s.graph->SetCovariateName("Iron");
  s.graph->SetMeasureUnit("ppm");
  // Days since 1990-01-01: 3652 is 2000-01-01, 3653 the day after.
  s.graph->SetData({3652, 3653.5}, {1, 2}, false, nullptr);
  ASSERT_FALSE(s.graph->XTicks().empty());
  EXPECT_EQ(s.graph->XTicks().front(), 3652);
  const draw::Recording r = [&] {
    auto dc = plottest::Screen();
    s.root.Draw(dc.get());
    return dc->TakeRecording();
  }();
  const std::vector<std::string> texts = graphtest::TextStrings(r);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "01/01/2000"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "01/02/2000"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Iron (ppm)"), texts.end());
  // The numbers of the ticks make way for the dates.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "3652"), texts.end());
}

// A unit's two histories over working age: each has its own line and area;
// nothing joins the end of the first to the start of the second.
TEST(Vis2Covariate, DrawsEachHistoryOnItsOwn) {
  Scene s;
  s.graph->SetData({0, 10, 20, 0, 10}, {1, 2, 3, 1, 2}, false, nullptr, {3});
  auto dc = plottest::Screen();
  s.root.Draw(dc.get());
  const draw::Recording r = dc->TakeRecording();
  // The graph area's screen colour is red.
  EXPECT_EQ(graphtest::Polygons(r, 0x0000FF).size(), 2u);
  // No slanted line runs back from the end of the first history.
  for (const graphtest::Segment& line : graphtest::Lines(r, 0))
    EXPECT_FALSE(line.to.x < line.from.x && line.to.y != line.from.y)
        << "a line runs back from (" << line.from.x << ", " << line.from.y << ") to (" << line.to.x << ", "
        << line.to.y << ")";
  // One history alone: one area.
  Scene one;
  one.graph->SetData({0, 10, 20}, {1, 2, 3}, false, nullptr);
  auto single = plottest::Screen();
  one.root.Draw(single.get());
  EXPECT_EQ(graphtest::Polygons(single->TakeRecording(), 0x0000FF).size(), 1u);
}

// What a graph prints on page `page` of `pages`, in a print job of its own.
std::vector<std::string> Printed(Scene& s, unsigned page, unsigned pages) {
  Vis2Covariate::BeginPrintJob();
  auto dc = plottest::Printer();
  ui::PrintInfo info;
  info.SetMaxPage(pages);
  info.m_nCurPage = page;
  s.root.PrepareMappingFor(dc.get(), &info, 0, 0);
  s.root.OnPrint(dc.get(), &info);
  return graphtest::TextStrings(dc->GetRecording());
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Vis2Covariate, PrintsThePageTextsOfTheInspectionGraphs) {
  Scene whole;
  whole.graph->SetCovariateName("Iron");
  whole.graph->SetUnit("A");
  whole.graph->SetAgeUnit("h");
  whole.graph->SetLastSamplingDate("03/01/2001");
  whole.graph->SetData({100, 300}, {2, 3}, false, nullptr);
  const std::vector<std::string> texts = Printed(whole, 1, 2);
  for (const char* text : {"TALVO Software", "Table: Inspections", "1 of 2", "Working Age (h)",
                           "Unit Working Age = 300", "Unit Sampling Date = 03/01/2001", "Iron"})
    EXPECT_TRUE(Has(texts, text)) << text;
  // The first graph of a page carries its unit's name.
  EXPECT_TRUE(Has(texts, "A"));

  // A history's graph names the unit and the history on two lines.
  Scene history(nullptr, true);
  delete history.page->Del(0);
  history.graph = new Vis2Covariate(nullptr, true, 1, 3);
  history.page->Add(history.graph);
  history.graph->SetUnit("A");
  history.graph->SetData({1, 2}, {2, 3}, false, nullptr);
  const std::vector<std::string> lines = Printed(history, 2, 2);
  EXPECT_TRUE(Has(lines, "Table: InspectionsIdent=A   History=3"));
  EXPECT_TRUE(Has(lines, "2 of 2"));
}

TEST(Vis2Covariate, IsKnownToTheArchiveByItsClass) {
  const std::vector<double> limits = {5};
  Scene s(&limits, false);
  s.graph->SetCovariateName("Iron");
  s.graph->SetUnit("A");
  s.graph->SetMeasureUnit("ppm");
  s.graph->SetData({1, 2}, {2, 3}, false, nullptr);
  serial::Archive out;
  out.WriteObject(s.graph);
  serial::Archive in(out.Bytes());
  const std::unique_ptr<Vis2> back = in.ReadOwned<Vis2>();
  auto* graph = dynamic_cast<Vis2Covariate*>(back.get());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Iron (ppm)");
  EXPECT_EQ(graph->GetUnit(), "A");
  EXPECT_FALSE(graph->WorkingAgeAxis());
  ASSERT_NE(graph->Points(), nullptr);
  EXPECT_EQ(*graph->Points()->GetYVec(), (std::vector<double>{2, 3}));
  EXPECT_EQ(graph->LimitLines().size(), 1u);
  EXPECT_NE(graph->Marker(), nullptr);
}

TEST(Vis2Covariate, AClickOnAPointSelectsItsX) {
  Scene s;
  s.graph->SetGraphSize(draw::Size(1000, 1000));
  s.graph->SetMargins(0, 0, 0, 0);
  s.graph->SetData({2, 5}, {2, 5}, false, nullptr);
  s.graph->Select(1);
  s.graph->PrepareMapping();
  const draw::Point at = s.root.Map()->ToDevice(s.graph->Points()->F2R(5, 5));
  MouseStatus status;
  status.button = 1;
  status.pressed = 1;
  status.point = at;
  const MouseAction action = s.graph->OnMouse(status);
  EXPECT_EQ(action.target, s.graph);
  EXPECT_EQ(s.graph->GetSelectedX(), 5);
}

}  // namespace
