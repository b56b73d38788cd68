/*
 * Derives buttons and the default answer from message flags and provides the prompters without a
 * window: one that writes to standard error and one that replays scripted answers. A single global
 * pointer selects the installed prompter, falling back to the standard-error one, and the
 * MessageBox and NumberQuestion helpers route through it with the application caption when none is
 * given.
 */
#include "platform/sys/Prompter.h"

#include <cstdio>

namespace sys {

std::vector<int> ButtonsOf(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // Type values 0 and 6 to 15 show OK alone.
    default: return {IDOK};
  }
}

int DefaultButton(unsigned flags) {
  const std::vector<int> buttons = ButtonsOf(flags);
  // MB_DEFBUTTON2 gives index 1, so MB_YESNO | MB_DEFBUTTON2 answers IDNO; MB_DEFBUTTON3 with
  // MB_OK is out of range and falls back to IDOK.
  const size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int Prompter::numberQuestion(const std::string&, const std::string&, std::string&) { return IDOK; }

int StderrPrompter::messageBox(const std::string& text, const std::string& caption, unsigned flags) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultButton(flags);
}

int StderrPrompter::numberQuestion(const std::string& text, const std::string& caption, std::string& number) {
  std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), number.c_str());
  return IDOK;
}

std::vector<std::string> ScriptedPrompter::texts() const {
  std::vector<std::string> out;
  for (const Shown& s : m_shown) out.push_back(s.text);
  return out;
}

int ScriptedPrompter::messageBox(const std::string& text, const std::string& caption, unsigned flags) {
  m_shown.push_back({text, caption, flags});
  // The message is recorded before answering, so shown() also lists messages answered by default.
  if (m_script.empty()) return DefaultButton(flags);
  const int answer = m_script.front().button;
  m_script.pop_front();
  return answer;
}

int ScriptedPrompter::numberQuestion(const std::string& text, const std::string& caption, std::string& number) {
  m_shown.push_back({text, caption, kNumberQuestionFlags});
  if (m_script.empty()) return IDOK;
  const Answer answer = m_script.front();
  m_script.pop_front();
  // An entry from answer() has no typed text, so the number stays unchanged while its button, even
  // IDCANCEL, is returned.
  if (answer.typed) number = *answer.typed;
  return answer.button;
}

namespace {
StderrPrompter g_stderrPrompter;
Prompter* g_prompter = nullptr;
std::string& caption() {
  static std::string c = "TALVO";
  return c;
}
}  // namespace

Prompter& GetPrompter() { return g_prompter ? *g_prompter : g_stderrPrompter; }

Prompter* SetPrompter(Prompter* p) {
  Prompter* previous = g_prompter;
  g_prompter = p;
  return previous;
}

const std::string& AppCaption() { return caption(); }
void SetAppCaption(const std::string& c) { caption() = c; }

int MessageBox(const std::string& text, unsigned flags, const std::string& cap) {
  return GetPrompter().messageBox(text, cap.empty() ? AppCaption() : cap, flags);
}

int NumberQuestion(const std::string& text, std::string& number, const std::string& cap) {
  return GetPrompter().numberQuestion(text, cap.empty() ? AppCaption() : cap, number);
}

}  // namespace sys
