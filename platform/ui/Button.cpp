/*
 * Reads and sets a button's check state through its parent window's by-id helpers, and turns a
 * button into an icon-only button.
 */
#include "platform/ui/Button.h"

#include <QAbstractButton>
#include <QIcon>

#include "platform/ui/ControlIds.h"

namespace ui {

QAbstractButton* Button::Btn() const { return qobject_cast<QAbstractButton*>(GetSafeHwnd()); }

int Button::GetCheck() const {
  QWidget* w = GetSafeHwnd();
  // Without a window the button counts as unchecked (0).
  return w ? IsDlgButtonChecked(w->parentWidget(), GetDlgCtrlID()) : 0;
}

void Button::SetCheck(int check) {
  if (QWidget* w = GetSafeHwnd()) CheckDlgButton(w->parentWidget(), GetDlgCtrlID(), check);
}

void Button::SetIcon(const QIcon& icon) {
  if (QAbstractButton* b = Btn()) {
    b->setIcon(icon);
    // The text is cleared so only the icon shows.
    b->setText(QString());
  }
}

}  // namespace ui
