#pragma once
// Fixtures of the decision frame's tests: a decision database made from
// the decision template with models, units, decisions and integrated
// models, opened by the program, and a decision frame on it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/ShellTestSupport.h"
#include "platform/ui/TreeCtrl.h"

class CDecisionView;
class CTLDataDoc;
class QDialog;

namespace ui {
class DocTemplate;
}  // namespace ui

namespace dectest {

// A copy of the decision template with the statements `sql` run on it.
std::string DecisionDatabase(const std::string& sql = {});

// The standard content: models Pumps (units P1, P2, P10) and Fans (F1),
// the integrated model Plant of Fans and Pumps (the row of Pumps spells
// it "PLANT"), decisions of the units (P1 two records, one
// of them in Plant), model time units "Days".
std::string StandardDatabase();

// The rows of `sql` on the open document's database, fields joined by "|".
std::vector<std::string> Rows(const std::string& sql);

// The item reached from the root of `tree` by the texts of `path`, or null.
ui::HTREEITEM Find(const ui::TreeCtrl& tree, const std::vector<std::string>& path);

// What the user does in the Unit List dialog to give the model every
// unallocated unit: selects them all, moves them over and presses OK.
void AllocateEveryUnit(QDialog& dialog);

// The program opened on `path` with a decision frame over its document.
class FrameApp {
 public:
  explicit FrameApp(const std::string& path);
  ~FrameApp();
  CTLDataDoc* Doc() const;
  CDecisionView* Frame() const { return m_frame; }
  shelltest::ShellApp& App() { return *m_app; }
  sys::ScriptedPrompter& Prompter() { return m_app->prompter; }
  // Runs a command through the frame's route, as the menu does.
  void Command(unsigned id);
  bool Enabled(unsigned id);
  std::vector<std::string> Rows(const std::string& sql) { return dectest::Rows(sql); }

 private:
  std::unique_ptr<shelltest::ShellApp> m_app;
  std::unique_ptr<ui::DocTemplate> m_template;
  CDecisionView* m_frame = nullptr;
};

}  // namespace dectest
