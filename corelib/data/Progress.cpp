/*
 * Progress and UnitsProgress share the static count s_runs. Each UnitsProgress raises it for its
 * lifetime. A Progress built while the count is above zero stays silent for its whole life,
 * sending no begin, no percentages and no end. A Progress registers its message id by name when it
 * is built and sends its begin then. UnitsProgress uses the bus's own begin, percent and end calls
 * instead, and sends the end only if a Unit call showed the display.
 */
#include "Progress.h"

#include <utility>

#include "platform/sys/Format.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"

int Progress::s_runs = 0;

Progress::Progress(const std::string& label)
    : m_message(sys::RegisterMessage(sys::kProgressMessageName)), m_silent(s_runs > 0) {
  if (!m_silent) sys::SendMessage({.id = m_message, .wParam = sys::kProgressBegin, .text = label});
}

Progress::~Progress() {
  if (!m_silent) sys::SendMessage({.id = m_message, .wParam = sys::kProgressEnd});
}

void Progress::SetPercent(int n) {
  // The check comes before the scaling, so with 100 last sent, 1000 still passes and sends 100
  // again. A first SetPercent(0) sends nothing, because m_lastPercent starts at 0.
  if (n == m_lastPercent) return;
  while (n > 100) n /= 10;
  m_lastPercent = n;
  if (!m_silent) sys::SendMessage({.id = m_message, .wParam = n});
}

UnitsProgress::UnitsProgress(std::string label, int count) : m_label(std::move(label)), m_count(count) {
  ++Progress::s_runs;
}

UnitsProgress::~UnitsProgress() {
  --Progress::s_runs;
  // The end is sent only when some Unit call began a display.
  if (m_shown) sys::SendProgressEnd();
}

void UnitsProgress::Unit(int k) {
  m_shown = true;
  sys::SendProgressBegin(sys::strprintf("%s: unit %d of %d", m_label.c_str(), k, m_count));
  // The begin shows the bar at 0: the units done before this one.
  if (const int done = m_count > 0 ? (k - 1) * 100 / m_count : 0; done > 0) sys::SendProgressPercent(done);
}
