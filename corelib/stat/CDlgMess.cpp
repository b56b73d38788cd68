#include "corelib/stat/CDlgMess.h"

#include <QApplication>
#include <QDialog>

CDlgMess::CDlgMess() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  m_window = std::make_unique<QDialog>(QApplication::activeWindow());
  m_window->setWindowTitle(kCaption);
  // 214 x 1 dialog units: a strip that is mostly its caption.
  const int unit = m_window->fontMetrics().averageCharWidth();
  m_window->setFixedSize(214 * unit / 4, 2);
  m_window->setModal(false);
  m_window->show();
  // The work that follows keeps the event loop busy: paint now.
  QCoreApplication::processEvents();
}

CDlgMess::~CDlgMess() = default;
