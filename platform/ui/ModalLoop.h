#pragma once
// The modal loop of dialogs and property sheets (see the rule for parents
// of modal dialogs in Dialog.h): the dialog leaves its parent for the
// loop, opens centred over the parent's window (or the main window) and
// stays above it; when the parent is deleted meanwhile the dialog ends
// with `parentGoneResult`.  Afterwards the window it opened over is
// painted at once (the caller's work may hold the thread), and the
// parent, when it still exists, owns the dialog again.

class QDialog;

namespace ui {

// Runs `dialog` modally; returns what it ended with.
int RunModal(QDialog& dialog, int parentGoneResult);

}  // namespace ui
