/*
 * Implements what the decision models share: the cost inputs, the report texts, the storage, the
 * dialog hooks installed by the windows, and the objective formulas. It also holds the
 * plain-Weibull conditional reliability computations: remaining life, failure-probability tables,
 * probability intervals, and density and distribution points. All of these go through R(a, logPsi,
 * length) with the eta and beta that SetStatModel last copied.
 */
#include "corelib/decision/OptModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/decision/IntervalTexts.h"
#include "corelib/stat/StatModel.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

IMPLEMENT_DYNAMIC(OptModel, serial::Object)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn200 = 5.298317366548036;

// A function-local static holds the installed editor. It is null until SetParameterEditor runs,
// and EditGeneralData answers false meanwhile.
OptModel::ParameterEditor& Editor() {
  static OptModel::ParameterEditor editor = nullptr;
  return editor;
}

}  // namespace

// Non-positive, NaN and infinite values are returned unchanged. Below 1, the 1e-12 nudge keeps a
// quotient that comes out just under a whole digit (0.03 / 0.01) on that digit. Above 1, for
// 1234.5: rounding gives 1235, which has 4 digits, so there are 2 halvings; 1235 -> 124 -> 12, and
// 12 x 100 = 1200.
double OptModel::RoundSpacing(double g) {
  if (!(g > 0) || !std::isfinite(g)) return g;
  if (g < 1) {
    const double unit = std::pow(10.0, std::floor(std::log10(g)));
    return std::floor(g / unit * (1 + 1e-12)) * unit;
  }
  double r = std::round(g);
  int digits = 0;
  for (double x = r; x >= 1; x = std::floor(x / 10)) ++digits;
  const int halves = digits / 2;
  for (int i = 0; i < halves; ++i) r = std::floor(r / 10 + 0.5);
  return r * std::pow(10.0, halves);
}

// Every tool index starts at -1 until RegisterGraphTools runs.
OptModel::OptModel(unsigned char version) : m_version(version), m_sampleWorkingAge(kInf) {
  std::fill(std::begin(m_tools), std::end(m_tools), -1);
}

// For objective 5, GetCAK writes CPO and CFO through its pointers and returns K_eff. Other
// objectives keep the zero defaults.
OptModel::RptCostCmpParameters::RptCostCmpParameters(const OptModel& model) {
  switch (model.m_objective) {
    case DMT_BASIC_COST:
    case DMT_BASIC_AVAILABILITY:
      preventiveCost = model.m_C;
      extraFailureCost = model.m_K;
      failureCost = model.m_C + model.m_K;
      break;
    case DMT_COST_AND_AVAILABILITY:
      extraFailureCost = model.GetCAK(&failureCost, &preventiveCost, true);
      break;
    default:
      break;
  }
}

void OptModel::SetCostAndDowntime(double cp, double cf, double tp, double tf, double ap, double af) {
  m_Cp = cp;
  m_Cf = cf;
  m_Tp = tp;
  m_Tf = tf;
  m_Ap = ap;
  m_Af = af;
}

void OptModel::SetTexts(const char* projectTitle, const char* modelName, const char* description,
                        const char* timeUnit, const char* costUnit) {
  // A null pointer becomes an empty string, except for the cost unit, which a null leaves as it
  // was.
  m_projectTitle = projectTitle ? projectTitle : "";
  m_modelName = modelName ? modelName : "";
  m_description = description ? description : "";
  m_timeUnit = timeUnit ? timeUnit : "";
  if (costUnit) m_costUnit = costUnit;
}

void OptModel::SetChanged(bool changed) {
  m_changed = changed;
  if (changed && m_statModel) m_statModel->SetChanged(1);
}

void OptModel::SetStatModel(StatModel* model) {
  m_statModel = model;
  if (model) {
    m_eta = model->Eta();
    m_beta = model->Beta();
  }
}

bool OptModel::EditGeneralData() { return Editor() ? Editor()(*this) : false; }

namespace {
OptModel::CurrentValuesAsker& Asker() {
  static OptModel::CurrentValuesAsker asker = nullptr;
  return asker;
}
}  // namespace

// The previous asker is returned so that a caller can restore it.
OptModel::CurrentValuesAsker OptModel::SetCurrentValuesAsker(CurrentValuesAsker asker) {
  const CurrentValuesAsker previous = Asker();
  Asker() = asker;
  return previous;
}

OptModel::CurrentValuesAsker OptModel::GetCurrentValuesAsker() { return Asker(); }

OptModel::ParameterEditor OptModel::SetParameterEditor(ParameterEditor editor) {
  const ParameterEditor previous = Editor();
  Editor() = editor;
  return previous;
}

void OptModel::Save() {
  if (m_statModel && m_document) m_document->Save();
}

// The preventive part (1 - Q) c / W is capped at 10 LimesFI; for example, LimesFI 5 caps it at 50.
double OptModel::CostPrevCA(double x, double c, double k) {
  const double cap = 10 * m_limesFI;
  const double w = W(x, k);
  const double q = Q(x, k);
  const double p = (1 - q) * c / w;
  return p < cap ? p : cap;
}

double OptModel::CostFailCA(double x, double c, double k) {
  const double cap = 10 * m_limesFI;
  const double w = W(x, k);
  const double q = Q(x, k);
  // The test uses the same uncapped preventive part as CostPrevCA, so both functions agree on
  // which points are capped.
  return (1 - q) * c / w < cap ? q * c / w : 0;
}

// For example, Cf 100, Af 10 and Tf 2 give CFO 120, and Cp 50, Ap 10 and Tp 1 give CPO 60. With an
// MTTF of 100, K_eff = (101 x 120 - 102 x 60) / 100 = 60.
double OptModel::GetCAK(double* cfo, double* cpo, bool withK) const {
  const double failure = m_Af * m_Tf + m_Cf;
  const double preventive = m_Ap * m_Tp + m_Cp;
  if (cfo) *cfo = failure;
  if (cpo) *cpo = preventive;
  if (!withK) return kInf;
  return ((m_mttf + m_Tp) * failure - (m_Tf + m_mttf) * preventive) / m_mttf;
}

double OptModel::ObjectivePerK(double W, double Q, double kPrime, double cpo, double cfo) const {
  double value = kInf;
  if (m_objective == DMT_COST_AND_AVAILABILITY)
    value = (cpo + (cfo - cpo) * Q) / (kPrime * (W + m_Tp + (m_Tf - m_Tp) * Q));
  else
    value = (m_C + m_K * Q) / (m_K * W);
  // A NaN or negative value (such as 0/0 at W 0) becomes +infinity, so it ranks worst.
  return std::isnan(value) || value < 0 ? kInf : value;
}

double OptModel::R(int k, const char* state, double length, double step, double offset) const {
  // A null state or no bound statistical model gives logPsi 0, the plain Weibull reliability.
  const double logPsi = m_statModel && state ? m_statModel->LogPsi(state) : 0;
  return R(k * step + offset, logPsi, length);
}

// The log of the cumulative hazard is ln((a + L)^beta - a^beta) - beta ln eta. From age 0, lnRatio
// is -infinity, so the first term is ln 1 = 0. With beta 1 the hazard is L / eta. At e = 5.5 the
// cumulative hazard is about 245, so 0 is returned directly.
double OptModel::R(double a, double logPsi, double length) const {
  if (length <= 0) return 1;
  double e;
  if (m_beta != 1) {
    // ln(1 - (a / (a + L))^beta) without cancellation for short steps.
    const double lnRatio = a > 0 ? -std::log1p(length / a) : -kInf;
    e = std::log(-std::expm1(m_beta * lnRatio)) + m_beta * std::log((a + length) / m_eta) + logPsi;
  } else {
    e = std::log(length / m_eta) + logPsi;
  }
  if (e >= 5.5) return 0;
  return std::exp(-std::exp(e));
}

double OptModel::Density_A(double a) const {
  // This solves R(a, 0, x) = 1/200: ((a + x) / eta)^beta = (a / eta)^beta + ln 200.
  return m_eta * std::pow(std::pow(a / m_eta, m_beta) + kLn200, 1 / m_beta) - a;
}

OptModel::Dim2 OptModel::Cal_RULandStdDev4SW(double a) const {
  // The median lies 50 steps of d past a, and the loop runs at most 2000 steps. It stops early
  // once a pair adds less than 1e-8 of both sums.
  const double median = m_eta * std::pow(std::pow(a / m_eta, m_beta) + kLn2, 1 / m_beta);
  const double d = (median - a) / 50;
  // Simpson's rule: S is half the sum 1 + 4 R1 + 2 R2 + ..., P the same for i Ri.
  double S = 0.5, P = 0;
  double oddR = 0, oddIR = 0;
  for (int i = 1; i <= 2000; ++i) {
    const double r = R(a, 0, i * d);
    if (i % 2 == 1) {
      oddR = 2 * r;
      oddIR = 2 * i * r;
      continue;
    }
    const double addS = oddR + r;
    const double addP = oddIR + i * r;
    S += addS;
    P += addP;
    if (i == 2000) break;
    if (addS <= 1e-8 * S && addP <= 1e-8 * P) break;
  }
  // Both values are in steps of d. The mean is (2/3) S, and E[T^2] = 2 x (integral of t R) is
  // (4/3) P. Their difference is the variance, clamped at 0 against rounding.
  const double mean = 2.0 / 3.0 * S;
  return {mean * d, d * std::sqrt(std::max(0.0, 4.0 / 3.0 * P - mean * mean))};
}

std::vector<OptModel::Dim2> OptModel::Cal_CPFtable_Values4SW(double a, double interval) const {
  std::vector<Dim2> points;
  points.push_back({a, 0});
  // For example, an interval of 100 gives a spacing of RoundSpacing(5.26) = 5. The ages are then 5
  // to 95, plus the end at 100, for 21 points. When the spacing rounds up, the loop stops before
  // the interval.
  const double s = RoundSpacing(interval / 19);
  for (int i = 1; i <= 19; ++i) {
    const double t = i * s;
    // The first spaced point is kept even when it lies past the interval.
    if (i > 1 && !(t < interval)) break;
    points.push_back({a + t, 1 - R(a, 0, t)});
  }
  points.push_back({a + interval, 1 - R(a, 0, interval)});
  return points;
}

void OptModel::ProbabilityIntervals4SW(const double& a, const Dim2& rul,
                                       std::vector<std::vector<std::string>>& tableA,
                                       std::vector<std::vector<std::string>>& tableB, bool percent) const {
  const double b = std::pow(a / m_eta, m_beta);
  const double mean = a + rul.x;
  const double sd = rul.y;
  using namespace interval_texts;
  tableA.resize(kRows);
  tableB.resize(kRows);
  for (int r = 0; r < kRows; ++r) {
    const double p = kLevels[r];
    // The equal-tails ends leave (1 - p) / 2 of the remaining probability on either side:
    // conditional reliability (1 + p) / 2 at the lower end and (1 - p) / 2 at the upper end.
    const double lower = m_eta * std::pow(std::log(2 / (1 + p)) + b, 1 / m_beta);
    const double upper = m_eta * std::pow(std::log(2 / (1 - p)) + b, 1 / m_beta);
    tableA[r] = {kLevelTexts[r], Interval(lower, upper)};
    const double k = kFactors[r];
    // The lower end never lies before the working age. q is the probability of failing between L
    // and U, given survival to a.
    const double L = std::max(a, mean - k * sd);
    const double U = mean + k * sd;
    const double q = R(a, 0, L - a) - R(a, 0, U - a);
    tableB[r] = {MeanPlusMinus(mean, k, sd), Interval(L, U), Probability(q, percent)};
  }
}

std::vector<OptModel::Dim2> OptModel::CndDensityPoints4SW(double a) const {
  // H spreads the 100 steps over the age span within which failure has probability 199/200; the
  // density is scaled by H.
  const double H = Density_A(a);
  const double e = H / 100;
  std::vector<Dim2> points(101);
  points[0] = {0, 1};
  const bool cut = CndDensityCut4SW(a);
  for (int i = cut ? 1 : 0; i <= 100; ++i) {
    const double x = a + i * e;
    points[i] = {x, R(a, 0, i * e) * (m_beta / m_eta) * std::pow(x / m_eta, m_beta - 1) * H};
  }
  if (!cut) return points;
  // From age 0 the curve starts where the scaled density comes down to 1.
  for (int i = 1; i < 100; ++i) {
    if (points[i].y > 1) continue;
    const Dim2 p = points[i], q = points[i + 1];
    // The crossing with y = 1 is taken on the line through points i and i + 1 and stored at i - 1.
    // The erase then drops the points between (0, 1) and that crossing.
    if (q.y != p.y) points[i - 1] = {p.x + (q.x - p.x) * (1 - p.y) / (q.y - p.y), 1};
    if (i > 1) points.erase(points.begin() + 1, points.begin() + (i - 1));
    break;
  }
  return points;
}

std::vector<OptModel::Dim2> OptModel::CndDistributionPoints4SW(double a, double interval) const {
  std::vector<Dim2> points{{a, 0}};
  double t = 0;
  for (int k = 1; k <= 19; ++k) {
    // The steps are summed, so the last point falls at a + interval up to rounding.
    t += interval / 19;
    points.push_back({a + t, 1 - R(a, 0, t)});
  }
  return points;
}

void OptModel::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    // Storing writes the policy byte first; loading starts at the objective, because its caller
    // has already read that byte.
    ar << static_cast<std::uint8_t>(m_policy) << static_cast<std::uint8_t>(m_objective);
    ar << m_C << m_K << m_mttf << m_limesFI << m_policyValue << m_optimumArg;
    ar << m_costUnit;
    ar << m_valid << m_changed << m_optimized << m_generalData;
    ar << m_optimumFi;
    if (m_objective == DMT_COST_AND_AVAILABILITY || m_objective == DMT_AVAILABILITY_AND_COST)
      ar << m_Cp << m_Cf << m_Tp << m_Tf << m_Ap << m_Af;
    return;
  }
  std::uint8_t objective = 0;
  ar >> objective;
  m_objective = static_cast<DecModelType>(objective);
  ar >> m_C >> m_K >> m_mttf >> m_limesFI >> m_policyValue >> m_optimumArg;
  ar >> m_costUnit;
  ar >> m_valid >> m_changed >> m_optimized >> m_generalData;
  // The optimum value exists from version 2 on, and the objective 5 and 6 inputs from version 3
  // on.
  if (m_version >= 2) ar >> m_optimumFi;
  if (m_version >= 3 && (m_objective == DMT_COST_AND_AVAILABILITY || m_objective == DMT_AVAILABILITY_AND_COST))
    ar >> m_Cp >> m_Cf >> m_Tp >> m_Tf >> m_Ap >> m_Af;
  // A stored 1e100 reads back as +infinity, which means replacement at failure only.
  if (m_version >= 2 && m_optimumArg == 1e100) m_optimumArg = kInf;
}

bool Valid(const OptModel* model) { return model != nullptr && model->m_valid; }
bool Optimized(const OptModel* model) { return model != nullptr && model->m_optimized; }
DecModelType Strategy(const OptModel* model) { return model != nullptr ? model->m_objective : DMT_NONE; }

void SetBuilt(OptModel& model, bool valid, bool optimized) {
  model.m_valid = valid;
  model.m_optimized = optimized;
}
