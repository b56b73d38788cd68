#pragma once
// The document's remembered data windows: a window counts as open only
// while it exists and is not being destroyed, so that a command never
// touches a window the user closed.

#include <QPointer>

#include "platform/ui/ChildFrame.h"

// The frame while it is still open, else null.
inline ui::ChildFrame* OpenWindow(const QPointer<ui::ChildFrame>& frame) {
  return frame != nullptr && !frame->IsDestroyed() ? frame.data() : nullptr;
}

// On top of the other windows, with the focus.
inline void BringWindowForward(ui::ChildFrame* frame) {
  frame->BringToTop();
  frame->setFocus();
}
