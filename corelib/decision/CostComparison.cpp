// The comparison of a decision model's policy with the current maintenance
// practice: the selected histories are replayed under 101 policy levels
// around the model's optimum, and the outcomes are set against what really
// happened to them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/Progress.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/ReportTables.h"
#include "corelib/stat/StatModel.h"
#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

using namespace report_tables;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The number of policy levels replayed. kOwnLevel is the middle one, which holds the model's own
// level.
constexpr int kLevels = 101;
constexpr int kOwnLevel = 50;

// A function-local static holds the hook; nullptr means no editor is installed.
OptModel::HistoryEditor& Editor() {
  static OptModel::HistoryEditor editor = nullptr;
  return editor;
}

bool IsEnd(const std::string& event) { return SameText(event, "EF") || SameText(event, "ES") || SameText(event, "*ES"); }

// The history number as a value of the statement: a number as a number,
// anything else as a quoted text.
std::string HistoryNumberValue(const std::string& text) {
  char* end = nullptr;
  const double x = std::strtod(text.c_str(), &end);
  if (!text.empty() && end && *end == '\0' && std::isfinite(x)) return NumberLiteral(x);
  return dao::QuoteValue(text);
}

template <class T>
double Sum(const std::vector<T>& row, int from, int to) {
  double s = 0;
  for (int i = from; i <= to; ++i) s += row[i];
  return s;
}

}  // namespace

// Returns the hook that was replaced, so a caller can restore it afterwards.
OptModel::HistoryEditor OptModel::SetHistoryEditor(HistoryEditor editor) {
  const HistoryEditor previous = Editor();
  Editor() = editor;
  return previous;
}

// Cost per unit time. For cost and availability, the time also counts downtime. For example, nP=3,
// nF=1, costs 100 and 500, T=1000, Tp=2, Tf=10 give 800/(1000+6+10) ≈ 0.787. Otherwise the result
// is 800/1000.
double OptModel::ComparisonRate(const RptCostCmpParameters& p, double nF, double nP, double T) const {
  if (m_objective == DMT_COST_AND_AVAILABILITY)
    return (nP * p.preventiveCost + nF * p.failureCost) / (T + nP * m_Tp + nF * m_Tf);
  return (nP * p.preventiveCost + nF * p.failureCost) / T;
}

// Returns nullptr when the model cannot be compared, when the editor hook returns false, or when
// the replay fails. Otherwise the levels are set, every history is replayed, and the page is built
// twice: once into drawing, if one is given, and once into a new page that is returned.
std::unique_ptr<Vis2Tools> OptModel::ReportCostComparison(Vis2Tools* drawing, const char* table,
                                                          const std::vector<std::string>& idents,
                                                          const std::vector<std::string>& historyNumbers,
                                                          const std::vector<double>& startAges) {
  if (!ComparesWithCurrentPolicy()) return nullptr;
  std::string source = table ? table : "";
  if (Editor() && !Editor()(*this, source)) return nullptr;
  DataLayerWaitCursor wait;
  RptCostCmpParameters params(*this);
  SetComparisonLevels(params);
  int zeroLength = 0;
  if (!ReplayHistories(source, idents, historyNumbers, startAges, params, zeroLength)) return nullptr;
  if (drawing) AddComparisonPage(drawing, params, zeroLength);
  auto page = std::make_unique<Vis2Tools>();
  AddComparisonPage(page.get(), params, zeroLength);
  return page;
}

// For each ident and history number it reads that history's records and records the real ending: 0
// failed, 1 suspended, 2 censored. It adds the history's length to that ending's total, then
// replays the same records under all 101 levels. A bad first or last event, or a negative length,
// shows a message and stops with false.
bool OptModel::ReplayHistories(const std::string& table, const std::vector<std::string>& idents,
                               const std::vector<std::string>& historyNumbers, const std::vector<double>& startAges,
                               RptCostCmpParameters& params, int& zeroLength) {
  TLDataBase0* base = m_document ? m_document->GetDataBase() : nullptr;
  if (!base) return false;
  const bool events = ComparesEventHistories();
  const std::vector<std::string> covariateNames = ComparisonCovariates();
  zeroLength = 0;
  // Many histories take a while: the main window shows how far the replay is.
  Progress progress("Comparing Costs");
  // Pairs beyond the shorter list are ignored. A missing start age counts as 0.
  const size_t count = std::min(idents.size(), historyNumbers.size());
  try {
    for (size_t h = 0; h < count; ++h) {
      progress.SetPercent(static_cast<int>(h * 100 / count));
      const std::string& ident = idents[h];
      const std::string& hn = historyNumbers[h];
      const double startAge = h < startAges.size() ? startAges[h] : 0;
      // Begin and end events are kept even when not selected, so the first and last records always
      // bound the history.
      std::unique_ptr<dao::Recordset> rs = base->GetDaoDatabase()->OpenRecordset(
          "SELECT * FROM " + dao::BracketName(table) + " WHERE Ident=" + dao::QuoteValue(ident) +
          " AND HN=" + HistoryNumberValue(hn) +
          " AND (Selected<>0 OR Event In ('B','EF','ES','*ES')) ORDER BY Ident,Date,WorkingAge,HN,Precedence");
      DBField workingAge(rs.get(), "WorkingAge"), event(rs.get(), "Event");
      std::vector<DBField> covariates;
      // A covariate without its column shows the database error and reads 0.
      for (const std::string& name : covariateNames) covariates.emplace_back(rs.get(), name);
      if (rs->IsEOF()) continue;
      rs->MoveFirst();
      const std::string first = std::string(event);
      const double firstAge = double(workingAge);
      // Event histories must start with B.
      if (events && !SameText(first, "B")) {
        sys::MessageBox(sys::strprintf("Wrong Event \" %s \" at the begin of the history\nIdent=%s, HN=%s in table %s",
                                       first.c_str(), ident.c_str(), hn.c_str(), table.c_str()));
        return false;
      }
      bool anyEnd = false;
      // The scan only notes whether any end event occurs. The last record alone decides the ending
      // below.
      for (; !rs->IsEOF(); rs->MoveNext()) anyEnd = anyEnd || IsEnd(std::string(event));
      rs->MoveLast();
      const std::string last = std::string(event);
      const double length = double(workingAge) - firstAge;
      if (length < 0) {
        sys::MessageBox(sys::strprintf("Negative Working Age, Ident=%s, HN=%s at\nthe last event \" %s \" of the "
                                       "history in table %s",
                                       ident.c_str(), hn.c_str(), last.c_str(), table.c_str()));
        return false;
      }
      // Histories of zero length are counted but not replayed; AddComparisonPage reports their
      // number.
      if (length == 0) {
        ++zeroLength;
        continue;
      }
      int ending;
      if (SameText(last, "EF")) {
        ending = 0;
      } else if (SameText(last, "ES")) {
        ending = 1;
      } else if (SameText(last, "*ES") || (events && !anyEnd)) {
        ending = 2;
      } else {
        sys::MessageBox(sys::strprintf("Wrong Event \" %s \" at the end of the history\nIdent=%s, HN=%s in table %s",
                                       last.c_str(), ident.c_str(), hn.c_str(), table.c_str()));
        return false;
      }
      ++params.counts[ending];
      params.totals[ending] += length;
      // Each replay rewinds the recordset itself, so the same records serve all 101 levels.
      for (int k = 0; k < kLevels; ++k)
        ReplayHistory(*rs, workingAge, event, covariates, params.levels[k], params.rows[k].data(),
                      params.rowCounts[k].data(), startAge);
    }
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  } catch (const std::string& text) {
    sys::MessageBox(text + " Possibly\nthe inspections table structure has been modified since the model was built.");
    return false;
  }
  return true;
}

// --- The plain Weibull model ---

bool OptModelSW::ComparesWithCurrentPolicy() const { return m_valid; }

void OptModelSW::SetComparisonLevels(RptCostCmpParameters& params) const {
  const double tStar = m_optimumArg;
  if (m_beta > 1) {
    const double b = std::clamp(std::pow(9.0, 1 / (m_beta - 1)), 2.0, 5.0);
    for (int k = 0; k < kLevels; ++k) params.levels[k] = tStar * std::pow(b, 0.02 * k - 1);
    return;
  }
  const double mean = m_statModel ? m_statModel->meanHistoryLength : 0;
  // For shape at most 1, levels 1 to 100 run from mean/4·4^0.02 up to 4·mean of the mean history
  // length. Level 0 holds the opposite extreme of t*. Level 50 holds 0 when t* is 0, and infinity
  // otherwise.
  for (int k = 1; k < kLevels; ++k) params.levels[k] = std::pow(4.0, 0.02 * k - 1) * mean;
  if (tStar == 0)
    params.levels[0] = kInf;
  else if (std::isinf(tStar))
    params.levels[0] = 0;
  else
    params.levels[0] = std::pow(4.0, -1.0) * mean;
  params.levels[kOwnLevel] = tStar == 0 ? 0 : kInf;
}

void OptModelSW::ReplayHistory(dao::Recordset& history, DBField& workingAge, DBField& event, std::vector<DBField>&,
                               double level, double* times, std::uint16_t* counts, double startAge) {
  Info_TalvoApplied(history, workingAge, event, level, times, counts, startAge);
}

// Replays one history against a replacement age r, the larger of the level and the start age. With
// length 80 and level 100 a failed history stays failed (category 6, time 80). With length 120 it
// counts as replaced at 100 (category 0, time 100). An infinite level never replaces.
void OptModelSW::Info_TalvoApplied(dao::Recordset& history, DBField& workingAge, DBField& event, const double& level,
                                   double* times, std::uint16_t* counts, double startAge) {
  history.MoveFirst();
  const double first = double(workingAge);
  bool anyEnd = false;
  for (; !history.IsEOF(); history.MoveNext()) anyEnd = anyEnd || IsEnd(std::string(event));
  history.MoveLast();
  const double length = double(workingAge) - first;
  const std::string last = std::string(event);
  const double r = std::max(level, startAge);
  // Replaced by the policy at r (categories 0 to 2) when the history lasts
  // that long, else failed (6) or undecided (7, 8) at its end.
  int category = SameText(last, "EF") ? 0 : SameText(last, "ES") && anyEnd ? 1 : 2;
  const bool replaced = length >= r;
  if (!replaced) category = category == 0 ? 6 : category == 1 ? 7 : 8;
  ++counts[category];
  times[category] += replaced ? r : length;
}

std::string OptModelSW::ComparisonTitle() const {
  return m_objective == DMT_BASIC_AVAILABILITY ? "Age-Based Replacement Policy - Availability Effectiveness Comparison"
                                               : "Age-Based Replacement Policy - Cost Effectiveness Comparison";
}

std::string OptModelSW::ValueWithLevel(double value, double level, LevelRow) const {
  // Level 0 reads as not operating, and an infinite level as no limit.
  if (level == 0) return Text("%0.3lf\n(Don't Operate)", value);
  if (std::isinf(level)) return Text("%0.3lf\n(No Limit)", value);
  return Text("%0.3lf\n(%0.3lf)", value, level);
}

std::string OptModelSW::ComparisonTableNote() const {
  return m_objective == DMT_BASIC_AVAILABILITY
             ? "* percentage of Current policy; ** mean lifetime; *** from TALVO model\n( ) preventive replacement time\n"
             : "* percentage of Current policy; ** mean time between replacements; *** from TALVO model\n( ) "
               "preventive replacement time\n";
}

OptModel::OptimumFigures OptModelSW::GetOptimumFigures() {
  OptimumFigures f;
  f.W = WOfTime(m_optimumArg);
  f.Q = QOfTime(m_optimumArg);
  double argument = 0, value = 0;
  // For cost and availability the value comes from GetOptimum when that succeeds; otherwise
  // m_policyValue is used.
  if (m_objective == DMT_COST_AND_AVAILABILITY && GetOptimum(argument, value))
    f.value = value;
  else
    f.value = m_policyValue;
  f.level = m_optimumArg;
  return f;
}

std::unique_ptr<Vis2TextTable> OptModelSW::CreateSummaryOfDecisionModelParametersTable(Vis2Tools* tools,
                                                                                      double replacementValue,
                                                                                      double failureValue,
                                                                                      const double* inspectionInterval) {
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    // The inspection row appears only when an interval is passed, and an infinite interval reads
    // "Not Applicable".
    const int rows = inspectionInterval ? 3 : 2;
    auto table = std::make_unique<Vis2TextTable>(2, rows);
    const int lines = Pen(tools, "Table Lines");
    table->SetStyle(0, 0, 0, rows - 1,
                    Prototype(2500, 250, Font(tools, "Table Headings"), 4, lines, Color(tools, "Table Heading")));
    table->SetStyle(1, 1, 0, rows - 1, Prototype(2500, 250, Font(tools, "Table Values"), 4, lines));
    Put(*table, 0, 0,
        m_policy == BLOCK_REPLACEMENT ? "Age-Based Policy:\tBlock Replacement" : "Age-Based Policy:\tAge Replacement");
    Put(*table, 0, 1, "Replacement Policy Type:\tCost and Availability");
    if (inspectionInterval) {
      Put(*table, 0, 2, Text("Inspection Interval [%s]:", m_timeUnit.c_str()));
      Put(*table, 1, 2, std::isinf(*inspectionInterval) ? "Not Applicable" : Text("%lg", *inspectionInterval));
    }
    return table;
  }
  const bool downtime = m_objective == DMT_BASIC_AVAILABILITY;
  return LabelsOverValues(tools,
                          {downtime ? "Prev. Downtime" : "Prev. Repl. Cost",
                           downtime ? "Failure Downtime" : "Failure Repl. Cost", "Insp. Interval",
                           "Min. Prev. Repl. Time", "Reg. Maint. Int"},
                          {Text("%lg", replacementValue), Text("%lg", failureValue), "Not applied", "Not applied",
                           "Not specified"});
}

std::unique_ptr<Vis2TextTable> OptModelSW::ComparisonParametersTable(Vis2Tools* tools,
                                                                   const RptCostCmpParameters& params) {
  return CreateSummaryOfDecisionModelParametersTable(tools, params.preventiveCost, params.failureCost, nullptr);
}

// --- The proportional-hazards model ---

bool OptModelPH::ComparesWithCurrentPolicy() const { return m_policy == PHM_POLICY && m_valid; }

double OptModelPH::ComparisonKPrime() const {
  return m_objective == DMT_COST_AND_AVAILABILITY ? GetCAK(nullptr, nullptr, true) : m_K;
}

void OptModelPH::SetComparisonLevels(RptCostCmpParameters& params) const {
  // Levels are log thresholds. x = ln(d·η/β) + (β−1)·ln η, where d is the policy value over K'.
  // Levels run from x−2 to x+2 in steps of 0.04.
  const double d = m_policyValue / ComparisonKPrime();
  const double x = std::log(d * m_eta / m_beta) + (m_beta - 1) * std::log(m_eta);
  for (int k = 0; k < kLevels; ++k) params.levels[k] = x - 2 + 0.04 * k;
  // Set to exactly x, because x−2+0.04·50 may differ from x by rounding.
  params.levels[kOwnLevel] = x;
}

std::vector<std::string> OptModelPH::ComparisonCovariates() const {
  std::vector<std::string> names;
  if (m_statModel)
    for (const Covar& c : m_statModel->covariates) names.push_back(c.Name());
  return names;
}

void OptModelPH::ReplayHistory(dao::Recordset& history, DBField& workingAge, DBField& event,
                               std::vector<DBField>& covariates, double level, double* times, std::uint16_t* counts,
                               double startAge) {
  Info_TalvoApplied(history, workingAge, event, covariates, level, times, counts, startAge);
}

// Walks the history's records from the start. At each record the covariate score z is compared
// with the threshold e = (1−β)·ln a + x at age a since the first record. A history starting with
// EF, or reaching ES before a decision, adds nothing. Categories 0–5 are replacements by the
// policy. 6 is a failure, and 7 and 8 are undecided.
void OptModelPH::Info_TalvoApplied(dao::Recordset& history, DBField& workingAge, DBField& event,
                                   std::vector<DBField>& covariates, const double& level, double* times,
                                   std::uint16_t* counts, double startAge) {
  history.MoveFirst();
  if (history.IsEOF() || SameText(std::string(event), "EF")) return;
  const double t0 = double(workingAge);
  const double x = level, beta = m_beta;
  const auto add = [&](int category, double age) {
    ++counts[category];
    times[category] += age;
  };
  // Moves to the next record; false past the last one.
  const auto next = [&]() {
    history.MoveNext();
    return !history.IsEOF();
  };
  while (!history.IsEOF()) {
    const std::string here = std::string(event);
    if (SameText(here, "ES")) return;
    const double a = double(workingAge) - t0;
    double e = kInf, f = kInf;
    // Before max(startAge, m_minPrev), e stays infinite so no replacement is possible, and at age
    // 0 the log is avoided. Example: β=2, x=5, a=10 give e = 5 − ln 10 ≈ 2.70.
    if (a > std::max(startAge, m_minPrev)) {
      e = a == 0 ? kInf : (1 - beta) * std::log(a) + x;
      // f uses the age at the next inspection. For β at most 1, f equals e, and since z < e on
      // this path, crossing stays false.
      f = beta <= 1 ? e : (1 - beta) * std::log(a + m_inspInterval) + x;
    }
    double z = 0;
    // Covariates pair with the model's gammas by index, up to the shorter list.
    for (size_t i = 0; i < covariates.size() && m_statModel && i < m_statModel->covariates.size(); ++i)
      z += m_statModel->covariates[i].gamma * double(covariates[i]);
    // After a crossing, the next event decides the category: 0 for EF, 1 for ES. Failing that, the
    // last event gives 3, 4 or 5. A crossing on a *ES record gives 2.
    if (z >= e) {
      // The hazard has reached the level at this record.
      if (SameText(here, "*ES")) return add(2, a);
      if (!next()) return;
      const std::string then = std::string(event);
      if (SameText(then, "EF")) return add(0, a);
      if (SameText(then, "ES")) return add(1, a);
      history.MoveLast();
      const std::string last = std::string(event);
      if (SameText(last, "EF")) return add(3, a);
      if (SameText(last, "ES")) return add(4, a);
      if (SameText(last, "*ES")) return add(5, a);
      return;
    }
    // z <= f: no crossing before the next inspection; f < z < e: the
    // hazard crosses the level before it (shape above 1).
    const bool crossing = z > f;
    if (SameText(here, "*ES")) return add(8, a);
    if (!next()) return;
    const std::string then = std::string(event);
    if (SameText(then, "EF")) return add(crossing ? 0 : 6, a);
    if (SameText(then, "ES")) return add(7, a);
  }
}

std::string OptModelPH::ComparisonTitle() const {
  return m_objective == DMT_BASIC_AVAILABILITY ? "Condition-Based Repl. Policy - Availability Effectiveness Comparison"
                                               : "Condition-Based Replacement Policy - Cost Effectiveness Comparison";
}

std::string OptModelPH::ValueWithLevel(double value, double level, LevelRow row) const {
  // The model's own level is noted by its risk level.
  if (row == LevelRow::kOwn) level = m_policyValue;
  // The inverse of SetComparisonLevels. At the own level's x, e^x·K'·β/η^β equals d·K', which is
  // m_policyValue. With x=0, K'=1, β=2 and η=10 the risk is 0.02.
  if (row == LevelRow::kFitted) {
    // The risk of the level's log-threshold x: e^x K' beta / eta^beta.
    level = std::pow(2.7182818, level) * ComparisonKPrime() * m_beta / std::pow(m_eta, m_beta);
  }
  return Text("%0.3lf\n(%0.3lf)", value, level);
}

std::string OptModelPH::ComparisonTableNote() const {
  return m_objective == DMT_BASIC_AVAILABILITY
             ? "* percentage of Current policy; ** mean lifetime; *** from TALVO model; ( ) risk level"
             : "* percentage of Current policy; ** mean time between replacements; *** from TALVO model; ( ) risk level";
}

OptModel::OptimumFigures OptModelPH::GetOptimumFigures() {
  OptimumFigures f;
  const double kPrime = ComparisonKPrime();
  f.W = W(m_policyValue, kPrime);
  f.Q = Q(m_policyValue, kPrime);
  f.value = m_optimumFi;
  f.level = m_policyValue;
  return f;
}

// The minimum preventive time is shown only when the shape is below 1.
std::unique_ptr<Vis2TextTable> OptModelPH::CreateSummaryOfDecisionModelParametersTable(Vis2Tools* tools,
                                                                                      double replacementValue,
                                                                                      double failureValue) {
  const std::string inspection = Text("%lg", m_inspInterval);
  const std::string minPrev = m_beta < 1 ? Text("%lg", m_minPrev) : "Not applied";
  const std::string maintenance = MaintenanceIntervalEntered() ? Text("%lg", m_maintInterval) : "Not specified";
  if (m_objective == DMT_COST_AND_AVAILABILITY)
    return LabelsOverValues(tools, {"Replacement Policy Type", "Insp. Interval", "Min. Prev. Repl. Time", "Reg. Maint. Int"},
                            {"Cost and Availability", inspection, minPrev, maintenance});
  const bool downtime = m_objective == DMT_BASIC_AVAILABILITY;
  return LabelsOverValues(tools,
                          {downtime ? "Prev. Downtime" : "Prev. Repl. Cost",
                           downtime ? "Failure Downtime" : "Failure Repl. Cost", "Insp. Interval",
                           "Min. Prev. Repl. Time", "Reg. Maint. Int"},
                          {Text("%lg", replacementValue), Text("%lg", failureValue), inspection, minPrev, maintenance});
}

std::unique_ptr<Vis2TextTable> OptModelPH::ComparisonParametersTable(Vis2Tools* tools,
                                                                   const RptCostCmpParameters& params) {
  return CreateSummaryOfDecisionModelParametersTable(tools, params.preventiveCost, params.failureCost);
}

// --- The comparison page ---

namespace {

constexpr int kHeadHeight = 450;
constexpr int kRowHeight = 450;

void HeadingStyle(Vis2Tools* tools, Vis2TextTable& table, int firstColumn, int lastColumn, int row, int width,
                  int height) {
  table.SetStyle(firstColumn, lastColumn, row, row,
                 Prototype(width, height, Font(tools, "Table Headings"), 5, Pen(tools, "Table Lines"),
                           Color(tools, "Table Heading")));
}

void ValueStyle(Vis2Tools* tools, Vis2TextTable& table, int firstColumn, int lastColumn, int firstRow, int lastRow,
                int width, int height) {
  table.SetStyle(firstColumn, lastColumn, firstRow, lastRow,
                 Prototype(width, height, Font(tools, "Table Values"), 5, Pen(tools, "Table Lines")));
}

// The width of the first column of the events table, thousandths of an inch.
constexpr int kPolicyColumnWidth = 1700;

}  // namespace

// A table with one column per label: labels in row 0, values in row 1. values must hold at least
// as many entries as labels.
std::unique_ptr<Vis2TextTable> OptModel::LabelsOverValues(Vis2Tools* tools, const std::vector<std::string>& labels,
                                                          const std::vector<std::string>& values) const {
  const int n = static_cast<int>(labels.size());
  auto table = std::make_unique<Vis2TextTable>(n, 2);
  HeadingStyle(tools, *table, 0, n - 1, 0, 1600, 250);
  ValueStyle(tools, *table, 0, n - 1, 1, 1, 1600, 250);
  for (int c = 0; c < n; ++c) {
    Put(*table, c, 0, labels[c]);
    Put(*table, c, 1, values[c]);
  }
  return table;
}

// Besides writing the table, this fills p.sampleSize, preventiveCount, levelTime and the best
// levels and rates that AddCostComparisonTable reads. It must therefore run first. S is the total
// of all nine categories at level 50.
std::unique_ptr<Vis2TextTable> OptModel::EventsAndDecidedHistoriesTable(Vis2Tools* tools,
                                                                        RptCostCmpParameters& p) const {
  auto table = std::make_unique<Vis2TextTable>(6, 4);
  // The policies' column is wider than the others: "Fitted TALVO applied"
  // stands on one line within its cell.
  HeadingStyle(tools, *table, 0, 0, 0, kPolicyColumnWidth, 250);
  HeadingStyle(tools, *table, 1, 5, 0, 1300, 250);
  ValueStyle(tools, *table, 0, 0, 1, 3, kPolicyColumnWidth, 250);
  ValueStyle(tools, *table, 1, 5, 1, 3, 1300, 250);
  Put(*table, 0, 0, Text("Policy\tSample Size\tFailed\tReplaced*\tUndecided\t%% Undecided"));
  Put(*table, 0, 1, "Current");
  Put(*table, 0, 2, "TALVO applied");
  Put(*table, 0, 3, "Fitted TALVO applied");
  bool undefined = false;
  const long nF = p.counts[0], nP = p.counts[1], nU = p.counts[2];
  const long current = nF + nP + nU;
  CellWriter(*table, 1, 1, &undefined)("%ld", current)("%ld", nF)("%ld", nP)("%ld", nU)(
      "%.1lf", 100.0 * nU / current);
  const std::vector<std::uint16_t>& own = p.rowCounts[kOwnLevel];
  const long S = static_cast<long>(Sum(own, 0, 8));
  const long undecided = own[7] + own[8];
  CellWriter(*table, 1, 2, &undefined)("%ld", S)("%ld", static_cast<long>(own[6]))(
      "%ld", S - own[6] - undecided)("%ld", undecided)("%.1lf", 100.0 * undecided / S);

  // The best levels: method A counts the undecided histories as preventive
  // replacements, method B leaves them out.  Level 50 first; a level
  // replaces the best only when it is strictly cheaper.
  p.sampleSize = static_cast<std::uint16_t>(S);
  p.preventiveCount = static_cast<std::uint16_t>(S - own[6]);
  p.levelTime = Sum(p.rows[kOwnLevel], 0, 8);
  p.bestRateA = ComparisonRate(p, own[6], S - own[6], p.levelTime);
  p.bestRateB = ComparisonRate(p, own[6], S - own[6] - undecided, Sum(p.rows[kOwnLevel], 0, 6));
  p.levelA = p.levelB = kOwnLevel;
  for (int i = 0; i < kLevels; ++i) {
    const std::vector<std::uint16_t>& c = p.rowCounts[i];
    const double a = ComparisonRate(p, c[6], S - c[6], Sum(p.rows[i], 0, 8));
    if (a < p.bestRateA) p.bestRateA = a, p.levelA = static_cast<std::uint16_t>(i);
    const double b = ComparisonRate(p, c[6], S - c[6] - c[7] - c[8], Sum(p.rows[i], 0, 6));
    if (b < p.bestRateB) p.bestRateB = b, p.levelB = static_cast<std::uint16_t>(i);
  }
  const std::vector<std::uint16_t>& A = p.rowCounts[p.levelA];
  const std::vector<std::uint16_t>& B = p.rowCounts[p.levelB];
  CellWriter(*table, 1, 3, &undefined)("%ld", S)("%ld**/%ld***", static_cast<long>(A[6]), static_cast<long>(B[6]))(
      "%ld**/%ld***", static_cast<long>(Sum(A, 0, 5)), static_cast<long>(Sum(B, 0, 5)))(
      "%ld**/%ld***", static_cast<long>(A[7] + A[8]), static_cast<long>(B[7] + B[8]))(
      "%.1lf**/%.1lf***", 100.0 * (A[7] + A[8]) / S, 100.0 * (B[7] + B[8]) / S);
  p.undefinedCells = p.undefinedCells || undefined;
  return table;
}

// Writes one summary table, A when undecidedCounted is true, B otherwise. Its rows are current
// practice, the replayed level 50, the best replayed level, the model's optimum, and replacement
// at failure only. Every value is compared with current practice as a percentage.
void OptModel::AddCostComparisonTable(Vis2Tools* tools, Vis2Column* column, bool undecidedCounted,
                                      RptCostCmpParameters& p) {
  const bool availability = m_objective == DMT_BASIC_AVAILABILITY;
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  column->Add(new Vis2Text(
      ((undecidedCounted ? "A: " : "B: ") +
       Text(availability ? "Summary of Availability Comparison with Current Policy (undecided histories%scounted)"
                         : "Summary of Cost Comparison with Current Policy (undecided histories%scounted)",
            undecidedCounted ? " " : " not "))
          .c_str(),
      draw::Rect(0, 0, 8999, 279), Font(tools, "Parameters Titles"), 5));

  auto owned = std::make_unique<Vis2TextTable>(7, 6);
  Vis2TextTable& table = *owned;
  HeadingStyle(tools, table, 0, 6, 0, 1200, kHeadHeight);
  ValueStyle(tools, table, 0, 6, 1, 2, 1200, kRowHeight);
  ValueStyle(tools, table, 0, 6, 3, 3, 1200, kRowHeight);
  ValueStyle(tools, table, 0, 6, 4, 5, 1200, kRowHeight);
  Put(table, 0, 0,
      Text(availability ? "Policy\tAvailability\n[%%]\tCompared\nto Current*\tPrev.\nReplac.\tCompared\nto Current*"
                          "\tUptime**\n(Downtime)\tCompared\nto Current*"
           : five ? "Policy\tCost per\nunit time\tCompared\nto Current*\tPrev.\nReplac.\tCompared\nto Current*"
                    "\tMTBR**\n(Downtime)\tCompared\nto Current*"
                  : "Policy\tCost per\nunit time\tCompared\nto Current*\tPrev.\nReplac.\tCompared\nto Current*"
                    "\tMTBR**\tCompared\nto Current*"));
  const char* labels[] = {"Current", "TALVO\napplied", "Fitted\nTALVO\napplied", "TALVO***",
                          "Replace at\nfailure only***"};
  for (int r = 0; r < 5; ++r) Put(table, 0, r + 1, labels[r]);

  const double C = p.preventiveCost, CK = p.failureCost;
  const double Tp = m_Tp, Tf = m_Tf;
  // The shown value of a rate: objective 2 as the availability.
  const auto shown = [&](double rate) { return availability ? 100 / (rate + 1) : rate; };
  // The mean time between replacements of nF failure and nP preventive
  // replacements over T, and its mean downtime.
  struct Times {
    double M, down;
  };
  // For cost and availability, M is the mean cycle including downtime. Otherwise the second value
  // is the mean cost of one replacement: nF=1, nP=3 gives p=75 and (25·CK + 75·C)/100.
  const auto times = [&](double nF, double nP, double T) {
    const double n = nF + nP;
    if (five) return Times{(T + nP * Tp + nF * Tf) / n, (nP * Tp + nF * Tf) / n};
    const double p = 100 * nP / n;
    return Times{T / n, ((100 - p) * CK + p * C) / 100};
  };
  bool undefined = false;

  // Current practice.
  const double nF = p.counts[0];
  // Under method A, censored histories count as preventive replacements and their time is
  // included.
  const double nP = undecidedCounted ? p.counts[1] + p.counts[2] : p.counts[1];
  const double T = undecidedCounted ? p.totals[0] + p.totals[1] + p.totals[2] : p.totals[0] + p.totals[1];
  const double vCur = shown(ComparisonRate(p, nF, nP, T));
  const double pCur = 100 * nP / (nP + nF);
  const Times mCur = times(nF, nP, T);
  const auto timeCell = [&](CellWriter& w, const Times& t) {
    if (m_objective == DMT_BASIC_COST)
      w("%0.2lf", t.M);
    else
      w("%0.2lf\n(%0.2lf)", t.M, t.down);
  };
  const auto compare = [&](CellWriter& w, double value, double current) {
    if (current == 0)
      w("Not defined");
    else
      w("%0.2lf%%", 100 * value / current);
  };
  {
    CellWriter w(table, 1, 1, &undefined);
    w("%0.3lf", vCur)("100.0%%")("%0.2lf%%", pCur)("100.0%%");
    timeCell(w, mCur);
    w("100.0%%");
  }
  // A row of a policy: its value with the level that notes it, its share
  // of preventive replacements and its times, each with the current one.
  const auto policyRow = [&](int row, double v, double level, LevelRow kind, double share, const Times& m) {
    CellWriter w(table, 1, row, &undefined);
    if (std::isfinite(v))
      Put(table, 1, row, ValueWithLevel(v, level, kind)), w.Skip();
    else
      w("%0.3lf", v);
    compare(w, v, vCur);
    w("%0.2lf%%", share);
    compare(w, share, pCur);
    timeCell(w, m);
    compare(w, m.M, mCur.M);
  };
  // The replayed policy at level k, with the rate it reached.
  const auto levelRow = [&](int row, int k, double rate, LevelRow kind) {
    const std::vector<std::uint16_t>& c = p.rowCounts[k];
    const double S = p.sampleSize;
    const double n = undecidedCounted ? S - c[6] : S - c[6] - c[7] - c[8];
    const double t = undecidedCounted ? Sum(p.rows[k], 0, 8) : Sum(p.rows[k], 0, 6);
    if (!std::isfinite(rate)) rate = ComparisonRate(p, c[6], n, t);
    policyRow(row, shown(rate), p.levels[k], kind, 100 * n / (n + c[6]), times(c[6], n, t));
  };
  levelRow(2, kOwnLevel, std::numeric_limits<double>::quiet_NaN(), LevelRow::kOwn);
  levelRow(3, undecidedCounted ? p.levelA : p.levelB, undecidedCounted ? p.bestRateA : p.bestRateB,
           LevelRow::kFitted);
  // The model's own figures.
  {
    const OptimumFigures f = GetOptimumFigures();
    // The optimum row is derived from W and Q alone: the preventive share is 100·(1−Q).
    const double share = 100 * (1 - f.Q);
    const Times m = five ? Times{f.W + Tp * (1 - f.Q) + Tf * f.Q, Tp * (1 - f.Q) + Tf * f.Q}
                         : Times{f.W, ((100 - share) * CK + share * C) / 100};
    policyRow(4, shown(f.value), f.level, LevelRow::kOptimum, share, m);
  }
  {
    // With failures only, there are no preventive replacements. The mean time between replacements
    // is the MTTF, plus Tf of downtime for cost and availability.
    const double v = shown(m_limesFI);
    const Times m = five ? Times{m_mttf + Tf, Tf} : Times{m_mttf, CK};
    CellWriter w(table, 1, 5, &undefined);
    w("%0.3lf\n(No Limit)", v);
    compare(w, v, vCur);
    w("0.0%%")("0.0%%");
    timeCell(w, m);
    compare(w, m.M, mCur.M);
  }
  table.SetSize(draw::Size(9000, 0));
  column->Add(owned.release());
  column->Add(new Vis2Text(ComparisonTableNote().c_str(), draw::Rect(0, 0, 8999, 299), Font(tools, "Note Font"), 4));
  if (undefined)
    column->Add(new Vis2Text(kUndefinedNote, draw::Rect(0, 0, 8999, 199), Font(tools, "Note Font"), 4));
}

void OptModel::AddComparisonPage(Vis2Tools* tools, RptCostCmpParameters& params, int zeroLength) {
  RegisterGraphTools(tools, draw::Size(5000, 4000));
  auto* column = new Vis2Column();
  tools->Add(column);
  AddStandardReportHeading(tools, column, ComparisonTitle().c_str());
  const auto text = [&](const std::string& s, const char* font, int height) {
    column->Add(new Vis2Text(s.c_str(), draw::Rect(0, 0, 8999, height - 1), Font(tools, font), 4));
  };
  text("Summary of Decision Model Parameters", "Parameters Titles", 280);
  column->Add(ComparisonParametersTable(tools, params).release());
  if (m_objective == DMT_COST_AND_AVAILABILITY) column->Add(CreateCostAndDowntimeParametersTable(tools, HRT_NONE).release());
  text(" ", "Report Title", 280);
  text("Summary of Events and Decided Histories", "Parameters Titles", 280);
  // Reset before the events table, which may set it; the flag then decides whether the note
  // follows.
  params.undefinedCells = false;
  column->Add(EventsAndDecidedHistoriesTable(tools, params).release());
  text("* preventive replacements,   ** policy by method A,  *** policy by method B", "Note Font", 200);
  if (params.undefinedCells) text(kUndefinedNote, "Note Font", 200);
  if (zeroLength > 0)
    text(Text("%d %s with zero length %s ignored.", zeroLength, zeroLength == 1 ? "history" : "histories",
              zeroLength == 1 ? "is" : "are"),
         "Note Font", 200);
  text(" ", "Report Title", 280);
  AddCostComparisonTable(tools, column, true, params);
  // The spacer between the two summary tables appears only under the condition-based policy.
  if (m_policy == PHM_POLICY) text(" ", "Report Title", 280);
  AddCostComparisonTable(tools, column, false, params);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
}
