/*
 * Counts nested wait-cursor requests: each begin pushes Qt's wait override cursor and each end
 * pops one. Beeps are counted separately for BeepCount.
 */
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace ui {

namespace {
int g_waits = 0;
int g_beeps = 0;
}  // namespace

void BeginWaitCursor() {
  ++g_waits;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor() {
  // An end without a matching begin does nothing, so the count never goes below zero.
  if (g_waits == 0) return;
  --g_waits;
  QApplication::restoreOverrideCursor();
}

bool IsWaitCursorShown() { return g_waits > 0; }

WaitCursor::WaitCursor() { BeginWaitCursor(); }
WaitCursor::~WaitCursor() { EndWaitCursor(); }

void WaitCursor::Restore() {
  if (g_waits > 0 && QApplication::overrideCursor()) QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

void MessageBeep(unsigned) {
  ++g_beeps;
  QApplication::beep();
}

int BeepCount() { return g_beeps; }

}  // namespace ui
