/*
 * Moves covariate column names between the two list boxes of a form. Fill loads them from the
 * table and the chosen columns, Move transfers the selected entry, and Chosen maps the "Selected"
 * entries back to column numbers by name. Each call attaches new List wrappers to the controls, so
 * nothing is kept between calls.
 */
#include "corelib/views/CovariateLists.h"

#include <algorithm>

#include "corelib/data/BinaryTable.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"

namespace {

// The list box `id` of `form`, attached for one use.
struct List : ui::ListBox {
  List(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

}  // namespace

void CovariateLists::Fill(QWidget* form, const BinaryTable& table, const std::vector<std::int32_t>& chosen,
                          int timeColumn, int eventColumn, const std::string& currentSubmodel) {
  List unselected(form, IDC_UNSELECTED), selected(form, IDC_SELECTED);
  unselected.ResetContent();
  selected.ResetContent();
  // Columns before kFirstCovariateColumn never appear in "Unselected". Chosen columns that are out
  // of range, or equal to the time or event column, are left out of "Selected".
  const auto isChosen = [&](int column) { return std::find(chosen.begin(), chosen.end(), column) != chosen.end(); };
  for (int i = kFirstCovariateColumn; i < table.NFields(); ++i)
    if (!isChosen(i)) unselected.AddString(table.FieldName(i));
  for (const std::int32_t column : chosen)
    if (column != timeColumn && column != eventColumn && column >= 0 && column < table.NFields())
      selected.AddString(table.FieldName(column));
  ui::SetDlgItemText(form, IDC_CURRENT_SUBMODEL, currentSubmodel);
  ui::EnableDlgItem(form, IDC_CURRENT_SUBMODEL, false);
}

void CovariateLists::Move(QWidget* form, bool toSelected) {
  List from(form, toSelected ? IDC_UNSELECTED : IDC_SELECTED);
  List to(form, toSelected ? IDC_SELECTED : IDC_UNSELECTED);
  const int index = from.GetCurSel();
  if (index < 0) return;
  const std::string text = from.GetText(index);
  from.DeleteString(index);
  // With 3 entries, moving index 2 leaves 2 and selects index 1. Moving the only entry selects
  // min(0,-1) = -1, i.e. none.
  from.SetCurSel(std::min(index, from.GetCount() - 1));
  to.SetCurSel(to.AddString(text));
}

std::vector<std::int32_t> CovariateLists::Chosen(const QWidget* form, const BinaryTable& table) {
  const List selected(form, IDC_SELECTED);
  std::vector<std::int32_t> columns;
  for (int i = 0; i < selected.GetCount(); ++i) {
    const std::string name = selected.GetText(i);
    // Names match exactly, with case, against columns from 4 on, and the first match wins. An
    // entry with no matching column is dropped, and duplicate field names all map to the first
    // column.
    for (int column = kFirstCovariateColumn; column < table.NFields(); ++column)
      if (name == table.FieldName(column)) {
        columns.push_back(column);
        break;
      }
  }
  return columns;
}
