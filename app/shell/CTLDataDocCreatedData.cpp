// The modelling document's commands that create data in the open
// database (an ident list table, initial event data) and the last-history
// window of chosen units, which the decision frame opens.
#include <optional>

#include "app/dataviews/CGridView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/shell/CDlgIdentTableSelector.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/IdentListTable.h"
#include "app/shell/InitialEventData.h"
#include "app/shell/InitialEventsDialogs.h"
#include "app/shell/RememberedWindows.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/db/OleDate.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WaitCursor.h"

// The last-history template takes the decision menu. OpenLastHistoryView dereferences
// m_lastHistoryTemplate without a check, so this mapping must run before the first call to it.
void CTLDataDoc::MapCreatedDataCommands() {
  m_lastHistoryTemplate = ui::DocTemplate::Make<CTLDataDoc, CTabGraphFrame, CGridView>(talvo::IDR_DECISION_MENU);
  OnCommand(talvo::ID_CREATE_IDENT_LIST, [this] { OnCreateIdentList(); });
  OnCommand(talvo::ID_INITIAL_EVENT_DATA, [this] { OnInitialEventData(); });
}

void CTLDataDoc::OnCreateIdentList() {
  std::vector<std::string> tables;
  CDlgIdentTableSelector dialog(&m_database, tables, ui::AfxGetMainWnd());
  // Cancel creates nothing. So does OK with `tables` still empty.
  if (dialog.DoModal() != static_cast<int>(ui::IDOK) || tables.empty()) return;
  const ui::WaitCursor wait;
  // The new table's name comes from IdentListName of the dialog's GetMaxIdentList. The wait cursor
  // covers only the table creation. The update message then goes to the first view, as after the
  // initial events below.
  CreateIdentListTable(*m_database.GetDaoDatabase(), IdentListName(dialog.GetMaxIdentList()), tables);
  PostToFirstView(UpdateTablesMessage());
}

// There are three steps: the specification dialog, the prior statement asked in the way held in
// m_choice, and its conversion to a Weibull prior. Cancel or an empty optional at any step returns
// before anything is written.
void CTLDataDoc::OnInitialEventData() {
  InitialEventsSpecification way(ui::AfxGetMainWnd());
  if (way.DoModal() != static_cast<int>(ui::IDOK)) return;
  const std::optional<PriorStatement> statement = AskPriorStatement(way.m_choice, ui::AfxGetMainWnd());
  if (!statement) return;
  const std::optional<WeibullPrior> prior = PriorFromStatement(*statement);
  if (!prior) return;
  const ui::WaitCursor wait;
  // The events are written with the current time as the date argument. The tables-update message
  // is posted only when WriteInitialEvents reports success.
  if (WriteInitialEvents(*m_database.GetDaoDatabase(), *prior, dao::OleDate::Now()))
    PostToFirstView(UpdateTablesMessage());
}

ui::ChildFrame* CTLDataDoc::GetLastHistoryWindow() const { return OpenWindow(m_lastHistoryWindow); }

ui::ChildFrame* CTLDataDoc::OpenLastHistoryView(std::vector<std::string> units, const std::string& modelName) {
  const ui::WaitCursor wait;
  // An open window is brought forward and returned as it is. The `units` and `modelName` of this
  // call are then ignored.
  if (ui::ChildFrame* open = GetLastHistoryWindow()) {
    BringWindowForward(open);
    return open;
  }
  auto* frame = dynamic_cast<CTabGraphFrame*>(m_lastHistoryTemplate->CreateNewFrame(this));
  if (frame == nullptr) return nullptr;
  CMultiGraphView* graphs = frame->GetGraphView();
  // The units' model comes first: its scripts decide the inspections' columns.
  if (graphs->SetIdentList(units, modelName.c_str()) < 0) {
    frame->DestroyWindow();
    return nullptr;
  }
  const std::string sql = m_database.GetInspectionsSQLString(0);
  if (!graphs->Load(sql.c_str())) {
    frame->DestroyWindow();
    return nullptr;
  }
  // `condition` starts empty. The graphs append their unit restriction to it, and the grid opens
  // with that restriction and the same SQL as the graphs.
  std::string condition;
  graphs->AppendIdentCondition(condition);
  frame->GetGridView()->Open(m_database.GetDBPath(), sql, "Inspections", false, condition.c_str(),
                             modelName.c_str());
  m_lastHistoryTemplate->InitialUpdateFrame(frame, this, true);
  graphs->Redraw();
  // The window is remembered only after every step has succeeded.
  m_lastHistoryWindow = frame;
  return frame;
}
