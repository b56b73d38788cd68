#pragma once
// The wait cursor for the length of an operation, and the warning beep.

namespace ui {

// Shows the wait cursor while the object lives (nested ones stack).
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  // Shows the wait cursor again (after a message box took it away).
  void Restore();
};

void BeginWaitCursor();
void EndWaitCursor();
// Whether a wait cursor is showing.
bool IsWaitCursorShown();

// Sounds the beep for a message-box icon type (MB_ICONWARNING, ...).
void MessageBeep(unsigned type);
// How many beeps sounded since the program started.
int BeepCount();

}  // namespace ui
