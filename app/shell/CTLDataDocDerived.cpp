// Derived covariates: the composite covariate and the lagged covariates
// that the Weibull PHM scheme asks for.  Both append their statements to
// the output-variable script "OutputVarScript" and start a new submodel
// of the current model, which the scheme views then show.
#include <algorithm>

#include "app/shell/CDlgCompositeZ.h"
#include "app/shell/CDlgLags.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DerivedCovariates.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TalvoXLanguage.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"

namespace {

constexpr const char* kScriptName = "OutputVarScript";
// The working table's columns before the covariates.
constexpr int kFirstCovariateColumn = 4;

}  // namespace

bool CTLDataDoc::LoadOutputScript(std::string& script) {
  // A script not stored yet is stored empty by the first load.
  if (m_database.LoadProgram(kScriptName, script) || m_database.LoadProgram(kScriptName, script)) return true;
  sys::MessageBox("The derived covariates can't be added: the program OutputVarScript can't be read.",
                  sys::MB_OK | sys::MB_ICONSTOP);
  return false;
}

std::vector<std::string> CTLDataDoc::ExistingCovariateNames() {
  std::vector<std::string> names;
  try {
    m_database.GetCovariates(names, 2);
  } catch (const std::exception&) {
    // The names the model itself has still count.
  }
  if (const TALVOModel* model = GetCurrentModel())
    if (StatModel* stat = model->GetStatModel())
      for (int i = 0; i < stat->NCov(); ++i) names.push_back(stat->Covariates()[i].Name());
  return names;
}

bool CTLDataDoc::AddCompositeCovariate() {
  TALVOModel* model = GetCurrentModel();
  StatModel* stat = model != nullptr ? model->GetStatModel() : nullptr;
  if (stat == nullptr || stat->NCov() == 0) {
    sys::MessageBox("A composite covariate needs a model with covariates.", sys::MB_OK);
    return false;
  }
  std::string script;
  if (!LoadOutputScript(script)) return false;
  std::string name = "Z__";
  const bool hasStatement = NextScriptVariableName(script, name);
  CDlgCompositeZ dialog(&m_database, name, ExistingCovariateNames(), ui::AfxGetMainWnd());
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return false;
  AppendScriptStatement(script, dialog.m_definition, hasStatement);
  return StartDerivedSubmodel(script, dialog.m_submodel);
}

bool CTLDataDoc::AddLaggedCovariates() {
  TALVOModel* model = GetCurrentModel();
  StatModel* stat = model != nullptr ? model->GetStatModel() : nullptr;
  std::string script;
  if (!LoadOutputScript(script)) return false;
  if (stat == nullptr || !stat->CheckBinTable() || !stat->TableSelected() || stat->workingTable == nullptr) {
    sys::MessageBox("Lagged covariates need the model's working table: select the working data of the model first.",
                    sys::MB_OK);
    return false;
  }
  const BinaryTable& table = *stat->workingTable;
  std::vector<std::string> columns;
  for (int i = kFirstCovariateColumn; i < table.NFields(); ++i) columns.emplace_back(table.FieldName(i));
  std::vector<LagRequest> requests = MakeLagRequests(columns);
  CDlgLags dialog(&m_database, requests, ui::AfxGetMainWnd());
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return false;
  const std::vector<std::string> existing = ExistingCovariateNames();
  for (const std::string& name : NewLagNames(requests, dialog.m_mode))
    if (std::any_of(existing.begin(), existing.end(), [&](const std::string& e) { return SameText(e, name); })) {
      sys::MessageBox("The covariate \"" + name + "\" exists already: the lags are not added.", sys::MB_OK);
      return false;
    }
  const std::string statements = LagStatements(requests, dialog.m_mode);
  if (statements.empty()) {
    sys::MessageBox("No covariate asks for more lags than it has: nothing is added.", sys::MB_OK);
    return false;
  }
  AppendScriptStatement(script, statements, ScriptHasStatement(script));
  return StartDerivedSubmodel(script, dialog.m_submodel);
}

bool CTLDataDoc::StartDerivedSubmodel(const std::string& script, const std::string& submodel) {
  TALVOModel* model = GetCurrentModel();
  if (model == nullptr) return false;
  // The model input tables are built from the stored script: one they
  // cannot read is not stored.
  TalvoXLanguage language;
  if (!language.GetHistoryComputation(script)) {
    sys::MessageBox("The derived covariates are not added: " + language.ParseFailure(kScriptName),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
  model->Save();
  model->SetSubmodelName(submodel.c_str(), "");
  if (StatModel* stat = model->GetStatModel()) {
    stat->Clear();
    stat->GetTransitionModel().Clear(true);
  }
  model->ReleaseOptModel();
  // Storing the script saves the model's new submodel row with it.
  m_database.SaveProgram(kScriptName, script, XOUTP, 1);
  const std::string name = model->GetModelName();
  m_database.GetTALVOModel(name.c_str(), submodel.c_str(), 1);
  if (TALVOModel* current = GetCurrentModel()) {
    current->OnGetGeneralScheme();
    current->GetStatPHMView();
    current->GetWPHMView();
  }
  return true;
}
