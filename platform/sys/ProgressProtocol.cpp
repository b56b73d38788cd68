/*
 * Sends progress messages under an id registered once, at first use, and folds received ones into
 * a ProgressState.
 */
#include "platform/sys/ProgressProtocol.h"

namespace sys {

unsigned ProgressMessageId() {
  // A static local, so the registration runs once per process.
  static const unsigned id = RegisterMessage(kProgressMessageName);
  return id;
}

void SendProgressBegin(const std::string& label) {
  SendMessage({.id = ProgressMessageId(), .wParam = kProgressBegin, .text = label});
}

void SendProgressPercent(int percent) { SendMessage({.id = ProgressMessageId(), .wParam = percent}); }

void SendProgressEnd() { SendMessage({.id = ProgressMessageId(), .wParam = kProgressEnd}); }

bool ProgressState::Apply(const Message& m) {
  if (m.id != ProgressMessageId()) return false;
  if (m.wParam == kProgressBegin) {
    active = true;
    label = m.text;
    percent = 0;
    return true;
  }
  if (m.wParam == kProgressEnd) {
    active = false;
    label.clear();
    percent = 0;
    return true;
  }
  // Percent updates are taken even while no operation is active; 150 or -1 is ignored and returns
  // false.
  if (m.wParam >= 0 && m.wParam <= 100) {
    percent = static_cast<int>(m.wParam);
    return true;
  }
  return false;
}

}  // namespace sys
