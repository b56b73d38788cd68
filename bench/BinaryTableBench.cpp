// The binary working file: writing 1,000,000 records with 5 covariates from
// an input table, reading them back through BinaryTable, and a plain fread
// of the same file record by record.  After the runs the speeds are
// printed in MB/s side by side; reading should be of the order of fread.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "corelib/data/AInTable.h"
#include "corelib/data/BinaryTable.h"

namespace {

// One million records normally, 2 000 with --small. Histories are 50 records long, so that makes
// 20 000 or 40 histories.
int Records() { return bench::Size(1000000, 2000); }
constexpr int kCovariates = 5;

// An input table that makes its records: histories of 50 records, the
// last one a suspension end, with 5 covariates.
class GeneratedInTable : public AInTable {
 public:
  // Nine fields: type, working age, oil change and unit id, then Z0 to Z4. Fields 0, 2 and 3 are
  // text. Field 1 and the covariates keep the default type of ATabField_tag. Resets m_next so a
  // reopened table starts again.
  int Open(const Covar*, int) override {
    m_fields.assign(4 + kCovariates, ATabField_tag{});
    const char* names[] = {"Record Type", "Working Age", "Oil Change", "Unit ID"};
    for (int i = 0; i < 4; ++i) m_fields[i].name = names[i];
    for (int i : {0, 2, 3}) m_fields[i].type = kFieldText;
    m_fields[0].size = 3;
    m_fields[0].value.text = m_type;
    m_fields[1].size = 8;
    m_fields[2].size = 2;
    m_fields[2].value.text = "N";
    m_fields[3].size = 9;
    m_fields[3].value.text = "Unit0042";
    for (int k = 0; k < kCovariates; ++k) {
      m_fields[4 + k].name = "Z" + std::to_string(k);
      m_fields[4 + k].size = 8;
    }
    m_fieldCount = static_cast<int>(m_fields.size());
    m_open = 1;
    m_next = 0;
    return 1;
  }
  // Returns -1 after Records() records and 0 otherwise. Record n is type S when n % 50 == 49, with
  // working age (n % 50) * 10 and covariate k equal to n * 0.001 + k. For example, n = 49 gives S,
  // 490, and Z0 = 0.049.
  int ReadRecord(Progress&) override {
    if (m_next >= Records()) return -1;
    m_type[0] = m_next % 50 == 49 ? 'S' : 'I';
    m_fields[1].value.number = (m_next % 50) * 10.0;
    for (int k = 0; k < kCovariates; ++k) m_fields[4 + k].value.number = m_next * 0.001 + k;
    ++m_next;
    return 0;
  }

 private:
  char m_type[3] = {'I', '\0', '\0'};
  int m_next = 0;
};

// One entry for each field 0 to 8, matching the count 4 + kCovariates passed to Create.
const int kMap[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};

// The working file, written once per run; null when it could not be.
BinaryTable* Fixture() {
  // Both statics live for the process, so the file is written on the first call only, and later
  // calls reuse it or its failure.
  static BinaryTable table;
  static const bool written = [] {
    GeneratedInTable input;
    return table.Create(BinaryTable::NewWorkingFileName(), &input, kMap, 4 + kCovariates) == 1;
  }();
  return written ? &table : nullptr;
}

// The fixture file's size is reused as the size of every file written or read; it is 0 when no
// fixture or no size is available.
double FileBytes() {
  std::error_code error;
  const auto bytes = Fixture() ? std::filesystem::file_size(Fixture()->FileName(), error) : 0;
  return error ? 0.0 : static_cast<double>(bytes);
}

void BM_WriteWorkingFile(benchmark::State& state) {
  for (auto _ : state) {
    BinaryTable table;
    GeneratedInTable input;
    const std::string name = BinaryTable::NewWorkingFileName();
    // Each iteration writes a file under a new name. A failure skips the benchmark but does not
    // stop the loop.
    if (!table.Create(name, &input, kMap, 4 + kCovariates)) state.SkipWithError("not written");
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * FileBytes()));
}
BENCHMARK(BM_WriteWorkingFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadWorkingFile(benchmark::State& state) {
  if (!Fixture()) return state.SkipWithError("the working file was not written");
  BinaryTable& table = *Fixture();
  double sum = 0;
  for (auto _ : state) {
    // Closing and reopening rewinds the table, so each iteration reads every record from the
    // start.
    table.Close();
    table.Open();
    while (table.ReadRecord()) sum += table[1].Number() + table[4 + kCovariates - 1].Number();
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * FileBytes()));
}
BENCHMARK(BM_ReadWorkingFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FreadSameFile(benchmark::State& state) {
  if (!Fixture()) return state.SkipWithError("the working file was not written");
  BinaryTable& table = *Fixture();
  const std::string name = table.FileName();
  table.Close();
  table.Open();
  const size_t recordSize = static_cast<size_t>(table.RecordSize());
  // The header is whatever the file holds beyond its Records() records, and the fseek jumps past
  // it to the first record.
  const long header = static_cast<long>(FileBytes()) - static_cast<long>(Records() * recordSize);
  std::vector<char> record(recordSize);
  double sum = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
      state.SkipWithError("the working file cannot be read");
      break;
    }
    std::fseek(f, header, SEEK_SET);
    while (std::fread(record.data(), 1, recordSize, f) == recordSize) {
      double v;
      std::memcpy(&v, record.data() + 8, sizeof v);
      sum += v;
    }
    std::fclose(f);
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * FileBytes()));
}
BENCHMARK(BM_FreadSameFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps the bytes per second of every run.
class SpeedReporter : public bench::Reporter {
 public:
  // Stores each run's bytes_per_second in MB/s under its function name, then passes the runs on so
  // console output and failure tracking still work.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end()) m_mbPerSecond[run.run_name.function_name] = bytes->second.value / 1e6;
    }
    Reporter::ReportRuns(runs);
  }
  void Print() const {
    // A benchmark missing from the map, for example one left out by a filter argument, prints as
    // 0.0.
    const auto speed = [&](const char* name) {
      const auto it = m_mbPerSecond.find(name);
      return it == m_mbPerSecond.end() ? 0.0 : it->second;
    };
    std::printf("Working file of %d records with %d covariates (%.1f MB):\n", Records(), kCovariates, FileBytes() / 1e6);
    std::printf("  write through BinaryTable::Create  %8.1f MB/s\n", speed("BM_WriteWorkingFile"));
    std::printf("  read through BinaryTable           %8.1f MB/s\n", speed("BM_ReadWorkingFile"));
    std::printf("  plain fread of the same file       %8.1f MB/s\n", speed("BM_FreadSameFile"));
  }

 private:
  std::map<std::string, double> m_mbPerSecond;
};

}  // namespace

// The speeds are printed even when Run returns 1, so a failed run still shows what was measured.
int main(int argc, char** argv) {
  SpeedReporter reporter;
  const int status = bench::Run(argc, argv, reporter);
  reporter.Print();
  return status;
}
