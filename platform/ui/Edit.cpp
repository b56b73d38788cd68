/*
 * Wraps whichever Qt editor the window is, a QLineEdit or a QPlainTextEdit. Each method asks
 * Line() and Text() for the widget and acts on the one that matches; when neither matches it
 * returns a neutral value (0, false, empty) or does nothing. Line numbers and positions in a
 * multi-line edit come from the QTextDocument's blocks, one block per line.
 */
#include "platform/ui/Edit.h"

#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/ui/DialogBuilder.h"

namespace ui {

// qobject_cast yields null when the window is not that widget type, so at most one of Line() and
// Text() is non-null.
QLineEdit* Edit::Line() const { return qobject_cast<QLineEdit*>(GetSafeHwnd()); }
QPlainTextEdit* Edit::Text() const { return qobject_cast<QPlainTextEdit*>(GetSafeHwnd()); }

bool Edit::IsMultiLine() const { return Text() != nullptr; }

// `noScroll` is not used. Out-of-range ends are clamped: with text "hello", SetSel(0, -1) selects
// 0..5, and SetSel(7, 9) leaves an empty selection at 5.
void Edit::SetSel(int start, int end, bool) {
  if (QLineEdit* e = Line()) {
    const int length = static_cast<int>(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    if (end < 0 || end > length) end = length;
    start = std::min(start, length);
    e->setSelection(start, end - start);
  } else if (QPlainTextEdit* t = Text()) {
    QTextCursor c = t->textCursor();
    // characterCount() counts the paragraph separator after the last block; subtracting it leaves
    // the last valid position.
    const int length = t->document()->characterCount() - 1;
    if (start < 0) {
      c.clearSelection();
    } else {
      if (end < 0 || end > length) end = length;
      c.setPosition(std::min(start, length));
      c.setPosition(end, QTextCursor::KeepAnchor);
    }
    t->setTextCursor(c);
  }
}

void Edit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (QLineEdit* e = Line()) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = e->selectionEnd();
    } else {
      // Without a selection both ends are the caret position.
      start = end = e->cursorPosition();
    }
  } else if (QPlainTextEdit* t = Text()) {
    const QTextCursor c = t->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
}

// `canUndo` is not used. For the multi-line edit, "\r\n" is turned into "\n" so each line break
// takes one character position; the line edit inserts the text unchanged.
void Edit::ReplaceSel(const std::string& text, bool) {
  const QString s = QString::fromStdString(text);
  if (QLineEdit* e = Line()) e->insert(s);
  else if (QPlainTextEdit* t = Text()) t->insertPlainText(QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Replacing the selection with nothing deletes it.
void Edit::Clear() { ReplaceSel(""); }

void Edit::Copy() {
  if (QLineEdit* e = Line()) e->copy();
  else if (QPlainTextEdit* t = Text()) t->copy();
}

void Edit::Cut() {
  if (QLineEdit* e = Line()) e->cut();
  else if (QPlainTextEdit* t = Text()) t->cut();
}

void Edit::Paste() {
  if (QLineEdit* e = Line()) e->paste();
  else if (QPlainTextEdit* t = Text()) t->paste();
}

bool Edit::CanUndo() const {
  if (QLineEdit* e = Line()) return e->isUndoAvailable();
  if (QPlainTextEdit* t = Text()) return t->document()->isUndoAvailable();
  return false;
}

bool Edit::Undo() {
  if (!CanUndo()) return false;
  if (QLineEdit* e = Line()) e->undo();
  else if (QPlainTextEdit* t = Text()) t->undo();
  return true;
}

void Edit::EmptyUndoBuffer() {
  if (QLineEdit* e = Line()) {
    // Setting the text is the one way to clear a line edit's history.
    const int cursor = e->cursorPosition();
    // Keeps setText from emitting change signals; the caret and the modified flag are restored
    // afterwards because setText resets both.
    const QSignalBlocker quiet(e);
    const bool modified = e->isModified();
    e->setText(e->text());
    e->setCursorPosition(cursor);
    e->setModified(modified);
  } else if (QPlainTextEdit* t = Text()) {
    t->document()->clearUndoRedoStacks();
  }
}

void Edit::SetReadOnly(bool readOnly) {
  if (QLineEdit* e = Line()) e->setReadOnly(readOnly);
  else if (QPlainTextEdit* t = Text()) t->setReadOnly(readOnly);
}

bool Edit::IsReadOnly() const {
  if (QLineEdit* e = Line()) return e->isReadOnly();
  if (QPlainTextEdit* t = Text()) return t->isReadOnly();
  return false;
}

void Edit::LimitText(int maxChars) {
  // Only single-line edits take a limit; zero or a negative value falls back to a fixed maximum.
  if (QLineEdit* e = Line()) e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

bool Edit::GetModify() const {
  if (QLineEdit* e = Line()) return e->isModified();
  if (QPlainTextEdit* t = Text()) return t->document()->isModified();
  return false;
}

void Edit::SetModify(bool modified) {
  if (QLineEdit* e = Line()) e->setModified(modified);
  else if (QPlainTextEdit* t = Text()) t->document()->setModified(modified);
}

int Edit::GetLineCount() const {
  if (QPlainTextEdit* t = Text()) return t->document()->blockCount();
  // A single-line edit, or a window that is neither editor, counts as one line.
  return 1;
}

int Edit::GetCaretIndex() const {
  if (QLineEdit* e = Line()) return e->cursorPosition();
  if (QPlainTextEdit* t = Text()) return t->textCursor().position();
  return 0;
}

int Edit::LineFromChar(int index) const {
  QPlainTextEdit* t = Text();
  if (!t) return 0;
  if (index < 0) index = GetCaretIndex();
  const QTextBlock block = t->document()->findBlock(index);
  // An index past the end finds no block and maps to the last line, never below 0.
  return block.isValid() ? block.blockNumber() : std::max(0, t->document()->blockCount() - 1);
}

int Edit::LineIndex(int line) const {
  QPlainTextEdit* t = Text();
  if (!t) return line <= 0 ? 0 : -1;
  if (line < 0) line = LineFromChar(-1);
  const QTextBlock block = t->document()->findBlockByNumber(line);
  return block.isValid() ? block.position() : -1;
}

int Edit::LineLength(int line) const {
  // A single-line edit ignores `line` and gives its whole length.
  if (QLineEdit* e = Line()) return static_cast<int>(e->text().size());
  QPlainTextEdit* t = Text();
  if (!t) return 0;
  const QTextBlock block = t->document()->findBlockByNumber(line);
  // length() counts the block's separator, so 1 is subtracted.
  return block.isValid() ? block.length() - 1 : 0;
}

std::string Edit::GetLine(int line, int maxChars) const {
  QString text;
  if (QLineEdit* e = Line()) {
    if (line == 0) text = e->text();
  } else if (QPlainTextEdit* t = Text()) {
    const QTextBlock block = t->document()->findBlockByNumber(line);
    if (block.isValid()) text = block.text();
  }
  // A negative maxChars is raised to 0 and gives "".
  return text.left(std::max(0, maxChars)).toStdString();
}

bool Edit::SetTabStops(const std::vector<int>& dialogUnits) {
  QPlainTextEdit* t = Text();
  if (!t) return false;
  SetEditTabStops(t, dialogUnits);
  return true;
}

}  // namespace ui
