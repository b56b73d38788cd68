/*
 * Shows and edits one unit's covariate readings on a form painted like the scheme views, with the
 * record rules inherited from DataEntryView. The template is built in code, with its value rows
 * generated by a loop, and registered under IDD at static initialization. OnInitialUpdate reads
 * the covariate names and wires the row labels and subclassed edits into a CovarValueList that
 * reads and writes m_values in place. ReadValues and ShowValues copy between m_values and
 * m_row.values.
 */
#include "corelib/views/CSchmDataEntryInsp.h"

#include <initializer_list>
#include <span>

#include <QComboBox>

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CSchmDataEntryInsp;

ui::DialogTemplate InspectionsTemplate() {
  ui::DialogTemplate t{"Inspection Data", 380, 246, ui::ds::kChild, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, V::IDC_TITLE, "Inspection Data", 10, 4, 250, 16, cs::kHidden},
      {ControlKind::Static, V::IDC_MAIN_BOX, "", 10, 26, 250, 172, cs::kHidden},
      {ControlKind::Static, V::IDC_PANEL, "", 16, 32, 150, 58, cs::kHidden},
      {ControlKind::Static, V::IDC_IDENT_LABEL, "Ident", 20, 38, 48, 10, cs::kHidden},
      {ControlKind::ComboBox, V::IDC_UNIT, "", 70, 36, 92, 80, cs::kDropDownList | cs::kVScroll},
      {ControlKind::Static, V::IDC_DATE_LABEL, "Date", 20, 56, 48, 10, cs::kHidden},
      {ControlKind::Edit, V::IDC_DATE, "", 70, 54, 92, 12, cs::kBorder},
      {ControlKind::Static, V::IDC_AGE_LABEL, "Working Age", 20, 74, 48, 10, cs::kHidden},
      {ControlKind::Edit, V::IDC_WORKING_AGE, "", 70, 72, 92, 12, cs::kBorder},
      {ControlKind::Static, V::IDC_READINGS_LABEL, "Readings", 20, 96, 140, 12, cs::kHidden},
      {ControlKind::Button, V::IDC_SAVE, "Save Readings", 172, 36, 82, 14, cs::kHidden},
      {ControlKind::Button, V::IDC_NEW, "Enter New Readings", 172, 54, 82, 14},
      {ControlKind::Button, V::IDC_DELETE, "Delete", 172, 72, 82, 14},
      {ControlKind::Static, V::IDC_NAVIGATION_BOX, "", 275, 26, 95, 100, cs::kHidden},
      {ControlKind::Button, V::IDC_FIRST, "Go To First", 283, 36, 80, 14},
      {ControlKind::Button, V::IDC_PREVIOUS, "Go To Previous", 283, 58, 80, 14},
      {ControlKind::Button, V::IDC_NEXT, "Go To Next", 283, 80, 80, 14},
      {ControlKind::Button, V::IDC_LAST, "Go To Last", 283, 102, 80, 14},
      {ControlKind::Button, V::IDC_DECISION, "Decision", 20, 222, 70, 14},
      {ControlKind::Button, V::IDC_EVENTS, "Enter Events Data", 110, 222, 100, 14},
      {ControlKind::Button, V::IDC_CLOSE, "&Close", 300, 222, 55, 14},
  };
  // Each row holds one label and one edit, 16 units apart. Row 0's edit sits at y 112 with its
  // label 2 lower at 114, and row 1's edit is at 128.
  for (int r = 0; r < CovarValueList::kRows; ++r) {
    const int y = 112 + 16 * r;
    t.controls.push_back({ControlKind::Static, V::kLabelIds[r], "", 20, y + 2, 60, 10});
    t.controls.push_back({ControlKind::Edit, V::IDC_VALUE_FIRST + r, "", 85, y, 77, 12, cs::kBorder});
  }
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB inspections data entry";
    m.dialogs[CSchmDataEntryInsp::IDD] = InspectionsTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CSchmDataEntryInsp::CSchmDataEntryInsp() : DataEntryView(IDD, DataEntryRecords::kInspections) {
  OnCommand(IDC_EVENTS, [this] { OnButtEvents(); });
  // Each handler captures its own id, so a change in the third edit reports IDC_VALUE_FIRST + 2.
  for (unsigned id = IDC_VALUE_FIRST; id < IDC_VALUE_FIRST + CovarValueList::kRows; ++id)
    OnNotify(id, ui::EN_CHANGE, [this, id](ui::NotifyInfo&) { OnChangeData(id); });
}

CSchmDataEntryInsp::~CSchmDataEntryInsp() = default;

void CSchmDataEntryInsp::OnInitialUpdate() {
  DataEntryView::OnInitialUpdate();
  const std::vector<std::string> units = UnitList();
  // Without units no value list is built. ReadValues then returns true and ShowValues does
  // nothing.
  if (units.empty()) return;
  auto* unitBox = GetDlgItemAs<QComboBox>(IDC_UNIT);
  if (!unitBox) return;
  for (const std::string& unit : units) unitBox->addItem(QString::fromStdString(unit));

  QWidget* labels[CovarValueList::kRows];
  CovarListEdit* edits[CovarValueList::kRows];
  for (int r = 0; r < CovarValueList::kRows; ++r) {
    labels[r] = GetDlgItem(kLabelIds[r]);
    // The edits are subclassed into the member m_edits, and pointers to them and to the labels are
    // gathered for the spans below.
    m_edits[r].SubclassDlgItem(IDC_VALUE_FIRST + r, GetForm());
    edits[r] = &m_edits[r];
  }
  GetTalvoModel()->GetDataBase()->GetCovariates(m_names, 4);
  // Both vectors get one zero per covariate. m_values must keep this size from here on, because
  // the list is handed its data pointer below.
  m_row.values.assign(m_names.size(), 0.0);
  m_values.assign(m_names.size(), 0.0);
  m_valueList = std::make_unique<CovarValueList>(std::span<QWidget* const, CovarValueList::kRows>(labels),
                                                 std::span<CovarListEdit* const, CovarValueList::kRows>(edits));
  m_valueList->SetNames(m_names);
  m_valueList->SetValues(m_values.data());

  // The first unit is selected only after the list exists, because ShowValues returns early
  // without it.
  unitBox->setCurrentIndex(0);
  SelectUnit(ListedUnit());
}

void CSchmDataEntryInsp::ExchangeValues(ui::DataExchange* dx) {
  // Only the working age is checked here, against the range 0 to kMaxWorkingAge.
  ui::DDV_MinMaxDouble(dx, m_row.workingAge, 0, kMaxWorkingAge);
}

bool CSchmDataEntryInsp::ReadValues() {
  if (!m_valueList) return true;
  // The list writes the edits' values into m_values. They are copied into the row even when
  // reading fails, and the result tells the caller whether it succeeded.
  const bool read = m_valueList->ReadValues();
  m_row.values = m_values;
  return read;
}

void CSchmDataEntryInsp::ShowValues() {
  if (!m_valueList || !m_records || !m_records->IsOpen()) return;
  // Copies the row's readings by position and fills the rest with 0. With three covariates and a
  // row of two values, m_values becomes {v0, v1, 0}. Row values beyond the covariate count are
  // dropped.
  for (std::size_t i = 0; i < m_values.size(); ++i) m_values[i] = i < m_row.values.size() ? m_row.values[i] : 0.0;
  // The same buffer is passed again so the list takes up its new contents.
  m_valueList->SetValues(m_values.data());
}

std::string CSchmDataEntryInsp::DeleteQuestion() const {
  return "Delete the readings of unit " + m_unit + " dated " + ui::DateText(m_row.date) + " at working age " +
         ui::GetWindowText(GetDlgItem(IDC_WORKING_AGE)) + "?";
}

void CSchmDataEntryInsp::OnButtEvents() { OpenEntryView(TALVOModel::kEventsEntry); }

void CSchmDataEntryInsp::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  Box(IDC_MAIN_BOX, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_NAVIGATION_BOX, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_DECISION, IDC_EVENTS, IDC_CLOSE}) ButtonShadow(id);
  Arrow(IDC_EVENTS, IDC_MAIN_BOX, Palette::kFlow, kLineWidth);
  Arrow(IDC_MAIN_BOX, IDC_DECISION, Palette::kFlow, kLineWidth);
  DoubleArrow(IDC_NAVIGATION_BOX, IDC_MAIN_BOX, Palette::kFlow, kLineWidth);
  Text(IDC_TITLE, kCaptionLarge, Palette::kTitle, dc, draw::DT_VCENTER);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_IDENT_LABEL, IDC_DATE_LABEL, IDC_AGE_LABEL})
    Text(id, kCaptionMedium, Palette::kHighlight, dc, draw::DT_RIGHT | draw::DT_VCENTER);
  // The readings caption is left-aligned, unlike the right-aligned field labels above it.
  Text(IDC_READINGS_LABEL, kCaptionMedium, Palette::kHighlight, dc, draw::DT_VCENTER);
  EndDraw();
}
