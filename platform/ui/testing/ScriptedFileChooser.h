#pragma once
// Answers the file dialogs (ui::FileDialog) from a script while it exists:
// each request takes the next answer (the chosen paths, or a cancel), and
// every request is kept for the test to look at.  Without answers left the
// dialog is cancelled.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/FileDialog.h"

namespace uitest {

class ScriptedFileChooser : public ui::FileChooser {
 public:
  ScriptedFileChooser();
  ~ScriptedFileChooser() override;
  ScriptedFileChooser(const ScriptedFileChooser&) = delete;
  ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

  // The next dialog chooses `path` (several paths for a multiple choice).
  void Choose(std::string path) { m_answers.push_back({std::move(path)}); }
  void ChooseMany(std::vector<std::string> paths) { m_answers.push_back(std::move(paths)); }
  // The next dialog is cancelled.
  void Cancel() { m_answers.push_back({}); }

  const std::vector<ui::FileRequest>& Requests() const { return m_requests; }

  bool Choose(const ui::FileRequest& request, std::vector<std::string>& paths) override;

 private:
  ui::FileChooser* m_previous;
  std::deque<std::vector<std::string>> m_answers;
  std::vector<ui::FileRequest> m_requests;
};

}  // namespace uitest
