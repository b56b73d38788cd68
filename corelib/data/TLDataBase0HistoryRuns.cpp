// History computation runs and the statements they read: the run over
// one unit history at a time, the output variables added to an inspection
// table, the inspections select with the extended input variables, the
// check for undefined fields and the covariate lists of the model dialogs.

#include "TLDataBase0.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/ExceptionReport.h"
#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/HistoryComputation.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TalvoXLanguage.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Only integer, long, single and double columns count as covariates; text, dates and every other
// type are left out.
bool IsCovariateType(int type) {
  return type == dao::dbInteger || type == dao::dbLong || type == dao::dbSingle || type == dao::dbDouble;
}

}  // namespace

// Each covariate from GetCovariates mode 1 is copied from input to output unchanged, and the
// computation's statements follow those copies in one operator list. Every operator looks up its
// beginning values, then HistoryIterate runs the list over `input`, and its result is returned.
int TLDataBase0::AddExtendVariable(const std::string& input, const char* /*unused*/, HistoryComputation computation,
                                   const std::string& output, const BeginningValues& values, bool progress,
                                   unsigned char nullMode, bool selection) {
  std::vector<std::string> covariates;
  GetCovariates(covariates, 1);
  // Each covariate is copied as it is; the statements follow.
  std::vector<std::unique_ptr<DBHistoryOperator>> copies;
  std::vector<DBHistoryOperator*> operators;
  for (const std::string& name : covariates) {
    auto copy = std::make_unique<DBHistoryOperator>();
    copy->SetInputName(name);
    copy->SetOutputName(name);
    // `copies` owns the copy operators so they outlive HistoryIterate; `operators` holds only raw
    // pointers.
    operators.push_back(copy.get());
    copies.push_back(std::move(copy));
  }
  for (DBHistoryOperator* statement : computation.Statements()) operators.push_back(statement);
  for (DBHistoryOperator* op : operators) op->Lookup(values);
  return HistoryIterate(input, nullptr, operators, output, progress, nullMode, selection);
}

// Modes 2 and 4 give the plain SELECT * over Inspections. Mode 1 returns only the extended column
// list, empty when there is no script. Other modes append that list after the star. A script error
// shows a message and returns empty.
std::string TLDataBase0::GetInspectionsSQLString(char mode) {
  std::string statement = "SELECT *";
  if (mode != 2 && mode != 4) {
    std::string script;
    if (LoadProgram("InputVarScript", script, nullptr)) {
      TalvoXLanguage language;
      std::string list = language.GetSQLSubstring(script);
      if (!language.ErrorText().empty()) {
        sys::MessageBox(sys::strprintf(
            "Extended input variables script:\r\n%s\r\nExtended input variables won't be shown.",
            language.ErrorText().c_str()));
        return {};
      }
      // Leading blanks are removed, so a script yielding only whitespace adds no stray comma.
      list.erase(0, list.find_first_not_of(" \t\r\n"));
      if (mode == 1) return list;
      if (!list.empty()) statement += "," + list;
    } else if (mode == 1) {
      return {};
    }
  }
  return statement + " FROM Inspections ORDER BY Ident,Date,WorkingAge";
}

// The statement is compiled as a temporary query, never run, so names it cannot resolve come back
// as parameters. With none it returns 1. Otherwise it shows them, puts the first into `statement`
// and returns 0. A database error also returns 0 after its message.
int TLDataBase0::CheckSQLString(std::string& statement) {
  dao::Database& db = *GetDaoDatabase();
  try {
    dao::QueryDef query(db);
    query.Create({}, statement);
    const std::vector<std::string> names = query.GetParameterNames();
    if (names.empty()) return 1;
    std::string message = "Undefined input fields:";
    for (const std::string& name : names) message += "\r\n   " + name;
    statement = names.front();
    sys::MessageBox(message);
  } catch (const dao::Exception& e) {
    sys::MessageBox(ErrorText(e, 255));
  }
  return 0;
}

// The names are appended, so earlier entries in `names` stay. Mode 4 describes the select without
// the extended variables; every other mode includes them.
void TLDataBase0::GetCovariates(std::vector<std::string>& names, int mode) {
  dao::Database& db = *GetDaoDatabase();
  // The columns as the statement types them, without running it.
  const std::string select = GetInspectionsSQLString(mode == 4 ? 4 : 0);
  std::vector<std::string> counters;
  if (const auto fields = TableOrQueryFields(db, "Inspections"))
    for (const dao::FieldInfo& f : *fields)
      if (f.attributes & dao::dbAutoIncrField) counters.push_back(f.name);
  dao::QueryDef query(db);
  query.Create({}, select);
  for (const dao::FieldInfo& column : query.DescribeFields()) {
    const bool counter = std::any_of(counters.begin(), counters.end(),
                                     [&](const std::string& name) { return SameText(name, column.name); });
    if (IsCovariateType(column.type) && !counter && !SameText(column.name, "WorkingAge") &&
        !SameText(column.name, "SampleId"))
      names.push_back(column.name);
  }
  // Only modes 2 and 3 also take the output names of an output-variable script, and only when that
  // script is of kind XOUTP.
  if (mode != 2 && mode != 3) return;
  std::string script;
  TalvoProgtype kind = UNKN;
  if (!LoadProgram("OutputVarScript", script, &kind) || kind != XOUTP) return;
  TalvoXLanguage language;
  if (const auto outputs = language.GetHistoryComputation(script))
    for (const DBHistoryOperator* statement : outputs->Statements()) names.push_back(statement->OutputName());
}
