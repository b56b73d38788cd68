#include "app/shell/CSplashDialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/shell/ShellIds.h"

CSplashDialog::CSplashDialog(QWidget* parent) : ui::Dialog(talvo::IDD_SPLASH, parent) {}

bool CSplashDialog::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  return true;
}
