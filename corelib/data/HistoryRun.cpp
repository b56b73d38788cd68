/*
 * Copies a table into a new one, one history at a time, while history operators compute extra
 * columns. Go reads the input sorted by Ident, HN, Date, WorkingAge and Precedence. It collects
 * each history's events and feeds every row to the pass-through operators and to the given
 * operator roots. When the unit or HN changes, WriteHistory computes and writes the history just
 * closed. CreateOutput must run before the output recordset is opened, and Bind after it, since
 * Bind ties fields and operators to both recordsets.
 */
#include "HistoryRun.h"

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/DBHistoryOperatorDate.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"

namespace {

// Opens a snapshot of `select` and reports whether it has at least one row.
bool HasRow(dao::Database& db, const std::string& select) {
  return !db.OpenRecordset(select, dao::dbOpenSnapshot)->IsEOF();
}

bool SameText(const std::string& a, const char* b) { return !strcasecmp(a.c_str(), b); }

// The lookup throws when no such table exists, and then there is nothing to delete; otherwise the
// table is deleted under the name the database gives back.
void DeleteTableIfAny(dao::Database& db, const std::string& name) {
  dao::TableDefInfo info;
  try {
    info = db.GetTableDefInfo(name);
  } catch (const dao::Exception&) {
    return;
  }
  db.DeleteTableDef(info.name);
}

// Whether `input` names a table (local or linked) other than `output`.
bool IsOtherTable(dao::Database& db, const std::string& input, const std::string& output) {
  dao::TableDefInfo info;
  try {
    info = db.GetTableDefInfo(input);
  } catch (const dao::Exception&) {
    return false;  // a stored query may read any table
  }
  // Names that differ only in case count as the same table, so such an input takes the read-ahead
  // path in Go.
  return strcasecmp(info.name.c_str(), output.c_str()) != 0;
}

// The run's own state and bindings.
class Run {
 public:
  Run(dao::Database& db, std::span<DBHistoryOperator* const> operators, bool selection)
      : m_db(db), m_operators(operators), m_selection(selection) {}

  int Go(const std::string& inputTable, const char* where, const std::string& outputTable, bool progress,
         unsigned char nullMode);

 private:
  void CreateOutput(const std::string& name);
  void Bind(bool returnNull);
  void WriteHistory();
  void AddOutputRow(const std::string& event, bool selected);
  void WritePassThrough();
  // Without the selection flag every operator takes every row; with it, operators whose
  // Operation() is 0 still take every row, and the others take only selected rows.
  bool Taken(const DBHistoryOperator& op, bool selected) const {
    return !m_selection || op.Operation() == 0 || selected;
  }

  dao::Database& m_db;
  std::span<DBHistoryOperator* const> m_operators;
  bool m_selection;
  bool m_suspended = false;
  std::unique_ptr<dao::Recordset> m_in, m_out;
  // Pass-through copies of WorkingAge, Date, Precedence and OrgWorkingAge.
  DBHistoryOperator m_workingAge, m_precedence, m_orgWorkingAge;
  DBHistoryOperatorDate m_date;
  std::vector<DBHistoryOperator*> m_passThrough;
  struct Fields {
    DBField ident, hn, event, workingAge, date, precedence, selected, orgWorkingAge;
  } m_inFields, m_outFields;
  // The current history.
  std::string m_ident;
  // -999 means no history has started yet, so the first input row writes nothing before beginning
  // its history.
  double m_hn = -999;
  // The first row's Date, WorkingAge and OrgWorkingAge are kept for the synthetic "*ES" row of a
  // lone-B history.
  std::string m_firstDate;
  double m_firstWorkingAge = 0, m_firstOrgWorkingAge = 0;
  // The current history's events and selection flags, in input order; m_selected stays empty
  // without the selection flag.
  std::vector<std::string> m_events;
  std::vector<bool> m_selected;
};

int Run::Go(const std::string& inputTable, const char* where, const std::string& outputTable, bool progress,
            unsigned char nullMode) {
  // Each pass-through operator reads and writes its column under the same name.
  for (auto [op, name] : {std::pair{&m_workingAge, "WorkingAge"}, {&m_precedence, "Precedence"},
                          {&m_orgWorkingAge, "OrgWorkingAge"}, {static_cast<DBHistoryOperator*>(&m_date), "Date"}}) {
    op->SetInputName(name);
    op->SetOutputName(name);
  }
  Progress progressDisplay("Adding Extend Variable");
  m_suspended = HistoryRun::UsingSuspendedAnimation(m_db);
  m_passThrough = {&m_workingAge, &m_date, &m_precedence};
  // OrgWorkingAge is copied only when the database uses suspended animation, the same condition
  // under which CreateOutput adds that column.
  if (m_suspended) m_passThrough.push_back(&m_orgWorkingAge);

  // A filter of two characters or fewer counts as none; with a filter, the input takes the
  // read-ahead path below.
  const bool filtered = where && std::string(where).size() > 2;
  std::string sql = "SELECT * FROM " + dao::BracketName(inputTable);
  if (filtered) sql += std::string("\nWHERE ") + where;
  sql += " ORDER BY Ident,HN,Date,WorkingAge,Precedence";
  if (!filtered && IsOtherTable(m_db, inputTable, outputTable)) {
    // The input reads one table that the output leaves alone: its rows are
    // read as the run goes.  The output replaces its old table first (no
    // table can be dropped while a statement reads), and gets it back when
    // the input cannot be read.
    m_db.BeginTrans();
    try {
      CreateOutput(outputTable);
      m_in = m_db.OpenRecordset(sql, dao::dbOpenSnapshot);
      m_db.CommitTrans();
    } catch (...) {
      // The input recordset is released before the rollback brings back the old output table.
      m_in.reset();
      try {
        m_db.Rollback();
      } catch (const dao::Exception&) {
        // The failure that led here is the one to report.
      }
      throw;
    }
  } else {
    // The input is read ahead so that the output may replace any table.
    m_in = m_db.OpenRecordset(sql, dao::dbOpenSnapshot);
    if (!m_in->IsEOF()) {
      // Walking to the last row and back fetches the whole snapshot before CreateOutput deletes a
      // table the input may read; an empty input has no last row to move to.
      m_in->MoveLast();
      m_in->MoveFirst();
    }
    CreateOutput(outputTable);
  }
  // returnNull is true for every nullMode but 2 and goes to each operator's DefineInput and
  // DefineOutput.
  const bool returnNull = nullMode != 2;
  // Operators bind to the input here; Bind binds their outputs once m_out is open on the new
  // table.
  for (DBHistoryOperator* op : m_operators) op->DefineInput(*m_in, returnNull);
  m_out = m_db.OpenRecordset(outputTable, dao::dbOpenTable);
  Bind(returnNull);

  for (int row = 0;; ++row) {
    if (progress) {
      try {
        // A failing percent position leaves the display as it was, and the run goes on.
        progressDisplay.SetPercent(static_cast<int>(m_in->GetPercentPosition()));
      } catch (const dao::Exception&) {
      }
    }
    const bool end = m_in->IsEOF();
    std::string ident;
    double hn = 0;
    if (!end) {
      ident = static_cast<std::string>(m_inFields.ident);
      hn = m_inFields.hn;
    }
    // Identifiers compare as the database orders them, without case.
    if (end || strcasecmp(ident.c_str(), m_ident.c_str()) || hn != m_hn) {
      if (m_hn != -999) WriteHistory();
      m_events.clear();
      m_selected.clear();
      // row restarts at 0, so with the loop's ++row each history's first row is added as row 0.
      row = 0;
      if (end) break;
      // Operators are reset only when a new history begins, after WriteHistory has used their
      // values.
      for (DBHistoryOperator* op : m_passThrough) op->Reset();
      for (DBHistoryOperator* op : m_operators) op->Reset();
      m_ident = ident;
      m_hn = hn;
      m_firstDate = static_cast<std::string>(m_inFields.date);
      m_firstWorkingAge = m_inFields.workingAge;
      if (m_suspended) m_firstOrgWorkingAge = m_inFields.orgWorkingAge;
    }
    m_events.push_back(m_inFields.event);
    // A nonzero Selected marks a selected row; without the flag, no row is selected.
    const bool selected = m_selection && static_cast<double>(m_inFields.selected) != 0;
    if (m_selection) m_selected.push_back(selected);
    for (DBHistoryOperator* op : m_passThrough) op->AddRow(row, true);
    for (DBHistoryOperator* op : m_operators) op->AddRow(row, Taken(*op, selected));
    m_in->MoveNext();
  }
  PostToFirstView(UpdateTablesMessage());
  return 1;
}

void Run::CreateOutput(const std::string& name) {
  DeleteTableIfAny(m_db, name);
  dao::TableDef table(m_db);
  table.Create(name);
  // Selected and OrgWorkingAge are created under the same flags under which Bind binds them.
  if (m_selection) table.CreateField("Selected", dao::dbBoolean);
  table.CreateField("Ident", dao::dbText, 255);
  table.CreateField("Date", dao::dbDate);
  table.CreateField("WorkingAge", dao::dbDouble);
  if (m_suspended) table.CreateField("OrgWorkingAge", dao::dbDouble);
  table.CreateField("HN", dao::dbDouble);
  table.CreateField("Precedence", dao::dbInteger);
  table.CreateField("Event", dao::dbText, 10);
  // Each operator adds its own output column after Event.
  for (DBHistoryOperator* op : m_operators) op->CreateOutField(table);
  dao::IndexInfo index;
  index.name = "PrimIndex";
  for (const char* field : {"Ident", "Date", "WorkingAge", "HN", "Precedence"}) index.fields.push_back({field, false});
  table.CreateIndex(index);
  // Append adds the new table to the database; only then can m_out open it.
  table.Append();
}

void Run::Bind(bool returnNull) {
  for (DBHistoryOperator* op : m_operators) op->DefineOutput(*m_out, returnNull);
  // The same field names are bound on input and output, so the input must hold Ident, HN, Event,
  // WorkingAge, Date and Precedence, plus Selected and OrgWorkingAge under their flags.
  for (auto [rs, fields] : {std::pair{m_in.get(), &m_inFields}, {m_out.get(), &m_outFields}}) {
    fields->ident.Define(rs, "Ident");
    fields->hn.Define(rs, "HN");
    fields->event.Define(rs, "Event");
    fields->workingAge.Define(rs, "WorkingAge");
    fields->date.Define(rs, "Date");
    fields->precedence.Define(rs, "Precedence");
    if (m_selection) fields->selected.Define(rs, "Selected");
    if (m_suspended) fields->orgWorkingAge.Define(rs, "OrgWorkingAge");
  }
  for (DBHistoryOperator* op : m_passThrough) {
    // Pass-through columns are bound with returnNull false, whatever the null mode.
    op->DefineInput(*m_in, false);
    op->DefineOutput(*m_out, false);
  }
}

void Run::AddOutputRow(const std::string& event, bool selected) {
  // Starts a new output row and fills the history's key fields; the caller writes the other
  // columns and calls Update.
  m_out->AddNew();
  m_outFields.ident = m_ident.c_str();
  m_outFields.hn = m_hn;
  m_outFields.event = event.c_str();
  if (m_selection) m_outFields.selected = selected ? 1.0 : 0.0;
}

void Run::WriteHistory() {
  // A run without computed variables (no covariates) counts its events.
  const int rows = m_operators.empty() ? static_cast<int>(m_events.size()) : m_operators[0]->Count();
  if (rows == 0) return;
  // A history of one B row: each operator gets the value 0 and computes. The B row is written with
  // every column, then a "*ES" row at the first row's date and working age, with Precedence 100
  // and only the operators' values.
  if (rows == 1 && SameText(m_events[0], "B")) {
    for (DBHistoryOperator* op : m_operators) {
      op->AddValue(0);
      op->Compute();
    }
    // The B row is written as selected, whatever its Selected flag.
    AddOutputRow(m_events[0], true);
    for (DBHistoryOperator* op : m_passThrough) op->WriteNext();
    for (DBHistoryOperator* op : m_operators) op->WriteNext();
    m_out->Update();
    AddOutputRow("*ES", true);
    m_outFields.date = m_firstDate.c_str();
    m_outFields.workingAge = m_firstWorkingAge;
    if (m_suspended) m_outFields.orgWorkingAge = m_firstOrgWorkingAge;
    m_outFields.precedence = 100;
    for (DBHistoryOperator* op : m_operators) op->WriteNext();
    m_out->Update();
    return;
  }
  for (DBHistoryOperator* op : m_operators) op->Compute();
  const std::string& last = m_events[rows - 1];
  const bool closed = SameText(last, "ES") || SameText(last, "EF") || SameText(last, "*ES");
  for (int i = 0; i < rows; ++i) {
    const bool selected = m_selection && m_selected[i];
    AddOutputRow(i == rows - 1 && !closed ? "*ES" : m_events[i], selected);
    for (DBHistoryOperator* op : m_passThrough) op->WriteNext();
    for (DBHistoryOperator* op : m_operators) {
      // A row an operator did not take gets no WriteNext from it.
      if (Taken(*op, selected)) op->WriteNext();
    }
    m_out->Update();
  }
}

}  // namespace

int HistoryRun::Iterate(dao::Database& db, const std::string& inputTable, const char* where,
                        std::span<DBHistoryOperator* const> operators, const std::string& outputTable, bool progress,
                        unsigned char nullMode, bool selection) {
  // Run lives only inside the try, so its recordsets are closed before the failure is shown.
  try {
    Run run(db, operators, selection);
    return run.Go(inputTable, where, outputTable, progress, nullMode);
  } catch (const std::string& text) {
    sys::MessageBox(text);
  } catch (const dao::Exception& e) {
    // The rows written so far stay; the run reports its failure.
    ReportError(e);
  }
  return 0;
}

bool HistoryRun::UsingSuspendedAnimation(dao::Database& db) {
  try {
    // Both queries must find a BSA row; the second runs only when the first does.
    return HasRow(db, "SELECT * FROM CovariatesOnEvent WHERE Event='BSA'") &&
           HasRow(db, "SELECT * FROM EventsDescription WHERE EventName='BSA'");
  } catch (const dao::Exception&) {
    return false;  // a database without these description tables marks no suspended periods
  }
}
