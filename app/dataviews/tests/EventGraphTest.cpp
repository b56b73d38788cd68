// The event graph: rows and their tools, loading by unit and by kind,
// selection, drawing geometry through the recording context, and the
// lifetime rows.
#include "app/dataviews/Vis2EventGraph.h"

#include <gtest/gtest.h>

#include "app/dataviews/Vis2VertLine.h"
#include "app/dataviews/tests/EventFixtures.h"
#include "app/tests/ShellTestSupport.h"
#include "app/dataviews/Vis2VertLine.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/DrawSymbol.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/tests/GraphTestSupport.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using eventtest::Day;
using eventtest::MarkerRoom;
using eventtest::Points;

// Events of three units: P1 with a beginning, an inspection, an oil change
// and a failure; P2 with a code of its own and a suspension; P3 with one
// event; P4 with three inspections on one day at working age 0.
std::string EventsFixture() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                              "('P1', " + Day(10) + ", 0, 'B'), ('P1', " + Day(20) + ", 100, 'IN'), "
                              "('P1', " + Day(25) + ", 150, 'OC'), ('P1', " + Day(40) + ", 300, 'EF'), "
                              "('P2', " + Day(5) + ", 0, 'B'), ('P2', " + Day(8) + ", 50, 'XX'), "
                              "('P2', " + Day(9) + ", 80, 'ES'), ('P3', " + Day(50) + ", 10, 'B'), "
                              "('P4', " + Day(60) + ", 0, 'B'), ('P4', " + Day(60) + ", 0, 'IN'), "
                              "('P4', " + Day(60) + ", 0, 'EF');");
  return path;
}

// A graph inside a drawing mapped one drawing unit to one logical unit.
struct Scene {
  explicit Scene(Vis2EventGraph* g) : graph(g) {
    plottest::MapOneToOne(root, 1000);
    root.Add(page);
    page->Add(graph);
  }
  ~Scene() { root.SetWindow(nullptr); }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2EventGraph* graph;
};

std::vector<std::string> Codes(dao::Database& db) {
  std::vector<std::string> codes;
  auto rs = db.OpenRecordset("SELECT DISTINCT Event FROM Events ORDER BY Event");
  for (; !rs->IsEOF(); rs->MoveNext()) codes.push_back(rs->GetFieldValue("Event").AsString());
  return codes;
}

// The smallest rectangle holding the points of a drawn polygon.
draw::Rect BoundsOf(const std::vector<draw::Point>& points) {
  draw::Rect r(1 << 20, 1 << 20, -(1 << 20), -(1 << 20));
  for (const draw::Point& p : points)
    r = draw::Rect(std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y));
  return r;
}

struct EventGraphTest : ::testing::Test {
  EventGraphTest() {
    path = EventsFixture();
    db.Open(path);
  }
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
  std::string path;
  dao::Database db;

  // P1's events drawn on a 7000 x 1000 screen (the graph keeps the codes).
  std::vector<std::string> codes;
  std::unique_ptr<draw::RecordingDC> DrawP1(Scene& s) {
    codes = Codes(db);
    s.graph->SetData(&db, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", codes, "P1");
    auto dc = plottest::Screen(7000, 1000);
    s.root.Draw(dc.get());
    return dc;
  }
};

TEST_F(EventGraphTest, RowsLie100ApartWithTheirSymbolsAndSquaresOfFallingRed) {
  Scene s(new Vis2EventGraph(0, 0));
  std::vector<std::string> codes{"B", "IN", "Q1", "Q2", "bsa"};
  s.graph->SetData(&db, "", codes, "");
  const auto& rows = s.graph->Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(s.graph->ContentHeight(), 500);
  const char* symbols[] = {"Beginning", "Inspection", "Q1", "Q2", "BSA"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].number, 50 + 100 * i);
    EXPECT_EQ(rows[i].symbol, s.page->GetSymbolIndex(symbols[i])) << symbols[i];
    ASSERT_NE(rows[i].series, nullptr);
    EXPECT_EQ(rows[i].series->GetParent(), &s.graph->PlotArea());
  }
  // Codes without a symbol of their own: squares, red 255 then 225.
  const auto fill = [&](const char* name) {
    draw::COLORREF screen = 0, print = 0;
    DrawSymbol* symbol = s.page->Symbol(s.page->GetSymbolIndex(name));
    EXPECT_EQ(symbol->GetType(), DrawSymbol::kSquare);
    symbol->GetBrushData(screen, print);
    return screen;
  };
  EXPECT_EQ(fill("Q1"), 0xFFFFFFu);
  EXPECT_EQ(fill("Q2"), 0xFFFFE1u);
}

TEST_F(EventGraphTest, LoadsTheUnitsEventsIntoTheirRowsAndSizesTheGraph) {
  Scene s(new Vis2EventGraph(0, 0));
  std::vector<std::string> codes = Codes(db);  // B EF ES IN OC XX
  ASSERT_EQ(codes.size(), 6u);
  s.graph->SetData(&db, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", codes, "");
  // No unit given: the first record's.
  EXPECT_EQ(s.graph->ShownUnit(), "P1");
  const auto points = [&](const std::string& code) {
    std::vector<std::pair<double, double>> out;
    for (const auto& row : s.graph->Rows())
      if (row.events[0] == code)
        for (unsigned i = 0; i < row.series->NPoints(); ++i) out.emplace_back(row.series->X(i), row.series->Y(i));
    return out;
  };
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(points("B"), (P{{0, 50}}));
  EXPECT_EQ(points("EF"), (P{{300, 150}}));
  EXPECT_EQ(points("OC"), (P{{150, 450}}));
  EXPECT_TRUE(points("XX").empty());
  EXPECT_DOUBLE_EQ(s.graph->XMin(), 0);
  EXPECT_DOUBLE_EQ(s.graph->XMax(), 300);
  // Six rows of 100 and the margins 100 and 300.
  EXPECT_EQ(s.graph->Size(), draw::Size(6000, 1000));
  double xMin, yMin, xMax, yMax;
  s.graph->GetFloatRect(xMin, yMin, xMax, yMax);
  const double room = MarkerRoom(300, 6000 - 700 - 350);
  EXPECT_EQ((std::vector<double>{xMin, yMin, xMax, yMax}), (std::vector<double>{-room, 0, 300 + room, 600}));
  ASSERT_NE(s.graph->Line(), nullptr);
  EXPECT_DOUBLE_EQ(s.graph->Line()->X(), 0);

  // Another unit replaces the points; a unit with one event spans one unit of x.
  s.graph->LoadData("P2");
  EXPECT_TRUE(points("B").size() == 1 && points("EF").empty());
  EXPECT_EQ(points("XX"), (P{{50, 550}}));
  s.graph->LoadData("P3");
  EXPECT_DOUBLE_EQ(s.graph->XMin(), 10);
  EXPECT_DOUBLE_EQ(s.graph->XMax(), 11);

  // Loading the shown unit again reads nothing (the points stay even when
  // the table changed); after a switch to calendar time a forced reload
  // reads the dates.
  shelltest::ExecSqlite(path, "UPDATE Events SET WorkingAge = 99 WHERE Ident = 'P3'");
  s.graph->LoadData("P3");
  EXPECT_EQ(points("B"), (P{{10, 50}}));
  s.graph->SetKind(8);
  s.graph->SetXLabelsOn(false);
  s.graph->SetForceReload(true);
  s.graph->LoadData("P3");
  EXPECT_EQ(points("B"), (P{{50, 50}}));
  EXPECT_FALSE(s.graph->ForceReload());
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(EventGraphTest, AUnitNameWithAnApostropheLoadsAndAnAbsentUnitShowsAnEmptyUnitRange) {
  shelltest::ExecSqlite(path, "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES ('O''Neil', " + Day(3) +
                                  ", 7, 'B'), ('O''Neil', " + Day(4) + ", 9, 'EF');");
  Scene s(new Vis2EventGraph(8, 0));
  std::vector<std::string> codes = Codes(db);
  s.graph->SetData(&db, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", codes, "O'Neil");
  // Calendar kind: the days of the unit's events.
  EXPECT_DOUBLE_EQ(s.graph->XMin(), 3);
  EXPECT_DOUBLE_EQ(s.graph->XMax(), 4);
  EXPECT_EQ(Points(*s.graph, "EF"), 1);
  s.graph->LoadData("nobody");
  EXPECT_DOUBLE_EQ(s.graph->XMin(), 0);
  EXPECT_DOUBLE_EQ(s.graph->XMax(), 1);
  EXPECT_EQ(Points(*s.graph, "B"), 0);
  EXPECT_TRUE(prompter.shown().empty()) << prompter.last();
}

TEST_F(EventGraphTest, KindsNineToTwelveTakeTheirRangeFromTheHistoriesOrTheStatement) {
  // The histories of P1 run from 0 to 300; the list kind reads every record.
  shelltest::ExecSqlite(path, "CREATE TABLE Histories AS SELECT Ident, 1 AS HN, Date, WorkingAge, Event, 1 AS "
                              "Precedence FROM Events");
  Scene s(new Vis2EventGraph(9, 0));
  std::vector<std::string> codes = Codes(db);
  s.graph->SetData(&db, "SELECT * FROM Histories ORDER BY Ident,Date,WorkingAge", codes, "P1");
  EXPECT_DOUBLE_EQ(s.graph->XMin(), 0);
  EXPECT_DOUBLE_EQ(s.graph->XMax(), 300);
  Scene list(new Vis2EventGraph(11, 0));
  list.graph->SetData(&db, "SELECT * FROM Histories WHERE Ident='P2' ORDER BY Ident,Date,WorkingAge", codes, "P2[0]");
  EXPECT_DOUBLE_EQ(list.graph->XMin(), 0);
  EXPECT_DOUBLE_EQ(list.graph->XMax(), 80);
  int n = 0;
  for (const auto& row : list.graph->Rows()) n += static_cast<int>(row.series->NPoints());
  EXPECT_EQ(n, 3);
}

TEST_F(EventGraphTest, InspectionTimesOfOneDayAtAgeZeroGetTenDaysAndTenUnitsOfAge) {
  Scene s(new Vis2EventGraph(7, 0));
  std::vector<std::string> codes{"B"};
  s.graph->SetData(&db, "SELECT * FROM Events WHERE Ident='P4' ORDER BY Date", codes, "P4");
  EXPECT_TRUE(codes.empty());
  ASSERT_EQ(s.graph->Rows().size(), 1u);
  EXPECT_EQ(s.graph->Rows()[0].series->NPoints(), 3u);
  double xMin, yMin, xMax, yMax;
  s.graph->GetFloatRect(xMin, yMin, xMax, yMax);
  // Room for half a marker beyond each end of both axes.
  const double across = MarkerRoom(10, 7000 - 700 - 1100), up = MarkerRoom(10, 2500);
  EXPECT_DOUBLE_EQ(xMin, 60 - across);
  EXPECT_DOUBLE_EQ(xMax, 70 + across);
  EXPECT_DOUBLE_EQ(yMin, -up);
  EXPECT_DOUBLE_EQ(yMax, 10 + up);
  EXPECT_EQ(s.graph->Size().cy, 100 + 300 + 2500);
  EXPECT_EQ(s.graph->GetSelectedEvent(), "");
}

TEST_F(EventGraphTest, AClickOnASymbolSelectsItsXAndRowAndMovesTheLine) {
  Scene s(new Vis2EventGraph(0, 0));
  // Draw once, so that the plot corners are known: with the drawing mapped
  // one to one and y flipped over 1000, the plot runs from x 700 to
  // 6000 - 350 and from y 1000 - 300 up to 100.  The failure at age 300,
  // the end of the range, lies half its marker of 70 inside the right
  // edge, on the row at y 150 of 600.
  const auto dc = DrawP1(s);
  const draw::Point failure(5650 - 35, 700 - 150);
  // The failure symbol (red) is drawn centred there.
  const auto red = graphtest::Polygons(dc->GetRecording(), 0x0000FF);
  ASSERT_EQ(red.size(), 1u);
  const draw::Rect drawn = BoundsOf(red[0]);
  EXPECT_NEAR((drawn.left + drawn.right) / 2.0, failure.x, 2);
  EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, failure.y, 2);

  MouseStatus status;
  status.button = 1;
  status.pressed = 1;
  status.point = failure + draw::Size(3, -2);
  const MouseAction hit = s.root.OnMouse(status);
  EXPECT_EQ(hit.target, s.graph);
  EXPECT_EQ(hit.index, 0);
  EXPECT_DOUBLE_EQ(s.graph->SelectedX(), 300);
  EXPECT_EQ(s.graph->SelectedRowY(), 150);
  EXPECT_EQ(s.graph->GetSelectedEvent(), "EF");
  EXPECT_DOUBLE_EQ(s.graph->Line()->X(), 300);

  // Beside every symbol nothing is selected.
  status.point = draw::Point(3000, 300);
  const MouseAction miss = s.root.OnMouse(status);
  EXPECT_NE(miss.target, s.graph);

  // Beyond the range the selection stops at the maximum.
  s.graph->SetSelectedX(1e6);
  EXPECT_DOUBLE_EQ(s.graph->SelectedX(), 300);
  s.graph->SetSelectedX(-5);
  EXPECT_DOUBLE_EQ(s.graph->SelectedX(), 0);
}

// P1's beginning at age 0 and its failure at 300 are the ends of the x
// range: both markers show whole inside the plot, which runs from x 700 to
// 6000 - 350, and the axis still ends at the labels 0 and 300.
TEST_F(EventGraphTest, TheMarkersAtTheEndsOfTheRangeShowWhole) {
  Scene s(new Vis2EventGraph(0, 0));
  const auto dc = DrawP1(s);
  for (const draw::COLORREF colour : {draw::COLORREF{0x0000FF}, draw::COLORREF{0x00FF00}}) {
    const auto markers = graphtest::Polygons(dc->GetRecording(), colour);
    ASSERT_EQ(markers.size(), 1u) << colour;
    const draw::Rect drawn = BoundsOf(markers[0]);
    EXPECT_GE(drawn.left, 700) << colour;
    EXPECT_LE(drawn.right, 5650) << colour;
    EXPECT_GT(drawn.Width(), 60) << colour;  // the whole marker of 70 units was drawn
  }
  EXPECT_EQ(s.graph->XLabels(), (std::vector<double>{0, 50, 100, 150, 200, 250, 300}));
  double xMin, yMin, xMax, yMax;
  s.graph->GetFloatRect(xMin, yMin, xMax, yMax);
  EXPECT_LT(xMin, 0);
  EXPECT_GT(xMax, 300);
}

TEST_F(EventGraphTest, ComesBackFromAnArchiveByItsClass) {
  ASSERT_NE(serial::RuntimeClass::FromName("Vis2EventGraph"), nullptr);
  Scene s(new Vis2EventGraph(0, 0));
  std::vector<std::string> codes = Codes(db);
  s.graph->SetData(&db, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", codes, "P1");
  serial::Archive out;
  out.WriteObject(s.graph);
  // A loading archive reads the bytes in place: they must outlive it.
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  serial::Archive in(bytes);
  const std::unique_ptr<Vis2> back = in.ReadOwned<Vis2>();
  const auto* graph = dynamic_cast<const Vis2EventGraph*>(back.get());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(const_cast<Vis2EventGraph*>(graph)->Size(), s.graph->Size());
  double xMin, yMin, xMax, yMax;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  const double room = MarkerRoom(300, 6000 - 700 - 350);
  EXPECT_EQ((std::vector<double>{xMin, yMin, xMax, yMax}), (std::vector<double>{-room, 0, 300 + room, 600}));
  // The series of the six rows come back in the plot area.
  EXPECT_EQ(const_cast<Vis2EventGraph*>(graph)->PlotArea().GetCount(), 6);
}

TEST_F(EventGraphTest, RowLabelsStandAtTheLeftEdgeOfTheirRows) {
  Scene s(new Vis2EventGraph(0, 0));
  std::vector<std::string> codes{"B", "EF"};
  s.graph->SetData(&db, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", codes, "P1");
  auto dc = plottest::Screen(7000, 1000);
  s.root.Draw(dc.get());
  // Two rows in 200 with margins 100 and 300: the plot runs from logical y
  // 700 up to 500, so row 50 is at y 650 and row 150 at 550.
  std::map<std::string, draw::Point> at;
  for (const auto& t : graphtest::Texts(dc->GetRecording())) at[t.text] = t.at;
  ASSERT_TRUE(at.count("B ") && at.count("EF ")) << ::testing::PrintToString(graphtest::TextStrings(dc->GetRecording()));
  EXPECT_LT(at["B "].x, 700);
  EXPECT_LT(at["EF "].x, 700);
  EXPECT_NEAR(at["B "].y - at["EF "].y, 100, 2);
}

}  // namespace

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string AllText(const draw::RecordingDC& dc) {
  std::string text;
  for (const auto& c : dc.GetRecording().Calls())
    if (c.op == plottest::Op::TextOut) text += c.text;
  return text;
}

TEST_F(EventGraphTest, PrintedStacksLabelEveryKthGraphAndTheInspectionLegendShowsOnceOnScreen) {
  Vis2EventGraph::ResetSharedState();
  // Seven "Working Age by Unit" graphs 3 inches high: three fit on a page
  // of 11 inches less one; the last one is the bottom of the stack.
  Vis2Main root;
  plottest::MapOneToOne(root, 1000);
  auto* page = new Vis2Tools;
  root.Add(page);
  for (int i = 0; i < 7; ++i) {
    auto* g = new Vis2EventGraph(1, i == 6 ? 4 : 0);
    page->Add(g);
    g->SetGraphSize(draw::Size(6000, 3000));
    g->SetXUnit("h");
  }
  auto printer = plottest::Printer();
  ui::PrintInfo info;
  root.OnPrint(printer.get(), &info);
  EXPECT_EQ(AllText(*printer), "") << "without the axis font a graph prints nothing of its own";

  auto screen = plottest::Screen(7000, 4000);
  root.Draw(screen.get());
  printer = plottest::Printer();
  root.OnPrint(printer.get(), &info);
  const std::string printed = AllText(*printer);
  EXPECT_EQ(Count(printed, "Working Age (h)"), 3) << printed;
  EXPECT_EQ(Count(printed, "Events Data: Working Age by Unit"), 7);
  EXPECT_EQ(Count(printed, "Table: Histories"), 7);

  // Three inspection-time graphs: the legend in one on the screen, in
  // every one on paper.
  Vis2EventGraph::ResetSharedState();
  Vis2Main inspections;
  plottest::MapOneToOne(inspections, 1000);
  auto* sheet = new Vis2Tools;
  inspections.Add(sheet);
  for (const char* title : {"U1", "U2", "U3"}) {
    auto* g = new Vis2EventGraph(7, 0);
    sheet->Add(g);
    std::vector<std::string> codes;
    g->SetData(&db, "SELECT * FROM Events WHERE Ident='P4' ORDER BY Date", codes, "P4");
    g->SetTitle(title);
  }
  for (int pass = 0; pass < 2; ++pass) {  // the same graph keeps it on a repaint
    auto dc = plottest::Screen(8000, 1000);
    inspections.Draw(dc.get());
    EXPECT_EQ(Count(AllText(*dc), "Inspection"), 1) << AllText(*dc);
  }
  printer = plottest::Printer();
  inspections.OnPrint(printer.get(), &info);
  EXPECT_EQ(Count(AllText(*printer), "Inspection"), 3 + 3);  // legends and page titles
}

}  // namespace
