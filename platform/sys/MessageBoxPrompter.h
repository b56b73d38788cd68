#pragma once
// The prompter of the graphical program: each message is a modal
// QMessageBox with the buttons, icon and default button of its flags; a
// number question is a modal box with the text, an edit field, OK and
// Cancel.

#include "platform/sys/Prompter.h"

namespace sys {

class MessageBoxPrompter : public Prompter {
 public:
  // Returns the button pressed; closing the box answers Cancel where there
  // is one, else OK where there is one, else the default button.
  int messageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  // Closing the box answers Cancel.
  int numberQuestion(const std::string& text, const std::string& caption, std::string& number) override;
};

}  // namespace sys
