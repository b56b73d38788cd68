/*
 * Drives the data-entry form over DataEntryRecords. The constructor binds each button and the unit
 * list to a handler. SelectUnit creates the records for the first unit and opens each unit after
 * that. WriteControls and ReadControls carry the shown row between the records, m_row and the
 * controls. Every database call runs inside Guarded, which turns a dao::Exception into a message
 * box and a false result. SetDataChanged keeps the save and delete buttons in step with
 * m_dataChanged, and m_writing keeps the view's own writes from counting as user edits.
 */
#include "corelib/views/DataEntryView.h"

#include <initializer_list>
#include <QComboBox>
#include <QLineEdit>

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/UnitHistories.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"

namespace {

// Rebuilds the current moment from its year, month and day alone, so a new row's date carries no
// time of day.
dao::OleDate Today() {
  const dao::OleDate now = dao::OleDate::Now();
  return dao::OleDate(now.GetYear(), now.GetMonth(), now.GetDay());
}

}  // namespace

// Only event views set m_newRowMovesToLast, so OnButtNew moves an events unit to its last row
// before it shows a new row.
DataEntryView::DataEntryView(unsigned templateId, DataEntryRecords::Kind kind)
    : CSchemeGeneral(templateId), m_today(Today()), m_kind(kind),
      m_newRowMovesToLast(kind == DataEntryRecords::kEvents) {
  // The form has a date before any unit is selected.
  m_row.date = m_today;
  OnCommand(IDC_SAVE, [this] { OnButtSave(); });
  OnCommand(IDC_NEW, [this] { OnButtNew(); });
  OnCommand(IDC_FIRST, [this] { OnButtFirst(); });
  OnCommand(IDC_LAST, [this] { OnButtLast(); });
  OnCommand(IDC_NEXT, [this] { OnButtNext(); });
  OnCommand(IDC_PREVIOUS, [this] { OnButtPrev(); });
  OnCommand(IDC_DELETE, [this] { OnButtDel(); });
  OnCommand(IDC_DECISION, [this] { OnButtDecision(); });
  OnCommand(IDC_CLOSE, [this] { OnClose(); });
  OnNotify(IDC_UNIT, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnSelchangeCombo(); });
  for (const unsigned id : std::initializer_list<unsigned>{IDC_DATE, IDC_WORKING_AGE})
    OnNotify(id, ui::EN_CHANGE, [this, id](ui::NotifyInfo&) { OnChangeData(id); });
}

DataEntryView::~DataEntryView() = default;

// Only dao::Exception is caught; any other exception leaves this call. The false result lets
// callers skip their follow-up steps.
bool DataEntryView::Guarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.text(), sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
}

// The list is empty without a model or database, and also when IdentsList yields nothing or throws
// (the error is then shown).
std::vector<std::string> DataEntryView::UnitList() {
  std::vector<std::string> units;
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = model ? model->GetDataBase() : nullptr;
  if (!db) return units;
  Guarded([&] {
    if (const auto listed = unit_histories::IdentsList(*db, nullptr, false)) units = *listed;
  });
  return units;
}

void DataEntryView::OnInitialUpdate() {
  CSchemeGeneral::OnInitialUpdate();
  m_saveRequested = 0;
  SetDataChanged(0);
}

// Any nonzero `changed` gives the discard caption, but the save button shows only for exactly 1.
// The save caption is set only while changed, because the button is hidden otherwise.
void DataEntryView::SetDataChanged(int changed) {
  m_dataChanged = changed;
  const bool newRow = m_records && m_records->IsNewRow();
  SetCaption(IDC_DELETE, changed ? "Discard Changes" : "Delete");
  if (changed) SetCaption(IDC_SAVE, newRow ? "Save New Data" : "Update Data");
  if (QWidget* save = GetDlgItem(IDC_SAVE)) save->setVisible(changed == 1);
}

void DataEntryView::OnChangeData(unsigned id) {
  // WriteControls sets m_writing while it fills the controls, so those writes never mark the data
  // changed.
  if (m_writing) return;
  // Paging the readings rewrites the edits: only what the user typed counts.
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)); edit && !edit->isModified()) return;
  SetDataChanged(1);
}

void DataEntryView::DoDataExchange(ui::DataExchange* dx) {
  CSchemeGeneral::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_DATE, m_row.date);
  ui::DDX_Text(dx, IDC_WORKING_AGE, m_row.workingAge);
  ExchangeValues(dx);
}

// Reads in two stages: the data exchange, where a refused date or number fails UpdateData, and
// then the derived ReadValues. Without open records or a pending save the values are only kept. If
// Store fails, the changed state stays set so the user can retry or discard.
bool DataEntryView::ReadControls() {
  if (!UpdateData(true) || !ReadValues()) return false;
  if (!m_records || !m_records->IsOpen() || !m_saveRequested) {
    SetDataChanged(0);
    return true;
  }
  if (!Guarded([this] { m_records->Store(m_row); })) return false;
  SetDataChanged(0);
  return true;
}

void DataEntryView::WriteControls() {
  // m_row is refreshed from the records first; if that throws, the controls keep what they show.
  if (m_records && m_records->IsOpen() && !Guarded([this] { m_records->Show(m_row); })) return;
  m_writing = true;
  UpdateData(false);
  ShowValues();
  // Clearing every modified flag means that only keystrokes after this write count in
  // OnChangeData.
  for (QLineEdit* edit : GetForm()->findChildren<QLineEdit*>()) edit->setModified(false);
  m_writing = false;
}

std::string DataEntryView::ListedUnit() const {
  auto* box = GetDlgItemAs<QComboBox>(IDC_UNIT);
  // Index -1 means no selection, so "" is returned and SelectUnit drops the records.
  return box && box->currentIndex() >= 0 ? box->currentText().toStdString() : std::string();
}

void DataEntryView::SelectUnit(const std::string& unit) {
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = model ? model->GetDataBase() : nullptr;
  m_unit = unit;
  if (!db || unit.empty()) {
    // No unit to show (none is listed): nothing can be entered.
    m_records.reset();
    return;
  }
  // The records are made once, with the view's kind, covariates and today, and reused; later units
  // only call OpenUnit. Without them each button handler that needs records returns early.
  if (!m_records)
    m_records = std::make_unique<DataEntryRecords>(*db->GetDaoDatabase(), m_kind, Covariates(), m_today);
  // When OpenUnit fails, the error is shown and the form is still rewritten and marked unchanged.
  Guarded([&] { m_records->OpenUnit(unit); });
  WriteControls();
  SetDataChanged(0);
}

void DataEntryView::OnSelchangeCombo() {
  RefreshModel();
  m_saveRequested = 0;
  SelectUnit(ListedUnit());
}

void DataEntryView::OnButtSave() {
  if (!m_records) return;
  m_saveRequested = 1;
  ReadControls();
  m_saveRequested = 0;
}

void DataEntryView::OnButtNew() {
  if (!m_records || !m_records->IsOpen()) return;
  // Last runs before SetNewRow so the new row follows the unit's last row. SetDataChanged(1) then
  // captions save "Save New Data".
  if (m_newRowMovesToLast) Guarded([this] { m_records->Last(); });
  m_records->SetNewRow(true);
  WriteControls();
  SetDataChanged(1);
}

// A member-function pointer lets the four move buttons share one path. A failed move is shown, and
// the controls are still rewritten, which drops any unsaved edits.
void DataEntryView::Move(void (DataEntryRecords::*move)()) {
  if (!m_records || m_records->IsEmpty()) return;
  Guarded([&] { (m_records.get()->*move)(); });
  WriteControls();
  SetDataChanged(0);
}

void DataEntryView::OnButtFirst() { Move(&DataEntryRecords::First); }

void DataEntryView::OnButtLast() { Move(&DataEntryRecords::Last); }

void DataEntryView::OnButtNext() { Move(&DataEntryRecords::Next); }

void DataEntryView::OnButtPrev() { Move(&DataEntryRecords::Previous); }

void DataEntryView::OnButtDel() {
  if (!m_records) return;
  if (m_dataChanged) {
    // Discard: a new row gives way to the unit's last row.
    if (m_records->IsNewRow() && !m_records->IsEmpty()) Guarded([this] { m_records->Last(); });
    // A unit without rows stays on a new row anyway, through IsEmpty.
    m_records->SetNewRow(false);
    WriteControls();
    SetDataChanged(0);
    return;
  }
  // A new row with no changes has nothing stored to delete.
  if (m_records->IsNewRow()) return;
  if (sys::MessageBox(DeleteQuestion(), sys::MB_YESNO | sys::MB_ICONQUESTION) != sys::IDYES) return;
  bool rowsLeft = true;
  if (!Guarded([&] { rowsLeft = m_records->DeleteCurrent(); })) return;
  // DeleteCurrent has already moved to the next row or the last one; writing shows it.
  if (rowsLeft) {
    WriteControls();
    return;
  }
  // The unit has no row left: the first unit of the list shows.
  auto* box = GetDlgItemAs<QComboBox>(IDC_UNIT);
  if (!box) return;
  // Only event views drop the unit from the list, which UnitList builds from table Events;
  // inspection views keep it listed.
  if (m_kind == DataEntryRecords::kEvents) box->removeItem(box->currentIndex());
  // An emptied list selects -1, so ListedUnit gives "" and SelectUnit resets the records.
  box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  SelectUnit(ListedUnit());
}

void DataEntryView::OnButtDecision() {
  if (!m_records || m_unit.empty()) return;
  // The decision rebuilds tables that the unit's open rows would hold.
  m_records->Close();
  ReportOnDecision(m_unit.c_str(), -1);
  // ReopenAt returns to the row the form last held (ReturnCriteria) and keeps a new row new.
  Guarded([this] { m_records->ReopenAt(m_row); });
}

void DataEntryView::OpenEntryView(int slot) {
  // RefreshModel runs before the model makes the view of the given template slot.
  RefreshModel();
  if (TALVOModel* model = GetTalvoModel())
    model->CreateSchemeView(model->GetViewTemplate(static_cast<TALVOModel::ViewTemplate>(slot)));
}

void DataEntryView::OnClose() {
  if (ui::ChildFrame* frame = GetParentFrame()) frame->DestroyWindow();
}
