// The replacement decision for one unit of a built proportional-hazards
// decision model.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "corelib/data/DataLayerUi.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/sys/Format.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

const char* const kImmediately = "Intervene immediately.";
const char* const kDontIntervene = "Don't intervene.";

}  // namespace

// The policy value over KPrime is the hazard threshold d used by ReplacementTime and the W and Q
// recursion.
double OptModelPH::OptimalThreshold() const { return m_policyValue / KPrime(); }

// Runs the recursion from age with no time limit (DBL_MAX). A failed recursion gives infinity.
double OptModelPH::ExpectedTimeToRepl(double d, double age, const HyperIndex& state) {
  SetupReplacementTimes(d, age);
  double W = kInf, Q = 0;
  if (!WQFunctions(W, Q, d, false, true, age, state, DBL_MAX)) return kInf;
  return W;
}

double OptModelPH::CalculateTimeRest(double age, const HyperIndex& state) {
  const double d = OptimalThreshold();
  const double I = m_inspInterval;
  SetupReplacementTimes(DBL_MAX, age);
  // v(t) = Q(t) - d W(t): what running on for t adds up to, against the
  // threshold; its smallest value over the next interval, at tenths.
  double v[12] = {0};
  // For example, I = 10 samples the ages age + 1, ..., age + 10. v[0] and v[11] stay 0 as the end
  // neighbours.
  for (int i = 1; i <= 10; ++i) {
    double W = 0, Q = 0;
    WQFunctions(W, Q, DBL_MAX, false, true, age, state, age + i * I / 10);
    v[i] = Q - d * W;
  }
  double smallest = 0, left = 0;
  int m = 0;
  for (int i = 1; i <= 10; ++i) {
    // The comparison uses <=, so the latest of equal minima wins. Nothing at or below 0 leaves m =
    // 0.
    if (v[i] <= smallest) {
      smallest = v[i];
      m = i;
      left = v[i - 1];
    }
  }
  // A minimum at the last sample returns 1.1 I, past the interval. No minimum at or below 0
  // returns I / 20.
  if (m == 10) return I + I / 10;
  if (m == 0) return I / 20;
  // a and b are the rises to the right and left of the minimum, and the weight f = a / (a + b)
  // shifts the estimate within half a step. For example, m = 3, a = 1 and b = 3 give (3.5 * 0.75 +
  // 2.5 * 0.25) I / 10 = 3.25 I / 10.
  const double a = v[m + 1] - smallest;
  const double b = left - smallest;
  const double s = a + b;
  if (s <= 1e-30) return m * I / 10;
  const double f = a / s;
  return ((m + 0.5) * (1 - f) + (m - 0.5) * f) * I / 10;
}

// Returns 1 to replace now, 2 to replace within the next inspection interval and 3 otherwise, and
// stores the code and its text on the model. The wait cursor and KeepRun exist only when times are
// wanted, and both end on return.
int OptModelPH::ReplacementDecision(double age, double z, double& timeRest, int& wholeIntervals, double& expected,
                                    HyperIndex state, bool wantTimes) {
  // The expected times take several runs of the recursion.
  std::optional<DataLayerWaitCursor> wait;
  std::optional<KeepRun> keep;
  if (wantTimes) {
    wait.emplace();
    keep.emplace(*this);
  }
  const double d = OptimalThreshold();
  const double I = m_inspInterval;
  int code = 3;
  std::string text = kDontIntervene;
  // Below the minimum preventive age no replacement is decided, and timeRest and wholeIntervals
  // keep their values.
  if (m_minPrev > age) {
    expected = wantTimes ? ExpectedTimeToRepl(d, age, state) : kInf;
  } else {
    double r = ReplacementTime(d, z) - age;
    timeRest = r;
    wholeIntervals = static_cast<int>(std::clamp(std::trunc(r / I), -2147483647.0, 2147483647.0));
    if (m_beta >= 1) {
      // With beta >= 1 the hazard rises with age, so the border age lies ahead while r > 0 and is
      // reached once r <= 0.
      if (r <= 0) {
        code = 1;
        expected = 0;
      } else if (!wantTimes) {
        expected = kInf;
        // The optimal policy replaces when the hazard reaches the
        // threshold: within this interval, whether or not the expected
        // times are asked for.
        if (r < I) {
          code = 2;
          text = sys::strprintf("Replace after %lg %s", r, m_timeUnit.c_str());
        }
      } else {
        const double toReplacement = ExpectedTimeToRepl(d, age, state);
        const double rest = CalculateTimeRest(age, state);
        timeRest = rest;
        // Code 2 needs both the border age and the refined rest to fall inside the interval.
        if (r < I && rest < I) {
          code = 2;
          text = sys::strprintf("Replace after %lg %s", rest, m_timeUnit.c_str());
        }
        expected = std::max(rest, toReplacement);
      }
    } else if (r >= 0) {
      code = 1;
      expected = 0;
    } else if (wantTimes) {
      const double rest = CalculateTimeRest(age, state);
      timeRest = rest;
      expected = std::max(ExpectedTimeToRepl(d, age, state), rest);
    } else {
      expected = kInf;
    }
  }
  if (code == 1) text = kImmediately;
  m_decisionCode = code;
  m_decisionText = text;
  return code;
}

bool OptModelPH::ReplacementDecision(double& expected, std::string& unitText, std::pair<bool, bool>& options) {
  // Fails unless there is a statistical model, the model is optimized, and a current-values asker
  // exists and supplies values.
  if (!m_statModel || !Optimized(this) || !GetCurrentValuesAsker()) return false;
  CurrentValues values;
  values.values.assign(m_statModel->NCov(), 0.0);
  if (!GetCurrentValuesAsker()(*this, values)) return false;
  unitText = values.ident;
  HyperIndex state = GetHyperIndex();
  m_currentZ = 0;
  m_currentValues.assign(m_statModel->NCov(), 0.0);
  // The loop stops at the shorter of the covariates and the supplied values, so covariates without
  // a value stay 0 in z, m_currentValues and state. Each covariate's band index goes into state.
  for (int i = 0; i < m_statModel->NCov() && i < static_cast<int>(values.values.size()); ++i) {
    Covar& c = m_statModel->Covariates()[i];
    const double x = values.values[i];
    m_currentValues[i] = x;
    m_currentZ += c.gamma * x;
    state[i] = static_cast<char>(TransitionModel::FindIx(c.Bands(), x));
  }
  m_sampleWorkingAge = values.age;
  options = {values.calculateTime, values.reportRisk};
  int intervals = m_sampleIntervals;
  const int code = ReplacementDecision(values.age, m_currentZ, m_sampleTimeRest, intervals, expected, state,
                                       options.first);
  m_sampleIntervals = intervals;
  // The decision text is rewritten here with the unit in brackets and a full stop.
  if (code == 1)
    m_decisionText = kImmediately;
  else if (code == 2)
    m_decisionText = sys::strprintf("Replace after %lg [%s].", m_sampleTimeRest, m_timeUnit.c_str());
  else
    m_decisionText = kDontIntervene;
  return true;
}
