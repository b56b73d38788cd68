#pragma once
// A push button, check box or radio button (QAbstractButton).

#include "platform/ui/Wnd.h"

class QAbstractButton;
class QIcon;

namespace ui {

class Button : public Wnd {
 public:
  QAbstractButton* Btn() const;
  // 0 unchecked, 1 checked, 2 indeterminate.
  int GetCheck() const;
  void SetCheck(int check);
  // An icon button shows the icon in place of its text.
  void SetIcon(const QIcon& icon);
};

}  // namespace ui
