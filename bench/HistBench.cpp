// The model input tables of model type 2 for a fleet of 1,000 units with
// 50 inspections each and 5 covariates: events, inspections and the
// covariates on events become C_Events and C_Inspections (about 52,000
// rows).  Prints the rows of C_Inspections built per second.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/TempFiles.h"

namespace {

// Units in the fleet and inspections per unit; the first arguments are the 1,000 and 50 of the
// description.
int Units() { return bench::Size(1000, 20); }
int Inspections() { return bench::Size(50, 5); }
// These names are added after a table's listed fields, so the five covariate values in the
// positional INSERT below must follow those fields in this order.
const char* const kCovariates[] = {"C1", "C2", "C3", "C4", "C5"};

void MakeTable(dao::Database& db, const std::string& name, std::initializer_list<std::pair<const char*, int>> fields,
               bool covariates = false) {
  dao::TableDef table(db);
  table.Create(name);
  // Text fields get size 50 and all others 0.
  for (const auto& [field, type] : fields) table.CreateField(field, type, type == dao::dbText ? 50 : 0);
  if (covariates)
    for (const char* c : kCovariates) table.CreateField(c, dao::dbDouble);
  // The table is appended only after all of its fields exist.
  table.Append();
}

// Unit u: B on 1 January 2000, an inspection every 10 working-age units
// (one day apart) with readings that drift, then a failure or a
// suspension.
std::unique_ptr<TLDataBase0> Fleet() {
  auto facade = std::make_unique<TLDataBase0>();
  dao::Database& db = *facade->GetDaoDatabase();
  // The database is a new file in the temporary folder.
  db.Create(sys::TempFolder() + "/hist-bench.dbq");
  MakeTable(db, "Events", {{"Ident", dao::dbText}, {"Date", dao::dbDate}, {"WorkingAge", dao::dbDouble},
                           {"Event", dao::dbText}});
  MakeTable(db, "Inspections", {{"Ident", dao::dbText}, {"Date", dao::dbDate}, {"WorkingAge", dao::dbDouble}}, true);
  MakeTable(db, "CovariatesOnEvent", {{"Event", dao::dbText}, {"StartingDate", dao::dbDate}, {"EndingDate", dao::dbDate}},
            true);
  MakeTable(db, "EventsDescription", {{"EventName", dao::dbText}, {"Precedence", dao::dbLong}});
  MakeTable(db, "TableComputations", {{"Name", dao::dbText}, {"Type", dao::dbText}, {"Value", dao::dbLongBinary}});
  db.Execute("INSERT INTO EventsDescription VALUES ('B', 1)");
  db.Execute("INSERT INTO EventsDescription VALUES ('EF', 3)");
  db.Execute("INSERT INTO EventsDescription VALUES ('ES', 3)");
  db.Execute("INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 1, 1, 1, 1, 1)");
  // Every fleet row goes in under one transaction and is committed once at the end.
  db.BeginTrans();
  auto events = db.OpenRecordset("Events", dao::dbOpenTable);
  auto inspections = db.OpenRecordset("Inspections", dao::dbOpenTable);
  // Event and inspection dates are this OLE date value plus a number of days.
  const double start = dao::OleDate(2000, 1, 1).Value();
  for (int u = 0; u < Units(); ++u) {
    const std::string ident = "U" + std::to_string(u);
    const auto event = [&](double day, double age, const char* code) {
      events->AddNew();
      events->SetFieldValue("Ident", ident);
      events->SetFieldValue("Date", dao::Variant::MakeDate(start + day));
      events->SetFieldValue("WorkingAge", age);
      events->SetFieldValue("Event", code);
      events->Update();
    };
    event(0, 0, "B");
    // Inspection i falls on day i at working age 10i, and covariate c reads 1 + 0.01((u+c) mod
    // 7)i; for u=2, c=1, i=10 that is 1 + 0.01*3*10 = 1.3.
    for (int i = 1; i <= Inspections(); ++i) {
      inspections->AddNew();
      inspections->SetFieldValue("Ident", ident);
      inspections->SetFieldValue("Date", dao::Variant::MakeDate(start + i));
      inspections->SetFieldValue("WorkingAge", 10.0 * i);
      for (int c = 0; c < 5; ++c) inspections->SetFieldValue(kCovariates[c], 1.0 + 0.01 * ((u + c) % 7) * i);
      inspections->Update();
    }
    // The closing event falls a day after the last inspection at age 10*50+5 = 505. Units with u
    // divisible by 3 end in EF and the others in ES. Each unit has 50 inspections and 2 events: 52
    // rows, or 52,000 for the fleet.
    event(Inspections() + 1, 10.0 * Inspections() + 5, u % 3 ? "ES" : "EF");
  }
  // The recordsets are closed before the commit.
  events.reset();
  inspections.reset();
  db.CommitTrans();
  return facade;
}

void BM_CreateModelTablesType2(benchmark::State& state) {
  // The fleet is built once; each iteration only rebuilds the model tables from it.
  auto facade = Fleet();
  long rows = 0;
  for (auto _ : state) {
    // On failure the run is marked as an error and the loop stops.
    if (!facade->CreateModelTables(2)) {
      state.SkipWithError("CreateModelTables failed");
      break;
    }
    auto rs = facade->GetDaoDatabase()->OpenRecordset("SELECT Count(*) AS N FROM C_Inspections", dao::dbOpenSnapshot);
    rows += rs->GetFieldValue(0).AsLong();
  }
  // kIsRate divides the summed row count by the elapsed time, giving rows per second.
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
// There are exactly three iterations, as each one rebuilds whole tables.
BENCHMARK(BM_CreateModelTablesType2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set before QApplication is built, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::Reporter reporter;
  return bench::Run(argc, argv, reporter);
}
