#pragma once
// A hook on the main frame that shows the status-bar prompt of the
// highlighted menu item as a popup tip just right of the open menu, level
// with the item, after a delay.  Once a tip has been visible the next ones
// show at once (sticky), until a submenu opens or the menu closes; in a
// menu opened with the mouse, the tip goes when the mouse leaves the menu.

#include <memory>
#include <string>

#include <QPointer>

#include "corelib/views/CPopupText.h"
#include "corelib/views/CSubclassWnd.h"

class QMenu;

class CMenuTipManager : public CSubclassWnd {
 public:
  CMenuTipManager();
  ~CMenuTipManager() override;

  // The prompt of a command: its string up to the first line break ("" when none).
  virtual std::string OnGetCommandPrompt(unsigned id) const;
  bool WindowProc(QEvent* event) override;

  // The tip window (null before the first menu selection).
  CPopupText* GetTip() const { return m_tip.data(); }
  bool IsMouseSelection() const { return m_mouseSelect; }
  bool IsSticky() const { return m_sticky; }
  int GetDelay() const { return m_delay; }

 private:
  class MenuWatch;
  void OnMenuSelect(unsigned id, unsigned flags, QMenu* menu);
  void CancelTip();
  // The mouse left the open menu.
  void OnMenuLeft(QMenu* menu);

  QPointer<CPopupText> m_tip;
  bool m_mouseSelect = true;
  bool m_sticky = false;
  int m_delay = 1000;
  std::unique_ptr<MenuWatch> m_watch;
};
