#include "corelib/views/CNumEdit.h"

#include "platform/sys/Prompter.h"
#include "platform/ui/WaitCursor.h"

namespace {
constexpr unsigned kBackspace = 0x08;
}  // namespace

bool CNumEdit::TextHasPoint() const { return GetWindowText().find('.') != std::string::npos; }

void CNumEdit::OnChar(unsigned ch) {
  if (m_signed && (ch == '-' || ch == '+')) {
    if (GetWindowText().empty()) Default();
    else ui::MessageBeep(sys::MB_ICONWARNING);
    return;
  }
  if (ch >= '0' && ch <= '9') {
    Default();
    return;
  }
  if (ch == '.' && !m_intOnly) {
    // The flag follows the text: Backspace, Delete, a replaced selection
    // or a paste may have taken the point away, or put one in.
    m_decimalPoint = TextHasPoint();
    if (!m_decimalPoint) {
      m_decimalPoint = true;
      Default();
      return;
    }
  }
  if (ch == kBackspace) {
    Default();
    return;
  }
  ui::MessageBeep(sys::MB_ICONWARNING);
}
