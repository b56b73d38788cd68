/*
 * Wraps the QProgressBar behind the window handle; calls that need the bar do nothing or give 0
 * without one, and the step is kept in this object.
 */
#include "platform/ui/ProgressCtrl.h"

#include <algorithm>

#include <QProgressBar>

namespace ui {

QProgressBar* ProgressCtrl::Bar() const { return qobject_cast<QProgressBar*>(GetSafeHwnd()); }

void ProgressCtrl::SetRange(int lower, int upper) {
  if (QProgressBar* b = Bar()) b->setRange(lower, upper);
}

void ProgressCtrl::GetRange(int& lower, int& upper) const {
  QProgressBar* b = Bar();
  lower = b ? b->minimum() : 0;
  upper = b ? b->maximum() : 0;
}

int ProgressCtrl::SetPos(int pos) {
  QProgressBar* b = Bar();
  if (!b) return 0;
  // QProgressBar reports one below its minimum after a reset, so the position is raised to the
  // minimum.
  const int previous = std::max(b->value(), b->minimum());
  b->setValue(std::clamp(pos, b->minimum(), b->maximum()));
  return previous;
}

int ProgressCtrl::GetPos() const {
  QProgressBar* b = Bar();
  return b ? std::max(b->value(), b->minimum()) : 0;
}

int ProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int ProgressCtrl::SetStep(int step) {
  const int previous = m_step;
  m_step = step;
  return previous;
}

int ProgressCtrl::StepIt() {
  QProgressBar* b = Bar();
  if (!b) return 0;
  int next = GetPos() + m_step;
  // Example: range 0 to 100, step 10: from 95 the next is 105, past the top, so it starts again at
  // 0; from 90 it reaches 100.
  if (next > b->maximum()) next = b->minimum();
  return SetPos(next);
}

}  // namespace ui
