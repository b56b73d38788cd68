#pragma once
// The parsed command line: words beginning with '-' are flags, the first
// other word is a file to open.  All words stay available in order.

#include <string>
#include <vector>

namespace ui {

class CommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FilePrint, FileNothing };
  virtual ~CommandLineInfo() = default;

  // One word (without the '-' of a flag); `last` for the last word.
  virtual void ParseParam(const std::string& param, bool flag, bool last);

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  bool m_bShowSplash = true;
  std::vector<std::string> m_words;  // every word after the program name
};

}  // namespace ui
