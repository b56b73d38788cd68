#pragma once
// The main frame: a QMainWindow around the MDI area that holds the child
// frames, with the menu bar, toolbars, accelerators and the status bar.
//
// Menus, toolbars and accelerators come from the resource tables by
// number.  The menu of the active child frame's template is shown while
// that frame is active, the frame's own menu otherwise.  Choosing a menu
// item, a toolbar button or an accelerator issues its command id: the
// frame asks the update handlers whether the command is enabled and then
// routes it (active view, document, child frame, main frame, application).
// Menu items are updated when their menu opens, toolbar buttons at idle
// time.  A "&Window" popup lists the child frames; the recent-file item
// (ID_FILE_MRU_FILE1) stands for the recent-file list.
//
// Menu selection.  Highlighting a menu item or opening a popup sends the
// frame a MenuSelectEvent (so event filters on the frame see it, as window
// hooks see menu-selection messages); OnMenuSelect shows the item's prompt
// (the first line of its string) in pane 0 of the status bar.

#include <map>
#include <string>
#include <vector>

#include <QEvent>
#include <QMainWindow>
#include <QPointer>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Resources.h"

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace ui {

class ChildFrame;
class Document;
class StatusBar;
class View;

// Flags of menu selections, with the system's values.
inline constexpr unsigned MF_POPUP = 0x10;
inline constexpr unsigned MF_SEPARATOR = 0x800;
inline constexpr unsigned MF_MOUSESELECT = 0x8000;
inline constexpr unsigned kMenuClosed = 0xFFFF;

// A menu item was highlighted, a popup opened (MF_POPUP, popupIndex) or
// the menu closed (flags kMenuClosed).
class MenuSelectEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  MenuSelectEvent(unsigned id, unsigned flags, int popupIndex, QMenu* menu)
      : QEvent(EventType()), id(id), flags(flags), popupIndex(popupIndex), menu(menu) {}
  unsigned id;
  unsigned flags;
  int popupIndex;  // index of the popup in the menu bar (for popups), else -1
  QMenu* menu;
};

class MainFrame : public QMainWindow, public CmdTarget {
 public:
  MainFrame();
  ~MainFrame() override;

  // Menu and accelerators `resourceId`, title from string `resourceId` (its
  // first line) and the MDI area; false when the menu resource is missing.
  bool LoadFrame(unsigned resourceId);
  QMdiArea* MdiClient() const { return m_mdi; }
  // A toolbar from resource `resourceId` (images from the bitmap of the same
  // number when there is one); null when the resource is missing.
  QToolBar* CreateToolBar(unsigned resourceId);
  QToolBar* GetToolBar() const { return m_toolBar; }
  // The status bar with pane 0 and the indicators; null when `ids` is empty.
  StatusBar* CreateStatusBar(const std::vector<unsigned>& ids);
  // Makes `bar` (a status bar of a derived class, its panes set) the
  // frame's status bar; the frame owns it.
  void InstallStatusBar(StatusBar* bar);
  StatusBar* GetStatusBar() const { return m_statusBar; }
  void SetMessageText(const std::string& text);
  // The status-bar prompt of a command: its string up to the first line break.
  virtual std::string GetMessageString(unsigned id) const;

  ChildFrame* MDIGetActive() const;
  void MDIActivate(ChildFrame* frame);
  std::vector<ChildFrame*> GetChildFrames() const;
  View* GetActiveView() const;
  Document* GetActiveDocument() const;

  // Issues command `id` as a menu pick would: nothing when it is disabled.
  void SendCommand(unsigned id);
  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override;
  // The route after a child frame: the main frame's own handlers, then the application.
  bool OnCmdMsgAfterChild(unsigned id, CmdUI* cmdUI);
  // Notifications of controls on the main frame's bars: the active child
  // frame (and its active view) first, then the main frame's map.
  bool OnNotifyMsg(NotifyInfo& info) override;
  // Runs the update handlers of the toolbar buttons and of the other bars,
  // also those of the child frames.
  void OnIdleUpdateCmdUI();
  // Adds a control bar (see ControlBar.h) to the toolbar area; the frame owns it.
  void AddControlBar(QWidget* bar);
  // Shows the menu and accelerators of resource `id` (0: the frame's own).
  void SetMenuResource(unsigned id);
  unsigned GetMenuResource() const { return m_currentMenu; }
  // The text of item `position` of top-level popup `popup` of the shown menu
  // ("" when there is none).
  std::string GetMenuItemText(int popup, int position) const;
  // The QAction of menu item `id` in the shown menu (null when none).
  QAction* FindMenuItem(unsigned id) const;
  // Runs the update handlers of the shown menu's items (as opening each popup would).
  void UpdateMenuItems();

  // Title: the frame's title, then " - " and the active document's title.
  virtual void OnUpdateFrameTitle();
  void DragAcceptFiles(bool accept = true) { setAcceptDrops(accept); }

 protected:
  virtual void OnMenuSelect(unsigned id, unsigned flags, int popupIndex);
  // Files dropped on the frame; the base opens them through the application.
  virtual void OnDropFiles(const std::vector<std::string>& paths);
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct BuiltMenu {
    std::vector<QMenu*> popups;
    std::vector<QAction*> accelerators;
  };
  const BuiltMenu& Build(unsigned id);
  QMenu* BuildPopup(const std::string& title, const std::vector<MenuItem>& items, int topIndex);
  void UpdatePopup(QMenu* menu);
  void FillWindowList(QMenu* menu);
  void FillRecentFiles(QMenu* menu);
  void OnChildActivated();

  QMdiArea* m_mdi;
  QToolBar* m_toolBar = nullptr;
  StatusBar* m_statusBar = nullptr;
  std::vector<QToolBar*> m_toolBars;
  std::vector<QPointer<QWidget>> m_bars;
  std::map<unsigned, BuiltMenu> m_menus;
  unsigned m_ownMenu = 0;
  unsigned m_currentMenu = 0;
  std::string m_title;
  QPointer<ChildFrame> m_activeFrame;
};

}  // namespace ui
