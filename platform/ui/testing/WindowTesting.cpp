#include "platform/ui/testing/WindowTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <gtest/gtest.h>

#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Document.h"

namespace uitest {

void FlushDeletes() {
  // Deleting a frame may close a document and the reverse: repeat until
  // nothing is left.
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::ReleaseClosedDocuments();
  }
}

void Pump(int ms) {
  const QDeadlineTimer deadline(ms);
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents();
  } while (!deadline.hasExpired());
  FlushDeletes();
}

void ClickButton(QWidget* parent, unsigned id) {
  auto* button = ui::GetDlgItemAs<QAbstractButton>(parent, id);
  if (!button) {
    ADD_FAILURE() << "no button " << id;
    return;
  }
  button->click();
}

int CloseAllModals() {
  int ended = 0;
  // A window that refuses to close must not keep this loop going.
  for (int guard = 0; guard < 64; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(static_cast<int>(ui::IDCANCEL));
    else modal->close();
    if (modal == QApplication::activeModalWidget()) modal->hide();
    ++ended;
  }
  return ended;
}

}  // namespace uitest
