#pragma once
// The state of one user-interface item of a command (a menu item, a
// toolbar button, a control) while update handlers run.  An update handler
// enables, checks and retitles it; when no update handler on the route
// enables or disables it, the item is enabled exactly when some command
// handler on the route exists (a command nobody handles is disabled).

#include <string>

class QAction;
class QWidget;

namespace ui {

class CmdTarget;

class CmdUI {
 public:
  explicit CmdUI(unsigned id = 0) : m_nID(id) {}
  virtual ~CmdUI() = default;

  virtual void Enable(bool on = true);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const std::string& text);
  // Lets the route go on after this handler (the handler only looked).
  void ContinueRouting() { m_bContinueRouting = true; }

  // Runs the update along the command route that starts at `target`.  With
  // `disableIfNoHandler`, an item that no update handler enabled or
  // disabled is enabled exactly when a command handler exists.
  void DoUpdate(CmdTarget* target, bool disableIfNoHandler);

  unsigned m_nID;
  bool m_bEnableChanged = false;
  bool m_bContinueRouting = false;
  // Set while the route is only asked whether a command handler exists.
  bool m_bQueryHandler = false;
};

// Records what the handlers asked for; used to test a command's state
// before it runs and by tests.
class StateCmdUI : public CmdUI {
 public:
  using CmdUI::CmdUI;
  void Enable(bool on = true) override;
  void SetCheck(int check = 1) override;
  void SetText(const std::string& text) override;

  bool enabled = true;
  int check = -1;  // -1: never set
  std::string text;
  bool textSet = false;
};

// Updates a QAction (a menu item or a toolbar button).
class ActionCmdUI : public CmdUI {
 public:
  ActionCmdUI(QAction* action, unsigned id, bool isMenuItem);
  void Enable(bool on = true) override;
  void SetCheck(int check = 1) override;
  void SetText(const std::string& text) override;

 private:
  QAction* m_action;
  bool m_menuItem;
};

// Updates a control (a button, an edit, a combo box ...) of a dialog bar.
class ControlCmdUI : public CmdUI {
 public:
  ControlCmdUI(QWidget* control, unsigned id) : CmdUI(id), m_control(control) {}
  void Enable(bool on = true) override;
  void SetCheck(int check = 1) override;
  void SetText(const std::string& text) override;

 private:
  QWidget* m_control;
};

// The state of command `id` on the route from `target`, as the update
// handlers (or the presence of a command handler) leave it.
StateCmdUI QueryCommandState(CmdTarget* target, unsigned id);

}  // namespace ui
