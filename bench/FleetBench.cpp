// The road of a fleet, stage by stage, headless, on a simulated fleet of
// 1,000 and 10,000 units (the argument) with two covariates, Fe and Cu.
// Every unit has a history ended by a failure or a planned suspension,
// then running ones (a running history that fails ends there) until one
// is still running, seen up to its last inspection.  The
// database is a copy of the decision-mode template (modelling and decision
// tables in one file).
//
//   BM_ModelInputTables     C_Events and C_Inspections of complete data
//   BM_ModelInputTablesSql  floor: the same rows by bare SQL statements
//   BM_WorkingFile          the fit's working file from those tables
//   BM_WorkingFileCApi      floor: one ordered C API pass writing the
//                           same records with fwrite
//   BM_Fit                  the fit from its start values (it writes the
//                           records and the likelihood's start for
//                           bench/fit_reference.py, the scipy reference)
//   BM_TransitionModel      the band transitions (Fe and Cu, 3 bands each)
//   BM_DecisionModel        the optimal policy (OptModelPH::Create)
//   BM_UnitDecisionsWQ      the W/Q computation of every unit's decision
//                           alone, from its last reading
//   BM_AllUnitDecisions     every unit's decision written to Decisions,
//                           one batch run of the decision mode per unit
//   BM_DecisionsCApi        floor: one ordered pass over the units' last
//                           inspections and one insert per unit
//   BM_DecisionReport100    the multi-unit decision report of 100 units
//                           (decision, failure risk and conditional
//                           reliability: 300 pages built, not shown)
//
// And on a fleet of 250 units with three covariates of five bands (125
// joint states), with the program's main frame shown (offscreen) to
// receive the progress:
//
//   BM_ConditionalReliabilityPage       a unit's conditional reliability
//                                       page (survival report and graph)
//   BM_DecisionsOfTheModellingProgram   the Decisions of a scheme view with
//                                       the dialog's default options: three
//                                       pages a unit
//   BM_ProcessAllUnits                  the decision program's Process All
//                                       Units: the decision page of each
//   BM_CreateReports                    its Create Reports with the options
//                                       of the modelling program's
//
// The stages before a benchmark's own are run once, outside the timing.
// After the runs the ratios of the goals are printed: growth from the
// smaller fleet to the larger, each database stage over its floor, and the
// decisions of every unit over their W/Q computation alone (on the larger
// fleet these two are the fastest of three runs each).
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/ModelType.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/decision/DecReport.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/SurvivalReports.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/DecisionPageSeries.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/db/Quote.h"
#include "platform/db/Statement.h"
#include "platform/draw/Geometry.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"
#include "platform/ui/Application.h"
#include "plotlib/Vis2Tools.h"

namespace {

// The fleet sizes; with --small a small pair (set by main before the
// benchmarks are registered).
bool g_small = false;
int SmallFleet() { return g_small ? 20 : 1000; }
int LargeFleet() { return g_small ? 200 : 10000; }
int ReportUnits() { return g_small ? 5 : 100; }
constexpr const char* kModel = "Fleet";
constexpr double kInterval = 20;

// A uniform number in (0, 1) from a 64-bit linear congruential generator,
// the same on every platform.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : m_state(seed) {}
  double operator()() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (static_cast<double>(m_state >> 11) + 0.5) / 9007199254740992.0;
  }

 private:
  std::uint64_t m_state;
};

struct Reading {
  double age;
  std::vector<double> values;  // one per covariate of the fleet
};

// A covariate of a simulated fleet: its coefficient, the probabilities
// that it moves up or down by 1 at an inspection (never below 0), and the
// lower limits of its bands in the transition model.
struct CovariateShape {
  const char* name;
  double gamma, up, down;
  std::vector<double> bands;
};
using FleetShape = std::vector<CovariateShape>;

// The fleet of the road: Fe and Cu, 3 bands each (9 states).
const FleetShape& TwoCovariates() {
  static const FleetShape shape = {{"Fe", 0.5, 0.4, 0.3, {0, 2, 4}}, {"Cu", 0.3, 0.3, 0.3, {0, 1, 3}}};
  return shape;
}
// The fleet of the decision runs: Fe, Cu and Si, 5 bands each (125 states).
const FleetShape& ThreeCovariates() {
  static const FleetShape shape = {{"Fe", 0.3, 0.4, 0.3, {0, 1, 2, 3, 5}},
                                   {"Cu", 0.2, 0.3, 0.3, {0, 1, 2, 3, 5}},
                                   {"Si", 0.15, 0.35, 0.25, {0, 1, 2, 4, 6}}};
  return shape;
}

// The covariate values of the events as the fleet is made: the beginnings'
// alone (the build of the tables adds those of the ends).
std::string FleetCovariatesOnEvent(const FleetShape& shape) {
  std::string columns, zeros;
  for (const CovariateShape& c : shape) {
    columns += std::string(", ") + c.name;
    zeros += ", 0";
  }
  return "INSERT INTO CovariatesOnEvent (Event, StartingDate, EndingDate" + columns + ") VALUES ('B', 0, 100000" +
         zeros + ");";
}

// One history of a unit: readings from age 0 to its end (or its last
// inspection when it runs).  The hazard is
//   h(t | z) = (beta/eta) (t/eta)^(beta-1) exp(sum gamma_k z_k),
// beta 2.5, eta 100, with the readings held between inspections every 20;
// at each inspection each covariate moves up by 1 or down (not below 0)
// with its probabilities: in the road's fleet exp(0.5 Fe + 0.3 Cu), Fe up
// with probability 0.4 and down with 0.3, Cu up with 0.3 and down with 0.3.  A running history
// can fail too before the end of its observation (it then ends there and
// the unit starts a new one): drawing it without failures would keep only
// the survivors and bias the fit towards smaller coefficients.  The fit
// does not recover 0.5 and 0.3 even so: its likelihood takes an interval's
// covariate factor at the mean of the readings at both ends, while here the
// reading at the start holds until the next one (with a large fleet it
// gives about 0.34 and 0.18, beta 2.64, eta 93).
struct History {
  std::vector<Reading> readings;
  bool failed = false, running = false;
};

History Draw(const FleetShape& shape, bool running, Uniform& u) {
  const double beta = 2.5, eta = 100;
  History h;
  h.running = running;
  std::vector<double> z(shape.size(), 0.0);
  h.readings.push_back({0, z});
  const double target = -std::log(u());
  const double planned = running ? 1e300 : 70 + 110 * u();
  const double openEnd = running ? kInterval * (1 + std::floor(6 * u())) : 1e300;
  double cumulative = 0, s = 0;
  for (;;) {
    const double t = s + kInterval;
    double score = 0;
    for (size_t k = 0; k < shape.size(); ++k) score += shape[k].gamma * z[k];
    const double scale = std::exp(score);
    const double step = scale * (std::pow(t / eta, beta) - std::pow(s / eta, beta));
    double failure = 1e300;
    if (cumulative + step >= target)
      failure = eta * std::pow(std::pow(s / eta, beta) + (target - cumulative) / scale, 1 / beta);
    if (planned < failure && planned <= t) {
      h.readings.push_back({planned, z});
      return h;
    }
    if (failure <= t) {
      h.readings.push_back({failure, z});
      h.failed = true;
      h.running = false;
      return h;
    }
    cumulative += step;
    s = t;
    std::vector<double> moves(shape.size());
    for (double& m : moves) m = u();
    for (size_t k = 0; k < shape.size(); ++k) {
      if (moves[k] < shape[k].up) z[k] += 1;
      else if (moves[k] > 1 - shape[k].down && z[k] > 0) z[k] -= 1;
    }
    h.readings.push_back({t, z});
    if (t >= openEnd) return h;
  }
}

std::string UnitName(int u) {
  char name[16];
  std::snprintf(name, sizeof name, "U%05d", u + 1);
  return name;
}

// The facade on the fleet's database.
class FleetDb : public TLDataBase0 {
 public:
  explicit FleetDb(const std::string& path) {
    m_DBPath = path;
    m_daoDB.Open(path, false, false, "");
  }
};

// Writes the fleet of `units` units of `shape` into a new copy of the
// template (named after `name` and the number); the last reading of every
// unit's running history goes to `last`.
std::string MakeFleetDatabase(const FleetShape& shape, int units, std::vector<Reading>& last,
                              const std::string& name = "fleet-bench-") {
  const std::string path = sys::TempFolder() + "/" + name + std::to_string(units) + ".dbq";
  std::filesystem::remove(path);
  std::filesystem::copy_file(sys::ProgramDirectory() + "/TLTemplD.dbq", path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string columns, descriptions, parameters;
  for (const char* table : {"Inspections", "CovariatesOnEvent", "DecCovariatesOnEvent"})
    for (const CovariateShape& c : shape) columns += std::string("ALTER TABLE ") + table + " ADD COLUMN " + c.name + " DOUBLE;";
  for (size_t k = 0; k < shape.size(); ++k) {
    descriptions += std::string(k ? ", " : "") + "('" + shape[k].name + "', 'ppm')";
    parameters += ", " + std::string(shape[k].name);
  }
  dao::Exec(db, columns + "INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES " + descriptions + ";" +
                    FleetCovariatesOnEvent(shape) + "BEGIN");
  std::string values = "?1, ?2, ?3";
  for (size_t k = 0; k < shape.size(); ++k) values += ", ?" + std::to_string(k + 4);
  dao::Statement event(db, "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES (?1, ?2, ?3, ?4)");
  dao::Statement inspection(db, "INSERT INTO Inspections (Ident, Date, WorkingAge" + parameters + ") VALUES (" +
                                    values + ")");
  Uniform u(20261215);
  last.clear();
  for (int i = 0; i < units; ++i) {
    const std::string unit = UnitName(i);
    double start = 0;
    // The ended history, then running ones until one is still running.
    for (bool running = false;; running = true) {
      const History h = Draw(shape, running, u);
      const auto row = [&](dao::Statement& s, double age) {
        s.Reset();
        s.BindText(1, unit);
        s.BindDouble(2, 36526 + start + age);
        s.BindDouble(3, start + age);
      };
      row(event, 0);
      event.BindText(4, "B");
      event.Step();
      const size_t inspected = h.running ? h.readings.size() : h.readings.size() - 1;
      for (size_t r = 1; r < inspected; ++r) {
        row(inspection, h.readings[r].age);
        for (size_t k = 0; k < shape.size(); ++k)
          inspection.BindDouble(static_cast<int>(k) + 4, h.readings[r].values[k]);
        inspection.Step();
      }
      if (!h.running) {
        row(event, h.readings.back().age);
        event.BindText(4, h.failed ? "EF" : "ES");
        event.Step();
      } else {
        last.push_back(h.readings.back());
      }
      start += h.readings.back().age + 1;
      if (h.running) break;
    }
  }
  event.Finalize();
  inspection.Finalize();
  dao::Exec(db, "COMMIT");
  sqlite3_close(db);
  return path;
}

// Answers every message with its default button and counts them.
class CountingPrompter : public sys::Prompter {
 public:
  int messageBox(const std::string& text, const std::string&, unsigned flags) override {
    ++count;
    lastText = text;
    return sys::DefaultButton(flags);
  }
  int count = 0;
  std::string lastText;
};

CountingPrompter& Prompts() {
  static CountingPrompter prompter;
  return prompter;
}

// The road of one fleet; each stage is made once when a later stage needs
// it.
struct Road {
  const FleetShape* shape = &TwoCovariates();
  int units = 0;
  std::string path;
  std::vector<Reading> last;  // every unit's last reading
  std::unique_ptr<FleetDb> db;
  std::unique_ptr<TALVOModelFromDao> model;
  int stage = 0;
  double startEta = 0, startBeta = 0;  // the fit's start, as the definition leaves it

  enum Stage { kTables = 1, kWorkingFile, kFit, kTransitions, kDecisionModel, kStored };

  StatModel& Stat() { return *model->GetStatModel(); }
  OptModelPH& Policy() { return *dynamic_cast<OptModelPH*>(model->GetOptModel()); }

  // Runs stage `s` (the stages before it run first); false when it fails.
  bool Run(int s);
  bool Reach(int s) {
    while (stage < s)
      if (!Run(stage + 1)) return false;
    return true;
  }
};

bool Road::Run(int s) {
  switch (s) {
    case kTables:
      if (!db->CreateModelTables(kPHMComplete)) return false;
      break;
    case kWorkingFile: {
      if (!model->ReadInputData()) return false;
      StatModel& stat = Stat();
      const auto column = [&](const char* name) {
        for (int i = 0; i < stat.workingTable->NFields(); ++i)
          if (stat.workingTable->Name(i) == name) return i;
        return -1;
      };
      VariableChoice choice;
      choice.timeColumn = 1;  // the working age and the record type
      choice.eventColumn = 0;
      for (const CovariateShape& c : *shape) choice.covariateColumns.push_back(column(c.name));
      if (!stat.DefineVariables(choice)) return false;
      startEta = stat.eta;
      startBeta = stat.beta;
      break;
    }
    case kFit:
      Stat().Optimize(0);
      if (!Stat().ParametersEstimated()) return false;
      break;
    case kTransitions: {
      StatModel& stat = Stat();
      for (size_t k = 0; k < shape->size(); ++k)
        stat.Covariates()[k].SetBands((*shape)[k].bands.data(), static_cast<int>((*shape)[k].bands.size()));
      stat.AcceptBands();
      stat.ComputeTranFrequences();
      if (!stat.FqMatrixEstimated()) return false;
      if (!model->InitializeOptModel(stat.GetTransitionModel().GetHyperIndex())) return false;
      break;
    }
    case kDecisionModel: {
      // As the parameters dialog leaves it: new unit, costs, inspections
      // every 20 days, no regular maintenance.
      OptModelPH& policy = Policy();
      if (policy.GetInitialState().Depth() == 0) policy.SetInitialState(policy.GetHyperIndex());
      if (policy.GetStateMaintPnt()->Depth() == 0) policy.InitStateMaint();
      policy.SetStrategy(DMT_BASIC_COST);
      policy.SetReplCost(1000);
      policy.SetFailureCost(6000);
      policy.SetCostAndDowntime(0, 0, 0, 0, 0, 0);
      policy.SetInspInterval(kInterval);
      policy.SetMinPrevTime(0);
      policy.SetRegularMaintenance(policy.GetRegularMaintenanceInterval(), false);
      if (!policy.Create()) return false;
      break;
    }
    case kStored: {
      if (db->SaveDecisionData(1, model.get()) != TLDataBase0::DDB_DONE) return false;
      // The decision mode loads the stored model, which makes this file's
      // CovariatesOnEvent a query and deletes its model input tables: the
      // user is asked, and agrees.
      sys::ScriptedPrompter agree;
      agree.answer(sys::IDYES);
      const sys::ScopedPrompter scope(agree);
      if (db->LoadDecisionData(kModel) != TLDataBase0::DDB_DONE) return false;
      break;
    }
  }
  stage = s;
  return true;
}

// The road of the fleet of `units` of `shape`, made once per run.
Road& FleetRoad(int units, const FleetShape& shape = TwoCovariates()) {
  static std::map<std::pair<const FleetShape*, int>, std::unique_ptr<Road>> roads;
  std::unique_ptr<Road>& road = roads[{&shape, units}];
  if (!road) {
    road = std::make_unique<Road>();
    road->shape = &shape;
    road->units = units;
    road->path = MakeFleetDatabase(shape, units, road->last,
                                   &shape == &TwoCovariates() ? "fleet-bench-" : "decision-fleet-");
    road->db = std::make_unique<FleetDb>(road->path);
    road->model = std::make_unique<TALVOModelFromDao>();
    road->model->SetModelName(kModel);
    road->model->SetModelTypePHM(kPHMComplete);
    road->model->SetTALVODBase(road->db.get());
  }
  return *road;
}

// The road of the benchmark's fleet at stage `s`, or null after an error.
Road* RoadAt(benchmark::State& state, int s, const FleetShape& shape = TwoCovariates()) {
  Road& road = FleetRoad(static_cast<int>(state.range(0)), shape);
  const int before = Prompts().count;
  if (!road.Reach(s)) {
    state.SkipWithError(("the road stopped before stage " + std::to_string(s) + ": " + Prompts().lastText).c_str());
    return nullptr;
  }
  if (Prompts().count != before) {
    state.SkipWithError(("the road asked: " + Prompts().lastText).c_str());
    return nullptr;
  }
  return &road;
}

// Fails the benchmark when a message was shown since `before`.
void CheckSilent(benchmark::State& state, int before) {
  if (Prompts().count != before) state.SkipWithError(("a message was shown: " + Prompts().lastText).c_str());
}

void Fleets(benchmark::internal::Benchmark* b) {
  b->ArgName("units")->Arg(SmallFleet())->Arg(LargeFleet())->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The two times of the decisions' ratio: the fastest of three runs on the
// larger fleet, as a shared machine's load only ever adds to a time.
void DecisionFleets(benchmark::internal::Benchmark* b) {
  Fleets(b);
  if (!bench::Small()) b->Repetitions(3);
}

// The fit: the mean of 5.
void Fits(benchmark::internal::Benchmark* b) {
  b->ArgName("units")->Arg(SmallFleet())->Arg(LargeFleet())->Unit(benchmark::kMillisecond)->Iterations(5);
}

// A query's single number.
double Scalar(sqlite3* db, const std::string& sql) {
  dao::Statement s(db, sql);
  return s.Step() ? s.ColumnDouble(0) : -1;
}

// Builds the model input tables of a fleet of its own once per run,
// untimed.  The first build of a process pays for the memory it touches
// first (the heap and SQLite's sorters grow; on a virtual machine a page
// touched for the first time is slow), which the floors, run after it,
// never pay: without this the first benchmark of the run would measure the
// process's start rather than the tables.
void WarmUp() {
  static bool done = false;
  if (done) return;
  done = true;
  std::vector<Reading> last;
  FleetDb db(MakeFleetDatabase(TwoCovariates(), SmallFleet(), last, "fleet-warm-up-"));
  db.CreateModelTables(kPHMComplete);
}

void BM_ModelInputTables(benchmark::State& state) {
  Road* road = RoadAt(state, 0);
  if (!road) return;
  WarmUp();
  const int before = Prompts().count;
  for (auto _ : state)
    if (!road->Run(Road::kTables)) state.SkipWithError("the model input tables were not built");
  CheckSilent(state, before);
  state.counters["rows"] = Scalar(road->db->GetDaoDatabase()->GetHandle(), "SELECT COUNT(*) FROM C_Inspections");
}

// The columns of `table` in their order, each through the quoting helper,
// separated by commas.
std::string Columns(sqlite3* db, const std::string& table) {
  dao::Statement names(db, "SELECT name FROM pragma_table_info(?1)");
  names.BindText(1, table);
  std::string list;
  while (names.Step()) {
    if (!list.empty()) list += ',';
    list += dao::BracketName(names.ColumnText(0));
  }
  return list;
}

// Empty when the tables `a` and `b` have the same columns in the same order
// and the same rows, value by value and each as many times; else what
// differs (the row counts and a row of one that the other lacks).
std::string TableDifference(sqlite3* db, const std::string& a, const std::string& b) {
  const std::string columns = Columns(db, a);
  if (columns.empty() || columns != Columns(db, b))
    return a + " has the columns (" + columns + "), " + b + " (" + Columns(db, b) + ")";
  const auto grouped = [&](const std::string& table) {
    return "SELECT " + columns + ", COUNT(*) FROM " + dao::BracketName(table) + " GROUP BY " + columns;
  };
  const auto rows = [&](const std::string& table) {
    return std::to_string(static_cast<long>(Scalar(db, "SELECT COUNT(*) FROM " + dao::BracketName(table))));
  };
  for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a)}) {
    dao::Statement only(db, grouped(x) + " EXCEPT " + grouped(y) + " LIMIT 1");
    if (!only.Step()) continue;
    std::string row;
    const int n = sqlite3_column_count(only.get());
    for (int i = 0; i < n; ++i) {
      if (i > 0) row += i + 1 == n ? " times " : ", ";
      row += only.ColumnIsNull(i) ? "NULL" : only.ColumnText(i);
    }
    return a + " has " + rows(a) + " rows, " + b + " " + rows(b) + "; only " + x + " has the row " + row;
  }
  return {};
}

// The same rows by bare SQL in one transaction, from the covariate values
// of the events as the fleet was made (the program's build, when it ran
// before, added those of the ends): the covariate values of the ends added
// where they are missing (zeros from 1900 to 2100, *ES as ES), the events
// with their history numbers by a window over each unit's rows, then the
// inspections together with the events that have covariate values, in one
// pass of a window over each unit's rows: numbered the same way, the last
// row of a history that does not end in ES or EF marked *ES, each ES and EF
// row given the values of the row before it.  Then the indexes.  After the
// timing the tables are compared with the program's.
void BM_ModelInputTablesSql(benchmark::State& state) {
  Road* road = RoadAt(state, 0);
  if (!road) return;
  sqlite3* db = road->db->GetDaoDatabase()->GetHandle();
  dao::Exec(db, "DELETE FROM CovariatesOnEvent;" + FleetCovariatesOnEvent(TwoCovariates()));
  for (auto _ : state) {
    dao::Exec(db,
              "BEGIN;"
              "INSERT INTO CovariatesOnEvent (Event, StartingDate, EndingDate, Fe, Cu) "
              "  SELECT Code, 2, 73051, 0, 0 FROM (SELECT 'B' AS Code UNION ALL SELECT 'ES' UNION ALL SELECT 'EF') "
              "  WHERE NOT EXISTS (SELECT 1 FROM CovariatesOnEvent WHERE Event = Code);"
              "INSERT INTO CovariatesOnEvent (Event, StartingDate, EndingDate, Fe, Cu) "
              "  SELECT '*ES', StartingDate, EndingDate, Fe, Cu FROM CovariatesOnEvent WHERE Event = 'ES' "
              "  AND NOT EXISTS (SELECT 1 FROM CovariatesOnEvent WHERE Event = '*ES') LIMIT 1;"
              "UPDATE CovariatesOnEvent SET StartingDate = IFNULL(StartingDate, 0), EndingDate = IFNULL(EndingDate, 0), "
              "  Fe = IFNULL(Fe, 0), Cu = IFNULL(Cu, 0) WHERE Fe IS NULL OR Cu IS NULL;"
              "DROP TABLE IF EXISTS F_Events; DROP TABLE IF EXISTS F_Inspections;"
              "CREATE TABLE F_Events AS SELECT e.Ident, e.Date, e.WorkingAge, "
              "  SUM(e.Event = 'B') OVER (PARTITION BY e.Ident ORDER BY e.Date, e.WorkingAge, d.Precedence "
              "  ROWS UNBOUNDED PRECEDING) AS HN, d.Precedence, e.Event "
              "  FROM Events e LEFT JOIN EventsDescription d ON e.Event = d.EventName "
              "  WHERE e.Event NOT IN ('BSA', 'ESA');"
              "CREATE INDEX F_Events_Prim ON F_Events (Ident, HN, WorkingAge, Precedence);"
              "CREATE TABLE F_Inspections AS WITH r AS ("
              "  SELECT Ident, Date, WorkingAge, 0 AS Precedence, '*' AS Event, Fe, Cu FROM Inspections "
              "  UNION ALL SELECT e.Ident, e.Date, e.WorkingAge, e.Precedence, e.Event, c.Fe, c.Cu "
              "  FROM F_Events e JOIN CovariatesOnEvent c ON e.Event = c.Event "
              "  AND e.Date >= c.StartingDate AND e.Date < c.EndingDate) "
              "SELECT Ident, Date, WorkingAge, SUM(Event = 'B') OVER (u ROWS UNBOUNDED PRECEDING) AS HN, "
              "  Precedence, 0 AS Error, "
              "  CASE WHEN Event IN ('B', 'ES', 'EF') OR IFNULL(LEAD(Event) OVER u, 'B') <> 'B' THEN Event "
              "  ELSE '*ES' END AS Event, "
              "  CASE WHEN Event IN ('ES', 'EF') THEN LAG(Fe) OVER u ELSE Fe END AS Fe, "
              "  CASE WHEN Event IN ('ES', 'EF') THEN LAG(Cu) OVER u ELSE Cu END AS Cu "
              "  FROM r WINDOW u AS (PARTITION BY Ident ORDER BY Date, WorkingAge, Precedence);"
              "CREATE INDEX F_Inspections_Prim ON F_Inspections (Ident, Date, WorkingAge, HN, Precedence);"
              "COMMIT");
  }
  state.counters["rows"] = Scalar(db, "SELECT COUNT(*) FROM F_Inspections");
  // The floor holds the program's rows, neither more nor fewer.
  if (!RoadAt(state, Road::kTables)) return;
  for (const auto& [program, floor] : {std::pair("C_Events", "F_Events"), std::pair("C_Inspections", "F_Inspections")})
    if (const std::string difference = TableDifference(db, program, floor); !difference.empty()) {
      state.SkipWithError(("the floor's rows are not the program's: " + difference).c_str());
      return;
    }
}

void BM_WorkingFile(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kTables);
  if (!road) return;
  const int before = Prompts().count;
  for (auto _ : state)
    if (!road->Run(Road::kWorkingFile)) state.SkipWithError("the working file was not written");
  CheckSilent(state, before);
  const BinaryTable& table = *road->Stat().workingTable;
  state.counters["records"] =
      static_cast<double>(std::filesystem::file_size(table.FileName()) / static_cast<std::uintmax_t>(table.RecordSize()));
}

// One ordered pass over the model input tables through the C API, each
// record's numbers written with fwrite.
void BM_WorkingFileCApi(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kTables);
  if (!road) return;
  sqlite3* db = road->db->GetDaoDatabase()->GetHandle();
  const std::string file = sys::TempFolder() + "/fleet-bench-floor.bin";
  long records = 0;
  for (auto _ : state) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    dao::Statement rows(db,
                        "SELECT HN, WorkingAge, Event, Fe, Cu FROM C_Inspections "
                        "ORDER BY Ident, HN, WorkingAge, Precedence");
    records = 0;
    while (rows.Step()) {
      const std::string event = rows.ColumnText(2);
      const double record[5] = {rows.ColumnDouble(0), rows.ColumnDouble(1),
                                event == "EF" ? 100.0 : event == "*" || event == "B" ? 0.0 : 1.0,
                                rows.ColumnDouble(3), rows.ColumnDouble(4)};
      std::fwrite(record, sizeof record, 1, out);
      ++records;
    }
    std::fclose(out);
  }
  std::filesystem::remove(file);
  state.counters["records"] = static_cast<double>(records);
}

// The records of the fit for the reference fit (bench/fit_reference.py),
// in the folder named by $TALVO_FIT_RECORDS when that is set: a line
// "tbar", "means", "sds", "start" and "fitted" each (the working
// parameters alpha', beta, gamma' at the start and at the end of the
// fit), then one line per record: event code, time, covariates.
void WriteFitRecords(Road& road, double startEta, double startBeta) {
  const char* folder = std::getenv("TALVO_FIT_RECORDS");
  if (folder == nullptr || *folder == 0) return;
  StatModel& stat = road.Stat();
  std::vector<int> columns;
  for (int k = 0; k < stat.NCov(); ++k) columns.push_back(stat.Covariates()[k].column);
  WorkingRecords records;
  stat.workingTable->Close();
  stat.workingTable->Open();
  records.Load(*stat.workingTable, stat.timeColumn, stat.eventColumn, columns);
  std::ofstream out(std::string(folder) + "/fleet-" + std::to_string(road.units) + ".txt");
  out.precision(17);
  const auto line = [&](const char* name, const std::vector<double>& values) {
    out << name;
    for (const double v : values) out << " " << v;
    out << "\n";
  };
  const auto working = [&] {
    std::vector<double> x{stat.alphaWorking, stat.beta};
    for (int k = 0; k < stat.NCov(); ++k) x.push_back(stat.Covariates()[k].workingGamma);
    return x;
  };
  std::vector<double> means, sds;
  for (int k = 0; k < stat.NCov(); ++k) {
    means.push_back(stat.Covariates()[k].mean);
    sds.push_back(stat.Covariates()[k].sd);
  }
  line("tbar", {stat.meanHistoryLength});
  line("means", means);
  line("sds", sds);
  const std::vector<double> fitted = working();
  const double eta = stat.eta, beta = stat.beta;
  std::vector<double> gammas;
  for (int k = 0; k < stat.NCov(); ++k) gammas.push_back(stat.Covariates()[k].gamma);
  stat.eta = startEta;
  stat.beta = startBeta;
  for (int k = 0; k < stat.NCov(); ++k) stat.Covariates()[k].gamma = 0;
  stat.ComputeWorkingVariables();
  line("start", working());
  line("fitted", fitted);
  stat.eta = eta;
  stat.beta = beta;
  for (int k = 0; k < stat.NCov(); ++k) stat.Covariates()[k].gamma = gammas[k];
  stat.ComputeWorkingVariables();
  for (std::size_t i = 0; i < records.Size(); ++i) {
    out << records.Codes()[i] << " " << records.Times()[i];
    for (int k = 0; k < stat.NCov(); ++k) out << " " << records.Values(k)[i];
    out << "\n";
  }
}

void BM_Fit(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kWorkingFile);
  if (!road) return;
  StatModel& stat = road->Stat();
  // From the start the definition gave, also in a repeated run.
  const double eta = road->startEta, beta = road->startBeta;
  const int before = Prompts().count;
  const auto fit = [&] {
    stat.eta = eta;
    stat.beta = beta;
    for (int k = 0; k < stat.NCov(); ++k) stat.Covariates()[k].gamma = 0;
    return road->Run(Road::kFit);
  };
  // A first fit, untimed, warms the heap as the reference's runs do.
  fit();
  const long passes = stat.LikelihoodPasses();
  for (auto _ : state)
    if (!fit()) state.SkipWithError("the fit did not converge");
  CheckSilent(state, before);
  state.counters["iterations"] = stat.iterations;
  state.counters["passes"] =
      static_cast<double>(stat.LikelihoodPasses() - passes) / static_cast<double>(state.iterations());
  state.counters["beta"] = stat.Beta();
  state.counters["eta"] = stat.Eta();
  state.counters["gamma_Fe"] = stat.Covariates()[0].gamma;
  state.counters["gamma_Cu"] = stat.Covariates()[1].gamma;
  WriteFitRecords(*road, eta, beta);
}

void BM_TransitionModel(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kFit);
  if (!road) return;
  const int before = Prompts().count;
  for (auto _ : state)
    if (!road->Run(Road::kTransitions)) state.SkipWithError("the transition model was not estimated");
  CheckSilent(state, before);
  state.counters["states"] = static_cast<double>(road->Stat().GetTransitionModel().GetHyperIndex().StateCount());
}

void BM_DecisionModel(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kTransitions);
  if (!road) return;
  const int before = Prompts().count;
  for (auto _ : state)
    if (!road->Run(Road::kDecisionModel)) state.SkipWithError("the decision model was not built");
  CheckSilent(state, before);
}

// Each unit's decision from its last reading, as its decision computes it
// (the expected time to replacement and the time left), without the
// database.
void BM_UnitDecisionsWQ(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kStored);
  if (!road) return;
  OptModelPH& policy = road->Policy();
  StatModel& stat = road->Stat();
  int replace = 0;
  for (auto _ : state) {
    replace = 0;
    for (const Reading& r : road->last) {
      HyperIndex index = policy.GetHyperIndex();
      double z = 0;
      for (int k = 0; k < 2; ++k) {
        const Covar& c = stat.Covariates()[k];
        z += c.gamma * r.values[k];
        index[k] = static_cast<char>(TransitionModel::FindIx(c.Bands(), r.values[k]));
      }
      double rest = 0, expected = 0;
      int intervals = 0;
      if (policy.ReplacementDecision(r.age, z, rest, intervals, expected, index, true) != 3) ++replace;
    }
  }
  state.counters["to replace"] = replace;
}

void BM_AllUnitDecisions(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kStored);
  if (!road) return;
  const int before = Prompts().count;
  int failed = 0;
  for (auto _ : state) {
    std::vector<std::string> units, models(static_cast<size_t>(road->units), kModel);
    for (int i = 0; i < road->units; ++i) units.push_back(UnitName(i));
    if (road->db->MakeReportOnDecisionView(units, models, true, true, nullptr, DecReport::kDecision) !=
        TLDataBase0::kReportDone)
      ++failed;
  }
  if (failed) state.SkipWithError(("not every unit got its decision: " + Prompts().lastText).c_str());
  CheckSilent(state, before);
  sqlite3* db = road->db->GetDaoDatabase()->GetHandle();
  state.counters["rows"] = Scalar(db, "SELECT COUNT(*) FROM Decisions");
  state.counters["to replace"] = Scalar(db, "SELECT COUNT(*) FROM Decisions WHERE DecisionType <> 3");
}

// The database work of the decisions at its floor: one ordered pass over
// the inspections that reads every unit's last one, and one prepared
// insert per unit in one transaction.
void BM_DecisionsCApi(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kStored);
  if (!road) return;
  sqlite3* db = road->db->GetDaoDatabase()->GetHandle();
  dao::Exec(db, "DROP TABLE IF EXISTS F_Decisions; CREATE TABLE F_Decisions AS SELECT * FROM Decisions WHERE 0");
  long rows = 0;
  for (auto _ : state) {
    dao::Exec(db, "BEGIN; DELETE FROM F_Decisions");
    dao::Statement read(db, "SELECT Ident, WorkingAge, Fe, Cu, Date FROM Inspections ORDER BY Ident, Date, WorkingAge");
    dao::Statement insert(db,
                          "INSERT INTO F_Decisions (UnitName, ModelName, UnitWorkingAge, HistoryWorkingAge, "
                          "CompositeCovar, SampleDate, Decision, DecisionType) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    rows = 0;
    std::string unit, ident;
    double age = 0, z = 0, date = 0;
    const auto flush = [&] {
      if (unit.empty()) return;
      insert.Reset();
      insert.BindText(1, unit);
      insert.BindText(2, kModel);
      insert.BindDouble(3, age);
      insert.BindDouble(4, age);
      insert.BindDouble(5, z);
      insert.BindDouble(6, date);
      insert.BindText(7, "Don't intervene.");
      insert.BindInt(8, 3);
      insert.Step();
      ++rows;
    };
    while (read.Step()) {
      ident = read.ColumnText(0);
      if (ident != unit) {
        flush();
        unit = ident;
      }
      age = read.ColumnDouble(1);
      z = 0.5 * read.ColumnDouble(2) + 0.3 * read.ColumnDouble(3);
      date = read.ColumnDouble(4);
    }
    flush();
    read.Finalize();
    insert.Finalize();
    dao::Exec(db, "COMMIT");
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_DecisionReport100(benchmark::State& state) {
  Road* road = RoadAt(state, Road::kStored);
  if (!road) return;
  const int before = Prompts().count;
  int pages = 0;
  for (auto _ : state) {
    std::vector<std::string> units, models;
    for (int i = 0; i < ReportUnits() && i < road->units; ++i) {
      units.push_back(UnitName(i * (road->units / ReportUnits())));
      models.push_back(kModel);
    }
    const int parts = DecReport::kDecision | DecReport::kFailureRisk | DecReport::kConditionalDistribution;
    if (road->db->MakeReportOnDecisionView(units, models, false, true, nullptr, parts) != TLDataBase0::kReportDone)
      state.SkipWithError(("the report was not made: " + Prompts().lastText).c_str());
    pages = static_cast<int>(units.size());
    state.PauseTiming();
    if (auto* model = dynamic_cast<TALVOModel*>(road->db->Model())) model->CloseViews();
    state.ResumeTiming();
  }
  CheckSilent(state, before);
  state.counters["pages"] = pages;
}

// --- The decisions of a few hundred units (three covariates, 125 states) ---
//
// The fleet of ThreeCovariates() (Fe, Cu and Si of five bands each) through
// the same road, then the decisions of all its units as the two programs
// make them, with the program's main frame shown (offscreen) receiving the
// progress: the modelling program's Decisions with the last-histories
// dialog's default options (time to replace, failure risk, conditional
// reliability: three pages a unit), and the decision program's Process All
// Units (the decision page alone) and Create Reports with the same options
// as the modelling program's.  Each run's report view is closed, untimed.

int DecisionUnits() { return g_small ? 12 : 250; }
int PageUnits() { return g_small ? 3 : 25; }

// The program's main frame, as the program shows it, once per process.
CMainFrame& ShownMainFrame() {
  static ui::Application* application = new ui::Application("TALVOm");
  static CMainFrame* frame = [] {
    auto* f = new CMainFrame();
    f->LoadFrame(talvo::IDR_NODOC_MENU);
    application->SetMainWnd(f);
    f->resize(1280, 800);
    f->show();
    f->repaint();
    return f;
  }();
  return *frame;
}

Road* DecisionRoad(benchmark::State& state) {
  ShownMainFrame();
  return RoadAt(state, Road::kStored, ThreeCovariates());
}

void DecisionUnitsArg(benchmark::internal::Benchmark* b) {
  b->ArgName("units")->Arg(DecisionUnits())->Unit(benchmark::kMillisecond)->Iterations(1);
}

void CloseReportViews(Road& road) {
  road.model->CloseViews();
  if (auto* loaded = dynamic_cast<TALVOModel*>(road.db->Model())) loaded->CloseViews();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A unit's conditional reliability page as the multi-unit report makes it:
// the survival report (the conditional distribution with its
// probabilities of failure and the remaining useful life) and the page's
// graph, at the unit's last reading; each run makes the page of the next
// of PageUnits() units spread over the fleet.
void BM_ConditionalReliabilityPage(benchmark::State& state) {
  Road* road = DecisionRoad(state);
  if (!road) return;
  const int before = Prompts().count;
  StatModel& stat = road->Stat();
  const int step = std::max(1, road->units / PageUnits());
  int next = 0;
  for (auto _ : state) {
    const Reading& r = road->last[static_cast<size_t>(next * step) % road->last.size()];
    next = (next + 1) % PageUnits();
    double horizon = 0;
    std::unique_ptr<DispSurvivalDescriptor> d = road->model->GetADispSurvivalDescriptor(horizon);
    d->workingAge = r.age;
    for (int k = 0; k < stat.NCov(); ++k)
      d->fromBand[k] = static_cast<signed char>(TransitionModel::FindIx(stat.Covariates()[k].Bands(), r.values[k]));
    SurvivalReports reports(stat.GetTransitionModel());
    SurvivalReports::RemainingLifeRecord life{horizon, {}};
    SurvivalReports::CurveSet curves;
    std::unique_ptr<Vis2Tools> report = reports.SurvivalReport(*d, "P", "Fleet", "D", "days", false, &life, nullptr,
                                                               nullptr, nullptr, nullptr, &curves);
    std::unique_ptr<Vis2Tools> graph =
        SurvivalReports::GraphOfCndDistriFun(draw::Size(5000, 4000), *d, curves, "days", false);
    benchmark::DoNotOptimize(report.get());
    benchmark::DoNotOptimize(graph.get());
  }
  CheckSilent(state, before);
}

// The units of the fleet, each `pages` times.
std::vector<std::string> Units(const Road& road, int pages) {
  std::vector<std::string> units;
  for (int i = 0; i < road.units; ++i)
    for (int p = 0; p < pages; ++p) units.push_back(UnitName(i));
  return units;
}

// The modelling program's Decisions: the last-histories dialog's Report
// with its default options over every unit.
void BM_DecisionsOfTheModellingProgram(benchmark::State& state) {
  Road* road = DecisionRoad(state);
  if (!road) return;
  const int before = Prompts().count;
  road->model->OnGetGeneralScheme();
  auto* scheme = road->model->GetViews().empty() ? nullptr
                                                 : dynamic_cast<CSchemeGeneral*>(road->model->GetViews().back());
  if (scheme == nullptr) {
    state.SkipWithError("no scheme view opened");
    return;
  }
  CDlgIdentForLastHistory::Request request;
  request.units = Units(*road, 3);
  request.timeToReplace = true;
  request.flags = DecisionPageSeries::kPolicy | DecisionPageSeries::kFailureRisk | DecisionPageSeries::kReliability;
  request.interval = road->Policy().GetInspInterval();
  // The modelling program's current model is the database's.
  ModelDocument* const loaded = road->db->StandInModel(road->model.get());
  int pages = 0;
  for (auto _ : state) {
    const size_t views = road->model->GetViews().size();
    scheme->ReportOnDecisions(request);
    state.PauseTiming();
    if (road->model->GetViews().size() == views + 1)
      if (auto* view = dynamic_cast<CVis2ViewMultiReport*>(road->model->GetViews().back()))
        pages = view->GetNumberOfPages();
    CloseReportViews(*road);
    state.ResumeTiming();
  }
  road->db->StandInModel(loaded);
  CheckSilent(state, before);
  state.counters["pages"] = pages;
  if (pages != 3 * road->units)
    state.SkipWithError(("not every unit got its pages: " + std::to_string(pages) + ", " + Prompts().lastText).c_str());
}

// The decision program's report over every unit with the report parts
// `parts` (Process All Units: the decision page alone).
void DecisionProgramRun(benchmark::State& state, bool timeToReplace, int parts) {
  Road* road = DecisionRoad(state);
  if (!road) return;
  const int before = Prompts().count;
  int pages = 0;
  for (auto _ : state) {
    std::vector<std::string> units = Units(*road, 1), models(units.size(), kModel);
    if (road->db->MakeReportOnDecisionView(units, models, false, timeToReplace, nullptr, parts) !=
        TLDataBase0::kReportDone)
      state.SkipWithError(("the report was not made: " + Prompts().lastText).c_str());
    pages = static_cast<int>(units.size());
    state.PauseTiming();
    CloseReportViews(*road);
    state.ResumeTiming();
  }
  CheckSilent(state, before);
  state.counters["pages"] = pages;
}

void BM_ProcessAllUnits(benchmark::State& state) { DecisionProgramRun(state, false, DecReport::kDecision); }

void BM_CreateReports(benchmark::State& state) {
  DecisionProgramRun(state, true,
                     DecReport::kDecision | DecReport::kFailureRisk | DecReport::kConditionalDistribution);
}

// Keeps the time of every run and prints the ratios of the goals.
class GoalReporter : public bench::Reporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& args = run.run_name.args;
      const auto colon = args.find(':');
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred ||
          colon == std::string::npos)
        continue;
      // Of repeated runs, the fastest.
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      double& kept = m_seconds[run.run_name.function_name][std::stoi(args.substr(colon + 1))];
      if (kept == 0 || seconds < kept) kept = seconds;
    }
    Reporter::ReportRuns(runs);
  }
  void PrintGoals() const {
    std::printf("\nGrowth from %d to %d units (aim: at most 12):\n", SmallFleet(), LargeFleet());
    for (const auto& [name, times] : m_seconds) {
      const double a = Seconds(name, SmallFleet()), b = Seconds(name, LargeFleet());
      if (a > 0 && b > 0) std::printf("  %-26s %6.2f\n", name.c_str(), b / a);
    }
    std::printf("Ratios:\n");
    const auto ratio = [&](const char* what, const char* a, const char* b, const char* aim) {
      for (const int units : {SmallFleet(), LargeFleet()}) {
        const double x = Seconds(a, units), y = Seconds(b, units);
        if (x > 0 && y > 0) std::printf("  %-42s %6d units: %7.2f (aim: %s)\n", what, units, x / y, aim);
      }
    };
    ratio("model input tables / bare SQL", "BM_ModelInputTables", "BM_ModelInputTablesSql", "at most 5");
    ratio("working file / C API", "BM_WorkingFile", "BM_WorkingFileCApi", "at most 5");
    ratio("all-unit decisions / their W/Q alone", "BM_AllUnitDecisions", "BM_UnitDecisionsWQ", "at most 3");
    ratio("all-unit decisions / C API database floor", "BM_AllUnitDecisions", "BM_DecisionsCApi", "shown only");
  }

 private:
  double Seconds(const std::string& name, int units) const {
    const auto p = m_seconds.find(name);
    if (p == m_seconds.end()) return 0;
    const auto t = p->second.find(units);
    return t == p->second.end() ? 0 : t->second;
  }
  std::map<std::string, std::map<int, double>> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sys::ScopedPrompter prompter(Prompts());
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--small") g_small = true;
  benchmark::RegisterBenchmark("BM_ModelInputTables", BM_ModelInputTables)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_ModelInputTablesSql", BM_ModelInputTablesSql)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_WorkingFile", BM_WorkingFile)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_WorkingFileCApi", BM_WorkingFileCApi)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_Fit", BM_Fit)->Apply(Fits);
  benchmark::RegisterBenchmark("BM_TransitionModel", BM_TransitionModel)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_DecisionModel", BM_DecisionModel)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_UnitDecisionsWQ", BM_UnitDecisionsWQ)->Apply(DecisionFleets);
  benchmark::RegisterBenchmark("BM_AllUnitDecisions", BM_AllUnitDecisions)->Apply(DecisionFleets);
  benchmark::RegisterBenchmark("BM_DecisionsCApi", BM_DecisionsCApi)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_DecisionReport100", BM_DecisionReport100)->Apply(Fleets);
  benchmark::RegisterBenchmark("BM_ConditionalReliabilityPage", BM_ConditionalReliabilityPage)
      ->ArgName("units")
      ->Arg(DecisionUnits())
      ->Unit(benchmark::kMillisecond)
      ->Iterations(PageUnits());
  benchmark::RegisterBenchmark("BM_DecisionsOfTheModellingProgram", BM_DecisionsOfTheModellingProgram)
      ->Apply(DecisionUnitsArg);
  benchmark::RegisterBenchmark("BM_ProcessAllUnits", BM_ProcessAllUnits)->Apply(DecisionUnitsArg);
  benchmark::RegisterBenchmark("BM_CreateReports", BM_CreateReports)->Apply(DecisionUnitsArg);
  GoalReporter reporter;
  const int status = bench::Run(argc, argv, reporter);
  reporter.PrintGoals();
  return status;
}
