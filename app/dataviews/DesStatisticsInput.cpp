/*
 * Shared input handling for the descriptive-statistics dialogs: splitting edit text into lines,
 * checking and filtering numeric edits, the Shift/Ctrl selection rule of field lists, filling the
 * source box, and setting the state of the trimming controls. NumericEditFilter keeps the last
 * accepted text of each guarded edit in m_edits. OnChange tests each new text with
 * IsNumericEditText and, when the test fails, writes the stored text back while m_restoring is
 * set, so the change notice this causes is let through. An edit must be passed to Guard before its
 * changes are checked; OnChange accepts any change to an unguarded edit.
 */
#include "app/dataviews/DesStatisticsInput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QComboBox>

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"

#include "platform/sys/Prompter.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"

namespace desstat {

namespace {

// The longest line a numeric edit accepts; ReadNumberLines also cuts every line to this length.
constexpr std::size_t kLineLength = 19;

// Splits on '\n' and drops one trailing '\r' per line, so "1\r\n2\r\n" gives "1", "2" and a final
// empty line; an empty text gives one empty line, never an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find('\n', from);
    std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// An empty line passes; "-1.5" passes only when sign is true; "1.2.3" fails at the second point,
// where ++points reaches 2.
bool NumericLine(const std::string& line, bool sign) {
  if (line.size() > kLineLength) return false;
  int points = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsDigit(c)) continue;
    if (c == '.' && ++points == 1) continue;
    if ((c == '+' || c == '-') && sign && i == 0) continue;
    return false;
  }
  return true;
}

}  // namespace

void ApplyListSelectionRule(ui::ListBox& list, int& anchor, Qt::KeyboardModifiers modifiers) {
  const int caret = list.GetCaretIndex();
  if (caret < 0) return;
  if (modifiers & Qt::ShiftModifier) {
    const int selected = list.GetSelCount();
    if (selected == 0) return;
    // With several items selected and a known anchor, the range between anchor and caret is
    // selected in either direction; the anchor then moves to the single selected item, or else to
    // the caret.
    if (selected > 1 && anchor >= 0) list.SelItemRange(true, std::min(anchor, caret), std::max(anchor, caret));
    anchor = selected == 1 ? list.GetSelItems().front() : caret;
    return;
  }
  // Without Ctrl, every selection is cleared (index -1) and only the caret item is selected.
  if (!(modifiers & Qt::ControlModifier)) {
    list.SetSel(-1, false);
    list.SetSel(caret, true);
  }
  anchor = caret;
}

// When creation fails the dialog is deleted here, so the caller must not use its pointer after a
// null return.
ui::Dialog* OpenToolDialog(ui::Dialog* dialog, TALVOModel* model) {
  if (!dialog->Create(nullptr, false)) {
    sys::MessageBox("Error creating Dialog", sys::MB_OK);
    delete dialog;
    return nullptr;
  }
  if (model) model->SetModelessDialog(dialog);
  dialog->show();
  return dialog;
}

void FillSourceCombo(QComboBox* combo, TLDataBase0& database, int& tables, int& queries) {
  std::vector<std::string> tableNames, queryNames;
  tables = database.GetTableList(tableNames);
  queries = database.GetQueriesList(queryNames);
  if (!combo) return;
  for (const std::string& name : tableNames) combo->addItem(QString::fromStdString(name));
  for (const std::string& name : queryNames) combo->addItem(QString::fromStdString(name));
  if (combo->count() > 0) {
    // QSignalBlocker keeps the combo from emitting its change signal while the first item is
    // selected.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(0);
  }
}

// For lines "12", "abc", "-.5", "+" this returns "12\r\n-.5\r\n" with line numbers 0 and 2; a lone
// "." or a lone sign is skipped. Only the first character after an optional sign is checked, and
// the rest of the line is copied unchanged.
std::string ReadNumberLines(const std::string& text, std::vector<int>* lineNumbers) {
  std::string accepted;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = lines[i].substr(0, kLineLength);
    const std::size_t at = !line.empty() && (line[0] == '+' || line[0] == '-') ? 1 : 0;
    const bool counts = line.size() > at && (IsDigit(line[at]) || (line[at] == '.' && line.size() > at + 1));
    if (!counts) continue;
    accepted += line + "\r\n";
    if (lineNumbers) lineNumbers->push_back(static_cast<int>(i));
  }
  return accepted;
}

bool IsNumericEditText(const std::string& text, bool sign) {
  std::vector<std::string> lines = Lines(text);
  // A trailing newline leaves an empty last line, which is dropped so that "5\r\n" is not counted
  // as having an empty line.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  int empty = 0;
  for (const std::string& line : lines) {
    if (!NumericLine(line, sign)) return false;
    if (line.empty() && lines.size() > 1) ++empty;
  }
  // Among several lines, two empty ones fail: "1\n\n\n2" splits into "1", "", "", "2" and is
  // refused. An empty text alone passes.
  return empty < 2;
}

void NumericEditFilter::Guard(unsigned id, bool sign) {
  m_edits[id] = {sign, ui::GetDlgItemText(&m_dialog, id)};
}

// A change that arrives while m_restoring is set comes from Set or from the write-back below, and
// it is accepted unchecked.
bool NumericEditFilter::OnChange(unsigned id) {
  auto it = m_edits.find(id);
  if (it == m_edits.end() || m_restoring) return true;
  const std::string text = ui::GetDlgItemText(&m_dialog, id);
  if (IsNumericEditText(text, it->second.sign)) {
    it->second.text = text;
    return true;
  }
  ui::MessageBeep(sys::MB_ICONWARNING);
  ui::Edit edit;
  edit.Attach(m_dialog.GetDlgItem(id));
  int start = 0, end = 0;
  edit.GetSel(start, end);
  m_restoring = true;
  ui::SetDlgItemText(&m_dialog, id, it->second.text);
  m_restoring = false;
  // After one typed character the selection start sits just past it, so start - 1 is where it was
  // typed: for example 4 becomes 3. The result is clamped into the length of the restored text.
  const int caret = std::max(0, std::min<int>(start - 1, static_cast<int>(it->second.text.size())));
  edit.SetSel(caret, caret);
  edit.EmptyUndoBuffer();
  return false;
}

// The text is recorded as accepted without any check, so it becomes the fallback for later refused
// changes.
void NumericEditFilter::Set(unsigned id, const std::string& text) {
  m_restoring = true;
  ui::SetDlgItemText(&m_dialog, id, text);
  m_restoring = false;
  if (auto it = m_edits.find(id); it != m_edits.end()) it->second.text = text;
}

// Under Default (Edit unchecked) all four edits are read-only. Under Edit, the state of By Value
// decides which pair stays writable.
void ShowTrimmingState(ui::Dialog& dialog, const TrimmingControls& c) {
  const bool edit = ui::IsDlgButtonChecked(&dialog, c.trimEdit) == 1;
  const bool byValue = ui::IsDlgButtonChecked(&dialog, c.byValue) == 1;
  ui::EnableDlgItem(&dialog, c.byPercentage, edit);
  ui::EnableDlgItem(&dialog, c.byValue, edit);
  const auto readOnly = [&](unsigned id, bool on) {
    ui::Edit e;
    if (e.Attach(dialog.GetDlgItem(id))) e.SetReadOnly(on);
  };
  readOnly(c.lowerPercent, !edit || byValue);
  readOnly(c.upperPercent, !edit || byValue);
  readOnly(c.lowerValue, !edit || !byValue);
  readOnly(c.upperValue, !edit || !byValue);
}

// atof reads text that is not numeric as 0. A value edit holding "abc" therefore counts as no
// change, and a percentage of "5" equals a stored "5.0".
bool TrimmingTypedDiffers(const TrimmingControls& c, unsigned id, const std::string& text,
                          const std::string& lowerPercent, const std::string& upperPercent) {
  const double typed = std::atof(text.c_str());
  if (id == c.lowerPercent) return typed != std::atof(lowerPercent.c_str());
  if (id == c.upperPercent) return typed != std::atof(upperPercent.c_str());
  return typed != 0;
}

std::string MessageText(int number) {
  std::string text;
  ui::LoadString(static_cast<unsigned>(number), text);
  return text;
}

void ShowMessage(int number) { sys::MessageBox(MessageText(number), sys::MB_OK); }

}  // namespace desstat
