// Program entry of TALVOm (modelling mode) and TALVOd (decision mode).
#include <QApplication>

#include "app/shell/CTALVODataApp.h"
#include "platform/sys/Profile.h"
#include "platform/sys/TerminationSignals.h"
#include "platform/ui/GuardedApplication.h"

int main(int argc, char** argv) {
  QApplication::setOrganizationName(sys::kProfileOrganisation);
#ifdef TALVO_DECISION_MODE
  QApplication::setApplicationName("TALVOd");
#else
  QApplication::setApplicationName("TALVOm");
#endif
  // Its event dispatch keeps an error that a handler let through from
  // ending the program.
  ui::GuardedApplication qt(argc, argv);
  CTALVODataApp app;
  sys::QuitOnTerminationSignals();
  return app.Run();
}
