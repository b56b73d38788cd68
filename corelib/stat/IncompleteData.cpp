// The forward recursion of the incomplete-data model (see IncompleteData.h).
#include "corelib/stat/IncompleteData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/HyperMatrix.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"

namespace incomplete {

namespace {

// Missing readings are stored as +infinity in Records::values and are detected by exact comparison
// with this value.
constexpr double kMissing = std::numeric_limits<double>::infinity();

}  // namespace

// --- Records ---

bool Load(BinaryTable& table, int timeColumn, int eventColumn, const Covar* covariates, int n, Records& out) {
  // The output is reset before reading, so a false return leaves it empty apart from the covariate
  // count.
  out = Records{};
  out.covariates = n;
  std::vector<int> columns(n);
  for (int k = 0; k < n; ++k) {
    const int own = covariates[k].bandStateColumn;
    // A covariate's band-state column is used only when it is a valid field index of the table;
    // otherwise its own column is read.
    columns[k] = own >= 0 && own < table.NFields() ? own : covariates[k].column;
  }
  WorkingRecords read;
  if (!read.Load(table, timeColumn, eventColumn, columns)) return false;
  out.age = read.Times();
  for (const std::int32_t code : read.Codes()) out.code.push_back(code == kRecordNoInterval ? kRecordOrdinary : code);
  out.values.resize(read.Size() * n);
  for (int k = 0; k < n; ++k)
    for (std::size_t r = 0; r < read.Size(); ++r) out.values[r * n + k] = read.Values(k)[r];
  out.lines = read.Lines();
  return true;
}

// --- Parameters ---

Parameters Parameters::Working(const StatModel& model) {
  Parameters p;
  p.w = std::exp(model.alphaWorking);
  p.beta = model.beta;
  p.tbar = model.meanHistoryLength;
  p.shapeEstimated = !model.shapeFixed;
  for (const Covar& c : model.covariates) {
    p.gamma.push_back(c.workingGamma);
    p.mean.push_back(c.mean);
    p.sd.push_back(c.sd);
  }
  return p;
}

// alpha' = beta ln(Tbar / eta) + sum_k gamma_k mean_k,  gamma'_k = gamma_k sd_k.
Parameters Parameters::External(const StatModel& model) {
  // Working supplies beta, Tbar, the shape flag, the means and the standard deviations; only w and
  // each gamma' are replaced by their external forms.
  Parameters p = Working(model);
  double alpha = model.beta * std::log(model.meanHistoryLength / model.eta);
  for (size_t k = 0; k < model.covariates.size(); ++k) {
    const Covar& c = model.covariates[k];
    alpha += c.gamma * c.mean;
    p.gamma[k] = c.gamma * c.sd;
  }
  p.w = std::exp(alpha);
  return p;
}

// --- Joint states ---

const double StateSpace::kRiskCap = std::exp(100.0);

// States are numbered in mixed radix, where each stride is the product of the earlier sizes. With
// sizes 3 and 2 the strides are 1 and 3 and the count is 6, and state 4 has band 4 % 3 = 1 for
// covariate 0 and band (4 / 3) % 2 = 1 for covariate 1.
StateSpace::StateSpace(Covar* covariates, int n, const Parameters& p) : m_n(n) {
  std::vector<std::vector<double>> reps(n);
  for (int k = 0; k < n; ++k) {
    Covar& c = covariates[k];
    // A covariate without bands counts as one band, so it leaves the count unchanged and always
    // has band 0.
    m_sizes.push_back(std::max(1, c.NBands()));
    m_strides.push_back(m_count);
    m_count *= m_sizes[k];
    m_limits.push_back(c.Bands());
    // BRep shows its message for a covariate without bands (value 0).
    for (int b = 0; b < m_sizes[k]; ++b) reps[k].push_back(c.BRep(b));
  }
  // The z values are filled only after the loop above, because Band(s, k) needs every stride and
  // size, and m_count must be final.
  m_z.resize(static_cast<size_t>(m_count) * n);
  m_score.assign(m_count, 0.0);
  for (int s = 0; s < m_count; ++s)
    for (int k = 0; k < n; ++k) {
      const double z = (reps[k][Band(s, k)] - p.mean[k]) / p.sd[k];
      m_z[static_cast<size_t>(s) * n + k] = z;
      m_score[s] += p.gamma[k] * z;
    }
  // Keeping exp(score / 2) per state lets Risk(i, j) multiply two stored halves instead of calling
  // exp for every pair.
  for (const double score : m_score) m_halfRisk.push_back(std::exp(score / 2));
}

bool StateSpace::FullyObserved(const double* values) const {
  for (int k = 0; k < m_n; ++k)
    if (values[k] == kMissing && m_sizes[k] > 1) return false;
  return true;
}

// Observed covariates fix their digit in `base`, missing ones become free digits, and single-band
// covariates are skipped. With sizes 3 and 2 and readings {missing, a value in band 1}, base is 3,
// the free list is {0}, and out becomes {3, 4, 5}.
void StateSpace::Consistent(const double* values, std::vector<int>& out) const {
  out.clear();
  int base = 0;
  std::vector<int> free;
  for (int k = 0; k < m_n; ++k) {
    if (m_sizes[k] == 1) continue;
    if (values[k] == kMissing)
      free.push_back(k);
    else
      base += std::min(TransitionModel::FindIx(m_limits[k], values[k]), m_sizes[k] - 1) * m_strides[k];
  }
  // The free digits count as an odometer, the first one fastest.
  std::vector<int> digit(free.size(), 0);
  for (;;) {
    int s = base;
    for (size_t f = 0; f < free.size(); ++f) s += digit[f] * m_strides[free[f]];
    out.push_back(s);
    size_t f = 0;
    for (; f < free.size(); ++f) {
      if (++digit[f] < m_sizes[free[f]]) break;
      digit[f] = 0;
    }
    // The loop stops when every free digit has wrapped back to 0. With no free digits, `base` is
    // pushed once and f == 0 == free.size() at once.
    if (f == free.size()) break;
  }
}

HyperIndex StateSpace::Index(int s) const {
  // The band counts are narrowed to char for HyperIndex, so each count must fit in a char.
  std::vector<char> sizes(m_sizes.begin(), m_sizes.end());
  HyperIndex index(sizes);
  for (int k = 0; k < m_n; ++k) index[k] = static_cast<char>(Band(s, k));
  return index;
}

int StateSpace::Number(const HyperIndex& index) const {
  int s = 0;
  for (int k = 0; k < m_n; ++k) s += index[k] * m_strides[k];
  return s;
}

// Rows and columns follow HyperIndex counting order, the same as StateSpace numbering. The result
// has count² entries, and entry (ia, ib) is at ia * count + ib.
std::vector<double> Dense(const HyperMatrix& m, const std::vector<int>& sizes) {
  const std::vector<char> digits(sizes.begin(), sizes.end());
  long count = 1;
  for (const int size : sizes) count *= size;
  std::vector<double> dense(static_cast<size_t>(count) * count, 0.0);
  HyperIndex a(digits), b(digits);
  long ia = 0;
  for (a = 0L; a.InLimits(); ++a, ++ia) {
    long ib = 0;
    for (b = 0L; b.InLimits(); ++b, ++ib) dense[ia * count + ib] = m.Get(a, b);
  }
  return dense;
}

// --- Step matrices ---

StepMatrices::StepMatrices(const TransitionModel& transitions, const StateSpace& states)
    : m_transitions(&transitions), m_sizes(states.Sizes()), m_bounds(transitions.GetTimeIntervals()) {
  for (int i = 0; i < transitions.NIntervals(); ++i) {
    // An interval past the end of groupedRates, or with a null entry, stores an empty vector, so
    // Matches can compare it in the same way.
    const bool has = i < static_cast<int>(transitions.groupedRates.size()) && transitions.groupedRates[i];
    m_rates.push_back(has ? Dense(*transitions.groupedRates[i], m_sizes) : std::vector<double>{});
  }
}

// The rates are densified again and compared exactly, element by element, so any change in a rate
// makes the cache stale. Each call costs one densification per interval.
bool StepMatrices::Matches(const TransitionModel& transitions, const StateSpace& states) const {
  if (&transitions != m_transitions || states.Sizes() != m_sizes || transitions.GetTimeIntervals() != m_bounds)
    return false;
  for (int i = 0; i < transitions.NIntervals(); ++i) {
    const bool has = i < static_cast<int>(transitions.groupedRates.size()) && transitions.groupedRates[i];
    if ((has ? Dense(*transitions.groupedRates[i], m_sizes) : std::vector<double>{}) != m_rates[i]) return false;
  }
  return true;
}

// The first bound is never compared, so a clock below bounds[1] falls in interval 0. With bounds
// {0, 5, 10}, a clock of 7 gives 1 and a clock of 10 gives 2.
int StepMatrices::IntervalOf(double clock) const {
  int interval = 0;
  for (size_t j = 1; j < m_bounds.size(); ++j)
    if (m_bounds[j] <= clock) interval = static_cast<int>(j);
  return interval;
}

// Both caches are searched first, so a transient request for a kept key reuses the kept matrix.
// Keys compare t by exact double equality. Pointers stay valid across later insertions into the
// std::map, until DropTransient clears the transient ones. Exceptions from ProbabilityFromDensity
// reach Run.
const double* StepMatrices::Of(int interval, double t, bool keep) {
  const std::pair<int, double> key(interval, t);
  for (auto* cache : {&m_kept, &m_transient})
    if (const auto found = cache->find(key); found != cache->end()) return found->second.data();
  auto& cache = keep ? m_kept : m_transient;
  const HyperMatrix::Ptr P = m_transitions->ProbabilityFromDensity(interval, t);
  return cache.emplace(key, Dense(*P, m_sizes)).first->second.data();
}

// --- The walk ---

namespace {

// The powers of u = clock / Tbar that a step needs: U = u^beta, L = ln u
// (both 0 at u = 0).
struct Powers {
  double U = 0, LU = 0, L2U = 0;
  Powers(double u, double beta) {
    // At u ≤ 0 all three stay 0, so a step from clock 0 has u0^beta = 0.
    if (u <= 0) return;
    const double L = std::log(u);
    U = std::exp(beta * L);
    // LU and L2U are the first and second derivatives of u^beta with respect to beta. For u = e
    // and beta = 2, all three equal e².
    LU = L * U;
    L2U = L * LU;
  }
};

class Walker {
 public:
  Walker(const Records& records, const StateSpace& states, const Parameters& p, double delta, StepMatrices& matrices,
         Pass& pass)
      : R(records),
        S(states),
        p(p),
        delta(delta),
        M(matrices),
        pass(pass),
        aPrev(states.Count(), 0.0),
        aNew(states.Count(), 0.0),
        failureZ(states.Dimensions(), kMissing) {}

  WalkEnd Run();

 private:
  // One step from start record `from` to the end point whose readings are
  // those of record `to`, at clocks t0 and t1.
  void Advance(size_t from, size_t to, double t0, double t1, const double* P, int endCode);
  // The end of a history reached by the step just made.
  void EndHistory(int endCode);
  static WalkEnd Stopped() {
    WalkEnd end;
    end.kind = WalkEnd::kStopped;
    return end;
  }
  WalkEnd Decreasing(WalkEnd::Kind kind, size_t record) const {
    WalkEnd end;
    end.kind = kind;
    end.age = R.age[record];
    return end;
  }

  const Records& R;
  const StateSpace& S;
  const Parameters& p;
  const double delta;
  StepMatrices& M;
  Pass& pass;
  std::vector<double> aPrev, aNew;
  std::vector<int> starts, ends;
  std::vector<double> m, omega, hazard;
  std::vector<double> failureZ;
  Step step;
  // c is the normaliser of the current step. g is the sum of aNew after a step, and it becomes the
  // next step's c.
  double c = 0, g = 1;
  // Log-likelihood of the open segment; false before the history's first restart.
  double segmentLog = 0;
  bool segmentOpen = false;
};

WalkEnd Walker::Run() {
  const size_t N = R.Size();
  size_t r = 0;
  while (r < N) {
    pass.HistoryStart();
    // Dropping the transient matrices here keeps matrices for short first gaps from piling up
    // across histories.
    M.DropTransient();
    std::fill(aPrev.begin(), aPrev.end(), 0.0);
    std::fill(aNew.begin(), aNew.end(), 0.0);
    c = 0;
    g = 1;
    segmentOpen = false;
    const size_t first = r++;
    const double base = R.age[first];
    // A first record that already ends the history makes a history without steps, and the next
    // record starts a new one.
    if (EndsHistory(R.code[first])) {
      pass.HistoryEnd(R.code[first], false);
      continue;
    }
    // The first positive gap fixes the history's step length; a fully
    // observed record at the start clock becomes the start point.
    size_t start = first;
    if (r >= N) {
      pass.HistoryEnd(0, false);
      break;
    }
    size_t end = r++;
    if (R.age[end] < R.age[first]) return Decreasing(WalkEnd::kDecreasingFirstGap, end);
    bool endedAtStart = false;
    // Records at the start age produce no step. The last fully observed one among them becomes the
    // start point, and an end code among them ends the history without a step.
    while (R.age[end] <= R.age[start]) {
      if (EndsHistory(R.code[end])) {
        endedAtStart = true;
        break;
      }
      if (r >= N) {
        pass.HistoryEnd(0, false);
        // Returning a default WalkEnd reports kDone.
        return {};
      }
      if (S.FullyObserved(R.Values(end))) start = end;
      const size_t next = r++;
      if (R.age[next] < R.age[end]) return Decreasing(WalkEnd::kDecreasingFirstGap, next);
      end = next;
    }
    if (endedAtStart) {
      pass.HistoryEnd(R.code[end], false);
      continue;
    }
    const double gap = R.age[end] - R.age[start];
    // The step length is min(gap, delta). With delta 1 and gap 0.25, each step of the history uses
    // a transient matrix for length 0.25. A gap of at least delta uses the delta matrix, which is
    // kept across histories.
    const bool onGrid = gap >= delta;

    for (;;) {
      // Look ahead: records at the end point's age are taken together.
      size_t endValues = end, nextStart = end;
      int endCode = EndsHistory(R.code[end]) ? R.code[end] : 0;
      bool haveNext = false;
      size_t nextEnd = 0;
      if (endCode == 0 && r < N) {
        size_t last = end, beforeLast = end;
        bool grouped = false;
        // All records at the end point's age are consumed here. An end code among them stops the
        // scan and supplies the end readings.
        while (r < N && R.age[r] == R.age[end]) {
          beforeLast = last;
          last = r++;
          grouped = true;
          if (EndsHistory(R.code[last])) {
            endCode = R.code[last];
            break;
          }
        }
        if (endCode != 0) {
          endValues = last;
        } else if (grouped) {
          // When the last record of the group is fully observed, the step ends in the states of
          // the record before it, and the last record restarts the next step. For records A then B
          // at age 5, with B fully observed, the step ends consistent with A and the next step
          // starts from B.
          endValues = S.FullyObserved(R.Values(last)) ? beforeLast : last;
          nextStart = last;
        }
        if (endCode == 0 && r < N) {
          if (R.age[r] < R.age[end]) return Decreasing(WalkEnd::kDecreasingLookAhead, r);
          nextEnd = r++;
          haveNext = true;
        }
      }

      // Clocks are measured from the history's first record, not from the current start point.
      const double t0 = R.age[start] - base, t1 = R.age[end] - base;
      const int interval = M.IntervalOf(t0);
      const double* P = nullptr;
      try {
        P = onGrid ? M.Of(interval, delta, true) : M.Of(interval, gap, false);
      } catch (const std::exception& e) {
        WalkEnd failed;
        failed.kind = WalkEnd::kNumerical;
        failed.message = e.what();
        return failed;
      }
      // Advance runs before the segment bookkeeping below, because it sets g and aNew, which the
      // close uses.
      Advance(start, endValues, t0, t1, P, endCode);
      if (pass.Stopped()) return Stopped();
      if (endCode != 0) {
        EndHistory(endCode);
        if (pass.Stopped()) return Stopped();
        break;
      }
      // When g is 0 the step adds nothing to segmentLog, and no close happens.
      if (g > 0) {
        segmentLog += std::log(g);
        // A fully observed next start cuts the segment: omega is this step's weights normalised by
        // g, before Advance restarts from that record.
        if (segmentOpen && S.FullyObserved(R.Values(nextStart))) {
          omega.resize(ends.size());
          for (size_t x = 0; x < ends.size(); ++x) omega[x] = aNew[ends[x]] / g;
          pass.Close(step, omega.data(), segmentLog, nullptr);
          if (pass.Stopped()) return Stopped();
        }
      }
      // The table has no record after this one, so the walk ends with the history.
      if (!haveNext) {  // the table ends inside the history
        pass.HistoryEnd(0, true);
        return {};
      }
      start = nextStart;
      end = nextEnd;
    }
  }
  return {};
}

void Walker::Advance(size_t from, size_t to, double t0, double t1, const double* P, int endCode) {
  const double* vs = R.Values(from);
  // A fully observed start has exactly one consistent state, so the segment restarts from weight 1
  // there, with c = 1 and segmentLog = 0.
  if (S.FullyObserved(vs)) {
    S.Consistent(vs, starts);
    for (const int j : ends) aPrev[j] = 0;  // the support of the last step
    aPrev[starts[0]] = 1;
    c = 1;
    segmentLog = 0;
    segmentOpen = true;
    pass.Restart(starts[0]);
  } else {
    // The swap makes the last step's weights the new aPrev, and c takes that step's total g.
    std::swap(aPrev, aNew);
    c = g;
    S.Consistent(vs, starts);
    pass.Carry();
  }
  g = 0;
  // Only the weights at these end states are written below, and only these are read by the closes.
  S.Consistent(R.Values(to), ends);

  const Powers before(t0 / p.tbar, p.beta), after(t1 / p.tbar, p.beta);
  step.t0 = t0;
  step.t1 = t1;
  step.interval = M.IntervalOf(t0);
  step.P = P;
  step.u0 = t0 / p.tbar;
  step.u1 = t1 / p.tbar;
  step.dU = after.U - before.U;
  step.dLU = after.LU - before.LU;
  step.dL2U = after.L2U - before.L2U;
  step.starts = &starts;
  step.ends = &ends;
  step.aPrev = aPrev.data();
  step.c = c;
  step.endCode = endCode;
  step.failureZ = nullptr;
  if (endCode == kRecordFailure) {
    const double* v = R.Values(to);
    // A covariate the failure record does not read stays +infinity, so EndHistory substitutes the
    // end state's own z there.
    for (int k = 0; k < S.Dimensions(); ++k) failureZ[k] = v[k] == kMissing ? kMissing : (v[k] - p.mean[k]) / p.sd[k];
    step.failureZ = failureZ.data();
  }
  pass.StepBegin(step);

  // S(i, j) = exp(-w f(i, j) dU) with the trapezoid f of the two scores.
  const int count = S.Count();
  const double exposure = p.w * step.dU;
  m.resize(starts.size());
  for (const int j : ends) {
    double D = 0;
    for (size_t x = 0; x < starts.size(); ++x) {
      const int i = starts[x];
      const double a = aPrev[i];
      const double pij = P[static_cast<size_t>(i) * count + j];
      // m[x] is zeroed rather than skipped, so it stays aligned with starts for EndState.
      if (a == 0 || pij == 0) {
        m[x] = 0;
        continue;
      }
      m[x] = a * pij * std::exp(-exposure * S.Risk(i, j));
      D += m[x];
    }
    // With c = 0.5 and D = 0.2, the weight is 0.4. A zero normaliser gives weight 0.
    aNew[j] = c > 0 ? D / c : 0.0;
    g += aNew[j];
    if (D > 0) pass.EndState(step, j, m.data(), D);
  }
}

// h(j) = w beta u1^(beta-1) exp(sum_k gamma'_k zf_k(j)).
void Walker::EndHistory(int endCode) {
  // Without a failure, total is g, and omega is aNew normalised by it. With a failure, each end
  // weight is multiplied by h(j), and total becomes their sum.
  omega.resize(ends.size());
  double total = g;
  const double* h = nullptr;
  if (endCode == kRecordFailure) {
    // With beta = 1 the baseline is just w, because the u1 power is u1^0.
    const double baseline = p.w * p.beta * std::exp((p.beta - 1) * std::log(step.u1));
    hazard.resize(ends.size());
    total = 0;
    for (size_t x = 0; x < ends.size(); ++x) {
      const double* z = S.Z(ends[x]);
      double score = 0;
      for (int k = 0; k < S.Dimensions(); ++k) score += p.gamma[k] * (failureZ[k] == kMissing ? z[k] : failureZ[k]);
      hazard[x] = baseline * std::exp(score);
      total += aNew[ends[x]] * hazard[x];
    }
    h = hazard.data();
  }
  // The final step's total enters the log-likelihood here instead of at the g > 0 branch in Run,
  // which the end step skips.
  if (segmentOpen && total > 0) {
    for (size_t x = 0; x < ends.size(); ++x) omega[x] = aNew[ends[x]] * (h ? h[x] : 1.0) / total;
    pass.Close(step, omega.data(), segmentLog + std::log(total), h);
  }
  pass.HistoryEnd(endCode, true);
}

}  // namespace

WalkEnd Walk(const Records& records, const StateSpace& states, const Parameters& p, double delta,
             StepMatrices& matrices, Pass& pass) {
  ClearUpperVectorState();
  // The Walker holds only references to the arguments and lives for this call alone.
  return Walker(records, states, p, delta, matrices, pass).Run();
}

}  // namespace incomplete
