/*
 * Supplies the dialogs that OptModel reaches through its hooks. A namespace-scope Installation
 * object registers EditDecisionParameters, AskCurrentValues and ReviewComparisonHistories when the
 * library loads, and restores the hooks it replaced when the library unloads.
 * EditDecisionParameters picks the dialog: CDGGenProj for a proportional-hazards model with
 * covariates, CDGGenProjSW otherwise. Both paths fill the shared cost fields from the model with
 * FillCosts. On OK they write the fields back with TakeCosts, and Conclude then saves the model
 * and marks it for a new build.
 */
#include "corelib/views/DecisionDialogs.h"

#include <limits>

#include "corelib/data/ModelDocument.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDGGenProj.h"
#include "corelib/views/CDGGenProjSW.h"
#include "corelib/views/CDlgCurCovar.h"
#include "corelib/views/CDlgHistoryEditor.h"
#include "platform/ui/CommandIds.h"

namespace {

// Marks C and K as unused. DecisionParametersDialog reads a negative cost as "not shown" and
// leaves its edit blank.
constexpr double kNotSet = -std::numeric_limits<double>::infinity();

// Every shared field is copied whatever the objective; the dialog's Layout decides which fields
// are visible.
void FillCosts(DecisionParametersDialog& dialog, const OptModel& model) {
  dialog.m_projectTitle = model.GetProjectTitle();
  dialog.m_modelName = model.GetModelName();
  dialog.m_description = model.GetDescription();
  dialog.m_costUnit = model.GetCostUnit();
  dialog.m_timeUnit = model.GettimeUnit();
  dialog.m_objective = model.GetStrategy();
  dialog.m_C = model.GetReplCost();
  dialog.m_K = model.GetFailureCost();
  dialog.m_Cp = model.GetCp();
  dialog.m_Cf = model.GetCf();
  dialog.m_Tp = model.GetTp();
  dialog.m_Tf = model.GetTf();
  dialog.m_Ap = model.GetAp();
  dialog.m_Af = model.GetAf();
}

// Objectives 1 and 2 keep C and K, objectives 5 and 6 the fixed costs,
// downtimes and downtime costs; the others are cleared.
void TakeCosts(OptModel& model, const DecisionParametersDialog& dialog) {
  model.SetTexts(dialog.m_projectTitle.c_str(), dialog.m_modelName.c_str(), dialog.m_description.c_str(),
                 dialog.m_timeUnit.c_str(), dialog.m_costUnit.c_str());
  model.SetStrategy(static_cast<DecModelType>(dialog.m_objective));
  if (dialog.m_objective == DMT_BASIC_COST || dialog.m_objective == DMT_BASIC_AVAILABILITY) {
    model.SetReplCost(dialog.m_C);
    model.SetFailureCost(dialog.m_K);
    model.SetCostAndDowntime(0, 0, 0, 0, 0, 0);
  } else {
    model.SetReplCost(kNotSet);
    model.SetFailureCost(kNotSet);
    model.SetCostAndDowntime(dialog.m_Cp, dialog.m_Cf, dialog.m_Tp, dialog.m_Tf, dialog.m_Ap, dialog.m_Af);
  }
}

// The model must be built anew: not optimised, saved, changed.
void Conclude(OptModel& model, ModelDocument* document, const DecisionParametersDialog& dialog) {
  // Without a document the submodel name and comment are not kept.
  if (document) document->SetSubmodelName(dialog.m_submodelName.c_str(), dialog.m_comment.c_str());
  SetBuilt(model, Valid(&model), false);
  // A model with its own document saves itself; otherwise the statistical model's parent document
  // is saved.
  if (model.GetDocument()) model.Save();
  else if (document) document->Save();
  model.SetChanged(true);
  if (document) document->SetModifiedFlag(true);
  model.SetGeneralData(true);
}

// An empty initial state becomes the model's hyper index, and an empty maintenance state is
// initialised before the dialog sees either. The dialog edits a copy of the initial state through
// a pointer. The copy is written back even on Cancel, while costs and intervals are taken only on
// OK.
bool EditWithCovariates(OptModelPH& model, const StatModel& stat, ModelDocument* document) {
  if (model.GetInitialState().Depth() == 0) model.SetInitialState(model.GetHyperIndex());
  if (model.GetStateMaintPnt()->Depth() == 0) model.InitStateMaint();
  HyperIndex initial = model.GetInitialState();
  CDGGenProj dialog(document);
  FillCosts(dialog, model);
  dialog.m_inspInterval = model.GetInspInterval();
  dialog.m_maintEntered = model.MaintenanceIntervalEntered() ? 1 : 0;
  dialog.m_maintInterval = model.GetRegularMaintenanceInterval();
  dialog.m_minPrev = model.GetMinPrevTime();
  dialog.m_statModel = &stat;
  dialog.m_meanHistoryLength = stat.meanHistoryLength;
  // 1 when stat.Beta() is below 1, else 0.
  dialog.m_shapeBelowOne = stat.Beta() < 1 ? 1 : 0;
  dialog.m_initialState = &initial;
  dialog.m_maintenanceState = model.GetStateMaintPnt();
  const bool confirmed = dialog.DoModal() == ui::IDOK;
  model.SetInitialState(initial);
  if (!confirmed) return false;
  TakeCosts(model, dialog);
  model.SetInspInterval(dialog.m_inspInterval);
  model.SetMinPrevTime(dialog.m_minPrev);
  model.SetRegularMaintenance(dialog.m_maintInterval, dialog.m_maintEntered != 0);
  Conclude(model, document, dialog);
  return true;
}

bool EditWithoutCovariates(OptModel& model, ModelDocument* document) {
  // `weibull` is null for a model that is not an OptModelSW; such a model shows the dialog's
  // default policy and keeps its own.
  auto* weibull = dynamic_cast<OptModelSW*>(&model);
  CDGGenProjSW dialog(document);
  FillCosts(dialog, model);
  if (weibull && weibull->AgeBasedPolicy() == BLOCK_REPLACEMENT) dialog.m_policy = CDGGenProjSW::kBlockPolicy;
  if (dialog.DoModal() != ui::IDOK) return false;
  TakeCosts(model, dialog);
  // A proportional-hazards model keeps its own kind.
  if (weibull) weibull->SetAgeBasedPolicy(static_cast<AGE_BASED_POLICY>(dialog.m_policy));
  Conclude(model, document, dialog);
  return true;
}

bool AskCurrentValues(OptModel& model, OptModel::CurrentValues& values) {
  const StatModel* stat = model.GetStatModel();
  CDlgCurCovar dialog(stat, model.GettimeUnit());
  if (dialog.DoModal() != ui::IDOK) return false;
  values.ident = dialog.m_unitIdent;
  values.age = dialog.m_workingAge;
  values.values = dialog.m_values;
  // The readings are fitted to the covariate count: extra ones are cut and missing ones set to 0.
  // For example, 2 values entered for 3 covariates give {v1, v2, 0}, and with no statistical model
  // the list is empty.
  values.values.resize(static_cast<std::size_t>(stat ? stat->NCov() : 0), 0.0);
  values.calculateTime = dialog.m_timeToReplace != 0;
  values.reportRisk = dialog.m_failureRisk != 0;
  values.inspectionInterval = dialog.m_inspectionInterval;
  return true;
}

// Installed while the library is loaded.
struct Installation {
  // Each initialiser installs one hook and keeps the hook it replaced, and the destructor puts all
  // three back.
  OptModel::ParameterEditor editor = OptModel::SetParameterEditor(&EditDecisionParameters);
  OptModel::CurrentValuesAsker asker = OptModel::SetCurrentValuesAsker(&AskCurrentValues);
  OptModel::HistoryEditor historyEditor = OptModel::SetHistoryEditor(&ReviewComparisonHistories);
  ~Installation() {
    OptModel::SetParameterEditor(editor);
    OptModel::SetCurrentValuesAsker(asker);
    OptModel::SetHistoryEditor(historyEditor);
  }
};

// Constructed at static initialisation when the library loads, and destroyed when it unloads.
const Installation g_installation;

}  // namespace

bool EditDecisionParameters(OptModel& model) {
  StatModel* stat = model.GetStatModel();
  // Without a bound statistical model no dialog opens.
  if (!stat) return false;
  ModelDocument* document = stat->GetParentTALVO();
  auto* ph = dynamic_cast<OptModelPH*>(&model);
  // A proportional-hazards model whose statistical model has no covariates falls through to the
  // simpler dialog.
  if (ph && stat->NCov() > 0) return EditWithCovariates(*ph, *stat, document);
  return EditWithoutCovariates(model, document);
}

bool ReviewComparisonHistories(OptModel& model, std::string& table) {
  // `table` is the dialog's starting table and is overwritten only on OK.
  CDlgHistoryEditor dialog(&model, table.c_str());
  if (dialog.DoModal() != ui::IDOK) return false;
  table = dialog.GetTableName();
  return true;
}
