#pragma once
// The Qt application object of the programs.  Its event dispatch is the
// programs' last guard: an exception that an event handler (a command, a
// timer, a button, a paint) lets through is caught where that event was
// delivered, its text is shown through the installed prompter once the
// delivery has ended, and the event loop goes on.  No error ends the
// program.
//
// The guard does not replace the handling where an error arises: the code
// that finds a failure reports it and rolls back what it began (a table
// build rolls back as the exception leaves it).  The guard only keeps an
// exception that escaped from ending the program.

#include <set>
#include <string>

#include <QApplication>

namespace ui {

class GuardedApplication : public QApplication {
 public:
  // The text shown for an exception that carries none.
  static constexpr const char* kUnknownError = "An unexpected error occurred; the operation was not completed.";

  GuardedApplication(int& argc, char** argv);
  ~GuardedApplication() override;

  // Delivers the event; an exception out of its handler is reported (see
  // above) and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // Shows `text` once the current delivery has ended; a text waiting or on
  // screen is not queued again (a handler that throws at every paint would
  // otherwise stack up messages without end).
  void Report(const std::string& text);

  std::set<std::string> m_reporting;
};

}  // namespace ui
