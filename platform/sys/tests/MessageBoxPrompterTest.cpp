/*
 * Drives MessageBoxPrompter against real Qt dialogs. A zero-delay timer queued before the call
 * fires inside the modal loop that messageBox or numberQuestion starts, finds the active modal
 * widget, records what it shows and then answers it by clicking a button or rejecting it. The
 * table test maps each flag combination to the Qt buttons, default button and icon it must produce
 * and to the answer code for the button pressed. The second test checks that the typed number
 * replaces the caller's string only when OK is pressed.
 */
#include "platform/sys/MessageBoxPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

struct Seen {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a message through the prompter; while the box is open, records what
// it shows and presses `press` (NoButton: closes it with Escape).
int ShowAndPress(unsigned flags, QMessageBox::StandardButton press, Seen& seen) {
  // The lambda captures by reference; this holds because messageBox does not return until the box
  // has been closed, which happens inside this same lambda.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
            box->standardButton(box->defaultButton())};
    // Rejecting acts as Escape; the table shows the answer this gives: IDOK for a lone OK box,
    // IDNO for Yes/No, IDCANCEL when a Cancel button exists.
    if (press == QMessageBox::NoButton)
      box->reject();
    else
      box->button(press)->click();
  });
  sys::MessageBoxPrompter prompter;
  return prompter.messageBox("Delete the table?", "Tables", flags);
}

}  // namespace

TEST(MessageBoxPrompter, ShowsTheFlagsAndAnswersTheButtonPressed) {
  using B = QMessageBox;
  const struct {
    unsigned flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int answer;
  } cases[] = {
      {sys::MB_OK, B::Ok, B::Ok, B::NoIcon, B::Ok, sys::IDOK},
      {sys::MB_OK | sys::MB_ICONSTOP, B::Ok, B::Ok, B::Critical, B::NoButton, sys::IDOK},
      {sys::MB_YESNO | sys::MB_ICONQUESTION, B::Yes | B::No, B::Yes, B::Question, B::No, sys::IDNO},
      {sys::MB_YESNO | sys::MB_DEFBUTTON2, B::Yes | B::No, B::No, B::NoIcon, B::NoButton, sys::IDNO},
      {sys::MB_YESNOCANCEL | sys::MB_ICONEXCLAMATION, B::Yes | B::No | B::Cancel, B::Yes, B::Warning, B::NoButton,
       sys::IDCANCEL},
      {sys::MB_OKCANCEL | sys::MB_ICONINFORMATION, B::Ok | B::Cancel, B::Ok, B::Information, B::Ok, sys::IDOK},
      {sys::MB_ABORTRETRYIGNORE | sys::MB_DEFBUTTON3, B::Abort | B::Retry | B::Ignore, B::Ignore, B::NoIcon,
       B::Retry, sys::IDRETRY},
      {sys::MB_RETRYCANCEL, B::Retry | B::Cancel, B::Retry, B::NoIcon, B::NoButton, sys::IDCANCEL},
  };
  // Streaming c.flags into each check labels a failure with the flags of its case.
  for (const auto& c : cases) {
    Seen seen;
    EXPECT_EQ(ShowAndPress(c.flags, c.press, seen), c.answer) << c.flags;
    EXPECT_EQ(seen.text, "Delete the table?");
    EXPECT_EQ(seen.title, "Tables");
    EXPECT_EQ(seen.icon, c.icon) << c.flags;
    EXPECT_EQ(seen.buttons, c.buttons) << c.flags;
    EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.flags;
  }
}

TEST(MessageBoxPrompter, ANumberQuestionHandsBackTheTextTypedOnOk) {
  const struct {
    const char* typed;
    bool ok;
    int answer;
    std::string number;
  } cases[] = {{"42", true, sys::IDOK, "42"}, {"42", false, sys::IDCANCEL, "100"}};
  for (const auto& c : cases) {
    QString shown, field, title;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      title = box->windowTitle();
      // findChild takes the first matching child, so the dialog is expected to hold one label, one
      // line edit and one button box.
      shown = box->findChild<QLabel*>()->text();
      auto* edit = box->findChild<QLineEdit*>();
      field = edit->text();
      edit->setText(c.typed);
      if (c.ok)
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      else
        box->reject();
    });
    sys::MessageBoxPrompter prompter;
    // The field must show this starting value when the dialog opens; after a cancel the string is
    // still 100 even though 42 was typed.
    std::string number = "100";
    EXPECT_EQ(prompter.numberQuestion("How many more?", "More Iterations?", number), c.answer);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(shown, "How many more?");
    EXPECT_EQ(title, "More Iterations?");
    EXPECT_EQ(field, "100");
  }
}
