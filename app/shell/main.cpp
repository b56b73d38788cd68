// Program entry of TALVOm (modelling mode) and TALVOd (decision mode).
#include <QApplication>
#include <QMainWindow>

#include "platform/sys/MessageBoxPrompter.h"
#include "platform/sys/Profile.h"
#include "platform/sys/TerminationSignals.h"

int main(int argc, char** argv) {
  QApplication::setOrganizationName(sys::kProfileOrganisation);
#ifdef TALVO_DECISION_MODE
  QApplication::setApplicationName("TALVOd");
#else
  QApplication::setApplicationName("TALVOm");
#endif
  QApplication app(argc, argv);
  sys::MessageBoxPrompter prompter;
  sys::SetPrompter(&prompter);
  QMainWindow frame;
  frame.setWindowTitle("TALVO");
  frame.resize(1024, 768);
  frame.show();
  sys::QuitOnTerminationSignals();
  const int code = app.exec();
  sys::SetPrompter(nullptr);
  return code;
}
