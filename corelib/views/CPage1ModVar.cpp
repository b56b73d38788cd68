/*
 * Page 1 of the incomplete-data wizard. It registers its dialog template with the resource system
 * and fills its covariate lists from the model's working table. It fills the submodel name and
 * comment boxes from the open document. Moving on runs Confirm, DefineVariables and AutoBands on
 * the model in that order, and any refusal keeps the user on the page. Only after all three
 * succeed does it pass the name and comment to page 2 and rebuild page 3's state.
 */
#include "corelib/views/CPage1ModVar.h"

#include "corelib/data/ModelDocument.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CPage2Groups.h"
#include "corelib/views/CPage3TimeInt.h"
#include "corelib/views/CovariateLists.h"
#include "corelib/views/IncompleteDataWizard.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

// Positions and sizes are in the template's dialog units; the page has its own Next and Cancel
// buttons in place of the sheet's.
ui::DialogTemplate ModelVariablesPage() {
  ui::DialogTemplate t{"Model Variables", 260, 222, ui::ds::kChild, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Current Submodel Name", 7, 7, 90, 8},
      {ControlKind::Edit, CovariateLists::IDC_CURRENT_SUBMODEL, "", 100, 5, 153, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Sub&model Name", 7, 24, 90, 8},
      {ControlKind::ComboBox, CPage1ModVar::IDC_SUBMODEL, "", 100, 22, 153, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "&Comment", 7, 40, 90, 8},
      {ControlKind::ComboBox, CPage1ModVar::IDC_COMMENT, "", 100, 38, 153, 80, cs::kVScroll},
      {ControlKind::GroupBox, ui::IDC_STATIC, "Covariates", 7, 56, 246, 112},
      {ControlKind::Static, ui::IDC_STATIC, "&Unselected", 14, 66, 95, 8},
      {ControlKind::ListBox, CovariateLists::IDC_UNSELECTED, "", 14, 76, 95, 86, cs::kVScroll | cs::kBorder},
      {ControlKind::Button, CovariateLists::IDC_TO_SELECTED, "-->", 115, 98, 30, 14},
      {ControlKind::Button, CovariateLists::IDC_TO_UNSELECTED, "<--", 115, 118, 30, 14},
      {ControlKind::Static, ui::IDC_STATIC, "&Selected", 151, 66, 95, 8},
      {ControlKind::ListBox, CovariateLists::IDC_SELECTED, "", 151, 76, 95, 86, cs::kVScroll | cs::kBorder},
      {ControlKind::CheckBox, CPage1ModVar::IDC_FIX_SHAPE, "&Fix shape parameter = 1", 7, 176, 120, 10},
      {ControlKind::DefButton, CPage1ModVar::IDC_NEXT, "&Next >", 148, 200, 50, 14},
      {ControlKind::Button, CPage1ModVar::IDC_CANCEL, "Cancel", 203, 200, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  // The module is built once, on the first call, and that first call is made by the registration
  // object below during static initialisation.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB incomplete-data wizard, variables";
    m.dialogs[CPage1ModVar::IDD] = ModelVariablesPage();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CPage1ModVar::CPage1ModVar(IncompleteDataWizard& wizard) : ui::PropertyPage(IDD), m_wizard(wizard) {
  // Double-clicking an item moves it as the arrow buttons do, so both ways of moving share one
  // path in CovariateLists.
  OnCommand(CovariateLists::IDC_TO_SELECTED, [this] { CovariateLists::Move(this, true); });
  OnCommand(CovariateLists::IDC_TO_UNSELECTED, [this] { CovariateLists::Move(this, false); });
  OnNotify(CovariateLists::IDC_UNSELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { CovariateLists::Move(this, true); });
  OnNotify(CovariateLists::IDC_SELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { CovariateLists::Move(this, false); });
  // The page's own buttons press the sheet's, so the sheet's OnWizardNext and cancel handling run
  // exactly as for its built-in buttons.
  OnCommand(IDC_NEXT, [this] { GetSheet()->PressButton(ui::PSBTN_NEXT); });
  OnCommand(IDC_CANCEL, [this] { GetSheet()->PressButton(ui::PSBTN_CANCEL); });
  // SubmodelChoice registers its handlers through this page's OnNotify, and each no-argument
  // handler is wrapped to take the notify info.
  m_submodel.Wire(this, [this](unsigned id, int code, std::function<void()> handler) {
    OnNotify(id, code, [handler](ui::NotifyInfo&) { handler(); });
  });
}

bool CPage1ModVar::OnInitDialog() {
  ui::PropertyPage::OnInitDialog();
  const ModelDocument* document = m_wizard.Document();
  // With no document the current submodel name is empty.
  const std::string current = document ? document->GetSubmodelName() : std::string();
  // With no working table the covariate lists are left unfilled, and Next then finds no chosen
  // columns.
  if (const BinaryTable* table = m_wizard.Model().workingTable.get())
    CovariateLists::Fill(this, *table, m_columns, m_timeColumn, m_eventColumn, current);
  m_submodel.Fill(this, document, current, m_comment);
  return true;
}

// The check box maps to 0 or 1 in m_fixShape, read back by UpdateData(true) at the start of
// OnWizardNext.
void CPage1ModVar::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Check(dx, IDC_FIX_SHAPE, m_fixShape); }

// The sheet's own buttons are cut off: the page carries its own.
bool CPage1ModVar::OnSetActive() {
  ui::PropertySheet* sheet = GetSheet();
  sheet->SetWizardButtons(ui::PSWIZB_NEXT);
  // Only the first activation fits the sheet to the page's size; the top-left corner is saved and
  // restored so the resize does not move the sheet. Later activations leave the size as it is.
  if (m_firstActivation) {
    m_firstActivation = false;
    const QPoint corner = sheet->pos();
    sheet->resize(size());
    sheet->move(corner);
  }
  return true;
}

int CPage1ModVar::OnWizardNext() {
  if (!UpdateData(true)) return -1;
  StatModel& model = m_wizard.Model();
  const BinaryTable* table = model.workingTable.get();
  // Example: three covariates chosen give band-state columns kFirstCovariateColumn, +1 and +2, one
  // per chosen column and in the same order.
  m_columns = table ? CovariateLists::Chosen(this, *table) : std::vector<std::int32_t>{};
  m_bandStateColumns.clear();
  for (std::size_t i = 0; i < m_columns.size(); ++i)
    m_bandStateColumns.push_back(CovariateLists::kFirstCovariateColumn + static_cast<std::int32_t>(i));
  // Confirm may refuse the name or comment; the page then stays and nothing has been written to
  // the model.
  if (!m_submodel.Confirm(this, m_submodelName, m_comment)) return -1;

  VariableChoice choice;
  choice.timeColumn = m_timeColumn;
  choice.eventColumn = m_eventColumn;
  choice.covariateColumns = m_columns;
  choice.bandStateColumns = m_bandStateColumns;
  choice.fixShape = m_fixShape;
  choice.submodelName = m_submodelName;
  choice.comment = m_comment;
  // The model's variables are defined even when no covariate was chosen; only afterwards does the
  // empty case end the wizard.
  if (model.DefineVariables(choice) != 1) return -1;

  if (m_columns.empty()) {
    // Page 3 is told why the wizard ended before Cancel is pressed, and -1 keeps the sheet from
    // also moving to page 2.
    m_wizard.Page3().SetResult(IncompleteDataWizard::kNoCovariates);
    GetSheet()->PressButton(ui::PSBTN_CANCEL);
    return -1;
  }
  if (!model.AutoBands(1024)) return -1;
  // Page 2's Receive copies the model's covariates at that moment, so it runs only after
  // DefineVariables and AutoBands have succeeded.
  m_wizard.Page2().Receive(m_submodelName, m_comment);
  m_wizard.Page3().RebuildState();
  return 0;
}
