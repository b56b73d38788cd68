/*
 * Classifies each command-line word: flags turn off the splash or select printing, and the first
 * plain word becomes the file to open.
 */
#include "platform/ui/CommandLineInfo.h"

namespace ui {

void CommandLineInfo::ParseParam(const std::string& param, bool flag, bool) {
  if (flag) {
    if (param == "nologo") m_bShowSplash = false;
    else if (param == "p") m_nShellCommand = FilePrint;
    return;
  }
  if (m_strFileName.empty()) {
    m_strFileName = param;
    // Printing stays selected even when a file follows the print flag.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

}  // namespace ui
