/*
 * Steps through and edits one unit's rows of Events or Inspections in a dynaset for a data-entry
 * view. OpenUnit must come first: it builds and opens the query and lands on the last row, or on a
 * new row when the unit has none. Navigation copies the current row's values into m_shown, which
 * Store and DeleteCurrent pass to Edit and Delete. After Store, the query is reopened and
 * positioned back on the written row with ReturnCriteria.
 */
#include "corelib/views/DataEntryRecords.h"

#include <utility>

#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/sys/Format.h"

namespace {

// Null or empty working ages and covariates read as 0.
double NumberOrZero(const dao::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0.0 : value.AsDouble(); }

}  // namespace

DataEntryRecords::DataEntryRecords(dao::Database& db, Kind kind, std::vector<std::string> covariates,
                                   dao::OleDate today)
    : m_db(db), m_kind(kind), m_covariates(std::move(covariates)), m_today(today) {}

DataEntryRecords::~DataEntryRecords() = default;

std::string DataEntryRecords::SelectStatement(const std::string& unit) const {
  // Events selects only its four columns; Inspections selects all, and Show reads its covariates
  // by name from them.
  if (m_kind == kEvents)
    return "SELECT Ident,WorkingAge,[Date],Event FROM Events WHERE (Ident = " + dao::QuoteValue(unit) +
           ") ORDER BY Date,WorkingAge";
  return "SELECT * FROM Inspections WHERE Ident = " + dao::QuoteValue(unit) + " ORDER BY Date,WorkingAge";
}

std::string DataEntryRecords::ReturnCriteria(const Row& row) {
  // Jet reads a date literal as month/day/year; seconds are the finest
  // part a date of the view can have.
  return "[Date]>=#" + row.date.Format("%m/%d/%Y %H:%M:%S") + "# AND [WorkingAge]>=" +
         sys::strprintf("%.17g", row.workingAge);
}

bool DataEntryRecords::IsOpen() const { return m_recordset && m_recordset->IsOpen(); }

bool DataEntryRecords::IsEmpty() const { return !IsOpen() || (m_recordset->IsBOF() && m_recordset->IsEOF()); }

// The first call creates the recordset; later calls close and reopen the same object with the
// stored query.
void DataEntryRecords::Reopen() {
  if (m_recordset) m_recordset->Close();
  else m_recordset = std::make_unique<dao::Recordset>(m_db);
  m_recordset->Open(dao::dbOpenDynaset, m_query);
}

void DataEntryRecords::KeepShown() {
  m_shown.clear();
  // Without a current row, m_shown stays empty.
  if (IsEmpty() || m_recordset->IsBOF() || m_recordset->IsEOF()) return;
  dao::Recordset& rs = *m_recordset;
  const int fields = rs.GetFieldCount();
  m_shown.reserve(static_cast<std::size_t>(fields));
  for (int i = 0; i < fields; ++i) m_shown.push_back(rs.GetFieldValue(i));
}

void DataEntryRecords::OpenUnit(const std::string& unit) {
  m_recordset.reset();
  m_shown.clear();
  m_unit = unit;
  m_query = SelectStatement(unit);
  Reopen();
  // A unit with no rows starts on a new row; otherwise its last row is current.
  m_newRow = IsEmpty();
  if (m_newRow) return;
  m_recordset->MoveLast();
  KeepShown();
  // Idents compare without regard to case: a unit named in another case is
  // the stored one, and its rows keep the stored spelling.
  m_unit = m_recordset->GetFieldValue("Ident").AsString();
}

void DataEntryRecords::Show(Row& row) {
  if (IsNewRow()) {
    row.date = m_today;
    row.workingAge = 0;
    row.values.assign(m_covariates.size(), 0.0);
    return;
  }
  KeepShown();
  dao::Recordset& rs = *m_recordset;
  row.date = rs.GetFieldValue("Date").AsDate();
  row.workingAge = NumberOrZero(rs.GetFieldValue("WorkingAge"));
  if (m_kind == kEvents) row.event = rs.GetFieldValue("Event").AsString();
  row.values.clear();
  for (const std::string& name : m_covariates) row.values.push_back(NumberOrZero(rs.GetFieldValue(name)));
}

void DataEntryRecords::Store(const Row& row) {
  if (!IsOpen()) return;
  dao::Recordset& rs = *m_recordset;
  const bool add = IsNewRow();
  try {
    if (add) rs.AddNew();
    else rs.Edit(m_shown);  // written only while the row holds what the view showed
    rs.SetFieldValue("Ident", dao::Variant(m_unit));
    rs.SetFieldValue("WorkingAge", dao::Variant(row.workingAge));
    rs.SetFieldValue("Date", dao::Variant(row.date));
    if (m_kind == kEvents) rs.SetFieldValue("Event", dao::Variant(row.event));
    for (std::size_t i = 0; i < m_covariates.size() && i < row.values.size(); ++i)
      rs.SetFieldValue(m_covariates[i], dao::Variant(row.values[i]));
    rs.Update();
  } catch (...) {
    // Any failure cancels the pending edit and rethrows, so m_newRow and the position are left as
    // they were.
    if (rs.GetEditMode() != dao::Recordset::dbEditNone) rs.CancelUpdate();
    throw;
  }
  m_newRow = false;
  ReopenAt(row);
}

void DataEntryRecords::Close() {
  if (IsOpen()) m_recordset->Close();
}

void DataEntryRecords::ReopenAt(const Row& row) {
  if (!m_recordset) return;
  Reopen();
  // Rows are ordered by date and age, so the first row with both at least the written ones is the
  // written row, or an earlier row with the same date and age.
  if (!IsEmpty()) m_recordset->FindFirst(ReturnCriteria(row));
  KeepShown();
}

void DataEntryRecords::First() {
  if (IsEmpty()) return;
  m_newRow = false;
  m_recordset->MoveFirst();
  KeepShown();
}

void DataEntryRecords::Last() {
  if (IsEmpty()) return;
  m_newRow = false;
  m_recordset->MoveLast();
  KeepShown();
}

void DataEntryRecords::Next() {
  if (IsEmpty()) return;
  // From a new row, Next only returns to the recordset's current row, without moving it.
  if (m_newRow) {
    m_newRow = false;
    return;
  }
  m_recordset->MoveNext();
  if (m_recordset->IsEOF()) m_recordset->MoveLast();
  KeepShown();
}

void DataEntryRecords::Previous() {
  m_newRow = false;
  if (IsEmpty()) return;
  m_recordset->MovePrev();
  if (m_recordset->IsBOF()) m_recordset->MoveFirst();
  KeepShown();
}

bool DataEntryRecords::DeleteCurrent() {
  if (IsEmpty()) return false;
  // An unsaved new row has nothing to delete, and true is returned.
  if (m_newRow) return true;
  dao::Recordset& rs = *m_recordset;
  rs.Delete(m_shown);
  rs.MoveNext();
  if (rs.IsEOF()) rs.MoveLast();
  KeepShown();
  // False once the unit has no rows left.
  return !IsEmpty();
}

bool DataEntryRecords::EnterUnit(const std::string& unit) {
  OpenUnit(unit);
  // A unit that already has rows is only opened (false). Otherwise a first row dated today at age
  // 0 is stored, with event "B" for the Events kind.
  if (!IsEmpty()) return false;
  Row first;
  first.date = m_today;
  first.workingAge = 0;
  first.event = "B";
  Store(first);
  return true;
}
