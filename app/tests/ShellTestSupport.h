#pragma once
// Fixtures of the program's tests: files in the private temporary folder
// (databases made from the template, and files that are not databases of
// this program), and the program's application object started with a
// command line of the test's choosing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CTALVODataApp.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/ScriptedFileChooser.h"

namespace shelltest {

// A path in the temporary folder that no file uses yet.
std::string NewPath(const std::string& extension = ".mdb");
// A new copy of the modelling template.
std::string NewDatabase();
// Writes `bytes` to a new file; its path.
std::string NewFile(const std::string& bytes);
// The bytes of a file ("" when it cannot be read).
std::string Contents(const std::string& path);
// Runs SQLite statements on the database file at `path`.
void ExecSqlite(const std::string& path, const std::string& sql);

// A file that is not a database of this program, and what its message names.
struct BadFile {
  std::string what;  // the kind, for failure messages
  std::string path;
  std::string reason;  // a part of the message that says why
};
// One of each kind: a text file, an Access database, a damaged SQLite
// file, a folder, a missing file and an SQLite database of another program.
std::vector<BadFile> BadFiles();

// The program's application, started with `arguments` after the program
// name (and the splash clock `clock` when given), with a scripted prompter
// and file chooser.
class ShellApp {
 public:
  explicit ShellApp(std::vector<std::string> arguments = {}, std::function<std::uint32_t()> clock = {});
  ~ShellApp();

  bool Started() const { return m_fixture->Started(); }
  CTALVODataApp& App() const { return m_fixture->AppAs<CTALVODataApp>(); }
  // Issues a command as a menu pick does (nothing when it is disabled).
  void Command(unsigned id);
  // Whether a command is enabled now.
  bool Enabled(unsigned id);

  sys::ScriptedPrompter prompter;
  uitest::ScriptedFileChooser chooser;

 private:
  sys::ScopedPrompter m_scope{prompter};
  std::unique_ptr<uitest::AppFixture> m_fixture;
};

}  // namespace shelltest
