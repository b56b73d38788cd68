/*
 * Maps the system's standard cursor ids to Qt's built-in shapes, builds cursors from image
 * resources with their hot spot, and wraps Qt's mouse grab as the capture. SetCapture takes the
 * grab from any other window first; ReleaseCapture releases whichever widget holds it.
 */
#include "platform/ui/Cursor.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/ui/Resources.h"

namespace ui {

QCursor LoadStandardCursor(unsigned id) {
  switch (id) {
    case IDC_IBEAM: return QCursor(Qt::IBeamCursor);
    case IDC_WAIT: return QCursor(Qt::WaitCursor);
    case IDC_CROSS: return QCursor(Qt::CrossCursor);
    case IDC_UPARROW: return QCursor(Qt::UpArrowCursor);
    case IDC_SIZENWSE: return QCursor(Qt::SizeFDiagCursor);
    case IDC_SIZENESW: return QCursor(Qt::SizeBDiagCursor);
    case IDC_SIZEWE: return QCursor(Qt::SizeHorCursor);
    case IDC_SIZENS: return QCursor(Qt::SizeVerCursor);
    case IDC_SIZEALL: return QCursor(Qt::SizeAllCursor);
    case IDC_NO: return QCursor(Qt::ForbiddenCursor);
    case IDC_HAND: return QCursor(Qt::PointingHandCursor);
    case IDC_APPSTARTING: return QCursor(Qt::BusyCursor);
    case IDC_HELP: return QCursor(Qt::WhatsThisCursor);
    // IDC_ARROW, and any id not listed above, falls here.
    default: return QCursor(Qt::ArrowCursor);
  }
}

bool LoadCursor(unsigned id, QCursor& out) {
  const CursorResource* res = Resources::FindCursor(id);
  // Fails when the resource is missing, has no image function, or yields a null image; `out` is
  // assigned only on success.
  if (!res || !res->image) return false;
  const QImage image = res->image();
  if (image.isNull()) return false;
  out = QCursor(QPixmap::fromImage(image), res->hotX, res->hotY);
  return true;
}

QCursor SetCursor(QWidget* window, const QCursor& cursor) {
  // With no window there is no previous cursor, so the arrow is returned.
  if (!window) return QCursor(Qt::ArrowCursor);
  const QCursor previous = window->cursor();
  window->setCursor(cursor);
  return previous;
}

void SetCapture(QWidget* window) {
  if (!window) return;
  if (QWidget* holder = QWidget::mouseGrabber(); holder && holder != window) holder->releaseMouse();
  window->grabMouse();
}

void ReleaseCapture() {
  if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
}

QWidget* GetCapture() { return QWidget::mouseGrabber(); }

}  // namespace ui
