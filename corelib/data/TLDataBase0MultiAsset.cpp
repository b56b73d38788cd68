// The combined model's inspections: several inspection tables attached
// to the model, each with its own description table and covariates-on-event
// table, merged into one Inspections, one VarDescription and one
// CovariatesOnEvent.  An attached table "Inspections Pump" goes with
// "VarDescription Pump" and "CovariatesOnEvent Pump".

#include "TLDataBase0.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Table attributes of a linked table.
constexpr long kLinkedTable = 0x60030000;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string WarnLimit(int n) { return "WarnLimit" + std::to_string(n); }

// The description columns of a table: VariableName, Comment, MeasureUnit
// and WarnLimit1, WarnLimit2, ... (counted while the next number exists).
struct Description {
  bool variableName = false;
  const dao::FieldInfo* comment = nullptr;
  const dao::FieldInfo* measureUnit = nullptr;
  std::vector<const dao::FieldInfo*> warnLimits;

  explicit Description(const std::vector<dao::FieldInfo>& fields) {
    const auto find = [&](const std::string& name) -> const dao::FieldInfo* {
      for (const dao::FieldInfo& f : fields)
        if (SameText(f.name, name)) return &f;
      return nullptr;
    };
    variableName = find("VariableName") != nullptr;
    comment = find("Comment");
    measureUnit = find("MeasureUnit");
    for (int n = 1; const dao::FieldInfo* f = find(WarnLimit(n)); ++n) warnLimits.push_back(f);
  }
};

std::vector<dao::FieldInfo> FieldsOf(dao::TableDef& table) {
  std::vector<dao::FieldInfo> fields;
  for (int i = 0, n = table.GetFieldCount(); i < n; ++i) fields.push_back(table.GetFieldInfo(i));
  return fields;
}

// A description text for a column: as it is when the column takes empty
// text, a single blank for empty text otherwise.
std::string DescriptionText(const std::string& text, bool allowsEmpty) {
  return text.empty() && !allowsEmpty ? " " : text;
}

// A warning limit for a column that refuses empty text: its text, or ""
// for none (no value, blank text, 0), and "" also for a text that is no
// number, which goes into `notNumbers` as "<limit> of <variable> in
// <table>: <text>".
std::string WarningLimitText(const dao::Variant& value, const std::string& limit, const std::string& variable,
                             const std::string& table, std::vector<std::string>& notNumbers) {
  if (value.IsNull() || value.IsEmpty()) return "";
  const std::string text = FieldValueToText(value);
  if (text.find_first_not_of(" \t") == std::string::npos) return "";
  double number = 0;
  try {
    number = value.AsDouble();
  } catch (const dao::Exception&) {
    notNumbers.push_back(limit + " of " + variable + " in " + table + ": " + text);
    return "";
  }
  return number == 0 ? "" : text;
}

// The tables of a merge, checked before anything changes.
struct MergeTables {
  std::vector<std::string> descriptions;
  std::vector<std::string> onEvent;
};

// Checks what the merge needs: every attached description table, with a
// VariableName column; VarDescription, with a VariableName column and,
// when it is linked, as many WarnLimit columns as any attached
// description has; the attached inspection and covariates-on-event
// tables and CovariatesOnEvent as a table.  Nothing after a message (or a
// database error, which reaches the caller).
std::optional<MergeTables> CheckMerge(TLDataBase0& facade, const std::vector<std::string>& attached) {
  dao::Database& db = *facade.GetDaoDatabase();
  MergeTables tables;
  for (const std::string& name : attached) {
    tables.descriptions.push_back(ReplaceAll(name, "Inspections", "VarDescription"));
    if (!facade.ExistsTable(tables.descriptions.back())) {
      sys::MessageBox(sys::strprintf("the %s table was not found", tables.descriptions.back().c_str()));
      return std::nullopt;
    }
  }
  if (!facade.ExistsTable("VarDescription")) {
    sys::MessageBox("VarDescription was not found");
    return std::nullopt;
  }
  dao::TableDef target(db);
  target.Open("VarDescription");
  const std::vector<dao::FieldInfo> targetFields = FieldsOf(target);
  const Description described(targetFields);
  if (!described.variableName) {
    sys::MessageBox("VariableName field was not found in VarDescription table");
    return std::nullopt;
  }
  for (const std::string& table : tables.descriptions) {
    dao::TableDef source(db);
    source.Open(table);
    const std::vector<dao::FieldInfo> sourceFields = FieldsOf(source);
    const Description description(sourceFields);
    if (!description.variableName) {
      sys::MessageBox(sys::strprintf("VariableName field was not found in %s table", table.c_str()));
      return std::nullopt;
    }
    if (description.warnLimits.size() > described.warnLimits.size() && (target.GetAttributes() & kLinkedTable)) {
      sys::MessageBox(sys::strprintf("Add \"Warn Limit\" field in table VarDescription\naccording to the number in "
                                     "table %s,\nsince the operation not supported on linked tables by software.",
                                     table.c_str()));
      return std::nullopt;
    }
  }
  for (const std::string& description : tables.descriptions)
    tables.onEvent.push_back(ReplaceAll(description, "VarDescription", "CovariatesOnEvent"));
  // A missing table raises its database error here, before the merge.
  std::vector<std::string> read = attached;
  read.insert(read.end(), tables.onEvent.begin(), tables.onEvent.end());
  for (const std::string& name : read) db.OpenRecordset("SELECT * FROM " + dao::BracketName(name), dao::dbOpenSnapshot);
  dao::TableDef(db).Open("CovariatesOnEvent");
  return tables;
}

// Adds the rows of description table `table` to VarDescription (with the
// WarnLimit columns it lacks); returns the names of its variables
// (without WorkingAge).  Limits that are no numbers, for columns that
// read them as numbers, are left empty and named in `notNumbers`.
std::vector<std::string> AddDescriptions(dao::Database& db, const std::string& table, bool& workingAgeTaken,
                                         std::vector<std::string>& notNumbers) {
  dao::TableDef target(db);
  target.Open("VarDescription");
  std::vector<dao::FieldInfo> targetFields = FieldsOf(target);
  dao::TableDef sourceDef(db);
  sourceDef.Open(table);
  const std::vector<dao::FieldInfo> sourceFields = FieldsOf(sourceDef);
  const Description source(sourceFields);
  const std::size_t limits = source.warnLimits.size();
  if (limits > Description(targetFields).warnLimits.size()) {
    for (std::size_t n = Description(targetFields).warnLimits.size() + 1; n <= limits; ++n) {
      dao::FieldInfo field = dao::MakeFieldInfo(WarnLimit(static_cast<int>(n)), dao::dbText, 50, dao::dbVariableField);
      field.allowZeroLength = true;
      target.CreateField(field);
    }
    targetFields = FieldsOf(target);
  }
  const Description described(targetFields);

  std::string select = "SELECT * FROM " + dao::BracketName(table);
  if (workingAgeTaken) select += " WHERE VariableName<>'WorkingAge'";
  auto in = db.OpenRecordset(select, dao::dbOpenSnapshot);
  auto out = db.OpenRecordset("VarDescription", dao::dbOpenTable);
  DBField name(in.get(), "VariableName");
  std::vector<std::string> variables;
  for (; !in->IsEOF(); in->MoveNext()) {
    const std::string variable = name;
    const std::string unit = source.measureUnit ? in->GetFieldValue(source.measureUnit->name).AsString() : "";
    if (SameText(variable, "WorkingAge")) {
      const bool described_unit = unit.find_first_not_of(" \t") != std::string::npos;
      if (!source.measureUnit || !described.measureUnit || !described_unit || workingAgeTaken) continue;
      workingAgeTaken = true;
    } else {
      variables.push_back(variable);
    }
    out->AddNew();
    out->SetFieldValue("VariableName", in->GetFieldValue(name.Index()));
    if (described.comment) {
      const std::string comment = source.comment ? in->GetFieldValue(source.comment->name).AsString() : "";
      out->SetFieldValue(described.comment->name, DescriptionText(comment, described.comment->allowZeroLength));
    }
    if (described.measureUnit)
      out->SetFieldValue(described.measureUnit->name, DescriptionText(unit, described.measureUnit->allowZeroLength));
    for (std::size_t n = 0; n < limits; ++n) {
      const dao::FieldInfo& column = *described.warnLimits[n];
      const dao::Variant value = in->GetFieldValue(source.warnLimits[n]->name);
      if (column.allowZeroLength) {
        out->SetFieldValue(column.name, value);
        continue;
      }
      const std::string text = WarningLimitText(value, column.name, variable, table, notNumbers);
      out->SetFieldValue(column.name, DescriptionText(text, false));
    }
    out->Update();
  }
  return variables;
}

void RebuildInspections(TLDataBase0& facade, dao::Database& db, const std::vector<std::string>& attached,
                        const std::vector<std::vector<std::string>>& variables) {
  facade.DeleteTable("Inspections");
  std::vector<std::string> all;
  for (const auto& names : variables) all.insert(all.end(), names.begin(), names.end());
  CreateInspectionsTable(db, false, all);

  auto out = db.OpenRecordset("Inspections", dao::dbOpenTable);
  for (std::size_t t = 0; t < attached.size(); ++t) {
    auto in = db.OpenRecordset("SELECT * FROM " + dao::BracketName(attached[t]), dao::dbOpenSnapshot);
    std::vector<std::pair<DBField, DBField>> columns;
    for (const char* name : {"Ident", "Date", "WorkingAge"})
      columns.emplace_back(DBField(out.get(), name), DBField(in.get(), name));
    for (const std::string& name : variables[t])
      columns.emplace_back(DBField(out.get(), name, true), DBField(in.get(), name, true));
    for (; !in->IsEOF(); in->MoveNext()) {
      out->AddNew();
      for (auto& [to, from] : columns) to = from;
      out->Update();
    }
  }
}

void RebuildCovariatesOnEvent(dao::Database& db, const std::vector<std::string>& onEventTables,
                              const std::vector<std::vector<std::string>>& variables) {
  dao::TableDef table(db);
  table.Open("CovariatesOnEvent");
  for (const dao::FieldInfo& f : FieldsOf(table))
    if (f.name != "Event" && f.name != "StartingDate" && f.name != "EndingDate") table.DeleteField(f.name);
  for (const auto& names : variables)
    for (const std::string& name : names) table.CreateField(name, dao::dbSingle);
  db.Execute("DELETE * FROM CovariatesOnEvent");

  auto out = db.OpenRecordset("CovariatesOnEvent", dao::dbOpenDynaset);
  for (std::size_t t = 0; t < onEventTables.size(); ++t) {
    auto in = db.OpenRecordset("SELECT * FROM " + dao::BracketName(onEventTables[t]), dao::dbOpenSnapshot);
    DBField event(in.get(), "Event");
    std::vector<std::pair<DBField, DBField>> columns;
    for (const char* name : {"Event", "StartingDate", "EndingDate"})
      columns.emplace_back(DBField(out.get(), name), DBField(in.get(), name));
    for (const std::string& name : variables[t])
      columns.emplace_back(DBField(out.get(), name, true), DBField(in.get(), name, true));
    for (; !in->IsEOF(); in->MoveNext()) {
      if (out->FindFirst("Event = " + dao::QuoteValue(static_cast<std::string>(event))))
        out->Edit();
      else
        out->AddNew();
      for (auto& [to, from] : columns) to = from;
      out->Update();
    }
  }
}

}  // namespace

bool TLDataBase0::MultiToOne() {
  dao::Database& db = m_daoDB;
  // Compacting closes the database, which would end the transaction of a
  // build that merges as one of its steps.
  if (db.GetTransactionLevel() == 0 && !CompactDatabase()) return false;
  if (m_InspectionsAttached.empty()) return false;
  std::optional<MergeTables> tables;
  try {
    tables = CheckMerge(*this, m_InspectionsAttached);
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
  if (!tables) return false;
  std::vector<std::string> notNumbers;
  const bool merged = BuildTables(db, [&] {
    notNumbers.clear();
    db.Execute("DELETE * FROM VarDescription");
    std::vector<std::vector<std::string>> variables;
    bool workingAgeTaken = false;
    for (const std::string& description : tables->descriptions)
      variables.push_back(AddDescriptions(db, description, workingAgeTaken, notNumbers));
    RebuildInspections(*this, db, m_InspectionsAttached, variables);
    RebuildCovariatesOnEvent(db, tables->onEvent, variables);
    return true;
  });
  if (!merged) return false;
  std::string text;
  if (!notNumbers.empty()) {
    text = "These warning limits are not numbers; VarDescription has no limit in their place:\n";
    for (const std::string& line : notNumbers) text += "\n" + line;
  }
  // Every build of the combined model merges: the same limits are named
  // once, not at each unit of a report.
  if (!text.empty() && text != m_limitsReported) sys::MessageBox(text, sys::MB_OK | sys::MB_ICONWARNING);
  m_limitsReported = text;
  return true;
}
