#pragma once
// The rows of one unit that a data-entry view shows and edits: the unit's
// events (table Events: Ident, Date, WorkingAge, Event) or its inspections
// (table Inspections: Ident, Date, WorkingAge and one column per
// covariate), in the order of date, then working age.
//
// The view shows either the current row of the unit or a new row that is
// not stored yet (a unit without rows always shows a new row): a new row
// is dated the day the view opened, at working age 0, with every reading
// 0; a new event keeps the event the view has chosen.
//
// The unit's name, the date and the working age reach SQL only as quoted
// or formatted values, never as the text the user typed.
//
// A stored row is changed or deleted only while it still holds the values
// it was shown with (the values read when a move or a reopening reached
// it, or when Show last gave them): a row another program changed, or
// deleted and put another in its place under the same key, is refused
// with dao::Exception 3197 (3167 when it is gone) and nothing is written.
//
// Database errors throw dao::Exception; the row being stored is then
// cancelled and the rows are as they were.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/OleDate.h"
#include "platform/db/Variant.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

class DataEntryRecords {
 public:
  enum Kind { kEvents, kInspections };

  // The values of one row as the view shows them.
  struct Row {
    dao::OleDate date;
    double workingAge = 0;
    std::string event;           // events only
    std::vector<double> values;  // inspections only: one per covariate
  };

  // Over the open database `db` (not owned; it outlives the records), for
  // the covariate columns `covariates` (inspections), with the date of a
  // new row `today`.
  DataEntryRecords(dao::Database& db, Kind kind, std::vector<std::string> covariates, dao::OleDate today);
  ~DataEntryRecords();
  DataEntryRecords(const DataEntryRecords&) = delete;
  DataEntryRecords& operator=(const DataEntryRecords&) = delete;

  // The statement that selects the rows of `unit`.
  std::string SelectStatement(const std::string& unit) const;
  // The find criteria of the first row dated not before `row` and not
  // below its working age.
  static std::string ReturnCriteria(const Row& row);

  // Shows the rows of `unit`: its latest row, or a new row when it has none.
  void OpenUnit(const std::string& unit);
  bool IsOpen() const;
  // The unit as its rows spell it (as OpenUnit was given it while it has
  // none): new rows are stored under it.
  const std::string& Unit() const { return m_unit; }
  const std::string& Query() const { return m_query; }
  bool IsEmpty() const;
  // Whether the shown row is a new row (always so for a unit without rows).
  bool IsNewRow() const { return m_newRow || IsEmpty(); }
  void SetNewRow(bool newRow) { m_newRow = newRow; }
  const dao::OleDate& Today() const { return m_today; }

  // The values of the shown row into `row` (a new row keeps `row.event`);
  // a stored row is shown with the values the records hold for it now.
  void Show(Row& row);
  // Stores `row` as the new row or over the current row, reopens the
  // unit's rows and moves to the first row not below it (ReturnCriteria).
  // On failure (the current row no longer as shown: 3197, 3167) nothing
  // is stored and the exception goes on.
  void Store(const Row& row);

  // The moves of the view's buttons; each shows a stored row afterwards
  // (no new row) unless the unit has none.  Previous and Next stop at the
  // first and the last row; Next from a new row shows the current row.
  void First();
  void Last();
  void Next();
  void Previous();
  // Deletes the current row (nothing for a unit without rows or while a
  // new row is shown) and shows the next row, or the last one; false when
  // the unit has no row left.  A row no longer as shown is not deleted
  // (3197, 3167).
  bool DeleteCurrent();

  // Closes the unit's rows while another part of the program works on the
  // tables, and opens them again at the first row not below `row`
  // (ReturnCriteria); the shown row stays new when it was.
  void Close();
  void ReopenAt(const Row& row);

  // Events only: a unit without events gets its first event "B" at
  // working age 0 dated today; true when that row was added.  Either way
  // the unit's events are shown afterwards.
  bool EnterUnit(const std::string& unit);

 private:
  void Reopen();
  // Takes the current row's values as the ones it is shown with (none
  // without a current row).
  void KeepShown();

  dao::Database& m_db;
  Kind m_kind;
  std::vector<std::string> m_covariates;
  dao::OleDate m_today;
  std::string m_unit;
  std::string m_query;
  std::unique_ptr<dao::Recordset> m_recordset;
  std::vector<dao::Variant> m_shown;  // the current row's values as shown, one per field
  bool m_newRow = false;
};
