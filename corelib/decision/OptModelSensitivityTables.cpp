// The policy and cost sensitivity tables of the sensitivity pages and the
// footnote of the cost-and-availability objective.
#include <cmath>
#include <limits>

#include "corelib/decision/OptModelSW.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

// Builds a decision model's sensitivity tables and adds them to a report column, with a footnote
// for the cost-and-availability objective. Both builders choose widths and headings by the
// objective and get a frame from SensitivityTableFrame: one header row plus one row per ratio from
// SensitivityRatios. FillSensitivityTable or FillSensitivityCostTable then writes the ratio
// column, the optimum column's heading and the value cells, and returns a ratio limit.
// CompleteSensitivityTableFootnote uses that limit and the sign TempRatioLimit writes to finish
// the note begun by NoteStart.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kCentreBoth = 5;
constexpr int kLeftBottom = 8;

// Heading of the ratio column for the cost-and-availability objective; any type other than fixed
// cost or downtime, HRT_NONE included, gets the downtime-cost text.
const char* RatioHead(HAZARD_RATIO_TYPE type) {
  switch (type) {
    case HRT_FIXED_COST:
      return "Fixed Cost\nRatio**\nCf/Cp";
    case HRT_DOWNTIME:
      return "Downtime\nRatio**\nTf/Tp";
    default:
      return "Downtime\nCost Ratio**\nAf/Ap";
  }
}

// Opening words of the footnote; its "**" answers the one in RatioHead's heading, with the same
// fallback to downtime cost.
const char* NoteStart(HAZARD_RATIO_TYPE type) {
  switch (type) {
    case HRT_FIXED_COST:
      return "** Fixed Cost";
    case HRT_DOWNTIME:
      return "** Downtime";
    default:
      return "** Downtime Cost";
  }
}

}  // namespace

// Row 0 is the only header row, 6 table units high, and rows 1 to rows - 1 are value rows 2 units
// high; rectangles are inclusive, so a width of 80 spans 0 to 79.
std::unique_ptr<Vis2TextTable> OptModel::SensitivityTableFrame(const std::vector<int>& widths, int rows) const {
  const int T = m_reportSizes[kTableSize];
  auto table = std::make_unique<Vis2TextTable>(static_cast<int>(widths.size()), rows);
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    table->SetStyle(c, c, 0, 0,
                    Vis2Text("", draw::Rect(0, 0, widths[c] - 1, 6 * T - 1), Tool(kFontTableHeadings), kCentreBoth, 0,
                             Tool(kPenTableLines), Tool(kColorTableHeading)));
    table->SetStyle(c, c, 1, rows - 1,
                    Vis2Text("", draw::Rect(0, 0, widths[c] - 1, 2 * T - 1), Tool(kFontTableValues), kCentreBoth, 0,
                             Tool(kPenTableLines), -1));
  }
  table->SetNHeaderRows(1);
  return table;
}

void OptModel::AddSensitivityTable(Vis2Tools*, Vis2Column* column, double xmax, HAZARD_RATIO_TYPE type) {
  std::vector<double> ratios = SensitivityRatios(xmax, type, false);
  const int m = static_cast<int>(ratios.size());
  std::vector<int> widths;
  // The number of widths sets the column count: five for basic cost and six for the other two
  // objectives. Any other objective adds nothing to the column.
  switch (m_objective) {
    case DMT_BASIC_COST:
      widths = {80, 100, 90, 55, 100};
      break;
    case DMT_BASIC_AVAILABILITY:
      widths = {80, 100, 100, 55, 100, 100};
      break;
    case DMT_COST_AND_AVAILABILITY:
      widths = {80, 100, 100, 100, 55, 100};
      break;
    default:
      return;
  }
  auto table = SensitivityTableFrame(widths, m + 1);
  const std::string unitClose = m_timeUnit + "]";
  std::string note;
  switch (m_objective) {
    case DMT_BASIC_COST:
      table->Cell(0, 0)->SetTextString("Replacement\nCost Ratio\n(C+K)/C");
      table->Cell(2, 0)->SetTextString("Ratio of\nOptimal Costs\n[%]");
      table->Cell(3, 0)->SetTextString("Prev.\nRepl.\n[%]");
      table->Cell(4, 0)->SetTextString("Expected\nTime Between\nReplacements [" + unitClose);
      break;
    case DMT_BASIC_AVAILABILITY:
      table->Cell(0, 0)->SetTextString("Replacement\nDowntime\nRatio Tf/Tp");
      table->Cell(2, 0)->SetTextString("Ratio of\nOptimal\nAvailabilities [%]");
      table->Cell(3, 0)->SetTextString("Prev.\nRepl.\n[%]");
      table->Cell(4, 0)->SetTextString("Expected\nUptime [" + unitClose);
      table->Cell(5, 0)->SetTextString("Expected\nDowntime [" + unitClose);
      break;
    default:
      table->Cell(0, 0)->SetTextString(RatioHead(type));
      note = NoteStart(type);
      table->Cell(2, 0)->SetTextString("Ratio of\nOptimal Costs\n[%]");
      table->Cell(3, 0)->SetTextString("Ratio of\nAvailabilities\n[%]");
      table->Cell(4, 0)->SetTextString("Prev.\nRepl.\n[%]");
      table->Cell(5, 0)->SetTextString("Expected\nTime Between\nReplacements [" + unitClose);
      break;
  }
  // delta stays 0 unless the objective is cost-and-availability and the type is downtime, where
  // TempRatioLimit writes its sign into it. The limit it returns is dropped because the fill call
  // computes the same one.
  double delta = 0;
  double cpo = 0;
  GetCAK(nullptr, &cpo, false);
  if (m_objective == DMT_COST_AND_AVAILABILITY) TempRatioLimit(cpo, delta, type);
  const double limit = FillSensitivityTable(table.get(), ratios, GetOptRatio(type), m, type);
  const int T = m_reportSizes[kTableSize];
  // The height is the 6-unit header plus m rows of 2 units. With m = 10 and T = 40 it is 13 * 2 *
  // 40 = 1040.
  table->SetSize(draw::Size(m_objective == DMT_BASIC_COST ? 5000 : 6200, (m + 3) * 2 * T));
  column->Add(table.release());
  // Only the cost-and-availability objective sets a note; for the other objectives the fill
  // returns -infinity as its limit.
  if (!note.empty()) {
    CompleteSensitivityTableFootnote(note, limit, delta, type);
    column->Add(new Vis2Text(note.c_str(), draw::Rect(0, 0, 6199, 2 * T - 1), Tool(kFontTableValues), kLeftBottom));
  }
}

// Same steps as AddSensitivityTable, but with four fixed columns, the ratios asked for with the
// cost flag set, and a width that is always 5000.
void OptModel::AddSensitivityCostTable(Vis2Tools*, Vis2Column* column, double xmax, HAZARD_RATIO_TYPE type) {
  if (m_objective != DMT_BASIC_COST && m_objective != DMT_BASIC_AVAILABILITY &&
      m_objective != DMT_COST_AND_AVAILABILITY)
    return;
  std::vector<double> ratios = SensitivityRatios(xmax, type, true);
  const int m = static_cast<int>(ratios.size());
  auto table = SensitivityTableFrame({75, 100, 90, 100}, m + 1);
  std::string note;
  // The "* *" in these headings is the starred row that SensitivityHeading marks at the model's
  // own ratio.
  if (m_objective == DMT_BASIC_AVAILABILITY) {
    table->Cell(0, 0)->SetTextString("Replacement\nDowntime\nRatio Tf/Tp");
    table->Cell(2, 0)->SetTextString("Ratio of\nOptimal\n Availabilities [%]");
    table->Cell(3, 0)->SetTextString("Decrease Over\nOptimal Availability\nUsing * *, [%]");
  } else {
    if (m_objective == DMT_BASIC_COST) {
      table->Cell(0, 0)->SetTextString("Replacement\nCost Ratio\n(C+K)/C");
    } else {
      table->Cell(0, 0)->SetTextString(RatioHead(type));
      note = NoteStart(type);
    }
    table->Cell(2, 0)->SetTextString("Ratio of\nOptimal Costs\n[%]");
    table->Cell(3, 0)->SetTextString("Increase Over\nOptimal Cost\nUsing * *, [%]");
  }
  double delta = 0;
  double cpo = 0;
  GetCAK(nullptr, &cpo, false);
  if (m_objective == DMT_COST_AND_AVAILABILITY) TempRatioLimit(cpo, delta, type);
  const double limit = FillSensitivityCostTable(table.get(), ratios, GetOptRatio(type), m, type);
  const int T = m_reportSizes[kTableSize];
  table->SetSize(draw::Size(5000, (m + 3) * 2 * T));
  column->Add(table.release());
  if (!note.empty()) {
    CompleteSensitivityTableFootnote(note, limit, delta, type);
    column->Add(new Vis2Text(note.c_str(), draw::Rect(0, 0, 4999, 2 * T - 1), Tool(kFontTableValues), kLeftBottom));
  }
}

// The first matching case decides. A limit of -infinity appends "Ratio is infinity". Any type
// other than downtime gets the lower limit, or the run-to-failure text when the limit is 0. For
// downtime the sign in delta picks an upper limit (delta >= 0) or a lower one, matching how
// FailureOnlyRegion flips sides. The "does not apply" texts replace the opening words instead of
// appending to them.
void OptModel::CompleteSensitivityTableFootnote(std::string& note, double limit, double delta,
                                                HAZARD_RATIO_TYPE type) const {
  const std::string runToFailure = "** \"Run to failure\" does not apply";
  const std::string doNotOperate = "** \"Do not operate\" does not apply";
  const auto lowerLimit = [&] {
    if (limit != 0)
      note += sys::strprintf(" Ratio Lower Limit is %lg", limit);
    else
      note = runToFailure;
  };
  if (limit == -kInf) {
    note += " Ratio is infinity";
    return;
  }
  double cpo = 0;
  GetCAK(nullptr, &cpo, false);
  const bool noWearOut = PlainWeibullNoWearOut();
  // rest is the numerator of TempRatioLimit's downtime limit. With m_Cf = 10, m_mttf = 100, cpo =
  // 2 and m_Tp = 10 it is 10 - 20 = -10, which picks "Do not operate".
  const double rest = m_Cf - m_mttf * cpo / m_Tp;
  if (type != HRT_DOWNTIME) {
    lowerLimit();
    return;
  }
  if (m_policy != PHM_POLICY && m_objective == DMT_COST_AND_AVAILABILITY && noWearOut && delta == 0) {
    note = rest < 0 ? doNotOperate : runToFailure;
    return;
  }
  if (delta >= 0) {
    if (noWearOut && !(rest > 0))
      note = doNotOperate;
    else
      note += sys::strprintf(" Ratio Upper Limit is %lg", limit);
  } else {
    lowerLimit();
  }
}
