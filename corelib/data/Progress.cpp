#include "Progress.h"

#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"

Progress::Progress(const std::string& label) : m_message(sys::RegisterMessage(sys::kProgressMessageName)) {
  sys::SendMessage({.id = m_message, .wParam = sys::kProgressBegin, .text = label});
}

Progress::~Progress() { sys::SendMessage({.id = m_message, .wParam = sys::kProgressEnd}); }

void Progress::SetPercent(int n) {
  if (n == m_lastPercent) return;
  while (n > 100) n /= 10;
  m_lastPercent = n;
  sys::SendMessage({.id = m_message, .wParam = n});
}
