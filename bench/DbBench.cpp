// The database layer against the bare SQLite C API on the same work:
// reading 1,000,000 rows of a five-column table through a recordset, and
// writing 100,000 rows through AddNew/Update.  After the runs the ratios
// (layer time / C API time) are printed; the aim is at most 3.  Each side
// makes the table in its own dialect: the layer reads Jet SQL.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchSupport.h"
#include "platform/db/Dao.h"
#include "platform/db/Statement.h"

namespace {

// bench::Size picks between the full count and the small one, so a small run reads 2,000 rows.
int ReadRows() { return bench::Size(1000000, 2000); }
int WriteRows() { return bench::Size(100000, 500); }
// The table for the C API, in SQLite's dialect...
constexpr const char* kSqliteSchema =
    "CREATE TABLE Rows (Ident TEXT(50) COLLATE NOCASE, Date DATETIME, WorkingAge DOUBLE, HN LONG, "
    "Event TEXT(10) COLLATE NOCASE)";
// ...and the same table for the layer, in Jet's.
constexpr const char* kJetSchema =
    "CREATE TABLE Rows (Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN LONG, Event TEXT(10))";

// An unset or empty TMPDIR falls back to /tmp; an empty value would otherwise give a path that
// starts at the root.
std::string Folder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp");
}

// A database with ReadRows() rows, made once per run.
const std::string& ReadFixture() {
  // The static lambda runs on the first call only, so every read benchmark shares one file; the
  // process id in its name keeps concurrent runs apart, and the unlink drops a file left by an
  // earlier process with the same id.
  static const std::string path = [] {
    const std::string p = Folder() + "/talvo-bench-read-" + std::to_string(::getpid()) + ".dbq";
    ::unlink(p.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    dao::Exec(db, kSqliteSchema);
    // One transaction around all inserts; without it SQLite would commit each row on its own.
    dao::Exec(db, "BEGIN");
    dao::Statement insert(db, "INSERT INTO Rows VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < ReadRows(); ++i) {
      // The one prepared statement is reused for every row, so it is reset before the new values
      // are bound.
      insert.Reset();
      insert.BindText(1, "Unit" + std::to_string(i % 500));
      // The date grows by one day every 100 rows: row 250 gets 36528.5.
      insert.BindDouble(2, 36526.0 + i / 100.0);
      insert.BindDouble(3, i * 1.5);
      insert.BindInt(4, i % 7);
      // Only rows whose number is a multiple of ten get "B": one row in ten.
      insert.BindText(5, i % 10 ? "IN" : "B");
      insert.Step();
    }
    insert.Finalize();
    dao::Exec(db, "COMMIT");
    sqlite3_close(db);
    // Registered inside the initialiser, so only once; by exit the call to ReadFixture returns the
    // path already built.
    std::atexit([] { ::unlink(ReadFixture().c_str()); });
    return p;
  }();
  return path;
}

std::string NewWriteDatabase() {
  static int n = 0;
  // The counter gives each write run its own file: the first call ends in "-1.dbq".
  const std::string p = Folder() + "/talvo-bench-write-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".dbq";
  ::unlink(p.c_str());
  return p;
}

void BM_ReadRecordset(benchmark::State& state) {
  dao::Database db;
  // Opening outside the loop keeps the open out of the timing; only the scans are measured.
  db.Open(ReadFixture(), false, true);
  for (auto _ : state) {
    double sum = 0;
    std::size_t text = 0;
    // A new recordset in each iteration, so each one scans all ReadRows() rows from the first.
    auto rs = db.OpenRecordset("Rows");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      text += rs->GetFieldValue(0).GetString().size();
      // HN is read as a double here but with sqlite3_column_int on the C API side.
      sum += rs->GetFieldValue(1).AsDouble() + rs->GetFieldValue(2).AsDouble() + rs->GetFieldValue(3).AsDouble();
      text += rs->GetFieldValue(4).GetString().size();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(text);
  }
  // With three iterations of 1,000,000 rows this reports 3,000,000 items.
  state.SetItemsProcessed(state.iterations() * ReadRows());
}
// Iterations(3) adds "/iterations:3" to the run's name, which main uses to find it.
BENCHMARK(BM_ReadRecordset)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadCApi(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(ReadFixture().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    double sum = 0;
    std::size_t text = 0;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Rows", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      text += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).size();
      sum += sqlite3_column_double(stmt, 1) + sqlite3_column_double(stmt, 2) + sqlite3_column_int(stmt, 3);
      text += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4))).size();
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(text);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * ReadRows());
}
BENCHMARK(BM_ReadCApi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteRecordset(benchmark::State& state) {
  for (auto _ : state) {
    // The fresh file and its table are made untimed; only the rows' writing is timed.
    state.PauseTiming();
    const std::string path = NewWriteDatabase();
    dao::Database db;
    db.Create(path);
    db.Execute(kJetSchema);
    state.ResumeTiming();
    {
      auto rs = db.OpenRecordset("Rows", dao::dbOpenTable);
      for (int i = 0; i < WriteRows(); ++i) {
        rs->AddNew();
        rs->SetFieldValue(0, "Unit" + std::to_string(i % 500));
        rs->SetFieldValue(1, dao::OleDate(36526.0 + i / 100.0));
        rs->SetFieldValue(2, i * 1.5);
        rs->SetFieldValue(3, i % 7);
        rs->SetFieldValue(4, i % 10 ? "IN" : "B");
        rs->Update();
      }
    }
    // Close is timed, as sqlite3_close is on the C API side.
    db.Close();
    state.PauseTiming();
    ::unlink(path.c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * WriteRows());
}
BENCHMARK(BM_WriteRecordset)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteCApi(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = NewWriteDatabase();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, kSqliteSchema, nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Rows VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr);
    for (int i = 0; i < WriteRows(); ++i) {
      const std::string ident = "Unit" + std::to_string(i % 500);
      // SQLITE_TRANSIENT makes SQLite copy ident, which is destroyed at the end of the iteration;
      // the literals of column 5 live for the whole program, so SQLITE_STATIC is enough there.
      sqlite3_bind_text(insert, 1, ident.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 2, 36526.0 + i / 100.0);
      sqlite3_bind_double(insert, 3, i * 1.5);
      sqlite3_bind_int(insert, 4, i % 7);
      sqlite3_bind_text(insert, 5, i % 10 ? "IN" : "B", -1, SQLITE_STATIC);
      sqlite3_step(insert);
      // The reset readies the statement for the next row; the bindings stay until they are
      // overwritten.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    state.PauseTiming();
    ::unlink(path.c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * WriteRows());
}
BENCHMARK(BM_WriteCApi)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the time per iteration of every run, for the ratios.
class RatioReporter : public bench::Reporter {
 public:
  // The seconds per iteration of each run, keyed by its full name; runs with no iterations are
  // skipped so the division never divides by zero, and a later run of the same name replaces the
  // earlier.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) m_seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    // The base reporter still prints the usual output.
    Reporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, int rows, const std::string& layer, const std::string& bare) const {
    const auto a = m_seconds.find(layer), b = m_seconds.find(bare);
    // Nothing is printed when either run is missing, for example when a filter left it out, or
    // when the C API time is not positive.
    if (a == m_seconds.end() || b == m_seconds.end() || b->second <= 0) return;
    // With 600 ms for the layer and 200 ms for the C API this prints 3.00.
    std::printf("%s %d rows: recordset / C API = %.2f (aim: at most 3)\n", what, rows, a->second / b->second);
  }

 private:
  std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  // The ratios can only be printed after bench::Run returns, once every run has reached the
  // reporter.
  const int status = bench::Run(argc, argv, reporter);
  reporter.PrintRatio("Read", ReadRows(), "BM_ReadRecordset/iterations:3", "BM_ReadCApi/iterations:3");
  reporter.PrintRatio("Write", WriteRows(), "BM_WriteRecordset/iterations:3", "BM_WriteCApi/iterations:3");
  return status;
}
