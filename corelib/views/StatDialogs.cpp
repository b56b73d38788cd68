// Dialog templates of the estimation windows: the iteration window (199),
// its form-view counterpart (104) and the wait window (120).
#include "corelib/views/StatDialogs.h"

#include "corelib/views/CDlgMess.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;
namespace cs = ui::cs;

// Each column is a read-only multi-line edit, one entry per line.
constexpr unsigned kColumn = cs::kMultiLine | cs::kReadOnly | cs::kBorder;
// The counters and objective values are single-line, read-only edits.
constexpr unsigned kCounter = cs::kReadOnly | cs::kBorder;

// The objective and the per-parameter columns, from `top` down.
std::vector<ControlTemplate> IterationColumns(int top) {
  // Each column's height is 179 - top - 48, so every column ends at row 175, 4 units above the
  // 179-unit dialog height, whatever `top` is. With top = 30, the columns start at 74 and are 101
  // tall.
  return {
      {ControlKind::Static, ui::IDC_STATIC, "Function ", 8, top + 10, 40, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Previous", 50, top, 100, 8},
      {ControlKind::Edit, IDC_ITER_PREVIOUS_FUNCTION, "", 50, top + 8, 100, 12, kCounter},
      {ControlKind::Static, ui::IDC_STATIC, "Current", 158, top, 100, 8},
      {ControlKind::Edit, IDC_ITER_CURRENT_FUNCTION, "", 158, top + 8, 100, 12, kCounter},
      {ControlKind::Static, ui::IDC_STATIC, "Variable", 8, top + 34, 48, 8},
      {ControlKind::Static, ui::IDC_STATIC, "V a l u e", 60, top + 26, 104, 8, cs::kCenter},
      {ControlKind::Static, ui::IDC_STATIC, "Previous", 60, top + 34, 50, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Current", 113, top + 34, 50, 8},
      {ControlKind::Static, ui::IDC_STATIC, "D e r i v a t i v e", 166, top + 26, 104, 8, cs::kCenter},
      {ControlKind::Static, ui::IDC_STATIC, "Previous", 166, top + 34, 50, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Current", 219, top + 34, 50, 8},
      {ControlKind::Edit, IDC_ITER_NAMES, "", 8, top + 44, 48, 179 - top - 48, kColumn},
      {ControlKind::Edit, IDC_ITER_PREVIOUS_VALUES, "", 60, top + 44, 50, 179 - top - 48, kColumn},
      {ControlKind::Edit, IDC_ITER_CURRENT_VALUES, "", 113, top + 44, 50, 179 - top - 48, kColumn},
      {ControlKind::Edit, IDC_ITER_PREVIOUS_DERIVATIVES, "", 166, top + 44, 50, 179 - top - 48, kColumn},
      {ControlKind::Edit, IDC_ITER_CURRENT_DERIVATIVES, "", 219, top + 44, 50, 179 - top - 48, kColumn},
  };
}

// The modeless window shows both a Global and a Local counter; their labels have their own ids, so
// the code can change or hide them.
ui::DialogTemplate IterationDialog() {
  // The caption is empty and the size is 275 by 179 dialog units, the same as the form.
  ui::DialogTemplate t{"", 275, 179, 0, "Arial", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Iteration", 8, 14, 40, 8},
      {ControlKind::Static, IDC_ITER_GLOBAL_LABEL, "Global", 50, 2, 40, 8},
      {ControlKind::Edit, IDC_ITER_GLOBAL, "", 50, 12, 40, 12, kCounter},
      {ControlKind::Static, IDC_ITER_LOCAL_LABEL, "Local", 95, 2, 40, 8},
      {ControlKind::Edit, IDC_ITER_LOCAL, "", 95, 12, 40, 12, kCounter},
  };
  // The shared columns start 30 units down, below the counter row.
  for (ControlTemplate& c : IterationColumns(30)) t.controls.push_back(c);
  return t;
}

// The form variant keeps only the Local counter, with no Global counter and no counter labels,
// above the same columns.
ui::DialogTemplate IterationForm() {
  // The child style lets this template be embedded inside a view rather than opened as its own
  // window.
  ui::DialogTemplate t{"", 275, 179, ui::ds::kChild, "Arial", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Iteration", 8, 14, 40, 8},
      {ControlKind::Edit, IDC_ITER_LOCAL, "", 50, 12, 40, 12, kCounter},
  };
  for (ControlTemplate& c : IterationColumns(30)) t.controls.push_back(c);
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB estimation windows";
    m.dialogs[IDD_ITERATIONS] = IterationDialog();
    m.dialogs[IDD_ITERATION_FORM] = IterationForm();
    // The wait window has no controls, takes its caption from CDlgMess, is 214 by 1 units, and has
    // no font name.
    m.dialogs[IDD_PREPARING] = ui::DialogTemplate{CDlgMess::kCaption, 214, 1, 0, {}, 8, {}};
    return m;
  }();
  return module;
}

// Registering at namespace scope makes all three dialogs available before any of them is created
// by number.
const ui::ResourceRegistration g_registration(Module());

}  // namespace
