// The last-history tables of one unit: one history of the unit (by default
// its last, the one opened by its latest B) extracted into LH_Events and
// LH_Inspections by the builders of the model input tables, with a filter
// that selects the unit's rows of that history.  The per-unit decisions
// read them.

#include "TLDataBase0.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/HistoryComputation.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

const char* const kEvents = "LH_Events";
const char* const kInspections = "LH_Inspections";
const char* const kStaging = "_LH_Inspections_";

// The last history of a unit has no beginning in its inspection table
// (the B row of CovariatesOnEvent does not cover the B's date).
class NoBeginningRow : public std::exception {
 public:
  const char* what() const noexcept override {
    return "There is no beginning (B event) row in table 'LH_Inspections'.";
  }
};

// The condition that selects the unit's rows from one second before the
// start of the day of the history's B on, and, when a later B exists, up
// to one second before the start of that B's day.
std::string HistoryFilter(const std::string& unit, const std::string& firstDay, const std::string* nextDay) {
  std::string filter = "Ident = " + dao::QuoteValue(unit) + " AND Date >= DateAdd('s', -1, " +
                       dao::QuoteValue(firstDay) + ")";
  if (nextDay) filter += " AND Date <= DateAdd('s', -1, " + dao::QuoteValue(*nextDay) + ")";
  return filter;
}

// Deletes the rows of `rs` at `rows` (bookmarks).
void DeleteRows(dao::Recordset& rs, const std::vector<dao::Variant>& rows) {
  for (const dao::Variant& row : rows) {
    rs.SetBookmark(row);
    rs.Delete();
  }
}

// Deletes each unit's rows of `table` before its first B (rows in the
// order `order` within each unit); the units whose rows have no B (every
// row of them gone) are added to `without`.  False when no unit has a B.
// The rows are read in one forward pass, the rows to go noted as they
// come, and only those are deleted after it.
bool DeleteBeforeEachBeginning(dao::Database& db, const std::string& table, const char* order,
                               std::vector<std::string>& without) {
  auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(table) + " ORDER BY Ident," + order,
                             dao::dbOpenDynaset);
  DBField ident(rs.get(), "Ident"), event(rs.get(), "Event");
  std::vector<dao::Variant> going;
  std::optional<std::string> unit;
  bool begun = false, any = false;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string u = ident;
    if (!unit || !SameText(u, *unit)) {
      if (unit && !begun) without.push_back(*unit);
      unit = u;
      begun = false;
    }
    if (begun) continue;
    if (SameText(static_cast<std::string>(event), "B")) {
      begun = any = true;
      continue;
    }
    going.push_back(rs->GetBookmark());
  }
  if (unit && !begun) without.push_back(*unit);
  DeleteRows(*rs, going);
  return any;
}

// Deletes each unit's rows after its history's last inspection: the rows
// after its last inspection, B, or end "*ES" that the system wrote on an
// inspection (precedence 0).  The rows are read in one forward pass, each
// unit's rows after its last kept row noted as they come, and only those
// are deleted.
void DeleteAfterEachLastInspection(dao::Database& db, const std::string& table) {
  auto rs = db.OpenRecordset("SELECT * FROM " + dao::BracketName(table) +
                                 " ORDER BY IDENT,DATE,WorkingAge,Precedence ASC",
                             dao::dbOpenDynaset);
  if (rs->IsEOF()) return;
  DBField ident(rs.get(), "Ident"), event(rs.get(), "Event"), precedence(rs.get(), "Precedence");
  std::vector<dao::Variant> going, after;  // `after`: the unit's rows after its last kept row so far
  std::optional<std::string> unit;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string u = ident;
    if (!unit || !SameText(u, *unit)) {
      std::move(after.begin(), after.end(), std::back_inserter(going));
      after.clear();
      unit = u;
    }
    std::string e = rs->GetFieldValue(event.Index()).AsString();
    e.erase(e.find_last_not_of(" \t\r\n") + 1);
    if (e == "*" || SameText(e, "B") || (e == "*ES" && static_cast<int>(static_cast<double>(precedence)) == 0))
      after.clear();
    else
      after.push_back(rs->GetBookmark());
  }
  std::move(after.begin(), after.end(), std::back_inserter(going));
  DeleteRows(*rs, going);
}

// Takes the messages of a build that has to be silent: counts them and
// answers the default button.
class CountedMessages : public sys::Prompter {
 public:
  int messageBox(const std::string&, const std::string&, unsigned flags) override {
    ++m_count;
    return sys::DefaultButton(flags);
  }
  int numberQuestion(const std::string& text, const std::string& caption, std::string& number) override {
    ++m_count;
    return Prompter::numberQuestion(text, caption, number);
  }
  int Count() const { return m_count; }

 private:
  int m_count = 0;
};

const char* const kUnits = "_LH_Units_";

// Table kUnits with one row per unit (units told apart without regard to
// case) and an empty FirstDay and FirstMoment.
void MakeUnitsTable(dao::Database& db, const std::vector<std::string>& units) {
  db.Execute(std::string("CREATE TABLE ") + kUnits +
             " (Unit TEXT(255) PRIMARY KEY, FirstDay TEXT(20), FirstMoment DOUBLE)");
  dao::Statement add(db.GetHandle(), std::string("INSERT OR IGNORE INTO ") + kUnits + " (Unit) VALUES (?1)");
  for (const std::string& unit : units) {
    add.Reset();
    add.BindText(1, unit);
    add.Step();
  }
}

}  // namespace

std::optional<std::vector<std::string>> TLDataBase0::UnitsWhere(const std::vector<std::string>& units,
                                                                const std::string& condition) {
  dao::Database& db = m_daoDB;
  std::vector<std::string> found;
  try {
    TableBuildTransaction build(db);
    if (ExistsTable(kUnits)) db.DeleteTableDef(kUnits);
    MakeUnitsTable(db, units);
    {
      auto rs = db.OpenRecordset(std::string("SELECT Unit FROM ") + kUnits + " WHERE " + condition,
                                 dao::dbOpenSnapshot, dao::dbReadOnly);
      for (; !rs->IsEOF(); rs->MoveNext()) found.push_back(rs->GetFieldValue(0).AsString());
    }
    // Nothing of the question stays.
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return found;
}

std::optional<std::vector<std::string>> TLDataBase0::CreateLastHistoryTablesOfUnits(
    const std::vector<std::string>& units, bool progress, bool inspections) {
  ModelDocument* document = Model();
  if (!document || !m_InspectionsAttached.empty() || UsingSuspendedAnimation()) return std::nullopt;
  const unsigned char modelType = document->GetModelType();
  // The fill-up of type 3 and the interpolation of types 4 to 6 take a
  // table of one history.
  if (inspections && modelType != kSimpleWeibull && modelType != kPHMComplete) return std::nullopt;

  CountedMessages messages;
  sys::ScopedPrompter muted(messages);
  dao::Database& db = m_daoDB;
  std::vector<std::string> built;
  try {
    TableBuildTransaction build(db);
    // The units and the day of their latest B, which opens the window of
    // rows that CreateLastHistoryTables selects for each (HistoryFilter).
    if (!DeleteTable(kUnits)) return std::nullopt;
    MakeUnitsTable(db, units);
    {
      std::vector<std::pair<std::string, std::string>> days;
      auto rs = db.OpenRecordset(std::string("SELECT u.Unit, e.Date FROM ") + kUnits +
                                     " AS u INNER JOIN Events AS e ON e.Ident = u.Unit WHERE e.Event = 'B' "
                                     "ORDER BY u.Unit, e.Date DESC, e.WorkingAge DESC",
                                 dao::dbOpenSnapshot, dao::dbReadOnly);
      std::optional<std::string> unit;
      for (; !rs->IsEOF(); rs->MoveNext()) {
        const std::string u = rs->GetFieldValue(0).AsString();
        if (unit && *unit == u) continue;
        unit = u;
        try {
          days.emplace_back(u, DateValueToISO(rs->GetFieldValue(1)));
        } catch (const std::string&) {
          // Not a date: the unit's own build tells.
        }
      }
      rs.reset();
      db.Execute(std::string("DELETE FROM ") + kUnits);
      dao::Statement add(db.GetHandle(), std::string("INSERT INTO ") + kUnits + " (Unit, FirstDay) VALUES (?1, ?2)");
      for (const auto& [u, day] : days) {
        add.Reset();
        add.BindText(1, u);
        add.BindText(2, day);
        add.Step();
      }
      // The window's first moment, worked out once per unit as the filter
      // of each unit's own build works it out.
      db.Execute(std::string("UPDATE ") + kUnits + " SET FirstMoment = DateAdd('s', -1, FirstDay)");
    }
    const std::string filter = std::string("EXISTS (SELECT * FROM ") + kUnits + " WHERE Ident = " + kUnits +
                               ".Unit AND Date >= " + kUnits + ".FirstMoment)";
    std::vector<std::string> without;
    if (!CreateTableCEvents("Events", kEvents, filter.c_str(), progress, -1)) return std::nullopt;
    DeleteBeforeEachBeginning(db, kEvents, "Date,WorkingAge,Precedence ASC", without);
    if (inspections) {
      unsigned char form = 0;
      if (!InspectionsTableIsReady(form, true)) return std::nullopt;
      std::optional<HistoryComputation> outputs;
      if (!OutputVariables(outputs)) return std::nullopt;
      BeginningValues values;
      if (!CreateTableCInspections(kEvents, outputs ? kStaging : kInspections, filter.c_str(), &values, modelType,
                                   progress))
        return std::nullopt;
      if (outputs) {
        const int added =
            AddExtendVariable(kStaging, nullptr, std::move(*outputs), kInspections, values, progress, modelType, false);
        DeleteTable(kStaging);
        if (!added) return std::nullopt;
        DeleteAfterEachLastInspection(db, kInspections);
      }
      DeleteBeforeEachBeginning(db, kInspections, "Date,WorkingAge,Precedence ASC", without);
    }
    {
      auto rs = db.OpenRecordset(std::string("SELECT Unit FROM ") + kUnits, dao::dbOpenSnapshot, dao::dbReadOnly);
      for (; !rs->IsEOF(); rs->MoveNext()) {
        const std::string u = rs->GetFieldValue(0).AsString();
        if (std::none_of(without.begin(), without.end(), [&](const std::string& w) { return SameText(w, u); }))
          built.push_back(u);
      }
    }
    DeleteTable(kUnits);
    if (messages.Count() > 0) return std::nullopt;
    build.Commit();
  } catch (...) {
    return std::nullopt;
  }
  PostTablesChanged();
  return built;
}

unsigned char TLDataBase0::CreateLastHistoryTables(const std::string& model, const std::string& submodel,
                                                    const std::string& unit, bool progress, int history,
                                                    bool inspections) {
  static_cast<void>(submodel);
  const std::string noBeginning = sys::strprintf(
      "There is no beginning (B event) for ident '%s' in table 'Events' in model '%s'.", unit.c_str(), model.c_str());
  if (history == 0) {
    sys::MessageBox(noBeginning);
    return 0;
  }
  ModelDocument* document = Model();
  if (!document) return 0;
  const unsigned char modelType = document->GetModelType();
  // The merge compacts the database, so it runs before the build.
  if (inspections && !m_InspectionsAttached.empty() && !MultiToOne()) return 0;

  dao::Database& db = m_daoDB;
  try {
    TableBuildTransaction build(db);
    std::string filter;
    {
      const std::string beginnings = "FROM Events WHERE Ident = " + dao::QuoteValue(unit) + " AND Event = 'B' ORDER BY ";
      auto rs = history == -1
                    ? db.OpenRecordset("SELECT * " + beginnings + "Date DESC,WorkingAge DESC", dao::dbOpenSnapshot,
                                       dao::dbReadOnly)
                    : db.OpenRecordset(sys::strprintf("SELECT TOP %d * ", history + 1) + beginnings +
                                           "Date ASC,WorkingAge ASC",
                                       dao::dbOpenSnapshot, dao::dbReadOnly);
      if (history > 1 && !rs->IsEOF()) rs->Move(history - 1);
      if (rs->IsEOF()) {
        sys::MessageBox(noBeginning);
        return 0;
      }
      const int date = rs->FindField("Date");
      const std::string firstDay = DateValueToISO(rs->GetFieldValue(date));
      std::optional<std::string> nextDay;
      if (history != -1) {
        rs->MoveNext();
        if (!rs->IsEOF()) nextDay = DateValueToISO(rs->GetFieldValue(date));
      }
      filter = HistoryFilter(unit, firstDay, nextDay ? &*nextDay : nullptr);
    }
    if (!CreateTableCEvents("Events", kEvents, filter.c_str(), progress, history)) return 0;
    std::vector<std::string> without;
    if (!DeleteBeforeEachBeginning(db, kEvents, "Date,WorkingAge,Precedence ASC", without)) {
      sys::MessageBox(noBeginning);
      return 0;
    }
    if (!inspections) {
      build.Commit();
      PostTablesChanged();
      return 1;
    }

    unsigned char form = 0;
    if (m_InspectionsAttached.empty() && !InspectionsTableIsReady(form, true)) return 0;
    std::optional<HistoryComputation> outputs;
    if (!OutputVariables(outputs)) return 0;
    BeginningValues values;
    if (!CreateTableCInspections(kEvents, outputs ? kStaging : kInspections, filter.c_str(), &values, modelType,
                                 progress))
      return 0;
    if (outputs) {
      const int added =
          AddExtendVariable(kStaging, nullptr, std::move(*outputs), kInspections, values, progress, modelType, false);
      DeleteTable(kStaging);
      if (!added) return 0;
      DeleteAfterEachLastInspection(db, kInspections);
    }
    // The history begins at its B; the fill-up starts there.
    if (!DeleteBeforeEachBeginning(db, kInspections, "Date,WorkingAge,Precedence ASC", without))
      throw NoBeginningRow();
    if (modelType == kPHMIncomplete && !FillupLHtable(kInspections)) sys::MessageBox("failed from FillupLHtable");
    build.Commit();
  } catch (const std::string& text) {
    sys::MessageBox(text);
    return 0;
  } catch (const std::exception& e) {
    sys::MessageBox(
        sys::strprintf("Can't compute last inspection tables for %s. ", unit.c_str()) + ErrorText(e, 511));
    return 0;
  }
  PostTablesChanged();
  return 2;
}
