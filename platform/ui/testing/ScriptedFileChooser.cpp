/*
 * Installs itself as the file chooser and puts the previous one back when it goes; Choose records
 * every request, then takes the next scripted answer.
 */
#include "platform/ui/testing/ScriptedFileChooser.h"

namespace uitest {

ScriptedFileChooser::ScriptedFileChooser() : m_previous(ui::SetFileChooser(this)) {}

ScriptedFileChooser::~ScriptedFileChooser() { ui::SetFileChooser(m_previous); }

bool ScriptedFileChooser::Choose(const ui::FileRequest& request, std::vector<std::string>& paths) {
  m_requests.push_back(request);
  if (m_answers.empty()) return false;
  std::vector<std::string> answer = std::move(m_answers.front());
  m_answers.pop_front();
  paths = std::move(answer);
  // A Cancel answer empties `paths` and returns false.
  return !paths.empty();
}

}  // namespace uitest
