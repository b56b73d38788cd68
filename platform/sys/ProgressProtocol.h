#pragma once
// The progress protocol of the registered message "TALVOProgressMessage":
// wParam 200 with a label begins an operation, 0 to 100 sets its
// percentage, 201 ends it; other values are ignored.  Any part of the
// system sends it; the main frame shows it; headless runs ignore it.

#include <string>

#include "platform/sys/MessageBus.h"

namespace sys {

inline constexpr const char* kProgressMessageName = "TALVOProgressMessage";
inline constexpr int kProgressBegin = 200;
inline constexpr int kProgressEnd = 201;

unsigned ProgressMessageId();

// Send the three kinds of progress message to every subscriber.
void SendProgressBegin(const std::string& label);
void SendProgressPercent(int percent);
void SendProgressEnd();

// What a display of the protocol shows, fed with the messages it receives.
struct ProgressState {
  bool active = false;
  std::string label;
  int percent = 0;

  // Applies one progress message; returns false (and changes nothing) for
  // a message that the protocol ignores.
  bool Apply(const Message& m);
};

}  // namespace sys
