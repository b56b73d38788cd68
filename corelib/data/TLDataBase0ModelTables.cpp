// The model input tables of a model type: the event table (sorted,
// numbered by history and indexed) and the inspection table, with the
// output variables of the model's script added.

#include "TLDataBase0.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/CorelibConstants.h"
#include "corelib/data/HistoryComputation.h"
#include "corelib/data/HistoryRowChecks.h"
#include "corelib/data/KeyedRows.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/Progress.h"
#include "corelib/data/TableBuildTransaction.h"
#include "corelib/data/TalvoXLanguage.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// The model input tables of a type that has inspection tables (2 to 6).
std::optional<ModelInputTables> InspectionTablesOf(unsigned char modelType) {
  const auto tables = ModelInputTablesOf(modelType);
  if (!tables || tables->inspections == nullptr) return std::nullopt;
  return tables;
}

std::string MakeEventsStatement(const std::string& source, const std::string& destination, const char* filter,
                                bool suspended) {
  const std::string s = dao::BracketName(source);
  std::string sql = std::string("SELECT Ident,Date,WorkingAge,") + (suspended ? "WorkingAge AS OrgWorkingAge," : "") +
                    "0.0 AS HN,Precedence, " + s + ".Event INTO " + dao::BracketName(destination) + " FROM " + s +
                    " LEFT JOIN EventsDescription ON " + s + ".Event = EventsDescription.EventName";
  if (filter && *filter) sql += std::string(" WHERE ") + filter;
  return sql;
}

// HN: 0 before a unit's first B, then the number of the last B.  Units
// are told apart as the database orders them, without regard to case.  The
// rows are read in one ordered pass and only those whose HN changes are
// written.  Gives the checks of UnusableRowsMessage on the rows when they
// surely came in the order of the histories too (HistoryOrder).
std::optional<UnusableRows> NumberEvents(dao::Database& db, const std::string& table, Progress* progress) {
  const long total = progress ? RowCount(db, table) : 0;
  auto rs = KeyedRows(db, table, "Ident,Date,WorkingAge,Precedence");
  DBField ident(rs.get(), "Ident"), hn(rs.get(), "HN"), event(rs.get(), "Event");
  const int date = rs->FindField("Date"), workingAge = rs->FindField("WorkingAge"),
            precedence = rs->FindField("Precedence");
  std::optional<UnusableRows> checks(std::in_place, std::vector<std::string>(), false);
  HistoryOrder order;
  std::vector<std::pair<std::int64_t, double>> changes;
  double counter = 0;
  std::string previous;
  for (long position = 0; !rs->IsEOF(); rs->MoveNext(), ++position) {
    ReportPosition(progress, position, total);
    const std::string unit = ident;
    const bool sameUnit = SameText(unit, previous);
    if (!sameUnit) {
      previous = unit;
      counter = 0;
    }
    const std::string e = event;
    if (SameText(e, "B")) counter += 1;
    const std::int64_t key = KeyOf(*rs);
    if (!HoldsNumber(rs->GetFieldValue(hn.Index()), counter)) changes.emplace_back(key, counter);
    if (!checks) continue;
    const dao::Variant day = rs->GetFieldValue(date), age = rs->GetFieldValue(workingAge);
    if (order.Next(position > 0 && sameUnit, counter, day, age, rs->GetFieldValue(precedence)))
      checks->Add(rs->GetFieldValue(ident.Index()).AsString(), counter, day, age,
                  rs->GetFieldValue(event.Index()).AsString(), nullptr);
    else
      checks.reset();
  }
  rs.reset();
  if (!changes.empty()) {
    std::sort(changes.begin(), changes.end());
    KeyedUpdate write(db, table, {"HN"});
    for (const auto& [key, number] : changes) write.Write(key, {dao::Variant(number)});
  }
  return checks;
}

// Every row gets history number `number`; only the first history stays.
void FixHistoryNumber(dao::Recordset& rs, DBField& hn, int number, Progress* progress) {
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ReportPosition(progress, rs);
    rs.Edit();
    hn = number;
    rs.Update();
  }
  if (!rs.FindFirst("Event='B'") || !rs.FindNext("Event='B'")) return;
  while (!rs.IsEOF()) {
    rs.Delete();
    rs.MoveNext();
  }
}

}  // namespace

bool TLDataBase0::CreateTableCEvents(unsigned char modelType, bool progress) {
  const auto tables = ModelInputTablesOf(modelType);
  if (!tables) {
    sys::MessageBox("Unknown model type found.(7)");
    return false;
  }
  return CreateTableCEvents("Events", tables->events, nullptr, progress, -1);
}

bool TLDataBase0::CreateTableCEvents(const std::string& source, const std::string& destination, const char* filter,
                                     bool progress, int historyNumber) {
  dao::Database& db = *GetDaoDatabase();
  TableBuildTransaction build(db);
  // A table that cannot go (a read-only or locked database) has been
  // reported: the build ends with that first cause.
  if (!DeleteTable(destination)) return false;
  Progress display(progress ? sys::strprintf("Creating %s", destination.c_str()) : std::string("In Progress"));
  Progress* reporter = progress ? &display : nullptr;
  try {
    db.Execute("UPDATE EventsDescription SET Precedence=0 WHERE Precedence IS NULL");
  } catch (const dao::Exception&) {
    // A database without precedences to complete is no failure.
  }
  try {
    bool missing = false;
    if (const std::string notDates = NonDateEventsMessage(db, source, filter, &missing); !notDates.empty()) {
      sys::MessageBox(notDates);
      return false;
    }
    if (missing) {
      sys::MessageBox("In Events table, Ident, Date, WorkingAge, or Event can't be NULL.");
      return false;
    }
    const bool suspended = UsingSuspendedAnimation();
    db.Execute(MakeEventsStatement(source, destination, filter, suspended));
    if (!suspended) db.Execute("DELETE * FROM " + dao::BracketName(destination) + " WHERE Event IN ('BSA','ESA')");
    std::optional<UnusableRows> checks;
    if (historyNumber == -1) {
      checks = NumberEvents(db, destination, reporter);
    } else {
      auto rs = db.OpenRecordset(
          "SELECT * FROM " + dao::BracketName(destination) + " ORDER BY Ident,Date,WorkingAge,Precedence",
          dao::dbOpenDynaset);
      DBField hn(rs.get(), "HN");
      LearnAllRows(*rs);
      FixHistoryNumber(*rs, hn, historyNumber, reporter);
    }
    // The rows are checked in the order of each unit's histories, which the
    // index gives in part.
    CreatePrimIndex(db, destination, {"Ident", "HN", "WorkingAge", "Precedence"});
    const std::string unusable =
        checks ? checks->Message(destination) : UnusableRowsMessage(db, destination, {}, false);
    if (!unusable.empty()) {
      sys::MessageBox(unusable);
      return false;
    }
    unsigned char form = 0;
    if (suspended && !InspectionsTableIsReady(form, false) &&
        !EliminateSuspendedAnimation(destination, nullptr, {}, nullptr))
      return false;
    build.Commit();
  } catch (const dao::Exception& e) {
    sys::MessageBox(
        sys::strprintf("Can't compute table '%s':\r\n%s", destination.c_str(), ErrorText(e, 511).c_str()));
    return false;
  }
  PostTablesChanged();
  return true;
}

bool TLDataBase0::OutputVariables(std::optional<HistoryComputation>& outputs, bool* isScript) {
  outputs.reset();
  std::string script;
  TalvoProgtype kind = UNKN;
  const bool found = LoadProgram(kOutputVarScriptName, script, &kind) && kind == XOUTP;
  if (isScript) *isScript = found;
  if (!found) return true;
  // A script without assignments (every model carries one) still runs the
  // histories: the table is the history run's, with its closed histories,
  // only without added columns.
  TalvoXLanguage language;
  outputs = language.GetHistoryComputation(script);
  if (outputs) return true;
  // Built without them, the tables would lack every output variable.
  sys::MessageBox("Can't compute the output variables: " + language.ParseFailure(kOutputVarScriptName));
  return false;
}

bool TLDataBase0::CreateModelTables(unsigned char modelType) {
  // The merge compacts the database first, so it runs before the build.
  if (modelType == kPHMCombined && !MultiToOne()) return false;
  dao::Database& db = *GetDaoDatabase();
  TableBuildTransaction build(db);
  if (!CreateTableCEvents(modelType, true)) return false;
  unsigned char form = 0;
  // A simple Weibull model reads the events alone; without inspections
  // any model has an event table only.
  if (modelType == kSimpleWeibull || (modelType != kPHMCombined && !InspectionsTableIsReady(form, true))) {
    build.Commit();
    return true;
  }

  const auto tables = InspectionTablesOf(modelType);
  bool isScript = false;
  std::optional<HistoryComputation> outputs;
  if (!OutputVariables(outputs, &isScript)) return false;
  if (isScript && !tables) {
    sys::MessageBox(outputs ? "Unknown model type found.(8)" : "Unknown model type found.(9)");
    return false;
  }
  const std::string final = tables ? tables->inspections : "C_Inspections";
  const std::string built = outputs ? tables->staging : final;
  const std::string events = ModelInputTablesOf(modelType)->events;
  BeginningValues values;
  if (!CreateTableCInspections(events, built, nullptr, &values, modelType, true)) return false;
  int added = 1;
  if (outputs) added = AddExtendVariable(built, nullptr, std::move(*outputs), final, values, true, modelType, false);
  if (tables) DeleteTable(tables->staging);
  if (!added) return false;

  bool done = false;
  if (modelType == kPHMComplete || modelType == kPHMIncomplete) {
    done = AssignValuesToEndOfHistory(final, modelType);
  } else if (IsInterpolatedModelType(modelType)) {
    done = true;
  } else {
    sys::MessageBox("Unknown model type found.(6)");
  }
  if (done) build.Commit();
  return done;
}
