/*
 * Checks the database operations of TLDataBase0, each case on a new copy of the template database.
 * They cover existence checks, deleting tables and queries, running SQL, storing queries,
 * attaching tables, listing tables and queries, adding fields, copying and compacting the file,
 * the template copy for decision databases, and reading covariates. ErrorOf and RowCount use the
 * database layer directly, so each outcome is compared with what dao itself reports or holds.
 * Prompts records the message texts with their flags, and its queued answers decide each question.
 * FirstViewSpy counts how often the first view is told to reread tables and queries.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "platform/db/Dao.h"
#include "platform/sys/ProgramDir.h"

namespace {

namespace fs = std::filesystem;
using data_testing::Exec;
using data_testing::FirstViewSpy;
using data_testing::NewPath;
using data_testing::NewTemplateCopy;
using data_testing::Prompts;
using data_testing::TestDataBase;

// The error the database layer gives for `sql` when it is prepared or run.
std::string ErrorOf(dao::Database& db, const std::string& sql) {
  // Prepares the statement in a temporary QueryDef and runs it, so errors from both steps are
  // caught and their text returned.
  try {
    dao::QueryDef query(db);
    query.Create("", sql);
    query.Execute();
  } catch (const dao::Exception& e) {
    return e.text();
  }
  return "no error";
}

long RowCount(TLDataBase0& db, const std::string& table) {
  auto rs = db.GetDaoDatabase()->OpenRecordset(table);
  // Moves to the last row first, since a recordset's count covers only the rows reached so far.
  rs->MoveLast();
  return rs->GetRecordCount();
}

TEST(TLDataBase0, TellsWhichTablesAndQueriesExist) {
  TestDataBase db(NewTemplateCopy());
  Exec(db, "CREATE VIEW Q AS SELECT * FROM Events;");
  EXPECT_TRUE(db.ExistsTable("Events"));
  // Table names match without regard to case.
  EXPECT_TRUE(db.ExistsTable("events"));
  EXPECT_FALSE(db.ExistsTable("Missing"));
  // A view counts as a query and never as a table, and a table never counts as a query.
  EXPECT_FALSE(db.ExistsTable("Q"));
  EXPECT_TRUE(db.ExistsQuery("Q"));
  EXPECT_FALSE(db.ExistsQuery("Events"));
  db.GetDaoDatabase()->Close();
  // After the connection is closed, even an existing table is not found.
  EXPECT_FALSE(db.ExistsTable("Events"));
}

TEST(TLDataBase0, DeleteTableToleratesAMissingTableAndReportsOneInUse) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  // A missing table counts as deleted, and the view is not told to reread anything.
  EXPECT_EQ(db.DeleteTable("Missing"), 1);
  EXPECT_EQ(view.Tables(), 0);
  {
    // The open recordset keeps Events in use, so deletion fails with the in-use error until the
    // block ends.
    auto open = db.GetDaoDatabase()->OpenRecordset("Events");
    EXPECT_EQ(db.DeleteTable("Events"), 0);
    EXPECT_EQ(p.texts(), std::vector<std::string>{dao::ErrorText(dao::kErrTableInUse, "Events")});
  }
  EXPECT_EQ(db.DeleteTable("Events"), 1);
  EXPECT_FALSE(db.ExistsTable("Events"));
  EXPECT_EQ(view.Tables(), 1);
  EXPECT_EQ(p.texts().size(), 1u);
}

TEST(TLDataBase0, ExecuteSQLSimpleReportsOnlyStatementsThatCannotBePrepared) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  const std::string missingTable = "DELETE FROM Missing";
  const std::string syntaxError = "DELETE FORM Events";
  // A missing table fails only when the statement runs, and that is neither reported nor counted
  // as a failure. A syntax error fails when the statement is prepared and is shown with its
  // reason.
  EXPECT_EQ(db.ExecuteSQLSimple(missingTable), 1);
  EXPECT_TRUE(p.texts().empty());
  EXPECT_EQ(db.ExecuteSQLSimple(syntaxError), 0);
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Can't execute SQL command:\r\n" + syntaxError + "\r\nBecause:\r\n" +
                                                ErrorOf(*db.GetDaoDatabase(), syntaxError)});
  // With true as second argument, both kinds of failure throw instead.
  EXPECT_THROW(db.ExecuteSQLSimple(missingTable, true), dao::Exception);
  EXPECT_THROW(db.ExecuteSQLSimple(syntaxError, true), dao::Exception);
  EXPECT_EQ(db.ExecuteSQLSimple("INSERT INTO Events (Ident) VALUES ('U1')"), 1);
  EXPECT_EQ(RowCount(db, "Events"), 1);
  EXPECT_EQ(view.Tables(), 0);
}

TEST(TLDataBase0, ExecuteSQLReopensTheDatabaseAndPostsOnce) {
  Prompts p;
  const std::string path = NewTemplateCopy();
  TestDataBase db(path);
  FirstViewSpy view;
  // ExecuteSQL reopens the same file and tells the view once.
  EXPECT_EQ(db.ExecuteSQL("INSERT INTO Events (Ident) VALUES ('U1')"), 1);
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());
  EXPECT_EQ(db.GetDaoDatabase()->GetName(), path);
  EXPECT_EQ(RowCount(db, "Events"), 1);
  EXPECT_EQ(view.Tables(), 1);

  // A failing statement leaves nothing of itself.
  const std::string failing = "INSERT INTO Events (Ident, Nowhere) VALUES ('U2', 1)";
  const std::string error = ErrorOf(*db.GetDaoDatabase(), failing);
  EXPECT_EQ(db.ExecuteSQL(failing), 0);
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Can't execute SQL command\r\n" + failing + "\r\n" + error});
  EXPECT_EQ(RowCount(db, "Events"), 1);
  EXPECT_EQ(view.Tables(), 1);
}

TEST(TLDataBase0, AddQueryReplacesAQueryAndATableOnlyWhenTheUserAgrees) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  FirstViewSpy view;
  Exec(db, "CREATE TABLE Q (A LONG); INSERT INTO Q VALUES (7);");
  const std::string question = "Table 'Q' already exists.\nDo you want to replace it with the query?";
  // No (the default answer): the table stays, no query is made.
  EXPECT_EQ(db.AddQuery("Q", "SELECT Ident FROM Events"), 0);
  EXPECT_EQ(p.texts(), std::vector<std::string>{question});
  // The question offers Yes and No, with No as the default button.
  EXPECT_EQ(p.prompter.shown().back().flags, sys::MB_YESNO | sys::MB_ICONQUESTION | sys::MB_DEFBUTTON2);
  EXPECT_EQ(RowCount(db, "Q"), 1);
  EXPECT_FALSE(db.ExistsQuery("Q"));

  // Yes, but the query reads the table it would replace: it cannot be
  // stored, and the table is as it was.
  p.prompter.clear();
  p.prompter.answer(sys::IDYES);
  // The query reads Q, the table it would replace. It cannot be stored, so the table keeps its row
  // and no query is made.
  EXPECT_EQ(db.AddQuery("Q", "SELECT A FROM Q"), 0);
  ASSERT_EQ(p.texts().size(), 2u);
  EXPECT_EQ(p.texts()[1].rfind("Can't set query Q\r\n", 0), 0u) << p.texts()[1];
  EXPECT_TRUE(db.ExistsTable("Q"));
  EXPECT_EQ(RowCount(db, "Q"), 1);
  EXPECT_FALSE(db.ExistsQuery("Q"));

  p.prompter.clear();
  p.prompter.answer(sys::IDYES);
  // With Yes the table goes and the query takes its name.
  EXPECT_EQ(db.AddQuery("Q", "SELECT Ident FROM Events"), 1);
  EXPECT_FALSE(db.ExistsTable("Q"));
  // A query of the name is replaced without a question.
  EXPECT_EQ(db.AddQuery("Q", "SELECT Ident, Date FROM Events"), 1);
  EXPECT_EQ(db.GetDaoDatabase()->GetQueryDefInfo("Q").sql, "SELECT Ident, Date FROM Events");
  EXPECT_EQ(p.texts(), std::vector<std::string>{question});
  // Two stores plus one replacement make three query refreshes.
  EXPECT_EQ(view.Queries(), 3);  // two queries stored, one replaced
  // The table Q went; the replacement that failed had the windows read the
  // tables again.
  EXPECT_EQ(view.Tables(), 2);

  // A statement that cannot be read leaves the query of its name.
  p.prompter.clear();
  const std::string bad = "SELECT FROM WHERE";
  EXPECT_EQ(db.AddQuery("Q", bad), 0);
  // The message ends with a space after the database error, and the earlier query stays.
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Can't set query Q\r\n" + ErrorOf(*db.GetDaoDatabase(), bad) + " "});
  EXPECT_EQ(db.GetDaoDatabase()->GetQueryDefInfo("Q").sql, "SELECT Ident, Date FROM Events");
}

TEST(TLDataBase0, DeleteQueryIsSilentAboutMissingQueries) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  Exec(db, "CREATE VIEW Q AS SELECT * FROM Events;");
  FirstViewSpy view;
  EXPECT_EQ(db.DeleteQuery("Missing"), 0);
  EXPECT_EQ(db.DeleteQuery("Q"), 1);
  EXPECT_FALSE(db.ExistsQuery("Q"));
  EXPECT_EQ(view.Queries(), 1);
  EXPECT_TRUE(p.texts().empty());
}

TEST(TLDataBase0, AttachTableBuildsTheConnectionText) {
  Prompts p;
  const std::string path = NewTemplateCopy();
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  const std::string other = NewTemplateCopy();
  const std::string otherName = other.substr(other.rfind('/') + 1);
  TestDataBase db(path);
  FirstViewSpy view;

  // A relative file name is taken from the database's folder.
  EXPECT_EQ(db.AttachTable("LinkedEvents", "", "Events", otherName), 1);
  EXPECT_EQ(db.GetDaoDatabase()->GetTableDefInfo("LinkedEvents").connect, ";DATABASE=" + folder + otherName);
  // An absolute one is used as it is; an existing table of the local name goes.
  Exec(db, "CREATE TABLE Local (A LONG);");
  // An absolute path goes into the connect text unchanged. The existing table Local is dropped
  // before the link takes its name.
  EXPECT_EQ(db.AttachTable("Local", "", "Inspections", other), 1);
  const dao::TableDefInfo local = db.GetDaoDatabase()->GetTableDefInfo("Local");
  EXPECT_EQ(local.connect, ";DATABASE=" + other);
  EXPECT_EQ(local.sourceTable, "Inspections");
  EXPECT_EQ(view.Tables(), 3);  // two links made, one table replaced
  EXPECT_TRUE(p.texts().empty());

  // ODBC links cannot exist here: the attempt is reported.
  p.prompter.clear();
  // An ODBC link fails, is reported with both names, and leaves no table behind.
  EXPECT_EQ(db.AttachTable("Odbc", "ODBC", "T", "DSN=plant;UID=me"), 0);
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0].rfind("Can't attach external table T to Odbc\r\n", 0), 0u);
  EXPECT_FALSE(db.ExistsTable("Odbc"));
}

TEST(TLDataBase0, ListsTablesWithoutSystemObjectsAndQueries) {
  Prompts p;
  const std::string path = NewTemplateCopy();
  TestDataBase db(path);
  EXPECT_EQ(db.AttachTable("LinkedEvents", "", "Events", NewTemplateCopy()), 1);
  Exec(db, "CREATE VIEW Q AS SELECT * FROM Events;");
  // The lists open the closed database again before they read it.
  db.GetDaoDatabase()->Close();  // the lists reopen it
  std::vector<std::string> tables = {"stale"};
  // The list is cleared first, so "stale" is gone and the count equals the list's size.
  const int count = db.GetTableList(tables);
  EXPECT_EQ(count, static_cast<int>(tables.size()));
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());
  for (const char* name : {"Events", "Inspections", "TableComputations", "Models", "LinkedEvents"})
    EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
  // rfind with position 0 gives 0 only for a matching prefix, so the test holds just when a name
  // starts with neither TALVO_ nor sqlite_.
  for (const std::string& name : tables) EXPECT_TRUE(name.rfind("TALVO_", 0) && name.rfind("sqlite_", 0)) << name;
  std::vector<std::string> queries;
  EXPECT_EQ(db.GetQueriesList(queries), 1);
  EXPECT_EQ(queries, std::vector<std::string>{"Q"});

  // A database that cannot be opened: the message names the file.
  db.GetDaoDatabase()->Close();
  fs::remove(path);
  // After the file is removed, both lists fail, come back empty, and each message names the file
  // and carries the error icon.
  EXPECT_EQ(db.GetTableList(tables), 0);
  EXPECT_TRUE(tables.empty());
  EXPECT_EQ(db.GetQueriesList(queries), 0);
  const std::string error = dao::ErrorText(dao::kErrFileNotFound, path);
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Can't make table list in \"" + path + "\".\n" + error,
                                                 "Can't make list of queries in \"" + path + "\".\n" + error}));
  EXPECT_EQ(p.prompter.shown()[0].flags & sys::MB_ICONMASK, sys::MB_ICONERROR);
}

TEST(TLDataBase0, CheckFieldExistFindsOrCreatesFields) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  Exec(db, "CREATE TABLE M (Model TEXT(50)); INSERT INTO M VALUES ('A'); INSERT INTO M VALUES ('B');"
           "CREATE TABLE E (Model TEXT(50));");
  dao::TableDef m(*db.GetDaoDatabase());
  m.Open("M");
  // Field names match without regard to case.
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(m, "MODEL", dao::dbText, false));
  // With true as fourth argument a missing field is only reported as missing, never created.
  EXPECT_FALSE(TLDataBase0::CheckFieldExist(m, "Note", dao::dbText, true));
  EXPECT_EQ(m.GetFieldCount(), 1);

  // A new text field gets the size 50 unless a FieldInfo is passed, as Wide with 150 shows.
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(m, "Note", dao::dbText, false));
  const dao::FieldInfo note = m.GetFieldInfo("Note");
  EXPECT_EQ(note.type, dao::dbText);
  EXPECT_EQ(note.size, 50);
  const dao::FieldInfo wide = dao::MakeFieldInfo("Wide", dao::dbText, 150);
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(m, "Wide", dao::dbText, false, &wide));
  EXPECT_EQ(m.GetFieldInfo("Wide").size, 150);

  // A new script field holds the comment script in every row.
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(m, "OutputVarScript", dao::dbLongBinary, false));
  EXPECT_EQ(m.GetFieldInfo("OutputVarScript").type, dao::dbLongBinary);
  auto rs = db.GetDaoDatabase()->OpenRecordset("M");
  int rows = 0;
  for (; !rs->IsEOF(); rs->MoveNext(), ++rows) {
    const std::unique_ptr<serial::Object> script = LoadObjectFromField(*rs, "OutputVarScript");
    ASSERT_TRUE(script && script->IsKindOf(RUNTIME_CLASS(CStrObject)));
    EXPECT_EQ(static_cast<CStrObject&>(*script).GetString(), "// OutputVarScript:\r\n");
  }
  EXPECT_EQ(rows, 2);
  dao::TableDef e(*db.GetDaoDatabase());
  e.Open("E");
  // An empty table takes the new field without gaining rows.
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(e, "SetupScript", dao::dbLongBinary, false));
  EXPECT_EQ(RowCount(db, "E"), 0);
  EXPECT_TRUE(p.texts().empty());

  // Date fields cannot be created. The call returns false and shows "undefined field type".
  EXPECT_FALSE(TLDataBase0::CheckFieldExist(m, "When", dao::dbDate, false));
  EXPECT_EQ(p.texts(), std::vector<std::string>{"undefined field type"});

  dao::QueryDef q(*db.GetDaoDatabase());
  q.Create("", "SELECT Model AS Name, Note FROM M");
  // On a query only the output names count, so the alias Name is found and the source column Model
  // is not.
  EXPECT_TRUE(TLDataBase0::CheckFieldExist(q, "name"));
  EXPECT_FALSE(TLDataBase0::CheckFieldExist(q, "Model"));
}

TEST(TLDataBase0, CopyDatabaseReplacesTheTargetOnlyWithACompleteCopy) {
  Prompts p;
  const std::string path = NewTemplateCopy();
  TestDataBase db(path);
  Exec(db, "INSERT INTO Events (Ident) VALUES ('U1');");

  // Copying onto its own path is refused, and the database stays open.
  EXPECT_FALSE(db.CopyDatabase(path));
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Can't copy database to itself"});
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());

  // An existing file at the target is replaced, and the database is open again afterwards.
  const std::string target = NewTemplateCopy("TLTemplDMDR.dbq");  // an existing file: replaced without asking
  EXPECT_TRUE(db.CopyDatabase(target));
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());
  EXPECT_EQ(p.texts().size(), 1u);
  {
    TestDataBase copy(target);
    EXPECT_EQ(RowCount(copy, "Events"), 1);
  }
  // A target that cannot be written: reported, the database left closed.
  const std::string nowhere = NewPath() + "/sub/x.dbq";
  // A target whose folder does not exist is reported, the message starts with both paths, and the
  // database is left closed.
  EXPECT_FALSE(db.CopyDatabase(nowhere));
  EXPECT_FALSE(db.GetDaoDatabase()->IsOpen());
  ASSERT_EQ(p.texts().size(), 2u);
  EXPECT_EQ(p.texts()[1].rfind("Can't copy " + path + " to " + nowhere + ".\r\n", 0), 0u) << p.texts()[1];
}

TEST(TLDataBase0, CompactDatabaseKeepsTheDataAndLeavesNoTemporaryFile) {
  Prompts p;
  const std::string path = NewTemplateCopy();
  // Compaction goes through temp___.mdb in the database's folder.
  const std::string temp = path.substr(0, path.rfind('/') + 1) + "temp___.mdb";
  TestDataBase db(path);
  Exec(db, "INSERT INTO Events (Ident) VALUES ('U1'); INSERT INTO Events (Ident) VALUES ('U2');");
  EXPECT_TRUE(db.CompactDatabase());
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());
  EXPECT_EQ(RowCount(db, "Events"), 2);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(p.texts().empty());

  // The compacted copy cannot be put in place: the original stays whole.
  fs::create_directory(temp);
  fs::create_directory(temp + "/keep");
  EXPECT_FALSE(db.CompactDatabase());
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0].rfind("Can't copy " + path + " to " + temp + ".\r\n", 0), 0u) << p.texts()[0];
  fs::remove_all(temp);
  TestDataBase again(path);
  EXPECT_EQ(RowCount(again, "Events"), 2);
}

// The compacted rows go into the file itself: a connection opened before
// goes on reading and writing it, and one that is writing keeps the
// compaction out (the file is in use) and loses nothing.
TEST(TLDataBase0, CompactDatabaseKeepsOtherConnectionsOnTheFile) {
  // The other connection writes 300 rows of 1000 characters and then drops them, so the file holds
  // free space that compaction can reclaim.
  Prompts p;
  const std::string path = NewTemplateCopy();
  const std::string temp = path.substr(0, path.rfind('/') + 1) + "temp___.mdb";
  TestDataBase db(path);
  Exec(db, "INSERT INTO Events (Ident) VALUES ('U1');");
  dao::Database other;
  other.Open(path);
  other.Execute("CREATE TABLE Bulk (T MEMO)");
  for (int i = 0; i < 300; ++i) other.Execute("INSERT INTO Bulk VALUES ('" + std::string(1000, 'x') + "')");
  other.Execute("DROP TABLE Bulk");
  const auto before = fs::file_size(path);
  EXPECT_TRUE(db.CompactDatabase());
  EXPECT_LT(fs::file_size(path), before);
  // The connection opened before the compaction still writes, and db sees its row.
  other.Execute("INSERT INTO Events (Ident) VALUES ('U2')");
  EXPECT_EQ(RowCount(db, "Events"), 2);
  EXPECT_TRUE(p.texts().empty());

  // An open write transaction on the other connection makes the file in use. Compaction fails
  // without leaving the temporary file, and the committed row is kept.
  other.BeginTrans();
  other.Execute("INSERT INTO Events (Ident) VALUES ('U3')");
  EXPECT_FALSE(db.CompactDatabase());
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Can't copy " + path + " to " + temp + ".\r\n" +
                                                dao::ErrorText(dao::kErrFileInUse, path)});
  EXPECT_FALSE(fs::exists(temp));
  other.CommitTrans();
  EXPECT_TRUE(db.GetDaoDatabase()->IsOpen());
  EXPECT_EQ(RowCount(db, "Events"), 3);
}

TEST(TLDataBase0, CompactDatabaseOfAPathWithoutFolderWorksInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  const std::string path = NewTemplateCopy();
  // Changes to the database's folder so that a bare file name can be opened. The old folder is
  // restored at the end.
  fs::current_path(fs::path(path).parent_path());
  {
    const std::string name = fs::path(path).filename().string();
    TestDataBase db(name);
    Exec(db, "INSERT INTO Events (Ident) VALUES ('U1');");
    EXPECT_TRUE(db.CompactDatabase());
    EXPECT_EQ(RowCount(db, "Events"), 1);
    EXPECT_FALSE(fs::exists("temp___.mdb"));
  }
  fs::current_path(before);
}

TEST(TLDataBase0, StaticCopyDatabaseAsksBeforeReplacing) {
  Prompts p;
  const std::string source = NewTemplateCopy();
  const std::string target = NewTemplateCopy("TLTemplDMDR.dbq");
  const std::string announce = "CopyDatabase " + source + " to " + target;
  const std::string ask = "Database " + target + "already exists.\r\nDo you want to overwrite it?";

  EXPECT_FALSE(TLDataBase0::CopyDatabase(source, source));
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"CopyDatabase " + source + " to " + source,
                                                 "Can't copy database to itself"}));
  p.prompter.clear();
  // The first answer acknowledges the announcement, and the second answers the question about
  // overwriting.
  p.prompter.answer(sys::IDOK);
  p.prompter.answer(sys::IDNO);
  EXPECT_FALSE(TLDataBase0::CopyDatabase(source, target));
  EXPECT_EQ(p.texts(), (std::vector<std::string>{announce, ask}));
  // The question offers Yes and No with the error icon. No leaves the target as it was, without
  // Events.
  EXPECT_EQ(p.prompter.shown()[1].flags, sys::MB_ICONERROR | sys::MB_YESNO);
  EXPECT_FALSE(TestDataBase(target).ExistsTable("Events"));

  p.prompter.clear();
  p.prompter.answer(sys::IDOK);
  p.prompter.answer(sys::IDYES);
  EXPECT_TRUE(TLDataBase0::CopyDatabase(source, target));
  EXPECT_TRUE(TestDataBase(target).ExistsTable("Events"));
}

TEST(TLDataBase0, CheckDBFileCopiesTheTemplateOnlyForAPlainNameDuringTheAttachScript) {
  const std::string path = NewTemplateCopy();
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  TestDataBase db(path);
  // The process id keeps the name apart from runs in other processes.
  const std::string name = "decisions" + std::to_string(::getpid()) + ".dbq";

  // No copy is made while no program has run, after an ATT run, or in decision mode.
  db.CheckDBFile(name);  // no program runs
  EXPECT_FALSE(fs::exists(folder + name));
  db.SetLastProgType(ATT);
  db.CheckDBFile(name);
  EXPECT_FALSE(fs::exists(folder + name));
  db.SetLastProgType(ATTD);
  db.SetDecisionMode(true);
  db.CheckDBFile(name);
  EXPECT_FALSE(fs::exists(folder + name));
  db.SetDecisionMode(false);
  fs::create_directory(folder + "sub");
  // Names with a folder part, "..", an absolute path, a backslash or no text at all never get a
  // copy.
  for (const std::string& unsafe : std::vector<std::string>{"../" + name, "sub/" + name, "..", folder + name, "a\\" + name, ""})
    db.CheckDBFile(unsafe);
  EXPECT_FALSE(fs::exists(folder + name));
  EXPECT_FALSE(fs::exists(folder + "sub/" + name));
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / name));

  // Only after an ATTD run, out of decision mode and with a plain name, is the template copied
  // into the database's folder, with its DecModels table.
  db.CheckDBFile(name);
  ASSERT_TRUE(fs::exists(folder + name));
  EXPECT_TRUE(TestDataBase(folder + name).ExistsTable("DecModels"));
  // An existing file is left alone.
  Exec(db, "ATTACH DATABASE '" + folder + name + "' AS d; CREATE TABLE d.Mine (A LONG); DETACH DATABASE d;");
  // An existing file is not replaced, so the table made in it stays.
  db.CheckDBFile(name);
  EXPECT_TRUE(TestDataBase(folder + name).ExistsTable("Mine"));
}

TEST(TLDataBase0, GetCovariatesReadsTheVariableNames) {
  Prompts p;
  TestDataBase db(NewTemplateCopy());
  // WorkingAge is left out of the covariate names.
  Exec(db, "INSERT INTO VarDescription (VariableName) VALUES ('Iron'), ('WorkingAge'), ('Lead');");
  db.GetCovariates(db.GetDaoDatabase());
  EXPECT_EQ(db.GetCovariateNames(), (std::vector<std::string>{"Iron", "Lead"}));
  TestDataBase decision(NewTemplateCopy("TLTemplDMDR.dbq"));
  // The decision template cannot be read for covariates. The names stay as they were, and the
  // failure is shown with the error icon.
  db.GetCovariates(decision.GetDaoDatabase());
  EXPECT_EQ(db.GetCovariateNames(), (std::vector<std::string>{"Iron", "Lead"}));
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_EQ(p.texts()[0].rfind("Can't read covariate descriptions.\n", 0), 0u);
  EXPECT_EQ(p.prompter.shown()[0].flags, sys::MB_ICONERROR);
}

TEST(TLDataBase0, ProgramDirectoryIsTheFolderOfTheExecutable) {
  std::string folder = "unchanged";
  // The folder comes back with a trailing slash, and the decision template sits in it.
  ASSERT_TRUE(GetProgramDirectory(folder));
  EXPECT_EQ(folder, sys::ProgramDirectory() + "/");
  EXPECT_TRUE(fs::exists(folder + "TLTemplDMDR.dbq"));
}

}  // namespace
