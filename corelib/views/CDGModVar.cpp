/*
 * Registers dialog 127 and runs it. Buttons and double clicks move covariates between the lists
 * through CovariateLists, and SubmodelChoice handles the name and comment combos through
 * notifications routed by Wire. OnInitDialog fills the lists from the table and sets time column 1
 * and event column 0. OnOK reads the fix-shape box, collects the chosen columns and closes only
 * when the submodel is confirmed.
 */
#include "corelib/views/CDGModVar.h"

#include "corelib/data/BinaryTable.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/views/CovariateLists.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate ModelVariablesTemplate() {
  ui::DialogTemplate t{"Model Variables", 250, 206, 0, "MS Sans Serif", 8, {}};
  // The list and button ids come from CovariateLists, so its helpers find these controls.
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Current Submodel Name", 7, 7, 90, 8},
      {ControlKind::Edit, CovariateLists::IDC_CURRENT_SUBMODEL, "", 100, 5, 143, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Submodel Name", 7, 24, 90, 8},
      {ControlKind::ComboBox, CDGModVar::IDC_SUBMODEL, "", 100, 22, 143, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Comment", 7, 40, 90, 8},
      {ControlKind::ComboBox, CDGModVar::IDC_COMMENT, "", 100, 38, 143, 80, cs::kVScroll},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Covariates", 7, 56, 236, 110},
      {ControlKind::Static, ui::IDC_STATIC, "Unselected", 14, 66, 90, 8},
      {ControlKind::ListBox, CovariateLists::IDC_UNSELECTED, "", 14, 76, 90, 84, cs::kVScroll | cs::kBorder},
      {ControlKind::Button, CovariateLists::IDC_TO_SELECTED, "-->", 110, 96, 30, 14},
      {ControlKind::Button, CovariateLists::IDC_TO_UNSELECTED, "<--", 110, 116, 30, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Selected", 146, 66, 90, 8},
      {ControlKind::ListBox, CovariateLists::IDC_SELECTED, "", 146, 76, 90, 84, cs::kVScroll | cs::kBorder},
      {ControlKind::CheckBox, CDGModVar::IDC_FIX_SHAPE, "Fix shape parameter = 1", 7, 172, 120, 10},
      {ControlKind::DefButton, ui::IDOK, "OK", 140, 186, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 193, 186, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB model variables";
    m.dialogs[CDGModVar::IDD] = ModelVariablesTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDGModVar::CDGModVar(const BinaryTable* table, const ModelDocument* document, QWidget* parent)
    : ui::Dialog(IDD, parent), m_table(table), m_document(document) {
  OnCommand(CovariateLists::IDC_TO_SELECTED, [this] { CovariateLists::Move(this, true); });
  OnCommand(CovariateLists::IDC_TO_UNSELECTED, [this] { CovariateLists::Move(this, false); });
  // A double click moves an item just as the arrow buttons do.
  OnNotify(CovariateLists::IDC_UNSELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { CovariateLists::Move(this, true); });
  OnNotify(CovariateLists::IDC_SELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { CovariateLists::Move(this, false); });
  // Wire receives a function that registers its handlers; the adapter drops the NotifyInfo its
  // handlers do not take.
  m_submodel.Wire(this, [this](unsigned id, int code, std::function<void()> handler) {
    OnNotify(id, code, [handler](ui::NotifyInfo&) { handler(); });
  });
}

bool CDGModVar::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const std::string current = m_document ? m_document->GetSubmodelName() : std::string();
  // Without a table the lists stay empty. The caller's m_covariateColumns are passed in to Fill.
  if (m_table) CovariateLists::Fill(this, *m_table, m_covariateColumns, 1, 0, current);
  // These are set here whatever the caller put in them.
  m_timeColumn = 1;
  m_eventColumn = 0;
  m_submodel.Fill(this, m_document, current, m_comment);
  return true;
}

// Only the fix-shape flag goes through data exchange; the lists and combos are read directly in
// OnOK.
void CDGModVar::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Check(dx, IDC_FIX_SHAPE, m_fixShape); }

void CDGModVar::OnOK() {
  // If data exchange fails, the dialog stays open with nothing collected.
  if (!UpdateData(true)) return;
  // The columns are stored before Confirm, so a refused confirmation keeps the dialog open with
  // m_covariateColumns already replaced.
  m_covariateColumns = m_table ? CovariateLists::Chosen(this, *m_table) : std::vector<std::int32_t>{};
  // Confirm fills the submodel name and comment; when it returns false the dialog stays open.
  if (!m_submodel.Confirm(this, m_submodelName, m_comment)) return;
  EndDialog(ui::IDOK);
}
