/*
 * Keeps one QTimer per id, made on the first Set and reused after that. Each timeout calls the
 * shared handler with its id.
 */
#include "platform/ui/TimerSet.h"

namespace ui {

TimerSet::TimerSet(QObject* owner, Handler handler) : m_owner(owner), m_handler(std::move(handler)) {}

TimerSet::~TimerSet() {
  // A QPointer turns null when the owner has already deleted its timer, so only timers that still
  // exist are deleted here.
  for (auto& [id, timer] : m_timers) delete timer.data();
}

void TimerSet::Set(unsigned id, int ms) {
  QPointer<QTimer>& timer = m_timers[id];
  if (!timer) {
    timer = new QTimer(m_owner);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id] { m_handler(id); });
  }
  timer->start(ms);
}

bool TimerSet::Kill(unsigned id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end() || !it->second) return false;
  const bool active = it->second->isActive();
  // The timer stays in the map, stopped, so a later Set with the same id restarts it.
  it->second->stop();
  return active;
}

bool TimerSet::IsActive(unsigned id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second && it->second->isActive();
}

}  // namespace ui
