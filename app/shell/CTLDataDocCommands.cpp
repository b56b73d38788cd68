// The modelling document's commands: the database file, the current model
// and its submodels, the decision model, the report pages and the model
// input tables.  A command whose work needs a window that the program does
// not have (the model has no template for it yet) is disabled rather than
// doing nothing.
#include "app/dataviews/CGridView.h"
#include "app/decision/CDecisionView.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DecisionMode.h"
#include "app/shell/ShellIds.h"
#include "corelib/decision/OptModel.h"
#include "corelib/views/CDlgModelSubmodel.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/SelectInspectionTables.h"
#include "corelib/views/TALVOModel.h"
#include "plotlib/Vis2Tools.h"
#include "recsheet/RecSheetCtrl.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Whether the model can open the views of `slot`.
bool HasView(const TALVOModel* model, TALVOModel::ViewTemplate slot) {
  return model != nullptr && model->GetViewTemplate(slot) != nullptr;
}

}  // namespace

void CTLDataDoc::MapCommands() {
  using namespace talvo;
  OnCommand(ID_COMPACT_DATABASE, [this] { OnCompactDatabase(); });

  // Program windows.
  OnCommand(ID_DATA_SETUP, [this] { OpenScript("SetupScript"); });
  OnCommand(ID_EXTEND_INPUT_VARIABLES, [this] { OpenScript("InputVarScript"); });
  OnCommand(ID_EXTEND_OUTPUT_VARIABLES, [this] { OpenScript("OutputVarScript"); });
  OnCommand(ID_TALVO_COMMAND, [this] { OpenCommand(2); });
  OnCommand(ID_SQL_COMMAND, [this] { OpenCommand(1); });

  // The current model and its views.
  OnCommand(ID_MODELING, [this] {
    if (TALVOModel* model = GetCurrentModel()) model->OnGetGeneralScheme();
  });
  OnUpdateCommand(ID_MODELING, [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(HasView(GetCurrentModel(), TALVOModel::kOverviewScheme));
  });
  OnCommand(ID_SELECT_CURRENT_MODEL, [this] { OnSelectCurrentModel(); });
  // A tool dialog or display works on the current model: it stays until that goes.
  OnUpdateCommand(ID_SELECT_CURRENT_MODEL, [this](ui::CmdUI& cmdUI) { cmdUI.Enable(!HasModelessDialog()); });
  OnCommand(ID_SET_DEFAULT_SUBMODEL, [this] {
    if (TALVOModel* model = GetCurrentModel()) model->Save(1);
  });
  OnUpdateCommand(ID_SET_DEFAULT_SUBMODEL, [this](ui::CmdUI& cmdUI) { cmdUI.Enable(GetCurrentModel() != nullptr); });
  OnCommand(ID_ENTER_INSPECTIONS_DATA, [this] {
    if (TALVOModel* model = GetCurrentModel()) model->GetDataEntryInspView();
  });
  OnUpdateCommand(ID_ENTER_INSPECTIONS_DATA, [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(HasView(GetCurrentModel(), TALVOModel::kInspectionsEntry));
  });
  OnCommand(ID_ENTER_EVENTS_DATA, [this] {
    if (TALVOModel* model = GetCurrentModel()) model->GetDataEntryEventsView();
  });
  OnUpdateCommand(ID_ENTER_EVENTS_DATA, [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(HasView(GetCurrentModel(), TALVOModel::kEventsEntry));
  });

  // The model's report: in the modelling mode the current model's; in the
  // decision mode the decision frame's choice.
  OnCommand(ID_VIEW_MODEL_REPORT, [this] { ViewModelReport(); });
  OnUpdateCommand(ID_VIEW_MODEL_REPORT, [this](ui::CmdUI& cmdUI) {
    if (IsModellingMode()) cmdUI.Enable(GetCurrentModel() != nullptr);
    else if (CDecisionView* frame = DecisionFrame()) frame->OnUpdateViewModelReport(cmdUI);
    else cmdUI.Enable(false);
  });

  // The decision model.
  OnCommand(ID_STORE_DECISION_MODEL, [this] { OnStoreDecisionModel(); });
  OnUpdateCommand(ID_STORE_DECISION_MODEL, [this](ui::CmdUI& cmdUI) {
    const TALVOModel* model = GetCurrentModel();
    cmdUI.Enable(model != nullptr && Optimized(model->GetOptModel()));
  });

  // The pages of the decision report view.
  OnCommand(ID_DECISION_FIRST_PAGE, [this] { m_database.GoToFirstPage(); });
  OnCommand(ID_DECISION_LAST_PAGE, [this] { m_database.GoToLastPage(); });
  OnCommand(ID_DECISION_NEXT_PAGE, [this] { m_database.GoToNextPage(); });
  OnCommand(ID_DECISION_PREV_PAGE, [this] { m_database.GoToPrevPage(); });
  const auto notFirst = [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(m_database.GetNumberOfPages() > 0 && m_database.GetPageNumber() != 0);
  };
  const auto notLast = [this](ui::CmdUI& cmdUI) {
    const int pages = m_database.GetNumberOfPages();
    cmdUI.Enable(pages > 0 && pages != m_database.GetPageNumber() + 1);
  };
  OnUpdateCommand(ID_DECISION_FIRST_PAGE, notFirst);
  OnUpdateCommand(ID_DECISION_PREV_PAGE, notFirst);
  OnUpdateCommand(ID_DECISION_LAST_PAGE, notLast);
  OnUpdateCommand(ID_DECISION_NEXT_PAGE, notLast);

  // The model input tables.
  const struct {
    unsigned id;
    unsigned char modelType;
  } builds[] = {{ID_CREATE_TABLES_COMPLETE, 2}, {ID_CREATE_TABLES_INCOMPLETE, 3}, {ID_CREATE_TABLES_INTERPOLATED, 4}};
  for (const auto& b : builds) {
    const unsigned char modelType = b.modelType;
    OnCommand(b.id, [this, modelType] { CreateModelTables(modelType); });
  }
  // Combined data: the inspection tables are chosen first.
  OnCommand(ID_CREATE_TABLES_COMBINED, [this] {
    SelectInspectionTables dialog(&m_database);
    if (dialog.DoModal() == static_cast<int>(ui::IDOK)) CreateModelTables(5);
  });
  MapEventWindowCommands();
}

// The mode is the build's: which windows the user closed says nothing about
// it (a document whose tree window is closed stays in the modelling mode
// while its other windows are open).
bool CTLDataDoc::IsModellingMode() const { return !DECISION_MODE; }

CDecisionView* CTLDataDoc::DecisionFrame() const {
  for (ui::View* view : GetViews())
    if (CDecisionView* frame = CDecisionView::Of(view)) return frame;
  return nullptr;
}

void CTLDataDoc::ViewModelReport() {
  if (IsModellingMode()) ShowModelReport();
  else if (CDecisionView* frame = DecisionFrame()) frame->OnViewModelReport();
}

void CTLDataDoc::ShowModelReport() {
  TALVOModel* model = GetCurrentModel();
  if (!model) return;
  std::unique_ptr<Vis2Tools> report = model->Report();
  if (!report) return;
  // The window owns both drawings: the one shown and the page of its
  // full report.
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(model->Report());
  model->NameReportWindow(model->MakeVis2View(std::move(report), std::move(pages)), "Model Report");
}

void CTLDataDoc::OnCompactDatabase() {
  const ui::WaitCursor wait;
  if (!m_database.CompactDatabase()) return;
  // Compaction may give rows new keys: the grids read theirs again now.
  for (ui::View* view : GetViews())
    if (auto* grid = dynamic_cast<CGridView*>(view)) grid->GetGrid()->Refresh();
}

void CTLDataDoc::OnSelectCurrentModel() {
  CDlgModelSubmodel dialog(&m_database, ui::AfxGetMainWnd());
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  // Without a submodel the model's default submodel loads; the current
  // model is saved first and stays when the load fails.
  m_database.GetTALVOModel(dialog.m_model.empty() ? nullptr : dialog.m_model.c_str(),
                           dialog.m_submodel.empty() ? nullptr : dialog.m_submodel.c_str(), 1);
  if (TALVOModel* model = GetCurrentModel()) model->OnGetGeneralScheme();
}

void CTLDataDoc::OnStoreDecisionModel() {
  if (!CheckDecisionTables(false)) return;
  const ui::WaitCursor wait;
  const TLDataBase0::DecisionDBErrorCode code = m_database.SaveDecisionData(1);
  sys::MessageBox(TLDataBase0::DecisionDBErrorMessage(code),
                  code == TLDataBase0::DDB_DONE ? sys::MB_OK | sys::MB_ICONINFORMATION : sys::MB_OK | sys::MB_ICONSTOP);
}

void CTLDataDoc::CreateModelTables(unsigned char modelType) {
  // The builder reports its progress and its failures itself.
  const ui::WaitCursor wait;
  m_database.CreateModelTables(modelType);
}
