/*
 * Implements the decision frame's small dialogs and registers their templates. Report Options
 * keeps the density check tied to the conditional reliability check and turns the four ticks into
 * a report mask, while the two report-list dialogs each exchange a single field. The unit list
 * dialog reads its three lists from the database in DoModal before any window exists, OnInitDialog
 * copies those vectors into the list boxes, and each button moves names between the boxes. Each
 * button then rebuilds m_allocated from the allocated box. StoreModelUnits turns the resulting
 * allocated and released vectors into statements that are run together.
 */
#include "app/decision/DecisionDialogs.h"

#include <strings.h>

#include <algorithm>
#include <exception>

#include "app/decision/DecisionIds.h"
#include "app/decision/DecisionSql.h"
#include "app/resources/ProgramImages.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

using decision_sql::Quote;

// --- Report Options ---

CDlgReportOptions::CDlgReportOptions(QWidget* parent) : ui::Dialog(talvo::IDD_REPORT_OPTIONS, parent) {
  // Every change of the reliability box goes through OnReliability, which keeps the density box in
  // step with it.
  OnCommand(IDC_CONDITIONAL_RELIABILITY, [this] { OnReliability(); });
}

int CDlgReportOptions::ReportMask() const {
  // Time to replace never counts here. All three report ticks give 1+2+4+8 = 15; density ticked
  // without reliability gives 1, because density is only looked at inside the reliability branch.
  int mask = 1;
  if (m_failureRisk) mask += 2;
  if (m_conditionalReliability) {
    mask += 4;
    if (m_conditionalDensity) mask += 8;
  }
  return mask;
}

bool CDlgReportOptions::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The density box follows the reliability value the dialog opens with, which is the same rule
  // OnReliability applies later.
  if (QWidget* density = GetDlgItem(IDC_CONDITIONAL_DENSITY)) density->setEnabled(m_conditionalReliability);
  return true;
}

void CDlgReportOptions::DoDataExchange(ui::DataExchange* dx) {
  // DDX_Check works on ints, so the bools are copied into an int array, exchanged and copied back.
  // Loading leaves the members unchanged; saving takes the control states.
  int values[4] = {m_timeToReplace, m_failureRisk, m_conditionalReliability, m_conditionalDensity};
  const unsigned ids[4] = {IDC_TIME_TO_REPLACE, IDC_FAILURE_RISK, IDC_CONDITIONAL_RELIABILITY, IDC_CONDITIONAL_DENSITY};
  for (int i = 0; i < 4; ++i) ui::DDX_Check(dx, ids[i], values[i]);
  m_timeToReplace = values[0] != 0;
  m_failureRisk = values[1] != 0;
  m_conditionalReliability = values[2] != 0;
  m_conditionalDensity = values[3] != 0;
}

void CDlgReportOptions::OnReliability() {
  // The controls are read first so m_conditionalReliability holds the new tick. A density tick
  // left without reliability is cleared and written back to the control before the box is
  // disabled.
  UpdateData(true);
  if (!m_conditionalReliability && m_conditionalDensity) {
    m_conditionalDensity = false;
    UpdateData(false);
  }
  if (QWidget* density = GetDlgItem(IDC_CONDITIONAL_DENSITY)) density->setEnabled(m_conditionalReliability);
}

// --- Add To Report List, Create New Report List ---

CDlgAddToReportList::CDlgAddToReportList(QWidget* parent) : ui::Dialog(talvo::IDD_ADD_TO_REPORT_LIST, parent) {}

void CDlgAddToReportList::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Check(dx, IDC_REMOVE_FROM_OTHERS, m_removeFromOthers); }

CDlgAddNewReportList::CDlgAddNewReportList(QWidget* parent) : ui::Dialog(talvo::IDD_NEW_REPORT_LIST, parent) {}

void CDlgAddNewReportList::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_NAME, m_name); }

// --- Unit list ---

namespace {

// The index of `unit` in `list` (whole name, any case), -1 when missing.
int Find(const ui::ListBox& list, const std::string& unit) {
  // Case is ignored, and the first matching row wins.
  for (int i = 0; i < list.GetCount(); ++i)
    if (strcasecmp(list.GetText(i).c_str(), unit.c_str()) == 0) return i;
  return -1;
}

std::vector<std::string> Texts(const ui::ListBox& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
  return texts;
}

std::vector<std::string> SelectedTexts(const ui::ListBox& list) {
  std::vector<std::string> texts;
  // Texts are taken before anything is removed, because deleting rows shifts the indices that
  // GetSelItems returned; the button handlers therefore loop over these texts.
  for (int i : list.GetSelItems()) texts.push_back(list.GetText(i));
  return texts;
}

void Remove(ui::ListBox& list, const std::string& unit) {
  // Only the first matching row goes; a missing unit leaves the list as it is.
  if (const int i = Find(list, unit); i >= 0) list.DeleteString(i);
}

}  // namespace

CDecisionDlgModelUnits::CDecisionDlgModelUnits(TALVOModel* model, TLDataBase0* database, QWidget* parent)
    : ui::Dialog(talvo::IDD_MODEL_UNITS, parent), m_model(model), m_database(database) {
  OnCommand(IDC_ALLOCATE, [this] { OnAllocate(); });
  OnCommand(IDC_EXCLUDE, [this] { OnExclude(); });
  OnCommand(IDC_TAKE_FROM_OTHERS, [this] { OnTakeFromOthers(); });
  OnCommand(IDC_RELEASE_FROM_OTHERS, [this] { OnReleaseFromOthers(); });
  OnNotify(IDC_ALLOCATED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { EnableButtons(true, false, false); });
  OnNotify(IDC_UNALLOCATED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { EnableButtons(false, true, false); });
  OnNotify(IDC_OTHERS, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { EnableButtons(false, false, true); });
}

void CDecisionDlgModelUnits::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_MODEL, m_modelName); }

int CDecisionDlgModelUnits::DoModal() {
  // A name the caller set before DoModal wins; only an empty name takes the model's own name.
  if (m_modelName.empty() && m_model != nullptr) m_modelName = m_model->GetModelName();
  // ReadUnits has already shown its message when it fails. IDCANCEL without a window tells the
  // caller there is nothing to store.
  if (!ReadUnits()) return static_cast<int>(ui::IDCANCEL);
  return ui::Dialog::DoModal();
}

bool CDecisionDlgModelUnits::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_allocatedList.SubclassDlgItem(IDC_ALLOCATED, this);
  m_unallocatedList.SubclassDlgItem(IDC_UNALLOCATED, this);
  m_othersList.SubclassDlgItem(IDC_OTHERS, this);
  // m_released starts as the units of no model read by ReadUnits, so the unallocated box shows
  // them when the dialog opens.
  for (const std::string& unit : m_released) m_unallocatedList.AddString(unit);
  for (const std::string& unit : m_allocated) m_allocatedList.AddString(unit);
  for (const std::string& unit : m_others) m_othersList.AddString(unit);
  // No button works until a selection change in one list enables the buttons that belong to it.
  EnableButtons(false, false, false);
  return true;
}

bool CDecisionDlgModelUnits::ReadUnits() {
  // Without a database nothing is read or shown, and DoModal returns IDCANCEL.
  if (m_database == nullptr) return false;
  dao::Database& db = *m_database->GetDaoDatabase();
  // A marginal model's units are those of its own events table.
  const bool marginal = m_model != nullptr && m_model->GetModelName() == m_modelName && m_model->GetModelType() == 6;
  const std::string events = marginal ? "Events_MA" : "Events";
  // Each list is read on its own, so that the message names the one that
  // cannot be read; a row without a unit name is no unit.
  const auto read = [&](const char* list, const std::string& table, const std::string& sql, const char* field,
                        std::vector<std::string>& units) {
    try {
      // The vector is cleared before reading, so reading again never adds to the old names, and a
      // read that throws leaves it empty.
      units.clear();
      for (std::string& unit : decision_sql::ReadColumn(db, sql, field))
        if (!unit.empty()) units.push_back(std::move(unit));
      return true;
    } catch (const std::exception& e) {
      sys::MessageBox(sys::strprintf("Cannot read the list \"%s\" of model %s from table %s:\n%s\nThe model's units "
                                     "stay as they are.",
                                     list, m_modelName.c_str(), table.c_str(), ErrorText(e, 256).c_str()));
      return false;
    }
  };
  // With && the lists are read in order and the first failure stops the rest, so at most one
  // message is shown.
  return read("Unallocated Unit", events,
              "SELECT DISTINCT Ident FROM " + events +
                  " WHERE Ident NOT IN (SELECT UnitName FROM UnitToModel WHERE UnitName IS NOT NULL)",
              "Ident", m_released) &&
         read("Allocated Unit", "UnitToModel", "SELECT UnitName FROM UnitToModel WHERE ModelName = " + Quote(m_modelName),
              "UnitName", m_allocated) &&
         read("Units Allocated to Other Models", "UnitToModel",
              "SELECT DISTINCT UnitName FROM UnitToModel WHERE ModelName <> " + Quote(m_modelName), "UnitName",
              m_others);
}

void CDecisionDlgModelUnits::EnableButtons(bool exclude, bool allocate, bool others) {
  const struct {
    unsigned id;
    bool on;
  } buttons[] = {{IDC_EXCLUDE, exclude}, {IDC_ALLOCATE, allocate}, {IDC_TAKE_FROM_OTHERS, others},
                 {IDC_RELEASE_FROM_OTHERS, others}};
  // Controls the template lacks are skipped.
  for (const auto& b : buttons)
    if (QWidget* w = GetDlgItem(b.id)) w->setEnabled(b.on);
}

void CDecisionDlgModelUnits::AfterButton() {
  EnableButtons(false, false, false);
  // After every button m_allocated is the whole allocated box, the full list the caller stores;
  // m_released only grows here.
  m_allocated = Texts(m_allocatedList);
}

void CDecisionDlgModelUnits::OnAllocate() {
  for (const std::string& unit : SelectedTexts(m_unallocatedList)) {
    Remove(m_unallocatedList, unit);
    // A unit already in the allocated box is not added twice.
    if (Find(m_allocatedList, unit) < 0) m_allocatedList.AddString(unit);
  }
  AfterButton();
}

void CDecisionDlgModelUnits::OnExclude() {
  for (const std::string& unit : SelectedTexts(m_allocatedList)) {
    Remove(m_allocatedList, unit);
    // A unit that another model keeps only loses this model.
    if (Find(m_othersList, unit) < 0) {
      if (Find(m_unallocatedList, unit) < 0) m_unallocatedList.AddString(unit);
      m_released.push_back(unit);
    }
  }
  AfterButton();
}

void CDecisionDlgModelUnits::OnTakeFromOthers() {
  for (const std::string& unit : SelectedTexts(m_othersList)) {
    if (Find(m_allocatedList, unit) < 0) m_allocatedList.AddString(unit);
    // The unit stays in the others box and is only deselected, so it ends up shared: storing keeps
    // the other model's rows for it, because it is not released.
    m_othersList.SetSel(Find(m_othersList, unit), false);
  }
  AfterButton();
}

void CDecisionDlgModelUnits::OnReleaseFromOthers() {
  for (const std::string& unit : SelectedTexts(m_othersList)) {
    Remove(m_othersList, unit);
    if (Find(m_unallocatedList, unit) < 0) m_unallocatedList.AddString(unit);
    // Releasing also removes the unit from this model's box and records it as released, so
    // StoreModelUnits deletes the unit's rows for every model.
    m_released.push_back(unit);
    Remove(m_allocatedList, unit);
  }
  AfterButton();
}

bool StoreModelUnits(TLDataBase0& database, const std::string& model, const std::vector<std::string>& allocated,
                     const std::vector<std::string>& released) {
  // The deletes come before the inserts so the model ends with exactly the allocated rows. For
  // model M with allocated {A,B} and released {C}, the statements are: delete M's rows, delete the
  // rows whose unit is C, then insert (M,A) and (M,B).
  std::vector<std::string> statements{"DELETE FROM UnitToModel WHERE ModelName = " + Quote(model)};
  if (!released.empty()) {
    std::string in;
    // Each name is quoted and joined with commas, so released {C,D} gives Quote(C),Quote(D); with
    // no released units this statement is left out.
    for (const std::string& unit : released) in += (in.empty() ? "" : ",") + Quote(unit);
    statements.push_back("DELETE FROM UnitToModel WHERE UnitName IN (" + in + ")");
  }
  for (const std::string& unit : allocated)
    statements.push_back("INSERT INTO UnitToModel (ModelName,UnitName) VALUES(" + Quote(model) + "," + Quote(unit) + ")");
  return decision_sql::ExecuteAll(*database.GetDaoDatabase(), statements);
}

// --- Templates ---

namespace {

using namespace ui;

// Each template gives the title, the size and the font, then each control with its id, text,
// position and size in dialog units.
ResourceModule MakeModule() {
  ResourceModule m;
  m.name = "TALVO decision dialogs";
  using R = CDlgReportOptions;
  m.dialogs[talvo::IDD_REPORT_OPTIONS] = {
      "Report Options", 186, 72, 0, "MS Shell Dlg", 8,
      {{ControlKind::DefButton, IDOK, "OK", 129, 7, 50, 14},
       {ControlKind::Button, IDCANCEL, "Cancel", 129, 24, 50, 14},
       {ControlKind::CheckBox, R::IDC_TIME_TO_REPLACE, "Calculate &Time to Replace", 11, 10, 111, 8},
       {ControlKind::CheckBox, R::IDC_FAILURE_RISK, "Report &Failure Risk", 11, 24, 111, 8},
       {ControlKind::CheckBox, R::IDC_CONDITIONAL_RELIABILITY, "Report C&onditional Reliability", 11, 36, 111, 12},
       {ControlKind::CheckBox, R::IDC_CONDITIONAL_DENSITY, "Report Conditional &Density", 11, 50, 111, 12,
        cs::kDisabled}}};
  m.dialogs[talvo::IDD_ADD_TO_REPORT_LIST] = {
      "Add To Report List", 186, 87, 0, "MS Sans Serif", 8,
      {{ControlKind::Static, IDC_STATIC,
        "When adding selected units to the current report\nlist, you may decide to remove them from other\nlists, "
        "or keep them so that a unit may appear in more\nthan one list.",
        7, 7, 172, 40},
       {ControlKind::CheckBox, CDlgAddToReportList::IDC_REMOVE_FROM_OTHERS, "Remove selected items from other lists",
        7, 50, 172, 10},
       {ControlKind::DefButton, IDOK, "OK", 36, 66, 50, 14},
       {ControlKind::Button, IDCANCEL, "Cancel", 100, 66, 50, 14}}};
  m.dialogs[talvo::IDD_NEW_REPORT_LIST] = {
      "Create New Report List", 186, 63, 0, "MS Sans Serif", 8,
      {{ControlKind::Static, IDC_STATIC, "New Report List Name:", 7, 9, 172, 8},
       {ControlKind::Edit, CDlgAddNewReportList::IDC_NAME, "", 7, 21, 172, 12, cs::kBorder},
       {ControlKind::DefButton, IDOK, "OK", 36, 42, 50, 14},
       {ControlKind::Button, IDCANCEL, "Cancel", 100, 42, 50, 14}}};
  using U = CDecisionDlgModelUnits;
  // All three unit lists sort their entries and allow several selections, so AddString places a
  // name by sort order; the code therefore finds rows by text, never by position.
  constexpr unsigned list = cs::kSort | cs::kExtendedSel | cs::kVScroll | cs::kBorder;
  m.dialogs[talvo::IDD_MODEL_UNITS] = {
      "Unit List", 200, 269, 0, "MS Sans Serif", 8,
      {{ControlKind::Static, IDC_STATIC, "CBM Model", 6, 9, 37, 12, cs::kRight},
       {ControlKind::Edit, U::IDC_MODEL, "", 49, 7, 145, 12, cs::kReadOnly | cs::kBorder},
       {ControlKind::Static, IDC_STATIC, "Allocated Unit", 7, 26, 47, 9},
       {ControlKind::ListBox, U::IDC_ALLOCATED, "", 7, 38, 80, 90, list},
       {ControlKind::Button, U::IDC_EXCLUDE, "Exclude", 53, 25, 34, 11},
       {ControlKind::Button, U::IDC_ALLOCATE, "", 92, 61, 17, 14, cs::kIconButton, {}, talvo::IDI_ARROW_LEFT},
       {ControlKind::Static, IDC_STATIC, "Unallocated Unit", 114, 26, 75, 9},
       {ControlKind::ListBox, U::IDC_UNALLOCATED, "", 114, 38, 80, 90, list},
       {ControlKind::Button, U::IDC_TAKE_FROM_OTHERS, "", 32, 132, 14, 17, cs::kIconButton, {}, talvo::IDI_ARROW_UP},
       {ControlKind::Button, U::IDC_RELEASE_FROM_OTHERS, "", 143, 133, 14, 17, cs::kIconButton, {},
        talvo::IDI_ARROW_UP},
       {ControlKind::GroupBox, IDC_STATIC, "Units Allocated to Other Models", 3, 153, 195, 86},
       {ControlKind::ListBox, U::IDC_OTHERS, "", 7, 168, 187, 66, list | cs::kMultiColumn},
       {ControlKind::DefButton, IDOK, "OK", 115, 246, 50, 14},
       {ControlKind::Button, IDCANCEL, "Cancel", 34, 246, 50, 14}}};
  return m;
}

// Both objects are built during static initialisation in the order they are defined, so g_module
// exists before g_registration's constructor receives it.
const ResourceModule g_module = MakeModule();
const ResourceRegistration g_registration(g_module);

}  // namespace
