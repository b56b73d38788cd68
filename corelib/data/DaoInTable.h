#pragma once
// The input table of a model's data in a database: the model input tables
// of inspections and events, read record by record through the database
// layer.
//
// Covariate mode (an inspections table is named): one record per row of
// the inspections table, in the order Ident, HN, Date, WorkingAge,
// Precedence, with the row's number covariates as entries 4 on.  Its record
// type: F for "EF", M for "SM", s for "*ES", S for "ES" and for the last
// row of the table, I for anything else.
//
// Event mode (no inspections table): one record per history of the events
// table, from its B row to its end row (S or F after "ES" or "EF"), without
// covariates; the record's working age is the running total of the history
// lengths, so that consecutive records span one history each.
//
// Opening with a facade first has it build the model input tables when
// they are missing.  An open table owns its recordsets and any connection it opened
// itself, never the facade's.  A copy is a closed table over the same
// tables that shares nothing with its source.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "corelib/data/AInTable.h"
#include "platform/db/Variant.h"

class TLDataBase0;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

class DaoInTable : public AInTable {
 public:
  // An empty, closed table.
  DaoInTable();
  // The tables `inspections` (empty: event mode) and `events` of the
  // facade's open database.
  DaoInTable(TLDataBase0* db, const std::string& inspections, const std::string& events);
  // The same in the database file `path`, which the table opens itself.
  DaoInTable(const std::string& path, const std::string& inspections, const std::string& events);
  DaoInTable(const DaoInTable& other);
  DaoInTable& operator=(const DaoInTable& other);
  ~DaoInTable() override;

  // Opens the table with the columns of `covariates` (null: every column)
  // of which the number ones become entries 4 on; in event mode it is
  // OpenNoCovariates.  1 opened; 0 after a message, or with the message
  // "Input tables not properly defined" kept (not shown) and one error
  // when a name is missing.
  int Open(const Covar* covariates, int count) override;
  // Frees the fields, the recordsets and the table's own connection.
  void Close() override;
  // The next record: 0 delivered, -1 no more records, 1 an error (shown;
  // after a database error the table is closed).  Opens the table first
  // when it is closed.  In event mode it is ReadRecordNoCovariates.
  int ReadRecord(Progress& progress) override;
  // Covariate mode: steps back over records delivered (n <= 0) and
  // delivers the record |n| before the last one again; 1 done, 0 failed.
  int MoveBack(long n) override;

  // Bookmarks of the inspections recordset; SetBookmark reloads the
  // covariate entries from that row.
  int CanBookmark() const;
  dao::Variant GetBookmark();
  void SetBookmark(const dao::Variant& bookmark);

 protected:
  virtual int OpenNoCovariates();
  virtual int ReadRecordNoCovariates(Progress& progress);

 private:
  // Has the facade build the model input tables of its current model when
  // the tables to read (in event mode C_Events) do not exist; false after
  // "TALVO can't create working data.".
  bool RebuildMissingTables(bool eventMode);
  // Closes, checks the names, runs `open` and marks the table open; a
  // failure of `open` is shown and gives 0.
  int OpenTables(bool eventMode, const std::function<void()>& open);
  // Opens the events recordset on the B and end rows, its columns bound.
  void OpenEvents(dao::Database& db);
  // The connection: the facade's, or one of the table's own.
  dao::Database& Connect(bool own);
  // Reads the inspections row the cursor stands on into the entries.
  void LoadInspectionsRow();
  // Sets the record type of the row just read; `last` when it was the last row.
  void SetRecordType(bool last);
  void SetUnit(const std::string& ident);
  // The fields of an open table: the four leading entries, the unit
  // buffer sized for an Ident column of `identSize` characters.
  void MakeLeadingFields(long identSize);
  // Shows and keeps a message about a failed opening; closes; returns 0.
  int OpeningFailed(const std::string& error, bool eventMode);
  // Shows a failed read; closes; returns 1.
  int ReadingFailed(const std::string& error);
  // Shows the message, closes the table and returns 1 (the read failed).
  int StopReading(const std::string& message);
  // 1 simple Weibull ... 6 marginal; 0 without a facade or current model.
  unsigned char CurrentModelType() const;

  TLDataBase0* m_facade = nullptr;
  std::string m_dbPath;
  std::string m_inspectionsTable;
  std::string m_eventsTable;
  dao::Database* m_database = nullptr;
  std::unique_ptr<dao::Database> m_ownDatabase;
  std::unique_ptr<dao::Recordset> m_inspections;
  std::unique_ptr<dao::Recordset> m_events;
  long m_rowCount = 0;
  long m_rowsRead = 0;
  long m_recordsRead = 0;
  char m_oilChange[2] = {'N', '\0'};
  char m_recordType[3] = {'\0', '\0', '\0'};
  std::vector<char> m_unit;
  DBField m_iIdent, m_iHN, m_iEvent, m_iWorkingAge, m_iPrecedence;
  DBField m_eIdent, m_eHN, m_eWorkingAge, m_eEvent;
  // One per field entry; entries 4 on are bound to the covariate columns.
  std::vector<DBField> m_covariates;
  std::string m_currentIdent;
  std::string m_currentEvent;
  double m_beginAge = 0;
  double m_endAge = 0;
  double m_accumulatedAge = 0;
};
