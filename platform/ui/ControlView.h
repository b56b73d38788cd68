#pragma once
// A view that is one control filling its window (TreeView, ListView): the
// control's notifications reach the view's notify map with the control id
// kControlId, and the control takes the view's focus.

#include "platform/ui/CommandIds.h"
#include "platform/ui/View.h"

namespace ui {

class ControlView : public View {
 public:
  static constexpr unsigned kControlId = AFX_IDW_PANE_FIRST;

 protected:
  ControlView(QWidget* control, QWidget* parent);
  QWidget* Control() const { return m_control; }

 private:
  QWidget* m_control;
};

}  // namespace ui
