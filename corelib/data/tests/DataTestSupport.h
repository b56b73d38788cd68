#pragma once
// Fixtures of the data-layer tests: fresh databases in the private
// temporary folder, a facade opened on one, and the messages posted to the
// first view.

#include <map>
#include <memory>
#include <string>

#include "corelib/data/TLDataBase0.h"
#include "platform/sys/Prompter.h"

namespace data_testing {

// A path in the temporary folder that no file uses yet.
std::string NewPath(const std::string& extension = ".dbq");
// A new copy of a template database ("TLTemplW.dbq", ...) from the program folder.
std::string NewTemplateCopy(const std::string& templateName = "TLTemplW.dbq");

// A facade opened as its owner opens it, on a file given by path.
class TestDataBase : public TLDataBase0 {
 public:
  explicit TestDataBase(const std::string& path);
  void SetLastProgType(TalvoProgtype kind) { m_LastProgType = kind; }
  using TLDataBase0::GetModelScript;
};

// Runs SQLite statements on the facade's database.
void Exec(TLDataBase0& db, const std::string& sql);

// Counts the update notices that reach the first view while it lives, and
// records the status text.
class FirstViewSpy {
 public:
  FirstViewSpy();
  ~FirstViewSpy();
  FirstViewSpy(const FirstViewSpy&) = delete;
  FirstViewSpy& operator=(const FirstViewSpy&) = delete;

  // Delivers what was posted; then the number of tables, queries and
  // programs notices received so far.
  int Tables();
  int Queries();
  int Programs();
  static std::string StatusText();

 private:
  std::map<unsigned, int> m_received;
};

// A scripted prompter installed for the lifetime of the object.
struct Prompts {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
  std::vector<std::string> texts() const { return prompter.texts(); }
};

}  // namespace data_testing
