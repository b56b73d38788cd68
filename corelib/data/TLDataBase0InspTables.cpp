// The model input inspection tables: every unit's inspections together
// with the events that carry covariate values of their own
// (CovariatesOnEvent), numbered by history and closed at the end of every
// history by an end event.

#include "TLDataBase0.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/HistoryRowChecks.h"
#include "corelib/data/KeyedRows.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/Progress.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/OleDate.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

const char* const kInspectionsQuery = "__Q_Inspections__";

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The inspections statement with the working age kept before any shift
// and the caller's condition.
std::string InspectionsSelect(std::string select, bool suspended, const char* filter) {
  if (suspended) {
    const auto star = select.find('*');
    if (star != std::string::npos)
      select.insert(star, "Inspections.WorkingAge AS OrgWorkingAge, Inspections.WorkingAge AS WorkingAge,");
  }
  if (filter && *filter) {
    const auto order = select.find("ORDER BY");
    if (order != std::string::npos) select.insert(order, std::string(" WHERE ") + filter + " ");
  }
  return select;
}

std::string MakeTableStatement(const std::string& table, bool suspended, const std::vector<std::string>& covariates) {
  std::string sql = suspended ? "SELECT Ident,Date,WorkingAge,OrgWorkingAge,0.0 AS HN, 0 AS Precedence, 0 AS Error, '*' As Event"
                              : "SELECT Ident,Date,WorkingAge,0.0 AS HN, 0 AS Precedence, 0 AS Error, '*' As Event";
  for (const std::string& name : covariates) sql += "," + dao::BracketName(name);
  return sql + " INTO " + dao::BracketName(table) + " FROM " + kInspectionsQuery;
}

// The events that carry covariate values, with the values of their
// CovariatesOnEvent row: an event matches a row by code and by its date
// within [StartingDate, EndingDate).
std::string AddEventsStatement(const std::string& table, const std::string& events, bool suspended,
                               const std::vector<std::string>& onEvent) {
  const std::string e = dao::BracketName(events);
  std::string list;
  for (const std::string& name : onEvent) list += ",CovariatesOnEvent." + dao::BracketName(Trimmed(name));
  std::string sql = "INSERT INTO " + dao::BracketName(table) + " SELECT " + e + ".Ident," + e + ".Date," + e +
                    ".WorkingAge,";
  if (suspended) sql += e + ".OrgWorkingAge,";
  sql += e + ".HN," + e + ".Precedence,0 AS Error," + e + ".Event AS Event " + list + " FROM " + e +
         ",CovariatesOnEvent WHERE " + e + ".Event = CovariatesOnEvent.Event AND " + e +
         ".Date >= CovariatesOnEvent.StartingDate AND " + e + ".Date < CovariatesOnEvent.EndingDate";
  return sql;
}

// The last row of every history that does not end in ES or EF, from the
// rows given in the order of the histories (by unit, HN, date, working
// age and precedence).  A history's rows are those of one unit up to the
// next B row, so a history made of its B alone still closes the history
// before it.
class OpenHistoryEnds {
 public:
  struct Row {
    std::int64_t key = 0;
    bool event = false;  // not an inspection: it becomes ES when of ES's precedence, else *ES
    int precedence = 0;
  };

  // One row, of `event`; `precedence` gives the row's precedence (read
  // only for a row that may end a history).
  template <class Precedence>
  void Add(std::int64_t key, const std::string& unit, const std::string& event, Precedence precedence) {
    if (!SameText(unit, m_previous)) {
      EndHistory();
      m_previous = unit;
    }
    if (SameText(event, "B")) {
      EndHistory();
      return;
    }
    m_last.reset();
    if (SameText(event, "ES") || SameText(event, "EF")) return;
    m_last = Row{key, event != "*", precedence()};
  }

  // The rows, once every row has been given.
  const std::vector<Row>& Rows() {
    EndHistory();
    return m_rows;
  }

 private:
  void EndHistory() {
    if (m_last) m_rows.push_back(*m_last);
    m_last.reset();
  }

  std::vector<Row> m_rows;
  std::optional<Row> m_last;  // the last row of the history read so far, when it stays open
  std::string m_previous;
};

// What NumberRows found: the number of rows, and, when the order of the
// histories (by unit, HN, date, working age and precedence) is surely the
// order the rows were read in, the ends of the open histories and the
// checks of UnusableRowsMessage on the rows, so that neither needs a pass
// of its own.
struct NumberedRows {
  long count = 0;
  std::optional<OpenHistoryEnds> ends;
  std::optional<UnusableRows> checks;
};

// HN of every row: the number of the B that opened its history; 0 before
// a unit's first B (also when the unit before ended in a later history).
// Error: 0, or the running number of a row that repeats the unit, history,
// working age and precedence of the row before it.  The rows are read in
// one ordered pass and only the rows whose HN or Error change are written.
// With `histories`, the rows are also followed in the order of the
// histories, as long as that order is surely the same: HN does not fall
// within a unit and no two rows of a unit and history tie in date,
// working age and precedence.
NumberedRows NumberRows(dao::Database& db, const std::string& table, const std::vector<std::string>& covariates,
                        bool histories, Progress* progress) {
  const long total = progress ? RowCount(db, table) : 0;
  auto rs = KeyedRows(db, table, "Ident,Date,WorkingAge,Precedence");
  DBField ident(rs.get(), "Ident"), workingAge(rs.get(), "WorkingAge"), hn(rs.get(), "HN"),
      precedence(rs.get(), "Precedence"), event(rs.get(), "Event"), error(rs.get(), "Error");
  const int date = rs->FindField("Date");
  std::vector<int> readingColumns;
  for (const std::string& name : covariates) readingColumns.push_back(ColumnOf(*rs, name));
  struct Change {
    std::int64_t key;
    double hn, error;
  };
  std::vector<Change> changes;
  NumberedRows numbered;
  if (histories) {
    numbered.ends.emplace();
    numbered.checks.emplace(covariates, true);
  }
  std::vector<dao::Variant> readings(covariates.size());
  HistoryOrder order;
  double h = 1, previousH = -1, previousAge = -1, previousPrecedence = -1, duplicates = 0;
  std::string previousIdent;
  bool first = true;
  for (; !rs->IsEOF(); rs->MoveNext(), ++numbered.count) {
    ReportPosition(progress, numbered.count, total);
    // A working age kept as text repeats nothing; the checks name it.
    const double r = hn, p = precedence;
    const double w =
        IsTextInNumberColumn(rs->GetFieldValue(workingAge.Index())) ? std::nan("") : static_cast<double>(workingAge);
    const std::string e = event, u = ident;
    const bool begins = SameText(e, "b");
    if (begins) h = r;
    const bool sameUnit = !first && SameText(u, previousIdent);
    const bool repeated = sameUnit && h == previousH && w == previousAge && p == previousPrecedence;
    if (!begins && !sameUnit) h = 0;
    const double duplicate = repeated ? ++duplicates : 0.0;
    const std::int64_t key = KeyOf(*rs);
    if (!HoldsNumber(rs->GetFieldValue(hn.Index()), h) || !HoldsNumber(rs->GetFieldValue(error.Index()), duplicate))
      changes.push_back({key, h, duplicate});

    if (numbered.ends) {
      const dao::Variant day = rs->GetFieldValue(date), age = rs->GetFieldValue(workingAge.Index());
      if (order.Next(sameUnit, h, day, age, rs->GetFieldValue(precedence.Index()))) {
        numbered.ends->Add(key, u, e, [p] { return static_cast<int>(p); });
        for (std::size_t j = 0; j < readings.size(); ++j) readings[j] = rs->GetFieldValue(readingColumns[j]);
        numbered.checks->Add(rs->GetFieldValue(ident.Index()).AsString(), h, day, age,
                             rs->GetFieldValue(event.Index()).AsString(), readings.data());
      } else {
        numbered.ends.reset();
        numbered.checks.reset();
      }
    }
    if (!sameUnit) previousIdent = u;
    previousH = h;
    previousAge = w;
    previousPrecedence = p;
    first = false;
  }
  rs.reset();
  if (!changes.empty()) {
    // In the order of the keys the rows lie near one another.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.key < b.key; });
    KeyedUpdate write(db, table, {"HN", "Error"});
    for (const Change& c : changes) write.Write(c.key, {dao::Variant(c.hn), dao::Variant(c.error)});
  }
  return numbered;
}

int EndPrecedence(dao::Database& db) {
  auto rs = db.OpenRecordset("SELECT Precedence FROM EventsDescription WHERE EventName = 'ES'", dao::dbOpenSnapshot);
  if (rs->IsEOF()) throw dao::Error(dao::kErrNoCurrentRecord);
  return static_cast<int>(static_cast<double>(DBField(rs.get(), "Precedence")));
}

// The last row of every open history (`ends`) becomes ES (an event of
// ES's precedence) or *ES.
void CloseHistories(dao::Database& db, const std::string& table, OpenHistoryEnds& ends) {
  const int esPrecedence = EndPrecedence(db);
  if (ends.Rows().empty()) return;
  KeyedUpdate write(db, table, {"Event"});
  for (const OpenHistoryEnds::Row& row : ends.Rows())
    write.Write(row.key, {dao::Variant(row.event && row.precedence == esPrecedence ? "ES" : "*ES")});
}

// CloseHistories on the rows read in the order of the histories in a pass
// of their own (`rows` of them, for the progress shown).
void CloseHistories(dao::Database& db, const std::string& table, long rows, Progress* progress) {
  auto rs = KeyedRows(db, table, "Ident,HN,Date,WorkingAge, Precedence");
  DBField ident(rs.get(), "Ident"), precedence(rs.get(), "Precedence"), event(rs.get(), "Event");
  OpenHistoryEnds ends;
  for (long position = 0; !rs->IsEOF(); rs->MoveNext(), ++position) {
    ReportPosition(progress, position, rows);
    const std::string e = event, u = ident;
    ends.Add(KeyOf(*rs), u, e, [&] { return static_cast<int>(static_cast<double>(precedence)); });
  }
  rs.reset();
  CloseHistories(db, table, ends);
}

}  // namespace

std::optional<std::vector<std::string>> TLDataBase0::GetCovariatesFromCovariatesOnEventTable(
    const std::string& building) {
  std::vector<std::string> inspections;
  GetCovariates(inspections, 1);
  const auto fields = TableOrQueryFields(*GetDaoDatabase(), "CovariatesOnEvent");
  if (!fields) {
    sys::MessageBox(sys::strprintf(
        "There are no CovariatesOnEvent table/query,\nso the construction of %s table is failed", building.c_str()));
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const dao::FieldInfo& f : *fields)
    if (std::find(inspections.begin(), inspections.end(), f.name) != inspections.end()) names.push_back(f.name);
  return names;
}

bool TLDataBase0::PrepareCovariatesOnEventTable(const std::string& table, BeginningValues* values,
                                                const std::string& event) {
  try {
    const auto covariates = GetCovariatesFromCovariatesOnEventTable(table);
    if (!covariates) return false;
    dao::Database& db = *GetDaoDatabase();
    std::vector<std::string> fixed = {"Event", "StartingDate", "EndingDate"};
    if (m_DecisionDataLoaded) fixed.push_back("ModelName");
    // The table (or stored query) is opened by its name: with decision data
    // loaded it is the stored query over the model's rows of the decision
    // table, which takes changes when opened itself, whereas a SELECT over it
    // would be read-only.
    {
      auto rs = db.OpenRecordset(table, dao::dbOpenDynaset);
      DBField code(rs.get(), "Event"), starting(rs.get(), "StartingDate"), ending(rs.get(), "EndingDate");
      DBField model;
      if (fixed.size() == 4) model.Define(rs.get(), "ModelName");
      std::vector<DBField> fields;
      for (const std::string& name : *covariates) fields.emplace_back(rs.get(), name);
      const std::string modelName = Model() ? Model()->GetModelName() : std::string();

      std::vector<const char*> codes = {"B", "ES", "EF"};
      if (fixed.size() == 4) codes.push_back("*ES");
      for (const char* c : codes) {
        if (rs->FindFirst("Event = " + dao::QuoteValue(c))) continue;
        rs->AddNew();
        code = c;
        starting = dao::OleDate(1900, 1, 1).Value();
        ending = dao::OleDate(2100, 1, 1).Value();
        if (fixed.size() == 4) model = modelName;
        for (DBField& f : fields) f = 0.0;
        rs->Update();
      }
      if (!rs->FindFirst("Event = '*ES'") && rs->FindFirst("Event = 'ES'")) {
        const dao::Variant start = rs->GetFieldValue(starting.Index()), end = rs->GetFieldValue(ending.Index());
        std::vector<double> copied;
        for (DBField& f : fields) copied.push_back(f);
        rs->AddNew();
        code = "*ES";
        rs->SetFieldValue(starting.Index(), start);
        rs->SetFieldValue(ending.Index(), end);
        if (fixed.size() == 4) model = modelName;
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = copied[i];
        rs->Update();
      }
      const bool found = rs->FindFirst("Event = " + dao::QuoteValue(event));
      for (std::size_t i = 0; i < fields.size(); ++i) (*values)[(*covariates)[i]] = found ? double(fields[i]) : 0.0;
    }
    // Missing values become 0 in the rows that miss a covariate value (in
    // every row when there is no covariate): those of the fixed columns and
    // of the covariates (named, wherever they stand in the table).  The rows
    // are picked here rather than by a condition, for the reason above.
    std::vector<std::string> columns = fixed;
    columns.insert(columns.end(), covariates->begin(), covariates->end());
    auto rs = db.OpenRecordset(table, dao::dbOpenDynaset);
    std::vector<int> indexes;
    for (const std::string& name : columns) indexes.push_back(rs->FindField(name));
    const auto covariateIndexes = std::span(indexes).subspan(fixed.size());
    for (; !rs->IsEOF(); rs->MoveNext()) {
      if (!covariateIndexes.empty() &&
          std::none_of(covariateIndexes.begin(), covariateIndexes.end(),
                       [&](int index) { return index >= 0 && rs->IsFieldNull(index); }))
        continue;
      bool editing = false;
      for (int index : indexes) {
        if (index < 0 || !rs->IsFieldNull(index)) continue;
        if (!editing) rs->Edit();
        editing = true;
        rs->SetFieldValue(index, 0.0);
      }
      if (editing) rs->Update();
    }
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  } catch (const std::string& text) {
    sys::MessageBox(text);
    return false;
  }
  return true;
}

bool TLDataBase0::CreateTableCInspections(const std::string& events, const std::string& inspections,
                                          const char* filter, BeginningValues* values, unsigned char modelType,
                                          bool progress) {
  BeginningValues ownValues;
  if (!values) values = &ownValues;
  if (!PrepareCovariatesOnEventTable("CovariatesOnEvent", values, "B")) return false;
  DataLayerWaitCursor wait;
  dao::Database& db = *GetDaoDatabase();
  try {
    TableBuildTransaction build(db);
    if (!DeleteTable(inspections)) return false;
    Progress display(progress ? sys::strprintf("Creating %s", inspections.c_str()) : std::string());
    Progress* reporter = progress ? &display : nullptr;
    const bool suspended = UsingSuspendedAnimation();

    const std::string select = InspectionsSelect(GetInspectionsSQLString(0), suspended, filter);
    DeleteQuery(kInspectionsQuery);
    dao::QueryDef query(db);
    query.Create(kInspectionsQuery, select);
    query.Append();
    std::vector<std::string> covariates;
    GetCovariates(covariates, 1);
    const std::string make = MakeTableStatement(inspections, suspended, covariates);
    if (std::string checked = make; !CheckSQLString(checked)) {
      DeleteQuery(kInspectionsQuery);
      return false;
    }
    db.Execute(make);
    DeleteQuery(kInspectionsQuery);

    if (!covariates.empty()) {
      const auto onEvent = GetCovariatesFromCovariatesOnEventTable(inspections);
      if (!onEvent) return false;
      try {
        db.Execute(AddEventsStatement(inspections, events, suspended, *onEvent));
      } catch (const dao::Exception& e) {
        ReportError(e);
        return false;
      }
    }
    // The ends of the histories are those of the numbering's pass unless
    // the rows change in between (the suspended periods go).
    NumberedRows numbered = NumberRows(db, inspections, covariates, !suspended, reporter);
    // The rows are checked in the order of each unit's histories, which the
    // index by unit gives in part.
    CreatePrimIndex(db, inspections, {"Ident", "Date", "WorkingAge", "HN", "Precedence"});
    const std::string unusable = numbered.checks ? numbered.checks->Message(inspections)
                                                 : UnusableRowsMessage(db, inspections, covariates, true);
    if (!unusable.empty()) {
      sys::MessageBox(unusable);
      return false;
    }
    if (suspended && !EliminateSuspendedAnimation(events, inspections.c_str(), covariates, reporter)) return false;
    if (numbered.ends)
      CloseHistories(db, inspections, *numbered.ends);
    else
      CloseHistories(db, inspections, numbered.count, reporter);
    if (IsInterpolatedModelType(modelType)) InterplateCInspectionsTable(inspections, *values, covariates, modelType);
    build.Commit();
  } catch (const dao::Exception& e) {
    DeleteQuery(kInspectionsQuery);
    sys::MessageBox(sys::strprintf("Can't compute table '%s'\r\n%s", inspections.c_str(), ErrorText(e, 511).c_str()));
    return false;
  }
  PostTablesChanged();
  return true;
}
