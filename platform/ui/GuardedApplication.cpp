#include "platform/ui/GuardedApplication.h"

#include <exception>

#include <QTimer>

#include "platform/sys/Prompter.h"

namespace ui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() = default;

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Report(*e.what() != 0 ? e.what() : kUnknownError);
  } catch (const std::string& text) {
    // The system's lower layers throw their messages as texts.
    Report(text.empty() ? kUnknownError : text);
  } catch (...) {
    Report(kUnknownError);
  }
  return false;
}

void GuardedApplication::Report(const std::string& text) {
  if (!m_reporting.insert(text).second) return;
  // Shown from the event loop, not inside the delivery that failed (a paint,
  // a key press half handled).
  QTimer::singleShot(0, this, [this, text] {
    sys::MessageBox(text, sys::MB_OK | sys::MB_ICONSTOP);
    m_reporting.erase(text);
  });
}

}  // namespace ui
