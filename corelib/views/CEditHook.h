#pragma once
// A character filter for an edit window that exists already (also one the
// framework makes, such as the label editor of a list): it lets digits,
// Backspace and, when allowed, one decimal point through.  Any other typed
// character sounds the warning beep and is not typed; a second '.' is not
// typed either, without a beep.  Keys that type nothing, editing
// shortcuts with Ctrl or Alt, and Tab, Enter and Escape (which end or
// leave the edit) pass unchanged.  Nothing is filtered until
// the hook is installed.

#include "corelib/views/CSubclassWnd.h"

class QWidget;

// The message of typed characters, the one the hook filters.
inline constexpr unsigned WM_CHAR = 0x0102;

class CEditHook : public CSubclassWnd {
 public:
  CEditHook() = default;
  ~CEditHook() override = default;

  // Filters `message` (WM_CHAR) of `window`, letting a decimal point
  // through when `decimalPoint`; a null window detaches the hook.  1.
  int Install(QWidget* window, unsigned message, bool decimalPoint);

  bool WindowProc(QEvent* event) override;

 private:
  unsigned m_message = 0;
  bool m_decimalPoint = true;
};
