// The per-unit report pages of both decision models: the optimal policy
// (cost-analysis table, policy graph, cost summary), the sample decision for
// values the user entered, and the decision for one unit from its last
// history.  Each page is one column of a drawing made for 5000 x 4000 (scale
// 1, base text height 100), sized 9000 x 11000 and centred; a report view
// cuts it into printed pages.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/ReportTables.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Prompter.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using namespace report_tables;

namespace {

// Serves both as the "no interval" value and as the bound that marks an optimum as infinite.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Every graph on these pages is registered and drawn at this size.
const draw::Size kGraphSize(5000, 4000);
// Height of a parameter row: twice the parameter font height.
constexpr int kRow = 240;
// The readings table: 5 columns of 8 rows.
constexpr int kReadingColumns = 5;
constexpr int kReadingRows = 8;
// Cells past the 40th are dropped both here in DecisionReadings and in Page::Readings.
constexpr int kMostReadings = kReadingColumns * kReadingRows;

// The column of one report page and the pieces it is built from.
class Page {
 public:
  // Registers the model's graph tools at kGraphSize before handing the new column to the tools, so
  // each later call on this Page appends to that one column.
  Page(OptModel& model, Vis2Tools* tools) : m_model(model), m_column(new Vis2Column()) {
    model.RegisterGraphTools(tools, kGraphSize);
    tools->Add(m_column);
  }
  Vis2Column* Column() const { return m_column; }

  // A vertical gap: a rectangle 1 wide and `height` tall.
  void Spacer(int height) { m_column->Add(new Vis2Rect(report::Extent(1, height), -1, -1)); }
  void Section(const char* text) {
    m_column->Add(report::Box(text, report::Extent(6000, 200), m_model.Tool(OptModel::kFontSectionHeading), 4,
                              m_model.Tool(OptModel::kColorSectionHeading)));
  }
  // A label/value table of the rows (a tab in a row moves its remainder
  // into the value column), `height` high (0: one row height per row).
  void Parameters(const std::vector<std::string>& rows, int height = 0) {
    // Labels start 4000 wide and values 2000 wide, one row (240) high each. WidenValues may resize
    // them, and the table's total size is set last: six rows with no `height` give 6000 x 1440.
    const int n = static_cast<int>(rows.size());
    auto* table = new Vis2TextTable(2, n);
    table->SetStyle(0, 0, 0, n - 1, Prototype(4000, kRow, m_model.Tool(OptModel::kFontParametersTitles), 4));
    table->SetStyle(1, 1, 0, n - 1, Prototype(2000, kRow, m_model.Tool(OptModel::kFontParametersValues), 4));
    for (int r = 0; r < n; ++r) Put(*table, 0, r, rows[r]);
    m_column->Add(table);
    WidenValues(*table);
    table->SetSize(draw::Size(6000, height > 0 ? height : n * kRow));
  }
  // The readings, column after column of 8, at most 40.
  void Readings(const std::vector<std::string>& cells) {
    auto* table = new Vis2TextTable(kReadingColumns, kReadingRows);
    table->SetStyle(0, kReadingColumns - 1, 0, kReadingRows - 1,
                    Prototype(1200, 180, m_model.Tool(OptModel::kFontTableValues), 4));
    const int n = std::min(static_cast<int>(cells.size()), kMostReadings);
    // Cell i goes to column i / 8, row i % 8, so the 14th reading (i 13) sits in column 1, row 5;
    // with fewer than 40 readings the remaining cells stay empty.
    for (int i = 0; i < n; ++i) Put(*table, i / kReadingRows, i % kReadingRows, cells[i]);
    m_column->Add(table);
  }
  void Add(Vis2* element) {
    if (element) m_column->Add(element);
  }
  void Finish() {
    m_column->SetSize(draw::Size(9000, 11000));
    m_column->Justify(3);
  }

 private:
  // A value wider than its column (a long recommendation) takes the room
  // the labels leave, so that it stays within the band of its section.
  static void WidenValues(Vis2TextTable& table) {
    // The width a cell needs is its measured text plus 5%, by integer division (measured 1000
    // gives 1050); a missing cell needs 0.
    const auto room = [&table](int column, int row) {
      const Vis2Text* cell = table.Cell(column, row);
      if (!cell) return 0;
      const int measured = MeasureTextWidth(table.Font(cell->FontIndex()), cell->GetText());
      return measured + measured / 20;
    };
    int labels = 0, values = 0;
    for (int r = 0; r < table.Rows(); ++r) {
      labels = std::max(labels, room(0, r));
      values = std::max(values, room(1, r));
    }
    // The value column gets what its widest value needs, capped by what the widest label leaves of
    // 6000, and the defaults stay unless that exceeds 2000. Example: labels needing 2500 and a
    // value needing 3400 give values 3400 and labels 2600; a value needing 3800 is capped at 3500.
    const int valueWidth = std::min(values, 6000 - labels);
    if (valueWidth <= 2000) return;
    for (int r = 0; r < table.Rows(); ++r) {
      // Every row's pair of cells is resized; the row height stays 240.
      table.Cell(0, r)->SetSize(draw::Size(6000 - valueWidth, kRow));
      table.Cell(1, r)->SetSize(draw::Size(valueWidth, kRow));
    }
  }

  OptModel& m_model;
  Vis2Column* m_column;
};

// "Optimal Preventive Replacement Time [t]:" of a plain Weibull page.
std::string OptimalTimeRow(const OptModel& model) {
  const std::string unit = model.GettimeUnit();
  const char* t = unit.c_str();
  // The optimum is checked before beta, so an infinite (or NaN) optimum always reads At Failure
  // Only. A finite optimum with beta at or below 1 reads Do Not Operate.
  if (!(model.GetoptimumArg() < kInf)) return Text("Optimal Preventive Replacement Time [%s]:\tAt Failure Only", t);
  if (model.GetBeta() <= 1) return Text("Optimal Preventive Replacement Time [%s]:\tDo Not Operate", t);
  return Text("Optimal Preventive Replacement Time [%s]:\t%lg", t, model.GetoptimumArg());
}

// Rows 2 and 3 of a plain Weibull sample or decision page at working age
// `age`: the failure probabilities within one and two intervals (risk), or
// the remaining age to replacement and the probability of failing before it.
void PlainWeibullDecisionRows(const OptModel& model, std::vector<std::string>& rows, bool risk, double age,
                              double interval, double remaining, double probability) {
  const std::string unit = model.GettimeUnit();
  const char* t = unit.c_str();
  if (risk) {
    // Risk rows use covariate value 0 and label their horizons (interval) and (2*interval): an
    // interval of 10 gives (10) and (20).
    rows.push_back(Text("Probability of Failure in (%g) [%s]:\t%g", interval, t, 1 - model.R(age, 0, interval)));
    rows.push_back(
        Text("Probability of Failure in (%g) [%s]:\t%g", 2 * interval, t, 1 - model.R(age, 0, 2 * interval)));
    return;
  }
  // A negative remaining age is shown as 0 (-3 shows 0). With an infinite optimum the remaining
  // age reads Not Applicable whatever its value.
  if (model.GetoptimumArg() < kInf)
    rows.push_back(Text("Remaining Age to Replacement [%s]:\t%lg", t, remaining > 0 ? remaining : 0.0));
  else
    rows.push_back(Text("Remaining Age to Replacement [%s]:\tNot Applicable", t));
  // A non-finite probability, such as the +infinity of a unit to be replaced at once, shows Not
  // Applicable.
  rows.push_back(std::isfinite(probability) ? Text("Probability of Failure before Replacement:\t%lg", probability)
                                            : std::string("Probability of Failure before Replacement:\tNot Applicable"));
}

// The two failure-probability rows of a proportional-hazards page.
void FailureProbabilityRows(const OptModel& model, std::vector<std::string>& rows, double age, double z,
                            double interval) {
  const std::string unit = model.GettimeUnit();
  const char* t = unit.c_str();
  rows.push_back(Text("Probability of Failure in (%g) [%s]:\t%g", interval, t, 1 - model.R(age, z, interval)));
  rows.push_back(
      Text("Probability of Failure in (%g) [%s]:\t%g", 2 * interval, t, 1 - model.R(age, z, 2 * interval)));
}

// The policy type and the preventive and failure rows of the input table.
void ObjectiveRows(const OptModel& model, std::vector<std::string>& rows) {
  // C is the replacement cost and C+K adds the failure cost: 100 and 400 give rows of 100 and 500.
  // Any strategy other than basic cost prints the same two numbers as downtimes in time units.
  const double C = model.GetReplCost(), CK = model.GetReplCost() + model.GetFailureCost();
  if (model.GetStrategy() == DMT_BASIC_COST) {
    rows.push_back("Replacement Policy Type:\tBasic Cost");
    rows.push_back(Text("Preventive Replacement cost (C) [%s]:\t%lg", model.GetCostUnit().c_str(), C));
    rows.push_back(Text("Failure Replacement cost (C+K) [%s]:\t%lg", model.GetCostUnit().c_str(), CK));
  } else {
    rows.push_back("Replacement Policy Type:\tBasic Availability");
    rows.push_back(Text("Preventive Downtime (Tp) [%s]:\t%lg", model.GettimeUnit().c_str(), C));
    rows.push_back(Text("Failure Downtime (Tf) [%s]:\t%lg", model.GettimeUnit().c_str(), CK));
  }
}

// "Recommendation:" and the report date rows are written as they stand:
// the decision text is data, never a format.
std::string Labelled(const char* label, const std::string& value) { return std::string(label) + "\t" + value; }

// The title of a unit's decision page.
std::string DecisionTitle(const Decision& decision, int index, const char* policy, bool risk) {
  // The identifier comes first, then [index] unless index is -1: unit U, index 2 and no risk give
  // "U[2]: <policy> - Decision Report".
  std::string title = decision.GetIdent();
  if (index != -1) title += Text("[%d]", index);
  return title + Text(": %s - %s Report", policy, risk ? "Risk" : "Decision");
}

std::string SampleTitle(const std::string& prefix, const char* policy, bool risk) {
  // An empty prefix leaves the title starting with the policy name.
  std::string title = prefix.empty() ? std::string() : prefix + ": ";
  return title + Text("%s - Sample %s", policy, risk ? "Failure Risk" : "Decision");
}

constexpr const char* kConditionBased = "Condition-Based Replacement Policy";
constexpr const char* kAgeBased = "Age-Based Replacement Policy";

// The " Sample" section of a unit's decision page.
void SampleOfDecision(Page& page, const Decision& decision, const char* t) {
  page.Section(" Sample");
  page.Parameters({Labelled("History Starting Date:", decision.GetHistoryStarts()),
                   Labelled("Sampling Date:", decision.GetSampleDate()),
                   Text("Unit Working Age [%s]:\t%g", t, decision.GetUnitAge()),
                   Text("History Working Age [%s]:\t%g", t, decision.GetHistoryAge())});
}

// The readings of a decision with the label of the first warning limit
// above each (read only when there are readings); false when the limits
// cannot be read (after a message).
bool DecisionReadings(Page& page, Decision& decision) {
  // A count of -1 (names never read) becomes 0. Then no limits are read, and an empty readings
  // table is still added.
  const int n = std::max(0, decision.GetNumberOfInputCovar());
  std::vector<structLimits> limits(n);
  if (n > 0) {
    try {
      // A false return (its message already shown) and an exception (reported here) both make the
      // caller drop the whole page.
      if (!OptModel::GetLimits(&decision, limits.data())) return false;
    } catch (const std::exception& e) {
      sys::MessageBox(std::string("Can't read the warning limits of the readings:\r\n") + e.what());
      return false;
    }
  }
  std::vector<std::string> cells;
  for (int i = 0; i < n && i < kMostReadings; ++i) {
    const double reading = decision.GetInputCovarReadValue(i);
    std::string label;
    const structLimits& l = limits[i];
    // The label is that of the first limit strictly above the reading. Limits {5, 10} with labels
    // {A, B} label 7 as B and 3 as A; 12, or a limit with no label, gives no label.
    for (size_t j = 0; j < l.limits.size(); ++j) {
      if (l.limits[j] > reading) {
        label = j < l.labels.size() ? l.labels[j] : std::string();
        break;
      }
    }
    cells.push_back(Text("%s = %g ", decision.GetInputCovarName(i).c_str(), reading) + label);
  }
  page.Spacer(50);
  page.Section(" Readings");
  page.Readings(cells);
  return true;
}

}  // namespace

// --- Both models ---

std::unique_ptr<Vis2Tools> OptModel::ReportOptimumPolicy() { return nullptr; }

// Neither base entry point yields a page; OptModelPH and OptModelSW define their own report
// functions below.
std::unique_ptr<Vis2Tools> OptModel::ReportDecision(Decision&, int, bool, const PagePair*, const PagePair*, bool,
                                                    const double*) {
  return nullptr;
}

// Shared by both models: the heading, the fitted-model table, the optimal-policy graph at age 0
// and covariate 0 with no recommendation (left out when the model returns none), then the cost
// summary, with a gap of 250 between the parts.
std::unique_ptr<Vis2Tools> OptModel::OptimumPolicyPage(const char* title) {
  auto tools = std::make_unique<Vis2Tools>();
  Page page(*this, tools.get());
  AddStandardReportHeading(tools.get(), page.Column(), title);
  AddReportFITable1(tools.get(), page.Column());
  page.Spacer(250);
  if (std::unique_ptr<Vis2Tools> graph = GraphOptimumPolicy(kGraphSize, 0, 0, nullptr)) page.Add(graph.release());
  page.Spacer(250);
  AddSummaryOfCostAnalysis(tools.get(), page.Column());
  page.Finish();
  return tools;
}

// --- Proportional hazards ---

namespace {

// The input-parameter section of a proportional-hazards page.
void PHInputs(OptModelPH& model, Vis2Tools* tools, Page& page) {
  // The cost-and-availability strategy uses the model's two ready-made tables instead of the
  // label/value section, and adds no gap of its own.
  if (model.GetStrategy() == DMT_COST_AND_AVAILABILITY) {
    page.Add(model.CreateSummaryOfDecisionModelParametersTable(tools, 0, 0).release());
    page.Add(model.CreateCostAndDowntimeParametersTable(tools, HRT_NONE).release());
    return;
  }
  page.Section(" Input Parameters");
  std::vector<std::string> rows;
  ObjectiveRows(model, rows);
  const std::string unit = model.GettimeUnit();
  const char* t = unit.c_str();
  // The minimal preventive replacement age is listed only when beta is below 1.
  if (model.GetBeta() < 1) rows.push_back(Text("Minimal Preventive Replacement Age [%s]:\t%lg", t, model.GetMinPrevTime()));
  rows.push_back(Text("Inspection Interval [%s]:\t%lg", t, model.GetInspInterval()));
  page.Parameters(rows);
}

}  // namespace

std::unique_ptr<Vis2Tools> OptModelPH::ReportOptimumPolicy() {
  // Only a valid model on the proportional-hazards policy reports; any other state gives null.
  if (!m_valid || m_policy != PHM_POLICY) return nullptr;
  return OptimumPolicyPage("Condition-Based Replacement Policy - Optimal Policy");
}

std::unique_ptr<Vis2Tools> OptModelPH::ReportSampleOptimumPolicy(double expected, const std::string& prefix,
                                                                 bool calculated, bool risk) {
  if (!m_valid || m_policy != PHM_POLICY) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Page page(*this, tools.get());
  AddStandardReportHeading(tools.get(), page.Column(), SampleTitle(prefix, kConditionBased, risk).c_str());
  const char* t = m_timeUnit.c_str();
  const double age = m_sampleWorkingAge;

  page.Section(" Decision Parameters");
  std::vector<std::string> rows{Labelled("Recommendation:", m_decisionText)};
  // `expected` is shown only when `calculated`. The failure probabilities use the sample's working
  // age, the current composite covariate and the inspection interval.
  rows.push_back(calculated ? Text("Expect to Replace in [%s]:\t%g", t, expected)
                            : Text("Expect to Replace in [%s]:\tNot Calculated", t));
  FailureProbabilityRows(*this, rows, age, m_currentZ, m_inspInterval);
  rows.push_back(Labelled("Report Date:", ReportDate()));
  page.Parameters(rows);

  PHInputs(*this, tools.get(), page);
  page.Spacer(150);
  page.Add((risk ? GraphFailureRisk(kGraphSize, nullptr, nullptr)
                 : GraphOptimumPolicy(kGraphSize, age, m_currentZ, m_decisionText.c_str()))
               .release());
  page.Spacer(150);

  page.Section(" Sample");
  page.Parameters({"Sampling Date:\t---", Text("History Working Age [%s]:\t%g", t, age)});
  page.Spacer(50);
  page.Section(" Readings");
  std::vector<std::string> cells;
  // Readings come from the model's current values, one per covariate. A covariate past the end of
  // those values shows 0, and with no statistical model the table is empty. Unlike a unit's page,
  // no warning-limit labels are added.
  const int n = m_statModel ? m_statModel->NCov() : 0;
  for (int i = 0; i < n; ++i)
    cells.push_back(Text("%s = %g", m_statModel->covariates[i].Name().c_str(),
                         i < static_cast<int>(m_currentValues.size()) ? m_currentValues[i] : 0.0));
  page.Readings(cells);
  page.Finish();
  return tools;
}

std::unique_ptr<Vis2Tools> OptModelPH::ReportDecision(Decision& decision, int index, bool calculated,
                                                      const PagePair* pageNo, const PagePair* total, bool risk,
                                                      const double*) {
  if (!m_valid || m_policy != PHM_POLICY) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Page page(*this, tools.get());
  AddStandardReportHeading(tools.get(), page.Column(), DecisionTitle(decision, index, kConditionBased, risk).c_str(),
                           pageNo, total);
  const char* t = m_timeUnit.c_str();
  const std::vector<double>& ys = decision.GetHistoryY();
  // z is the last history value, the composite covariate at the last point, or 0 with no points.
  // age is the last history age.
  const double age = decision.GetHistoryAge(), z = ys.empty() ? 0 : ys.back();

  page.Section(" Decision Parameters");
  std::vector<std::string> rows{Labelled("Recommendation:", decision.GetDecisionString())};
  rows.push_back(calculated ? Text("Expect to Replace in [%s]:\t%g", t, decision.GetExpectedTime2Repl())
                            : Text("Expect to Replace in [%s]:\tNot Calculated", t));
  FailureProbabilityRows(*this, rows, age, z, m_inspInterval);
  rows.push_back(Labelled("Report Date:", ReportDate()));
  rows.push_back(Labelled("Current Status:", decision.GetLastEvent()));
  page.Parameters(rows);

  PHInputs(*this, tools.get(), page);
  // Only under the cost-and-availability objective does a 50 gap separate the inputs from the
  // graph.
  if (m_objective == DMT_COST_AND_AVAILABILITY) page.Spacer(50);
  page.Add((risk ? GraphFailureRisk(kGraphSize, &decision, nullptr)
                 : GraphOptimumPolicyWithHistory(kGraphSize, decision, false))
               .release());
  page.Spacer(20);
  SampleOfDecision(page, decision, t);
  // If the warning limits cannot be read, the page built so far is discarded and null is returned.
  if (!DecisionReadings(page, decision)) return nullptr;
  page.Finish();
  return tools;
}

// --- Plain Weibull ---

namespace {

// Plain Weibull pages exist only for age or block replacement.
bool AgeOrBlock(const OptModel& model) {
  return model.AgeBasedPolicy() == AGE_REPLACEMENT || model.AgeBasedPolicy() == BLOCK_REPLACEMENT;
}

// The input-parameter section of a plain Weibull page with the inspection
// interval (null or +infinity: none).
void SWInputs(OptModelSW& model, Vis2Tools* tools, Page& page, const double* interval) {
  // An interval counts only when it is given and finite. Otherwise the summary table gets null and
  // the row reads Not Applicable.
  const bool given = interval && std::isfinite(*interval);
  if (model.GetStrategy() == DMT_COST_AND_AVAILABILITY) {
    page.Add(model.CreateSummaryOfDecisionModelParametersTable(tools, 0, 0, given ? interval : nullptr).release());
    page.Add(model.CreateCostAndDowntimeParametersTable(tools, HRT_NONE).release());
    page.Spacer(50);
    return;
  }
  page.Spacer(50);
  page.Section(" Input Parameters");
  // Any policy other than block replacement is labelled Age Replacement.
  std::vector<std::string> rows{model.AgeBasedPolicy() == BLOCK_REPLACEMENT ? "Age-Based Policy:\tBlock Replacement"
                                                                            : "Age-Based Policy:\tAge Replacement"};
  ObjectiveRows(model, rows);
  const std::string unit = model.GettimeUnit();
  const char* t = unit.c_str();
  rows.push_back(given ? Text("Inspection Interval [%s]:\t%lg", t, *interval)
                       : Text("Inspection Interval [%s]:\tNot Applicable", t));
  page.Parameters(rows);
}

}  // namespace

std::unique_ptr<Vis2Tools> OptModelSW::ReportOptimumPolicy() {
  if (!AgeOrBlock(*this) || !m_valid) return nullptr;
  return OptimumPolicyPage("Age-Based Replacement Policy - Optimal Policy");
}

std::unique_ptr<Vis2Tools> OptModelSW::ReportSampleDecision(double interval, double remaining, double probability,
                                                            const std::string& text, const std::string& prefix,
                                                            bool risk) {
  // The model must be optimized as well as valid.
  if (!AgeOrBlock(*this) || !m_valid || !m_optimized) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Page page(*this, tools.get());
  AddStandardReportHeading(tools.get(), page.Column(), SampleTitle(prefix, kAgeBased, risk).c_str());
  const double age = m_sampleWorkingAge;

  page.Section(" Decision Parameters");
  std::vector<std::string> rows{Labelled("Recommendation:", text)};
  PlainWeibullDecisionRows(*this, rows, risk, age, interval, remaining, probability);
  rows.push_back(OptimalTimeRow(*this));
  rows.push_back(Labelled("Report Date:", ReportDate()));
  // The table gets a fixed height of six rows (1440), not one per row.
  page.Parameters(rows, 6 * kRow);

  // The interval always goes in by address, so an infinite interval shows Not Applicable in the
  // inputs.
  SWInputs(*this, tools.get(), page, &interval);
  // The policy graph shows the sample as one point at its working age with value 1.
  std::vector<double> ages{age}, ys{1};
  page.Add((risk ? GraphFailureRisk(kGraphSize, nullptr, &interval)
                 : GraphOptimumPolicyWithHistory(kGraphSize, ages, ys, text.c_str(), false))
               .release());
  page.Spacer(20);
  page.Section(" Sample");
  page.Parameters({"Sampling Date:\t---", Text("History Working Age [%s]:\t%g", m_timeUnit.c_str(), age)});
  page.Finish();
  return tools;
}

std::unique_ptr<Vis2Tools> OptModelSW::ReportDecision(Decision& decision, int index, bool, const PagePair* pageNo,
                                                      const PagePair* total, bool risk, const double* interval) {
  if (!AgeOrBlock(*this) || !m_valid || !m_optimized) return nullptr;
  // A risk page needs an interval. Other pages may pass null; +infinity then goes into rows that
  // only the risk branch reads.
  if (risk && !interval) return nullptr;
  auto tools = std::make_unique<Vis2Tools>();
  Page page(*this, tools.get());
  AddStandardReportHeading(tools.get(), page.Column(), DecisionTitle(decision, index, kAgeBased, risk).c_str(),
                           pageNo, total);
  const double age = decision.GetHistoryAge();

  page.Section(" Decision Parameters");
  std::vector<std::string> rows{Labelled("Recommendation:", decision.GetDecisionString())};
  // The decision's remaining time and its expected time (for these decisions a failure
  // probability) fill the non-risk rows.
  PlainWeibullDecisionRows(*this, rows, risk, age, interval ? *interval : kInf, decision.GetTimeRest(),
                           decision.GetExpectedTime2Repl());
  rows.push_back(OptimalTimeRow(*this));
  rows.push_back(Labelled("Report Date:", ReportDate()));
  rows.push_back(Labelled("Current Status:", decision.GetLastEvent()));
  page.Parameters(rows);

  SWInputs(*this, tools.get(), page, interval);
  page.Add((risk ? GraphFailureRisk(kGraphSize, &decision, interval)
                 : GraphOptimumPolicyWithHistory(kGraphSize, decision, false))
               .release());
  page.Spacer(20);
  SampleOfDecision(page, decision, m_timeUnit.c_str());
  // As on the proportional-hazards page, unreadable limits discard the page.
  if (!DecisionReadings(page, decision)) return nullptr;
  page.Finish();
  return tools;
}
