// The tables of the cost-analysis page: the frame of the summary that both
// decision models fill, and the proportional-hazards model's parameter
// table and summary (the optimal policy against replacing at failure only,
// and the saving).
#include <memory>
#include <string>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/ReportTables.h"
#include "platform/draw/Gdi.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

using namespace report_tables;

namespace {

// The table font size.
constexpr int kTableFont = 100;

}  // namespace

// The dollar sign fills in for an empty cost unit, so cost unit "EUR" with time unit "h" gives
// "[EUR/h]", and an empty cost unit gives "[$/h]".
std::string OptModel::CostRateUnit() const {
  return m_costUnit.empty() ? Text("[$/%s]", m_timeUnit.c_str())
                            : Text("[%s/%s]", m_costUnit.c_str(), m_timeUnit.c_str());
}

// Appends a new one-column box to column, with the title and a 7-by-4 table, and returns the
// table. The box comes back through box so the caller can hand it to FinishCostSummary once the
// value rows are written.
Vis2TextTable& OptModel::StartCostSummary(Vis2Tools* tools, Vis2Column* column, const std::string& head,
                                          Vis2Column*& box) {
  box = new Vis2Column(1);
  column->Add(box);
  // The two dashed pens are registered only for the combined cost-and-availability objective,
  // because only that objective looks them up in the loop below.
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  if (five) {
    tools->RegisterPen("White Dash", draw::PS_DASH, 1, 0xFFFFFF, 0xFFFFFF, nullptr);
    tools->RegisterPen("Black Dash", draw::PS_DASH, 1, 0, 0, nullptr);
  }
  // Any objective other than the two basic ones gets the combined title.
  const char* title = m_objective == DMT_BASIC_COST           ? "Summary of Cost Analysis"
                      : m_objective == DMT_BASIC_AVAILABILITY ? "Summary of Availability Analysis"
                                                              : "Summary of Cost and Availability Analysis";
  box->Add(new Vis2Text(title, draw::Rect(0, 0, 2999, 279), Font(tools, "Report Title"), 5));

  // Row 0 holds the headings, and rows 1 to 3 hold the optimal policy, replacement only at
  // failure, and the saving. Column 0 holds the row labels, and columns 1 to 6 match the six
  // tab-separated heading entries.
  auto* table = new Vis2TextTable(7, 4);
  box->Add(table);
  // Only the three known objectives get cell styles, so any other objective leaves the table
  // unstyled.
  if (m_objective == DMT_BASIC_COST || m_objective == DMT_BASIC_AVAILABILITY || five) {
    const int lines = Pen(tools, "Table Lines");
    const int headFont = Font(tools, "Table Headings"), valueFont = Font(tools, "Table Values");
    const int heading = Color(tools, "Table Heading");
    // The heading row is 50 * 100 / 10 = 500 high, or 550 for the combined objective, which has an
    // extra heading line; each value row is 4 * 100 = 400 high.
    const int headHeight = (five ? 55 : 50) * kTableFont / 10;
    for (int c = 0; c < 7; ++c) {
      // Columns 4 and 5, the two replacement percentages, are 65 wide, and every other column is
      // 110.
      const int width = c == 4 || c == 5 ? 65 : 110;
      // Objective 5 parts the cost from the downtime in columns 1 to 3.
      const bool dashed = five && c >= 1 && c <= 3;
      table->SetStyle(c, c, 0, 0,
                      Prototype(width, headHeight, headFont, 5, lines, heading,
                                dashed ? Vis2Text::Line{Pen(tools, "White Dash"), 0.65f} : Vis2Text::Line{-1, 0}));
      table->SetStyle(c, c, 1, 3,
                      Prototype(width, 4 * kTableFont, valueFont, 5, lines, -1,
                                dashed ? Vis2Text::Line{Pen(tools, "Black Dash"), 0.5f} : Vis2Text::Line{-1, 0}));
    }
  }
  // Put takes the column before the row, so these labels fill column 0 of rows 1 to 3.
  Put(*table, 0, 1, " Optimal\n Policy");
  Put(*table, 0, 2, " Replacement\n Only At Failure");
  Put(*table, 0, 3, " Saving");
  // The heading string starts at column 1 of row 0, and its tabs spread it over columns 1 to 6.
  Put(*table, 1, 0, head);
  return *table;
}

// The table width is fixed at 7000 before the footnotes are added beneath it.
void OptModel::FinishCostSummary(Vis2Tools* tools, Vis2Column* box, Vis2TextTable& table, bool undefined) {
  table.SetSize(draw::Size(7000, 0));
  // The footnotes explain the * and ** marks that the availability summaries put after uptime and
  // downtime values.
  if (m_objective == DMT_BASIC_AVAILABILITY || m_objective == DMT_COST_AND_AVAILABILITY) {
    box->Add(new Vis2Text("*  expected uptime", draw::Rect(0, 0, 6999, 2 * kTableFont - 1), Font(tools, "Table Values"),
                          8));
    box->Add(new Vis2Text("** expected downtime", draw::Rect(0, 0, 6999, 2 * kTableFont - 1),
                          Font(tools, "Table Values"), 4));
  }
  // The note is added only when the caller reports that some value was undefined.
  if (undefined) box->Add(new Vis2Text(kUndefinedNote, draw::Rect(0, 0, 6999, 199), Font(tools, "Note Font"), 4));
  box->Justify(3);
}

void OptModelPH::AddReportFITable1(Vis2Tools* tools, Vis2Column* column) {
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  const int P = m_reportSizes[kParameterSize];
  // The combined objective asks for 5 rows and the others for 8. The basic objectives write 7
  // rows, and the combined objective writes 5 because it lists its costs and downtimes in a
  // separate table.
  std::unique_ptr<Vis2TextTable> owned = ParameterTable(tools, five ? 5 : 8);
  Vis2TextTable& table = *owned;
  const char* cost = m_costUnit.c_str();
  const char* time = m_timeUnit.c_str();
  int row = 0;
  Put(table, 0, row++, ObjectiveRow(m_objective));
  if (m_objective == DMT_BASIC_COST) {
    Put(table, 0, row++, Text("Preventive Replacement cost (C) [%s]:\t%lg", cost, m_C));
    Put(table, 0, row++, Text("Failure Replacement cost (C+K) [%s]:\t%lg", cost, m_C + m_K));
  } else if (m_objective == DMT_BASIC_AVAILABILITY) {
    Put(table, 0, row++, Text("Preventive Downtime (Tp) [%s]:\t%lg", time, m_C));
    Put(table, 0, row++, Text("Failure Downtime (Tf) [%s]:\t%lg", time, m_C + m_K));
  }
  Put(table, 0, row++, Text("Inspection interval [%s]:\t%lg", time, m_inspInterval));
  Put(table, 0, row++, Text("Min. Prev. Replacement Age [%s]:\t%lg", time, m_minPrev));
  // Unlike the rows above, this one splits its label and value over columns 0 and 1, so the value
  // can be the text "Not Used" when no maintenance interval was entered.
  Put(table, 0, row, Text("Regular Maintenance Interval [%s]:", time));
  Put(table, 1, row++, MaintenanceIntervalEntered() ? Text("%lg", m_maintInterval) : std::string("Not Used"));
  if (m_objective == DMT_BASIC_AVAILABILITY)
    Put(table, 0, row, Text("Optimal Risk Level:\t%lg", m_policyValue));
  else
    Put(table, 0, row, Text("Optimal Risk Level [%s/%s]:\t%lg", cost, time, m_policyValue));
  // The height is 9 or 12 times the parameter size. The table leaves the unique_ptr only after it
  // is sized, when its pointer is handed to column.
  table.SetSize(draw::Size(6000, (five ? 9 : 12) * P));
  column->Add(owned.release());
  // For the combined objective, the cost and downtime parameters follow under their own title,
  // without a hazard-ratio type.
  if (five) {
    const int title = m_reportSizes[kReportTitleSize];
    column->Add(new Vis2Text("Cost and Downtime Parameters", draw::Rect(0, 0, 2999, 2 * title - 1),
                             Tool(kFontReportTitle), 5));
    column->Add(CreateCostAndDowntimeParametersTable(tools, HRT_NONE).release());
  }
}

void OptModelPH::AddSummaryOfCostAnalysis(Vis2Tools* tools, Vis2Column* column) {
  const bool five = m_objective == DMT_COST_AND_AVAILABILITY;
  const std::string u = CostRateUnit();
  std::string head;
  if (m_objective == DMT_BASIC_COST)
    head = "Cost\n" + u + "\tPreventive\nRepl. Cost\n" + u + "\tFailure\nRepl. Cost\n" + u +
           "\tPrev.\nRepl.\n[%]\tFailure\nRepl.\n[%]\tExpected\nTime Between\nReplacements";
  else if (m_objective == DMT_BASIC_AVAILABILITY)
    head = "Availability\n[%]\tPreventive\nDowntime\n[%]\tFailure\nDowntime\n[%]\tPrev.\nRepl.\n[%]\tFailure\nRepl.\n"
           "[%]\tExpected\nTime Between\nReplacements";
  else
    head = " \nCost" + u + "\nAvailability [%]\tPreventive\nRepl. Cost" + u + "\nDowntime [%]\tFailure\nRepl. Cost" +
           u + "\nDowntime  [%]\tPrev.\nRepl.\n[%]\tFailure\nRepl.\n[%]\tExpected\nTime Between\nReplacements";
  Vis2Column* box = nullptr;
  Vis2TextTable& table = StartCostSummary(tools, column, head, box);
  // Any objective other than the three known ones gets only the headings and labels, with no
  // values.
  if (!five && m_objective != DMT_BASIC_COST && m_objective != DMT_BASIC_AVAILABILITY) {
    FinishCostSummary(tools, box, table, false);
    return;
  }

  bool undefined = false;
  // Each writer fills row 1, 2 or 3 from column 1 onward, and each chained call takes the next
  // heading column. Any of them can set undefined.
  CellWriter optimal(table, 1, 1, &undefined), failure(table, 1, 2, &undefined), saving(table, 1, 3, &undefined);
  // In the cell values written below, W appears as the expected time between replacements and Q as
  // the failure-replacement fraction.
  const double R = m_policyValue, Kc = KPrime(), phi = m_optimumFi, L = m_limesFI, M = m_mttf;
  const double W = this->W(R, Kc), Q = this->Q(R, Kc);
  if (m_objective == DMT_BASIC_COST) {
    const double CP = CostPrev(R), CF = CostFail(R);
    // Each cost share is a percentage of phi. For example, CP = 2, CF = 3 and phi = 5 give 40.0 %
    // and 60.0 %.
    optimal("%lg", phi)("%lg\n(%.1lf %%)", CP, 100 * CP / phi)("%lg\n(%.1lf %%)", CF, 100 * CF / phi);
    failure("%lg", L)("0\n(0.0 %%)")("%lg\n(100.0 %%)", L);
    // Replacing only at failure spends nothing on preventive replacement, so that saving is -CP.
    // For example, L = 8 and phi = 5 give 3 (37.5 %).
    saving("%lg\n(%.1lf %%)", L - phi, 100 * (L - phi) / L)("%lg", -CP)("%lg", L - CF);
  } else if (m_objective == DMT_BASIC_AVAILABILITY) {
    const double CP = CostPrev(R), CF = CostFail(R);
    // For example, phi = 0.25 gives an availability of 100 / 1.25 = 80.
    const double A = 100 / (phi + 1), Af = 100 / (L + 1);
    // p and q are downtime percentages of total time. For example, CP = 0.1 and CF = 0.15 give S =
    // 1.25, p = 8 and q = 12, whose shares of p + q are 40 % and 60 %.
    const double S = CP + 1 + CF, p = 100 * CP / S, q = 100 * CF / S;
    optimal("%.2lf\n(%.2lf*)", A, W)("%.2lf\n(%.2lf%%)", p, 100 * p / (p + q))("%.2lf\n(%.2lf%%)", q,
                                                                              100 * q / (p + q));
    failure("%.2lf\n(%.2lf*)", Af, M)("0\n(0.0%%)")("%.2lf\n(100.0%%)", 100 - Af);
    saving("%.2lf", A - Af)("%.2lf", -p)("%.2lf", (100 - Af) - q);
  } else {
    double cfo = 0, cpo = 0;
    // GetCAK fills the failure and preventive totals cfo and cpo and returns the effective K used
    // in every cost and downtime rate below.
    const double kEff = GetCAK(&cfo, &cpo, true);
    const double prevDown = CostPrevCA(R, m_Tp, kEff), failDown = CostFailCA(R, m_Tf, kEff);
    const double G = 1 + prevDown + failDown;
    // G scales time to include both downtimes. For failure-only, M = 90 and m_Tf = 10 give Af =
    // 90.
    const double A = 100 / G, Af = 100 * M / (m_Tf + M);
    const double cp = CostPrevCA(R, cpo, kEff) / G, cf = CostFailCA(R, cfo, kEff) / G;
    const double p = 100 * prevDown / G, q = 100 * failDown / G;
    optimal("%.6lg\n%.2lf (%.2lf*)", phi, A, W)("%.2lg (%.1lf%%)\n%.2lf (%.2lf%%)", cp, 100 * cp / phi, p,
                                                100 * p / (p + q))("%.2lg (%.1lf%%)\n%.2lf (%.2lf%%)", cf,
                                                                   100 * cf / phi, q, 100 * q / (p + q));
    failure("%.6lg\n%.2lf (%.2lf*)", L, Af, M)("0 (0.0%%)\n0 (0.0%%)")("%.2lg (100.0%%)\n%.2lf (100.0%%)", L,
                                                                      100 - Af);
    saving("%.4lg (%.1lf%%)\n%.2lf", L - phi, 100 * (L - phi) / L, A - Af)("%.2lg \n%.2lf", -cp, -p)(
        "%.2lg\n%.2lf", L - cf, (100 - Af) - q);
  }
  // Columns 4 and 5 hold 100 (1 - Q) and 100 Q. For example, Q = 0.3 gives 70.0 and 30.0, and the
  // saving row shows -70.0 and 70.0.
  optimal("%.1lf", 100 * (1 - Q))("%.1lf", 100 * Q);
  failure("0.0")("100.0");
  saving("%.1lf", 100 * (Q - 1))("%.1lf", 100 * (1 - Q));
  if (m_objective == DMT_BASIC_COST) {
    optimal("%lg", W);
    failure("%lg", M);
    saving("%lg", W - M);
  } else if (m_objective == DMT_BASIC_AVAILABILITY) {
    // For example, m_C = 2, m_K = 5 and Q = 0.3 give an expected downtime of 3.5, which is added
    // to W.
    optimal("%lg\n(%lg**)", m_C + W + m_K * Q, m_C + m_K * Q);
    failure("%lg\n(%lg**)", M + m_C + m_K, m_C + m_K);
    // This equals the optimal cycle m_C + W + m_K Q minus the failure-only cycle M + m_C + m_K.
    saving("%lg", W - (1 - Q) * m_K - M);
  } else {
    // For example, m_Tp = 2, m_Tf = 7 and Q = 0.3 give down = 2 + 5 * 0.3 = 3.5. The saving below
    // is (down + W) - (M + m_Tf), expanded.
    const double down = m_Tp + (m_Tf - m_Tp) * Q;
    optimal("%lg\n(%lg**)", down + W, down);
    failure("%lg\n(%lg**)", M + m_Tf, m_Tf);
    saving("%lg", W - (m_Tf - m_Tp) * (1 - Q) - M);
  }
  FinishCostSummary(tools, box, table, undefined);
}
