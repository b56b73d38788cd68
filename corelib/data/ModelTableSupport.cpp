/*
 * Helpers shared by the table builders: ASCII case-insensitive name matching, field lookup in a
 * table or else a stored query, index and Inspections table creation, Jet literals for dates and
 * numbers, and progress percentages. BuildTables opens a TableBuildTransaction and commits it only
 * when the build returns true. Only then does it post the tables-changed message.
 * RunBuildStatement shows a failed statement and throws BuildFailureShown. BuildTables does not
 * catch that, so it passes out uncommitted.
 */
#include "ModelTableSupport.h"

#include <algorithm>
#include <cmath>

#include "common/ExceptionReport.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/IndexInfo.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/db/Variant.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

bool SameText(std::string_view a, std::string_view b) {
  // Folding only ASCII letters keeps lengths equal, so texts of different sizes are never equal.
  if (a.size() != b.size()) return false;
  // ASCII letters alone, whatever the locale: the database's way.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::optional<std::vector<dao::FieldInfo>> TableOrQueryFields(dao::Database& db, const std::string& name) {
  std::vector<dao::FieldInfo> fields;
  // The table comes first. A dao::Exception from opening it falls through to the stored query of
  // that name.
  try {
    dao::TableDef table(db);
    table.Open(name);
    for (int i = 0, n = table.GetFieldCount(); i < n; ++i) fields.push_back(table.GetFieldInfo(i));
    return fields;
  } catch (const dao::Exception&) {
  }
  try {
    dao::QueryDef query(db);
    query.Open(name);
    for (int i = 0, n = query.GetFieldCount(); i < n; ++i) fields.push_back(query.GetFieldInfo(i));
    return fields;
  } catch (const dao::Exception&) {
  }
  // Neither exists: nullopt, unlike an empty field list.
  return std::nullopt;
}

bool HasField(const std::vector<dao::FieldInfo>& fields, std::string_view name) {
  for (const dao::FieldInfo& f : fields)
    if (SameText(f.name, name)) return true;
  return false;
}

void CreatePrimIndex(dao::Database& db, const std::string& table, std::initializer_list<const char*> fields) {
  dao::IndexInfo index;
  index.name = "PrimIndex";
  for (const char* field : fields) index.fields.push_back({field, false});
  dao::TableDef def(db);
  def.Open(table);
  def.CreateIndex(index);
}

void CreateInspectionsTable(dao::Database& db, bool sampleId, const std::vector<std::string>& covariates) {
  dao::TableDef table(db);
  table.Create("Inspections");
  if (sampleId) table.CreateField("SampleId", dao::dbLong);
  table.CreateField("Ident", dao::dbText, 255);
  table.CreateField("Date", dao::dbDate);
  table.CreateField("WorkingAge", dao::dbDouble);
  for (const std::string& name : covariates) table.CreateField(name, dao::dbDouble);
  dao::IndexInfo index;
  index.name = "PrimIndex";
  for (const char* field : {"Ident", "Date", "WorkingAge"}) index.fields.push_back({field, false});
  table.CreateIndex(index);
  // Append comes last, once the fields and index are defined.
  table.Append();
}

std::string DayLiteral(const dao::Variant& date) {
  const dao::OleDate day = date.AsDate();
  // Month first, with no zero padding.
  return sys::strprintf("#%d/%d/%d#", day.GetMonth(), day.GetDay(), day.GetYear());
}

std::string DateTimeLiteral(const dao::Variant& date) {
  // Null and Empty both give SQL Null without reading a date.
  if (date.IsNull() || date.IsEmpty()) return "Null";
  const dao::OleDate d = date.AsDate();
  // Minutes and seconds are padded to two digits and hours are not, as in 9:05:03.
  return sys::strprintf("#%d/%d/%d %d:%02d:%02d#", d.GetMonth(), d.GetDay(), d.GetYear(), d.GetHour(),
                        d.GetMinute(), d.GetSecond());
}

// Twenty significant digits keep every double exact: 0.1 prints as 0.10000000000000000555. NaN and
// both infinities give Null.
std::string NumberLiteral(double x) { return std::isfinite(x) ? sys::strprintf("%0.20g", x) : "Null"; }

void LearnAllRows(dao::Recordset& rs) {
  // An empty recordset is left as it is. MoveFirst returns to the start after MoveLast has walked
  // to the end.
  if (rs.IsEOF()) return;
  rs.MoveLast();
  rs.MoveFirst();
}

void ReportPosition(Progress* progress, dao::Recordset& rs) {
  if (!progress) return;
  try {
    progress->SetPercent(static_cast<int>(rs.GetPercentPosition()));
  } catch (const dao::Exception&) {
  }
}

void ReportPosition(Progress* progress, long position, long total) {
  // Integer arithmetic truncates, so row 3 of 8 gives 300 / 8 = 37. The minimum caps the result at
  // 100.
  if (progress && total > 0) progress->SetPercent(static_cast<int>(std::min(100L, 100 * position / total)));
}

void PostTablesChanged() { PostToFirstView(UpdateTablesMessage()); }

void RunBuildStatement(dao::Database& db, const std::string& sql) {
  try {
    db.Execute(sql);
  } catch (const dao::Exception& e) {
    sys::MessageBox("Can't execute SQL command\r\n" + sql + "\r\n" + ErrorText(e, 512));
    // The message is shown before the throw, so the caller shows nothing more.
    throw BuildFailureShown();
  }
}

bool BuildTables(dao::Database& db, const std::function<bool()>& build) {
  try {
    // The transaction begins before `build` runs, so all its writes fall inside it. A false return
    // or a dao::Exception skips Commit and the post.
    TableBuildTransaction transaction(db);
    if (!build()) return false;
    transaction.Commit();
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
  PostTablesChanged();
  return true;
}
