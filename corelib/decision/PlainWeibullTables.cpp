// The text tables of the plain Weibull decision model: its parameters and
// the summary of its cost analysis, the parameters of its sensitivity
// pages and the rows of its sensitivity tables; with the parts of the base
// they use (the cost and downtime table, the ratio limit of objective 5).
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/ReportTables.h"
#include "platform/draw/Gdi.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

using namespace report_tables;

namespace {

// Writes the report tables of the plain Weibull replacement model: its parameters, its
// cost-analysis summary and its sensitivity rows. The base helpers turn a hazard-ratio type into
// the model's own ratio, the failure values at another ratio and the ratio limit of the
// cost-and-availability objective. Tables are filled with tab-separated rows through Put and Text,
// or with chained CellWriter calls written in the order of the header's columns. The sensitivity
// fills find the optimum at each ratio with step messages silenced by QuietSteps. They set
// m_undefinedCells from the cells they wrote and return the limit.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The report's line unit: twice it is the height of a parameter line.
constexpr int kLine = 120;
// The table font size.
constexpr int kTableFont = 100;

// Adds `e` to `column` and gives it back.
template <class T>
T* Append(Vis2Column* column, std::unique_ptr<T> e) {
  T* raw = e.release();
  column->Add(raw);
  return raw;
}

}  // namespace

// --- Parts of the base ---

double OptModel::GetOptRatio(HAZARD_RATIO_TYPE type) const {
  // Both basic objectives use (C + K) / C, so C = 100 and K = 400 give 5. An unknown objective or
  // type gives infinity.
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) return (m_C + m_K) / m_C;
  if (m_objective != DMT_COST_AND_AVAILABILITY) return kInf;
  switch (type) {
    case HRT_FIXED_COST:
      return m_Cf / m_Cp;
    case HRT_DOWNTIME:
      return m_Tf / m_Tp;
    case HRT_DOWNTIME_COST:
      return m_Af / m_Ap;
    default:
      return kInf;
  }
}

// Only the out-parameter of the given type changes, so callers seed all three with the model's
// values first. For example, m_Cp = 200 and r = 3 give cf = 600, and HRT_NONE changes nothing.
void OptModel::GetFailureValue(double r, double& cf, double& tf, double& af, HAZARD_RATIO_TYPE type) const {
  if (type == HRT_FIXED_COST) cf = m_Cp * r;
  if (type == HRT_DOWNTIME) tf = m_Tp * r;
  if (type == HRT_DOWNTIME_COST) af = m_Ap * r;
}

// M is m_mttf and x the replacement total from GetCAK. Wear-out or PHM_POLICY divide by m_Tp + M,
// otherwise by m_Tp alone. sign is written only for downtime, so other types leave the caller's
// value. A negative limit becomes 0, and so does an unknown type. Example without wear-out: m_Cf =
// 10, M = 100, x = 2, m_Tp = 10, m_Af = 1 give sign -0.8 and limit -10 / -8 = 1.25.
double OptModel::TempRatioLimit(double cpo, double& sign, HAZARD_RATIO_TYPE type) const {
  const double M = m_mttf, x = cpo;
  double L = 0;
  if (m_policy == PHM_POLICY || m_beta > 1) {
    switch (type) {
      case HRT_FIXED_COST:
        L = ((m_Tf + M) * x / (m_Tp + M) - m_Af * m_Tf) / m_Cp;
        break;
      case HRT_DOWNTIME_COST:
        L = ((m_Tf + M) * x / (m_Tp + M) - m_Cf) / (m_Ap * m_Tf);
        break;
      case HRT_DOWNTIME:
        sign = x / (m_Tp + M) - m_Af;
        L = sign == 0 ? kInf : (m_Cf - M * x / (m_Tp + M)) / (sign * m_Tp);
        break;
      default:
        return 0;
    }
  } else {
    switch (type) {
      case HRT_FIXED_COST:
        L = ((M + m_Tf) * x / m_Tp - m_Af * m_Tf) / m_Cp;
        break;
      case HRT_DOWNTIME_COST:
        L = ((M + m_Tf) * x / m_Tp - m_Cf) / (m_Ap * m_Tf);
        break;
      case HRT_DOWNTIME:
        sign = x / m_Tp - m_Af;
        if (sign == 0)
          L = m_Cf - M * x / m_Tp < 0 ? 0 : kInf;
        else
          L = (m_Cf - M * x / m_Tp) / (sign * m_Tp);
        break;
      default:
        return 0;
    }
  }
  return L < 0 ? 0 : L;
}

// Five columns by three rows. The header is kTableFont * 5 / 2 = 250 high and values are 200. The
// failure row shows "Variable" for the varied quantity and its total; HRT_NONE lists every value
// with the failure total from GetCAK.
std::unique_ptr<Vis2TextTable> OptModel::CreateCostAndDowntimeParametersTable(Vis2Tools* tools,
                                                                             HAZARD_RATIO_TYPE varied) const {
  auto table = std::make_unique<Vis2TextTable>(5, 3);
  const int widths[] = {1100, 1100, 1700, 1700, 700};
  const int lines = Pen(tools, "Table Lines");
  for (int c = 0; c < 5; ++c) {
    table->SetStyle(c, c, 0, 0,
                    Prototype(widths[c], kTableFont * 5 / 2, Font(tools, "Table Headings"), 5, lines,
                              Color(tools, "Table Heading")));
    table->SetStyle(c, c, 1, 2, Prototype(widths[c], 2 * kTableFont, Font(tools, "Table Values"), 5, lines));
  }
  const char* cost = m_costUnit.c_str();
  const char* time = m_timeUnit.c_str();
  Put(*table, 0, 0,
      Text("Group\tFixed Cost [%s]\tDowntime Duration [%s]\tDowntime Cost [%s/%s]\tTotal [%s]", cost, time, cost,
           time, cost));
  double cfo = 0, cpo = 0;
  GetCAK(&cfo, &cpo, false);
  Put(*table, 0, 1, Text("Replacement\t%lg\t%lg\t%lg\t%lg", m_Cp, m_Tp, m_Ap, cpo));
  switch (varied) {
    case HRT_FIXED_COST:
      Put(*table, 0, 2, Text("Failure\tVariable\t%lg\t%lg\tVariable", m_Tf, m_Af));
      break;
    case HRT_DOWNTIME:
      Put(*table, 0, 2, Text("Failure\t%lg\tVariable\t%lg\tVariable", m_Cf, m_Af));
      break;
    case HRT_DOWNTIME_COST:
      Put(*table, 0, 2, Text("Failure\t%lg\t%lg\tVariable\tVariable", m_Cf, m_Tf));
      break;
    default:
      Put(*table, 0, 2, Text("Failure\t%lg\t%lg\t%lg\t%lg", m_Cf, m_Tf, m_Af, cfo));
      break;
  }
  table->SetSize(draw::Size(6000, 0));
  return table;
}

// --- The cost-analysis tables ---

namespace {

// Any policy other than block replacement is printed as age replacement.
const char* PolicyRow(AGE_BASED_POLICY policy) {
  return policy == BLOCK_REPLACEMENT ? "Age-Based Policy:\tBlock Replacement" : "Age-Based Policy:\tAge Replacement";
}

}  // namespace

// Collects the figures of the optimum at m_optimumArg for the summary table.
OptModelSW::Figures OptModelSW::SummaryFigures() {
  Figures f;
  f.phi = m_policyValue;
  f.L = m_limesFI;
  f.T = m_optimumArg;
  // The block policy's figures belong to its optimal interval itself.
  f.W = WOfTime(m_optimumArg);
  f.Q = QOfTime(m_optimumArg);
  f.P = CostPrev(m_optimumArg);
  f.F = CostFail(m_optimumArg);
  return f;
}

// The last row is filled first because its text does not depend on the objective. Rows 1 to 3 are
// written after Append through the table reference taken beforehand. An infinite optimum reads
// "Replace At Failure Only", and for the cost-and-availability objective a zero optimum reads "Do
// Not Operate".
void OptModelSW::AddReportFITable1(Vis2Tools* tools, Vis2Column* column) {
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  const int rows = five ? 3 : 5;
  auto owned = ParameterTable(tools, rows);
  Vis2TextTable& table = *owned;
  Put(table, 0, 0, PolicyRow(m_policy));
  const char* t = m_timeUnit.c_str();
  const int last = rows - 1;
  if (m_policy == BLOCK_REPLACEMENT) {
    Put(table, 0, last,
        std::isinf(m_optimumArg) ? Text("Optimal Block Replacement Interval [%s]:\tReplace At Failure Only", t)
                                 : Text("Optimal Block Replacement Interval [%s]:\t%lg", t, m_optimumArg));
  } else if (five && m_optimumArg == 0) {
    Put(table, 0, last, Text("Optimal Preventive Replacement Time [%s]:\tDo Not Operate", t));
  } else {
    Put(table, 0, last,
        std::isinf(m_optimumArg) ? Text("Optimal Preventive Replacement Time [%s]:\tReplace At Failure Only", t)
                                 : Text("Optimal Preventive Replacement Time [%s]:\t%lg", t, m_optimumArg));
  }
  Append(column, std::move(owned));
  Put(table, 0, 1, ObjectiveRow(m_objective));
  if (m_objective == DMT_BASIC_COST) {
    Put(table, 0, 2, Text("Preventive Replacement cost (C) [%s]:\t%lg", m_costUnit.c_str(), m_C));
    Put(table, 0, 3, Text("Failure Replacement cost (C+K) [%s]:\t%lg", m_costUnit.c_str(), m_C + m_K));
  } else if (m_objective == DMT_BASIC_AVAILABILITY) {
    Put(table, 0, 2, Text("Preventive Downtime [%s]:\t%lg", t, m_C));
    Put(table, 0, 3, Text("Failure Downtime [%s]:\t%lg", t, m_C + m_K));
  } else if (five) {
    column->Add(new Vis2Text("Cost and Downtime Parameters", draw::Rect(0, 0, 5999, 279), Font(tools, "Report Title"),
                             5));
    Append(column, CreateCostAndDowntimeParametersTable(tools, HRT_NONE));
  }
}

void OptModelSW::AddSummaryOfCostAnalysis(Vis2Tools* tools, Vis2Column* column) {
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  const std::string u = CostRateUnit();
  const char* uc = u.c_str();
  std::string head;
  if (m_objective == DMT_BASIC_COST)
    head = Text("Cost\n%s\tPreventive\nRepl. Cost\n%s\tFailure\nRepl. Cost\n%s\tPrev.\nRepl.\n[%%]\tFailure\nRepl.\n[%%]"
                "\tExpected\nTime Between\nReplacements",
                uc, uc, uc);
  else if (m_objective == DMT_BASIC_AVAILABILITY)
    head = Text("Availability\n[%%]\tPreventive\nDowntime\n[%%]\tFailure\nDowntime\n[%%]\tPrev.\nRepl.\n[%%]\tFailure\n"
                "Repl.\n[%%]\tExpected\nTime Between\nReplacements");
  else
    head = Text(" \nCost %s\nAvailability [%%]\tPreventive\nRepl. Cost %s\nDowntime [%%]\tFailure\nRepl. Cost %s\n"
                "Downtime  [%%]\tPrev.\nRepl.\n[%%]\tFailure\nRepl.\n[%%]\tExpected\nTime Between\nReplacements",
                uc, uc, uc);
  Vis2Column* box = nullptr;
  Vis2TextTable& table = StartCostSummary(tools, column, head, box);

  // Row 1 is the optimum, row 2 the policy of replacing at failure only, and row 3 their
  // difference. Each chained call writes the next column.
  bool undefined = false;
  CellWriter optimal(table, 1, 1, &undefined), failure(table, 1, 2, &undefined), saving(table, 1, 3, &undefined);
  const Figures f = SummaryFigures();
  const double L = f.L, mttf = m_mttf, C = m_C, K = m_K;
  // For the cost-and-availability objective an optimum exists only with wear-out, m_beta > 1.
  const bool optimum = five ? m_beta > 1 : HasOptimalReplacement();
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
    if (m_objective == DMT_BASIC_COST) {
      if (optimum) {
        optimal("%lg", f.phi)("%lg\n(%.1lf%s)", f.P, 100 * f.P / f.phi, "%")("%lg\n(%.1lf%s)", f.F,
                                                                              100 * f.F / f.phi, "%");
        failure("%lg", L)("0\n(0.0 %%)")("%lg\n(100 %s)", L, "%");
        // Cost savings are failure-only minus optimal. With L = 10 and phi = 8 the first cell
        // reads 2 (20.0 %).
        saving("%lg\n(%.1lf %s)", L - f.phi, 100 * (L - f.phi) / L, "%")("%lg", -f.P)("%lg", L - f.F);
      } else {
        optimal("%lg", L)("0\n(0.0 %%)")("%lg\n(100 %s)", L, "%");
        failure("%lg", L)("0\n(0.0 %%)")("%lg\n(100 %s)", L, "%");
        saving("0\n(0.0%%)")("0")("0");
      }
    } else {
      // Availability in percent when running to failure: L = 0.25 gives 80.
      const double aL = 100 / (L + 1);
      if (optimum) {
        const double a = 100 / (f.phi + 1);
        const double S = f.P + 1 + f.F, pd = 100 * f.P / S, fd = 100 * f.F / S;
        optimal("%.2lf\n(%.2lf*)", a, f.W)("%.2lf\n(%.2lf %%)", pd, 100 * pd / (pd + fd))("%.2lf\n(%.2lf %%)", fd,
                                                                                        100 * fd / (pd + fd));
        failure("%.2lf\n(%.2lf*)", aL, mttf)("0\n(0.0 %%)")("%.2lf\n(100.0 %%)", 100 - aL);
        // Availability is optimal minus failure-only, while the downtime shares are failure-only
        // minus optimal, so each cell shows the gain of the optimum.
        saving("%.2lf", a - aL)("%.2lf", -pd)("%.2lf", (100 - aL) - fd);
      } else {
        optimal("%.2lf\n(%.2lf*)", aL, mttf)("0\n(0.0 %%)")("%.2lf\n(100 %%)", 100 - aL);
        failure("%.2lf\n(%.2lf*)", aL, mttf)("0\n(0.0 %%)")("%.2lf\n(100 %%)", 100 - aL);
        saving("0")("0")("0");
      }
    }
    if (optimum) {
      // With Q = 0.3 the optimum shows 70.0 preventive and 30.0 failure replacements. The saving
      // row then shows -70.0 and 70.0 against the failure-only 0.0 and 100.0.
      optimal("%.1lf", 100 * (1 - f.Q))("%.1lf", 100 * f.Q);
      failure("0.0")("100.0");
      saving("%.1lf", 100 * (f.Q - 1))("%.1lf", 100 * (1 - f.Q));
      if (m_objective == DMT_BASIC_COST) {
        optimal("%lg", f.W);
        failure("%lg", mttf);
        saving("%lg", f.W - mttf);
      } else {
        // The cycle time adds the mean downtime, C for a preventive and C + K for a failure
        // replacement, to f.W. The downtime alone is shown in brackets.
        optimal("%lg\n(%lg**)", C + f.W + K * f.Q, C + K * f.Q);
        failure("%lg\n(%lg**)", mttf + C + K, C + K);
        saving("%lg", f.W - K * (1 - f.Q) - mttf);
      }
    } else {
      optimal("0.0")("100.0");
      failure("0.0")("100.0");
      saving("0")("0");
      if (m_objective == DMT_BASIC_COST) {
        optimal("%lg", mttf);
        failure("%lg", mttf);
      } else {
        optimal("%lg\n(%lg**)", mttf + C + K, C + K);
        failure("%lg\n(%lg**)", mttf + C + K, C + K);
      }
      saving("0");
    }
  } else if (five) {
    double cfo = 0, cpo = 0;
    const double kEff = GetCAK(&cfo, &cpo, true);
    const double Tp = m_Tp, Tf = m_Tf, phi = f.phi;
    // Availability when running to failure: m_mttf = 90 and m_Tf = 10 give 90 %.
    const double aL = 100 * mttf / (Tf + mttf);
    failure("%.6lg\n%.2lf (%.2lf*)", L, aL, mttf)("0 (0.0%%)\n0 (0.0%%)")("%.2lg (100.0%%)\n%.2lf (100.0%%)", L,
                                                                          100 - aL)("0.0")("100.0")(
        "%lg\n(%lg**)", mttf + Tf, Tf);
    if (optimum) {
      const double r = phi / kEff;
      const double phi5 = (cfo - cpo) * r / (r * (Tf - Tp) + 1);
      const double prevDown = CostPrevCA(phi, Tp, kEff), failDown = CostFailCA(phi, Tf, kEff);
      const double D = 1 + prevDown + failDown;
      const double a5 = 100 / D, pc = 100 * prevDown / D, fc = 100 * failDown / D;
      const double P5 = CostPrevCA(phi, cpo, kEff) / D, F5 = CostFailCA(phi, cfo, kEff) / D;
      // Mean downtime per cycle, m_Tp for preventive and m_Tf for failure replacements, weighted
      // by Q. m_Tp = 2, m_Tf = 10 and Q = 0.25 give 4.
      const double I = Tp + (Tf - Tp) * f.Q;
      optimal("%.6lg\n%.2lf (%.2lf*)", phi5, a5, f.W)("%.2lg (%.1lf%%)\n%.2lf (%.2lf%%)", P5, 100 * P5 / phi5, pc,
                                                      100 * pc / (pc + fc))(
          "%.2lg (%.1lf%%)\n%.2lf (%.2lf%%)", F5, 100 * F5 / phi5, fc, 100 * fc / (pc + fc))(
          "%.1lf", 100 * (1 - f.Q))("%.1lf", 100 * f.Q)("%lg\n(%lg**)", I + f.W, I);
      saving("%.4lg (%.1lf%%)\n%.2lf", L - phi5, 100 * (L - phi5) / L, a5 - aL)("%.2lg \n%.2lf", -P5, -pc)(
          "%.2lg\n%.2lf", L - F5, (100 - aL) - fc)("%.1lf", 100 * (f.Q - 1))("%.1lf", 100 * (1 - f.Q))(
          "%lg", f.W - (Tf - Tp) * (1 - f.Q) - mttf);
    } else if (phi < L) {
      // Not operating at all is best.
      optimal("%.6lg\n0.0 (0.0*)", phi)("%.2lg (100.0%%)\n100.0 (100.0%%)", phi)("0.0 (0.0%%)\n0.0 (0.0%%)")(
          "100.0")("0.0")("%lg\n(%lg**)", Tp, Tp);
      saving("%.4lg (%.1lf%%)\n%.2lf", L - phi, 100 * (L - phi) / L, -aL)("%.2lg \n-100.0", -phi)(
          "%.2lg\n%.2lf", L, 100 - aL)("-100.0")("100.0")("%lg", Tp - Tf - mttf);
    } else {
      optimal("%.6lg\n%.2lf (%.2lf*)", L, aL, mttf)("0.0 (0.0%%)\n0.0 (0.0%%)")(
          "%.2lg (100.0%%)\n%.2lf (100.0%%)", phi, 100 - aL)("0.0")("100.0")("%lg\n(%lg**)", mttf + Tf, Tf);
      saving("0 (0.0%%)\n0")("0 \n0")("0\n0")("0.0")("0")("0");
    }
  }
  // Receives whether any CellWriter met an undefined value.
  FinishCostSummary(tools, box, table, undefined);
}

// --- The sensitivity tables ---

void OptModelSW::AddSensitivityTable1(Vis2Tools* tools, Vis2Column* column, HAZARD_RATIO_TYPE type) {
  // Rows: policy and objective, then the cost ratio line, plus the preventive downtime line for
  // availability. The cost-and-availability objective keeps only the first two rows and adds the
  // cost table with the varied type marked.
  const int rows = m_objective == DMT_BASIC_COST ? 3 : m_objective == DMT_BASIC_AVAILABILITY ? 4 : 2;
  Vis2TextTable* table = Append(column, ParameterTable(tools, rows));
  Put(*table, 0, 0, PolicyRow(m_policy));
  Put(*table, 0, 1, ObjectiveRow(m_objective));
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    Append(column, CreateCostAndDowntimeParametersTable(tools, type));
    table->SetSize(draw::Size(6000, 4 * kLine));
    return;
  }
  int row = 2;
  if (m_objective == DMT_BASIC_AVAILABILITY)
    Put(*table, 0, row++, Text("Preventive Downtime (Tp) [%s]:\t%lg", m_timeUnit.c_str(), m_C));
  // A minimal cost ratio exists only with wear-out, m_beta > 1.
  if (m_policy == BLOCK_REPLACEMENT)
    Put(*table, 0, row,
        m_beta > 1 ? Text("Finite Interval Minimal Cost Ratio:\t%lg", m_minCostRatio)
                   : Text("Finite Interval Minimal Cost Ratio:\tDoesn't exist"));
  else
    Put(*table, 0, row, m_beta > 1 ? Text("Minimal Cost Ratio:\t1.0") : Text("Minimal Cost Ratio:\tDoesn't exist"));
  table->SetSize(draw::Size(6000, 6 * kLine));
}

namespace {

// The iterations of the optimal thresholds answer quietly while a
// sensitivity table is filled: a ratio without an optimum gives an empty
// cell, not a message.
class QuietSteps {
 public:
  // Saves the flag and sets it to true; the destructor restores the saved value on every exit. The
  // guarded flag must outlive the guard.
  explicit QuietSteps(bool& quiet) : m_quiet(quiet), m_before(quiet) { quiet = true; }
  ~QuietSteps() { m_quiet = m_before; }

 private:
  bool& m_quiet;
  bool m_before;
};

}  // namespace

// Column 0, rows 1 to n, holds the ratios, so ratios needs at least n values. The row at the
// model's own ratio x is starred: cost-and-availability compares exactly, the others within 1e-10.
void OptModelSW::SensitivityHeading(Vis2TextTable* table, const std::vector<double>& ratios, double x, int n,
                                    bool exactMatch) const {
  Put(*table, 1, 0,
      m_policy == BLOCK_REPLACEMENT ? Text("Optimal Block\nReplacement\nInt. [%s]", m_timeUnit.c_str())
                                    : Text("Optimal\nReplacement\nTime [%s]", m_timeUnit.c_str()));
  for (int i = 1; i <= n; ++i) {
    const double v = ratios[i - 1];
    const bool own = exactMatch ? v == x : std::fabs(v - x) < 1e-10;
    Put(*table, 0, i, own ? Text("* %lg *", v) : Text("%lg", v));
  }
}

bool OptModelSW::FailureOnlyRegion(double v, double L, double sign, HAZARD_RATIO_TYPE kind) {
  // For downtime the failure-only side follows the sign: with L = 1.25 and sign -0.8, v = 1 is
  // failure-only and v = 2 is not. For other kinds it is every ratio at or below L.
  if (kind == HRT_DOWNTIME) return sign < 0 ? v < L : v >= L;
  return v <= L;
}

// Returns true, with q = 1 and w = m_mttf, when the block optimum at x does not exist: x at or
// below the minimal ratio, or an interval past 1e100. Age-based policies always return false, with
// q and w taken from OptimumRiskPerCostRatio.
bool OptModelSW::OptimalPolicyQW(double x, HAZARD_RATIO_TYPE kind, double& q, double& w) {
  q = 1, w = m_mttf;
  if (m_policy == BLOCK_REPLACEMENT) {
    const double t0 = OptimumBlockIntervalPerCostRatio(x);
    if (x <= m_minCostRatio || t0 > 1e100) return true;
    q = QOfTime(t0), w = WOfTime(t0);
  } else {
    const double d0 = OptimumRiskPerCostRatio(x, kind);
    q = Q(d0, 1), w = W(d0, 1);
  }
  return false;
}

double OptModelSW::FillSensitivityTable(Vis2TextTable* table, std::vector<double>& ratios,
                                        double x, int n, HAZARD_RATIO_TYPE kind) {
  QuietSteps quiet(m_quietSteps);
  bool undefined = false;
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  SensitivityHeading(table, ratios, x, n, five);
  const bool block = m_policy == BLOCK_REPLACEMENT;
  const double rMin = m_minCostRatio, mttf = m_mttf;
  double limit = -kInf;
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
    double q0, w0;
    // s is the optimal cost rate at x in units of C. When failure-only it is x / m_mttf, so x = 5
    // and m_mttf = 100 give 0.05, and a row at v = 5 shows 100.00.
    const double s = OptimalPolicyQW(x, kind, q0, w0) ? x / mttf : (q0 * (x - 1) + 1) / w0;
    const double Tp = m_C;
    for (int i = 1; i <= n; ++i) {
      const double v = ratios[i - 1];
      CellWriter row(*table, 1, i, &undefined);
      double t = 0, q = 1, w = mttf;
      // Without wear-out every row is failure-only; a block row also is when v is at or below the
      // minimal ratio or its interval exceeds 1e100.
      bool failureOnly = m_beta <= 1 || (block && v <= rMin);
      if (!failureOnly && block) {
        t = OptimumBlockIntervalPerCostRatio(v);
        failureOnly = t > 1e100;
        if (!failureOnly) q = QOfTime(t), w = WOfTime(t);
      } else if (!failureOnly) {
        const double d = OptimumRiskPerCostRatio(v, kind);
        t = T(d, 1), q = Q(d, 1), w = W(d, 1);
      }
      // A row of failure replacements only costs v / MTTF (in units of
      // C), compared with the optimal cost s at x, as in the cost table.
      if (m_objective == DMT_BASIC_COST) {
        if (failureOnly)
          row("Repl. at failure only")("%.2lf", v * 100 / (mttf * s))("0.0")("%.2lf", mttf);
        else
          row("%lg", t)("%.2lf", (q * (v - 1) + 1) * 100 / w / s)("%.2lf", (1 - q) * 100)("%.2lf", w);
      } else {
        // Availability at x in percent. The rows divide their own availability by it, so the row
        // at x reads 100.
        const double a = 100 / (Tp * s + 1);
        if (failureOnly) {
          row("Repl. at failure only")("%.2lf", (Tp * s + 1) * mttf * 100 / (mttf + Tp * v))("0.0")("%.2lf", mttf)(
              "%.2lf", Tp * v);
        } else {
          const double D = (q * (v - 1) + 1) * Tp;
          row("%lg", t)("%.2lf", 10000 / ((D / w + 1) * a))("%.2lf", (1 - q) * 100)("%.2lf", w)("%.2lf", D);
        }
      }
    }
  } else if (five) {
    // m and g are the cost rate and availability at x. They come from the optimum with wear-out,
    // from not operating when the optimum is finite, and from running to failure otherwise.
    double cpo = 0, sign = 0;
    GetCAK(nullptr, &cpo, false);
    limit = TempRatioLimit(cpo, sign, kind);
    double m, g;
    if (m_beta > 1) {
      const double d0 = OptimumRiskPerCostRatio(x, kind);
      const double q0 = Q(d0, 1), w0 = W(d0, 1), J0 = (m_Tf - m_Tp) * q0 + m_Tp;
      m = ((m_Af * m_Tf + m_Cf - cpo) * q0 + cpo) / (w0 + J0);
      g = w0 / (w0 + J0);
    } else if (std::isfinite(m_optimumArg)) {
      m = cpo / m_Tp;
      g = 0;
    } else {
      m = m_limesFI;
      g = mttf / (mttf + m_Tf);
    }
    for (int i = 1; i <= n; ++i) {
      const double v = ratios[i - 1];
      CellWriter row(*table, 1, i, &undefined);
      double cf = m_Cf, tf = m_Tf, af = m_Af;
      GetFailureValue(v, cf, tf, af, kind);
      // The failure's total cost: its fixed cost plus downtime cost times downtime, at this row's
      // ratio.
      const double cfo = af * tf + cf;
      double d = 0, q = 0, w = 0;
      if (m_beta > 1) {
        d = OptimumRiskPerCostRatio(v, kind);
        q = Q(d, 1), w = W(d, 1);
      }
      if (FailureOnlyRegion(v, limit, sign, kind)) {
        // Here the unit runs to failure whatever the shape: a cycle is the
        // mean time to failure and the failure's downtime.
        const double cost = cfo * 100 / (mttf + tf) / m;
        const double cycle = mttf + tf;
        if (g > 0)
          row("No limit")("%.2lf", cost)("%.2lf", mttf * 100 / (mttf + tf) / g)("%.2lf", 0.0)("%lg (%lg)", cycle, tf);
        else
          row("No limit")("%.2lf", cost)("Not Defined")("%.2lf", 0.0)("%lg (%lg)", cycle, tf);
      } else if (m_beta <= 1) {
        // Without wear-out, a ratio outside the failure-only region means not operating, whose
        // rate is cpo / m_Tp.
        const double cost = cpo * 100 / m_Tp / m;
        if (std::isfinite(m_optimumArg))
          row("Do Not Operate")("%.2lf", cost)("0.0/0.0")("%.2lf", 100.0)("%lg (%lg)", m_Tp, m_Tp);
        else
          row("Do Not Operate")("%.2lf", cost)("%.2lf", 0.0)("%.2lf", 100.0)("%lg (%lg)", m_Tp, m_Tp);
      } else {
        // Mean downtime per cycle at this ratio, as in the summary table.
        const double J = (tf - m_Tp) * q + m_Tp;
        row("%lg", T(d, 1))("%.2lf", ((cfo - cpo) * q + cpo) * 100 / (w + J) / m)("%.2lf", w * 100 / (w + J) / g)(
            "%.2lf", (1 - q) * 100)("%lg (%lg)", w + J, J);
      }
    }
  }
  // Set once per fill, so it reflects only the latest table.
  m_undefinedCells = undefined;
  return limit;
}

double OptModelSW::FillSensitivityCostTable(Vis2TextTable* table, std::vector<double>& ratios,
                                            double x, int n, HAZARD_RATIO_TYPE kind) {
  QuietSteps quiet(m_quietSteps);
  bool undefined = false;
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  SensitivityHeading(table, ratios, x, n, five);
  const bool block = m_policy == BLOCK_REPLACEMENT;
  const double rMin = m_minCostRatio, mttf = m_mttf;
  double limit = -kInf;
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY) {
    // The policy that is optimal at x, applied at every ratio.
    double q0, w0;
    OptimalPolicyQW(x, kind, q0, w0);
    // c is the cost rate of x's policy and A0 its availability. Each row compares the optimum at v
    // against them.
    const double c = ((x - 1) * q0 + 1) / w0;
    const double Tp = m_C;
    const double A0 = 1 / (c * Tp + 1);
    for (int i = 1; i <= n; ++i) {
      const double v = ratios[i - 1];
      CellWriter row(*table, 1, i, &undefined);
      const double tv = block && m_beta > 1 ? OptimumBlockIntervalPerCostRatio(v) : 0;
      const bool cost = m_objective == DMT_BASIC_COST;
      // When neither ratio has an optimum, both rates are ratio / m_mttf, so the second column is
      // v / x. v = 4 and x = 5 give 80.00, and keeping x's policy costs nothing extra.
      if (m_beta <= 1 || (block && x <= rMin && (v <= rMin || tv > 1e100))) {
        if (cost)
          row("Repl. at failure only")("%.2lf", v * 100 / x)("100.00");
        else
          row("Repl. at failure only")("%.2lf", (Tp * x + mttf) * 100 / (v * Tp + mttf))("100.00");
        continue;
      }
      // x has a block optimum but v does not. The third column is the cost of keeping x's policy
      // relative to failure-only at v.
      if (block && x > rMin && v <= rMin) {
        if (cost) {
          row("Repl. at failure only")("%.2lf", v * 100 / (mttf * c))("%.2lf",
                                                                         ((v - 1) * q0 + 1) * 100 / w0 / (v / mttf));
        } else {
          const double b = Tp * v / mttf + 1;
          row("Repl. at failure only")("%.2lf", 100 / (b * A0))("%.2lf", b * 100 / (((v - 1) * q0 + 1) * Tp / w0 + 1));
        }
        continue;
      }
      double time, q, w;
      if (block) {
        time = tv, q = QOfTime(tv), w = WOfTime(tv);
      } else {
        const double d = OptimumRiskPerCostRatio(v, kind);
        time = T(d, 1), q = Q(d, 1), w = W(d, 1);
      }
      // m is the optimal cost rate at v in units of C. The third column divides the cost of x's
      // policy at v by it, where x's policy is failure-only when x is at or below the minimal
      // ratio.
      const double m = (q * (v - 1) + 1) / w;
      if (cost) {
        row("%lg", time)("%.2lf", m * 100 / c)(
            "%.2lf", block && x <= rMin ? v * 100 / mttf / m : ((v - 1) * q0 + 1) * 100 / w0 / m);
      } else {
        const double A = 1 / ((q * (v - 1) + 1) * Tp / w + 1);
        const double e = block && x <= rMin ? v * Tp / mttf : ((v - 1) * q0 + 1) * Tp / w0;
        row("%lg", time)("%.2lf", A * 100 / A0)("%.2lf", 100 / ((e + 1) * A));
      }
    }
  } else if (five) {
    double cpo = 0, sign = 0;
    GetCAK(nullptr, &cpo, false);
    limit = TempRatioLimit(cpo, sign, kind);
    double g, s, phi0;
    // g, s and phi0 are the replacement share, cycle and cost rate of x's policy. Not operating
    // gives 0, 0 and cpo / m_Tp; running to failure gives 1, m_mttf and m_limesFI.
    if (m_beta > 1) {
      const double d0 = OptimumRiskPerCostRatio(x, kind);
      const double q0 = Q(d0, 1), w0 = W(d0, 1);
      g = q0, s = w0;
      phi0 = ((m_Af * m_Tf + m_Cf - cpo) * q0 + cpo) / ((m_Tf - m_Tp) * q0 + m_Tp + w0);
    } else if (std::isfinite(m_optimumArg)) {
      g = 0, s = 0, phi0 = cpo / m_Tp;
    } else {
      g = 1, s = mttf, phi0 = m_limesFI;
    }
    for (int i = 1; i <= n; ++i) {
      const double v = ratios[i - 1];
      CellWriter row(*table, 1, i, &undefined);
      double cf = m_Cf, tf = m_Tf, af = m_Af;
      GetFailureValue(v, cf, tf, af, kind);
      const double cfo = af * tf + cf;
      const bool region = FailureOnlyRegion(v, limit, sign, kind);
      double optimal, d = 0;
      if (region) {
        optimal = cfo * 100 / (mttf + tf);
      } else if (m_beta <= 1) {
        optimal = cpo * 100 / m_Tp;
      } else {
        d = OptimumRiskPerCostRatio(v, kind);
        const double q = Q(d, 1), w = W(d, 1);
        optimal = ((cfo - cpo) * q + cpo) * 100 / ((tf - m_Tp) * q + m_Tp + w);
      }
      // H is the optimum at v as a percentage of phi0. phi0 * H / 100 turns it back into v's
      // optimal rate, so excess is x's policy at v's failure values against that rate and reads
      // 100 where x's policy is also optimal.
      const double H = optimal / phi0;
      const double excess = ((cfo - cpo) * g + cpo) * 100 / ((tf - m_Tp) * g + m_Tp + s) / (phi0 * H / 100);
      if (region)
        row("No limit")("%.2lf", H)("%lg", excess);
      else if (m_beta <= 1)
        row("Do Not Operate")("%.2lf", H)("%lg", excess);
      else
        row("%lg", T(d, 1))("%.2lf", H)("%lg", excess);
    }
  }
  m_undefinedCells = undefined;
  return limit;
}
