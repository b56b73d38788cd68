/*
 * Shows and edits the events of one unit at a time on a form painted like the scheme views, with
 * the record rules inherited from DataEntryView. The template is built in code and registered as a
 * resource module under IDD when this file's statics are initialized. OnInitialUpdate fills the
 * event list from EventsDescription and the unit list, then shows the first unit. OnEnterNewUnit
 * adds a unit through the shared DataEntryRecords, and OnDraw paints boxes and arrows under the
 * controls.
 */
#include "corelib/views/CSchmDataEntryEvents.h"

#include <initializer_list>
#include <QComboBox>

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CSchmDataEntryEvents;

// The hidden statics are only anchors: OnDraw places the title, the boxes and the field captions
// by their rectangles. The Save button is created hidden as well.
ui::DialogTemplate EventsTemplate() {
  return {"Events Data", 380, 225, ui::ds::kChild, "MS Sans Serif", 8,
          {
              {ControlKind::Static, V::IDC_TITLE, "Events Data", 10, 4, 250, 16, cs::kHidden},
              {ControlKind::Static, V::IDC_NEW_UNIT_BOX, "", 10, 26, 250, 26, cs::kHidden},
              {ControlKind::Static, V::IDC_NEW_UNIT_LABEL, "New Ident", 16, 34, 45, 10, cs::kHidden},
              {ControlKind::Edit, V::IDC_NEW_UNIT, "", 65, 32, 115, 12, cs::kBorder},
              {ControlKind::Button, V::IDC_ENTER_UNIT, "Enter", 190, 31, 55, 14},
              {ControlKind::Static, V::IDC_MAIN_BOX, "", 10, 66, 250, 100, cs::kHidden},
              {ControlKind::Static, V::IDC_PANEL, "", 16, 72, 150, 88, cs::kHidden},
              {ControlKind::Static, V::IDC_IDENT_LABEL, "Ident", 20, 78, 48, 10, cs::kHidden},
              {ControlKind::ComboBox, V::IDC_UNIT, "", 70, 76, 92, 80, cs::kDropDownList | cs::kVScroll},
              {ControlKind::Static, V::IDC_DATE_LABEL, "Date", 20, 96, 48, 10, cs::kHidden},
              {ControlKind::Edit, V::IDC_DATE, "", 70, 94, 92, 12, cs::kBorder},
              {ControlKind::Static, V::IDC_AGE_LABEL, "Working Age", 20, 114, 48, 10, cs::kHidden},
              {ControlKind::Edit, V::IDC_WORKING_AGE, "", 70, 112, 92, 12, cs::kBorder},
              {ControlKind::Static, V::IDC_EVENT_LABEL, "Event", 20, 132, 48, 10, cs::kHidden},
              {ControlKind::ComboBox, V::IDC_EVENT, "", 70, 130, 92, 80, cs::kDropDownList | cs::kVScroll},
              {ControlKind::Button, V::IDC_SAVE, "Save Event Data", 172, 76, 82, 14, cs::kHidden},
              {ControlKind::Button, V::IDC_NEW, "Enter New Event", 172, 94, 82, 14},
              {ControlKind::Button, V::IDC_DELETE, "Delete", 172, 112, 82, 14},
              {ControlKind::Static, V::IDC_NAVIGATION_BOX, "", 275, 66, 95, 100, cs::kHidden},
              {ControlKind::Button, V::IDC_FIRST, "Go To First", 283, 76, 80, 14},
              {ControlKind::Button, V::IDC_PREVIOUS, "Go To Previous", 283, 98, 80, 14},
              {ControlKind::Button, V::IDC_NEXT, "Go To Next", 283, 120, 80, 14},
              {ControlKind::Button, V::IDC_LAST, "Go To Last", 283, 142, 80, 14},
              {ControlKind::Button, V::IDC_DECISION, "Decision", 20, 190, 70, 14},
              {ControlKind::Button, V::IDC_INSPECTIONS, "Enter Inspections Data", 110, 190, 100, 14},
              {ControlKind::Button, V::IDC_CLOSE, "Close", 300, 190, 55, 14},
          }};
}

const ui::ResourceModule& Module() {
  // The lambda builds the module once, on the first call, and the module is kept for the program's
  // life.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB events data entry";
    m.dialogs[CSchmDataEntryEvents::IDD] = EventsTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CSchmDataEntryEvents::CSchmDataEntryEvents() : DataEntryView(IDD, DataEntryRecords::kEvents) {
  // These are the commands the base does not map. A new selection in the event list reports a
  // change of IDC_EVENT through OnChangeData.
  OnCommand(IDC_ENTER_UNIT, [this] { OnEnterNewUnit(); });
  OnCommand(IDC_INSPECTIONS, [this] { OnEnterInspections(); });
  OnNotify(IDC_EVENT, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnChangeData(IDC_EVENT); });
}

void CSchmDataEntryEvents::OnInitialUpdate() {
  DataEntryView::OnInitialUpdate();
  TALVOModel* model = GetTalvoModel();
  // Without a model or a database, both lists stay empty and no unit is shown.
  if (!model || !model->GetDataBase()) return;
  // The events come first: a database without units still gets its first
  // unit here, with its events.
  auto* eventBox = GetDlgItemAs<QComboBox>(IDC_EVENT);
  // The query runs under Guarded, and its result is not checked here. The count test below is what
  // reports an empty list.
  Guarded([&] {
    const auto rs =
        model->GetDataBase()->GetDaoDatabase()->OpenRecordset("SELECT DISTINCT EventName FROM EventsDescription");
    for (; !rs->IsEOF(); rs->MoveNext())
      if (eventBox) eventBox->addItem(QString::fromStdString(rs->GetFieldValue(0).AsString()));
  });
  if (!eventBox || eventBox->count() == 0) sys::MessageBox("There is no event in the 'EventsDescription' table.");
  else eventBox->setCurrentIndex(0);
  // The row's event starts as the first listed name, or empty when there is none, so the exchange
  // and DeleteQuestion have a value before any unit is selected.
  m_row.event = eventBox && eventBox->count() ? eventBox->itemText(0).toStdString() : std::string();

  const std::vector<std::string> units = UnitList();
  auto* unitBox = GetDlgItemAs<QComboBox>(IDC_UNIT);
  // With no unit to select, the form is written as it stands and the method stops before
  // SelectUnit.
  if (units.empty() || !unitBox) {
    WriteControls();
    return;
  }
  for (const std::string& unit : units) unitBox->addItem(QString::fromStdString(unit));
  unitBox->setCurrentIndex(0);
  SelectUnit(ListedUnit());
}

void CSchmDataEntryEvents::ExchangeValues(ui::DataExchange* dx) {
  ui::DDX_CBString(dx, IDC_EVENT, m_row.event);
}

std::string CSchmDataEntryEvents::DeleteQuestion() const {
  // The working age is quoted as its edit shows it, not from m_row, so the question repeats what
  // is on screen.
  return "Delete the event " + m_row.event + " of unit " + m_unit + " dated " + ui::DateText(m_row.date) +
         " at working age " + ui::GetWindowText(GetDlgItem(IDC_WORKING_AGE)) + "?";
}

void CSchmDataEntryEvents::OnEnterNewUnit() {
  RefreshModel();
  // For example, "  P-7 " becomes "P-7", and a name of only blanks becomes empty, so the method
  // returns.
  const std::string name = QString::fromStdString(ui::GetWindowText(GetDlgItem(IDC_NEW_UNIT))).trimmed().toStdString();
  TLDataBase0* db = GetTalvoModel() ? GetTalvoModel()->GetDataBase() : nullptr;
  if (name.empty() || !db) return;

  // The records set is made on first use, with no covariates and m_today.
  if (!m_records)
    m_records = std::make_unique<DataEntryRecords>(*db->GetDaoDatabase(), DataEntryRecords::kEvents,
                                                   std::vector<std::string>{}, m_today);
  if (!Guarded([&] { m_records->EnterUnit(name); })) {
    // Nothing was added: the unit shown before shows again.
    SelectUnit(m_unit);
    return;
  }
  // The unit name is taken back from the records set rather than from the edit.
  m_unit = m_records->Unit();
  auto* box = GetDlgItemAs<QComboBox>(IDC_UNIT);
  if (box) {
    // MatchFixedString compares without regard to case, so "pump" finds an existing "PUMP" entry
    // instead of adding a second one.
    int index = box->findText(QString::fromStdString(m_unit), Qt::MatchFixedString);
    if (index < 0) {
      box->addItem(QString::fromStdString(m_unit));
      // A new unit is appended at the end of the list, not sorted into it.
      index = box->count() - 1;
    }
    box->setCurrentIndex(index);
  }
  WriteControls();
  // Once the new unit's row is written, the changed state is cleared with 0.
  SetDataChanged(0);
}

void CSchmDataEntryEvents::OnEnterInspections() { OpenEntryView(TALVOModel::kInspectionsEntry); }

void CSchmDataEntryEvents::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  Box(IDC_NEW_UNIT_BOX, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_MAIN_BOX, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_NAVIGATION_BOX, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  // The boxes are painted first, so the shadows, arrows and captions lie on top of them.
  for (const unsigned id : std::initializer_list<unsigned>{IDC_DECISION, IDC_INSPECTIONS, IDC_CLOSE}) ButtonShadow(id);
  Arrow(IDC_NEW_UNIT_BOX, IDC_MAIN_BOX, Palette::kFlow, kLineWidth);
  Arrow(IDC_MAIN_BOX, IDC_DECISION, Palette::kFlow, kLineWidth);
  Arrow(IDC_MAIN_BOX, IDC_INSPECTIONS, Palette::kFlow, kLineWidth);
  DoubleArrow(IDC_NAVIGATION_BOX, IDC_MAIN_BOX, Palette::kFlow, kLineWidth);
  // The title is left-aligned at full control height. The field labels below are right-aligned
  // against their edits and combos.
  Text(IDC_TITLE, kCaptionLarge, Palette::kTitle, dc, draw::DT_VCENTER);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_NEW_UNIT_LABEL, IDC_IDENT_LABEL, IDC_DATE_LABEL, IDC_AGE_LABEL, IDC_EVENT_LABEL})
    Text(id, kCaptionMedium, Palette::kHighlight, dc, draw::DT_RIGHT | draw::DT_VCENTER);
  EndDraw();
}
