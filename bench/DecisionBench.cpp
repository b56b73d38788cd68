// The proportional-hazards decision model for 3 covariates of 5 bands (125
// joint states).  One W/Q evaluation of 10 000 steps against a bare loop of
// the same 10 000 vector-matrix products; and the whole build (Create).
// The build of the plain Weibull block policy, whose renewal function is
// solved on a grid of 1000 steps.
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"

namespace {

// With --small: 2 covariates of 3 bands (9 states).
int Covariates() { return bench::Size(3, 2); }
int Bands() { return bench::Size(5, 3); }
int States() { return static_cast<int>(std::lround(std::pow(Bands(), Covariates()))); }

// eta and the mean history length; every covariate moves one band up or
// down at random rates.
std::unique_ptr<StatModel> Model(double eta) {
  auto stat = std::make_unique<StatModel>();
  stat->eta = eta;
  stat->beta = 2.2;
  stat->meanHistoryLength = 100;
  const int covariates = Covariates(), bands = Bands();
  stat->covariateCount = covariates;
  stat->covariates.assign(covariates, Covar{});
  std::vector<double> limits(bands);
  for (int b = 0; b < bands; ++b) limits[b] = b;
  for (int k = 0; k < covariates; ++k) {
    stat->covariates[k].Name() = "z" + std::to_string(k);
    stat->covariates[k].SetBands(limits.data(), bands);
    stat->covariates[k].gamma = 0.1 * (k + 1);
  }
  std::vector<char> sizes(covariates, static_cast<char>(bands));
  auto Q = std::make_unique<HyperMatrix>(sizes, sizes);
  std::mt19937_64 engine(7);
  std::uniform_real_distribution<double> rate(0.001, 0.02);
  HyperIndex a(sizes);
  for (; a.InLimits(); ++a) {
    double out = 0;
    for (int k = 0; k < covariates; ++k)
      for (const int step : {-1, 1}) {
        const int band = a[k] + step;
        if (band < 0 || band >= bands) continue;
        HyperIndex b = a;
        b[k] = static_cast<char>(band);
        const double r = rate(engine);
        Q->Set(a, b, r);
        out += r;
      }
    Q->Set(a, a, -out);
  }
  TransitionModel& transitions = stat->GetTransitionModel();
  transitions.SetCovariates(stat->covariates.data(), covariates);
  transitions.groupedRates.push_back(std::move(Q));
  return stat;
}

std::unique_ptr<OptModelPH> Decision(StatModel& stat) {
  auto model = std::make_unique<OptModelPH>();
  model->SetStatModel(&stat);
  model->SetStrategy(DMT_BASIC_COST);
  model->SetReplCost(1);
  model->SetFailureCost(9);
  model->SetInspInterval(2);
  model->SetRegularMaintenance(0, false);
  model->SetInitialState(model->GetHyperIndex());
  model->InitStateMaint();
  return model;
}

// A W/Q run that takes all 10 000 steps: failures so rare that Q never
// comes near 1, no preventive replacement.
void BM_WQFunctions10000Steps(benchmark::State& state) {
  auto stat = Model(1e6);
  auto model = Decision(*stat);
  model->SetupReplacementTimes(DBL_MAX, 0);
  for (auto _ : state) {
    double W = 0, Q = 0;
    model->WQFunctions(W, Q, DBL_MAX, true, false, 0, HyperIndex(), DBL_MAX);
    benchmark::DoNotOptimize(W);
    benchmark::DoNotOptimize(Q);
  }
  state.counters["seconds_per_step"] =
      benchmark::Counter(OptModelPH::kMaxSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_WQFunctions10000Steps)->Unit(benchmark::kMillisecond);

// The same 10 000 products of a distribution over 125 states with a dense
// 125 x 125 transition matrix, and nothing else.
void BM_BareProducts10000Steps(benchmark::State& state) {
  const int n = States();
  std::mt19937_64 engine(9);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> P(n * n);
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += P[i * n + j] = u(engine);
    for (int j = 0; j < n; ++j) P[i * n + j] /= sum;
  }
  std::vector<double> B(n, 1.0 / n), next(n);
  for (auto _ : state) {
    for (int k = 0; k < OptModelPH::kMaxSteps; ++k) {
      std::fill(next.begin(), next.end(), 0.0);
      for (int i = 0; i < n; ++i) {
        const double a = B[i] * 0.999;
        const double* row = &P[i * n];
        for (int j = 0; j < n; ++j) next[j] += a * row[j];
      }
      B.swap(next);
    }
    benchmark::DoNotOptimize(B.data());
  }
  state.counters["seconds_per_step"] =
      benchmark::Counter(OptModelPH::kMaxSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareProducts10000Steps)->Unit(benchmark::kMillisecond);

// The whole build of the policy (about 23 W/Q evaluations).
void BM_Create(benchmark::State& state) {
  auto stat = Model(150);
  for (auto _ : state) {
    auto model = Decision(*stat);
    benchmark::DoNotOptimize(model->Create());
  }
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

void BM_BlockPolicyCreate(benchmark::State& state) {
  StatModel stat;
  stat.eta = 150;
  stat.beta = 2.2;
  for (auto _ : state) {
    OptModelSW model;
    model.SetStatModel(&stat);
    model.SetStrategy(DMT_BASIC_COST);
    model.SetReplCost(1);
    model.SetFailureCost(9);
    model.SetAgeBasedPolicy(BLOCK_REPLACEMENT);
    if (!model.Create()) state.SkipWithError("the block policy was not built");
  }
}
BENCHMARK(BM_BlockPolicyCreate)->Unit(benchmark::kMillisecond);

}  // namespace

// Building shows the wait cursor: it needs the application object.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::Reporter reporter;
  return bench::Run(argc, argv, reporter);
}
