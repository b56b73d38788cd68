#include "platform/sys/MessageBoxPrompter.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace sys {
namespace {

QMessageBox::StandardButton StandardButtonOf(int id) {
  static const std::map<int, QMessageBox::StandardButton> buttons = {
      {IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
      {IDRETRY, QMessageBox::Retry},   {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
      {IDNO, QMessageBox::No},
  };
  return buttons.at(id);
}

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The answer when the box is closed without a button.
int CloseAnswer(const std::vector<int>& ids, unsigned flags) {
  for (const int id : {IDCANCEL, IDOK})
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return id;
  return DefaultButton(flags);
}

}  // namespace

int MessageBoxPrompter::messageBox(const std::string& text, const std::string& caption, unsigned flags) {
  QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  const std::vector<int> ids = ButtonsOf(flags);
  std::map<QAbstractButton*, int> answers;
  for (const int id : ids) answers[box.addButton(StandardButtonOf(id))] = id;
  box.setDefaultButton(StandardButtonOf(DefaultButton(flags)));
  const int closeAnswer = CloseAnswer(ids, flags);
  box.setEscapeButton(box.button(StandardButtonOf(closeAnswer)));
  box.exec();
  const auto it = answers.find(box.clickedButton());
  return it != answers.end() ? it->second : closeAnswer;
}

}  // namespace sys
