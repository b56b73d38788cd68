#include "TableComputation.h"

#include <strings.h>

#include <memory>

#include "common/DBField.h"
#include "corelib/data/DBOutField.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RegisteredMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

namespace {

// The percentage of the input read so far; a database error while asking
// is no reason to stop (the row is processed all the same).
void ShowProgress(Progress& progress, dao::Recordset& rs) {
  try {
    progress.SetPercent(static_cast<int>(rs.GetPercentPosition()));
  } catch (const dao::Exception&) {
  }
}

std::string InputStatement(const std::string& inputTable, const std::string& where) {
  std::string sql = "SELECT * FROM " + dao::BracketName(inputTable);
  if (where.size() > 2) sql += "\nWHERE " + where;
  return sql;
}

// Reads the whole input ahead, as a snapshot holds it: the output table
// can then be replaced (it may be the input table itself) while the input
// is read.
void ReadAhead(dao::Recordset& input) {
  if (input.IsEOF()) return;
  input.MoveLast();
  input.MoveFirst();
}

void DeleteTableIfAny(dao::Database& db, const std::string& name) {
  for (const dao::TableDefInfo& t : db.GetTableDefs()) {
    if (!strcasecmp(t.name.c_str(), name.c_str())) {
      db.DeleteTableDef(name);
      return;
    }
  }
}

// Opens the input as a snapshot and binds the outputs' input columns.
std::unique_ptr<dao::Recordset> OpenInput(dao::Database& db, const std::string& sql,
                                          std::span<DBOutField* const> outputs) {
  auto input = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  for (DBOutField* output : outputs) output->DefineInputs(*input, false);
  return input;
}

// A new definition of the output table, which replaces any table of that
// name once the input has been read ahead.
void StartOutputTable(dao::Database& db, dao::Recordset& input, dao::TableDef& table, const std::string& name) {
  ReadAhead(input);
  DeleteTableIfAny(db, name);
  table.Create(name);
}

void TablesChanged() { PostToFirstView(UpdateTablesMessage()); }

// Group values compare as the database orders them: texts without regard
// to case, numbers by value, Null equal to Null.
bool SameValue(const dao::Variant& a, const dao::Variant& b) {
  const bool aNull = a.IsNull() || a.IsEmpty(), bNull = b.IsNull() || b.IsEmpty();
  if (aNull || bNull) return aNull && bNull;
  const bool aText = a.GetType() == dao::Variant::vtString, bText = b.GetType() == dao::Variant::vtString;
  if (aText && bText) return !strcasecmp(a.GetString().c_str(), b.GetString().c_str());
  if (aText != bText) return false;
  if (a.GetType() == dao::Variant::vtBinary || b.GetType() == dao::Variant::vtBinary) return a == b;
  return a.GetNumber() == b.GetNumber();
}

bool SameKey(const std::vector<dao::Variant>& a, const std::vector<dao::Variant>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameValue(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

int TableComputation::TableIterate(dao::Database& db, const std::string& inputTable, const std::string& where,
                                   std::span<DBOutField* const> outputs, const std::string& outputTable) {
  auto input = OpenInput(db, InputStatement(inputTable, where), outputs);
  Progress progress(outputTable);
  dao::TableDef table(db);
  StartOutputTable(db, *input, table, outputTable);
  for (const DBOutField* output : outputs) output->CreateField(table, false);
  table.Append();
  auto out = db.OpenRecordset(outputTable, dao::dbOpenTable);
  for (DBOutField* output : outputs) output->DefineOutput(*out, false, false);

  for (long row = 0; !input->IsEOF(); ++row, input->MoveNext()) {
    ShowProgress(progress, *input);
    out->AddNew();
    for (DBOutField* output : outputs) {
      output->ResetGroup();
      output->Accumulate(row);
      output->Write();
    }
    out->Update();
  }
  TablesChanged();
  return 1;
}

int TableComputation::GroupIterate(dao::Database& db, const std::string& inputTable, const std::string& where,
                                   const std::vector<std::string>& groupFields,
                                   std::span<DBOutField* const> outputs, const std::string& outputTable) {
  std::string sql = InputStatement(inputTable, where);
  for (size_t i = 0; i < groupFields.size(); ++i) sql += (i ? "," : "\nORDER BY ") + dao::BracketName(groupFields[i]);
  auto input = OpenInput(db, sql, outputs);
  Progress progress(outputTable);
  dao::TableDef table(db);
  StartOutputTable(db, *input, table, outputTable);
  for (const std::string& name : groupFields) {
    const dao::FieldInfo info = input->GetFieldInfo(name);
    // The values are copied, never generated: a counter becomes a plain column.
    table.CreateField(info.name, info.type, info.size, info.attributes & ~dao::dbAutoIncrField);
  }
  for (const DBOutField* output : outputs) output->CreateField(table, true);
  if (!groupFields.empty()) {
    dao::IndexInfo index;
    index.name = "PrimIndex";
    for (const std::string& name : groupFields) index.fields.push_back({name, false});
    table.CreateIndex(index);
  }
  table.Append();
  auto out = db.OpenRecordset(outputTable, dao::dbOpenTable);
  for (DBOutField* output : outputs) output->DefineOutput(*out, true, false);
  std::vector<DBField> groupIn, groupOut;
  for (const std::string& name : groupFields) {
    groupIn.emplace_back(input.get(), name);
    groupOut.emplace_back(out.get(), name);
  }

  bool open = false;
  std::vector<dao::Variant> current;
  for (long row = 0; !input->IsEOF(); ++row, input->MoveNext()) {
    ShowProgress(progress, *input);
    std::vector<dao::Variant> key;
    for (const std::string& name : groupFields) key.push_back(input->GetFieldValue(name));
    if (!open || !SameKey(key, current)) {
      if (open) {
        for (DBOutField* output : outputs) output->Write();
        out->Update();
      }
      out->AddNew();
      for (size_t i = 0; i < groupIn.size(); ++i) groupOut[i] = groupIn[i];
      for (DBOutField* output : outputs) output->ResetGroup();
      current = std::move(key);
      open = true;
    }
    for (DBOutField* output : outputs) output->Accumulate(row);
  }
  if (open) {
    for (DBOutField* output : outputs) output->Write();
    out->Update();
  }
  TablesChanged();
  return 1;
}
