/*
 * Maps the navigation keys of a covariate value edit to a CovarValueList move, so the list changes
 * the current covariate and its focus. Keys without a move, including Home and End without Ctrl,
 * fall through to the edit's default handling.
 */
#include "corelib/views/CovarListEdit.h"

#include "corelib/views/CovarValueList.h"

void CovarListEdit::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool control = modifiers & Qt::ControlModifier;
  int move = 0;
  switch (key) {
    case Qt::Key_Tab: move = shift ? CovarValueList::kPrevious : CovarValueList::kNext; break;
    case Qt::Key_Backtab: move = CovarValueList::kPrevious; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: move = CovarValueList::kNext; break;
    case Qt::Key_Up: move = CovarValueList::kPrevious; break;
    case Qt::Key_PageDown: move = CovarValueList::kPageDown; break;
    case Qt::Key_PageUp: move = CovarValueList::kPageUp; break;
    case Qt::Key_Home: move = control ? CovarValueList::kFirst : 0; break;
    case Qt::Key_End: move = control ? CovarValueList::kLast : 0; break;
    default: break;
  }
  // An edit whose list has not been set yet behaves as a plain edit for every key.
  if (move == 0 || m_list == nullptr) {
    Default();
    return;
  }
  m_list->MoveCurrent(this, move);
}
