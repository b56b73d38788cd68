// The program database object: a new database from the template, opening a
// database with its current model, and files that are not databases of
// this program.
#include <filesystem>

#include "ShellTestSupport.h"
#include "app/shell/TLDataBase.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/TableDef.h"
#include "platform/sys/ProgramDir.h"
#include "platform/ui/RecentFileList.h"

namespace {

using shelltest::Contents;
using shelltest::NewDatabase;
using shelltest::NewPath;

namespace fs = std::filesystem;

// Uses the error_code overload, so a path that does not exist yields file_time_type::min() instead
// of throwing; a missing bad file then compares equal before and after.
std::filesystem::file_time_type Modified(const std::string& path) {
  std::error_code ec;
  return fs::last_write_time(path, ec);
}

// Starts from an ordinary file that is not a database, so a pass shows that CreateDatabase
// overwrites an existing file rather than refusing it.
TEST(TLDataBase, CreatingOverAFileReplacesItWithAFreshCopyOfTheTemplate) {
  const shelltest::ShellApp app;
  const std::string path = shelltest::NewFile("the user's old file");
  {
    // The inner scope destroys the database object before the file is read back and the directory
    // is listed.
    TLDataBase db;
    ASSERT_TRUE(db.CreateDatabase(path));
    EXPECT_TRUE(db.ExistsTable("Models"));
    ASSERT_NE(db.GetCurrentModel(), nullptr);
    EXPECT_EQ(db.GetCurrentModel()->GetDBName(), path);
    EXPECT_EQ(db.GetCurrentModel()->GetDataBase(), &db);
  }
  // Every SQLite database file begins with the 16-byte header "SQLite format 3\0"; its first 15
  // bytes show that the template was copied over the old text.
  EXPECT_EQ(Contents(path).substr(0, 15), "SQLite format 3");
  // A created database is placed first in the application's recent file list.
  EXPECT_EQ((*app.App().GetRecentFileList())[0], path);
  // Nothing is left beside it.
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_EQ(entry.path().string().find(path + ".new"), std::string::npos) << entry.path();
  // A successful create shows no message at all.
  EXPECT_TRUE(app.prompter.shown().empty());
}

TEST(TLDataBase, AMissingTemplateOrAFailedCopyLeavesTheChosenFileAsItWas) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const std::string path = shelltest::NewFile("keep me");
  TLDataBase noTemplate;
  // Points the template folder somewhere without the template, so the create fails before anything
  // is copied.
  noTemplate.SetTemplateFolder(NewPath("/"));
  EXPECT_FALSE(noTemplate.CreateDatabase(path));
  EXPECT_EQ(Contents(path), "keep me");
  // The message names the missing template and the path the user chose.
  EXPECT_NE(prompter.last().find("template database"), std::string::npos) << prompter.last();
  EXPECT_NE(prompter.last().find(path), std::string::npos);
  // A folder at the chosen path cannot be replaced by the copy.
  const std::string folder = NewPath("");
  // A non-empty folder at the chosen path makes the copy fail after the template was found.
  fs::create_directory(folder);
  fs::create_directory(folder + "/inside");
  TLDataBase copyFails;
  EXPECT_FALSE(copyFails.CreateDatabase(folder));
  // The child folder survives, so the failed copy removed nothing.
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  // rfind(text, 0) == 0 is a starts-with check: the message must begin with the quoted path and a
  // newline.
  EXPECT_EQ(prompter.last().rfind("Can't create \"" + folder + "\".\n", 0), 0u) << prompter.last();
  // After a failed create the object holds no current model.
  EXPECT_EQ(copyFails.GetCurrentModel(), nullptr);
}

// For each bad file, the contents, modification time and existence are recorded first, so the
// refused open can be shown to leave the file exactly as it was.
TEST(TLDataBase, FilesThatAreNotDatabasesOfThisProgramAreRefusedAndLeftAlone) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  for (const shelltest::BadFile& file : shelltest::BadFiles()) {
    const std::string before = Contents(file.path);
    const auto modified = Modified(file.path);
    const bool existed = fs::exists(file.path);
    {
      TLDataBase db;
      EXPECT_FALSE(db.OpenDatabase(file.path)) << file.what;
      EXPECT_EQ(db.GetCurrentModel(), nullptr) << file.what;
      // The underlying DAO database must also be closed, not merely lack a model.
      EXPECT_FALSE(db.GetDaoDatabase()->IsOpen()) << file.what;
    }
    const std::string message = prompter.last();
    EXPECT_EQ(message.rfind("Can't open \"" + file.path + "\".\n", 0), 0u) << file.what << ": " << message;
    EXPECT_NE(message.find(file.reason), std::string::npos) << file.what << ": " << message;
    // Masks the flags down to the icon bits before comparing, so other button or style bits do not
    // matter.
    EXPECT_EQ(prompter.shown().back().flags & sys::MB_ICONMASK, sys::MB_ICONERROR) << file.what;
    EXPECT_EQ(Contents(file.path), before) << file.what;
    EXPECT_EQ(Modified(file.path), modified) << file.what;
    EXPECT_EQ(fs::exists(file.path), existed) << file.what;
  }
}

// Rebuilds TableComputations without its Type column, as an older database had it; opening must
// add Type back as a text field of size 6.
TEST(TLDataBase, AnOlderDatabaseGetsTheTypeFieldAndAnEmptyModelTableAFreshModel) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const std::string path = NewDatabase();
  // Copying into a new table, dropping the old one and renaming the copy removes the column while
  // keeping the Name and Value rows.
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Old (Name TEXT(50), Value LONGBINARY); INSERT INTO Old SELECT Name, Value "
                        "FROM TableComputations; DROP TABLE TableComputations; ALTER TABLE Old RENAME TO "
                        "TableComputations;");
  TLDataBase db;
  ASSERT_TRUE(db.OpenDatabase(path)) << prompter.last();
  dao::TableDef programs(*db.GetDaoDatabase());
  programs.Open("TableComputations");
  const dao::FieldInfo type = programs.GetFieldInfo("Type");
  EXPECT_EQ(type.type, dao::dbText);
  EXPECT_EQ(type.size, 6);
  ASSERT_NE(db.GetCurrentModel(), nullptr);
  EXPECT_EQ(db.GetCurrentModel()->GetDBName(), path);
  EXPECT_EQ(db.GetDBPath(), path);
  // The upgrade happens silently, with no prompt shown.
  EXPECT_TRUE(prompter.shown().empty());
}

// The rows hold a duplicate B, a NULL and an empty string; the expected codes are the distinct
// non-empty ones, sorted: B, EF, IN.
TEST(TLDataBase, EventCodesAreTheDistinctTextsInOrderWithoutEmptyOnes) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const std::string path = NewDatabase();
  shelltest::ExecSqlite(path,
                        "DELETE FROM Events; INSERT INTO Events (Ident, Event) VALUES ('P1', 'IN'), ('P1', 'B'), "
                        "('P2', NULL), ('P2', 'EF'), ('P3', 'B'), ('P3', '');");
  TLDataBase db;
  ASSERT_TRUE(db.OpenDatabase(path));
  // The stale entry shows that GetEventCodes clears the vector before filling it.
  std::vector<std::string> codes{"stale"};
  // Returns 1 when the codes were read and 0 when they could not be.
  EXPECT_EQ(db.GetEventCodes(codes), 1);
  EXPECT_EQ(codes, (std::vector<std::string>{"B", "EF", "IN"}));
  // Dropping Events makes the query fail: the vector ends empty, the result is 0 and a message is
  // shown.
  db.ExecuteSQLSimple("DROP TABLE Events");
  codes = {"stale"};
  EXPECT_EQ(db.GetEventCodes(codes), 0);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(prompter.last().rfind("Can't read event codes.\n", 0), 0u) << prompter.last();
}

}  // namespace
