#include "corelib/decision/TransitionSurvival.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/VectorState.h"
#include "corelib/decision/IntervalTexts.h"
#include "corelib/decision/StepCounting.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Remaining useful life: survival samples every 5 steps; the stepping ends
// once the last pair of samples adds at most this much to both sums.
constexpr int kSamplePeriod = 5;
constexpr double kConverged = 1e-8;
// Density samples are taken while the survival is at least this.
constexpr double kDensityFloor = 0.005;

}  // namespace

// The joint states of the transition model, dense: state s has the digits
// digits[s * depth ...] and number sum digit_i stride_i (digit 0 fastest).
struct TransitionSurvival::Space {
  std::vector<char> sizes;
  std::vector<long> strides;
  std::vector<char> digits;
  long n = 1;

  explicit Space(const TransitionModel& transitions) {
    HyperIndex index = transitions.GetHyperIndex();
    for (unsigned char i = 0; i < index.Depth(); ++i) {
      sizes.push_back(index.GetMaxState(i));
      strides.push_back(n);
      n *= sizes.back();
    }
    digits.reserve(static_cast<size_t>(n) * sizes.size());
    if (sizes.empty()) return;
    for (; index.InLimits(); ++index) digits.insert(digits.end(), index.GetIndexArray(), index.GetIndexArray() + Depth());
  }
  int Depth() const { return static_cast<int>(sizes.size()); }
  const char* Digits(long s) const { return &digits[static_cast<size_t>(s) * Depth()]; }
  long Number(const char* d) const {
    long number = 0;
    for (int i = 0; i < Depth(); ++i) number += d[i] * strides[i];
    return number;
  }
  bool Fits(const HyperIndex& state) const {
    if (state.Depth() != Depth()) return false;
    for (int i = 0; i < Depth(); ++i)
      if (state[i] < 0 || state[i] >= sizes[i]) return false;
    return true;
  }
  HyperMatrix::Ptr Matrix(const std::vector<double>& dense) const {
    auto m = std::make_unique<HyperMatrix>(sizes, sizes);
    for (long a = 0; a < n; ++a)
      for (long b = 0; b < n; ++b)
        if (const double e = dense[a * n + b]; e != 0) m->Set(Digits(a), Digits(b), e);
    return m;
  }
  // The display covariate and the bands of the descriptor must fit.
  void Check(const DispSurvivalDescriptor& d) const {
    const size_t depth = sizes.size();
    if (d.displayIndex < 0 || d.displayIndex >= Depth() || d.fromBand.size() < depth || d.lowBand.size() < depth ||
        d.highBand.size() < depth)
      throw std::out_of_range("survival display: the settings do not fit the covariates");
    for (int c = 0; c < Depth(); ++c)
      if (d.fromBand[c] < 0 || d.fromBand[c] >= sizes[c])
        throw std::out_of_range("survival display: a start band lies beyond its covariate's bands");
  }
};

namespace {

// Sums entry (a, b) of a survival matrix read by get(a digits, b digits)
// over the start state a of the descriptor with the display covariate in
// fromBand and the end states b with it in toBand; ignored covariates are
// visited in band 0 only, the other known covariates in every end band.
template <class Space, class Get>
void SumTransitions(const Space& space, int fromBand, int toBand, const DispSurvivalDescriptor& d, Get get,
                    double& total, double* displayed) {
  space.Check(d);
  const int depth = space.Depth(), display = d.displayIndex;
  if (fromBand < 0 || fromBand >= space.sizes[display] || toBand < 0 || toBand >= space.sizes[display])
    throw std::out_of_range("survival display: band beyond the display covariate's bands");
  std::vector<char> a(depth, 0), b(depth, 0);
  std::vector<int> free;
  for (int c = 0; c < depth; ++c) {
    if (c == display) {
      a[c] = static_cast<char>(fromBand);
      b[c] = static_cast<char>(toBand);
    } else if (!d.IsIgnored(c)) {
      a[c] = d.fromBand[c];
      free.push_back(c);
    }
  }
  for (;;) {
    const double e = get(a.data(), b.data());
    total += e;
    if (displayed) {
      bool shown = true;
      for (const int c : free) shown = shown && b[c] >= d.lowBand[c] && b[c] <= d.highBand[c];
      if (shown) *displayed += e;
    }
    size_t i = 0;
    for (; i < free.size(); ++i) {
      if (++b[free[i]] < space.sizes[free[i]]) break;
      b[free[i]] = 0;
    }
    if (i == free.size()) break;
  }
}

// Simpson's rule on the sums of a remaining-useful-life curve: the mean
// into x, the standard deviation into y.
void FinishBand(OptModel::Dim2& sums, double step) {
  const double h = kSamplePeriod * step;
  const double A = sums.x * 2 / 3;
  const double B = sums.y * 4 / (3 * kSamplePeriod);
  sums = {A * h, std::sqrt(std::max(0.0, B - A * A)) * h};
}

}  // namespace

TransitionSurvival::TransitionSurvival(const TransitionModel& transitions) : m_transitions(transitions) {}

long TransitionSurvival::GetMIOverCD(double observation, double from, double to, double interval) const {
  const StatModel* parent = m_transitions.GetParent();
  const double tbar = parent ? parent->meanHistoryLength : 0;
  const std::vector<double>& bounds = m_transitions.GetTimeIntervals();
  double m = DBL_MAX;
  for (size_t i = 1; i < bounds.size(); ++i) {
    if (bounds[i] > from) m = std::min(m, bounds[i] - bounds[i - 1]);
    if (!(bounds[i] < to)) break;
  }
  m = std::max(m, tbar / 200);
  const double q = std::max(interval / observation, interval / m);
  const double c = std::max(100 * interval / tbar, 4 * q);
  double r = std::min(c, 200 * interval / tbar);
  if (!(r >= 2)) r = 2;
  return static_cast<long>(std::ceil(std::min(r, 2147483647.0)));
}

// A window of steps from `start`: every step full but the last, which ends
// the window (a whole number of steps makes it a full step, forgiven
// rounding); at most kMaxSteps full steps.  Regular maintenance at the
// start of step p and every stepsPerInterval steps after it.
struct TransitionSurvival::Window {
  double start = 0, step = 0, last = 0;
  long steps = 0;
  long firstMaintenance = -1;
  long stepsPerInterval = 0;
  long maintained = 0;

  Window(const Space& space, int maintenance, long stepsPerInterval, double step, double start, double span,
         double interval, const HyperIndex& maintenanceState)
      : start(start), step(step), last(step), stepsPerInterval(stepsPerInterval) {
    if (!(span > 0) || !(step > 0)) return;
    steps = kMaxSteps;
    if (step * kMaxSteps >= span) {
      steps = static_cast<long>(std::trunc(span / step)) + 1;
      last = span - (steps - 1) * step;
      if (last <= 1e-9 * step) {
        --steps;
        last = step;
      }
    }
    if (maintenance && interval > 0 && stepsPerInterval > 0) {
      if (!space.Fits(maintenanceState))
        throw std::out_of_range("survival: the maintenance state does not fit the covariate bands");
      firstMaintenance = step_counting::FirstMaintenanceStep(start, interval, step);
      maintained = space.Number(maintenanceState.GetIndexArray());
    }
  }
  bool Maintains(long k) const {
    return firstMaintenance >= 0 && k >= firstMaintenance && (k - firstMaintenance) % stepsPerInterval == 0;
  }
  double Length(long k) const { return k == steps - 1 ? last : step; }
};

// Every row of the survival matrix is the survival from one start state and
// steps on its own: row_a <- row_a diag(r) P, where r is the reliability of
// the step in each state and P the step's transition matrix; regular
// maintenance first moves the whole row into the maintenance state.
void TransitionSurvival::StepRows(const Space& space, const Window& w, std::vector<double>& rows,
                                  const std::function<bool(long)>& after) const {
  ClearUpperVectorState();
  const long n = space.n;
  const size_t count = rows.size() / static_cast<size_t>(n);
  std::vector<double> logPsi(static_cast<size_t>(n));
  for (long b = 0; b < n; ++b) logPsi[b] = m_transitions.StateLogPsi(space.Digits(b));
  const std::vector<double>& bounds = m_transitions.GetTimeIntervals();
  std::vector<std::shared_ptr<const std::vector<double>>> full(std::max<size_t>(1, bounds.size()));
  std::vector<double> r(static_cast<size_t>(n)), next(static_cast<size_t>(n));
  for (long k = 0; k < w.steps; ++k) {
    if (w.Maintains(k)) {
      for (size_t a = 0; a < count; ++a) {
        double* row = &rows[a * n];
        double sum = 0;
        for (long b = 0; b < n; ++b) sum += row[b];
        std::fill(row, row + n, 0.0);
        row[w.maintained] = sum;
      }
    }
    const double length = w.Length(k);
    if (length > 0) {
      const double hazard = m_transitions.StepLogHazard(static_cast<int>(k), length, w.step, w.start);
      for (long b = 0; b < n; ++b) r[b] = TransitionModel::StepReliability(hazard, logPsi[b]);
    } else {
      std::fill(r.begin(), r.end(), 1.0);
    }
    const int i =
        std::min<int>(step_counting::IntervalOf(bounds, w.start + k * w.step), static_cast<int>(full.size()) - 1);
    std::shared_ptr<const std::vector<double>> P;
    if (length != w.step) {
      P = m_transitions.DenseProbabilities(i, length);
    } else {
      if (!full[i]) full[i] = m_transitions.DenseProbabilities(i, w.step);
      P = full[i];
    }
    for (size_t a = 0; a < count; ++a) {
      double* row = &rows[a * n];
      std::fill(next.begin(), next.end(), 0.0);
      for (long c = 0; c < n; ++c) {
        const double e = row[c] * r[c];
        if (e == 0) continue;
        const double* Pc = &(*P)[c * n];
        for (long b = 0; b < n; ++b) next[b] += e * Pc[b];
      }
      std::copy(next.begin(), next.end(), row);
    }
    if (!after(k)) return;
  }
}

HyperMatrix::Ptr TransitionSurvival::SurvivalMatrix(int maintenance, long stepsPerInterval, double step, double start,
                                                    double end, double interval,
                                                    const HyperIndex& maintenanceState) const {
  DataLayerWaitCursor wait;
  const Space space(m_transitions);
  const long n = space.n;
  if (space.Depth() == 0) return std::make_unique<HyperMatrix>();
  std::vector<double> M(static_cast<size_t>(n) * n, 0.0);
  for (long a = 0; a < n; ++a) M[a * n + a] = 1;
  const Window w(space, maintenance, stepsPerInterval, step, start, end - start, interval, maintenanceState);
  StepRows(space, w, M, [](long) { return true; });
  return space.Matrix(M);
}

// The survival from band j of the display covariate, sampled while
// stepping: the rows of the start states with the display covariate in j,
// the other known covariates in their current bands and the ignored ones in
// every band; a sample is the row sums, averaged over the ignored bands
// with the state probabilities at the working age.
struct TransitionSurvival::BandRows {
  int band = 0;
  std::vector<double> weight;  // with ignored covariates, w(start)
  std::vector<double> rows;    // the rows, one after the other
  bool averaged = false;

  BandRows(const Space& space, const DispSurvivalDescriptor& d, const HyperMatrix* stateProbabilities, int j)
      : band(j), averaged(stateProbabilities != nullptr) {
    space.Check(d);
    const int depth = space.Depth(), display = d.displayIndex;
    if (j < 0 || j >= space.sizes[display])
      throw std::out_of_range("survival: the band lies beyond the display covariate's bands");
    std::vector<int> ignored;
    for (int c = 0; c < depth; ++c)
      if (c != display && d.IsIgnored(c)) ignored.push_back(c);
    if (!averaged) ignored.clear();
    std::vector<char> a(depth, 0);
    for (int c = 0; c < depth; ++c)
      if (c != display) a[c] = d.IsIgnored(c) ? 0 : d.fromBand[c];
    a[display] = static_cast<char>(j);
    std::vector<long> starts;
    for (;;) {
      starts.push_back(space.Number(a.data()));
      weight.push_back(averaged ? stateProbabilities->GetColumn(a.data()) : 1.0);
      size_t i = 0;
      for (; i < ignored.size(); ++i) {
        if (++a[ignored[i]] < space.sizes[ignored[i]]) break;
        a[ignored[i]] = 0;
      }
      if (i == ignored.size()) break;
    }
    rows.assign(starts.size() * static_cast<size_t>(space.n), 0.0);
    for (size_t r = 0; r < starts.size(); ++r) rows[r * space.n + starts[r]] = 1;
  }

  // S_j, the survival from band j.
  double Survival(const Space& space, const DispSurvivalDescriptor& d) const {
    const long n = space.n;
    double S = 0;
    if (!averaged) {
      // As the sums of the whole matrix take them (CalTPSurvial): by end
      // band of the display covariate, then by the other known covariates'.
      const int bands = space.sizes[d.displayIndex];
      for (int to = 0; to < bands; ++to)
        SumTransitions(
            space, band, to, d, [&](const char*, const char* b) { return rows[space.Number(b)]; }, S, nullptr);
      return S;
    }
    double weights = 0;
    for (size_t r = 0; r < weight.size(); ++r) {
      const double* row = &rows[r * n];
      double sum = 0;
      for (long b = 0; b < n; ++b) sum += row[b];
      S += weight[r] * sum;
      weights += weight[r];
    }
    return weights != 0 ? S / weights : 0.0;
  }
};

HyperMatrix::Ptr TransitionSurvival::SurvivalVector(int maintenance, long stepsPerInterval, double step,
                                                    double initialAge, double workingAge,
                                                    const HyperIndex& initialState, double interval,
                                                    const HyperIndex& maintenanceState) const {
  DataLayerWaitCursor wait;
  const Space space(m_transitions);
  if (!space.Fits(initialState)) throw std::out_of_range("survival: the initial state does not fit the covariate bands");
  if (initialAge == DBL_MAX) initialAge = 0;
  // The one row of the survival matrix that starts in the initial state.
  std::vector<double> row(static_cast<size_t>(space.n), 0.0);
  row[space.Number(initialState.GetIndexArray())] = 1;
  const Window w(space, maintenance, stepsPerInterval, step, initialAge, workingAge - initialAge, interval,
                 maintenanceState);
  StepRows(space, w, row, [](long) { return true; });
  auto v = std::make_unique<HyperMatrix>();
  v->SetColumnDim(space.sizes.data(), static_cast<unsigned char>(space.Depth()));
  for (long b = 0; b < space.n; ++b)
    if (row[b] != 0) v->SetColumn(space.Digits(b), row[b]);
  return v;
}

HyperMatrix::Ptr TransitionSurvival::CalWithIgnored(long stepsPerInterval, double step,
                                                    const DispSurvivalDescriptor& d, const HyperMatrix* survival,
                                                    const HyperMatrix* stateProbabilities) const {
  const Space space(m_transitions);
  space.Check(d);
  HyperMatrix::Ptr computed;
  if (!stateProbabilities) {
    computed = SurvivalVector(d.maintenanceOn, stepsPerInterval, step, d.initialAge, d.workingAge, d.initialState,
                              d.maintenanceInterval, d.maintenanceState);
    stateProbabilities = computed.get();
  }
  std::vector<char> mask(space.Depth());
  for (int c = 0; c < space.Depth(); ++c) mask[c] = d.IsIgnored(c) ? 1 : 0;
  const HyperMatrix::Ptr weighted = HyperMatrix::ColMul(survival, stateProbabilities);
  if (!weighted) throw std::invalid_argument("survival: the state probabilities do not fit the survival matrix");
  const HyperMatrix::Ptr summed = HyperMatrix::GroupSumm(weighted.get(), 0, mask.data());
  const HyperMatrix::Ptr weights = HyperMatrix::GroupSummColumn(stateProbabilities, 0, mask.data());
  return HyperMatrix::ColDev(summed.get(), weights.get());
}

void TransitionSurvival::CalTPSurvial(int fromBand, int toBand, const DispSurvivalDescriptor& d,
                                      const HyperMatrix* survival, double& total, double* displayed) const {
  if (!survival) return;
  const Space space(m_transitions);
  SumTransitions(
      space, fromBand, toBand, d, [&](const char* a, const char* b) { return survival->Get(a, b); }, total,
      displayed);
}

// --- The conditional reliability displays ---

void TransitionSurvival::CndDistriFun(const DispSurvivalDescriptor& d, CurveSet& curves) const {
  DataLayerWaitCursor wait;
  const Space space(m_transitions);
  const double end = d.workingAge + d.observationInterval;
  const long n = GetMIOverCD(d.observationInterval, d.workingAge, end, d.maintenanceInterval);
  const double step = d.maintenanceInterval / n;
  HyperMatrix::Ptr probabilities;
  if (!d.allCovariatesUsed)
    probabilities = SurvivalVector(d.maintenanceOn, n, step, d.initialAge, d.workingAge, d.initialState,
                                   d.maintenanceInterval, d.maintenanceState);
  if (static_cast<int>(curves.size()) < space.sizes[d.displayIndex])
    throw std::out_of_range("survival: fewer curves than bands of the display covariate");
  BandRows survival(space, d, probabilities.get(), d.CurveBand());
  Curve& curve = curves[survival.band];
  const Window w(space, d.maintenanceOn, n, step, d.workingAge, d.observationInterval, d.maintenanceInterval,
                 d.maintenanceState);
  if (w.steps > 0) curve.push_back({d.workingAge, 0});
  // About 20 samples, the last at the end of the window.
  const long period = (w.steps + 19) / 20;
  StepRows(space, w, survival.rows, [&](long k) {
    if (k != w.steps - 1 && (k + 1) % period != 0) return true;
    const double x = k == w.steps - 1 ? d.workingAge + k * step + w.last : d.workingAge + (k + 1) * step;
    curve.push_back({x, 1 - survival.Survival(space, d)});
    return true;
  });
}

// The mean remaining useful life and its standard deviation by Simpson's
// rule on survival samples every 5 steps: the sums of S and of t S, the
// odd sample held until the even one arrives.  The stepping ends once the
// last pair adds at most kConverged to both sums of the current band.
void TransitionSurvival::RemainingUsefulLife(const DispSurvivalDescriptor& d, RemainingLifeRecord& record,
                                             DensityRecord* density) const {
  DataLayerWaitCursor wait;
  const Space space(m_transitions);
  space.Check(d);
  const double horizon = record.first;
  const long n = GetMIOverCD(horizon, d.workingAge, d.workingAge + horizon, d.maintenanceInterval);
  const double step = d.maintenanceInterval / n;
  HyperMatrix::Ptr probabilities;
  if (!d.allCovariatesUsed)
    probabilities = SurvivalVector(d.maintenanceOn, n, step, d.initialAge, d.workingAge, d.initialState,
                                   d.maintenanceInterval, d.maintenanceState);
  record.second.assign(space.sizes[d.displayIndex], Curve{{0.5, 0}});
  BandRows survival(space, d, probabilities.get(), d.CurrentBand());
  Dim2& sums = record.second[survival.band][0];
  Window w(space, d.maintenanceOn, n, step, d.workingAge, horizon, d.maintenanceInterval, d.maintenanceState);
  if (w.steps == 0) return;
  // Whole pairs of samples: the added steps are full, the last keeps its
  // length.
  w.steps = (w.steps + 9) / 10 * 10;
  bool densityOn = false;
  if (density) {
    density->first.insert(density->first.end(), {d.workingAge, step, static_cast<double>(kSamplePeriod)});
    density->second.push_back(1.0);
    densityOn = true;
  }
  double a = kInf, b = kInf;
  StepRows(space, w, survival.rows, [&](long k) {
    const bool lastStep = k == w.steps - 1;
    if (!lastStep && (k + 1) % kSamplePeriod != 0) return true;
    const double S = survival.Survival(space, d);
    if (densityOn) {
      density->second.push_back(S);
      densityOn = S >= kDensityFloor;
    }
    if (std::isinf(a)) {
      a = 2 * S;
      b = 2 * (k + 1) * S;
    } else {
      a += S;
      b += (k + 1) * S;
      sums.x += a;
      sums.y += b;
      const double change = std::max(sums.x > 0 ? a / sums.x : 0.0, sums.y > 0 ? b / sums.y : 0.0);
      a = b = kInf;
      if (!lastStep && change <= kConverged) {
        FinishBand(sums, step);
        if (density) density->first.push_back(sums.x);
        return false;
      }
    }
    if (lastStep) {
      if (!std::isinf(a)) {
        sums.x += a;
        sums.y += b;
      }
      FinishBand(sums, step);
      if (density) density->first.push_back(sums.x);
    }
    return true;
  });
}

void TransitionSurvival::Cal_CPFtable_Values(const CurveSet& curves, std::vector<Dim2>& table,
                                             const DispSurvivalDescriptor& d) {
  const Curve& curve = curves.at(d.CurveBand());
  if (curve.empty()) return;
  table.push_back(curve.front());
  const double spacing = OptModel::RoundSpacing(d.observationInterval / 19);
  const double base = std::ceil(d.workingAge);
  for (int i = 1; i <= 18 && spacing > 0; ++i) {
    const double a = base + i * spacing;
    if (!(a < curve.back().x)) break;
    // Between the first curve point beyond a and the one before it.
    auto above = std::upper_bound(curve.begin(), curve.end(), a, [](double x, const Dim2& p) { return x < p.x; });
    if (above == curve.begin()) ++above;
    const Dim2& q = *above;
    const Dim2& p = *(above - 1);
    table.push_back({a, p.y + (q.y - p.y) * (a - p.x) / (q.x - p.x)});
  }
  table.push_back(curve.back());
}

void TransitionSurvival::CndDensityPoints(const DensityRecord& density, std::vector<float>& x, std::vector<float>& y) {
  const std::vector<double>& S = density.second;
  const size_t m = S.empty() ? 0 : S.size() - 1;
  x.resize(m);
  y.resize(m);
  if (m == 0) return;
  const double t0 = density.first.at(0), h = density.first.at(1) * kSamplePeriod;
  for (size_t i = 0; i < m; ++i) {
    x[i] = static_cast<float>(t0 + (i + 0.5) * h);
    y[i] = static_cast<float>(std::max(0.0, (S[i] - S[i + 1]) * static_cast<double>(m)));
  }
}

void TransitionSurvival::ProbabilityIntervals(const DispSurvivalDescriptor& d, const DensityRecord& density,
                                              const CurveSet& remainingLife, TextTable& tableA, TextTable& tableB,
                                              const std::vector<float>& x, const std::vector<float>&, bool percent) {
  using namespace interval_texts;
  const Dim2 rul = remainingLife.at(d.CurrentBand()).at(0);
  const std::vector<double>& S = density.second;
  const double t0 = density.first.at(0), h = density.first.at(1) * kSamplePeriod;
  const double T = t0 + rul.x, sd = rul.y;
  const double lastX = x.empty() ? t0 : x.back();
  const auto tau = [&](size_t j, double f) { return t0 + (static_cast<double>(j) - 1 + f) * h; };
  // The first sample from `from` on at which S falls to `level` (or below
  // it with `strictly`); the time where the samples cross it.
  const auto crossing = [&](size_t from, double level, bool strictly, size_t& j) {
    for (j = std::max<size_t>(from, 1); j < S.size(); ++j)
      if (strictly ? S[j] < level : S[j] <= level) return tau(j, (S[j - 1] - level) / (S[j - 1] - S[j]));
    return kInf;
  };
  tableA.resize(kRows);
  tableB.resize(kRows);
  for (int r = 0; r < kRows; ++r) {
    const double p = kLevels[r];
    size_t j = 0, u = 0;
    const double lower = crossing(1, (1 + p) / 2, false, j);
    std::string interval;
    if (std::isinf(lower)) {
      interval = Interval(lastX, lastX, 2);
    } else {
      const double upper = crossing(j, (1 - p) / 2, true, u);
      interval = std::isinf(upper) ? Interval(lower, lastX, 1) : Interval(lower, upper);
    }
    tableA[r] = {kLevelTexts[r], interval};

    const double k = kFactors[r];
    const double L = std::max(t0, T - k * sd), U = T + k * sd;
    // S by linear interpolation between the samples; false past them.
    const auto survival = [&](double age, double& value) {
      const double position = (age - t0) / h;
      const size_t i = static_cast<size_t>(std::floor(position));
      if (S.size() < i + 2) return false;
      value = S[i] + (position - static_cast<double>(i)) * (S[i + 1] - S[i]);
      return true;
    };
    double SL = 0, SU = 0;
    std::string probability;
    if (!survival(L, SL))
      probability = percent ? "<0.5%" : "<0.005";  // one per-cent sign, as the other per-cent texts
    else if (!survival(U, SU))
      probability = Probability(SL, percent, true);
    else
      probability = Probability(SL - SU, percent);
    tableB[r] = {MeanPlusMinus(T, k, sd), Interval(L, U), probability};
  }
}
