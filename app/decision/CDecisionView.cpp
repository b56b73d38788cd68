/*
 * Builds and runs the decision frame. A main splitter holds a background pane on the left and the
 * decision list on the right, and inside the background a second splitter stacks the model tree
 * over the report-list tree. Both trees are given the list view so their selections show in it.
 * MapCommands binds every command once, in the constructor, and each handler or update routine
 * asks which pane is active and reads units, models and integrated model names from it through
 * Collect, CollectRows or CollectEntries. Commands that write decisions end in ShowAfterCommand,
 * and splitter sizes are read from kSection at creation and written back when each splitter is
 * destroyed.
 */
#include "app/decision/CDecisionView.h"

#include <strings.h>

#include <algorithm>

#include <QLayout>
#include <QResizeEvent>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionReportTreeView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/shell/CSplitterBackground.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Reads an integer from the frame's profile section; without an application object it returns
// `fallback`, so the frame still builds with default sizes.
int ProfileInt(const char* entry, int fallback) {
  const ui::Application* app = ui::AfxGetApp();
  return app != nullptr ? app->GetProfileInt(CDecisionView::kSection, entry, fallback) : fallback;
}

// Wraps default construction of pane type V in the factory the splitter calls when it creates that
// pane; the cast makes the lambda return the base View pointer.
template <class V>
ui::ViewFactory Factory() {
  return [] { return static_cast<ui::View*>(new V); };
}

}  // namespace

// --- Splitters ---

CDecisionSplitter::CDecisionSplitter(const char* entry, bool column, QWidget* parent)
    : ui::Splitter(parent), m_entry(entry), m_column(column) {
  // The size the user gives the first pane stays when the frame is resized.
  OnMoved = [this] {
    // After a drag the first pane's new size is taken and pinned as its ideal size with minimum 0,
    // so later resizes of the frame keep it.
    TakeSize();
    // An m_size of 0 means no size was ever measured, and then nothing is pinned.
    if (m_size <= 0) return;
    if (m_column) SetColumnInfo(0, m_size, 0);
    else SetRowInfo(0, m_size, 0);
  };
}

CDecisionSplitter::~CDecisionSplitter() {
  // The size is written only when one was measured, so a splitter that never laid out two panes
  // leaves the stored entry as it was.
  if (ui::Application* app = ui::AfxGetApp(); app != nullptr && m_size > 0)
    app->WriteProfileInt(CDecisionView::kSection, m_entry, m_size);
}

// Reads the first column's width (main splitter) or the first row's height (left splitter). With
// fewer than two panes, or a current size of 0, m_size keeps its earlier value, so an unbuilt or
// collapsed layout never replaces a measured size.
void CDecisionSplitter::TakeSize() {
  int current = 0, minimum = 0;
  if (m_column) {
    if (GetColumnCount() < 2) return;
    GetColumnInfo(0, current, minimum);
  } else {
    if (GetRowCount() < 2) return;
    GetRowInfo(0, current, minimum);
  }
  if (current > 0) m_size = current;
}

void CDecisionSplitter::resizeEvent(QResizeEvent* event) {
  ui::Splitter::resizeEvent(event);
  // The first pane keeps its size; the other takes what is left (once the
  // panes have the splitter's new size).
  if (layout() != nullptr) layout()->activate();
  // The layout is activated first so that RecalcLayout sees the panes at the splitter's new size.
  RecalcLayout();
  // While hidden, the layout is not taken as the user's size; showEvent takes it once the splitter
  // appears.
  if (isVisible()) TakeSize();
}

// Runs the same layout steps as a resize but takes the size unconditionally, since the splitter
// has just become visible.
void CDecisionSplitter::showEvent(QShowEvent* event) {
  ui::Splitter::showEvent(event);
  if (layout() != nullptr) layout()->activate();
  RecalcLayout();
  TakeSize();
}

// --- Frame ---

CDecisionView::CDecisionView() {
  // The list style is read from the unit list view's section, not kSection (default 1, the Details
  // entry of the style table), so the View menu mark starts on the style the list opens with.
  SetCreateMaximized(true);
  if (const ui::Application* app = ui::AfxGetApp()) m_style = app->GetProfileInt("Unit List View", "List Style", 1);
  // Commands are bound here, once, so every command and update id is routed before the frame is
  // shown.
  MapCommands();
}

CDecisionView::~CDecisionView() = default;

// FrameOf finds the frame holding the widget; the cast gives null when that frame is another kind.
CDecisionView* CDecisionView::Of(const QWidget* view) { return dynamic_cast<CDecisionView*>(ui::FrameOf(view)); }

// Any failed step returns false, which fails creation of the frame. The main splitter stores under
// "LWSize", the key read just above, so the width read here is the one it writes back; the model
// tree's starting height comes from "LHSize" and the report tree starts at 100.
bool CDecisionView::OnCreateClient(ui::CreateContext& context) {
  const int width = ProfileInt("LWSize", 200);
  const int height = ProfileInt("LHSize", 150);
  m_mainSplitter = new CDecisionSplitter("LWSize", true, this);
  if (!m_mainSplitter->CreateStatic(1, 2)) return false;
  setWidget(m_mainSplitter);
  m_background = new CSplitterBackground;
  m_mainSplitter->SetPane(0, 0, m_background, QSize(width, 100));
  if (!m_mainSplitter->CreateView(0, 1, Factory<CDecisionListView>(), QSize(10, 10), &context)) return false;
  // The left splitter is a child of the background widget, not a splitter pane itself, so the main
  // splitter's left pane stays the background.
  m_leftSplitter = new CDecision2Splitter(m_background);
  m_background->SetChild(m_leftSplitter);
  if (!m_leftSplitter->CreateStatic(2, 1)) return false;
  if (!m_leftSplitter->CreateView(0, 0, Factory<CDecisionTreeView>(), QSize(10, height), &context) ||
      !m_leftSplitter->CreateView(1, 0, Factory<CDecisionReportTreeView>(), QSize(10, 100), &context))
    return false;
  // Panes are found by grid position and cast; if any is not of the expected type, creation fails.
  m_listView = dynamic_cast<CDecisionListView*>(m_mainSplitter->GetPane(0, 1));
  m_modelTree = dynamic_cast<CDecisionTreeView*>(m_leftSplitter->GetPane(0, 0));
  m_reportTree = dynamic_cast<CDecisionReportTreeView*>(m_leftSplitter->GetPane(1, 0));
  if (m_listView == nullptr || m_modelTree == nullptr || m_reportTree == nullptr) return false;
  // Both trees drive the one list view: selecting in either tells it what to show.
  m_modelTree->SetListView(m_listView);
  m_reportTree->SetListView(m_listView);
  return true;
}

// Results are appended, not cleared. With no active pane, or an unknown one, the outputs stay as
// they were; the report tree gives no integrated name, so `integrated` is left untouched for it.
void CDecisionView::Collect(std::vector<std::string>& units, std::vector<std::string>& models, std::string* integrated) {
  ui::View* active = GetActiveView();
  if (active == nullptr) return;
  if (active == m_listView) {
    if (ListManager* manager = m_listView->GetManager()) manager->GetSelectedUnits(units, models, integrated);
  } else if (active == m_modelTree) {
    m_modelTree->GetSelection(units, models, integrated);
  } else if (active == m_reportTree) {
    m_reportTree->GetSelection(units, models);
  }
}

void CDecisionView::CollectRows(std::vector<std::string>& units, std::vector<std::string>& models,
                                std::vector<std::string>& integrated) {
  ui::View* active = GetActiveView();
  if (active == nullptr) return;
  if (active == m_listView) {
    // Every row is what its own cells say.
    if (ListManager* manager = m_listView->GetManager()) manager->GetSelection(units, models, integrated);
  } else if (active == m_modelTree) {
    std::string name;
    m_modelTree->GetSelection(units, models, &name);
    integrated.assign(units.size(), name);
  } else if (active == m_reportTree) {
    m_reportTree->GetSelection(units, models);
    integrated.assign(units.size(), std::string());
  }
}

// Report-tree entries are already in list form and pass straight through. Otherwise rows
// (u1,M1,"I"), (u2,M2,"") and (u3,"","") become (u1,"((I))") and (u2,"M2"); u3 names no model and
// is dropped. The loop stops at the shortest of the three arrays.
void CDecisionView::CollectEntries(std::vector<std::string>& units, std::vector<std::string>& models) {
  if (GetActiveView() != nullptr && GetActiveView() == m_reportTree) {
    m_reportTree->GetSelection(units, models);
    return;
  }
  std::vector<std::string> rowUnits, rowModels, rowIntegrated;
  CollectRows(rowUnits, rowModels, rowIntegrated);
  for (size_t i = 0; i < rowUnits.size() && i < rowModels.size() && i < rowIntegrated.size(); ++i) {
    if (!rowIntegrated[i].empty()) {
      units.push_back(rowUnits[i]);
      models.push_back("((" + rowIntegrated[i] + "))");
    } else if (!rowModels[i].empty()) {
      units.push_back(rowUnits[i]);
      models.push_back(rowModels[i]);
    }
  }
}

bool CDecisionView::ReportTreeOnEntryOrList() const {
  int kind = 0;
  std::string text;
  // kind stays 0 when there is no report tree or no selection, which makes the result false.
  if (m_reportTree != nullptr) m_reportTree->GetSelectedItem(kind, text);
  return kind == talvo::kUnitItem || kind == talvo::kReportListItem;
}

void CDecisionView::MapCommands() {
  using namespace talvo;
  OnCommand(ui::ID_EDIT_COPY, [this] { OnCopy(); });
  OnCommand(ui::ID_EDIT_CUT, [this] { OnCut(); });
  OnCommand(ui::ID_EDIT_PASTE, [this] { OnPaste(); });
  OnCommand(ID_DELETE_FROM_LIST, [this] { OnDeleteFromList(); });
  OnCommand(ID_ADD_TO_REPORT_LIST, [this] { OnAddToReportList(); });
  OnCommand(ID_CREATE_NEW_REPORT_LIST, [this] { OnCreateNewReportList(); });
  OnCommand(ID_CREATE_REPORTS, [this] { OnCreateReports(); });
  OnCommand(ID_PROCESS_NEW_UNITS, [this] { OnProcess(true); });
  OnCommand(ID_PROCESS_ALL_UNITS, [this] { OnProcess(false); });
  OnCommand(ID_VIEW_LAST_HISTORY, [this] { OnViewLastHistory(); });
  OnCommand(ID_CONNECT_MODEL_DB_SCRIPT, [this] {
    if (m_modelTree != nullptr) m_modelTree->OnConnectScript();
  });
  // The style numbers are the values kept in m_style and given to the list manager: 1 Details, 2
  // Large Icons, 3 List, 4 Small Icons.
  const struct {
    unsigned id;
    int style;
  } styles[] = {{ui::ID_VIEW_DETAILS, 1}, {ID_VIEW_LARGE_ICONS, 2}, {ui::ID_VIEW_LIST, 3}, {ID_VIEW_SMALL_ICONS, 4}};
  for (const auto& s : styles) {
    const int style = s.style;
    // `style` is copied into each lambda so every command keeps its own number after the loop
    // ends.
    OnCommand(s.id, [this, style] { OnStyle(style); });
    OnUpdateCommand(s.id, [this, style](ui::CmdUI& cmdUI) { UpdateStyle(cmdUI, style); });
  }
  // These four act on report lists, so they are enabled by the report tree's selection whichever
  // pane is active.
  for (unsigned id : {ID_ADD_TO_REPORT_LIST, ID_DELETE_FROM_LIST, ui::ID_EDIT_CUT, ui::ID_EDIT_PASTE})
    OnUpdateCommand(id, [this](ui::CmdUI& cmdUI) { cmdUI.Enable(ReportTreeOnEntryOrList()); });
  OnUpdateCommand(ui::ID_EDIT_COPY, [this](ui::CmdUI& cmdUI) {
    ui::View* active = GetActiveView();
    if (active != nullptr && active == m_listView) {
      std::vector<std::string> units, models;
      Collect(units, models, nullptr);
      // In the list a copy needs at least one unit and a model for every unit.
      cmdUI.Enable(!units.empty() && units.size() == models.size());
    } else if (active != nullptr && active == m_modelTree) {
      const int kind = m_modelTree->GetSelectedKind();
      cmdUI.Enable(kind == kModelItem || kind == kUnitItem || kind == kIntegratedItem);
    } else if (active != nullptr && active == m_reportTree) {
      int kind = 0;
      std::string text;
      m_reportTree->GetSelectedItem(kind, text);
      cmdUI.Enable(kind == kModelItem || kind == kUnitItem || kind == kReportListItem);
    } else {
      cmdUI.Enable(false);
    }
  });
  OnUpdateCommand(ID_VIEW_LAST_HISTORY, [this](ui::CmdUI& cmdUI) { UpdateLastHistory(cmdUI); });
  // Print and Print Preview belong to the list, whichever pane is active.
  for (unsigned id : {ui::ID_FILE_PRINT, ui::ID_FILE_PRINT_PREVIEW}) {
    // `id` is captured by value so each lambda forwards its own command to the list.
    OnCommand(id, [this, id] {
      if (m_listView != nullptr) m_listView->OnCmdMsg(id, nullptr);
    });
    OnUpdateCommand(id, [this](ui::CmdUI& cmdUI) {
      // With no list, type is 0 and the command is disabled; the database and report-lists views
      // cannot be printed.
      const int type = m_listView != nullptr ? m_listView->GetViewType() : 0;
      cmdUI.Enable(m_listView != nullptr && type != kDatabaseType && type != kReportListsType);
    });
  }
}

void CDecisionView::OnCopy() {
  // The clipboard is emptied first because CollectEntries appends, so each Copy replaces what was
  // held.
  m_clipboard = Clipboard();
  CollectEntries(m_clipboard.units, m_clipboard.models);
}

// Cut deletes exactly the entries just copied, in the same list form, so a later Paste restores
// them; an empty copy still clears the clipboard.
void CDecisionView::OnCut() {
  OnCopy();
  if (m_reportTree != nullptr && !m_clipboard.units.empty())
    m_reportTree->DeleteFromList(m_clipboard.units, m_clipboard.models);
}

// An empty clipboard is passed on unchanged; false keeps the units in any other lists.
void CDecisionView::OnPaste() {
  if (m_reportTree == nullptr) return;
  // The entries go back as what they were copied as.
  m_reportTree->AddToList(m_clipboard.units, m_clipboard.models, false, std::nullopt);
}

void CDecisionView::OnDeleteFromList() {
  // An integrated model's units go as its entries, not as their models'.
  std::vector<std::string> units, models;
  CollectEntries(units, models);
  // Nothing collected, nothing deleted (the list keeps its placeholder).
  if (m_reportTree != nullptr && !units.empty()) m_reportTree->DeleteFromList(units, models);
}

void CDecisionView::OnAddToReportList() {
  std::vector<std::string> units, models;
  CollectEntries(units, models);
  // The dialog is shown only when there is something to add.
  if (units.empty() || m_reportTree == nullptr) return;
  CDlgAddToReportList dialog(this);
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  m_reportTree->AddToList(units, models, dialog.m_removeFromOthers != 0, std::nullopt);
}

void CDecisionView::OnCreateNewReportList() {
  CDlgAddNewReportList dialog(this);
  if (dialog.DoModal() != static_cast<int>(ui::IDOK) || m_reportTree == nullptr) return;
  // An empty name also gives npos here, so names that are empty or all blanks and tabs are refused
  // before CreateList is tried.
  if (dialog.m_name.find_first_not_of(" \t") == std::string::npos) {
    sys::MessageBox("Please enter a name for the new report list.");
    return;
  }
  // CreateList returns false for a name already in use.
  if (!m_reportTree->CreateList(dialog.m_name))
    sys::MessageBox("Report list\n" + dialog.m_name + "\nalready exists");
}

void CDecisionView::OnCreateReports() {
  // The selection as the user made it: while the options are asked for,
  // another pane may become the active one.
  ui::View* source = GetActiveView();
  // The rows are collected before the dialog, while the pane the user selected from is still
  // active.
  std::vector<std::string> units, models, integrated;
  CollectRows(units, models, integrated);
  CDlgReportOptions dialog(this);
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  // The blank entry that keeps an empty report list is no unit.
  for (size_t i = units.size(); i-- > 0;)
    if (units[i].find_first_not_of(' ') == std::string::npos && models[i].empty()) {
      const auto at = static_cast<std::ptrdiff_t>(i);
      units.erase(units.begin() + at);
      models.erase(models.begin() + at);
      integrated.erase(integrated.begin() + at);
    }
  // Any remaining row without a model stops the whole command, so no partial report is made.
  if (std::any_of(models.begin(), models.end(), [](const std::string& model) { return model.empty(); })) {
    sys::MessageBox("Some Unit Name without Model Name specified,\nso no Report will be printed.");
    return;
  }
  // The missing-model check comes first, so an empty selection gets the informational message only
  // when no row lacks a model.
  CTLDataDoc* doc = dynamic_cast<CTLDataDoc*>(GetActiveDocument());
  if (doc == nullptr) return;
  if (units.empty()) {
    sys::MessageBox("The selection holds no unit, so no report was made.\nSelect a model, a unit or a report list "
                    "with units first.",
                    sys::MB_OK | sys::MB_ICONINFORMATION);
    return;
  }
  // Each row is decided and written as what it is: a unit of a plain model
  // within its own integrated model, or outside any.
  doc->GetDataBase().MakeReportOnDecisionView(units, models, integrated, false, dialog.m_timeToReplace,
                                              dialog.ReportMask());
  // The reports wrote the units' decisions.
  ShowAfterCommand(source);
}

// Processing runs in the report tree; the model tree is then rebuilt from the database and the
// list shows the model tree's selection, whichever pane was active.
void CDecisionView::OnProcess(bool onlyNew) {
  if (m_reportTree == nullptr) return;
  if (onlyNew) m_reportTree->ProcessNewUnits();
  else m_reportTree->ProcessAllUnits();
  if (m_modelTree != nullptr) m_modelTree->Rebuild();
  // The decisions written are those of the models' units.
  ShowAfterCommand(m_modelTree);
}

void CDecisionView::ShowAfterCommand(ui::View* source) {
  // ShowSelection returns false when that tree has nothing selected; then, or when the source is
  // the list or null, the list refreshes what it already shows.
  if (m_listView == nullptr) return;
  // The report window that a command opens takes the focus from this
  // frame's pane; a tree that gets it on the way selects its first item,
  // which tells the list to show that.  The list shows the selection the
  // command started from instead.
  bool shown = false;
  if (source != nullptr && source == m_modelTree) shown = m_modelTree->ShowSelection();
  else if (source != nullptr && source == m_reportTree) shown = m_reportTree->ShowSelection();
  if (!shown) m_listView->Refresh();
}

void CDecisionView::OnViewLastHistory() {
  std::vector<std::string> units, models;
  std::string integrated;
  Collect(units, models, &integrated);
  CTLDataDoc* doc = dynamic_cast<CTLDataDoc*>(GetActiveDocument());
  // Only the first model is passed: the history opens for all collected units with models.front().
  if (units.empty() || models.empty() || doc == nullptr) return;
  const ui::WaitCursor wait;
  doc->OpenLastHistoryView(units, models.front());
}

void CDecisionView::UpdateLastHistory(ui::CmdUI& cmdUI) {
  CTLDataDoc* doc = dynamic_cast<CTLDataDoc*>(GetActiveDocument());
  // While a last-history window is open the command is checked and disabled, so only one is
  // opened.
  if (doc != nullptr && doc->GetLastHistoryWindow() != nullptr) {
    cmdUI.SetCheck(1);
    cmdUI.Enable(false);
    return;
  }
  cmdUI.SetCheck(0);
  ui::View* active = GetActiveView();
  if (active == nullptr) {
    cmdUI.Enable(false);
  } else if (active == m_listView) {
    cmdUI.Enable(m_listView->CanViewModelReport());
  } else if (active == m_modelTree) {
    // From the model tree only a model or a unit qualifies, not an integrated model; from the
    // report tree only a unit entry whose model report can be viewed.
    const int kind = m_modelTree->GetSelectedKind();
    cmdUI.Enable(kind == talvo::kModelItem || kind == talvo::kUnitItem);
  } else if (active == m_reportTree) {
    int kind = 0;
    std::string text;
    m_reportTree->GetSelectedItem(kind, text);
    cmdUI.Enable(kind == talvo::kUnitItem && m_reportTree->CanViewModelReport());
  } else {
    cmdUI.Enable(false);
  }
}

void CDecisionView::OnStyle(int style) {
  // The style is kept even without a list manager so the menu mark still follows the choice.
  m_style = style;
  if (m_listView == nullptr || m_listView->GetManager() == nullptr) return;
  m_listView->GetManager()->SetStyle(style);
}

void CDecisionView::UpdateStyle(ui::CmdUI& cmdUI, int style) {
  // The mark is always set. With no active pane the enabled state is left as it was; with the list
  // active the styles are disabled.
  cmdUI.SetCheck(m_style == style ? 1 : 0);
  ui::View* active = GetActiveView();
  if (active == nullptr) return;
  if (active == m_modelTree) {
    const int kind = m_modelTree->GetSelectedKind();
    cmdUI.Enable(kind != talvo::kUnitItem && kind != talvo::kDatabaseItem);
  } else if (active == m_reportTree) {
    int kind = 0;
    std::string text;
    m_reportTree->GetSelectedItem(kind, text);
    cmdUI.Enable(kind != talvo::kUnitItem && kind != talvo::kReportListsItem);
  } else {
    cmdUI.Enable(false);
  }
}

void CDecisionView::OnViewModelReport() {
  ui::View* active = GetActiveView();
  if (active == nullptr) return;
  // Forwards to the active pane; any other pane does nothing.
  if (active == m_modelTree) m_modelTree->ShowModelReport();
  else if (active == m_listView) m_listView->ShowModelReport();
  else if (active == m_reportTree) m_reportTree->ShowModelReport();
}

void CDecisionView::OnUpdateViewModelReport(ui::CmdUI& cmdUI) {
  ui::View* active = GetActiveView();
  if (active != nullptr && active == m_modelTree) {
    // nullopt means the model tree has nothing selected, which disables the command.
    if (const std::optional<bool> on = m_modelTree->CanViewModelReport()) cmdUI.Enable(*on);
    else cmdUI.Enable(false);
  } else if (active != nullptr && active == m_listView) {
    cmdUI.Enable(m_listView->CanViewModelReport());
  } else if (active != nullptr && active == m_reportTree) {
    cmdUI.Enable(m_reportTree->CanViewModelReport());
  } else {
    cmdUI.Enable(false);
  }
}
