// The one-page summary of a model: project data, the life distribution,
// the transition model, the decision model and its strategy, with "Not
// calculated" in place of each part the model does not have yet.

#include <algorithm>
#include <cmath>
#include <string>

#include "corelib/data/ModelType.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgDispSurvival.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using report::Box;
using report::Extent;

// The model-type label for the summary. `covariates` chooses the PHM wording over the SW one; for
// example, kPHMInterpolated without covariates reads plain "SW".
const char* TypeText(unsigned char type, bool covariates) {
  switch (type) {
    case kSimpleWeibull: return "SW";
    case kPHMComplete: return covariates ? "PHM\r\n(Complete Data)" : "SW\r\n(Complete Data)";
    case kPHMIncomplete: return covariates ? "PHM\r\n(Incomplete Data)" : "SW\r\n(Incomplete Data)";
    case kPHMInterpolated: return covariates ? "PHM\r\n(Interpolated)" : "SW";
    case kPHMCombined: return covariates ? "PHM(Combined)\r\n(Interpolated)" : "SW(Combined)";
    case kPHMMarginal: return covariates ? "PHM(Marginal)\r\n(Interpolated)" : "SW(Marginal)";
    default: return "Unkown";
  }
}

// Only age and block replacement get a prefix; every other policy, such as PHM_POLICY, gets none.
const char* PolicyPrefix(AGE_BASED_POLICY policy) {
  switch (policy) {
    case AGE_REPLACEMENT: return "Age-";
    case BLOCK_REPLACEMENT: return "Block-";
    default: return "";
  }
}

// A table of `columns` x `rows` whose rows alternate heading and value
// cells, each row pair of its own cell widths.
Vis2TextTable* PairedTable(const report::StatTools& t, int columns, const std::vector<int>& pairWidths,
                           int headingHeight, int valueHeight) {
  // The table has two rows per pair: row 2*pair is styled as headings and row 2*pair+1 as values.
  // Every row spans all columns at that pair's width.
  auto* table = new Vis2TextTable(columns, 2 * static_cast<int>(pairWidths.size()));
  for (int pair = 0; pair < static_cast<int>(pairWidths.size()); ++pair) {
    table->SetStyle(0, columns - 1, 2 * pair, 2 * pair, report::HeaderCell(t, pairWidths[pair], headingHeight));
    table->SetStyle(0, columns - 1, 2 * pair + 1, 2 * pair + 1, report::ValueCell(t, pairWidths[pair], valueHeight));
  }
  return table;
}

// Entries are Type, Scale and Shape plus one per covariate, laid out at most six to a line. For
// example, with five covariates: entries 8, c 6, pairs 2. The first pair holds the three fixed
// cells and covariates 0–2; the second holds covariates 3–4.
void AddLifeDistribution(Vis2Column* column, const report::StatTools& t, StatModel& model, unsigned char modelType,
                         const std::string& timeUnit) {
  const int n = model.NCov();
  const int entries = n + 3;
  const int c = std::min(entries, 6);
  const int pairs = (entries + c - 1) / c;
  // The first pair's cells share 7000 among all entries, and later pairs among c. With 8 entries
  // this gives widths {875, 1166}.
  std::vector<int> widths{7000 / entries};
  widths.resize(pairs, 7000 / c);
  Vis2TextTable* table = PairedTable(t, c, widths, 300, 300);
  const Covar* covariates = model.Covariates();
  std::string heading = "Type\tScale [" + timeUnit + "]\tShape";
  // The shape is marked "(Fixed)" when BetaFixed is set.
  std::string values = std::string(TypeText(modelType, n > 0)) + sys::strprintf("\t%lg", model.Eta()) +
                       sys::strprintf(model.BetaFixed() ? "\t%lg (Fixed)" : "\t%lg", model.Beta());
  const int first = std::min(n, 3);
  for (int k = 0; k < first; ++k) {
    heading += "\t" + covariates[k].Name();
    values += sys::strprintf("\t%lg", covariates[k].gamma);
  }
  table->SetText(0, 0, "%s", heading.c_str());
  table->SetText(0, 1, "%s", values.c_str());
  // `k` carries on from the covariates already placed in the first pair. Each later pair takes up
  // to c of them, every name and gamma followed by a tab.
  for (int pair = 1, k = first; pair < pairs; ++pair) {
    std::string names, gammas;
    for (int i = 0; i < c && k < n; ++i, ++k) {
      names += covariates[k].Name() + "\t";
      gammas += sys::strprintf("%lg\t", covariates[k].gamma);
    }
    table->SetText(0, 2 * pair, "%s", names.c_str());
    table->SetText(0, 2 * pair + 1, "%s", gammas.c_str());
  }
  column->Add(table);
}

// The time intervals of the transition model: a heading over one cell per
// interval.  The cells are as wide as the widest of their texts needs, as
// its font writes it, and together as wide as the heading needs; they run
// on in lines no wider than the page's boxes (7000), under a heading as
// wide as the first line.
Vis2* TimeIntervals(Vis2Tools* tools, const report::StatTools& t, const std::vector<double>& limits,
                    const std::string& timeUnit) {
  // Each limit starts an interval that ends at the next limit; the last is open-ended. For
  // example, {0,100,250} gives "0 - 100", "100 - 250" and "Above 250".
  const int k = static_cast<int>(limits.size());
  std::vector<std::string> texts;
  for (int i = 0; i < k; ++i)
    texts.push_back(i + 1 < k ? sys::strprintf("%lg - %lg", limits[i], limits[i + 1])
                              : sys::strprintf("Above %lg", limits[i]));
  const std::string heading = "Time Intervals [" + timeUnit + "]";
  // `n` is at least 1, so the division and the clamp below stay defined even with no limits.
  const int n = std::max(k, 1);
  const int headingNeed = report::ColumnNeed(tools, t, heading, {});
  // The cell width is the largest of three values: a floor (1500 for a single interval, else 800),
  // the widest interval text, and the heading's width shared among the cells. For example, a
  // heading needing 2000 over 3 cells gives 667, so the 800 floor wins unless the texts need more.
  const int cellWidth = std::max({k < 2 ? 1500 : 800, report::ColumnNeed(tools, t, "", texts),
                                  (headingNeed + n - 1) / n});
  // At least one cell goes on each line even if a cell is wider than 7000, and never more cells
  // than intervals. With 800-wide cells and 3 intervals: min(8,3) = 3.
  const int perLine = std::clamp(7000 / cellWidth, 1, n);
  auto* outer = new Vis2Row(1);
  auto* stack = new Vis2Column(1);
  outer->Add(stack);
  stack->Add(new Vis2Text(heading.c_str(), Extent(perLine * cellWidth, 300), t.tableHeadings, 5, 0, t.tableLines,
                          t.tableHeading));
  Vis2Row* cells = nullptr;
  for (size_t i = 0; i < texts.size(); ++i) {
    // A new row starts every perLine cells. Since 0 % perLine is 0, `cells` is set before the
    // first cell is added.
    if (i % perLine == 0) stack->Add(cells = new Vis2Row(1));
    auto* cell = new Vis2Column(1);
    cell->Add(new Vis2Text(texts[i].c_str(), Extent(cellWidth, 300), t.tableValues, 5, 0, t.tableLines));
    cells->Add(cell);
  }
  return outer;
}

}  // namespace

// Sections are added top to bottom in one column. Later parts depend on earlier ones: nothing past
// the project data is shown until parameters are estimated, and the decision parts need transition
// rates unless there are no covariates.
std::unique_ptr<Vis2Tools> TALVOModel::Report() {
  auto page = std::make_unique<Vis2Tools>();
  auto* column = new Vis2Column(0);
  page->Add(column);
  const report::StatTools t = report::RegisterStatTools(page.get());
  // A full-width text line. A font of -1 means the subtitle font, and format 5 is the default.
  const auto line = [&](const std::string& text, int height = 300, int font = -1, int format = 5) {
    column->Add(Box(text, Extent(7000, height), font < 0 ? t.subTitles : font, format));
  };
  // A blank line in subtitle font with format 1, used only to add vertical space.
  const auto spacer = [&](int height = 300) { line(" ", height, t.subTitles, 1); };

  column->Add(Box(" " + projectTitle, Extent(7000, 300), t.projectTitle, 4, t.tableHeading));
  column->Add(report::SoftwareLine(Extent(3500, 240), t.tableValues));
  for (const char* title : {"", "CBM Model Report", "Summary of Model Parameters and Decision Policy"})
    line(title, 300, t.reportTitle, 9);
  spacer();
  line("General Project Data");
  {
    auto* table = PairedTable(t, 5, {1400}, 300, 300);
    table->SetText(0, 0, "Project Title\tCBM Model\tSubmodel\tDescription\tTime Unit");
    // Descriptions over 25 characters are cut to 20 plus "...", so 30 characters become 23; a
    // 25-character description is shown whole.
    const std::string shown = description.size() > 25 ? description.substr(0, 20) + "..." : description;
    table->SetText(0, 1, "%s\t%s\t%s\t%s\t%s", projectTitle.c_str(), m_modelName.c_str(), m_submodelName.c_str(),
                   shown.c_str(), timeUnit.c_str());
    column->Add(table);
  }
  spacer();

  StatModel* model = GetStatModel();
  // Without a model or estimated parameters, a single line stands for all statistical and decision
  // parts, but the page is still sized below.
  if (!model || !model->ParametersEstimated()) {
    line("Statistical Model (Life Distribution): Not calculated");
  } else {
    const int n = model->NCov();
    line("Statistical Model (Life Distribution)");
    AddLifeDistribution(column, t, *model, GetModelType(), timeUnit);
    // A p-value of exactly 0.05 counts as rejected.
    line(model->ksPValue <= 0.05 ? "Model fits data: Rejected (based on 5% significance level of KS test)"
                                 : "Model fits data: Accepted (based on 5% significance level of KS test)",
         300, t.tableValues, 4);
    spacer();
    const Covar* covariates = model->Covariates();
    // Only the first covariate's band count decides whether the transition table and intervals are
    // shown.
    if (n > 0 && covariates[0].NBands() > 0) {
      line("Statistical Model (Transition Model)");
      // One heading row and then one row per covariate.
      auto* table = new Vis2TextTable(3, n + 1);
      table->SetStyle(0, 2, 0, 0, report::HeaderCell(t, 2300, 300));
      table->SetStyle(0, 2, 1, n, report::ValueCell(t, 2300, 300));
      table->SetText(0, 0, "Covariate\tNumber of States\tGroup Number");
      for (int k = 0; k < n; ++k)
        table->SetText(0, k + 1, "%s\t%d\t%d", covariates[k].Name().c_str(), covariates[k].NBands(),
                       covariates[k].Group());
      column->Add(table);
      spacer();
      column->Add(TimeIntervals(page.get(), t, model->GetTransitionModel().GetTimeIntervals(), timeUnit));
    } else if (n > 0) {
      line("Covariate Bands: Not calculated", 300, t.subTitles, 1);
    }
    OptModel* decision = GetOptModel();
    // Transition rates are needed only when there are covariates.
    const bool ready = model->FqMatrixEstimated() || n == 0;
    const DecModelType objective = decision ? decision->GetStrategy() : DMT_NONE;
    const bool twoObjectives = objective == DMT_COST_AND_AVAILABILITY || objective == DMT_AVAILABILITY_AND_COST;
    // Two-objective strategies are reported even with zero replacement cost or missing rates; the
    // other strategies need a nonzero cost and readiness.
    if (decision && ((decision->GetReplCost() != 0 && ready) || twoObjectives)) {
      spacer(170);
      const AGE_BASED_POLICY policy = decision->AgeBasedPolicy();
      if (twoObjectives) {
        line(std::string("Decision Model (Replacement Policy Type: ") + PolicyPrefix(policy) +
             (objective == DMT_COST_AND_AVAILABILITY ? "Cost and Availability)" : "Availability and Cost)"));
        line("Cost and Downtime Paraments", 170);
        column->Add(decision->CreateCostAndDowntimeParametersTable(page.get(), HRT_NONE).release());
      } else {
        line("Decision Model");
        auto* table = new Vis2TextTable(4, 2);
        table->SetStyle(0, 3, 0, 0, report::HeaderCell(t, 1750, 600));
        table->SetStyle(0, 3, 1, 1, report::ValueCell(t, 1750, 300));
        table->SetText(0, 0, "Replacement\nPolicy Type");
        // The cost or downtime heading depends on the objective; for other objectives that cell is
        // left empty while the value row still prints both numbers.
        if (objective == DMT_BASIC_COST) table->SetText(1, 0, "Preventive\nReplacement\nCost (C)\tFailure\nReplacement\nCost (C+K)");
        if (objective == DMT_BASIC_AVAILABILITY) table->SetText(1, 0, "Preventive\nDowntime (Tp)\tFailure\nDowntime (Tf)");
        table->SetText(3, 0, "Cost Unit");
        const std::string kind = std::string(PolicyPrefix(policy)) +
                                 (objective == DMT_BASIC_COST           ? "Basic Cost"
                                  : objective == DMT_BASIC_AVAILABILITY ? "Basic Availability"
                                                                        : "");
        const double c = decision->GetReplCost();
        // The failure column shows the sum: C = 100 and K = 400 show 500.
        table->SetText(0, 1, "%s\t%lg\t%lg\t%s", kind.c_str(), c, c + decision->GetFailureCost(),
                       decision->GetCostUnit().c_str());
        column->Add(table);
      }
      // The inspection and maintenance table appears only for proportional-hazards decision
      // models.
      if (auto* ph = dynamic_cast<OptModelPH*>(decision)) {
        spacer();
        auto* table = new Vis2TextTable(3, 2);
        table->SetStyle(0, 2, 0, 0, report::HeaderCell(t, 2300, 450));
        table->SetStyle(0, 2, 1, 1, report::ValueCell(t, 2300, 300));
        const char* u = timeUnit.c_str();
        table->SetText(0, 0,
                       "Inspection\nInterval [%s]\tMinimal Preventive\nReplacement Time [%s]\tRegular\nMaintenance "
                       "Interval [%s]",
                       u, u, u);
        // The minimal preventive replacement time is printed only when the shape is below 1.
        const std::string minimal =
            model->Beta() < 1 ? sys::strprintf("\t%lg", ph->GetMinPrevTime()) : std::string("\tNot applied");
        const std::string maintenance = ph->MaintenanceIntervalEntered()
                                            ? sys::strprintf("\t%lg", ph->GetRegularMaintenanceInterval())
                                            : std::string("\tNot specified");
        // The first value has no leading tab, because the two following texts carry their own.
        table->SetText(0, 1, "%s", (sys::strprintf("%lg", ph->GetInspInterval()) + minimal + maintenance).c_str());
        column->Add(table);
      }
      line(" ", 300, t.subTitles, 5);
      line("Decision Strategy");
      // The strategy lines use the decision model's own time unit rather than the model's
      // timeUnit.
      const std::string policyTimeUnit = decision->GettimeUnit();
      // Other policies add no strategy line.
      switch (policy) {
        case AGE_REPLACEMENT:
          line(sys::strprintf("Optimal Preventive Replacement Time [%s]: %lg", policyTimeUnit.c_str(),
                              decision->GetoptimumArg()));
          break;
        case BLOCK_REPLACEMENT:
          line(sys::strprintf("Optimal Block Replacement Interval [%s]: %lg", policyTimeUnit.c_str(),
                              decision->GetoptimumArg()));
          break;
        case PHM_POLICY:
          line("Optimal replacement depends on Working Age and covariate values");
          break;
      }
    } else if (ready) {
      // Rates are ready here, but there is no decision model or its replacement cost is zero.
      line("Decision Model: Not calculated");
    } else {
      // Missing transition rates are reported before the decision model.
      line("Transition Rates: Not calculated");
      line("Decision Model: Not calculated");
    }
  }
  // The page size and justification are set once all parts are in the column.
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return page;
}

// The horizon is reset to 0 first. Without a statistical model, the descriptor comes back with its
// defaults and a zero horizon.
std::unique_ptr<DispSurvivalDescriptor> TALVOModel::GetADispSurvivalDescriptor(double& horizon) {
  auto descriptor = std::make_unique<DispSurvivalDescriptor>();
  StatModel* model = GetStatModel();
  horizon = 0;
  if (!model) return descriptor;
  descriptor->SetModel(&model->GetTransitionModel());
  OptModel* decision = GetOptModel();
  if (model->NCov() > 0) {
    // Observation spans five inspections, so an inspection interval of 30 gives 150. Without a
    // decision model it is 0.
    descriptor->observationInterval = decision ? 5 * decision->GetInspInterval() : 0;
    descriptor->initialState = model->GetTransitionModel().GetHyperIndex();
    auto* ph = dynamic_cast<OptModelPH*>(decision);
    if (ph && ph->MaintenanceIntervalEntered()) {
      descriptor->maintenanceOn = true;
      descriptor->maintenanceState = *ph->GetStateMaintPnt();
    }
    // The units start from the state after maintenance (all first bands
    // when none was set).
    const HyperIndex& start = descriptor->maintenanceState;
    descriptor->fromBand.assign(start.Depth(), 0);
    // Each band index is narrowed to a signed char.
    for (unsigned char c = 0; c < start.Depth(); ++c) descriptor->fromBand[c] = static_cast<signed char>(start[c]);
    // Every ignored flag is cleared while the vector keeps its size.
    descriptor->ignored.assign(descriptor->ignored.size(), false);
    // The maintenance interval is copied from any PH decision model, even when none was entered.
    if (ph) descriptor->maintenanceInterval = ph->GetRegularMaintenanceInterval();
  }
  // The horizon comes from the mean history length for every model that has a statistical model,
  // with or without covariates.
  horizon = CDlgDispSurvival::DisplayHorizon(model->meanHistoryLength);
  return descriptor;
}
