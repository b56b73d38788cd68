/*
 * Implements the facade's general operations over the one dao::Database member, which is opened at
 * m_DBPath: existence tests, field creation, SQL runs, stored queries, linked tables, name lists,
 * compaction and copies of the file, and covariate reading. An operation that changes the set of
 * tables or queries posts UpdateTablesMessage or UpdateQueriesMessage to the first view only after
 * it succeeds, so the lists shown elsewhere refresh. A failure is caught where it is met and shown
 * through sys::MessageBox or ReportError, and the operation then returns 0 or false. The member
 * compaction and copy close the database before the file is rewritten and call Reopen afterwards
 * when it had been open.
 */
#include "TLDataBase0.h"

#include <strings.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "common/CStrObject.h"
#include "common/ExceptionReport.h"
#include "common/ObjectInField.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Format.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/Prompter.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompactLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";
constexpr const char* kCompactTempName = "temp___.mdb";
constexpr const char* kDecisionTemplateName = "TLTemplDMDR.dbq";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder of `path` up to and including its last separator; "" when it has none.
std::string FolderOf(const std::string& path) {
  // For "C:\\db\\m.mdb" this gives "C:\\db\\"; for a bare "m.mdb" it gives "", so a file name
  // alone is joined to nothing.
  const std::size_t last = path.find_last_of("/\\");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// A path that begins with a separator, or with a drive letter and a colon.
bool IsAbsolute(const std::string& path) {
  // Only the colon is tested, so a drive-relative form such as "C:file" also counts as absolute.
  return (!path.empty() && IsSeparator(path[0])) || (path.size() > 1 && path[1] == ':');
}

// A file name without folder: no separator, no "..", not empty.
bool IsPlainFileName(const std::string& name) {
  // A ".." anywhere is refused, even in a name like "a..b", which keeps CheckDBFile's copy inside
  // the database folder.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // With an error code, a lookup error does not throw: an unreadable path counts as absent.
  return fs::exists(path, ec);
}

// A name beside `target` that no file uses yet.
std::string SiblingName(const std::string& target) {
  // Tries target.copy1, then target.copy2, and so on. With "out.mdb.copy1" present and
  // "out.mdb.copy2" free, it yields "out.mdb.copy2".
  for (int n = 1;; ++n) {
    const std::string candidate = target + ".copy" + std::to_string(n);
    if (!FileExists(candidate)) return candidate;
  }
}

// Writes a compacted copy of `source` to `target`.  An existing target is
// replaced in one atomic rename once the copy is complete, so a failure
// leaves it as it was.
void CompactInto(const std::string& source, const std::string& target) {
  // When there is no target, nothing needs protecting, so the compaction writes straight to it.
  if (!FileExists(target)) {
    dao::Workspace::CompactDatabase(source, target, kCompactLocale);
    return;
  }
  const std::string copy = SiblingName(target);
  dao::Workspace::CompactDatabase(source, copy, kCompactLocale);
  std::error_code ec;
  // The copy sits beside the target, so the rename stays within one folder and swaps the finished
  // file in a single step.
  fs::rename(copy, target, ec);
  if (ec) {
    // The copy is removed before the error is thrown, so the untouched target is the only file
    // left.
    fs::remove(copy);
    throw fs::filesystem_error("Can't replace the file", target, ec);
  }
}

// For example, "Notes" gives "// Notes:\r\n". This is the text that CheckFieldExist stores in each
// existing row of a new Long Binary field.
std::string CommentScript(const std::string& name) { return "// " + name + ":\r\n"; }

// Whether a link to table `source` of file `linked` would replace that
// very table: `local` names it in this database's own file `database`.
bool IsOwnTable(const std::string& linked, const std::string& source, const std::string& local,
                const std::string& database) {
  std::error_code ec;
  // The names are compared without case. fs::equivalent compares the files themselves, so a
  // different spelling of the database's path still matches. An error, such as a linked file that
  // does not exist, gives false.
  return strcasecmp(source.c_str(), local.c_str()) == 0 && fs::equivalent(linked, database, ec);
}

}  // namespace

TLDataBase0::TLDataBase0() = default;

TLDataBase0::~TLDataBase0() = default;

void TLDataBase0::SetCurrentModel(std::unique_ptr<ModelDocument> model) {
  // The new model is current before the old one goes, so nothing met while
  // the old one is destroyed finds it as the current model.
  std::unique_ptr<ModelDocument> old = std::move(m_ownedModel);
  m_ownedModel = std::move(model);
  // m_pTALVOModel mirrors the owned pointer. StandInModel can later point it elsewhere without
  // changing which model is owned.
  m_pTALVOModel = m_ownedModel.get();
  m_DecisionDataLoaded = 0;
}

// Every reopen uses the stored path, so a caller that closed the handle comes back to the same
// file.
void TLDataBase0::Reopen() { m_daoDB.Open(m_DBPath, false, false, ""); }

bool TLDataBase0::ExistsTable(const std::string& name) {
  try {
    // Only the lookup's success matters. The returned info is discarded, and any exception, not
    // only a missing object, gives false.
    m_daoDB.GetTableDefInfo(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TLDataBase0::ExistsQuery(const std::string& name) {
  try {
    m_daoDB.GetQueryDefInfo(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TLDataBase0::CheckFieldExist(dao::TableDef& table, const std::string& name, int type, bool checkOnly,
                                  const dao::FieldInfo* info) {
  try {
    const int count = table.GetFieldCount();
    for (int i = 0; i < count; ++i)
      if (strcasecmp(table.GetFieldInfo(i).name.c_str(), name.c_str()) == 0) return true;
    if (checkOnly) return false;
    switch (type) {
      case dao::dbText:
        if (info != nullptr)
          table.CreateField(*info);
        else
          table.CreateField(name, dao::dbText, 50, dao::dbUpdatableField);
        return true;
      case dao::dbLongBinary: {
        table.CreateField(name, dao::dbLongBinary, 0, dao::dbUpdatableField);
        const CStrObject comment(CommentScript(name));
        dao::Recordset rs(table.GetDatabase());
        rs.Open(table, dao::dbOpenTable);
        // Every existing row is edited so that none is left without a script; only rows present
        // now are touched.
        for (; !rs.IsEOF(); rs.MoveNext()) {
          rs.Edit();
          StoreObjectInField(&comment, rs, name);
          rs.Update();
        }
        return true;
      }
      default:
        sys::MessageBox("undefined field type");
        return false;
    }
  } catch (const std::exception& e) {
    // A failure in the lookup, the creation or a row update is reported here and gives false.
    ReportError(e);
    return false;
  }
}

bool TLDataBase0::CheckFieldExist(dao::QueryDef& query, const std::string& name) {
  const int count = query.GetFieldCount();
  for (int i = 0; i < count; ++i)
    if (strcasecmp(query.GetFieldInfo(i).name.c_str(), name.c_str()) == 0) return true;
  return false;
}

int TLDataBase0::ExecuteSQL(const std::string& sql) {
  try {
    dao::QueryDef query(m_daoDB);
    query.Create("", sql);
    query.Execute(dao::dbFailOnError);
    // The close and reopen run only after the statement succeeded; a failure goes to the catch
    // with the handle still open.
    m_daoDB.Close();
    Reopen();
  } catch (const std::exception& e) {
    sys::MessageBox("Can't execute SQL command\r\n" + sql + "\r\n" + ErrorText(e, 512));
    return 0;
  }
  // The tables update is posted after every successful statement, whatever the statement changed.
  PostToFirstView(UpdateTablesMessage());
  return 1;
}

int TLDataBase0::ExecuteSQLSimple(const std::string& sql, bool rethrow) {
  dao::QueryDef query(m_daoDB);
  // Preparation and execution have separate try blocks so their failures can be handled
  // differently. Only a preparation failure shows a message.
  try {
    query.Create("", sql);
  } catch (const std::exception& e) {
    if (rethrow) throw;
    sys::MessageBox(sys::strprintf("Can't execute SQL command:\r\n%s\r\nBecause:\r\n%s", sql.c_str(),
                                   ErrorText(e, 512).c_str()));
    return 0;
  }
  try {
    query.Execute(dao::dbFailOnError);
  } catch (const std::exception&) {
    if (rethrow) throw;
  }
  return 1;
}

int TLDataBase0::AddQuery(const std::string& name, const std::string& sql) {
  try {
    // The statement is read before anything of its name goes, and a table
    // goes only when the user agrees; the replacement is one transaction,
    // so a query that cannot be stored leaves the table or query it would
    // have replaced.
    dao::QueryDef query(m_daoDB);
    query.Create(name, sql);
    const bool table = ExistsTable(name);
    if (table &&
        sys::MessageBox(sys::strprintf("Table '%s' already exists.\nDo you want to replace it with the query?",
                                       name.c_str()),
                        sys::MB_YESNO | sys::MB_ICONQUESTION | sys::MB_DEFBUTTON2) != sys::IDYES)
      return 0;
    TableBuildTransaction replacement(m_daoDB);
    if (table) m_daoDB.DeleteTableDef(name);
    // A 0 from DeleteQuery for a missing query is ignored, since having no earlier query is the
    // ordinary case.
    DeleteQuery(name);
    query.Append();
    replacement.Commit();
    // The tables update goes out only when a table was dropped; the queries update follows every
    // stored query.
    if (table) PostToFirstView(UpdateTablesMessage());
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't set query %s\r\n%s ", name.c_str(), ErrorText(e, 256).c_str()));
    return 0;
  }
  PostToFirstView(UpdateQueriesMessage());
  return 1;
}

int TLDataBase0::AttachTable(const std::string& local, const std::string& type, const std::string& source,
                             const std::string& path) {
  try {
    std::string connect = type + ";";
    dao::TableDef table(m_daoDB);
    if (type != "ODBC") {
      connect += "DATABASE=";
      // Example: type "Text", path "in\\a.txt" and database "C:\\db\\m.mdb" give
      // "Text;DATABASE=C:\\db\\in\\a.txt".
      if (!IsAbsolute(path)) connect += FolderOf(m_DBPath);
      connect += path;
      table.Create(local, 0, source, connect);
    } else {
      // For ODBC the path is appended as it stands. `source` is not passed to Create; the
      // connection is set afterwards through SetConnect.
      connect += path;
      table.Create(local);
      table.SetConnect(connect);
    }
    // The table or query the link replaces goes only once the link is
    // known to work: a link that cannot be made leaves the database as it was.
    m_daoDB.CheckLinkSource(source, connect);
    // Linking `local` to itself would delete that very table just before the link to it is
    // appended.
    if (IsOwnTable(m_daoDB.LinkedFile(connect), source, local, m_DBPath))
      throw dao::Exception(dao::kErrInvalidOperation, "The table '" + local + "' cannot be linked as its own source.");
    // DeleteTable gives 1 for a missing table, and the 0 of DeleteQuery is ignored, so having
    // neither is no obstacle.
    DeleteTable(local);
    DeleteQuery(local);
    table.Append();
  } catch (const std::exception& e) {
    const auto* daoError = dynamic_cast<const dao::Exception*>(&e);
    // Only a dao error with kErrObjectExists is passed over, and it goes on to the post and 1. Any
    // other error, including a non-dao exception, gives the message and 0.
    if (daoError == nullptr || daoError->number() != dao::kErrObjectExists) {
      sys::MessageBox(sys::strprintf("Can't attach external table %s to %s\r\n%s", source.c_str(), local.c_str(),
                                     ErrorText(e, 256).c_str()));
      return 0;
    }
  }
  PostToFirstView(UpdateTablesMessage());
  return 1;
}

int TLDataBase0::DeleteTable(const std::string& name) {
  try {
    m_daoDB.GetTableDefInfo(name);
  } catch (const std::exception&) {
    // A table that cannot be found counts as already deleted: 1, with no post.
    return 1;
  }
  try {
    m_daoDB.DeleteTableDef(name);
  } catch (const std::exception& e) {
    ReportError(e);
    return 0;
  }
  PostToFirstView(UpdateTablesMessage());
  return 1;
}

int TLDataBase0::DeleteQuery(const std::string& name) {
  try {
    m_daoDB.GetQueryDefInfo(name);
    m_daoDB.DeleteQueryDef(name);
  } catch (const std::exception&) {
    // A missing query makes GetQueryDefInfo throw, so it ends here with 0, the same as a failed
    // deletion.
    return 0;
  }
  PostToFirstView(UpdateQueriesMessage());
  return 1;
}

int TLDataBase0::GetTableList(std::vector<std::string>& names) {
  return ListNames(names, "Can't make table list in ", [this, &names] {
    for (const dao::TableDefInfo& table : m_daoDB.GetTableDefs())
      if ((table.attributes & dao::dbSystemObject) == 0) names.push_back(table.name);
  });
}

int TLDataBase0::GetQueriesList(std::vector<std::string>& names) {
  return ListNames(names, "Can't make list of queries in ", [this, &names] {
    for (const dao::QueryDefInfo& query : m_daoDB.GetQueryDefs()) names.push_back(query.name);
  });
}

int TLDataBase0::ListNames(std::vector<std::string>& names, const char* failure, const std::function<void()>& fill) {
  names.clear();
  try {
    if (!m_daoDB.IsOpen()) Reopen();
    fill();
  } catch (const std::exception& e) {
    // Example: "Can't make table list in " with the path "C:\\db\\m.mdb" shows Can't make table
    // list in "C:\db\m.mdb". followed by a line with the error text.
    sys::MessageBox(failure + ("\"" + m_DBPath + "\".\n") + ErrorText(e, 255), sys::MB_ICONERROR);
    // The list is emptied again so that a fill that threw partway returns no partial list.
    names.clear();
    return 0;
  }
  return static_cast<int>(names.size());
}

bool TLDataBase0::CompactDatabase() {
  // The state is taken before Close so that the final reopen restores only a handle that was open.
  const bool wasOpen = m_daoDB.IsOpen();
  // "C:\\db\\m.mdb" gives "C:\\db\\temp___.mdb". A path without a folder gives a bare
  // "temp___.mdb", relative to the current directory.
  const std::string temp = FolderOf(m_DBPath) + kCompactTempName;
  // The compacted rows go back into the file itself rather than a new file
  // taking its name: the program's grids and any other connection on the
  // file keep working on it.
  bool compacted = true;
  try {
    m_daoDB.Close();
    dao::Workspace::CompactInPlace(m_DBPath, temp);
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't copy %s to %s.\r\n%s", m_DBPath.c_str(), temp.c_str(),
                                   ErrorText(e, 512).c_str()));
    compacted = false;
  }
  try {
    // The reopen is tried even after a failed compaction. A failed reopen gives false whether or
    // not the compaction worked.
    if (wasOpen) Reopen();
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return compacted;
}

bool TLDataBase0::CopyDatabase(const std::string& target) {
  if (target == m_DBPath) {
    sys::MessageBox("Can't copy database to itself");
    return false;
  }
  try {
    const bool wasOpen = m_daoDB.IsOpen();
    // A closed handle is opened and then closed again before the copy; it stays closed afterwards
    // because wasOpen is false.
    if (!wasOpen) Reopen();
    m_daoDB.Close();
    CompactInto(m_DBPath, target);
    if (wasOpen) Reopen();
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't copy %s to %s.\r\n%s", m_DBPath.c_str(), target.c_str(),
                                   ErrorText(e, 512).c_str()));
    return false;
  }
  return true;
}

bool TLDataBase0::CopyDatabase(const std::string& source, const std::string& target) {
  sys::MessageBox(sys::strprintf("CopyDatabase %s to %s", source.c_str(), target.c_str()));
  if (source == target) {
    sys::MessageBox("Can't copy database to itself");
    return false;
  }
  try {
    // The user is asked only when the target exists. Declining returns false without a further
    // message.
    if (FileExists(target) &&
        sys::MessageBox("Database " + target + "already exists.\r\nDo you want to overwrite it?",
                        sys::MB_ICONERROR | sys::MB_YESNO) != sys::IDYES)
      return false;
    CompactInto(source, target);
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("Can't copy %s to %s.\r\n%s", source.c_str(), target.c_str(),
                                   ErrorText(e, 512).c_str()));
    return false;
  }
  return true;
}

void TLDataBase0::CheckDBFile(const std::string& fileName) {
  // m_LastProgType is the kind of the stored program running, so only ATTD programs can place the
  // template.
  if (m_LastProgType != ATTD || m_DecisionMode) return;
  if (!IsPlainFileName(fileName)) return;
  const std::string fullName = FolderOf(m_DBPath) + fileName;
  std::string programFolder;
  // An existing file is never overwritten, and without a program folder no template is looked for.
  if (FileExists(fullName) || !GetProgramDirectory(programFolder)) return;
  std::error_code ignored;
  // With an error code, a failed copy, such as a missing template, is silent and the file stays
  // missing.
  fs::copy_file(programFolder + kDecisionTemplateName, fullName, fs::copy_options::none, ignored);
}

void TLDataBase0::GetCovariates(dao::Database* database) {
  // Both flags are set only after a successful read during the current hold. A released hold, or a
  // new one, reads again.
  if (m_covariateNamesHeld && m_covariateNamesRead) return;
  try {
    const std::unique_ptr<dao::Recordset> rs =
        database->OpenRecordset("SELECT VariableName FROM VarDescription WHERE VariableName <> 'WorkingAge'");
    // The list is cleared only after the query has opened, so a query that fails to open keeps the
    // previous names.
    m_Covariates.clear();
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const dao::Variant name = rs->GetFieldValue(0);
      // Values that are not text, such as a null name, are skipped rather than converted.
      if (name.GetType() == dao::Variant::vtString) m_Covariates.push_back(name.GetString());
    }
    // Marked only after the whole loop, so a failure partway means the next held call reads again.
    m_covariateNamesRead = true;
  } catch (const std::exception& e) {
    sys::MessageBox("Can't read covariate descriptions.\n" + ErrorText(e, 255), sys::MB_ICONERROR);
  }
}

bool GetProgramDirectory(std::string& folder) {
  const std::string program = sys::ProgramDirectory();
  if (program.empty()) return false;
  // For example, "/opt/app" becomes "/opt/app/", while "C:\\app\\" is kept as it is.
  folder = IsSeparator(program.back()) ? program : program + "/";
  return true;
}

void SetStatusText(const std::string& text) { GetDataLayerUi().SetStatusText(text); }
