// The statistical core on a simulated fleet: 1000 histories with about
// 20 000 inspection intervals and 3 covariates, complete-data model, shape
// estimated.  The model reads the working file into memory when its
// variables are defined, and a fit passes over the records there (it reads
// no file): BM_LikelihoodPass is one value-and-gradient pass
// (its time per record is printed), on the fleet's inspections every 7.5
// units and on irregular inspections (every power u^beta of its own);
// BM_FitHeadless is a whole fit without windows.  Two fits run with the
// iteration window (offscreen): BM_FitWithIterationWindow as a user runs
// it, where the window opens once the fit has run a frame of the display
// (its "window opened" says whether it did), and
// BM_FitWithIterationWindowOpen with the window opened as the fit begins,
// as it is for a fit that runs past a frame: its time over the headless
// fit is what making, painting and closing the window costs.  The fits
// print the passes per fit and the file reads.  The transition model has
// 3 covariates of 5 bands (125 states).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/SegmentedBinaryTable.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/LikelihoodPass.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/EstimationWindows.h"

namespace {

int Histories() { return bench::Size(1000, 100); }
constexpr int kCovariates = 3;

// Counts the passes over the file: every pass ends by opening it again.
class CountingTable : public BinaryTable {
 public:
  int Open(const std::string& fileName) override {
    ++opened;
    return BinaryTable::Open(fileName);
  }
  using BinaryTable::Open;
  long opened = 0;
};

// The fleet, the same on every run: per history three covariate levels,
// a Weibull failure time under them (eta 200, beta 2, gamma 0.4, -0.3,
// 0.2), uniform censoring on (0, 600), and an inspection every 7.5 units
// (`irregular`: after a time uniform on (2, 13)) whose readings scatter
// around the levels.
std::unique_ptr<CountingTable> Fleet(long& intervals, bool irregular) {
  std::mt19937_64 engine(1234567);
  const auto uniform = [&] { return ((engine() >> 11) + 0.5) * 0x1.0p-53; };
  const auto normal = [&] { return std::sqrt(-2 * std::log(uniform())) * std::cos(2 * M_PI * uniform()); };
  std::vector<BinaryTable::Column> columns = {
      {"Record Type", 1, 8}, {"Working Age", 1, 8}, {"Oil Change", 1, 8}, {"Unit Id", 1, 0}};
  for (int k = 0; k < kCovariates; ++k) columns.push_back({"z" + std::to_string(k + 1), 1, 8});
  auto table = std::make_unique<CountingTable>();
  table->BeginFile(BinaryTable::NewWorkingFileName(), columns);
  const double gamma[kCovariates] = {0.4, -0.3, 0.2};
  intervals = 0;
  std::vector<double> record(columns.size(), 0.0);
  for (int h = 0; h < Histories(); ++h) {
    double level[kCovariates], risk = 0;
    for (int k = 0; k < kCovariates; ++k) {
      level[k] = normal();
      risk += gamma[k] * level[k];
    }
    const double failure = 200 * std::pow(-std::log(uniform()) / std::exp(risk), 0.5);
    const double end = std::min(failure, 600 * uniform());
    const auto write = [&](double code, double age) {
      record[0] = code;
      record[1] = age;
      for (int k = 0; k < kCovariates; ++k) record[4 + k] = level[k] + 0.3 * normal();
      table->WriteNumbers(record);
    };
    double t = 0;
    for (; t < end; t += irregular ? 2 + 11 * uniform() : 7.5, ++intervals) write(0, t);
    write(end == failure ? 100 : 1, end);
  }
  table->EndFile();
  return table;
}

struct Model {
  std::unique_ptr<StatModel> model = std::make_unique<StatModel>();
  CountingTable* table = nullptr;
  long intervals = 0;
  explicit Model(bool irregular = false) {
    auto fleet = Fleet(intervals, irregular);
    table = fleet.get();
    model->UseBinTable(std::move(fleet));
    const int columns[kCovariates] = {4, 5, 6};
    model->Define(1, 0, columns, kCovariates);
  }
};

void BM_LikelihoodWithGradientAndHessian(benchmark::State& state) {
  Model m;
  m.model->ComputeWorkingVariables();
  for (auto _ : state) m.model->FunDer(2);
  state.counters["records"] = static_cast<double>(m.intervals + Histories());
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(m.intervals + Histories()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LikelihoodWithGradientAndHessian)->Unit(benchmark::kMillisecond);

// One pass of the fit: value and gradient over the records in memory, at
// the start values with gamma' = (0.3, -0.2, 0.1); argument 1 for the
// irregular inspections.
void BM_LikelihoodPass(benchmark::State& state) {
  Model m(state.range(0) != 0);
  std::vector<int> columns;
  std::vector<double> means, sds;
  for (const Covar& c : m.model->covariates) {
    columns.push_back(c.column);
    means.push_back(c.mean);
    sds.push_back(c.sd);
  }
  WorkingRecords records;
  records.Load(*m.table, 1, 0, columns);
  LikelihoodPass pass;
  pass.Prepare(records, m.model->meanHistoryLength, means, sds);
  const double gammas[kCovariates] = {0.3, -0.2, 0.1};
  LikelihoodPass::Sums sums;
  for (auto _ : state) {
    pass.Run(1, m.model->beta, true, gammas, sums);
    benchmark::DoNotOptimize(sums.A);
  }
  const double perPass = static_cast<double>(records.Size());
  state.counters["records"] = perPass;
  state.counters["time/record"] =
      benchmark::Counter(perPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LikelihoodPass)->ArgName("irregular")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The estimation windows of a fit, opening the iteration window as the
// fit begins when `openAtOnce`, and noting whether it was open at the end.
class FitWindows : public EstimationWindows {
 public:
  explicit FitWindows(bool openAtOnce) : m_openAtOnce(openAtOnce) {}
  void OuterPassShown(int outerPass) override {
    EstimationWindows::OuterPassShown(outerPass);
    if (m_openAtOnce) OpenIterationWindow();
  }
  void EstimationEnded(int outerPass) override {
    opened = IterationWindow() != nullptr && IterationWindow()->IsWindowCreated();
    EstimationWindows::EstimationEnded(outerPass);
  }
  bool opened = false;

 private:
  bool m_openAtOnce;
};

// A whole fit from the start values, with the windows given (null:
// headless).
void Fit(benchmark::State& state, FitWindows* windows) {
  Model m;
  m.model->SetObserver(windows);
  const double eta = m.model->eta, beta = m.model->beta;
  long passes = 0, reads = 0;
  for (auto _ : state) {
    m.model->eta = eta;
    m.model->beta = beta;
    for (Covar& c : m.model->covariates) c.gamma = 0;
    const long passesBefore = m.model->LikelihoodPasses(), readsBefore = m.table->opened;
    m.model->Optimize(0);
    passes = m.model->LikelihoodPasses() - passesBefore;
    reads = m.table->opened - readsBefore;
    if (!m.model->ParametersEstimated()) state.SkipWithError("the fit did not converge");
  }
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["file reads"] = static_cast<double>(reads);
  state.counters["iterations"] = m.model->iterations;
  state.counters["intervals"] = static_cast<double>(m.intervals);
  if (windows != nullptr) state.counters["window opened"] = windows->opened ? 1 : 0;
}

void BM_FitHeadless(benchmark::State& state) { Fit(state, nullptr); }
BENCHMARK(BM_FitHeadless)->Unit(benchmark::kMillisecond);

void BM_FitWithIterationWindow(benchmark::State& state) {
  FitWindows windows(false);
  Fit(state, &windows);
}
BENCHMARK(BM_FitWithIterationWindow)->Unit(benchmark::kMillisecond);

void BM_FitWithIterationWindowOpen(benchmark::State& state) {
  FitWindows windows(true);
  Fit(state, &windows);
  if (!windows.opened) state.SkipWithError("the iteration window did not open");
}
BENCHMARK(BM_FitWithIterationWindowOpen)->Unit(benchmark::kMillisecond);

void BM_TransitionModel(benchmark::State& state) {
  Model m;
  const double limits[] = {-3, -1, -0.3, 0.3, 1};
  for (Covar& c : m.model->covariates) c.SetBands(limits, 5);
  const std::string file = m.table->FileName();
  TransitionModel& transitions = m.model->GetTransitionModel();
  for (auto _ : state) {
    SegmentedBinaryTable segmented;
    segmented.Open(file);
    segmented.SetCovariates(m.model->Covariates(), kCovariates, 0, 1);
    transitions.ComputeFrequences(segmented, 1, 0, m.model->Covariates(), kCovariates);
  }
  state.counters["states"] = static_cast<double>(transitions.GetHyperIndex().StateCount());
  state.counters["steps"] = transitions.StepsPerInterval()[0];
}
BENCHMARK(BM_TransitionModel)->Unit(benchmark::kMillisecond);

void BM_TransitionProbabilities(benchmark::State& state) {
  Model m;
  const double limits[] = {-3, -1, -0.3, 0.3, 1};
  for (Covar& c : m.model->covariates) c.SetBands(limits, 5);
  TransitionModel& transitions = m.model->GetTransitionModel();
  m.table->Close();
  m.table->Open();
  transitions.ComputeFrequences(*m.table, 1, 0, m.model->Covariates(), kCovariates);
  for (auto _ : state) benchmark::DoNotOptimize(transitions.ProbabilityFromDensity(0, 7.5));
}
BENCHMARK(BM_TransitionProbabilities)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::Reporter reporter;
  return bench::Run(argc, argv, reporter);
}
