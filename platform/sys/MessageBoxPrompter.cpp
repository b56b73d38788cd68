/*
 * Shows the prompter's questions in modal Qt dialogs over the active window. messageBox turns the
 * flags into an icon and the standard buttons of ButtonsOf, remembers which added button stands
 * for which answer, and maps the dialog's result back to that answer; numberQuestion builds a
 * label, a pre-filled edit field and OK/Cancel, and copies the field back only on OK.
 */
#include "platform/sys/MessageBoxPrompter.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace sys {
namespace {

QMessageBox::StandardButton StandardButtonOf(int id) {
  static const std::map<int, QMessageBox::StandardButton> buttons = {
      {IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
      {IDRETRY, QMessageBox::Retry},   {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
      {IDNO, QMessageBox::No},
  };
  // at throws for an id outside the table; ButtonsOf and DefaultButton only yield the seven ids
  // listed.
  return buttons.at(id);
}

QMessageBox::Icon IconOf(unsigned flags) {
  // Only the icon bits count: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 0x20, hence Question;
  // bits outside the four known icons give no icon.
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
  // Cancel wins over OK: MB_YESNOCANCEL closes as IDCANCEL, while MB_YESNO has neither and closes
  // as its default button.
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
  // The close answer is always one of the added buttons, so button() finds it.
  box.setEscapeButton(box.button(StandardButtonOf(closeAnswer)));
  box.exec();
  const auto it = answers.find(box.clickedButton());
  // When no added button was clicked, the close answer is returned.
  return it != answers.end() ? it->second : closeAnswer;
}

int MessageBoxPrompter::numberQuestion(const std::string& text, const std::string& caption, std::string& number) {
  QDialog box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(caption));
  auto* layout = new QVBoxLayout(&box);  // the box deletes its children
  auto* label = new QLabel(QString::fromStdString(text), &box);
  label->setWordWrap(true);
  auto* field = new QLineEdit(QString::fromStdString(number), &box);
  // Selected so that typing replaces the starting number.
  field->selectAll();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(field);
  layout->addWidget(buttons);
  if (box.exec() != QDialog::Accepted) return IDCANCEL;
  number = field->text().toStdString();
  return IDOK;
}

}  // namespace sys
