// The pages of the multi-unit decision report: rows of units laid out side
// by side with their drawings, each with its text block.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "corelib/decision/DecReport.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/ReportTables.h"
#include "corelib/stat/ReportTools.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using namespace report_tables;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kNA = "N/A";
// The report page width.
constexpr int kPageWidth = 8000;

// A value of the row, "%lg"; a value never set shows as "N/A".
std::string Number(double value) { return std::isfinite(value) ? Text("%lg", value) : std::string(kNA); }

// The tables of one row's text block, laid out together once all are
// given: the labels in one column as wide as the widest of them needs (at
// least kLabelWidth, leaving the values at least kValueWidth), the values
// in the rest of the block, so that every value starts where the labels of
// the whole block have ended.  A text wider than its cell (a long unit
// name, a label with a long unit) is wrapped at blanks onto further lines
// of a taller row.
class Block {
 public:
  Block(OptModel& model, Vis2Column* column) : m_model(model), m_column(column) {
    m_height = static_cast<int>(1.3 * model.ReportSizeOf(OptModel::kParameterSize));
  }
  // A label/value table of the rows (a tab moves the rest of a row into
  // its value cell); `valueStyle` styles the labels as values too.
  void Table(const std::vector<std::string>& rows, bool valueStyle = false) { m_tables.push_back({rows, valueStyle}); }
  // Adds the tables to the column.
  void Done();

 private:
  // The whole block's width: in Done, the label column's width and the value column's width always
  // add up to exactly this.
  static constexpr int kWidth = 4500;
  // The narrowest the label column gets, even when every label is shorter.
  static constexpr int kLabelWidth = 2500;
  // The narrowest the value column gets, so the label column never grows past 4500 - 1600 = 2900.
  static constexpr int kValueWidth = 1600;
  // One table as handed to Table: its raw rows, each holding label and value split by a tab, and
  // whether its labels use the value font.
  struct Rows {
    std::vector<std::string> rows;
    bool valueStyle;
  };
  // Done measures and wraps each table's labels in this font, so the widest-label pass and the
  // layout pass must both call it with the same flag.
  int LabelFont(bool valueStyle) const {
    return m_model.Tool(valueStyle ? OptModel::kFontParametersValuesS : OptModel::kFontParametersTitlesS);
  }
  // The room `text` takes in `font`: as measured, and a twentieth more, for
  // a screen's fonts write small sizes a little wider.
  int Width(int font, const std::string& text) const {
    const int measured = MeasureTextWidth(m_column->Font(font), text);
    // A measured width of 2000 gives 2000 + 100 = 2100.
    return measured + measured / 20;
  }
  // `text` broken at blanks into lines of at most `width` (each starting
  // with the text's indent), joined by line feeds; a word longer than that
  // stands on a line of its own.  `lines` counts them.
  std::string Wrapped(int font, const std::string& text, int width, int& lines) const;

  OptModel& m_model;
  Vis2Column* m_column;
  int m_height;
  // Tables gather here until Done lays them out together; Done then clears the list.
  std::vector<Rows> m_tables;
};

// Blank-only, empty or fitting texts come back unchanged with `lines` at 1. Otherwise words are
// added to the current line while it still fits, and a new line starts when it would not. Runs of
// blanks between words shrink to one, and trailing blanks are dropped.
std::string Block::Wrapped(int font, const std::string& text, int width, int& lines) const {
  lines = 1;
  const size_t start = text.find_first_not_of(' ');
  // For an empty or all-blank text, find_first_not_of gives npos, so the text comes back as it is.
  if (start == std::string::npos || Width(font, text) <= width) return text;
  const std::string indent = text.substr(0, start);
  std::string wrapped, line = indent;
  for (size_t at = start; at != std::string::npos;) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The line holds only the indent, so the next word goes on it even if it alone is too wide.
    const bool first = line.size() == indent.size();
    if (!first && Width(font, line + " " + word) > width) {
      wrapped += line + "\n";
      ++lines;
      line = indent + word;
    } else {
      line += (first ? "" : " ") + word;
    }
    at = text.find_first_not_of(' ', end);
  }
  return wrapped + line;
}

// All tables share one label width, so it is found over every table's rows before any cell is
// built. Each row is then as tall as the most lines either of its cells wraps to.
void Block::Done() {
  // Between a label and its value: half a row.
  const int gap = m_height / 2;
  const int values = m_model.Tool(OptModel::kFontParametersValuesS);
  // Only the first tab splits a row; a row without one is all label, with an empty value.
  const auto split = [](const std::string& row) {
    const size_t tab = row.find('\t');
    return tab == std::string::npos ? std::make_pair(row, std::string())
                                    : std::make_pair(row.substr(0, tab), row.substr(tab + 1));
  };
  int widestLabel = 0;
  for (const Rows& table : m_tables)
    for (const std::string& row : table.rows)
      widestLabel = std::max(widestLabel, Width(LabelFont(table.valueStyle), split(row).first));
  // Take a widest label of 3000 with a gap of 65: it wants 3065, is capped at 2900, and the values
  // get 1600. With a widest label of 1000 the minimum of 2500 holds, and the values get 2000.
  const int labelWidth = std::min(std::max(kLabelWidth, widestLabel + gap), kWidth - kValueWidth);
  const int valueWidth = kWidth - labelWidth;
  // Each extra wrapped line, whether label or value, adds one line of the value font to the row's
  // height.
  const int lineHeight = MeasureLineHeight(m_column->Font(values));

  for (const Rows& table : m_tables) {
    const int n = static_cast<int>(table.rows.size());
    const int labels = LabelFont(table.valueStyle);
    auto* cells = new Vis2TextTable(2, n);
    int height = 0;
    for (int r = 0; r < n; ++r) {
      const auto [label, value] = split(table.rows[r]);
      int labelLines = 1, valueLines = 1;
      // Labels wrap to the column minus the gap, so a wrapped label never runs into its value.
      const std::string labelText = Wrapped(labels, label, labelWidth - gap, labelLines);
      const std::string valueText = Wrapped(values, value, valueWidth, valueLines);
      // A label on two lines beside a one-line value gives a row of m_height + lineHeight.
      const int rowHeight = m_height + (std::max(labelLines, valueLines) - 1) * lineHeight;
      cells->SetStyle(0, 0, r, r, Prototype(labelWidth, rowHeight, labels, 8));
      cells->SetStyle(1, 1, r, r, Prototype(valueWidth, rowHeight, values, 8));
      Put(*cells, 0, r, labelText);
      Put(*cells, 1, r, valueText);
      height += rowHeight;
    }
    // The table is exactly as tall as its rows, each taller for its wrapped lines.
    cells->SetSize(draw::Size(kWidth, height));
    m_column->Add(cells);
  }
  // Clearing the list makes a second Done add no tables twice.
  m_tables.clear();
}

}  // namespace

// Fills one row's text block: a heading box with the model and submodel, then label/value tables
// chosen by the row's report type, then the history dates, and last the laying out in Block::Done.
// Texts are measured through the column's fonts, so PrepareDecReport puts the column on the page
// before calling this.
void OptModel::DecSummary(Vis2Column* column, const DecReport& row) {
  Block block(*this, column);
  const Decision* decision = row.GetDecision();
  // A row without a first drawing shows most values as N/A and gets the closing "Invalid Data"
  // table.
  const bool drawn = row.firstDrawing != nullptr;
  const char* t = row.timeUnit.c_str();
  const char* c = row.costUnit.c_str();
  const std::string date = ReportDate();
  const std::string status = drawn && decision ? decision->GetLastEvent() : std::string(kNA);
  const auto& probabilities = row.failureProbabilities;

  column->Add(new Vis2Rect(draw::Rect(0, 0, 1, 50), -1, -1));
  column->Add(report::Box(Text("%s (%s)", row.model.c_str(), row.submodel.c_str()), draw::Rect(50, 0, 4500, 200),
                          Tool(kFontSectionHeadingS), 4, Tool(kColorSectionHeading)));

  const DecReport::ReportType type = row.Type();
  // Decision and failure-risk rows state a recommendation and the policy's parameters; the other
  // two types are handled in the else branch.
  if (type == DecReport::kDecision || type == DecReport::kFailureRisk) {
    std::vector<std::string> rows{"  Unit:\t" + row.ident,
                                  "  Recommendation:\t" + (decision ? decision->GetDecisionString() : kNA)};
    if (row.plainWeibull) {
      // An optimal age of 1e100 or more means replacement at failure only; the remaining age then
      // reads "Not Applicable" and the optimal age reads "At Failure Only".
      const bool failureOnly = row.optimalAge >= 1e100;
      if (type == DecReport::kDecision) {
        // A remaining time that is negative or zero shows as 0.
        const double rest = decision ? decision->GetTimeRest() : 0;
        rows.push_back(Text("  Remaining Age to Replacement [%s]:\t", t) +
                       (failureOnly ? std::string("Not Applicable") : Text("%lg", rest > 0 ? rest : 0.0)));
        // With no decision, p is infinite and prints as "Not Applicable".
        const double p = decision ? decision->GetExpectedTime2Repl() : kInf;
        rows.push_back("  Probability of Failure before Replacement:\t" +
                       (std::isinf(p) ? std::string("Not Applicable") : Text("%lg", p)));
      } else if (probabilities.empty()) {
        rows.push_back(Text("  Probability of Failure in (Interval) [%s]:\tN/A", t));
        rows.push_back(Text("  Probability of Failure in (2*Interval) [%s]:\tN/A", t));
      } else {
        for (size_t i = 0; i < 2 && i < probabilities.size(); ++i)
          rows.push_back(Text("  Probability of Failure in (%g) [%s]:\t%g", probabilities[i].first, t,
                              probabilities[i].second));
      }
      rows.push_back(Text("  Optimal Preventive Replacement Age [%s]:\t", t) +
                     (failureOnly ? std::string("At Failure Only") : Number(row.optimalAge)));
    } else {
      // The value reads N/A when undrawn. When drawn, it shows the expected time only if
      // calculateTime is set and a decision exists, and otherwise "Not Calculated".
      std::string expected = kNA;
      if (drawn)
        expected = row.calculateTime && decision ? Text("%g", decision->GetExpectedTime2Repl())
                                                 : std::string("Not Calculated");
      rows.push_back(Text("  Expect to Replace in [%s]:\t", t) + expected);
      for (size_t i = 0; i < 2 && i < probabilities.size(); ++i)
        rows.push_back(Text("  Probability of Failure in (%g) [%s]:\t%g", probabilities[i].first, t,
                            probabilities[i].second));
    }
    rows.push_back("  Report Date:\t" + date);
    rows.push_back("  Current Status:\t" + status);
    block.Table(rows);

    // The decision model's parameters.
    const bool wearOut = !(row.beta < 1);
    // Plain Weibull rows take the interval from the first probability's time; the others use the
    // row's inspection interval.
    const std::string interval =
        row.plainWeibull ? (probabilities.empty() ? std::string("Not Applicable") : Text("%lg", probabilities[0].first))
                         : Number(row.inspectionInterval);
    std::vector<std::string> parameters;
    switch (row.objective) {
      case DMT_BASIC_COST:
        parameters = {"  Replacement Policy Type\tBasic Cost",
                      Text("  Preventive Replacement Cost (C) [%s]:\t", c) + (drawn ? Number(row.C) : kNA),
                      Text("  Failure Replacement Cost (C+K) [%s]:\t", c) + (drawn ? Number(row.C + row.K) : kNA)};
        if (!wearOut)
          parameters.push_back(Text("  Minimal Preventive Replacement Age [%s]:\t", t) +
                               (drawn ? Number(row.optimalAge) : kNA));
        // Undrawn rows show N/A, and drawn plain Weibull rows without wear-out show "Not
        // Applicable". All other rows show the interval.
        parameters.push_back(Text("  Inspection Interval [%s]:\t", t) +
                             (!drawn ? std::string(kNA)
                              : !wearOut && row.plainWeibull ? std::string("Not Applicable")
                                                            : interval));
        break;
      case DMT_BASIC_AVAILABILITY:
        parameters = {"  Replacement Policy Type\tBasic Availability",
                      Text("  Preventive Downtime (Tp) [%s]:\t", t) + Number(row.C),
                      Text("  Failure Downtime (Tf) [%s]:\t", t) + Number(row.C + row.K)};
        if (!wearOut) parameters.push_back(Text("  Minimal Preventive Replacement Age [%s]:\t", t) + Number(row.optimalAge));
        parameters.push_back(Text("  Inspection Interval [%s]:\t", t) + interval);
        break;
      // Both orders list the same values plus the policy line; non-wear-out rows put Tp first and
      // add the minimal age at the end.
      case DMT_COST_AND_AVAILABILITY:
        if (wearOut) {
          parameters = {"  Replacement Policy Type\tCost Availability",
                        Text("  Preventive Replacement Cost (CPO) [%s]:\t", c) + Number(row.CPO),
                        Text("  Failure Replacement Cost (CFO) [%s]:\t", c) + Number(row.CFO),
                        Text("  Preventive Downtime (Tp) [%s]:\t", t) + Number(row.C),
                        Text("  Failure Downtime (Tf) [%s]:\t", t) + Number(row.K),
                        Text("  Inspection Interval [%s]:\t", t) + interval};
        } else {
          parameters = {"  Replacement Policy Type\tCost Availability",
                        Text("  Preventive Downtime (Tp) [%s]:\t", t) + Number(row.C),
                        Text("  Preventive Replacement Cost (CPO) [%s]:\t", c) + Number(row.CPO),
                        Text("  Failure Replacement Cost (CFO) [%s]:\t", c) + Number(row.CFO),
                        Text("  Failure Downtime (Tf) [%s]:\t", t) + Number(row.K),
                        Text("  Inspection Interval [%s]:\t", t) + interval,
                        Text("  Minimal Preventive Replacement Age [%s]:\t", t) + Number(row.optimalAge)};
        }
        break;
      default:
        break;
    }
    if (!parameters.empty()) block.Table(parameters);
  } else {
    // The conditional distribution and density types: unit, date and status, then the two
    // intervals.
    block.Table({"  Unit:\t" + row.ident, "  Report Date:\t" + date, "  Current Status:\t" + status});
    if (row.plainWeibull) {
      block.Table({Text("  Inspection Interval [%s]:\tNot Applicable", t),
                   Text("  Regular Maintenance Interval [%s]:\tNot Applicable", t)});
    } else {
      block.Table({Text("  Inspection Interval [%s]:\t", t) + Number(row.inspectionInterval),
                   Text("  Regular Maintenance Interval [%s]:\t", t) +
                       (std::isfinite(row.C) ? Text("%0.2f", row.C) : std::string("Not Used"))});
    }
  }

  // The history dates and ages are read only from a decision of a drawn row.
  const bool dated = drawn && decision;
  block.Table({"  History Starting Date:\t" + (dated ? decision->GetHistoryStarts() : kNA),
               "  Sampling Date:\t" + (dated ? decision->GetSampleDate() : kNA),
               Text("  Unit Working Age [%s]:\t", t) + (dated ? Text("%lg", decision->GetUnitAge()) : kNA),
               Text("  History Working Age [%s]:\t", t) + (dated ? Text("%lg", decision->GetHistoryAge()) : kNA)});

  // Only rows with a required date get this table.
  if (row.requiredDate)
    block.Table({Text("  Integrated History Number:\t%d", row.integratedHistoryNumber),
                 Text("  Unit History Number:\t%d", row.historyNumber),
                 std::string("  Required Report Date:\t") + row.requiredDate});

  // Always four rows: any probability missing from the list gets an N/A row, and the value is
  // written in %e.
  if (type == DecReport::kConditionalDistribution) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < 4; ++i)
      rows.push_back(i < probabilities.size() ? Text("  Probability of Failure in (%.2f) [%s]\t%e",
                                                     probabilities[i].first, t, probabilities[i].second)
                                              : Text("  Probability of Failure in (N/A) [%s]\tN/A", t));
    block.Table(rows);
  } else if (type == DecReport::kConditionalDensity) {
    std::vector<std::string> tails, centred;
    for (size_t i = 0; i < 4; ++i) {
      // Entry i is used only when it has at least two texts: the first is written in parentheses,
      // the second as the value. Mean-centred entries need three texts: the third, then the first
      // in parentheses, then the second as the value.
      const auto* a = row.equalTails && i < row.equalTails->size() && (*row.equalTails)[i].size() >= 2
                          ? &(*row.equalTails)[i]
                          : nullptr;
      tails.push_back(a ? "  Equal Tails (" + (*a)[0] + ")\t" + (*a)[1] : std::string("  Equal Tails (N/A)\tN/A"));
      const auto* b = row.meanCentred && i < row.meanCentred->size() && (*row.meanCentred)[i].size() >= 3
                          ? &(*row.meanCentred)[i]
                          : nullptr;
      centred.push_back(b ? "  Mean-Cent'd (" + (*b)[2] + ") (" + (*b)[0] + ")\t" + (*b)[1]
                          : std::string("  Mean-Cent'd (N/A) (N/A)\tN/A"));
    }
    block.Table(tails);
    block.Table(centred);
  }

  // Undrawn rows end with a one-row table that names the report type, in the value style, so its
  // label looks like a value.
  if (!drawn) {
    const char* what = type == DecReport::kDecision      ? "  Replacement Decision:"
                       : type == DecReport::kFailureRisk ? "  Failure Risk:"
                       : type == DecReport::kConditionalDistribution ? "  Conditional Distribution Function:"
                                                                     : "  Conditional Density Function:";
    block.Table({std::string(what) + "\tInvalid Data"}, true);
  }
  // Must come last, for every table above is laid out only now.
  block.Done();
}

// Lays out a page in two columns, one for each tool set, each with the standard heading and then
// up to `count` rows. Each row puts its first drawing in the first column and its second drawing
// in the second, each beside the row's summary. `row` is advanced past each row drawn: with count
// 3 and five rows left, it ends on the fourth, ready for the next page.
void OptModel::PrepareDecReport(std::vector<DecReport>::iterator& row, std::vector<DecReport>::iterator end,
                                Vis2Tools* set1, Vis2Tools* set2, int count, const int* unitNo,
                                const int* unitCount, const int* totalNo, const int* totalCount) {
  // An empty range creates no columns and leaves the page width as it was.
  if (row == end) return;
  m_reportPageWidth = kPageWidth;
  Vis2Tools* sets[2] = {set1, set2};
  Vis2Column* columns[2];
  for (int s = 0; s < 2; ++s) {
    columns[s] = new Vis2Column();
    sets[s]->Add(columns[s]);
    RegisterGraphTools(sets[s], draw::Size(5000, 4000));
  }
  // The heading names the page's first unit only.
  const std::string label = row->ident;
  for (Vis2Column* column : columns)
    AddStandardReportHeading(row->integratedModel, row->model, nullptr, column, true, unitNo, unitCount, totalNo,
                             totalCount, label.c_str());

  // A count below 1 still draws one row.
  const int rows = count < 1 ? 1 : count;
  for (int i = 0; i < rows && row != end; ++i, ++row) {
    // Rows after the first are parted by two empty texts, each 30 high, drawn in the title fonts.
    if (i > 0) {
      for (Vis2Column* column : columns) {
        column->Add(new Vis2Text("", draw::Rect(0, 0, kPageWidth, 30), Tool(kFontReportTitle), 1));
        column->Add(new Vis2Text("", draw::Rect(0, 0, kPageWidth, 30), Tool(kFontProjectTitle), 4, 0, -1,
                                 Tool(kColorTableHeading)));
      }
    }
    Vis2Tools* drawings[2] = {row->firstDrawing, row->secondDrawing};
    for (int s = 0; s < 2; ++s) {
      // Two cells side by side: the drawing on the left, the summary on the right. When there is
      // no drawing, the left cell stays empty.
      auto* table = new Vis2GraphTable(2, 1, draw::Size(4000, 3000));
      table->SetMargins(0, -1, -1, -1);
      if (drawings[s]) table->GetTable()->SetCell(0, 0, drawings[s], 1, 1);
      auto* summary = new Vis2Column();
      table->GetTable()->SetCell(1, 0, summary, 1, 1);
      // On the page first, so that the summary measures its texts in the
      // page's fonts.
      columns[s]->Add(table);
      DecSummary(summary, *row);
    }
  }
  for (Vis2Column* column : columns) {
    column->SetSize(draw::Size(kPageWidth, 11000));
    column->Justify(3);
  }
}
