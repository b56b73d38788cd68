/*
 * Runs update handlers for one command's item and applies their requests to that item. DoUpdate
 * sends the CmdUI along the route once, and if no handler called Enable it sends it again in query
 * mode to learn whether any command handler exists. The base Enable only records that enablement
 * was decided, and each subclass writes the state to a QAction, a widget or plain fields.
 */
#include "platform/ui/CmdUI.h"

#include <QAction>
#include <QCheckBox>
#include <QString>
#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlIds.h"

namespace ui {

// Overrides call this base version so that DoUpdate can tell the item was decided.
void CmdUI::Enable(bool) { m_bEnableChanged = true; }
void CmdUI::SetCheck(int) {}
void CmdUI::SetText(const std::string&) {}

void CmdUI::DoUpdate(CmdTarget* target, bool disableIfNoHandler) {
  // Reset so that a CmdUI reused for several updates starts undecided.
  m_bEnableChanged = false;
  m_bContinueRouting = false;
  if (target == nullptr) {
    if (disableIfNoHandler) Enable(false);
    return;
  }
  target->OnCmdMsg(m_nID, this);
  if (disableIfNoHandler && !m_bEnableChanged) {
    // In this second pass DispatchOwnCommand answers HasCommandHandler instead of running update
    // handlers, and the returned bool becomes the enablement.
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
  // textSet tells a handler that set an empty text apart from one that set none.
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

void ControlCmdUI::Enable(bool on) {
  CmdUI::Enable(on);
  m_control->setEnabled(on);
}

void ControlCmdUI::SetCheck(int check) {
  auto* button = qobject_cast<QAbstractButton*>(m_control);
  if (!button) return;
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    // The value 2 first makes the box tristate; 1 and any other nonzero value check it.
    if (check == 2) box->setTristate(true);
    box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    return;
  }
  button->setCheckable(true);
  button->setChecked(check != 0);
}

void ControlCmdUI::SetText(const std::string& text) { SetWindowText(m_control, text); }

StateCmdUI QueryCommandState(CmdTarget* target, unsigned id) {
  StateCmdUI state(id);
  // With disableIfNoHandler, a command nobody handles comes back with enabled false; check stays
  // -1 unless some handler set it.
  state.DoUpdate(target, true);
  return state;
}

}  // namespace ui
