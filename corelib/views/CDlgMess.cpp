#include "corelib/views/CDlgMess.h"

#include <QApplication>

#include "corelib/views/StatDialogs.h"

CDlgMess::CDlgMess(QWidget* parent) : ui::Dialog(IDD_PREPARING, parent) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (!Create(parent ? parent : QApplication::activeWindow(), true)) return;
  // The work that follows keeps the event loop busy: paint now.
  QCoreApplication::processEvents();
}
