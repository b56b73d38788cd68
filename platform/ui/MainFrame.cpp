/*
 * Builds the main window's menus, accelerators and bars from the resource tables and keeps the
 * shown menu in step with the active child frame. Commands and notifications go first to that
 * child frame, then to the frame's own handlers and then to the application. Built menus are
 * cached per resource id in m_menus. SetMenuResource swaps the menu bar and the window-level
 * accelerators between cached entries. Each popup refills its recent-file and window-list items
 * and refreshes enabled and checked states just before it shows. Highlighting, opening and closing
 * menus send a MenuSelectEvent to the frame itself, which event() turns into OnMenuSelect and a
 * status-bar prompt.
 */
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QToolBar>
#include <QUrl>

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Marks actions that FillRecentFiles and FillWindowList inserted; these are deleted and rebuilt
// each time their menu opens, while actions built from the resource never carry it.
const char* const kDynamic = "ui_dynamic";  // actions a menu refills each time it opens
const char* const kWindowMenu = "&Window";
// The window-list range is inclusive, so it covers 0xFF ids from AFX_IDM_FIRST_MDICHILD on; the
// range handler ignores ids past the current number of frames.
constexpr unsigned kLastWindowItem = AFX_IDM_FIRST_MDICHILD + 0xFE;

// An action without data (separators, submenu entries) yields 0, which the update and search code
// treats as "no command".
unsigned IdOf(const QAction* a) { return a->data().toUInt(); }

// Falls back to "Ready" when the idle string is empty or missing.
std::string IdleMessage() {
  const std::string text = loadString(AFX_IDS_IDLEMESSAGE);
  return text.empty() ? "Ready" : text;
}

}  // namespace

// Registered once on first call, so every MenuSelectEvent and the type check in event() use the
// same value.
QEvent::Type MenuSelectEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// The first MainFrame made becomes the application's main window; later ones leave it as it is.
MainFrame::MainFrame() : m_mdi(new QMdiArea(this)) {
  setCentralWidget(m_mdi);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });
  if (Application* app = Application::Instance(); app && !app->GetMainWnd()) app->SetMainWnd(this);

  OnCommand(ID_WINDOW_CASCADE, [this] { m_mdi->cascadeSubWindows(); });
  OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_mdi->tileSubWindows(); });
  // Vertical tiling and arranging both use the same tiling as horizontal tiling.
  OnCommand(ID_WINDOW_TILE_VERT, [this] { m_mdi->tileSubWindows(); });
  OnCommand(ID_WINDOW_ARRANGE, [this] { m_mdi->tileSubWindows(); });
  // Opens another frame on the active document through its template; nothing happens without an
  // active frame, document or template.
  OnCommand(ID_WINDOW_NEW, [this] {
    ChildFrame* frame = MDIGetActive();
    Document* doc = frame ? frame->GetActiveDocument() : nullptr;
    DocTemplate* t = doc ? doc->GetDocTemplate() : nullptr;
    if (!t) return;
    if (ChildFrame* copy = t->CreateNewFrame(doc, frame)) t->InitialUpdateFrame(copy, doc, true);
  });
  // The id's offset is the frame's index in GetChildFrames order, the same numbering
  // FillWindowList uses; e.g. AFX_IDM_FIRST_MDICHILD + 2 activates the third frame.
  OnCommandRange(AFX_IDM_FIRST_MDICHILD, kLastWindowItem, [this](unsigned id) {
    const std::vector<ChildFrame*> frames = GetChildFrames();
    const size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index < frames.size()) MDIActivate(frames[index]);
  });
  OnCommand(ID_VIEW_TOOLBAR, [this] {
    if (m_toolBar) m_toolBar->setVisible(!m_toolBar->isVisible());
  });
  // Disabled when no toolbar was created; checked while the first toolbar is not hidden.
  OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CmdUI& ui) {
    ui.Enable(m_toolBar != nullptr);
    ui.SetCheck(m_toolBar && !m_toolBar->isHidden());
  });
  OnCommand(ID_VIEW_STATUS_BAR, [this] {
    if (m_statusBar) m_statusBar->setVisible(!m_statusBar->isVisible());
  });
  OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) {
    ui.Enable(m_statusBar != nullptr);
    ui.SetCheck(m_statusBar && !m_statusBar->isHidden());
  });
}

// Signals the MDI area may send while the window's children are torn down must not reach
// OnChildActivated after this destructor. The application's main-window pointer is cleared only if
// it still names this frame.
MainFrame::~MainFrame() {
  disconnect(m_mdi, nullptr, this, nullptr);
  if (Application* app = Application::Instance(); app && app->GetMainWnd() == this) app->SetMainWnd(nullptr);
}

// m_ownMenu is set before SetMenuResource, because SetMenuResource falls back to it for id 0. The
// title is the first part of the string, or the application name when that part is empty.
bool MainFrame::LoadFrame(unsigned resourceId) {
  if (!Resources::FindMenu(resourceId)) return false;
  m_ownMenu = resourceId;
  SetMenuResource(resourceId);
  m_title = StringPart(loadString(resourceId), 0);
  if (m_title.empty())
    if (Application* app = Application::Instance()) m_title = app->AppName();
  const QImage icon = Resources::LoadIcon(resourceId);
  if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  OnUpdateFrameTitle();
  return true;
}

// topIndex is the popup's position in the menu bar for top-level popups and -1 for nested ones.
// Only top-level popups report closing, so the idle prompt returns once when the whole menu closes
// rather than for each submenu.
QMenu* MainFrame::BuildPopup(const std::string& title, const std::vector<MenuItem>& items, int topIndex) {
  auto* menu = new QMenu(QString::fromStdString(title), this);
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      menu->addMenu(BuildPopup(item.text, item.popup, -1));
    } else {
      QAction* a = AddMenuCommand(menu, item);
      const unsigned id = item.id;
      // Picking an item goes through SendCommand, which does nothing for a disabled command.
      connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
      // Hovering reports the item's id with MF_MOUSESELECT, so OnMenuSelect shows that command's
      // prompt.
      connect(a, &QAction::hovered, this, [this, id, menu] {
        MenuSelectEvent e(id, MF_MOUSESELECT, -1, menu);
        QCoreApplication::sendEvent(this, &e);
      });
    }
  }
  // Items are refreshed before the popup appears; the MF_POPUP report carries id 0, which blanks
  // the prompt.
  connect(menu, &QMenu::aboutToShow, this, [this, menu, topIndex] {
    UpdatePopup(menu);
    MenuSelectEvent e(0, MF_POPUP, topIndex, menu);
    QCoreApplication::sendEvent(this, &e);
  });
  if (topIndex >= 0)
    connect(menu, &QMenu::aboutToHide, this, [this] {
      MenuSelectEvent e(0, kMenuClosed, -1, nullptr);
      QCoreApplication::sendEvent(this, &e);
    });
  return menu;
}

// Each resource id is built once and cached, so later calls return the same QMenu and QAction
// objects and menus can be swapped without rebuilding. The returned reference stays valid because
// inserting into a std::map does not move existing entries.
const MainFrame::BuiltMenu& MainFrame::Build(unsigned id) {
  auto it = m_menus.find(id);
  if (it != m_menus.end()) return it->second;
  BuiltMenu built;
  if (const MenuResource* menu = Resources::FindMenu(id)) {
    int index = 0;
    // A top-level item that is not a popup is wrapped in a popup holding just that item; index
    // counts every top-level item.
    for (const MenuItem& item : *menu)
      built.popups.push_back(BuildPopup(item.text, item.IsPopup() ? item.popup : std::vector<MenuItem>{item}, index++));
  }
  // Accelerators are window-wide actions; SetMenuResource adds them to the frame only while their
  // menu is shown.
  if (const AcceleratorTable* keys = Resources::FindAccelerators(id)) {
    for (const Accelerator& key : *keys) {
      auto* a = new QAction(this);
      a->setShortcut(QKeySequence(QString::fromStdString(key.key)));
      a->setShortcutContext(Qt::WindowShortcut);
      a->setData(key.id);
      const unsigned command = key.id;
      connect(a, &QAction::triggered, this, [this, command] { SendCommand(command); });
      built.accelerators.push_back(a);
    }
  }
  return m_menus.emplace(id, std::move(built)).first->second;
}

// An id of 0 or an unknown id falls back to the frame's own menu, and the shown id does nothing.
// If LoadFrame was never called, m_ownMenu is 0 and the bar stays empty.
void MainFrame::SetMenuResource(unsigned id) {
  if (id == 0 || !Resources::FindMenu(id)) id = m_ownMenu;
  if (id == m_currentMenu) return;
  // The previous menu's accelerators are removed so their keys stop firing. Its popups stay in the
  // cache; they belong to the frame, not the bar.
  if (auto old = m_menus.find(m_currentMenu); old != m_menus.end())
    for (QAction* a : old->second.accelerators) removeAction(a);
  menuBar()->clear();
  m_currentMenu = id;
  if (id == 0) return;
  const BuiltMenu& built = Build(id);
  for (QMenu* popup : built.popups) menuBar()->addMenu(popup);
  for (QAction* a : built.accelerators) addAction(a);
}

// The placeholder is the resource item with ID_FILE_MRU_FILE1. On first use it is tagged "ui_mru"
// and its id set to 0, so later opens find it by the tag and UpdatePopup skips it. For three
// recent files, entries with ids FILE1, FILE1+1 and FILE1+2 are inserted above it, and the
// placeholder is hidden.
void MainFrame::FillRecentFiles(QMenu* menu) {
  QAction* placeholder = nullptr;
  for (QAction* a : menu->actions())
    if (a->property("ui_mru").toBool()) placeholder = a;
    else if (IdOf(a) == ID_FILE_MRU_FILE1 && !a->property(kDynamic).toBool()) placeholder = a;
  if (!placeholder) return;
  placeholder->setProperty("ui_mru", true);
  placeholder->setData(0u);
  for (QAction* a : menu->actions())
    if (a->property(kDynamic).toBool() && IdOf(a) >= ID_FILE_MRU_FILE1 && IdOf(a) <= ID_FILE_MRU_LAST) delete a;
  Application* app = Application::Instance();
  RecentFileList* list = app ? app->GetRecentFileList() : nullptr;
  const int count = list ? list->GetSize() : 0;
  placeholder->setVisible(count == 0);
  placeholder->setEnabled(false);
  for (int i = 0; i < count; ++i) {
    auto* a = new QAction(QString::fromStdString(list->GetMenuText(i)), menu);
    const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
    a->setData(id);
    a->setProperty(kDynamic, true);
    connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
    menu->insertAction(placeholder, a);
  }
}

// Only the popup titled exactly "&Window" gets the list. Last time's separator and entries are
// removed first; with no frames nothing is added. Entries read "&1 title", "&2 title", ..., and
// the active frame's entry is checked.
void MainFrame::FillWindowList(QMenu* menu) {
  if (menu->title() != QLatin1String(kWindowMenu)) return;
  for (QAction* a : menu->actions())
    if (a->property(kDynamic).toBool()) delete a;
  const std::vector<ChildFrame*> frames = GetChildFrames();
  if (frames.empty()) return;
  QAction* separator = menu->addSeparator();
  separator->setProperty(kDynamic, true);
  ChildFrame* active = MDIGetActive();
  for (size_t i = 0; i < frames.size(); ++i) {
    const unsigned id = AFX_IDM_FIRST_MDICHILD + static_cast<unsigned>(i);
    QAction* a = menu->addAction(QString::fromStdString("&" + std::to_string(i + 1) + " " + frames[i]->GetWindowText()));
    a->setData(id);
    a->setProperty(kDynamic, true);
    a->setCheckable(true);
    a->setChecked(frames[i] == active);
    connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
  }
}

// Dynamic items are filled before the state loop, so their fresh actions are updated too. Submenus
// are handled recursively, and separators and id-0 actions are skipped.
void MainFrame::UpdatePopup(QMenu* menu) {
  FillRecentFiles(menu);
  FillWindowList(menu);
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      UpdatePopup(a->menu());
      continue;
    }
    const unsigned id = IdOf(a);
    if (a->isSeparator() || id == 0) continue;
    const StateCmdUI state = QueryCommandState(this, id);
    a->setEnabled(state.enabled);
    // -1 means no handler set a check, so the action's checkable state is left as it is.
    if (state.check != -1) {
      a->setCheckable(true);
      a->setChecked(state.check != 0);
    } else if (!state.enabled && a->isChecked()) {
      // A command that nobody answers now (its window went) is not on.
      a->setChecked(false);
    }
    // The text is replaced only when a handler set one.
    if (state.textSet) a->setText(QString::fromStdString(state.text));
  }
}

void MainFrame::UpdateMenuItems() {
  if (auto it = m_menus.find(m_currentMenu); it != m_menus.end())
    for (QMenu* popup : it->second.popups) UpdatePopup(popup);
}

// Positions count every action in the popup, separators and submenus included; out-of-range
// indices give "".
std::string MainFrame::GetMenuItemText(int popup, int position) const {
  auto it = m_menus.find(m_currentMenu);
  if (it == m_menus.end() || popup < 0 || popup >= static_cast<int>(it->second.popups.size())) return {};
  const QList<QAction*> actions = it->second.popups[static_cast<size_t>(popup)]->actions();
  if (position < 0 || position >= actions.size()) return {};
  return actions[position]->text().toStdString();
}

// Searches the shown menu and its nested popups with an explicit stack and returns the first
// action met with that id.
QAction* MainFrame::FindMenuItem(unsigned id) const {
  auto it = m_menus.find(m_currentMenu);
  if (it == m_menus.end()) return nullptr;
  std::vector<QMenu*> pending(it->second.popups.begin(), it->second.popups.end());
  while (!pending.empty()) {
    QMenu* menu = pending.back();
    pending.pop_back();
    for (QAction* a : menu->actions()) {
      if (a->menu()) pending.push_back(a->menu());
      else if (!a->isSeparator() && IdOf(a) == id) return a;
    }
  }
  return nullptr;
}

// Toolbars get consecutive ids from AFX_IDW_TOOLBAR; the first one made is the bar ID_VIEW_TOOLBAR
// toggles.
QToolBar* MainFrame::CreateToolBar(unsigned resourceId) {
  if (!Resources::FindToolBar(resourceId)) return nullptr;
  auto* bar = new ToolBar(this);
  bar->Create(this, AFX_IDW_TOOLBAR + static_cast<unsigned>(m_toolBars.size()));
  bar->LoadToolBar(resourceId);
  m_toolBars.push_back(bar);
  if (!m_toolBar) m_toolBar = bar;
  return bar;
}

// Widgets that are not toolbars go into an unmovable holder toolbar. QPointer entries let the idle
// update skip bars that have been deleted.
void MainFrame::AddControlBar(QWidget* bar) {
  if (auto* toolBar = qobject_cast<QToolBar*>(bar)) {
    addToolBar(toolBar);
  } else {
    QToolBar* holder = addToolBar(QString());
    holder->setMovable(false);
    holder->addWidget(bar);
  }
  m_bars.emplace_back(bar);
}

StatusBar* MainFrame::CreateStatusBar(const std::vector<unsigned>& ids) {
  if (ids.empty()) return nullptr;
  auto* bar = new StatusBar(this);
  bar->SetIndicators(ids);
  InstallStatusBar(bar);
  return bar;
}

// The bar is named after the status-bar id, and pane 0 starts with the idle message.
void MainFrame::InstallStatusBar(StatusBar* bar) {
  bar->setObjectName(QString::fromStdString(ControlName(AFX_IDW_STATUS_BAR)));
  setStatusBar(bar);
  m_statusBar = bar;
  SetMessageText(IdleMessage());
}

void MainFrame::SetMessageText(const std::string& text) {
  if (m_statusBar) m_statusBar->SetPaneText(0, text);
}

std::string MainFrame::GetMessageString(unsigned id) const { return StringPart(loadString(id), 0); }

// Only live ChildFrame subwindows count; anything else gives null.
ChildFrame* MainFrame::MDIGetActive() const {
  auto* frame = dynamic_cast<ChildFrame*>(m_mdi->currentSubWindow());
  return frame && !frame->IsDestroyed() ? frame : nullptr;
}

void MainFrame::MDIActivate(ChildFrame* frame) {
  if (frame && !frame->IsDestroyed()) frame->ActivateFrame();
}

std::vector<ChildFrame*> MainFrame::GetChildFrames() const {
  std::vector<ChildFrame*> frames;
  for (QMdiSubWindow* w : m_mdi->subWindowList())
    if (auto* f = dynamic_cast<ChildFrame*>(w); f && !f->IsDestroyed()) frames.push_back(f);
  return frames;
}

View* MainFrame::GetActiveView() const {
  ChildFrame* frame = MDIGetActive();
  return frame ? frame->GetActiveView() : nullptr;
}

Document* MainFrame::GetActiveDocument() const {
  ChildFrame* frame = MDIGetActive();
  return frame ? frame->GetActiveDocument() : nullptr;
}

void MainFrame::SendCommand(unsigned id) { IssueCommand(this, id); }

// The route is: active child frame, then the frame's own handlers, then the application.
bool MainFrame::OnCmdMsg(unsigned id, CmdUI* cmdUI) {
  if (ChildFrame* frame = MDIGetActive(); frame && frame->OnCmdMsg(id, cmdUI)) return true;
  return OnCmdMsgAfterChild(id, cmdUI);
}

bool MainFrame::OnCmdMsgAfterChild(unsigned id, CmdUI* cmdUI) {
  if (DispatchOwnCommand(id, cmdUI)) return true;
  Application* app = Application::Instance();
  return app && app->OnCmdMsg(id, cmdUI);
}

bool MainFrame::OnNotifyMsg(NotifyInfo& info) {
  if (ChildFrame* frame = MDIGetActive(); frame && frame->OnNotifyMsg(info)) return true;
  return CmdTarget::OnNotifyMsg(info);
}

// Hidden bars and invisible child frames are skipped.
void MainFrame::OnIdleUpdateCmdUI() {
  for (const QPointer<QWidget>& b : m_bars)
    if (auto* bar = dynamic_cast<ControlBar*>(b.data()); bar && !b->isHidden()) bar->OnUpdateCmdUI(true);
  for (ChildFrame* frame : GetChildFrames())
    if (frame->isVisible()) frame->OnIdleUpdateCmdUI();
}

// Comparing with m_activeFrame skips repeated signals for the same frame; a deleted previous frame
// reads as null through QPointer. The old view is deactivated before the new one is activated,
// then the menu and title follow the new frame.
void MainFrame::OnChildActivated() {
  ChildFrame* now = MDIGetActive();
  if (now == m_activeFrame) return;
  ChildFrame* before = m_activeFrame;
  m_activeFrame = now;
  View* oldView = before && !before->IsDestroyed() ? before->GetActiveView() : nullptr;
  View* newView = now ? now->GetActiveView() : nullptr;
  if (oldView) oldView->OnActivateView(false, newView, oldView);
  if (newView) newView->OnActivateView(true, newView, oldView);
  SetMenuResource(now ? now->GetMenuResource() : 0);
  OnUpdateFrameTitle();
}

// E.g. "App" and document "a.txt" give "App - a.txt"; with an empty frame title only "a.txt"
// remains.
void MainFrame::OnUpdateFrameTitle() {
  std::string title = m_title;
  if (Document* doc = GetActiveDocument(); doc && !doc->GetTitle().empty())
    title += (title.empty() ? "" : " - ") + doc->GetTitle();
  setWindowTitle(QString::fromStdString(title));
}

// Closing restores the idle text; popups, separators and id 0 blank the pane; any other item shows
// its prompt.
void MainFrame::OnMenuSelect(unsigned id, unsigned flags, int) {
  if (flags == kMenuClosed) SetMessageText(IdleMessage());
  else if (id == 0 || (flags & (MF_POPUP | MF_SEPARATOR))) SetMessageText({});
  else SetMessageText(GetMessageString(id));
}

void MainFrame::OnDropFiles(const std::vector<std::string>& paths) {
  activateWindow();
  if (Application* app = Application::Instance())
    for (const std::string& path : paths) app->OpenFromOutside(path, Application::OpenRequest::Drop);
}

// Events that DeliverWindowMessage handles stop there, before the menu-selection check and the
// base class.
bool MainFrame::event(QEvent* event) {
  if (DeliverWindowMessage(this, event)) return true;
  if (event->type() == MenuSelectEvent::EventType()) {
    auto* e = static_cast<MenuSelectEvent*>(event);
    OnMenuSelect(e->id, e->flags, e->popupIndex);
    return true;
  }
  return QMainWindow::event(event);
}

// The window stays open when the application refuses to close all documents.
void MainFrame::closeEvent(QCloseEvent* event) {
  Application* app = Application::Instance();
  if (app && !app->CloseAllDocuments(false)) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only local-file URLs are kept; OnDropFiles is called even when none remain.
void MainFrame::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  event->acceptProposedAction();
  OnDropFiles(paths);
}

}  // namespace ui
