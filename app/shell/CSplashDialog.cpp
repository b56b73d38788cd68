#include "app/shell/CSplashDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "app/shell/ShellIds.h"

CSplashDialog::CSplashDialog(QWidget* parent) : ui::Dialog(talvo::IDD_SPLASH, parent) {}

bool CSplashDialog::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The picture covers the whole dialog: the dialog takes the picture's
  // size, which the dialog units of its template only approximate.
  if (auto* picture = GetDlgItemAs<QLabel>(talvo::IDC_SPLASH_PICTURE); picture != nullptr && !picture->pixmap().isNull()) {
    picture->setGeometry(QRect(QPoint(0, 0), picture->pixmap().deviceIndependentSize().toSize()));
    setFixedSize(picture->size());
  }
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  return true;
}
