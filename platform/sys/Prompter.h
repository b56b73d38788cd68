#pragma once
// Messages to the user.  Every text the system shows goes through the one
// installed Prompter: the GUI installs a message-box prompter, tests install
// a ScriptedPrompter, and without either the texts go to standard error and
// the default button is answered.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// Buttons, icons and default-button bits, with the values the system's
// message calls use.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The buttons that the type bits of `flags` show, in order.
std::vector<int> ButtonsOf(unsigned flags);
// The button that the default-button bits of `flags` select.
int DefaultButton(unsigned flags);

// The flags a number question is shown with.
inline constexpr unsigned kNumberQuestionFlags = MB_OKCANCEL | MB_ICONQUESTION;

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows `text` and returns the button pressed (IDOK, IDYES, ...).
  virtual int messageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
  // Shows `text` with an edit field that starts with `number` and the
  // buttons OK and Cancel; returns IDOK or IDCANCEL and leaves the field's
  // text in `number`, unchecked (the asker checks it).  This base answers
  // OK without a change.
  virtual int numberQuestion(const std::string& text, const std::string& caption, std::string& number);
};

// Writes each message to standard error and answers the default button.
class StderrPrompter : public Prompter {
 public:
  int messageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  int numberQuestion(const std::string& text, const std::string& caption, std::string& number) override;
};

// Records every message and answers from a script; when the script is
// exhausted it answers the default button (a number question: OK without a
// change).  A number question is recorded with kNumberQuestionFlags.  For
// tests.
class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    std::string text, caption;
    unsigned flags;
  };
  void answer(int button) { m_script.push_back({button, {}}); }
  // Answers a number question with `typed` in its field and OK.
  void answerNumber(const std::string& typed) { m_script.push_back({IDOK, typed}); }
  const std::vector<Shown>& shown() const { return m_shown; }
  std::vector<std::string> texts() const;
  // The last text shown, or "" when none.
  std::string last() const { return m_shown.empty() ? std::string() : m_shown.back().text; }
  void clear() { m_shown.clear(); m_script.clear(); }
  int messageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  int numberQuestion(const std::string& text, const std::string& caption, std::string& number) override;

 private:
  struct Answer {
    int button;
    std::optional<std::string> typed;
  };
  std::vector<Shown> m_shown;
  std::deque<Answer> m_script;
};

// The installed prompter (never null: the standard-error one by default).
Prompter& GetPrompter();
// Installs `p` (not owned; null restores the default) and returns the previous one.
Prompter* SetPrompter(Prompter* p);

// Installs a prompter for the lifetime of the object.
class ScopedPrompter {
 public:
  explicit ScopedPrompter(Prompter& p) : m_previous(SetPrompter(&p)) {}
  ~ScopedPrompter() { SetPrompter(m_previous); }
  ScopedPrompter(const ScopedPrompter&) = delete;
  ScopedPrompter& operator=(const ScopedPrompter&) = delete;

 private:
  Prompter* m_previous;
};

// The application's caption for messages without one of their own.
const std::string& AppCaption();
void SetAppCaption(const std::string& caption);

// Shows `text` through the installed prompter; the caption defaults to the
// application's.
int MessageBox(const std::string& text, unsigned flags = MB_OK, const std::string& caption = {});
// Asks through the installed prompter for a number (see
// Prompter::numberQuestion); the caption defaults to the application's.
int NumberQuestion(const std::string& text, std::string& number, const std::string& caption = {});

}  // namespace sys
