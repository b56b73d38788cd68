/*
 * Shows a modal dialog that lists the database's tables and queries whose names begin with
 * `kPrefix` in an Unselected list. Two arrow buttons move entries between that list and a Selected
 * list, and OK passes the Selected names to the database. The dialog template is built in code and
 * registered through a function-local static `ResourceModule` when the namespace-scope
 * `g_registration` is initialised. `OnInitDialog` fills the Unselected list. Both arrow handlers
 * move one item through `FromTo` and then set whether OK is enabled, and `OnOK` reads the Selected
 * list. Both list boxes are created with `kSort`, so entries stay in sorted order.
 */
#include "corelib/views/SelectInspectionTables.h"

#include <string>
#include <vector>

#include "corelib/data/TLDataBase0.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = SelectInspectionTables;

ui::DialogTemplate SelectTablesTemplate() {
  ui::DialogTemplate t{"Select Inspection Tables to Analysis", 246, 150, 0, "MS Sans Serif", 8, {}};
  // OK starts out disabled, so until something is moved to Selected only Cancel can close the
  // dialog.
  t.controls = {
      {ControlKind::GroupBox, ui::IDC_STATIC, "Inspection Tables", 7, 7, 232, 116},
      {ControlKind::Static, ui::IDC_STATIC, "Unselected", 14, 19, 90, 8},
      {ControlKind::ListBox, D::IDC_UNSELECTED, "", 14, 29, 90, 88, cs::kSort | cs::kVScroll | cs::kBorder},
      {ControlKind::Button, D::IDC_SELECT, "-->", 108, 50, 30, 14},
      {ControlKind::Button, D::IDC_UNSELECT, "<--", 108, 72, 30, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Selected", 142, 19, 90, 8},
      {ControlKind::ListBox, D::IDC_SELECTED, "", 142, 29, 90, 88, cs::kSort | cs::kVScroll | cs::kBorder},
      {ControlKind::DefButton, ui::IDOK, "OK", 135, 129, 50, 14, cs::kDisabled},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 189, 129, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  // The lambda runs once, on the first call, and later calls return the same module.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB inspection tables";
    m.dialogs[D::IDD] = SelectTablesTemplate();
    return m;
  }();
  return module;
}

// Registering at namespace scope makes dialog IDD known before any SelectInspectionTables is
// constructed from it.
const ui::ResourceRegistration g_registration(Module());

constexpr const char* kPrefix = "Inspections_A_";

// The list box `id` of `form`, attached for one use.
struct List : ui::ListBox {
  List(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

}  // namespace

// The parent argument is ignored, and the dialog is created with a null parent.
SelectInspectionTables::SelectInspectionTables(TLDataBase0* database, QWidget*)
    : ui::Dialog(IDD, nullptr), m_database(database) {
  // The arrow buttons are bound here, in the constructor; OK and Cancel go through the overridden
  // OnOK and the base class.
  OnCommand(IDC_SELECT, [this] { OnButtonSel(); });
  OnCommand(IDC_UNSELECT, [this] { OnButtonUnsel(); });
}

SelectInspectionTables::~SelectInspectionTables() = default;

bool SelectInspectionTables::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  List unselected(this, IDC_UNSELECTED);
  bool found = false;
  if (m_database) {
    std::vector<std::string> tables, queries;
    m_database->GetTableList(tables);
    m_database->GetQueriesList(queries);
    // Tables are scanned before queries, and a name found in both is added twice; the list box
    // sorts them either way.
    for (const auto* names : {&tables, &queries})
      for (const std::string& name : *names)
        if (name.starts_with(kPrefix)) {
          unselected.AddString(name);
          found = true;
        }
  }
  // When no name matches, the arrows are disabled as well. Because OK starts disabled, Cancel is
  // then the only active button.
  if (!found) {
    ui::EnableDlgItem(this, IDC_SELECT, false);
    ui::EnableDlgItem(this, IDC_UNSELECT, false);
  }
  return true;
}

void SelectInspectionTables::FromTo(unsigned source, unsigned target) {
  UpdateData(true);
  List from(this, source), to(this, target);
  const int index = from.GetCurSel();
  // With no current item in the source list, nothing moves.
  if (index < 0) return;
  to.AddString(from.GetText(index));
  from.DeleteString(index);
  const int left = from.GetCount();
  // The source list keeps its selection at the same position, or at the new last item if the
  // removed one was last; for example, removing index 2 of 3 selects index 1.
  if (left > 0) from.SetCurSel(index < left ? index : left - 1);
  to.SetCurSel(to.GetCount() - 1);
}

void SelectInspectionTables::OnButtonSel() {
  FromTo(IDC_UNSELECTED, IDC_SELECTED);
  // OK becomes enabled whenever the right arrow is pressed.
  ui::EnableDlgItem(this, ui::IDOK, true);
}

void SelectInspectionTables::OnButtonUnsel() {
  FromTo(IDC_SELECTED, IDC_UNSELECTED);
  // OK stays enabled only while the Selected list still holds at least one entry.
  ui::EnableDlgItem(this, ui::IDOK, List(this, IDC_SELECTED).GetCount() > 0);
}

void SelectInspectionTables::OnOK() {
  std::vector<std::string> chosen;
  List selected(this, IDC_SELECTED);
  // The names are read in list order, which is sorted order because of `kSort`.
  for (int i = 0; i < selected.GetCount(); ++i) chosen.push_back(selected.GetText(i));
  if (m_database) m_database->SetInspectionsAttached(std::move(chosen));
  // The dialog is closed here directly, with IDOK, rather than through the base OnOK.
  EndDialog(ui::IDOK);
}
