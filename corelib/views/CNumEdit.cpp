#include "corelib/views/CNumEdit.h"

#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/sys/Prompter.h"
#include "platform/ui/WaitCursor.h"

namespace {

constexpr unsigned kBackspace = 0x08;

// A line with digits and at most one decimal point (an empty line too).
bool IsNumericLine(const QString& line) {
  int points = 0;
  for (const QChar c : line) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (!c.isDigit() || c.unicode() > 127) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CNumEdit::TextHasPoint() const { return GetWindowText().find('.') != std::string::npos; }

void CNumEdit::OnChar(unsigned ch) {
  if (IsDialogKey(ch)) {
    Default();
    return;
  }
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

// The edit keeps its last numeric text, to which a wrong edit goes back.
bool CheckNumericEdit(QWidget* edit) {
  static constexpr const char* kLastGood = "talvo_numeric_text";
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    if (IsNumericLine(line->text())) {
      line->setProperty(kLastGood, line->text());
      return true;
    }
    ui::MessageBeep(sys::MB_ICONWARNING);
    const int caret = std::max(0, line->cursorPosition() - 1);
    line->setText(line->property(kLastGood).toString());
    line->setCursorPosition(caret);
    return false;
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(edit)) {
    if (IsNumericLine(text->textCursor().block().text())) {
      text->setProperty(kLastGood, text->toPlainText());
      return true;
    }
    ui::MessageBeep(sys::MB_ICONWARNING);
    text->setPlainText(text->property(kLastGood).toString());
    return false;
  }
  return true;
}
