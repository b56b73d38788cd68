#include "platform/ui/CmdUI.h"

#include <QAction>
#include <QString>

#include "platform/ui/CmdTarget.h"

namespace ui {

void CmdUI::Enable(bool) { m_bEnableChanged = true; }
void CmdUI::SetCheck(int) {}
void CmdUI::SetText(const std::string&) {}

void CmdUI::DoUpdate(CmdTarget* target, bool disableIfNoHandler) {
  m_bEnableChanged = false;
  m_bContinueRouting = false;
  if (target == nullptr) {
    if (disableIfNoHandler) Enable(false);
    return;
  }
  target->OnCmdMsg(m_nID, this);
  if (disableIfNoHandler && !m_bEnableChanged) {
    m_bQueryHandler = true;
    const bool handled = target->OnCmdMsg(m_nID, this);
    m_bQueryHandler = false;
    Enable(handled);
  }
}

void StateCmdUI::Enable(bool on) {
  CmdUI::Enable(on);
  enabled = on;
}

void StateCmdUI::SetCheck(int c) { check = c; }

void StateCmdUI::SetText(const std::string& t) {
  text = t;
  textSet = true;
}

ActionCmdUI::ActionCmdUI(QAction* action, unsigned id, bool isMenuItem)
    : CmdUI(id), m_action(action), m_menuItem(isMenuItem) {}

void ActionCmdUI::Enable(bool on) {
  CmdUI::Enable(on);
  m_action->setEnabled(on);
}

void ActionCmdUI::SetCheck(int check) {
  m_action->setCheckable(true);
  m_action->setChecked(check != 0);
}

void ActionCmdUI::SetText(const std::string& text) {
  // Toolbar buttons keep their tips; only menu items take a new text.
  if (m_menuItem) m_action->setText(QString::fromStdString(text));
}

StateCmdUI QueryCommandState(CmdTarget* target, unsigned id) {
  StateCmdUI state(id);
  state.DoUpdate(target, true);
  return state;
}

}  // namespace ui
