// The marginal model family: reading a family from the master data and
// the mapping tables, the rules of the event and variable mappings and of
// a member, and the mapping and working tables written by the OK step.

#include <ctime>
#include <string>
#include <vector>

#include "../../data/tests/ModelTablesFixture.h"
#include "corelib/views/MarginalFamily.h"
#include "platform/sys/Prompter.h"
#include <gtest/gtest.h>

using histtest::Execute;
using histtest::Rows;

namespace {

// The master data of pumps P1, P2 and O'Neil's pump (units in both master
// tables and in one only), four master events and three measured columns,
// of which Oil has no description.  temp's description has WarnLimit1
// empty, and VarToModel has fewer warning-limit columns than the master.
std::unique_ptr<histtest::HistDataBase> Master() {
  // Each master event has its own covariate values (temp 1 to 4, VIB 10 to 40), so the
  // CovariatesOnEvent rows that the OK step writes show which input event supplied them. Every
  // covariate row's date range spans all event dates, and Q9 has an inspection but no event.
  return histtest::NewFacade({
      "CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
      "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, temp DOUBLE, VIB DOUBLE, "
      "Oil DOUBLE)",
      "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, temp DOUBLE, "
      "VIB DOUBLE, Oil DOUBLE)",
      "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG, Comment TEXT(50))",
      "CREATE TABLE VarDescription_MA (VariableName TEXT(50), Comment TEXT(50), MeasureUnit TEXT(50), "
      "WarnLimit1 TEXT(50), WarnLimit2 TEXT(50), WarnLimit3 TEXT(50))",
      "CREATE TABLE IdentToModel (ModelName TEXT(50), IdentName TEXT(50), [Date] DATETIME)",
      "CREATE TABLE EventToModel (ModelName TEXT(50), InputEventName TEXT(10), OutputEventName TEXT(10), "
      "InputP LONG, OutputP LONG)",
      "CREATE TABLE VarToModel (ModelName TEXT(50), InputVariableName TEXT(50), OutputVariableName TEXT(50), "
      "VariableDataType TEXT(50), WarnLimit1 TEXT(50))",
      "INSERT INTO VarDescription_MA VALUES ('temp', 'bearing', 'C', '', '5', '7')",
      "INSERT INTO VarDescription_MA VALUES ('VIB', 'housing', 'mm/s', '1', Null, Null)",
      "INSERT INTO EventsDescription_MA VALUES ('START', 1, 'start')",
      "INSERT INTO EventsDescription_MA VALUES ('fail', 3, 'failure')",
      "INSERT INTO EventsDescription_MA VALUES ('BREAK', 4, 'breakage')",
      "INSERT INTO EventsDescription_MA VALUES ('STOP', 2, 'stop')",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('START', #1/1/1990#, #1/1/2050#, 4, 40, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('BREAK', #1/1/1990#, #1/1/2050#, 1, 10, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('fail', #1/1/1990#, #1/1/2050#, 3, 30, 0)",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('STOP', #1/1/1990#, #1/1/2050#, 2, 20, 0)",
      "INSERT INTO Events_MA VALUES ('P1', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P1', #1/10/2000#, 30, 'fail')",
      "INSERT INTO Events_MA VALUES ('p2', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('p2', #1/20/2000#, 50, 'BREAK')",
      "INSERT INTO Events_MA VALUES ('O''Neil', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('O''Neil', #1/9/2000#, 40, 'STOP')",
      "INSERT INTO Inspections_MA VALUES ('P1', #1/5/2000#, 10, 60, 2, 1)",
      "INSERT INTO Inspections_MA VALUES ('p2', #1/10/2000#, 25, 70, 4, 1)",
      "INSERT INTO Inspections_MA VALUES ('O''Neil', #1/5/2000#, 20, 80, 5, 1)",
      "INSERT INTO Inspections_MA VALUES ('Q9', #1/5/2000#, 20, 80, 5, 1)",
  });
}

// Keeps the order of the mappings, so a comparison also checks the order in which Load listed the
// events.
std::vector<std::string> Inputs(const std::vector<EventMapping>& events) {
  std::vector<std::string> names;
  for (const EventMapping& e : events) names.push_back(e.input);
  return names;
}

// Finds the input name among the current member's events and gives its index, or -1 when no
// mapping has that input; the tests use it instead of fixed indexes so they don't depend on how
// Load sorted the events.
int Row(const MarginalFamily& f, const std::string& input) {
  const auto& events = f.members[f.current].events;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].input == input) return static_cast<int>(i);
  return -1;
}

// Maps the events and variables of the current member and checks units.
void MapPumps(MarginalFamily& f) {
  // START becomes B, fail and BREAK together become EF, and STOP becomes ES. The output
  // precedences EF 3 < ES 5 < B 10 keep the order ApplyEvent demands in the precedence test, and 0
  // is its return for an accepted mapping.
  ASSERT_EQ(f.ApplyEvent({Row(f, "START")}, "B", "10"), 0u);
  ASSERT_EQ(f.ApplyEvent({Row(f, "fail"), Row(f, "BREAK")}, "EF", "3"), 0u);
  ASSERT_EQ(f.ApplyEvent({Row(f, "STOP")}, "ES", "5"), 0u);
  // temp under another name, VIB under its own.
  ASSERT_EQ(f.ApplyVariable({0}, true, "Temperature"), 0u);
  ASSERT_EQ(f.ApplyVariable({1}, true, "VIB"), 0u);
  // Every unit but Q9 is chosen; Q9 has an inspection but no event, and the OK test expects it
  // absent from IdentToModel and from the working tables.
  for (IdentChoice& c : f.idents) c.checked = c.name != "Q9";
}

// The family of "Pump" read and mapped: a valid member Pump_CMOD_0.
MarginalFamily MappedPumps(TLDataBase0& db) {
  // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
  // returning void; a failed ASSERT inside MapPumps returns from MapPumps only, so this function
  // still goes on to Validate.
  MarginalFamily f;
  EXPECT_TRUE(f.Load(db, "Pump"));
  MapPumps(f);
  // Validate with number "0" renames the member to Pump_CMOD_0, as the member test shows.
  EXPECT_TRUE(f.Validate("0"));
  return f;
}

TEST(MarginalFamily, ReadsANewFamilyFromTheMasterData) {
  auto db = Master();
  MarginalFamily f;
  // With IdentToModel empty, the name yields one unstored member named after the base name, with
  // number "0" and no unit chosen.
  ASSERT_TRUE(f.Load(*db, "Pump"));
  ASSERT_EQ(f.members.size(), 1u);
  EXPECT_EQ(f.members[0].spec.name, "Pump");
  EXPECT_FALSE(f.members[0].spec.stored);
  EXPECT_EQ(f.storedCount, 0u);
  EXPECT_EQ(f.number, "0");
  EXPECT_EQ(f.baseName, "Pump");
  std::vector<std::string> idents;
  for (const IdentChoice& c : f.idents) {
    idents.push_back(c.name);
    EXPECT_FALSE(c.checked);
  }
  // Sorted without regard to case, each once.
  EXPECT_EQ(idents, (std::vector<std::string>{"O'Neil", "P1", "p2", "Q9"}));
  // Events are sorted by name without regard to case. Each keeps its master precedence as inputP
  // (BREAK's 4) and stays unmapped, with outputP kNotMapped, until ApplyEvent maps it.
  EXPECT_EQ(Inputs(f.members[0].events), (std::vector<std::string>{"BREAK", "fail", "START", "STOP"}));
  EXPECT_EQ(f.members[0].events[0].inputP, 4);
  EXPECT_EQ(f.members[0].events[0].outputP, kNotMapped);
  // Oil has no description; temp's limits skip the empty WarnLimit1.
  ASSERT_EQ(f.members[0].variables.size(), 2u);
  const VariableMapping& temp = f.members[0].variables[0];
  EXPECT_EQ(temp.input, "temp");
  EXPECT_EQ(temp.unit, "C");
  EXPECT_EQ(temp.comment, "bearing");
  // temp's WarnLimit1 is empty, so its limits are WarnLimit2 and WarnLimit3 shifted down; VIB's
  // Null limits are dropped, leaving just "1".
  EXPECT_EQ(temp.limits, (std::vector<std::string>{"5", "7"}));
  EXPECT_EQ(temp.type, dao::dbDouble);
  EXPECT_EQ(f.members[0].variables[1].limits, std::vector<std::string>{"1"});
  // warnLimits counts the master description's three WarnLimit columns, not the single one of
  // VarToModel.
  EXPECT_EQ(f.warnLimits, 3);
  // VarToModel gets the warning-limit and unit columns it lacks.
  EXPECT_NO_THROW(Rows(*db, "SELECT WarnLimit2, WarnLimit3, MeasureUnit FROM VarToModel"));
}

TEST(MarginalFamily, WithoutMeasuredColumnsTheFamilyHasNoVariables) {
  auto db = Master();
  Execute(*db, {"DROP TABLE Inspections_MA",
                "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE)"});
  // The scripted prompter records texts instead of showing them, and the scoped one routes every
  // prompt to it until the end of this block.
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  MarginalFamily f;
  // Load fails but still leaves the member it built, so members[0] can be read afterwards.
  EXPECT_FALSE(f.Load(*db, "Pump"));
  EXPECT_TRUE(f.members[0].variables.empty());
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{
                                  "No record in VarDescription_MA, please specify some VariableName in "
                                  "VarDescription_MA table"});
}

// One member whose events are mapped by the test, without a database.
MarginalFamily EventsOnly() {
  // Five inputs with input precedence 1 and no output, plus one unmapped variable x; without a
  // database, only the in-memory mapping, validation and member methods run.
  MarginalFamily f;
  FamilyMember m;
  m.spec.name = "Pump";
  for (const char* input : {"A", "B1", "C", "D", "E"}) m.events.push_back({input, 1, "", kNotMapped});
  m.variables.push_back({dao::dbDouble, "x", "", "", "", {}});
  f.members.push_back(m);
  f.baseName = "Pump";
  return f;
}

TEST(MarginalFamily, EventPrecedencesFollowTheOrderOfEfEsAndB) {
  // Each step maps one row and states the expected message and return value: 0 when accepted, a
  // non-zero value otherwise, with the empty event getting a different value from the precedence
  // errors.
  const struct {
    int row;
    const char* event;
    const char* precedence;
    const char* message;  // "" when accepted
    unsigned focus;
  } steps[] = {
      {0, "", "5", "Please specify an Event", 1019},
      {0, "EF", " ", "Please specify the precedence", 1128},
      {0, "EF", "0", "The precedence 0 (zero) is reserved for event inspection, please specify other value", 1128},
      {0, "ef", "-1", "The precedence of EF must greater than 0 (zero)", 1128},
      {0, "EF", "10", "", 0},
      {1, "ES", "10", "The precedence of ES must be greater than precedence of EF", 1128},
      {1, "ES", "11", "", 0},
      {2, "B", "11", "The precedence of B must be greater than precedence of ES", 1128},
      {2, "B", "12", "", 0},
      {3, "EF", "12", "The precedence of EF must be less than precedence of ES and B", 1128},
      {1, "ES", "13", "The precedence of ES must be less than precedence of B", 1128},
      {4, "Other", "-3", "", 0},  // any other event takes any non-zero precedence
      {3, "EF", "8", "", 0},      // the second input of EF: both take the last precedence
  };
  // The steps build EF 10 on A, ES 11 on B1 and B 12 on C. EF 12 on D then fails against ES 11 and
  // ES 13 fails against B 12. EF 8 on D is accepted because 8 is below 11 and 12, which also moves
  // A's EF to 8. Lower-case "ef" is checked as EF.
  MarginalFamily f = EventsOnly();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  for (const auto& s : steps) {
    // Counting the texts before each step lets a step check that it added exactly one message, or
    // none when accepted.
    const std::size_t shown = prompter.texts().size();
    EXPECT_EQ(f.ApplyEvent({s.row}, s.event, s.precedence), s.focus) << s.event << " " << s.precedence;
    if (*s.message) {
      ASSERT_EQ(prompter.texts().size(), shown + 1) << s.message;
      EXPECT_EQ(prompter.texts().back(), s.message);
    } else {
      EXPECT_EQ(prompter.texts().size(), shown) << s.event << " " << s.precedence;
    }
  }
  const auto& e = f.members[0].events;
  EXPECT_EQ(e[0].output, "EF");
  // A was mapped with 10 but now has 8, the last precedence given to EF, the same as D.
  EXPECT_EQ(e[0].outputP, 8);
  EXPECT_EQ(e[3].outputP, 8);
  // Other is not a default event, so its negative precedence is kept.
  EXPECT_EQ(e[4].outputP, -3);
  std::string precedence;
  // The name is matched after trimming and without regard to case, and the shared precedence comes
  // back as text.
  EXPECT_EQ(f.InputsMappedTo(" ef ", &precedence), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(precedence, "8");
  // Both texts empty: the rows lose their mapping.
  EXPECT_EQ(f.ApplyEvent({0}, "", ""), 0u);
  EXPECT_FALSE(e[0].Mapped());
  EXPECT_EQ(e[0].outputP, kNotMapped);
}

TEST(MarginalFamily, AMemberNeedsTheDefaultEventsAVariableAndAFreeName) {
  // Validate refuses the member until each default event B, ES and EF is mapped and a variable is
  // checked, and then names it from the base name and the given number.
  MarginalFamily f = EventsOnly();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  f.ApplyEvent({0}, "EF", "3");
  EXPECT_FALSE(f.Validate("0"));
  // The missing defaults are listed one per line, B before ES.
  EXPECT_EQ(prompter.texts().back(), "Please specify the following default event(s):\nB,\nES");
  f.ApplyEvent({1}, "ES", "4");
  f.ApplyEvent({2}, "B", "5");
  EXPECT_FALSE(f.Validate("0"));
  EXPECT_EQ(prompter.texts().back(), "Non variable is selected, please specify at least one variable");
  f.ApplyVariable({0}, true, "x");
  EXPECT_TRUE(f.Validate("0"));
  EXPECT_EQ(f.members[0].spec.name, "Pump_CMOD_0");
  // A second member may not take the first one's number.
  f.AddMember(std::string::npos);
  f.current = 1;
  EXPECT_EQ(f.members[1].spec.name, "Pump_CMOD_1");
  EXPECT_FALSE(f.members[1].events[0].Mapped());
  // Copying member 0's mappings leaves the second member invalid only by its name.
  f.members[1].events = f.members[0].events;
  f.members[1].variables = f.members[0].variables;
  EXPECT_FALSE(f.Validate("0"));
  EXPECT_EQ(prompter.texts().back(), "The Model Name is already exist. Please specify a new one");
  // A refused number leaves the member's former name in place.
  EXPECT_EQ(f.members[1].spec.name, "Pump_CMOD_1");
  EXPECT_TRUE(f.Validate("7"));
  EXPECT_EQ(f.members[1].spec.name, "Pump_CMOD_7");
  // A family is not limited to 256 members.
  for (int i = 0; i < 300; ++i) f.AddMember(0);
  EXPECT_EQ(f.members.size(), 302u);
  EXPECT_EQ(f.members.back().spec.name, "Pump_CMOD_302");  // 7 was taken
  EXPECT_TRUE(f.members.back().events[0].Mapped());  // a copy of its base member
}

TEST(MarginalFamily, VariablesAreReassignedOnlyWhenTheUserAgrees) {
  MarginalFamily f = EventsOnly();
  auto& v = f.members[0].variables;
  // c's output is already "a", so naming b's output "a" clashes and needs the user's answer.
  v = {{dao::dbDouble, "a", "", "", "", {}}, {dao::dbDouble, "b", "", "", "", {}}, {dao::dbDouble, "c", "a", "", "", {}}};
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // "a" is c's output: Cancel keeps both as they were.
  prompter.answer(sys::IDCANCEL);
  EXPECT_EQ(f.ApplyVariable({1}, true, "a"), 1020u);
  EXPECT_EQ(prompter.texts().back(),
            "a is already assigned to c. Click the OK button to reassign a to b and leave c unassigned. "
            "Otherwise,\nclick the CANCEL button to specify a new name for b.");
  EXPECT_EQ(v[1].output, "");
  EXPECT_EQ(v[2].output, "a");
  // OK moves "a" to b and leaves c unassigned, and the return becomes 0.
  prompter.answer(sys::IDOK);
  EXPECT_EQ(f.ApplyVariable({1}, true, "a"), 0u);
  EXPECT_EQ(v[1].output, "a");
  EXPECT_EQ(v[2].output, "");
  // Several rows: each to its own name; b's "a" goes after a question.
  prompter.answer(sys::IDOK);
  // Rows 0 and 2 take their own input names. a clashes with b's output and the OK answer moves it;
  // c takes "c" without a question.
  EXPECT_EQ(f.ApplyVariable({0, 2}, false, ""), 0u);
  EXPECT_EQ(prompter.texts().back(),
            "a is already assigned to b. Click the OK button to reassign a to a and leave b unassigned. "
            "Otherwise,\nclick the CANCEL button to leave Input Variable (a) unassigned.");
  EXPECT_EQ(v[0].output, "a");
  EXPECT_EQ(v[1].output, "");
  EXPECT_EQ(v[2].output, "c");
  // No row and no name.
  EXPECT_EQ(f.ApplyVariable({}, true, " "), 1020u);
  EXPECT_EQ(prompter.texts().back(), "Please specify an Variable");
}

TEST(MarginalFamily, ShiftClickChecksTheUnitsAfterTheAnchor) {
  MarginalFamily f;
  // Seven unchecked units U0 to U6; the lambda draws x for checked and . for unchecked.
  for (int i = 0; i < 7; ++i) f.idents.push_back({"U" + std::to_string(i), kIdentNotChosen, false});
  const auto checks = [&] {
    std::string s;
    for (const IdentChoice& c : f.idents) s += c.checked ? 'x' : '.';
    return s;
  };
  // A plain click that checks unit 2 makes it the anchor; the shift-click then checks 2 through 5.
  f.ClickIdent(2, false);
  f.ClickIdent(5, true);
  EXPECT_EQ(checks(), "..xxxx.");
  f.ClickIdent(3, false);  // unchecked: no anchor
  EXPECT_EQ(f.Anchor(), -1);
  f.ClickIdent(0, true);  // a plain toggle
  EXPECT_EQ(checks(), "x.x.xx.");
  // Checking 6 with a plain click makes it the anchor for the next shift-click.
  f.ClickIdent(6, false);
  f.ClickIdent(3, true);  // upwards, checked ones stay
  EXPECT_EQ(checks(), "x.xxxxx");
}

// Sorted by model and unit, so the expected rows don't depend on the order of insertion.
const char* const kIdents = "SELECT ModelName, IdentName, [Date] FROM IdentToModel ORDER BY ModelName, IdentName";

// BuildModelTables returns 1 on success; the other tests show 0 for a failure or a request to
// choose units, and -1 for cancel.
TEST(MarginalFamily, OkWritesTheMappingAndBuildsTheFirstMembersTables) {
  auto db = Master();
  MarginalFamily f = MappedPumps(*db);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // gtest evaluates the streamed message only when the check fails; it then names the last prompt
  // shown, if any.
  ASSERT_EQ(f.BuildModelTables(*db), 1) << (prompter.texts().empty() ? "" : prompter.texts().back());
  EXPECT_EQ(f.members[0].spec.name, "Pump_CMOD_0");
  // Today, with its four-digit year.
  const std::string year = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900);
  }();
  // Q9 is unchecked, so three rows are written, each dated today.
  EXPECT_EQ(Rows(*db, kIdents), (std::vector<std::string>{"Pump_CMOD_0;O'Neil;" + year, "Pump_CMOD_0;P1;" + year,
                                                           "Pump_CMOD_0;p2;" + year}));
  // fail and BREAK keep their own input precedences 3 and 4 but share EF's output precedence 3.
  EXPECT_EQ(Rows(*db, "SELECT InputEventName, OutputEventName, InputP, OutputP FROM EventToModel ORDER BY InputEventName"),
            (std::vector<std::string>{"BREAK;EF;4;3", "fail;EF;3;3", "START;B;1;10", "STOP;ES;2;5"}));
  // temp's limits fill WarnLimit1 and WarnLimit2.
  EXPECT_EQ(Rows(*db, "SELECT InputVariableName, OutputVariableName, VariableDataType, MeasureUnit, WarnLimit1, "
                      "WarnLimit2 FROM VarToModel ORDER BY InputVariableName"),
            (std::vector<std::string>{"temp;Temperature;Double;C;5;7", "VIB;VIB;Double;mm/s;1;"}));
  // The working tables carry the output names; BREAK (first by name) keeps
  // the covariates on events of EF.
  EXPECT_EQ(Rows(*db, "SELECT Ident, WorkingAge, Event FROM Events ORDER BY Ident, WorkingAge"),
            (std::vector<std::string>{"O'Neil;0;B", "O'Neil;40;ES", "P1;0;B", "P1;30;EF", "p2;0;B", "p2;50;EF"}));
  // Inspections takes the output names as columns, temp becoming Temperature, and holds only the
  // checked units, so Q9 is absent.
  EXPECT_EQ(Rows(*db, "SELECT Ident, Temperature, VIB FROM Inspections ORDER BY Ident"),
            (std::vector<std::string>{"O'Neil;80;5", "P1;60;2", "p2;70;4"}));
  // B gets START's 4 and 40 and ES gets STOP's 2 and 20; fail's 3 and 30 are not written.
  EXPECT_EQ(Rows(*db, "SELECT Event, Temperature, VIB FROM CovariatesOnEvent ORDER BY Event"),
            (std::vector<std::string>{"B;4;40", "EF;1;10", "ES;2;20"}));
  // Each output event appears once, with its output precedence.
  EXPECT_EQ(Rows(*db, "SELECT EventName, Precedence FROM EventsDescription ORDER BY Precedence"),
            (std::vector<std::string>{"EF;3", "ES;5", "B;10"}));
  EXPECT_EQ(Rows(*db, "SELECT VariableName, Comment, MeasureUnit, WarnLimit1, WarnLimit2 FROM VarDescription "
                      "ORDER BY VariableName"),
            (std::vector<std::string>{"Temperature;bearing;C;5;7", "VIB;housing;mm/s;1;"}));

  // Read again as a stored family: the same choices.
  MarginalFamily again;
  // Loading by a member name finds the stored family: base name Pump, number 0.
  ASSERT_TRUE(again.Load(*db, "Pump_CMOD_0"));
  EXPECT_EQ(again.storedCount, 1u);
  EXPECT_EQ(again.baseName, "Pump");
  EXPECT_EQ(again.number, "0");
  // The checked units come back from the stored IdentToModel rows.
  for (const IdentChoice& c : again.idents) EXPECT_EQ(c.checked, c.name != "Q9") << c.name;
  EXPECT_EQ(again.members[0].events[Row(again, "START")].outputP, 10);
  EXPECT_EQ(again.members[0].variables[0].output, "Temperature");
  // OK without a change rewrites nothing and marks nothing changed.
  ASSERT_EQ(again.BuildModelTables(*db), 1);
  EXPECT_FALSE(again.members[0].spec.changed);
  // Still three rows: the unchanged member's units were not written a second time.
  EXPECT_EQ(Rows(*db, kIdents).size(), 3u);
  // One output precedence differs: events and variables are rewritten.
  again.ApplyEvent({Row(again, "STOP")}, "ES", "6");
  ASSERT_EQ(again.BuildModelTables(*db), 1);
  EXPECT_TRUE(again.members[0].spec.changed);
  EXPECT_EQ(Rows(*db, "SELECT OutputP FROM EventToModel WHERE InputEventName = 'STOP'"), std::vector<std::string>{"6"});
  // VarToModel is rewritten along with the events, still with two rows and not four.
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM VarToModel"), std::vector<std::string>{"2"});
  // front() is read only in the failure message, which runs only when the vector is not empty.
  EXPECT_TRUE(prompter.texts().empty()) << prompter.texts().front();
}

TEST(MarginalFamily, UncheckingAStoredUnitRemovesItFromTheWholeFamily) {
  auto db = Master();
  // The stored rows hold two members of the family, one spelled in lower case, and a unit of
  // another family.
  Execute(*db, {
                   "INSERT INTO IdentToModel VALUES ('Pump_CMOD_0', 'P1', #1/1/2020#)",
                   "INSERT INTO IdentToModel VALUES ('Pump_CMOD_0', 'p2', #1/1/2020#)",
                   "INSERT INTO IdentToModel VALUES ('pump_cmod_1', 'P1', #1/1/2020#)",
                   "INSERT INTO IdentToModel VALUES ('Fan_CMOD_0', 'P1', #1/1/2020#)",
               });
  MarginalFamily f;
  ASSERT_TRUE(f.Load(*db, "Pump_CMOD_0"));
  ASSERT_EQ(f.members.size(), 2u);
  EXPECT_EQ(f.storedCount, 2u);
  // The lower-case member joins the family and keeps its stored spelling.
  EXPECT_EQ(f.members[1].spec.name, "pump_cmod_1");
  MapPumps(f);
  f.current = 1;
  MapPumps(f);
  // Only p2 stays checked, so P1 is unchecked for the whole family.
  for (IdentChoice& c : f.idents) c.checked = c.name == "p2";
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  ASSERT_EQ(f.BuildModelTables(*db), 1) << (prompter.texts().empty() ? "" : prompter.texts().back());
  // P1 leaves both Pump members but stays under Fan_CMOD_0; p2 is expected only under Pump_CMOD_0,
  // and pump_cmod_1 ends with no row.
  EXPECT_EQ(Rows(*db, "SELECT ModelName, IdentName FROM IdentToModel ORDER BY ModelName, IdentName"),
            (std::vector<std::string>{"Fan_CMOD_0;P1", "Pump_CMOD_0;p2"}));
}

TEST(MarginalFamily, AFailedBuildLeavesEveryTableAsItWas) {
  auto db = Master();
  // The OLD row marks the working table's content from before the build.
  Execute(*db, {"INSERT INTO Events VALUES ('OLD', #1/1/2000#, 0, 'B')"});
  // The working tables cannot be made without the covariates on events.
  Execute(*db, {"DROP TABLE CovariatesOnEvent_MA"});
  MarginalFamily f = MappedPumps(*db);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // 0 marks the failure, and a message is shown.
  EXPECT_EQ(f.BuildModelTables(*db), 0);
  EXPECT_FALSE(prompter.texts().empty());
  // The three mapping tables stay empty and Events still holds only OLD, so the failed build
  // leaves every table as it was.
  for (const char* table : {"IdentToModel", "EventToModel", "VarToModel"})
    EXPECT_EQ(Rows(*db, std::string("SELECT COUNT(*) FROM ") + table), std::vector<std::string>{"0"}) << table;
  EXPECT_EQ(Rows(*db, "SELECT Ident FROM Events"), std::vector<std::string>{"OLD"});
  // The units keep their choices for another try.
  EXPECT_EQ(f.idents.size(), 4u);
}

// With no unit checked, the question is asked on each call: OK gives 0 so the user can choose
// units, Cancel gives -1, and neither writes a row.
TEST(MarginalFamily, NoUnitCheckedAsksAndWritesNothing) {
  auto db = Master();
  MarginalFamily f = MappedPumps(*db);
  for (IdentChoice& c : f.idents) c.checked = false;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  prompter.answer(sys::IDOK);
  EXPECT_EQ(f.BuildModelTables(*db), 0);
  prompter.answer(sys::IDCANCEL);
  EXPECT_EQ(f.BuildModelTables(*db), -1);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>(2, "Non Ident is selected, click OK to select Ident,\n"
                                                          "otherwise click CANCEL"));
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM IdentToModel"), std::vector<std::string>{"0"});
}

TEST(MarginalFamily, MembersAfterTheFirstGetTheFirstMembersModelsRow) {
  auto db = Master();
  // Pump_CMOD_0's Base row is the source and carries the costs; Pump_CMOD_1 has two sub-model
  // rows, one of them default.
  Execute(*db, {
                   "INSERT INTO Models (Model, SubModel, [Default], Description, ModelType, TimeUnit, "
                   "InspectionInterval, FailureCost, ReplacementCost) VALUES ('Pump_CMOD_0', 'Base', 1, 'pumps', "
                   "'PHM Marginal', 'h', 30, 900, 100)",
                   "INSERT INTO Models (Model, SubModel, [Default], Description) VALUES ('Pump_CMOD_1', 'A', 0, 'old')",
                   "INSERT INTO Models (Model, SubModel, [Default], Description) VALUES ('Pump_CMOD_1', 'B', 1, 'old')",
                   "INSERT INTO Models (Model, SubModel, [Default], Description) VALUES ('Pump_CMOD_2', '*', 0, 'kept')",
               });
  MarginalFamily f;
  // The flags of each spec read as stored and changed, which the expected rows bear out: member 1
  // is stored and changed, member 2 stored and unchanged, member 3 new.
  f.members = {{{"Pump_CMOD_0", true, false}, {}, {}},
               {{"Pump_CMOD_1", true, true}, {}, {}},
               {{"Pump_CMOD_2", true, false}, {}, {}},
               {{"Pump_CMOD_3", false, false}, {}, {}}};
  // The Base row of Pump_CMOD_0 supplies the values; [Default] reads back as -1 for true, and the
  // unchanged stored member Pump_CMOD_2 keeps its own row.
  f.CopyRowsToMembers(*db, "Pump_CMOD_0", "Base");
  // A changed member's rows take the values but keep their default flag;
  // a new member gets a row "*" with the first eleven values (not the costs).
  EXPECT_EQ(Rows(*db, "SELECT Model, SubModel, [Default], Description, ModelType, TimeUnit, InspectionInterval, "
                      "FailureCost FROM Models ORDER BY Model, SubModel"),
            (std::vector<std::string>{"Pump_CMOD_0;Base;-1;pumps;PHM Marginal;h;30;900",
                                      "Pump_CMOD_1;A;0;pumps;PHM Marginal;h;30;900",
                                      "Pump_CMOD_1;B;-1;pumps;PHM Marginal;h;30;900",
                                      "Pump_CMOD_2;*;0;kept;;;;", "Pump_CMOD_3;*;-1;pumps;PHM Marginal;h;;"}));
}

}  // namespace
