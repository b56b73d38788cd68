/*
 * Builds the integrated-model cost analysis report. ReadIntegratedCostAnalyses reads each
 * incorporated model/submodel pair's Models parameters and CostAnalysis row into an optional
 * ModelCostAnalysis, and announces any pair it cannot find. IntegratedCostReport combines the rows
 * found through IntegratedCostFigures::Of and lays out a single Vis2Tools page. The tools are
 * registered on that page before the title block and both tables, because those look up their
 * fonts, colours and pen by name. A missing pair keeps its place as a blank table row, and every
 * non-finite figure prints "N/A".
 */
#include "corelib/decision/IntegratedCostAnalysis.h"

#include <cmath>

#include "corelib/data/IntegratedModels.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/ReportTables.h"
#include "corelib/stat/ReportTools.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

using report_tables::Font;
using report_tables::Prototype;
using report_tables::Put;

namespace {

constexpr const char* kCostAnalysis = "CostAnalysis";
constexpr const char* kNA = "N/A";
// Vis2Text's format flags: 1 centred, 4 middle, 8 bottom.
constexpr int kLeftTop = 0, kCentreTop = 1, kLeftMiddle = 4, kCentreMiddle = 5, kCentreBottom = 9;

// A field's number; `null` when it is empty.
double Number(dao::Recordset& rs, const char* field, double null = 0.0) {
  // Null and Empty both give `null`. The caller chooses whether a missing figure reads as 0 (the
  // Models columns) or as NaN (the CostAnalysis figures).
  const dao::Variant value = rs.GetFieldValue(field);
  return value.IsNull() || value.IsEmpty() ? null : value.AsDouble();
}

// The field as text; an empty string when it is Null or Empty.
std::string Text(dao::Recordset& rs, const char* field) {
  const dao::Variant value = rs.GetFieldValue(field);
  return value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
}

// The condition that selects one model/submodel row, with both values quoted by dao::QuoteValue.
std::string PairCondition(const std::string& model, const std::string& submodel) {
  return " WHERE Model=" + dao::QuoteValue(model) + " AND SubModel=" + dao::QuoteValue(submodel);
}

// Reads the pair's Models row, then its CostAnalysis row, and gives nullopt when either has no
// row. Nothing here catches, so a thrown database error leaves this function and reaches
// ReadIntegratedCostAnalyses.
std::optional<ModelCostAnalysis> ReadOne(dao::Database& db, const std::string& model, const std::string& submodel) {
  ModelCostAnalysis row;
  row.model = model;
  row.submodel = submodel;
  {
    const auto rs = db.OpenRecordset(
        "SELECT ReplacementCost, FailureCost, InspectionInterval, CostUnit, TimeUnit FROM Models" +
        PairCondition(model, submodel));
    if (rs->IsEOF()) return std::nullopt;
    row.CPR = Number(*rs, "ReplacementCost");
    // CFR is the full cost of a failure replacement. For example, ReplacementCost 100 and
    // FailureCost 40 give CFR 140; an empty FailureCost counts as 0.
    row.CFR = row.CPR + Number(*rs, "FailureCost");
    row.inspectionInterval = Number(*rs, "InspectionInterval");
    row.costUnit = Text(*rs, "CostUnit");
    row.timeUnit = Text(*rs, "TimeUnit");
  }
  // The table name goes through dao::BracketName; the same pair condition selects the row.
  const auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(kCostAnalysis) + PairCondition(model, submodel));
  if (rs->IsEOF()) return std::nullopt;
  // The decision models store a figure they could not define as Null: it
  // stays undefined here, and so does every figure made from it.
  const double undefined = std::nan("");
  row.minPrevTime = Number(*rs, "MinPrevTime", undefined);
  row.maintIntvl = Number(*rs, "MaintIntvl", undefined);
  row.AC = Number(*rs, "AC", undefined);
  row.ACP = Number(*rs, "ACP", undefined);
  row.PerACP = Number(*rs, "PerACP", undefined);
  row.ACF = Number(*rs, "ACF", undefined);
  row.PerACF = Number(*rs, "PerACF", undefined);
  row.PerPR = Number(*rs, "PerPR", undefined);
  row.PerFR = Number(*rs, "PerFR", undefined);
  row.ETBR = Number(*rs, "ETBR", undefined);
  return row;
}

// The tools of the report, registered by name (the first registration of
// a name keeps its settings).
void RegisterTools(Vis2Tools* tools, const IntegratedReportSizes& s) {
  using report::ToolSpec;
  const draw::COLORREF white = report::kWhite, black = report::kBlack, grey = report::kGrey;
  const ToolSpec specs[] = {
      {ToolSpec::kPen, "Table Lines", 0, 2, false, grey, grey},
      {ToolSpec::kColor, "Section Heading", 0, 0, false, draw::RGB(128, 128, 192), grey},
      {ToolSpec::kColor, "Table Heading", 0, 0, false, draw::RGB(112, 112, 180), grey},
      {ToolSpec::kFont, "SectionHeading", 0, 120, true, white, white},
      {ToolSpec::kFont, "SectionHeading", 0, 80, true, white, white},
      {ToolSpec::kFont, "Software Title", 0, 100, false, black, black},
      {ToolSpec::kFont, "Project Title", 0, s.projectTitle, true, white, white},
      {ToolSpec::kFont, "Report Title", 0, s.reportTitle, false, black, black},
      {ToolSpec::kFont, "Unit", 0, s.unit, true, black, black},
      {ToolSpec::kFont, "Parameters Titles", 0, s.parameters, false, black, black},
      {ToolSpec::kFont, "Parameters Titles", 0, s.parameters - 40, false, black, black},
      {ToolSpec::kFont, "Parameters Values", 0, s.parameters, true, black, black},
      {ToolSpec::kFont, "Parameters Values", 0, s.parameters - 40, true, black, black},
      {ToolSpec::kFont, "Table Headings", 0, s.table, true, white, white},
      {ToolSpec::kFont, "Table Values", 0, s.table, false, black, black},
  };
  for (const ToolSpec& spec : specs) report::Register(tools, spec);
}

// The model's name without its base name.
std::string ShortName(const std::string& model, const std::string& base) {
  // When BelongsToBase holds, the base's length is cut from the front: base "Pump" and model
  // "PumpA" give "A". Otherwise the full model name is kept.
  return integrated::BelongsToBase(model, base) ? model.substr(base.size()) : model;
}

// A fraction of 1 as per cent with one decimal: 0.253 gives "25.3". NaN or infinity gives "N/A".
std::string Percent(double fraction) {
  return std::isfinite(fraction) ? report_tables::Text("%.1f", 100 * fraction) : std::string(kNA);
}

// A value already in per cent is printed as it is: 25.3 gives "25.3".
std::string PercentOf(double percent) {
  return std::isfinite(percent) ? report_tables::Text("%.1f", percent) : std::string(kNA);
}

// A fraction as a bracketed per cent: 0.253 gives "(25.3%)"; a non-finite value gives "(N/A)".
std::string InBrackets(double fraction) {
  return std::isfinite(fraction) ? report_tables::Text("(%.1f%%)", 100 * fraction) : std::string("(N/A)");
}

// Five boxes stacked down the column: the heading bar, the software line, a blank spacer, the
// report title and the model line. All but the software line are 7000 wide.
void AddTitleBlock(Vis2Tools* tools, Vis2Column* column, const IntegratedModelItem& item,
                   const IntegratedReportSizes& sizes) {
  column->Add(report::Box(" Integrated Model Cost Analysis", report::Extent(7000, 300), Font(tools, "Project Title"),
                          kLeftMiddle, report_tables::Color(tools, "Table Heading")));
  column->Add(report::SoftwareLine(report::Extent(3500, 2 * sizes.unit), Font(tools, "Table Values"), kLeftTop));
  column->Add(report::Box(" ", report::Extent(7000, 300), Font(tools, "Report Title"), kCentreTop));
  column->Add(report::Box("Condition-Based Replacement Policy - Cost Analysis", report::Extent(7000, 300),
                          Font(tools, "Report Title"), kCentreTop));
  column->Add(report::Box("Integrated Model: " + item.name + " (BaseName: " + item.baseName + ")",
                          report::Extent(7000, 300), Font(tools, "Unit"), kCentreTop));
}

// The parameter table has 6 columns and n + 2 rows: a heading row, one row per entry of `rows`,
// and a last row for the integrated model. An absent entry leaves its row blank, so the rows stay
// in the item's model order.
void AddParameters(Vis2Tools* tools, Vis2Column* column, const IntegratedModelItem& item,
                   std::span<const std::optional<ModelCostAnalysis>> rows, const IntegratedCostFigures& figures,
                   const std::string& cost, const std::string& time) {
  column->Add(report::Box("Replacement Policy Parameters", report::Extent(7000, 300), Font(tools, "Unit"),
                          kCentreMiddle));
  const int n = static_cast<int>(rows.size());
  auto* table = new Vis2TextTable(6, n + 2);
  const int lines = report_tables::Pen(tools, "Table Lines");
  // The last two columns as wide as their headings with a time unit need;
  // the costs give them room (the table stays 6900 wide).
  const int widths[] = {1100, 950, 950, 1100, 1400, 1400};
  // Styles are set per column and per band of rows: row 0 for the headings, rows 1 to n for the
  // values, and row n + 1 for the integrated row in the bold "Unit" font.
  for (int col = 0; col < 6; ++col) {
    table->SetStyle(col, col, 0, 0,
                    Prototype(widths[col], 400, Font(tools, "Table Headings"), kCentreMiddle, lines,
                              report_tables::Color(tools, "Table Heading")));
    table->SetStyle(col, col, 1, n, Prototype(widths[col], 350, Font(tools, "Table Values"), kCentreMiddle, lines));
    table->SetStyle(col, col, n + 1, n + 1, Prototype(widths[col], 400, Font(tools, "Unit"), kCentreMiddle, lines));
  }
  const char* c = cost.c_str();
  const char* t = time.c_str();
  // Tabs move to the next cell and "\n" breaks a line within a cell, so one Put from column 0
  // fills a whole row. The cost unit fills the two cost headings and the time unit the three
  // interval headings.
  Put(*table, 0, 0,
      report_tables::Text("Model\nSubmodel\tCPR\n[%s]\tCFR\n[%s]\tInsp. Interval\n[%s]\tMin. Prev.\nRepl. Age "
                          "[%s]\tReg. Main.\nInterval [%s]",
                          c, c, t, t, t));
  for (int i = 0; i < n; ++i) {
    if (!rows[i]) continue;
    const ModelCostAnalysis& m = *rows[i];
    Put(*table, 0, i + 1,
        ShortName(m.model, item.baseName) + "\n" + m.submodel + "\t" + IntegratedNumber(m.CPR) + "\t" +
            IntegratedNumber(m.CFR) + "\t" + IntegratedNumber(m.inspectionInterval) + "\t" +
            MinimalReplacementAgeText(m.minPrevTime) + "\t" +
            (m.maintIntvl > 0 || std::isnan(m.maintIntvl) ? IntegratedNumber(m.maintIntvl) : std::string("Not Used")));
  }
  // The inspection interval, the minimal age and the maintenance interval have no integrated
  // value.
  Put(*table, 0, n + 1,
      "Integrated\nModel\t" + IntegratedNumber(figures.CPR) + "\t" + IntegratedNumber(figures.CFR) + "\tN/A\tN/A\tN/A");
  column->Add(table);
}

// The summary table has 7 columns and n + 2 rows, the same row layout as the parameter table. Each
// average cost carries its share of AC beneath it; the table also shows the preventive and failure
// replacement shares and ETBR.
void AddSummary(Vis2Tools* tools, Vis2Column* column, const IntegratedModelItem& item,
                std::span<const std::optional<ModelCostAnalysis>> rows, const IntegratedCostFigures& f,
                const std::string& cost, const std::string& time) {
  column->Add(report::Box("", report::Extent(7000, 300), Font(tools, "Unit"), kCentreBottom));
  column->Add(report::Box("Summary of Cost Analysis", report::Extent(7000, 300), Font(tools, "Unit"), kCentreBottom));
  const int n = static_cast<int>(rows.size());
  auto* table = new Vis2TextTable(7, n + 2);
  const int lines = report_tables::Pen(tools, "Table Lines");
  const int heading = report_tables::Color(tools, "Table Heading");
  // The column widths by band are 4 x 1100, 2 x 650 and 1100, which is 6800 in all before the
  // table is stretched to 7000.
  const struct {
    int first, last, width;
  } bands[] = {{0, 3, 1100}, {4, 5, 650}, {6, 6, 1100}};
  for (const auto& b : bands) {
    table->SetStyle(b.first, b.last, 0, 0,
                    Prototype(b.width, 500, Font(tools, "Table Headings"), kCentreMiddle, lines, heading));
    table->SetStyle(b.first, b.last, 1, n, Prototype(b.width, 400, Font(tools, "Table Values"), kCentreMiddle, lines));
    table->SetStyle(b.first, b.last, n + 1, n + 1, Prototype(b.width, 400, Font(tools, "Unit"), kCentreMiddle, lines));
  }
  const char* c = cost.c_str();
  const char* t = time.c_str();
  // "%%" gives a literal per cent sign in the two share headings.
  Put(*table, 0, 0,
      report_tables::Text("Model\nSubmodel\tCost\n[%s/%s]\tAve. Prev. Cost\n[%s/%s]\tAve. Failure\nCost\n[%s/%s]\tPrev."
                          "\nRepl.\n[%%]\tFailure\nRepl.\n[%%]\tExpected\nTime Between\nReplacement",
                          c, t, c, t, c, t));
  for (int i = 0; i < n; ++i) {
    if (!rows[i]) continue;
    const ModelCostAnalysis& m = *rows[i];
    // A model's shares are fractions of 1, so InBrackets and Percent scale them by 100.
    Put(*table, 0, i + 1,
        ShortName(m.model, item.baseName) + "\n" + m.submodel + "\t" + IntegratedNumber(m.AC) + "\t" +
            IntegratedNumber(m.ACP) + "\n" + InBrackets(m.PerACP) + "\t" + IntegratedNumber(m.ACF) + "\n" +
            InBrackets(m.PerACF) + "\t" + Percent(m.PerPR) + "\t" + Percent(m.PerFR) + "\t" + IntegratedNumber(m.ETBR));
  }
  // The integrated shares are already in per cent. The cost shares are therefore divided by 100
  // before InBrackets, and the replacement shares go through PercentOf. A preventiveCostShare of
  // 30 thus prints "(30.0%)", the same as a model's 0.3.
  Put(*table, 0, n + 1,
      "Integrated\nModel\t" + IntegratedNumber(f.cost) + "\t" + IntegratedNumber(f.preventiveCost) + "\n" +
          InBrackets(f.preventiveCostShare / 100) + "\t" + IntegratedNumber(f.failureCost) + "\n" +
          InBrackets(f.failureCostShare / 100) + "\t" + PercentOf(f.preventiveReplacements) + "\t" +
          PercentOf(f.failureReplacements) + "\t" + IntegratedNumber(f.ETBR));
  const draw::Size size = table->Size();
  // The table keeps its computed height and is widened to 7000, the width of the boxes above it.
  table->SetSize(draw::Size(7000, size.cy));
  column->Add(table);
}

}  // namespace

IntegratedCostFigures IntegratedCostFigures::Of(std::span<const ModelCostAnalysis> models) {
  IntegratedCostFigures f;
  double preventiveRate = 0;       // sum PerPR_i r_i
  double preventiveCostRate = 0;   // sum PerPR_i CPR_i r_i
  double failureCostRate = 0;      // sum PerFR_i CFR_i r_i
  for (const ModelCostAnalysis& m : models) {
    // An ETBR of 0 makes r infinite and a NaN ETBR makes it NaN; either carries into every
    // rate-weighted figure.
    const double r = 1 / m.ETBR;
    f.rate += r;
    f.preventiveCost += m.ACP;
    f.failureCost += m.ACF;
    // PerPR is a fraction, so this sums the rates of preventive replacements. With PerPR 0.8 at r
    // 0.1 and PerPR 0.4 at r 0.025 the sum is 0.09, which makes preventiveReplacements 72 and
    // failureReplacements 28.
    preventiveRate += m.PerPR * r;
    preventiveCostRate += m.PerPR * m.CPR * r;
    failureCostRate += m.PerFR * m.CFR * r;
  }
  const double nan = std::nan("");
  // Any zero denominator gives NaN, which the report prints as N/A.
  const auto ratio = [nan](double a, double b) { return b != 0 ? a / b : nan; };
  f.ETBR = ratio(1, f.rate);
  f.cost = f.preventiveCost + f.failureCost;
  f.preventiveCostShare = ratio(100 * f.preventiveCost, f.cost);
  f.failureCostShare = ratio(100 * f.failureCost, f.cost);
  f.preventiveReplacements = ratio(100 * preventiveRate, f.rate);
  f.failureReplacements = 100 - f.preventiveReplacements;
  f.CPR = ratio(preventiveCostRate, preventiveRate);
  // The failure cost rate is taken as a per cent of all replacements and then divided by the
  // failure per cent. When every replacement is preventive, that per cent is 0 and CFR is NaN.
  f.CFR = ratio(ratio(100 * failureCostRate, f.rate), f.failureReplacements);
  // With no models the sums are still 0 while the rate-based figures are already NaN. Setting the
  // costs to NaN as well makes them print N/A.
  if (models.empty()) f.cost = f.preventiveCost = f.failureCost = nan;
  return f;
}

std::string IntegratedNumber(double value) {
  // "%lg" formats like "%g": six significant digits, in fixed or exponent form.
  return std::isfinite(value) ? report_tables::Text("%lg", value) : std::string(kNA);
}

// The code compares exactly against -1 and -2. Any other value, NaN included, goes to
// IntegratedNumber.
std::string MinimalReplacementAgeText(double minPrevTime) {
  if (minPrevTime == -1) return "At Failure Only";
  if (minPrevTime == -2) return "No Block Repl.";
  return IntegratedNumber(minPrevTime);
}

std::vector<std::optional<ModelCostAnalysis>> ReadIntegratedCostAnalyses(TLDataBase0& facade,
                                                                         const IntegratedModelItem& item) {
  std::vector<std::optional<ModelCostAnalysis>> rows;
  // Without a CostAnalysis table no pair is read, so every pair is announced as missing.
  const bool costAnalysis = facade.ExistsTable(kCostAnalysis);
  for (const IncorporatedModel& pair : item.models) {
    std::optional<ModelCostAnalysis> row;
    // A thrown error is shown, and the pair then counts as missing; the remaining pairs are still
    // read.
    try {
      if (costAnalysis) row = ReadOne(*facade.GetDaoDatabase(), pair.model, pair.submodel);
    } catch (const std::exception& e) {
      sys::MessageBox(e.what());
    }
    if (!row)
      sys::MessageBox(report_tables::Text("Record with Model='%s' and Submodel='%s' does not exist in Models or %s table",
                                          pair.model.c_str(), pair.submodel.c_str(), kCostAnalysis));
    // There is one entry per pair, found or not, so `rows` stays parallel to item.models.
    rows.push_back(std::move(row));
  }
  return rows;
}

std::unique_ptr<Vis2Tools> IntegratedCostReport(const IntegratedModelItem& item,
                                                std::span<const std::optional<ModelCostAnalysis>> rows,
                                                const IntegratedReportSizes& sizes) {
  // The integrated figures come from the rows found only.
  std::vector<ModelCostAnalysis> found;
  for (const auto& row : rows)
    if (row) found.push_back(*row);
  const IntegratedCostFigures figures = IntegratedCostFigures::Of(found);
  // The column headings show the first found row's cost and time units; with no row found they are
  // empty.
  const std::string cost = found.empty() ? std::string() : found.front().costUnit;
  const std::string time = found.empty() ? std::string() : found.front().timeUnit;

  auto page = std::make_unique<Vis2Tools>();
  auto* column = new Vis2Column();
  page->Add(column);
  // This registration must come before the blocks, which look the tools up by name on the page.
  RegisterTools(page.get(), sizes);
  AddTitleBlock(page.get(), column, item, sizes);
  AddParameters(page.get(), column, item, rows, figures, cost, time);
  AddSummary(page.get(), column, item, rows, figures, cost, time);
  // The column is sized to the 9000 x 11000 page before Justify lays it out.
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return page;
}
