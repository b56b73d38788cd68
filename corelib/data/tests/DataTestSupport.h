#pragma once
// Fixtures of the data-layer tests: fresh databases in the private
// temporary folder, a facade opened on one, and the messages posted to the
// first view.

#include <map>
#include <memory>
#include <string>

#include "corelib/data/TLDataBase0.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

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
  void SetModel(ModelDocument* model) { m_pTALVOModel = model; }
  using TLDataBase0::GetModelScript;
};

// Runs SQLite statements on the facade's database.
void Exec(TLDataBase0& db, const std::string& sql);

// An application with a main frame (with a status bar) and one document
// template whose first document has a first view that counts the update
// notices posted to it.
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
  // Pane 0 of the status bar.
  std::string StatusText() const;
  ui::MainFrame& Frame() const { return *m_frame; }

  class CountingView;

 private:
  int Received(unsigned message);

  std::unique_ptr<ui::Application> m_app;
  std::unique_ptr<ui::MainFrame> m_frame;
  std::unique_ptr<CountingView> m_view;
};

// A scripted prompter installed for the lifetime of the object.
struct Prompts {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope{prompter};
  std::vector<std::string> texts() const { return prompter.texts(); }
};

}  // namespace data_testing
