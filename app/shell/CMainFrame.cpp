/*
 * Implements the main frame. The constructor wires the registered progress message, the three
 * refresh messages, the modeless-dialog notice, the derived-covariate request and the two
 * window-placement commands. Progress messages pass through DecodeProgress to the status bar's
 * progress bar, and RepaintWindows is throttled by m_lastRepaint against a clock a test can
 * replace. Many handlers reach the global g_pCurrentDoc and do nothing while it is null; command
 * routing offers it what the frame's own route leaves.
 */
#include "app/shell/CMainFrame.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>

#include "app/shell/CDaoTreeView.h"
#include "app/shell/CStatusWithProgressBar.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DecisionMode.h"
#include "app/shell/PlaceFrame.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/StatusBar.h"

namespace {

constexpr const char* kViewGraphText = "&View Graph";
constexpr const char* kGraphOnlyPrompt = "Display graph only";
constexpr const char* kFullReportPrompt = "Display full report related to this graph";

// Null when no document is open or the document has no current model.
TALVOModel* CurrentModel() { return g_pCurrentDoc != nullptr ? g_pCurrentDoc->GetCurrentModel() : nullptr; }

}  // namespace

CMainFrame::CMainFrame() {
  g_pCurrentDoc = nullptr;
  OnRegisteredMessage(sys::kProgressMessageName, [this](const sys::Message& m) { return OnProgress(m); });
  for (const char* name : {kUpdateTablesMessageName, kUpdateQueriesMessageName, kUpdateProgramsMessageName}) {
    // Each name is registered for its runtime id; the handler captures that id so ForwardRefresh
    // can tell which refresh was asked for.
    const unsigned id = sys::RegisterMessage(name);
    OnMessage(id, [this, id](const sys::Message&) {
      ForwardRefresh(id);
      return 1;
    });
  }
  OnMessage(WM_MODELESS_DIALOG_CLOSED, [](const sys::Message& m) {
    // lParam carries the closed dialog's address, passed on as an opaque pointer.
    if (TALVOModel* model = CurrentModel()) model->ModelessDialogClosed(reinterpret_cast<const void*>(m.lParam));
    return 0;
  });
  OnMessage(WM_ADD_DERIVED_COVARIATES, [this](const sys::Message& m) { return OnAddDerivedCovariates(m.wParam); });
  // Left passes the span 0 to kOneThird and Right kOneThird to 1, as fractions handed to
  // PlaceFrame at full height (0 to 1).
  OnCommand(talvo::ID_MOVE_WINDOW_LEFT, [this] { PlaceActiveChild(0, kOneThird); });
  OnCommand(talvo::ID_MOVE_WINDOW_RIGHT, [this] { PlaceActiveChild(kOneThird, 1); });
}

bool CMainFrame::OnCmdMsg(unsigned id, ui::CmdUI* cmdUI) {
  if (ui::MainFrame::OnCmdMsg(id, cmdUI)) return true;
  // The database's commands work whatever window is active: the windows
  // of the current model route to the model, whose document is not the
  // database's.
  return g_pCurrentDoc != nullptr && g_pCurrentDoc->OnCmdMsg(id, cmdUI);
}

// The hook is detached before members go, so it no longer watches the frame.
CMainFrame::~CMainFrame() { m_menuTips.AttachToWindow(nullptr); }

bool CMainFrame::LoadFrame(unsigned resourceId) {
  if (!ui::MainFrame::LoadFrame(resourceId)) return false;
  // A missing toolbar fails the whole load; DECISION_MODE chooses the toolbar resource.
  if (CreateToolBar(DECISION_MODE ? talvo::IDR_DECISIONTYPE : talvo::IDR_MAINFRAME) == nullptr) return false;
  auto* bar = new CStatusWithProgressBar(this);
  if (!bar->Create(this, Indicators())) {
    // m_wndStatusBar is still null, so OnProgress ignores every message after this failure.
    delete bar;
    return false;
  }
  m_wndStatusBar = bar;
  // The tips attach only once the toolbar and status bar exist.
  m_menuTips.AttachToWindow(this);
  return true;
}

std::vector<unsigned> CMainFrame::Indicators() {
  // Qt reports no lock-key state; an indicator that cannot follow its key
  // would mislead, so none is shown.
  return {ui::ID_SEPARATOR};
}

void CMainFrame::ShowStatusText(const std::string& text) {
  SetMessageText(text);
  if (ui::StatusBar* bar = GetStatusBar()) bar->repaint();
}

CMainFrame::ProgressAction CMainFrame::DecodeProgress(std::intptr_t wParam, bool hasLabel) {
  // Only the low byte counts: wParam 0x132 gives code 0x32, 50, a percentage. Codes 101 to 255
  // other than begin and end are ignored.
  const int code = static_cast<int>(wParam & 0xFF);
  if (code == sys::kProgressBegin) return hasLabel ? ProgressAction::kBegin : ProgressAction::kIgnore;
  if (code == sys::kProgressEnd) return ProgressAction::kEnd;
  if (code <= 100) return ProgressAction::kPercent;
  return ProgressAction::kIgnore;
}

std::intptr_t CMainFrame::OnProgress(const sys::Message& m) {
  if (m_wndStatusBar == nullptr) return 0;
  // An empty text counts as no label, so such a begin is ignored.
  switch (DecodeProgress(m.wParam, !m.text.empty())) {
    case ProgressAction::kBegin:
      m_wndStatusBar->ShowProgress(m.text);
      RepaintWindows();
      break;
    case ProgressAction::kPercent:
      // The bar takes the same low byte, 0 to 100.
      if (QProgressBar* bar = m_wndStatusBar->GetProgressCtrl()) bar->setValue(static_cast<int>(m.wParam & 0xFF));
      RepaintWindows();
      break;
    case ProgressAction::kEnd:
      m_wndStatusBar->HideProgress();
      // The next operation shows its first message at once.
      m_lastRepaint.reset();
      break;
    case ProgressAction::kIgnore:
      break;
  }
  return 0;
}

void CMainFrame::RepaintWindows() {
  // The test clock when one is set, else the steady clock.
  const Clock::time_point now = m_clock ? m_clock() : Clock::now();
  // Example: a paint at 0 ms skips a message at 60 ms and paints again at 100 ms, since 100 is not
  // less than the period.
  if (m_lastRepaint && now - *m_lastRepaint < kRepaintPeriod) return;
  // Stamped before painting, so the period counts from the start of the last paint.
  m_lastRepaint = now;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    window->repaint();
    // A window's repaint leaves out the windows in its client area and the
    // scrolled areas of its panes (lists, trees, pages): each is repainted
    // on its own, or what a closed menu covered stays on the screen.
    for (QMdiSubWindow* child : window->findChildren<QMdiSubWindow*>())
      if (child->isVisible()) child->repaint();
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
      if (area->isVisible()) area->viewport()->repaint();
  }
}

std::intptr_t CMainFrame::OnAddDerivedCovariates(std::intptr_t wParam) {
  // With no document, or a code other than the two known, nothing is scheduled and 0 is returned.
  if (g_pCurrentDoc == nullptr || (wParam != kAddCompositeCovariate && wParam != kAddLaggedCovariates)) return 0;
  // Run once the sender has returned: the new submodel replaces the
  // model whose scheme view asked.
  QTimer::singleShot(0, this, [wParam] {
    // The document can close before the timer fires, so it is checked again.
    if (g_pCurrentDoc == nullptr) return;
    if (wParam == kAddCompositeCovariate) g_pCurrentDoc->AddCompositeCovariate();
    else if (wParam == kAddLaggedCovariates) g_pCurrentDoc->AddLaggedCovariates();
  });
  // 1 accepts the request, though the work runs later.
  return 1;
}

void CMainFrame::ForwardRefresh(unsigned message) {
  if (g_pCurrentDoc == nullptr) return;
  // Only tree views react; other views are skipped.
  for (ui::View* v : g_pCurrentDoc->GetViews()) {
    auto* tree = dynamic_cast<CDaoTreeView*>(v);
    if (tree == nullptr) continue;
    if (message == UpdateTablesMessage()) tree->RefreshTables();
    else if (message == UpdateQueriesMessage()) tree->RefreshQueries();
    else if (message == UpdateProgramsMessage()) tree->RefreshPrograms();
  }
}

void CMainFrame::PlaceActiveChild(double left, double right) {
  ui::ChildFrame* child = MDIGetActive();
  // Nothing moves when no child is active or MDIGetActive yields the frame itself.
  if (child != nullptr && static_cast<QWidget*>(child) != this) PlaceFrame(child, left, 0, right, 1);
}

void CMainFrame::OnMenuSelect(unsigned id, unsigned flags, int popupIndex) {
  const TALVOModel* model = CurrentModel();
  ui::Dialog* tool = model != nullptr ? model->GetModelessDialog() : nullptr;
  // While a tool dialog is open, opening any popup gives the focus back to that dialog and skips
  // the base handling; the View menu under the integrating-models dialog falls through to the
  // base.
  if (tool != nullptr && (flags & ui::MF_POPUP) && flags != ui::kMenuClosed) {
    if (!(popupIndex == kViewMenu && tool->GetTemplateId() == kIntegratingModelsDialog)) {
      tool->activateWindow();
      tool->setFocus(Qt::OtherFocusReason);
      return;
    }
  } else if (id == talvo::ID_VIEW_GRAPH_REPORT && flags != ui::kMenuClosed) {
    // The prompt follows the item's current text: while it reads kViewGraphText it describes the
    // graph only, otherwise the full report.
    SetMessageText(GetMenuItemText(kViewMenu, kGraphReportItem) == kViewGraphText ? kGraphOnlyPrompt
                                                                                  : kFullReportPrompt);
    return;
  }
  // Other selections, and popups with no tool dialog, get the base frame's prompts.
  ui::MainFrame::OnMenuSelect(id, flags, popupIndex);
}

int FindCreateReportsItem(const QMenu* menu) {
  if (menu == nullptr) return -1;
  const QList<QAction*> items = menu->actions();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->text() == QLatin1String("Create &Reports")) return i;
  return -1;
}
