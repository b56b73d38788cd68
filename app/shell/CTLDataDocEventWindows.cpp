// The modelling document's events and histories windows: each is opened at
// most once, and its command brings an open one forward.  A window the
// user closed counts as absent; the document never touches it again.
#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CHistoryFrame.h"
#include "app/dataviews/CHistoryGraphView.h"
#include "app/dataviews/CTabEventsFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/RememberedWindows.h"
#include "app/shell/ShellIds.h"
#include "platform/db/Exception.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WaitCursor.h"

namespace {

constexpr const char* kEventsSql = "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge";
constexpr const char* kHistoriesFailed =
    "Histories table can't be created. Please check\nthe Events and Inspections tables are exist or linked";

}  // namespace

ui::ChildFrame* CTLDataDoc::GetEventsWindow() const { return OpenWindow(m_eventsWindow); }

ui::ChildFrame* CTLDataDoc::GetHistoriesWindow() const { return OpenWindow(m_historiesWindow); }

void CTLDataDoc::MapEventWindowCommands() {
  const unsigned menu = talvo::IDR_MODELLING_MENU;
  m_eventsTemplate = ui::DocTemplate::Make<CTLDataDoc, CTabEventsFrame, CGridView>(menu);
  m_historiesTemplate = ui::DocTemplate::Make<CTLDataDoc, CHistoryFrame, CHistoryGraphView>(menu);

  OnCommand(talvo::ID_VIEW_EVENTS, [this] { OnViewEvents(); });
  OnUpdateCommand(talvo::ID_VIEW_EVENTS, [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(true);
    cmdUI.SetCheck(GetEventsWindow() != nullptr || GetInspectionsHistoriesWindow() != nullptr ? 1 : 0);
  });
  OnCommand(talvo::ID_VIEW_HISTORIES, [this] { OnViewHistories(); });
  OnUpdateCommand(talvo::ID_VIEW_HISTORIES, [this](ui::CmdUI& cmdUI) {
    // Every inspections form the data layer can make ready will do.
    unsigned char form = 0;
    cmdUI.Enable(!m_database.GetDBPath().empty() && m_database.InspectionsTableIsReady(form, false));
    cmdUI.SetCheck(GetHistoriesWindow() != nullptr ? 1 : 0);
  });
}

void CTLDataDoc::OnViewEvents() {
  // The four-pane inspections window shows the events too.
  if (ui::ChildFrame* open = GetEventsWindow() ? GetEventsWindow() : GetInspectionsHistoriesWindow()) {
    BringWindowForward(open);
    return;
  }
  auto* frame = dynamic_cast<CTabEventsFrame*>(m_eventsTemplate->CreateNewFrame(this));
  if (frame == nullptr) return;
  frame->SetAddToTitle(false);
  frame->SetWindowText("");
  m_eventsTemplate->InitialUpdateFrame(frame, this, true);
  m_eventsWindow = frame;
  if (CEventsView* view = frame->GetEventsView()) {
    view->LoadGraph(kEventsSql, true, "");
    view->Viewport()->update();
  }
}

void CTLDataDoc::OnViewHistories() {
  if (ui::ChildFrame* open = GetHistoriesWindow()) {
    BringWindowForward(open);
    return;
  }
  bool built = false;
  // A database that cannot be written (read-only, locked) has been said so.
  bool shown = false;
  try {
    const ui::WaitCursor wait;
    bool inspections = true;
    built = m_database.CreateHistoryTable(inspections, true, &shown);
  } catch (const dao::Exception&) {
    built = false;
  }
  if (!built) {
    if (!shown) sys::MessageBox(kHistoriesFailed, sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  const ui::WaitCursor wait;
  ui::ChildFrame* frame = m_historiesTemplate->CreateNewFrame(this);
  if (frame == nullptr) return;
  frame->SetAddToTitle(false);
  frame->SetWindowText("Histories: Graph View");
  m_historiesTemplate->InitialUpdateFrame(frame, this, true);
  m_historiesWindow = frame;
}
