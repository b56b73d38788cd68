#pragma once
// Timers of one window, by the window's own ids: Set starts (or restarts)
// timer `id`, which then calls the handler every `ms` milliseconds until it
// is killed or the window goes.  Stands for the timers of window messages.

#include <functional>
#include <map>

#include <QPointer>
#include <QTimer>


namespace ui {

class TimerSet {
 public:
  using Handler = std::function<void(unsigned id)>;
  // `owner` is the window: the timers are its Qt children.
  TimerSet(QObject* owner, Handler handler);
  ~TimerSet();
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;

  void Set(unsigned id, int ms);
  // Returns false when timer `id` was not running.
  bool Kill(unsigned id);
  bool IsActive(unsigned id) const;

 private:
  QObject* m_owner;
  Handler m_handler;
  std::map<unsigned, QPointer<QTimer>> m_timers;
};

}  // namespace ui
