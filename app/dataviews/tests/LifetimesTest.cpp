// Lifetimes read from Histories (checked against times worked out by hand)
// and the rows of a lifetime page.
#include "app/dataviews/Lifetimes.h"

#include <gtest/gtest.h>

#include "app/dataviews/tests/EventFixtures.h"
#include "app/tests/ShellTestSupport.h"
#include "app/dataviews/Vis2VertLine.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using eventtest::Day;

// A database whose Histories holds `rows` ("unit, hn, day, age, event" as
// SQL values) and whose Events holds one event `eventCode`.
std::string HistoriesFixture(const std::string& rows, const std::string& eventCode) {
  // Builds a fresh database for each call; Ident and Event compare without case, and Precedence
  // stays null. Histories is created here, but Events must already exist in the new database,
  // since the script empties it before inserting the one 'X' event. `rows` must hold at least one
  // tuple, or the INSERT is not valid SQL.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Histories (Ident TEXT(50) COLLATE NOCASE, HN LONG, Date DATETIME, "
                              "WorkingAge DOUBLE, Event TEXT(10) COLLATE NOCASE, Precedence LONG);"
                              "INSERT INTO Histories (Ident, HN, Date, WorkingAge, Event) VALUES " + rows + ";"
                              "DELETE FROM Events; INSERT INTO Events (Ident, Event) VALUES ('X', '" + eventCode + "');");
  return path;
}

// Keeps only the fields these tests check from an EventGraphRow: unit, history number, x values
// and event labels. The defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Lifetime {
  std::string unit;
  int hn;
  std::vector<double> x;
  std::vector<std::string> events;
  bool operator==(const Lifetime&) const = default;
};

// Copies r.number into hn; the other EventGraphRow fields are dropped, so they never affect a
// comparison.
std::vector<Lifetime> Of(const std::vector<EventGraphRow>& rows) {
  std::vector<Lifetime> out;
  for (const auto& r : rows) out.push_back({r.unit, r.number, r.x, r.events});
  return out;
}

// Gives gtest a readable failure message, such as "U1/1 [200][EF]", in place of raw bytes.
void PrintTo(const Lifetime& l, std::ostream* os) {
  *os << l.unit << "/" << l.hn << " " << ::testing::PrintToString(l.x) << ::testing::PrintToString(l.events);
}

TEST(Lifetimes, ByWorkingAgeCountOnlyTheActiveTimeAndEndWithTheLastEvent) {
  // U1/1: active 150 - 100 = 50, suspended 150..250, active 250..400 = 150:
  // 200 in all, failed.  U1/2: 400..500 still in service.  U2/1 ends
  // suspended after 70.  U3/1 has one record: 0.
  const std::string rows = "('U1',1," + Day(1) + ",100,'B'),('U1',1," + Day(2) + ",150,'BSA'),('U1',1," + Day(3) +
                           ",250,'ESA'),('U1',1," + Day(4) + ",400,'EF'),('U1',2," + Day(4) + ",400,'B'),('U1',2," +
                           Day(5) + ",500,'IN'),('U2',1," + Day(1) + ",0,'B'),('U2',1," + Day(2) + ",70,'BSA'),('U3',1," +
                           Day(9) + ",5,'B')";
  dao::Database db;
  db.Open(HistoriesFixture(rows, "BSA"));
  // Lifetimes come out shortest first (0, 70, 100, 200), not grouped by unit. An open lifetime is
  // labelled "IN SERVICE", while U2's ends with its BSA event.
  EXPECT_EQ(Of(ReadLifetimesByWorkingAge(db)), (std::vector<Lifetime>{{"U3", 1, {0}, {"IN SERVICE"}},
                                                                      {"U2", 1, {70}, {"BSA"}},
                                                                      {"U1", 2, {100}, {"IN SERVICE"}},
                                                                      {"U1", 1, {200}, {"EF"}}}));
}

TEST(Lifetimes, WithoutSuspendedPeriodsALifetimeRunsFromFirstToLastRecord) {
  // A/1 runs 100 - 10 = 90 and ends ES; A/2 runs 130 - 100 = 30, still in service; B/1 runs 60 - 0
  // = 60 and fails; C/1 has one record, so 0. Sorted, this gives 0, 30, 60, 90.
  const std::string rows = "('A',1," + Day(1) + ",10,'B'),('A',1," + Day(2) + ",40,'IN'),('A',1," + Day(3) +
                           ",100,'ES'),('A',2," + Day(3) + ",100,'B'),('A',2," + Day(6) + ",130,'IN'),('B',1," + Day(2) +
                           ",0,'B'),('B',1," + Day(8) + ",60,'EF'),('C',1," + Day(7) + ",3,'B')";
  dao::Database db;
  db.Open(HistoriesFixture(rows, "B"));
  EXPECT_EQ(Of(ReadLifetimesByWorkingAge(db)), (std::vector<Lifetime>{{"C", 1, {0}, {"IN SERVICE"}},
                                                                      {"A", 2, {30}, {"IN SERVICE"}},
                                                                      {"B", 1, {60}, {"EF"}},
                                                                      {"A", 1, {90}, {"ES"}}}));
  // By calendar: the beginning, then the end (or a temporary suspension at
  // the last date), sorted by the first date; one record gives one point.
  const CalendarLifetimes calendar = ReadLifetimesByCalendarTime(db);
  // Units come back sorted by name, and the date range runs from the earliest record to the latest
  // over all lifetimes.
  EXPECT_EQ(calendar.units, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_DOUBLE_EQ(calendar.dateMin, 1);
  EXPECT_DOUBLE_EQ(calendar.dateMax, 8);
  // A/1 keeps B and ES at days 1 and 3, and its IN record at day 2 is dropped. A/2 ends with IN at
  // day 6, which is shown as "Temp Suspension".
  EXPECT_EQ(Of(calendar.records), (std::vector<Lifetime>{{"A", 1, {1, 3}, {"B", "ES"}},
                                                         {"B", 1, {2, 8}, {"B", "EF"}},
                                                         {"A", 2, {3, 6}, {"B", "Temp Suspension"}},
                                                         {"C", 1, {7}, {"B"}}}));
}

TEST(Lifetimes, ByCalendarWithSuspendedPeriodsMarkTheirStartAndEnd) {
  const std::string rows = "('U1',1," + Day(1) + ",100,'B'),('U1',1," + Day(2) + ",150,'BSA'),('U1',1," + Day(3) +
                           ",250,'ESA'),('U1',1," + Day(4) + ",260,'IN'),('U1',1," + Day(5) + ",400,'EF'),('U2',1," +
                           Day(1) + ",0,'B'),('U2',1," + Day(2) + ",70,'BSA'),('U2',1," + Day(3) + ",80,'IN'),('U3',1," +
                           Day(2) + ",0,'B'),('U3',1," + Day(6) + ",9,'IN')";
  dao::Database db;
  db.Open(HistoriesFixture(rows, "BSA"));
  // U1/1 keeps B, BSA and ESA, drops the IN at day 4, and ends with EF at day 5. U2/1 stops at its
  // BSA on day 2, so the later IN adds no point. U3/1's last IN at day 6 becomes "Temp
  // Suspension".
  EXPECT_EQ(Of(ReadLifetimesByCalendarTime(db).records),
            (std::vector<Lifetime>{{"U1", 1, {1, 2, 3, 5}, {"B", "BSA", "ESA", "EF"}},
                                   {"U2", 1, {1, 2}, {"B", "BSA"}},
                                   {"U3", 1, {2, 6}, {"B", "Temp Suspension"}}}));
}

TEST(Lifetimes, PagesHoldEightyLifetimes) {
  using Pages = std::vector<std::pair<int, int>>;
  // Each pair is (first index, count). For 170 lifetimes that gives two full pages of 80 and a
  // last page holding the 10 left over, starting at 160.
  EXPECT_EQ(LifetimePages(1), (Pages{{0, 1}}));
  EXPECT_EQ(LifetimePages(80), (Pages{{0, 80}}));
  EXPECT_EQ(LifetimePages(81), (Pages{{0, 80}, {80, 1}}));
  EXPECT_EQ(LifetimePages(160), (Pages{{0, 80}, {80, 80}}));
  EXPECT_EQ(LifetimePages(170), (Pages{{0, 80}, {80, 80}, {160, 10}}));
}

TEST(Lifetimes, AWorkingAgePageDrawsOneLinePerLifetimeTopDown) {
  std::vector<EventGraphRow> records(3);
  // Matching the fields read in Of: x {20}, number 1, unit "A", events {"EF"}.
  records[0] = {{20}, -1, 1, nullptr, "A", -1, {"EF"}};
  records[1] = {{35}, -1, 2, nullptr, "A", -1, {"BSA"}};
  records[2] = {{50}, -1, 1, nullptr, "B", -1, {"IN SERVICE"}};
  Vis2Main root;
  auto* page = new Vis2Tools;
  root.Add(page);
  auto* graph = new Vis2EventGraph(5, 0);
  page->Add(graph);
  graph->BuildLifetimesByWorkingAge(80, records.data(), 3);
  const auto& rows = graph->Rows();
  ASSERT_EQ(rows.size(), 3u);
  // Each row is 100 high, and the first lifetime takes the top band: with three rows the centres
  // are 250, 150 and 50, and the content is 300 high.
  const int ys[] = {250, 150, 50};
  // The end event picks the marker and the pen. EF uses Failure for both, BSA uses its own symbol
  // with the Suspension2 pen, and IN SERVICE uses In Service.
  const char* ends[][2] = {{"Failure", "Failure"}, {"BSA", "Suspension2"}, {"In Service", "In Service"}};
  for (int i = 0; i < 3; ++i) {
    const Vis2PointArray* s = rows[i].series;
    ASSERT_EQ(s->NPoints(), 2u);
    // Each lifetime is drawn as a flat line from 0 out to its length, at its row's height.
    EXPECT_EQ((std::vector<double>{s->X(0), s->Y(0), s->X(1), s->Y(1)}),
              (std::vector<double>{0, double(ys[i]), records[i].x[0], double(ys[i])}));
    EXPECT_EQ(s->GetSymbol(), page->GetSymbolIndex(ends[i][0]));
    EXPECT_EQ(s->GetPen(), page->GetPenIndex(ends[i][1]));
  }
  EXPECT_EQ(graph->ContentHeight(), 300);
  EXPECT_EQ(graph->Size().cy, 300 + 100 + 200);
  double xMin, yMin, xMax, yMax;
  graph->GetFloatRect(xMin, yMin, xMax, yMax);
  const double room = eventtest::MarkerRoom(80, 7000 - 700 - 200);
  // The x range is 80 widened on both sides by the marker room the fixture computes; the y range
  // covers exactly the row content.
  EXPECT_EQ((std::vector<double>{xMin, yMin, xMax, yMax}), (std::vector<double>{-room, 0, 80 + room, 300}));
}

TEST(Lifetimes, ACalendarPageKeepsTheSelectedRowBetweenItsRows) {
  std::vector<EventGraphRow> records(2);
  records[0] = {{10, 30}, -1, 1, nullptr, "A", -1, {"B", "EF"}};
  records[1] = {{12}, -1, 2, nullptr, "A", -1, {"B"}};
  Vis2Main root;
  auto* page = new Vis2Tools;
  root.Add(page);
  auto* graph = new Vis2EventGraph(6, 0);
  page->Add(graph);
  graph->BuildLifetimesByCalendarTime(records.data(), 2, 60, 10);
  // With two rows, the first sits at 150 and the second at 50, and the selection line starts on
  // the first row.
  EXPECT_EQ(graph->Rows()[0].series->Y(0), 150);
  EXPECT_EQ(graph->Rows()[1].series->Y(0), 50);
  EXPECT_DOUBLE_EQ(graph->Line()->Y(), 150);
  // A selection outside the rows is clamped: 400 snaps to the top row (150) and -20 to the bottom
  // row (50). The line then moves with the selection.
  graph->SetSelectedRow(400);
  EXPECT_EQ(graph->SelectedRowY(), 150);
  graph->SetSelectedRow(-20);
  EXPECT_EQ(graph->SelectedRowY(), 50);
  EXPECT_DOUBLE_EQ(graph->Line()->Y(), 50);

  // Row labels: the unit with the first history number, only the number
  // for later ones.
  plottest::MapOneToOne(root, 1000);
  auto dc = plottest::Screen(8000, 1000);
  root.Draw(dc.get());
  std::string texts;
  for (const auto& c : dc->GetRecording().Calls())
    if (c.op == plottest::Op::TextOut) texts += c.text;
  EXPECT_NE(texts.find("A/1 "), std::string::npos) << texts;
  EXPECT_NE(texts.find("/2 "), std::string::npos) << texts;
  EXPECT_EQ(texts.find("A/2"), std::string::npos) << texts;
}

}  // namespace
