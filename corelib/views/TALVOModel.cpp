/*
 * Keeps the model's statistical and decision models, the names that title the document, its tool
 * dialogs and the decision model's costs. Each shown path that replaces, releases or drops the
 * statistical model first resets the decision model bound to it, and SetOptModel takes a decision
 * model only while a statistical model is held. InitializeOptModel builds its successor first and
 * swaps it in only when the statistical model can carry one. Dialogs are held through QPointer, so
 * a destroyed dialog reads as null and drops out of the last-histories list the next time that
 * list is touched.
 */
#include "corelib/views/TALVOModel.h"

#include "corelib/data/HyperIndex.h"
#include "corelib/decision/DecisionBandStates.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/StatModelWindows.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"

TALVOModel::TALVOModel() {
  // Closing the model's views never deletes it: its owner does.
  SetAutoDelete(false);
  // File Close goes to this document's own handler, which closes frames but leaves the model alive
  // for its owner.
  OnCommand(ui::ID_FILE_CLOSE, [this] { OnCloseDocument(); });
  // Slots are filled in the constructor, so the Get*View calls can open views from the start.
  MakeTemplates();
}

TALVOModel::~TALVOModel() {
  // The views are closed before the models they may show are destroyed.
  CloseViews();
  // The models go before the templates.
  m_optModel.reset();
  // The statistical model is destroyed only after the decision model that points to it.
  m_statModel.reset();
}

void TALVOModel::SetSubmodelName(const char* name, const char* description) {
  m_submodelName = name;
  m_submodelDescription = description;
  SetTitle(GetModSubmodName());
}

std::string TALVOModel::GetModSubmodName() const {
  // For model "Pump", submodel "" or " " gives "Pump", and submodel "A" gives "Pump (A)".
  if (m_submodelName.empty() || m_submodelName == " ") return m_modelName;
  return m_modelName + " (" + m_submodelName + ")";
}

void TALVOModel::SetStatModel(std::unique_ptr<StatModel> model) {
  // The decision model goes first, because the assignment below destroys the statistical model it
  // is bound to.
  m_optModel.reset();
  m_statModel = std::move(model);
  // A null model leaves the document with neither model.
  if (!m_statModel) return;
  m_statModel->SetParentTALVO(this);
  m_statModel->SetObserver(&m_estimationWindows);
  m_statModel->SetDialogs(&StatModelWindows());
}

void TALVOModel::SetModelessDialog(ui::Dialog* dialog) {
  m_modelessDialog = dialog;
  UpdateAllViews(nullptr);
}

void TALVOModel::ModelessDialogClosed(const void* sender) {
  const ui::Dialog* held = m_modelessDialog.data();
  // A dialog at the sender's address that is still open is a newer one.
  if (held == nullptr || (held == sender && !held->isVisible())) {
    m_modelessDialog = nullptr;
    UpdateAllViews(nullptr);
  }
  // This also prunes last-histories dialogs that have already been destroyed, and removes the
  // sender once it is hidden.
  std::erase_if(m_lastHistoriesDialogs, [sender](const QPointer<ui::Dialog>& d) {
    return d.isNull() || (d.data() == sender && !d->isVisible());
  });
}

void TALVOModel::AddLastHistoriesDialog(ui::Dialog* dialog) {
  // Dead entries are pruned on each add so the list does not grow with destroyed dialogs; a null
  // dialog only prunes.
  std::erase_if(m_lastHistoriesDialogs, [](const QPointer<ui::Dialog>& d) { return d.isNull(); });
  if (dialog) m_lastHistoriesDialogs.emplace_back(dialog);
}

std::vector<ui::Dialog*> TALVOModel::GetLastHistoriesDialogs() const {
  std::vector<ui::Dialog*> open;
  for (const QPointer<ui::Dialog>& d : m_lastHistoriesDialogs)
    if (!d.isNull()) open.push_back(d.data());
  return open;
}

void TALVOModel::SetDefault(int isDefault) {
  // The comparison comes before the store, so 0 to 1 marks the document modified and 1 to 1 does
  // not.
  if (isDefault != m_default) SetModifiedFlag();
  m_default = isDefault;
}

void TALVOModel::SetModelTypePHM(unsigned char type) {
  if (type == m_modelType) return;
  m_modelType = type;
  m_optModel.reset();
  if (type != 1) m_statModel.reset();
}

std::unique_ptr<StatModel> TALVOModel::ReleaseStatModel() {
  m_optModel.reset();
  // After the move the document holds no statistical model; the decision model was reset first, so
  // it never points at a model the caller now owns.
  return std::move(m_statModel);
}

std::unique_ptr<OptModel> TALVOModel::ReleaseOptModel() { return std::move(m_optModel); }

void TALVOModel::SetOptModel(std::unique_ptr<OptModel> model) {
  m_optModel.reset();
  // With no statistical model the incoming model is destroyed when the parameter goes out of
  // scope, and the previous decision model is already gone.
  if (!model || !m_statModel) return;
  m_optModel = std::move(model);
  m_optModel->SetStatModel(m_statModel.get());
}

bool TALVOModel::GetDecisionMaintenanceInterval(double& interval) const {
  // Only a proportional-hazards decision model has a maintenance interval; for any other kind
  // `interval` is left untouched.
  const auto* ph = dynamic_cast<const OptModelPH*>(m_optModel.get());
  if (!ph) return false;
  interval = ph->GetRegularMaintenanceInterval();
  return true;
}

const HyperIndex* TALVOModel::GetDecisionMaintenanceState() const {
  auto* ph = dynamic_cast<OptModelPH*>(m_optModel.get());
  return ph ? ph->GetStateMaintPnt() : nullptr;
}

std::vector<std::string> TALVOModel::GetCovariateNames() const {
  std::vector<std::string> names;
  if (!m_statModel) return names;
  const Covar* covariates = m_statModel->Covariates();
  // Reads NCov() entries from the Covariates() array, one name per covariate in array order.
  for (int i = 0; i < m_statModel->NCov(); ++i) names.push_back(covariates[i].Name());
  return names;
}

std::unique_ptr<BandStateModel> TALVOModel::MakeBandStateModel() const {
  return DecisionBandStates::Make(m_optModel.get());
}

int TALVOModel::InitializeOptModel(const HyperIndex& maintenanceState) {
  StatModel* stat = m_statModel.get();
  if (!stat) return 0;
  // The successor is made and checked before the model held now goes.
  std::unique_ptr<OptModel> successor;
  unsigned char covariates = 0;
  // No covariates gives a plain Weibull model; covariates with an estimated Fq matrix give a
  // proportional-hazards model and set the covariates flag. Otherwise 0 is returned before
  // m_optModel or m_covariates is touched.
  if (stat->NCov() == 0) {
    successor = std::make_unique<OptModelSW>(3);
  } else if (stat->FqMatrixEstimated()) {
    successor = std::make_unique<OptModelPH>(3);
    covariates = 1;
  } else {
    return 0;
  }
  // The assignment destroys the decision model held before.
  m_optModel = std::move(successor);
  m_covariates = covariates;
  m_optModel->SetStatModel(stat);
  // Regular maintenance and the maintenance state are applied only to a proportional-hazards model
  // of type 3.
  if (auto* ph = dynamic_cast<OptModelPH*>(m_optModel.get()); ph && m_modelType == 3) {
    ph->SetRegularMaintenance(stat->maintenanceInterval, stat->maintenanceIntervalGiven != 0);
    ph->SetHyperIndex(maintenanceState);
  }
  m_optModel->SetTexts(projectTitle.c_str(), m_modelName.c_str(), description.c_str(), timeUnit.c_str(), "");
  return 1;
}

void TALVOModel::SetInspInterval(double interval) {
  if (m_optModel) m_optModel->SetInspInterval(interval);
}

// Without a decision model the getters return 0, which cannot be told apart from a stored 0.
double TALVOModel::GetInspInterval() const { return m_optModel ? m_optModel->GetInspInterval() : 0; }

void TALVOModel::SetReplCost(double cost) {
  if (m_optModel) m_optModel->SetReplCost(cost);
}

double TALVOModel::GetReplCost() const { return m_optModel ? m_optModel->GetReplCost() : 0; }

void TALVOModel::SetFailureCost(double cost) {
  if (m_optModel) m_optModel->SetFailureCost(cost);
}

double TALVOModel::GetFailureCost() const { return m_optModel ? m_optModel->GetFailureCost() : 0; }
