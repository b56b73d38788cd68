#include "platform/ui/ModalLoop.h"

#include <QDialog>
#include <QPointer>
#include <QWindow>

#include "platform/ui/Application.h"

namespace ui {

int RunModal(QDialog& dialog, int parentGoneResult) {
  const QPointer<QWidget> parent = dialog.parentWidget();
  const Qt::WindowFlags flags = dialog.windowFlags() | Qt::Dialog;
  if (parent) dialog.setParent(nullptr, flags);
  QWidget* anchor = parent ? parent->window() : AfxGetMainWnd();
  if (anchor && anchor->isVisible()) dialog.move(anchor->frameGeometry().center() - dialog.rect().center());
  if (anchor) {
    dialog.winId();  // makes the dialog's window, so that it can name its transient parent
    if (QWindow* above = anchor->windowHandle(); above && dialog.windowHandle())
      dialog.windowHandle()->setTransientParent(above);
  }
  QMetaObject::Connection gone;
  if (parent)
    gone = QObject::connect(parent, &QObject::destroyed, &dialog,
                            [&dialog, parentGoneResult] { dialog.done(parentGoneResult); });
  dialog.setModal(true);
  const QPointer<QWidget> under = anchor;
  const int result = dialog.exec();
  QObject::disconnect(gone);
  // The caller's work after the OK may hold the thread a long time: the
  // window the dialog covered is painted now, so the closed dialog's
  // picture does not stay on it until that work ends.
  if (under && under->isVisible()) under->repaint();
  if (parent) dialog.setParent(parent, flags);
  return result;
}

}  // namespace ui
