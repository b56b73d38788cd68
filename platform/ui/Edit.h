#pragma once
// An edit control: a single-line QLineEdit or a multi-line QPlainTextEdit.
// Character positions count one character per line break; texts going in
// and out use "\r\n" line breaks as the system writes them.

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

class Edit : public Wnd {
 public:
  bool IsMultiLine() const;
  // Selects [start, end); (0, -1) selects everything, start -1 removes the selection.
  void SetSel(int start, int end, bool noScroll = false);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(const std::string& text, bool canUndo = false);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  bool CanUndo() const;
  // Undoes the last edit; false when there was nothing to undo.
  bool Undo();
  void EmptyUndoBuffer();
  void SetReadOnly(bool readOnly = true);
  bool IsReadOnly() const;
  void LimitText(int maxChars);
  bool GetModify() const;
  void SetModify(bool modified = true);

  int GetLineCount() const;
  // The line of character `index`; -1: the line of the caret.
  int LineFromChar(int index = -1) const;
  // The index of the first character of `line`; -1: the caret's line.
  int LineIndex(int line = -1) const;
  int LineLength(int line) const;
  // At most `maxChars` characters of `line` ("" past the last line).
  std::string GetLine(int line, int maxChars) const;
  // The caret position (character index).
  int GetCaretIndex() const;

  // Tab stops of a multi-line edit, in dialog units of its font: none,
  // every 32 units (also the default); one value, every that many units;
  // several, at those positions.  False for a single-line edit.
  bool SetTabStops(const std::vector<int>& dialogUnits = {});
  bool SetTabStops(int every) { return SetTabStops(std::vector<int>{every}); }

 private:
  QLineEdit* Line() const;
  QPlainTextEdit* Text() const;
};

}  // namespace ui
