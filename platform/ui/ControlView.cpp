/*
 * Fills the view with its control at zero margins, gives it id kControlId, and hands the view's
 * focus to it.
 */
#include "platform/ui/ControlView.h"

#include <QVBoxLayout>

#include "platform/ui/ControlIds.h"

namespace ui {

ControlView::ControlView(QWidget* control, QWidget* parent) : View(parent), m_control(control) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_control);
  SetControlId(m_control, kControlId);
  setFocusProxy(m_control);
}

}  // namespace ui
