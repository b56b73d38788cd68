#pragma once
// What the descriptive-statistics dialogs share in handling the user's
// input: the selection rule of their field lists, the reading of
// number-per-line edits, the filter that keeps numeric edits numeric, and
// the messages of their checks.

#include <map>
#include <string>
#include <vector>

#include <Qt>

class QComboBox;
class TALVOModel;
class TLDataBase0;
namespace ui {
class Dialog;
class ListBox;
}  // namespace ui

namespace desstat {

// After a click in a multiple-selection list (the clicked item already
// toggled): with Shift, exactly one selected item becomes the anchor, none
// does nothing, otherwise the items from the anchor to the caret are
// selected; with Ctrl the toggle stands; otherwise the caret item alone is
// selected.  The caret item becomes the anchor.
void ApplyListSelectionRule(ui::ListBox& list, int& anchor, Qt::KeyboardModifiers modifiers);

// Creates the window of the conditions dialog `dialog` (no parent) and
// shows it as the model's modeless tool dialog; null, after "Error
// creating Dialog" and with the dialog deleted, when the window cannot be
// made.
ui::Dialog* OpenToolDialog(ui::Dialog* dialog, TALVOModel* model);

// Fills the source box of a selection dialog: the tables, then the
// stored queries, of the database, the first one selected (without a
// change notice); their numbers go to `tables` and `queries`.
void FillSourceCombo(QComboBox* combo, TLDataBase0& database, int& tables, int& queries);

// The lines of a multi-line edit that hold a number (a digit, or a point
// followed by more, first; a sign may lead), each ended by "\r\n", and
// their line numbers.
std::string ReadNumberLines(const std::string& text, std::vector<int>* lines = nullptr);

// Whether a numeric edit may hold `text`: every line at most 19
// characters of digits with at most one point, a leading "+" or "-" only
// when `sign` allows it, and no two empty lines (an empty last line aside).
bool IsNumericEditText(const std::string& text, bool sign);

// Keeps numeric edits numeric: after each change of an edit it guards, a
// text it may not hold is taken back to the text before the change (with
// the warning beep and the undo buffer emptied).  Texts the dialog writes
// itself pass through Accept.
class NumericEditFilter {
 public:
  explicit NumericEditFilter(ui::Dialog& dialog) : m_dialog(dialog) {}
  // Guards edit `id`.
  void Guard(unsigned id, bool sign);
  // The edit's change; true when it stands.
  bool OnChange(unsigned id);
  // The dialog writes `text` into the edit.
  void Set(unsigned id, const std::string& text);
  // Whether the change under way is the dialog's own (Set, or a refused
  // change taken back), not the user's.
  bool Setting() const { return m_restoring; }

 private:
  struct Guarded {
    bool sign = false;
    std::string text;
  };
  ui::Dialog& m_dialog;
  std::map<unsigned, Guarded> m_edits;
  bool m_restoring = false;
};

// The controls of a trimming group: the Default and Edit buttons, the By
// Percentage and By Value buttons, the four edits and Apply.
struct TrimmingControls {
  unsigned trimDefault, trimEdit, byPercentage, byValue, lowerPercent, upperPercent, lowerValue, upperValue, apply;
};
// The group's controls as its buttons stand: under Default the kind
// buttons disabled and the four edits read-only; under Edit the edits of
// the chosen kind writable.
void ShowTrimmingState(ui::Dialog& dialog, const TrimmingControls& c);
// After the user typed `text` into edit `id` of the group: whether Apply
// is due, a percentage differing from the one stored (`lowerPercent`,
// `upperPercent`), a value from 0.
bool TrimmingTypedDiffers(const TrimmingControls& c, unsigned id, const std::string& text,
                          const std::string& lowerPercent, const std::string& upperPercent);

// The text of check message `number` (8 to 25) and shows it (OK button).
std::string MessageText(int number);
void ShowMessage(int number);

}  // namespace desstat
