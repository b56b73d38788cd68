/*
 * Reads a model's input data from database tables through the dao layer and hands it out record by
 * record in the field entries that AInTable callers read. Open, or OpenNoCovariates in event mode,
 * may first have the facade rebuild missing tables. OpenTables then runs the mode's opening steps
 * inside one error handler that turns database failures into shown messages. Opening binds DBField
 * readers to recordset columns, sizes m_fields and m_covariates in step and stores the row total
 * for progress. ReadRecord advances the cursor, MoveBack and the bookmark members move it
 * elsewhere, and Close releases everything, so a later ReadRecord opens the table again.
 */
#include "corelib/data/DaoInTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "common/ExceptionReport.h"
#include "corelib/data/Covar.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/Progress.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr const char* kNotDefined = "Input tables not properly defined";
constexpr const char* kModelTableMissing =
    "Some model input table is missing.\r\nSelect 'Create Model Input Tables' form the\r\n"
    "'Modeling' menu and retry this operation.";
constexpr const char* kModelTableInvalid =
    "Some model input table is not valid.\r\nSelect 'Create Model Input Tables' form the\r\n"
    "'Modeling' menu and retry this operation.";

// Case-insensitive substring test: true when `name` occurs anywhere in `text`, each character
// compared after tolower on its unsigned value, so "C_EVENTS" is found by "c_events".
bool Mentions(const std::string& text, std::string_view name) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::search(text.begin(), text.end(), name.begin(), name.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The first `length` bytes of `text`, or all of it when it is shorter; this caps database error
// texts at 512 bytes in the messages shown.
std::string Cut(const std::string& text, size_t length) { return text.substr(0, length); }

// Columns of the inspections table that are no covariates, whatever their type.
bool IsFixedColumn(const std::string& name) {
  for (const char* fixed : {"Ident", "WorkingAge", "HN", "Precedence", "Error"})
    if (dao::SameName(name, fixed)) return true;
  return false;
}

// Only these four numeric column types can become covariate entries; Open skips columns of any
// other type.
bool IsNumberType(int type) {
  return type == dao::dbInteger || type == dao::dbLong || type == dao::dbSingle || type == dao::dbDouble;
}

// An empty recordset (both EOF and BOF) gives 0 without moving; otherwise the count is read on the
// last row and the cursor is put back on the first, so reading afterwards starts from the top.
long CountRows(dao::Recordset& rs) {
  if (rs.IsEOF() && rs.IsBOF()) return 0;
  rs.MoveLast();
  const long count = rs.GetRecordCount();
  rs.MoveFirst();
  return count;
}

// The number a statement counts.
long CountOf(dao::Database& db, const std::string& count) {
  // Reads the first column of the statement's result row as a double and truncates it to long.
  const auto rs = db.OpenRecordset(count, dao::dbOpenSnapshot);
  return static_cast<long>(rs->GetFieldValue(0).AsDouble());
}

void Report(const std::string& text) { sys::MessageBox(text, sys::MB_OK); }

}  // namespace

DaoInTable::DaoInTable() = default;

DaoInTable::DaoInTable(TLDataBase0* db, const std::string& inspections, const std::string& events)
    : m_facade(db), m_inspectionsTable(inspections), m_eventsTable(events) {
  // The path comes from the facade's connection, so that Connect(true) and the messages can use
  // it; without an open connection it stays empty, and opening then reports the tables as not
  // defined.
  if (db != nullptr && db->GetDaoDatabase() != nullptr) m_dbPath = db->GetDaoDatabase()->GetName();
}

DaoInTable::DaoInTable(const std::string& path, const std::string& inspections, const std::string& events)
    : m_dbPath(path), m_inspectionsTable(inspections), m_eventsTable(events) {}

// Only the facade, path and table names are copied; recordsets, fields and connections are not, so
// the copy starts closed.
DaoInTable::DaoInTable(const DaoInTable& other)
    : AInTable(),
      m_facade(other.m_facade),
      m_dbPath(other.m_dbPath),
      m_inspectionsTable(other.m_inspectionsTable),
      m_eventsTable(other.m_eventsTable) {}

DaoInTable& DaoInTable::operator=(const DaoInTable& other) {
  if (this == &other) return *this;
  // Closing before taking the other's names releases this table's recordsets and own connection,
  // which belong to the old tables.
  Close();
  m_facade = other.m_facade;
  m_dbPath = other.m_dbPath;
  m_inspectionsTable = other.m_inspectionsTable;
  m_eventsTable = other.m_eventsTable;
  return *this;
}

DaoInTable::~DaoInTable() { Close(); }

unsigned char DaoInTable::CurrentModelType() const {
  // With kModelTypeNone, Open treats a Null covariate as missing rather than as 0.
  if (m_facade == nullptr || m_facade->Model() == nullptr) return kModelTypeNone;
  return m_facade->Model()->GetModelType();
}

void DaoInTable::Close() {
  // The recordsets are reset before m_ownDatabase, so they are released before the connection they
  // were opened on; the null m_database is what the read members test to reopen a closed table.
  m_covariates.clear();
  m_inspections.reset();
  m_events.reset();
  m_database = nullptr;
  m_ownDatabase.reset();  // closes the table's own connection
  m_fields.clear();
  m_fieldCount = 0;
  m_errorCount = 0;
  m_open = 0;
}

dao::Database& DaoInTable::Connect(bool own) {
  // The facade's connection is borrowed only when `own` is false and it is open; otherwise a new
  // connection to m_dbPath is opened and kept in m_ownDatabase, replacing any earlier one.
  if (!own && m_facade != nullptr && m_facade->GetDaoDatabase() != nullptr && m_facade->GetDaoDatabase()->IsOpen()) {
    m_database = m_facade->GetDaoDatabase();
  } else {
    m_ownDatabase = std::make_unique<dao::Database>();
    m_ownDatabase->Open(m_dbPath, false, false, "");
    m_database = m_ownDatabase.get();
  }
  return *m_database;
}

void DaoInTable::MakeLeadingFields(long identSize) {
  // One extra byte keeps the unit text terminated, and a negative size counts as 0: an Ident size
  // of 10 gives an 11-byte buffer and a field size of 11.
  m_unit.assign(static_cast<size_t>(std::max(identSize, 0L)) + 1, '\0');
  m_recordType[0] = m_recordType[1] = '\0';
  // Entry 1, the working age, keeps the default type and gets its number on each read; entries 0,
  // 2 and 3 point into member buffers, which therefore must keep their storage while the fields
  // are in use.
  m_fields.assign(4, ATabField_tag{});
  m_fields[0].name = "Record Type";
  m_fields[0].type = kFieldText;
  m_fields[0].size = 3;
  m_fields[0].value.text = m_recordType;
  m_fields[1].name = "Working Age";
  m_fields[1].size = 8;
  m_fields[2].name = "Oil Change";
  m_fields[2].type = kFieldText;
  m_fields[2].size = 2;
  m_fields[2].value.text = m_oilChange;
  m_fields[3].name = "Unit ID";
  m_fields[3].type = kFieldText;
  m_fields[3].size = static_cast<int>(m_unit.size());
  m_fields[3].value.text = m_unit.data();
  // Four placeholder readers keep m_covariates aligned with m_fields, so from index 4 on reader i
  // feeds entry i.
  m_covariates.assign(4, DBField());
  m_fieldCount = 4;
}

int DaoInTable::OpeningFailed(const std::string& error, bool eventMode) {
  bool modelTable = false;
  // Decides whether the error names a model input table; in event mode only the two C_ names
  // count. When one is named, the message asks for the tables to be rebuilt instead of showing the
  // raw error.
  for (const char* name : {"C_Inspections", "CM_Inspections", "CMI_Inspections", "C_Events", "CM_Events", "CMI_Events"}) {
    const bool eventModeName = std::string_view(name) == "C_Inspections" || std::string_view(name) == "C_Events";
    if ((!eventMode || eventModeName) && Mentions(error, name)) modelTable = true;
  }
  m_message = "Can't read input data from database " + m_dbPath + "\r\n" +
              (modelTable ? std::string(kModelTableMissing) : Cut(error, 512));
  Report(m_message);
  Close();
  return 0;
}

int DaoInTable::ReadingFailed(const std::string& error) {
  // Reports where the read failed, as in "Record 51 of 200", from the counters the read members
  // raise before reading.
  m_message = sys::strprintf("Can't read input data from database %s\r\nRecord %ld of %ld\r\n%s", m_dbPath.c_str(),
                             m_rowsRead, m_rowCount, Cut(error, 512).c_str());
  return StopReading(m_message);
}

int DaoInTable::StopReading(const std::string& message) {
  Report(message);
  Close();
  return 1;
}

bool DaoInTable::RebuildMissingTables(bool eventMode) {
  // Tables not properly named are reported by the opening itself.
  if (m_facade == nullptr || m_dbPath.empty() || m_eventsTable.empty()) return true;
  bool built = true;
  try {
    // Event mode checks only C_Events, not m_eventsTable; covariate mode needs both named tables.
    const bool present = eventMode ? m_facade->ExistsTable("C_Events")
                                   : m_facade->ExistsTable(m_inspectionsTable) && m_facade->ExistsTable(m_eventsTable);
    if (present) return true;
    // The preparing-data window shows only while the tables are built and ends when `wait` leaves
    // scope, also when an exception is thrown.
    PreparingDataWindow wait;
    built = eventMode ? m_facade->CreateTableCEvents(CurrentModelType(), true)
                      : m_facade->CreateModelTables(CurrentModelType());
  } catch (const std::exception& e) {
    ReportError(e);
    built = false;
  }
  // Both a false result and an exception end here, so the failure is shown once.
  if (!built) Report("TALVO can't create working data.");
  return built;
}

int DaoInTable::OpenTables(bool eventMode, const std::function<void()>& open) {
  // Any earlier opening is closed first, so a failed reopening leaves the table closed instead of
  // on old recordsets.
  Close();
  if (m_dbPath.empty() || m_eventsTable.empty()) {
    m_message = kNotDefined;
    m_errorCount = 1;
    return 0;
  }
  try {
    open();
    // The counters are reset only after `open` succeeds; every error path below closes the table
    // and returns 0.
    m_rowsRead = m_recordsRead = 0;
    m_open = 1;
    return 1;
  } catch (const dao::Exception& e) {
    return OpeningFailed(e.text(), eventMode);
  } catch (const std::string&) {
    Report(kModelTableInvalid);
    Close();
    return 0;
  }
}

void DaoInTable::OpenEvents(dao::Database& db) {
  // Only B, ES and EF rows are read, ordered by unit, history, working age and precedence; the
  // pairing of B and end rows in ReadRecordNoCovariates depends on this order.
  m_events = db.OpenRecordset("SELECT * FROM " + dao::BracketName(m_eventsTable) +
                              "\r\nWHERE Event='B' OR Event='ES' OR Event='EF'"
                              "\r\nORDER BY Ident,HN,WorkingAge,Precedence");
  dao::Recordset* ev = m_events.get();
  m_eIdent.Define(ev, "Ident");
  m_eWorkingAge.Define(ev, "WorkingAge");
  m_eHN.Define(ev, "HN");
  m_eEvent.Define(ev, "Event");
}

int DaoInTable::Open(const Covar* covariates, int count) {
  if (m_inspectionsTable.empty()) return OpenNoCovariates();
  if (!RebuildMissingTables(false)) return 0;
  // These steps run under the error handling of OpenTables; `covariates` and `count` are captured
  // by reference and used only during this call.
  return OpenTables(false, [&] {
    dao::Database& db = Connect(false);
    std::string select = "SELECT *";
    if (covariates != nullptr) {
      // The six fixed columns come first and the requested covariate columns follow; Date is
      // selected but not bound below.
      select = "SELECT Ident,Date,WorkingAge,HN,Precedence,Event";
      for (int i = 0; i < count; ++i) select += ", " + dao::BracketName(covariates[i].Name());
    }
    const std::string from = " FROM " + dao::BracketName(m_inspectionsTable);
    m_inspections = db.OpenRecordset(select + from + " ORDER BY Ident,HN,Date,WorkingAge,Precedence");
    // Counted apart, so that the rows are read once, in one forward pass.
    m_rowCount = CountOf(db, "SELECT COUNT(*)" + from);
    OpenEvents(db);
    // The leading fields are made once both recordsets are open, with the unit buffer sized from
    // the declared size of the Ident column.
    MakeLeadingFields(m_inspections->GetFieldInfo("Ident").size);

    dao::Recordset* ins = m_inspections.get();
    m_iIdent.Define(ins, "Ident");
    m_iWorkingAge.Define(ins, "WorkingAge");
    m_iHN.Define(ins, "HN");
    m_iPrecedence.Define(ins, "Precedence");
    m_iEvent.Define(ins, "Event");

    // A Null covariate is missing (+infinity), except in the complete-data
    // model, whose tables hold no missing readings: there it reads 0.
    const bool missingAsInfinity = CurrentModelType() != kPHMComplete;
    // Every numeric column outside the fixed list becomes an entry: every such column when
    // `covariates` is null, otherwise the requested columns that are numeric.
    for (int i = 0; i < ins->GetFieldCount(); ++i) {
      const dao::FieldInfo info = ins->GetFieldInfo(i);
      if (!IsNumberType(info.type) || IsFixedColumn(info.name)) continue;
      ATabField_tag entry;
      entry.name = info.name;
      entry.size = 8;
      m_fields.push_back(entry);
      m_covariates.emplace_back(ins, i, missingAsInfinity);
    }
    m_fieldCount = static_cast<int>(m_fields.size());

    if (!ins->IsEOF()) ins->MoveFirst();
    if (!m_events->IsEOF()) m_events->MoveFirst();
  });
}

int DaoInTable::OpenNoCovariates() {
  if (!RebuildMissingTables(true)) return 0;
  // The running working age of event mode starts again at 0 on each opening.
  m_accumulatedAge = 0;
  return OpenTables(true, [&] {
    // Event mode always reads through a connection of its own.
    OpenEvents(Connect(true));
    MakeLeadingFields(m_events->GetFieldInfo("Ident").size);
    m_rowCount = CountRows(*m_events);
  });
}

void DaoInTable::SetUnit(const std::string& ident) {
  // Clearing first leaves no bytes of a longer earlier unit; at most size-1 bytes are copied, so a
  // longer Ident is cut and stays terminated: "ABCDEF" in a 5-byte buffer gives "ABCD".
  // MakeLeadingFields must have sized m_unit.
  std::fill(m_unit.begin(), m_unit.end(), '\0');
  std::memcpy(m_unit.data(), ident.data(), std::min(ident.size(), m_unit.size() - 1));
}

void DaoInTable::LoadInspectionsRow() {
  // The event code is kept for SetRecordType, which runs only after the cursor has moved on.
  m_currentEvent = static_cast<std::string>(m_iEvent);
  SetUnit(static_cast<std::string>(m_iIdent));
  m_fields[1].value.number = m_iWorkingAge;
  for (int i = 4; i < m_fieldCount; ++i) m_fields[i].value.number = m_covariates[i];
}

void DaoInTable::SetRecordType(bool last) {
  char type = last ? 'S' : 'I';
  if (m_currentEvent == "EF")
    type = 'F';
  else if (m_currentEvent == "SM")
    type = 'M';
  else if (m_currentEvent == "*ES")
    type = 's';
  else if (m_currentEvent == "ES")
    type = 'S';
  m_recordType[0] = type;
  m_recordType[1] = '\0';
}

int DaoInTable::ReadRecord(Progress& progress) {
  if (m_inspectionsTable.empty()) return ReadRecordNoCovariates(progress);
  // A closed table is opened again with every column; if that fails the read reports an error (1).
  if (m_database == nullptr && !Open(nullptr, 0)) return 1;
  // The counters rise before the EOF test, so the call that returns -1 is counted too; the
  // progress is rowsRead*100/rowCount, so 50 of 200 rows gives 25.
  ++m_rowsRead;
  ++m_recordsRead;
  if (m_rowCount > 0) progress.SetPercent(static_cast<int>(m_rowsRead * 100 / m_rowCount));
  try {
    if (m_inspections->IsEOF()) return -1;
    LoadInspectionsRow();
    // Moving on before the type is set is how the last row is detected.
    m_inspections->MoveNext();
    SetRecordType(m_inspections->IsEOF());
    return 0;
  } catch (const dao::Exception& e) {
    return ReadingFailed(e.text());
  } catch (const std::string& text) {
    return StopReading(text);
  }
}

int DaoInTable::MoveBack(long n) {
  if (m_inspections == nullptr) return 0;
  try {
    // The cursor stands one row past the last record delivered, so Move(n - 1) reaches that record
    // for n = 0 and the one before it for n = -1; after the read the cursor is moved past it
    // again, where ReadRecord leaves it.
    m_recordsRead += n;
    m_inspections->Move(n - 1);
    LoadInspectionsRow();
    m_inspections->MoveNext();
    SetRecordType(m_inspections->IsEOF());
    return 1;
  } catch (const dao::Exception&) {
    return 0;
  }
}

int DaoInTable::ReadRecordNoCovariates(Progress& progress) {
  if (m_database == nullptr && !Open(nullptr, 0)) return 1;
  try {
    dao::Recordset& ev = *m_events;
    const auto isEvent = [&](const char* code) { return dao::SameName(m_currentEvent, code); };
    // The B row that begins the next history.
    for (;;) {
      // Rows before the next B are skipped one at a time, each reported and counted as read; the B
      // row itself is not used up here.
      if (ev.IsEOF()) return -1;
      m_currentIdent = static_cast<std::string>(m_eIdent);
      m_currentEvent = static_cast<std::string>(m_eEvent);
      m_beginAge = m_eWorkingAge;
      if (isEvent("B")) break;
      m_message = sys::strprintf(
          "Ident = %s, Working Age = %lg doesn't have 'B' record.\nThe history will be ignored.(0)",
          m_currentIdent.c_str(), m_beginAge);
      Report(m_message);
      ++m_rowsRead;
      ev.MoveNext();
    }
    // Its end row; a B row on the way drops the history begun before it.
    for (;;) {
      // Each step past a row counts it; reaching the end before an ES or EF returns 1 after the
      // message and leaves the table open.
      ++m_rowsRead;
      ev.MoveNext();
      if (ev.IsEOF()) {
        m_message = sys::strprintf(
            "Ident = %s,  Working Age = %lg doesn't have end record.\n\nThe history will be ignored.(1)",
            m_currentIdent.c_str(), m_beginAge);
        Report(m_message);
        return 1;
      }
      m_currentEvent = static_cast<std::string>(m_eEvent);
      // A second B drops the history begun so far and starts the history again at this row's
      // working age.
      if (isEvent("B")) {
        m_message = sys::strprintf(
            "Ident = %s, Working Age = %lg doesn't have end record.\n\nThe history will be ignored.(2)",
            m_currentIdent.c_str(), m_beginAge);
        Report(m_message);
        m_currentIdent = static_cast<std::string>(m_eIdent);
        SetUnit(m_currentIdent);
        m_beginAge = m_eWorkingAge;
        continue;
      }
      if (isEvent("ES") || isEvent("EF")) {
        m_currentIdent = static_cast<std::string>(m_eIdent);
        SetUnit(m_currentIdent);
        m_endAge = m_eWorkingAge;
        // The end row is used up, so the next call starts on the row after it.
        ev.MoveNext();
        break;
      }
    }
    // The second character of "ES" or "EF" gives the record type S or F.
    m_recordType[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_currentEvent[1])));
    m_recordType[1] = '\0';
    // Each history adds its length to the running age: histories from 0 to 100 and from 50 to 80
    // give records at 100 and 130.
    m_accumulatedAge += m_endAge - m_beginAge;
    m_fields[1].value.number = m_accumulatedAge;
    ++m_recordsRead;
    if (m_rowCount > 0) progress.SetPercent(static_cast<int>(m_rowsRead * 100 / m_rowCount));
    return 0;
  } catch (const dao::Exception& e) {
    return ReadingFailed(e.text());
  } catch (const std::string& text) {
    return StopReading(text);
  }
}

// Bookmarks exist only in covariate mode once the table is open; GetBookmark and SetBookmark
// expect an open inspections recordset.
int DaoInTable::CanBookmark() const { return m_inspections != nullptr && m_inspections->CanBookmark() ? 1 : 0; }

dao::Variant DaoInTable::GetBookmark() { return m_inspections->GetBookmark(); }

void DaoInTable::SetBookmark(const dao::Variant& bookmark) {
  m_inspections->SetBookmark(bookmark);
  // Only the covariate entries are reloaded; the unit, working age and record type keep the values
  // of the last read.
  for (int i = 4; i < m_fieldCount; ++i) m_fields[i].value.number = m_covariates[i];
}
