/*
 * Estimates and applies the Markov model of band-to-band moves. ComputeFrequences reads a working
 * table and cuts each history into steps between consecutive records. It counts, per time interval
 * and joint band state, the steps and the time spent into the four count sequences. It then builds
 * empirical probabilities and generators, or for band-state tables fills in the unvisited states,
 * and always finishes with the grouped generators that ProbabilityFromDensity and
 * DenseProbabilities exponentiate. State sizes and groups come from the covariates last given to
 * SetCovariates, which ComputeFrequences sets itself and Clear forgets.
 */
#include "corelib/stat/TransitionModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/ProgressProtocol.h"

namespace {

// A reading of +infinity marks a missing covariate value, both in the working records and in
// FirstMiss, NextMiss and CountStates.
bool IsMissing(double x) { return x == std::numeric_limits<double>::infinity(); }

}  // namespace

TransitionModel::TransitionModel() {
  Clear(true);
  m_initialised = 1;
}

TransitionModel::TransitionModel(const TransitionModel& other) { *this = other; }

// The matrices are deep-copied, so the two models never share a HyperMatrix. The parent and
// covariate pointers are shared. The step-matrix cache is not copied, so the copy starts with an
// empty one.
TransitionModel& TransitionModel::operator=(const TransitionModel& other) {
  if (this == &other) return *this;
  m_parent = other.m_parent;
  m_initialised = other.m_initialised;
  m_intervalsChosen = other.m_intervalsChosen;
  m_intervalsSet = other.m_intervalsSet;
  m_estimated = other.m_estimated;
  m_probabilitiesComputed = other.m_probabilitiesComputed;
  m_changed = other.m_changed;
  m_minStep = other.m_minStep;
  m_maxStep = other.m_maxStep;
  m_records = other.m_records;
  m_bounds = other.m_bounds;
  m_steps = other.m_steps;
  m_longestElapsed = other.m_longestElapsed;
  m_covariateCount = other.m_covariateCount;
  m_covariates = other.m_covariates;
  CopyMatrices(transitionCounts, other.transitionCounts);
  CopyMatrices(visits, other.visits);
  CopyMatrices(rateCounts, other.rateCounts);
  CopyMatrices(exposure, other.exposure);
  CopyMatrices(empiricalProbabilities, other.empiricalProbabilities);
  CopyMatrices(rates, other.rates);
  CopyMatrices(groupedRates, other.groupedRates);
  for (int i = 0; i < 4; ++i) CopyMatrices(optional[i], other.optional[i]);
  return *this;
}

// Null entries stay null, so each matrix keeps its interval position in the sequence.
void TransitionModel::CopyMatrices(Matrices& to, const Matrices& from) {
  to.clear();
  for (const HyperMatrix::Ptr& m : from) to.push_back(m ? std::make_unique<HyperMatrix>(*m) : nullptr);
}

void TransitionModel::SetCovariates(Covar* covariates, int count) {
  m_covariates = covariates;
  m_covariateCount = count;
}

void TransitionModel::Clear(bool all) {
  for (Matrices* m : {&transitionCounts, &visits, &rateCounts, &exposure, &empiricalProbabilities, &rates,
                      &groupedRates, &optional[0], &optional[1], &optional[2], &optional[3]})
    m->clear();
  // The bounds survive a partial clear unless empty; (0) is a single interval covering every age.
  if (all || m_bounds.empty()) m_bounds = {0.0};
  ResetSteps();
  m_estimated = 0;
  m_probabilitiesComputed = 0;
  m_intervalsChosen = m_intervalsSet = all ? 0 : 1;
  // Without covariates Sizes is empty, so SetCovariates or ComputeFrequences must come before any
  // state-space work.
  m_covariates = nullptr;
  m_covariateCount = 0;
  m_initialised = 1;
}

void TransitionModel::SetChanged(int changed) {
  m_changed = changed;
  // Only a non-zero value reaches the parent; clearing the flag here leaves the parent marked.
  if (changed && m_parent) m_parent->SetChanged(1);
}

void TransitionModel::SetTimeIntervals(const double* bounds, const int* n) {
  if (n && *n <= 0) return;
  // With bounds null but n given, the old bounds stay and only the step counts and the estimated
  // state are reset.
  if (bounds && n) m_bounds.assign(bounds, bounds + *n);
  // Runs after the assignment so that m_steps gets one counter per new bound.
  ResetSteps();
  SetChanged(1);
  m_intervalsSet = 1;
  m_estimated = m_probabilitiesComputed = 0;
}

bool TransitionModel::GetInspectionInterval(double& minStep, double& maxStep) const {
  minStep = m_minStep;
  maxStep = m_maxStep;
  // Active means the maximum is above 0, while ComputeFrequences filters only when minimum <
  // maximum.
  return m_maxStep > 0;
}

void TransitionModel::SetStepFilter(double minStep, double maxStep) {
  m_minStep = minStep;
  m_maxStep = maxStep;
}

// Limits[0] is never compared, so every value below limits[1] falls in band 0, negatives included.
// Example: limits {0, 10, 20} give band 1 for x = 15 and band 2 for x = 20.
int TransitionModel::FindIx(const std::vector<double>& limits, double x) {
  int band = 0;
  for (size_t i = 1; i < limits.size(); ++i)
    if (limits[i] <= x) ++band;
  return band;
}

// The last bound not above elapsed. Example: bounds {0, 5, 10} give interval 0 for 3, 1 for 7 and
// 2 for 12.
int TransitionModel::IntervalOf(double elapsed) const {
  int interval = 0;
  for (int j = 1; j < NIntervals(); ++j)
    if (m_bounds[j] <= elapsed) interval = j;
  return interval;
}

std::vector<char> TransitionModel::Sizes() const {
  std::vector<char> sizes(m_covariateCount);
  for (int i = 0; i < m_covariateCount; ++i) sizes[i] = static_cast<char>(m_covariates[i].NBands());
  return sizes;
}

std::vector<char> TransitionModel::GroupNumbers() const {
  std::vector<char> groups(m_covariateCount);
  for (int i = 0; i < m_covariateCount; ++i) groups[i] = static_cast<char>(m_covariates[i].Group());
  return groups;
}

std::vector<int> TransitionModel::Groups() const {
  std::vector<int> groups;
  for (const char g : GroupNumbers())
    if (g >= 0 && std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
  return groups;
}

HyperIndex TransitionModel::GetModelDimension() const {
  HyperIndex index(Sizes());
  index.SetIndexArray(Sizes());
  return index;
}

HyperIndex TransitionModel::GetHyperIndex() const { return HyperIndex(Sizes()); }

void TransitionModel::ComputeFrequences(BinaryTable& table, int ageColumn, int eventColumn, Covar* covariates, int n) {
  // Returns before touching any state, so the old counts and covariates stay.
  if (n <= 0) return;
  SetCovariates(covariates, n);
  m_longestElapsed = 0;
  ResetSteps();
  const std::vector<char> sizes = Sizes();
  const std::vector<char> ones(n, 1);
  for (Matrices* m : {&transitionCounts, &visits, &rateCounts, &exposure}) m->clear();
  // Transition and rate counts are square over the joint states; visits and exposure have one
  // column per state (the ones sizes).
  for (int i = 0; i < NIntervals(); ++i) {
    transitionCounts.push_back(std::make_unique<HyperMatrix>(sizes, sizes));
    visits.push_back(std::make_unique<HyperMatrix>(ones, sizes));
    rateCounts.push_back(std::make_unique<HyperMatrix>(sizes, sizes));
    exposure.push_back(std::make_unique<HyperMatrix>(ones, sizes));
  }
  std::vector<int> columns(n);
  // Band-state tables give each covariate's band in its own column; other tables give raw values,
  // banded below.
  for (int k = 0; k < n; ++k) columns[k] = table.IsMDFile() ? covariates[k].bandStateColumn : covariates[k].column;
  WorkingRecords records;
  records.Load(table, ageColumn, eventColumn, columns);
  m_records = static_cast<std::int32_t>(records.Lines());
  ClearUpperVectorState();
  const std::size_t size = records.Size();
  const std::vector<std::int32_t>& codes = records.Codes();
  const std::vector<double>& ages = records.Times();

  // The band of every covariate of every record, once, and its joint state
  // counted with the first covariate fastest.
  std::vector<char> bands(size * n);
  for (int k = 0; k < n; ++k) {
    const std::vector<double>& limits = covariates[k].Bands();
    const std::vector<double>& values = records.Values(k);
    for (std::size_t r = 0; r < size; ++r) bands[r * n + k] = static_cast<char>(FindIx(limits, values[r]));
  }
  // The counts go to dense arrays over the joint states, made into block
  // matrices at the end, when the states are few enough (the band dialogs
  // allow at most 1024); else straight into the block matrices.
  constexpr long kDenseStates = 1024;
  long states = 1;
  // Once a size is 0 or the product passes 1024, states is pinned at 1025 and stays there.
  // Example: sizes {4, 3, 5} give 4, 12, 60, so the dense path is used with 60 states.
  for (const char s : sizes) states = s <= 0 || states * s > kDenseStates ? kDenseStates + 1 : states * s;
  const bool dense = states <= kDenseStates;
  const int intervals = NIntervals();
  std::vector<std::int32_t> jointState;
  std::vector<double> denseVisits, denseExposure;
  std::vector<std::int32_t> denseCounts;
  std::vector<std::size_t> touched;  // cells of denseCounts in the order of their first step
  if (dense) {
    jointState.resize(size);
    for (std::size_t r = 0; r < size; ++r) {
      std::int32_t state = 0;
      // Horner's rule from the last covariate makes the first one fastest. Example: sizes {4, 3}
      // and bands {2, 1} give 0·3+1 = 1, then 1·4+2 = 6.
      for (int k = n - 1; k >= 0; --k) state = state * sizes[k] + bands[r * n + k];
      jointState[r] = state;
    }
    denseVisits.assign(static_cast<std::size_t>(intervals) * states, 0.0);
    denseExposure.assign(static_cast<std::size_t>(intervals) * states, 0.0);
    // The cells are laid out as (interval·states + from)·states + to. With 60 states and 3
    // intervals that is 10800 counters.
    denseCounts.assign(static_cast<std::size_t>(intervals) * states * states, 0);
  }
  const std::vector<char> column(n, 0);
  // Each step adds 1 to both the transition and the rate counts, and its length d to the exposure
  // of the from state. Touched keeps the dense cells hit, each once, so the write-back skips empty
  // cells.
  const auto count = [&](int i, std::size_t from, std::size_t to, double d) {
    if (dense) {
      const std::size_t a = static_cast<std::size_t>(i) * states + jointState[from];
      const std::size_t cell = a * states + jointState[to];
      if (denseCounts[cell]++ == 0) touched.push_back(cell);
      denseVisits[a] += 1;
      denseExposure[a] += d;
    } else {
      const char* fromState = &bands[from * n];
      const char* toState = &bands[to * n];
      transitionCounts[i]->Add(fromState, toState, 1);
      visits[i]->Add(fromState, column.data(), 1);
      rateCounts[i]->Add(fromState, toState, 1);
      exposure[i]->Add(fromState, column.data(), d);
    }
  };

  // A filtered-out step still counts in m_steps and m_longestElapsed but not in any matrix.
  const bool filter = m_minStep < m_maxStep;
  bool started = false;
  double t0 = 0, previousElapsed = 0;
  for (std::size_t r = 0; r < size; ++r) {
    const double age = ages[r];
    const int code = codes[r] & 0xFF;
    if (!started) {
      if (code == kRecordNoInterval) continue;  // it cannot start a history
      // A first record that also ends its history leaves started false, so the next record opens a
      // new history.
      started = !EndsHistory(code);
      t0 = age;
      previousElapsed = 0;
      continue;
    }
    // The record before r is the previous one of its history: no record
    // inside a history is passed over.
    const double elapsed = age - t0;
    // A step of zero or negative length, or a no-interval record, counts nothing, but
    // previousElapsed still moves on to this record.
    const double d = elapsed - previousElapsed;
    if (d > 0 && code != kRecordNoInterval) {
      // The interval is chosen by the elapsed time at the step's end. Example: bounds {0, 5, 10},
      // t0 = 2 and ages 6, 9 give a step of 4 in interval 0, then a step of 3 in interval 1.
      const int i = IntervalOf(elapsed);
      m_longestElapsed = std::max(m_longestElapsed, elapsed);
      ++m_steps[i];
      if (!filter || (d >= m_minStep && d <= m_maxStep)) count(i, r - 1, r, d);
    }
    previousElapsed = elapsed;
    if (EndsHistory(code)) started = false;
  }

  if (dense) {
    // A joint state back to its bands.
    const auto digits = [&](std::size_t state, std::vector<char>& out) {
      for (int k = 0; k < n; ++k) {
        out[k] = static_cast<char>(state % sizes[k]);
        state /= sizes[k];
      }
    };
    std::vector<char> from(n), to(n);
    // Decodes each cell back to its interval and states. Example: with 60 states, cell 4029 gives
    // a = 67, so interval 1, from 7 and to 9.
    for (const std::size_t cell : touched) {
      const std::size_t a = cell / states;
      const int i = static_cast<int>(a / states);
      digits(a % states, from);
      digits(cell % states, to);
      transitionCounts[i]->Set(from.data(), to.data(), denseCounts[cell]);
      rateCounts[i]->Set(from.data(), to.data(), denseCounts[cell]);
    }
    // Exposure is only written where there were visits, and both are written together.
    for (std::size_t a = 0; a < denseVisits.size(); ++a) {
      if (denseVisits[a] == 0) continue;
      const int i = static_cast<int>(a / states);
      digits(a % states, from);
      visits[i]->Set(from.data(), column.data(), denseVisits[a]);
      exposure[i]->Set(from.data(), column.data(), denseExposure[a]);
    }
  }

  // In the band-state branch empiricalProbabilities and rates are not rebuilt and
  // m_probabilitiesComputed is not set.
  if (table.IsMDFile())
    AdjustInitFrequencies();
  else
    ComputeProbabilities();
  // Runs after either branch, so band-state grouped rates use the filled-in counts.
  ComputeGroups();
  m_estimated = 1;
  SetChanged(1);
}

// A null N or E gives the freshly made matrix. Rows with zero exposure are skipped, and the
// diagonal counts N(a, a) are never read. Example: E(a) = 2 and counts 3 and 1 give rates 1.5 and
// 0.5 and diagonal -2.
HyperMatrix::Ptr TransitionModel::ComputeDensity(const HyperMatrix* N, const HyperMatrix* E) const {
  const std::vector<char> sizes = Sizes();
  auto Q = std::make_unique<HyperMatrix>(sizes, sizes);
  if (!N || !E) return Q;
  HyperIndex a(sizes), b(sizes);
  for (a.SetZero(), a = 0L; a.InLimits(); ++a) {
    const double e = E->GetColumn(a.GetIndexArray());
    if (e == 0) continue;
    double out = 0;
    for (b = 0L; b.InLimits(); ++b) {
      if (b == a) continue;
      const double count = N->Get(a, b);
      if (count == 0) continue;
      Q->Set(a, b, count / e);
      out += count / e;
    }
    Q->Set(a, a, -out);
  }
  return Q;
}

void TransitionModel::ComputeProbabilities() {
  const int intervals = NIntervals();
  empiricalProbabilities.clear();
  rates.clear();
  sys::SendProgressBegin("Computing transition probabilities");
  sys::SendProgressPercent(20);
  int sent = 20;
  try {
    for (int i = 0; i < intervals; ++i) {
      // Sequences shorter than the interval count pass null, which ColDev and ComputeDensity
      // receive as missing.
      const HyperMatrix* counts = i < static_cast<int>(transitionCounts.size()) ? transitionCounts[i].get() : nullptr;
      const HyperMatrix* visited = i < static_cast<int>(visits.size()) ? visits[i].get() : nullptr;
      const HyperMatrix* rateCount = i < static_cast<int>(rateCounts.size()) ? rateCounts[i].get() : nullptr;
      const HyperMatrix* exposed = i < static_cast<int>(exposure.size()) ? exposure[i].get() : nullptr;
      empiricalProbabilities.push_back(HyperMatrix::ColDev(counts, visited));
      rates.push_back(ComputeDensity(rateCount, exposed));
      // Progress runs from 20 to 100. Example: 3 intervals send 46, 73 and 100, and a value equal
      // to the last one sent is not resent.
      const int percent = 80 * (i + 1) / intervals + 20;
      if (percent != sent) sys::SendProgressPercent(sent = percent);
    }
  } catch (const HyperMatrixError& e) {
    sys::SendProgressEnd();
    NumericalError(e.what());
    return;
  }
  sys::SendProgressEnd();
  m_probabilitiesComputed = 1;
  SetChanged(1);
}

void TransitionModel::ComputeGroups() {
  const std::vector<char> groupNumbers = GroupNumbers();
  const std::vector<int> groups = Groups();
  groupedRates.clear();
  // With no non-negative group, sum stays null, and ProbabilityFromDensity then gives the identity
  // for that interval.
  for (int i = 0; i < NIntervals(); ++i) {
    const HyperMatrix* counts = i < static_cast<int>(rateCounts.size()) ? rateCounts[i].get() : nullptr;
    const HyperMatrix* exposed = i < static_cast<int>(exposure.size()) ? exposure[i].get() : nullptr;
    HyperMatrix::Ptr sum;
    for (const int g : groups) {
      const HyperMatrix::Ptr Ng = HyperMatrix::GroupSumm(counts, g, groupNumbers.data());
      const HyperMatrix::Ptr Eg = HyperMatrix::GroupSummColumn(exposed, g, groupNumbers.data());
      HyperMatrix::Ptr Qg = ComputeDensity(Ng.get(), Eg.get());
      sum = sum ? HyperMatrix::Plus(sum.get(), Qg.get()) : std::move(Qg);
    }
    groupedRates.push_back(std::move(sum));
  }
}

// Assumes exposure has at least as many entries as rateCounts, since exposure[i] is dereferenced
// unchecked.
void TransitionModel::AdjustInitFrequencies() {
  const std::vector<char> sizes = Sizes();
  for (int i = 0; i < NIntervals() && i < static_cast<int>(rateCounts.size()); ++i) {
    HyperMatrix& N = *rateCounts[i];
    HyperMatrix& E = *exposure[i];
    HyperIndex a(sizes), b(sizes);
    double rmin = 0;
    bool anyRate = false;
    for (a = 0L; a.InLimits(); ++a) {
      const double e = E.GetColumn(a.GetIndexArray());
      // Only states actually occupied take part. For them, zero neighbour counts are raised to the
      // smallest positive one; if no neighbour count is positive they stay 0.
      if (!(e > 0)) continue;
      double smallest = 0, rate = 0;
      for (int more = FirstNeighbor(&a, &b); more; more = NextNeighbor(&a, &b)) {
        const double count = N.Get(a, b);
        if (count > 0 && (smallest == 0 || count < smallest)) smallest = count;
        rate += count / e;
      }
      // Rmin is the smallest positive total outflow rate of any occupied state in this interval.
      if (rate > 0 && (!anyRate || rate < rmin)) {
        rmin = rate;
        anyRate = true;
      }
      for (int more = FirstNeighbor(&a, &b); more; more = NextNeighbor(&a, &b))
        if (N.Get(a, b) == 0) N.Set(a, b, smallest);
    }
    // Without any transition the unvisited states get no rates either, so
    // that the matrix exponential stays finite.
    if (!anyRate)
      sys::MessageBox(sys::strprintf("Transition rates for time interval number(%d)\nare all zero, i.e. there are no "
                                     "transitions\nbetween states in the sample.",
                                     i),
                      sys::MB_OK | sys::MB_ICONWARNING);
    // Each unoccupied state gets exposure 1 and neighbour counts summing to rmin, so its outflow
    // rate is rmin. Example: rmin 0.3 with 3 neighbours gives 0.1 each. With no neighbours the
    // loop does not run, so neighbours = 0 is never divided by.
    for (a = 0L; a.InLimits(); ++a) {
      if (E.GetColumn(a.GetIndexArray()) != 0) continue;
      E.SetColumn(a.GetIndexArray(), 1);
      const int neighbours = CountNeighbors(&a);
      for (int more = FirstNeighbor(&a, &b); more; more = NextNeighbor(&a, &b)) N.Set(a, b, rmin / neighbours);
    }
  }
}

HyperMatrix::Ptr TransitionModel::ProbabilityFromDensity(int interval, double step) const {
  const std::vector<char> sizes = Sizes();
  const bool hasRates = interval >= 0 && interval < static_cast<int>(groupedRates.size()) && groupedRates[interval];
  if (step == 0 || !hasRates) return HyperMatrix::Unit(sizes);
  const HyperMatrix::Ptr scaled = HyperMatrix::Times(groupedRates[interval].get(), step);
  // A null product is taken as the identity too.
  if (!scaled) return HyperMatrix::Unit(sizes);
  return scaled->Exp();
}

std::shared_ptr<const std::vector<double>> TransitionModel::DenseProbabilities(int interval, double step) const {
  const std::vector<char> sizes = Sizes();
  const bool hasRates = interval >= 0 && interval < static_cast<int>(groupedRates.size()) && groupedRates[interval];
  const HyperMatrix* source = hasRates ? groupedRates[interval].get() : nullptr;
  // A cached matrix is reused only for the same interval, exactly equal step, same band counts and
  // grouped rates equal in value. Later changes to groupedRates therefore miss the cache instead
  // of reusing a stale matrix.
  for (const StepMatrix& m : m_stepMatrices)
    if (m.interval == interval && m.step == step && m.sizes == sizes && static_cast<bool>(m.rates) == hasRates &&
        (!hasRates || *m.rates == *source))
      return m.dense;
  const HyperMatrix::Ptr P = ProbabilityFromDensity(interval, step);
  HyperIndex a(sizes), b(sizes);
  long n = 1;
  for (const char size : sizes) n *= size;
  // N is the number of joint states. Without covariates it is 1, and the single element is 1.0,
  // the identity.
  auto dense = std::make_shared<std::vector<double>>(static_cast<size_t>(n) * n, sizes.empty() ? 1.0 : 0.0);
  if (!sizes.empty()) {
    long ia = 0;
    // Ia and ib follow HyperIndex increment order, which fixes the dense layout documented in the
    // header.
    for (a = 0L; a.InLimits(); ++a, ++ia) {
      long ib = 0;
      for (b = 0L; b.InLimits(); ++b, ++ib) (*dense)[ia * n + ib] = P->Get(a, b);
    }
  }
  // At most 16 are kept; the oldest goes first.
  if (m_stepMatrices.size() >= kKeptStepMatrices) m_stepMatrices.erase(m_stepMatrices.begin());
  m_stepMatrices.push_back({interval, step, sizes, hasRates ? std::make_unique<HyperMatrix>(*source) : nullptr, dense});
  return dense;
}

double TransitionModel::R(int k, const char* state, double length, double step, double offset) const {
  // A step of no length carries no hazard, so it survives with certainty.
  if (length <= 0) return 1;
  return StepReliability(StepLogHazard(k, length, step, offset), StateLogPsi(state));
}

// ln((t1/eta)^beta - (t0/eta)^beta) = ln(1 - (t0/t1)^beta) + beta ln(t1/eta)
double TransitionModel::StepLogHazard(int k, double length, double step, double offset) const {
  const double beta = m_parent->Beta();
  const double eta = m_parent->Eta();
  const double t0 = k * step + offset;
  const double t1 = t0 + length;
  // Example: beta 2, eta 10, t0 5, t1 10 give ln(1 - 0.25) + 0 = ln 0.75, and (100 - 25)/100 =
  // 0.75. At t0 = 0 the first term is ln 1 = 0.
  return beta != 1 ? std::log(1 - std::pow(t0 / t1, beta)) + beta * std::log(t1 / eta) : std::log(length / eta);
}

double TransitionModel::StateLogPsi(const char* state) const {
  double s = 0;
  // Each covariate adds gamma times the representative value of its band in state.
  for (int i = 0; i < m_covariateCount; ++i) s += m_covariates[i].gamma * m_covariates[i].BRep(state[i]);
  return s;
}

// exp(-psi H) = exp(-e^(ln H + ln psi)); 0 once the exponent's logarithm
// reaches 5.5.
double TransitionModel::StepReliability(double stepLogHazard, double logPsi) {
  const double x = stepLogHazard + logPsi;
  // At x = 5.5 the result would be exp(-244.7), about 1e-106, so it is returned as 0.
  if (x >= 5.5) return 0;
  return std::exp(-std::exp(x));
}

double TransitionModel::HazardF(double t, double logPsi) const {
  const double beta = m_parent->Beta();
  const double eta = m_parent->Eta();
  // Returns before log(0) for beta above 1, where the hazard at age 0 is 0.
  if (beta > 1 && t == 0) return 0;
  if (beta == 1) return std::exp(logPsi) / eta;
  return std::exp(std::log(beta / eta) + (beta - 1) * std::log(t / eta) + logPsi);
}

int TransitionModel::FirstNeighbor(const HyperIndex* a, HyperIndex* b) const {
  *b = *a;
  // B starts as a copy of a. The first dimension with more than one band gives the lower
  // neighbour, or band 1 when a is at band 0. Returns 0 when every dimension has a single band.
  for (int d = 0; d < a->Depth(); ++d) {
    if (a->GetMaxState(d) <= 1) continue;
    (*b)[d] = (*a)[d] > 0 ? static_cast<char>((*a)[d] - 1) : 1;
    return 1;
  }
  return 0;
}

int TransitionModel::NextNeighbor(const HyperIndex* a, HyperIndex* b) const {
  int d = 0;
  while (d < a->Depth() && (*b)[d] == (*a)[d]) ++d;
  if (d == a->Depth()) return 0;
  if ((*b)[d] < (*a)[d] && (*a)[d] < a->GetMaxState(d) - 1) {
    (*b)[d] = static_cast<char>((*a)[d] + 1);
    return 1;
  }
  (*b)[d] = (*a)[d];
  for (++d; d < a->Depth(); ++d) {
    if (a->GetMaxState(d) <= 1) continue;
    (*b)[d] = (*a)[d] > 0 ? static_cast<char>((*a)[d] - 1) : 1;
    return 1;
  }
  return 0;
}

// Returns 2d for the lower and 2d + 1 for the upper neighbour in dimension d. Returns -1 for b
// equal to a or not a neighbour. Example: a {1, 0} and b {1, 1} give 3.
int TransitionModel::NeighborInd(const HyperIndex* a, const HyperIndex* b) const {
  int found = -1;
  for (int d = 0; d < a->Depth(); ++d) {
    const int diff = (*b)[d] - (*a)[d];
    if (diff == 0) continue;
    if (found >= 0 || (diff != 1 && diff != -1)) return -1;
    found = diff < 0 ? 2 * d : 2 * d + 1;
  }
  return found;
}

int TransitionModel::CountNeighbors(const HyperIndex* a) const {
  int count = 0;
  for (int d = 0; d < a->Depth(); ++d) {
    const int size = a->GetMaxState(d);
    if (size <= 1) continue;
    // Counts exactly what FirstNeighbor and NextNeighbor visit: 2 inside a dimension, 1 at its
    // edge, 0 for a single band.
    count += ((*a)[d] > 0 && (*a)[d] < size - 1) ? 2 : 1;
  }
  return count;
}

bool TransitionModel::FirstMiss(const double* values, HyperIndex& state) const {
  if (state.Depth() == 0) return false;
  for (int k = 0; k < state.Depth(); ++k) {
    const bool oneBand = k >= m_covariateCount || m_covariates[k].NBands() <= 1;
    // Missing digits start at 0. Digits beyond the covariates, or of one-band covariates, are
    // always 0.
    state[k] = (IsMissing(values[k]) || oneBand) ? 0 : static_cast<char>(FindIx(m_covariates[k].Bands(), values[k]));
  }
  return true;
}

bool TransitionModel::NextMiss(const double* values, HyperIndex& state) const {
  // Steps the missing digits like an odometer, the first fastest, and returns false once all have
  // wrapped back to 0. With nothing missing it returns false at once.
  for (int k = 0; k < state.Depth(); ++k) {
    if (!IsMissing(values[k])) continue;
    if (++state[k] < state.GetMaxState(k)) return true;
    state[k] = 0;
  }
  return false;
}

// The number of states FirstMiss and NextMiss visit together. Example: two missing covariates with
// 3 and 4 bands give 12.
long TransitionModel::CountStates(const double* values, const HyperIndex& state) const {
  long count = 1;
  for (int k = 0; k < state.Depth(); ++k)
    if (IsMissing(values[k])) count *= state.GetMaxState(k);
  return count;
}
