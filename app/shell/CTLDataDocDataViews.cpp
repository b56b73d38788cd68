// The modelling document's data windows: the inspections windows (graphs
// of the covariates beside the Inspections grid, with or without the
// events) and the two-field scatter windows.  Each inspections window is
// opened at most once; its command brings an open one forward.
#include <QComboBox>

#include "app/dataviews/CDlgSpecifyInspectionsView.h"
#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/dataviews/CTabXYView.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/RememberedWindows.h"
#include "app/shell/ShellIds.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WaitCursor.h"

namespace {

// This is shown only when CreateHistoryTable fails without having shown its own message, as the
// `shown` flag reports.
constexpr const char* kHistoriesFailed =
    "Histories table can't be created. Please check\nwhether the Events and Inspections tables/queries exist or linked";

// Rebuilds Histories with the inspections; false after the message.
bool BuildHistories(TLDataBase& db) {
  // A database that cannot be written (read-only, locked) has been said so.
  bool shown = false;
  bool inspections = true;
  if (db.CreateHistoryTable(inspections, false, &shown)) return true;
  if (!shown) sys::MessageBox(kHistoriesFailed, sys::MB_OK | sys::MB_ICONSTOP);
  return false;
}

}  // namespace

// The three templates share the modelling menu. OnViewInspections and OnCrossGraph dereference
// them, so this mapping runs before those commands can fire.
void CTLDataDoc::MapDataViewCommands() {
  const unsigned menu = talvo::IDR_MODELLING_MENU;
  m_inspectionsTemplate = ui::DocTemplate::Make<CTLDataDoc, CTabGraphFrame, CGridView>(menu);
  m_inspectionsEventsTemplate = ui::DocTemplate::Make<CTLDataDoc, CTabGraphFrame4, CGridView>(menu);
  m_crossGraphTemplate = ui::DocTemplate::Make<CTLDataDoc, CTabXYFrame, CTabXYView>(menu);

  OnCommand(talvo::ID_VIEW_INSPECTIONS, [this] { OnViewInspections(); });
  // The command is enabled only with a database path and an inspections table that is ready. Its
  // check mark shows while either inspections window, plain or with events, is open.
  OnUpdateCommand(talvo::ID_VIEW_INSPECTIONS, [this](ui::CmdUI& cmdUI) {
    // Every inspections form the data layer can make ready will do.
    unsigned char form = 0;
    cmdUI.Enable(!m_database.GetDBPath().empty() && m_database.InspectionsTableIsReady(form, false));
    cmdUI.SetCheck(GetInspectionsWindow() != nullptr || GetInspectionsHistoriesWindow() != nullptr ? 1 : 0);
  });
  OnCommand(talvo::ID_CROSS_GRAPH, [this] { OnCrossGraph(); });
}

ui::ChildFrame* CTLDataDoc::GetInspectionsWindow() const { return OpenWindow(m_inspectionsWindow); }
ui::ChildFrame* CTLDataDoc::GetInspectionsHistoriesWindow() const { return OpenWindow(m_inspectionsHistoriesWindow); }

void CTLDataDoc::OnViewInspections() {
  const ui::WaitCursor wait;
  // Either kind of inspections window blocks a new one. An open plain window is preferred over the
  // one with events.
  if (ui::ChildFrame* open = GetInspectionsWindow() ? GetInspectionsWindow() : GetInspectionsHistoriesWindow()) {
    BringWindowForward(open);
    return;
  }
  unsigned char form = 0;
  // If the table is not ready, the command returns here and no dialog is shown.
  if (!m_database.InspectionsTableIsReady(form, true)) return;
  std::string sql;
  // `sql` starts empty and is handed to the dialog. What it holds after OK is the query the chosen
  // window opens with.
  CDlgSpecifyInspectionsView dialog(&m_database, sql, ui::AfxGetMainWnd());
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  // The result, null on a failed open, replaces the remembered window of the chosen kind only.
  if (dialog.IncludeEvents())
    m_inspectionsHistoriesWindow = OpenInspectionsHistoriesView(sql, dialog.ByIdent());
  else
    m_inspectionsWindow = OpenInspectionsView(sql, dialog.ByIdent());
}

// By unit, the graphs fill their unit combo from `sql`. Otherwise Histories is rebuilt first and
// every unit is loaded. Each failure destroys the frame before returning null.
ui::ChildFrame* CTLDataDoc::OpenInspectionsView(const std::string& sql, bool byUnit) {
  auto* frame = dynamic_cast<CTabGraphFrame*>(m_inspectionsTemplate->CreateNewFrame(this));
  if (frame == nullptr) return nullptr;
  CMultiGraphView* graphs = frame->GetGraphView();
  if (byUnit) {
    graphs->FillIdentCombo(sql);
  } else {
    if (!BuildHistories(m_database)) {
      frame->DestroyWindow();
      return nullptr;
    }
    graphs->LoadAllIdents(sql);
  }
  if (!graphs->Load(nullptr)) {
    frame->DestroyWindow();
    return nullptr;
  }
  frame->GetGridView()->Open(m_database.GetDBPath(), sql, "Inspections", false);
  m_inspectionsTemplate->InitialUpdateFrame(frame, this, true);
  graphs->Redraw();
  return frame;
}

// Histories is built before any frame exists, so a failure here has no window to destroy.
ui::ChildFrame* CTLDataDoc::OpenInspectionsHistoriesView(const std::string& sql, bool byUnit) {
  // The units come from Histories, which the events view reads too.
  if (!BuildHistories(m_database)) return nullptr;
  auto* frame = dynamic_cast<CTabGraphFrame4*>(m_inspectionsEventsTemplate->CreateNewFrame(this));
  if (frame == nullptr) return nullptr;
  CMultiGraphView* graphs = frame->GetGraphView();
  // The events pane is switched on before the units are loaded into the graphs.
  graphs->SetEventsPane(true);
  if (byUnit) graphs->FillIdentCombo(sql);
  else graphs->LoadAllIdents(sql);
  if (!graphs->Load(nullptr)) {
    frame->DestroyWindow();
    return nullptr;
  }
  // The frame has two grids. The inspections grid uses the chosen query, and the events grid uses
  // a fixed order by Ident, Date, WorkingAge.
  frame->GetInspectionsGrid()->Open(m_database.GetDBPath(), sql, "Inspections", false);
  frame->GetEventsGrid()->Open(m_database.GetDBPath(), "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", "Events",
                               false);
  m_inspectionsEventsTemplate->InitialUpdateFrame(frame, this, true);
  graphs->Redraw();
  // The unit now selected in the combo goes through IdentFilter. When all units were loaded, "[0]"
  // is appended before the unit reaches the events view.
  std::string unit = graphs->UnitBox()->currentText().toStdString();
  CVisView::IdentFilter(unit, 0);
  if (!byUnit) unit += "[0]";
  CEventsView* events = frame->GetEventsView();
  // The events graph reads the Histories table rebuilt at the top, in the same order as the events
  // grid.
  events->LoadGraph("SELECT * FROM Histories ORDER BY Ident,Date,WorkingAge", byUnit, unit);
  events->update();
  return frame;
}

// Cross-graph windows are not remembered: each command opens another one.
void CTLDataDoc::OnCrossGraph() { m_crossGraphTemplate->OpenFrame(this, true); }
