/*
 * Implements the up-down control. The arrow buttons and the Up and Down keys in the buddy both go
 * through Step, which asks the owner with UDN_DELTAPOS, then stores the clamped position, writes
 * it into the buddy and reports SCN_THUMBPOSITION. SetPos and SetRange clamp without notifying
 * anyone. GetPos prefers the number shown in a decimal buddy over the stored position, so a step
 * starts from what the user sees, even after the user typed there.
 */
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/ControlIds.h"
#include "platform/ui/Notify.h"

namespace ui {

SpinButtonCtrl::SpinButtonCtrl(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  // Auto-repeat makes a held button emit clicked again and again, each one a Step, while released
  // fires once at the end, giving one SCN_ENDSCROLL per press. NoFocus keeps the keyboard focus in
  // the buddy.
  for (QToolButton* b : {m_up, m_down}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::released, this, [this] { NotifyOwner(this, SCN_ENDSCROLL); });
  }
  connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinButtonCtrl::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  m_up->setGeometry(0, 0, width(), half);
  m_down->setGeometry(0, half, width(), height() - half);
}

void SpinButtonCtrl::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  SetPos(m_pos);
}

void SpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

int SpinButtonCtrl::SetPos(int pos) {
  const int previous = m_pos;
  // The bounds may come in either order. With lower 10 and upper 0, SetPos(15) stores 10 and
  // SetPos(-3) stores 0.
  m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  WriteBuddy();
  return previous;
}

int SpinButtonCtrl::GetPos() const {
  if (m_buddyInt && m_buddy) {
    bool ok = false;
    // A buddy whose text does not parse as an integer, such as an empty field, falls back to the
    // stored position.
    const int value = QString::fromStdString(GetWindowText(m_buddy)).trimmed().toInt(&ok);
    if (ok) return value;
  }
  return m_pos;
}

QWidget* SpinButtonCtrl::SetBuddy(QWidget* buddy) {
  QWidget* previous = m_buddy;
  if (m_buddy) m_buddy->removeEventFilter(this);
  m_buddy = buddy;
  // The filter is installed only while arrow keys are on; SetArrowKeys adds or removes it later.
  if (m_buddy && m_arrowKeys) m_buddy->installEventFilter(this);
  WriteBuddy();
  return previous;
}

void SpinButtonCtrl::SetArrowKeys(bool on) {
  m_arrowKeys = on;
  if (m_buddy) {
    m_buddy->removeEventFilter(this);
    if (on) m_buddy->installEventFilter(this);
  }
}

void SpinButtonCtrl::Step(int direction) {
  // A range given upside down turns the arrows round.
  const int delta = m_lower <= m_upper ? direction : -direction;
  const int current = GetPos();
  // Example: with range 100..0 at position 50, Up gives delta -1 and next 49. With range 0..100 at
  // 100, Up gives next 100 again.
  const int next = std::clamp(current + delta, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  NotifyInfo ask;
  ask.code = UDN_DELTAPOS;
  ask.pos = current;
  ask.delta = delta;
  // A non-zero answer refuses the step, so nothing is stored, written or reported. The owner sees
  // the position before the step and the raw delta, not the clamped result.
  if (NotifyOwner(this, ask) != 0) return;
  m_pos = next;
  WriteBuddy();
  NotifyInfo moved;
  moved.code = SCN_THUMBPOSITION;
  moved.pos = m_pos;
  NotifyOwner(this, moved);
}

void SpinButtonCtrl::WriteBuddy() {
  if (m_buddyInt && m_buddy) SetWindowText(m_buddy, std::to_string(m_pos));
}

bool SpinButtonCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // A key step reports SCN_ENDSCROLL at once because no button release will follow. Returning
      // true keeps the key from reaching the buddy.
      Step(key == Qt::Key_Up ? +1 : -1);
      NotifyOwner(this, SCN_ENDSCROLL);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
