/*
 * Helpers that make files in the temporary folder: numbered paths, copies of the template
 * database, files of given bytes, and SQLite files changed by raw SQL. BadFiles combines these to
 * build one unopenable file of each kind, each with the message part its failure should show.
 * ShellApp puts the scripted prompter in place through its member scope first, then, in the
 * constructor body, hands the fixture a factory that builds CTALVODataApp with the test's
 * arguments and clock. Command and Enabled both go through that application's main frame.
 */
#include "ShellTestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include "app/shell/CMainFrame.h"
#include "platform/sys/ProgramDir.h"
#include "platform/sys/TempFiles.h"
#include "platform/ui/CmdUI.h"

namespace shelltest {

std::string NewPath(const std::string& extension) {
  // The counter only grows within one process, so no name is handed out twice; the third call with
  // the default extension gives "<temp>/shell3.mdb".
  static int counter = 0;
  return sys::TempFolder() + "/shell" + std::to_string(++counter) + extension;
}

std::string NewDatabase() {
  const std::string path = NewPath();
  // With default options copy_file fails with an exception if the path already exists.
  std::filesystem::copy_file(sys::ProgramDirectory() + "/TLTemplW.dbq", path);
  return path;
}

std::string NewFile(const std::string& bytes) {
  const std::string path = NewPath();
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ExecSqlite(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT here returns only from this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<BadFile> BadFiles() {
  std::vector<BadFile> files;
  files.push_back({"text file", NewFile("Ident;Date\nP1;1/1/2000\n"), "Unrecognized database format"});
  files.push_back({"Access database",
                   NewFile(std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4000, '\x11')),
                   "convert the file to an SQLite database first"});
  // A real database whose pages after the header are overwritten.
  std::string damaged = Contents(NewDatabase());
  // The first 100 bytes, the SQLite file header, are kept, so the file still starts like an SQLite
  // database.
  for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
  files.push_back({"damaged database", NewFile(damaged), ""});
  // No extension; the path becomes a directory.
  const std::string folder = NewPath("");
  std::filesystem::create_directory(folder);
  files.push_back({"folder", folder, "not a valid path"});
  // This path is never created.
  files.push_back({"missing file", NewPath(), "Could not find file"});
  const std::string foreign = NewPath();
  // sqlite3_open creates the missing file, so this yields a valid SQLite database that has only
  // this table.
  ExecSqlite(foreign, "CREATE TABLE Readings (Ident TEXT, Value DOUBLE); INSERT INTO Readings VALUES ('P1', 2);");
  files.push_back({"database of another program", foreign, "no table TableComputations"});
  return files;
}

ShellApp::ShellApp(std::vector<std::string> arguments, std::function<std::uint32_t()> clock) {
  // The program name goes first, so the application sees the test's arguments after it, as on a
  // real command line.
  arguments.insert(arguments.begin(), "TALVOm");
  // The factory captures the arguments and clock by value, so it does not depend on this
  // constructor's locals; an empty clock leaves the application's own clock in place.
  m_fixture = std::make_unique<uitest::AppFixture>([arguments, clock] {
    auto app = std::make_unique<CTALVODataApp>();
    app->SetArguments(arguments);
    if (clock) app->SetClock(clock);
    return std::unique_ptr<ui::Application>(std::move(app));
  });
}

ShellApp::~ShellApp() = default;

void ShellApp::Command(unsigned id) { App().GetFrame()->SendCommand(id); }

bool ShellApp::Enabled(unsigned id) { return ui::QueryCommandState(App().GetFrame(), id).enabled; }

}  // namespace shelltest
