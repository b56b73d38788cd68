#pragma once
// The main frame's status bar with a progress bar for long operations.
// ShowProgress paints a label over the message pane and shows the bar
// after it: 6 pixels from the label's start plus its width (2 without a
// label), as high as the second pane, as wide as the room left before the
// second pane but at most 200 pixels, at position 0.  HideProgress hides
// the bar and shows the message pane's text again.  The owner sets the
// positions (0 to 100) on the progress control directly.

#include <vector>

#include "platform/ui/StatusBar.h"

class QProgressBar;

class CStatusWithProgressBar : public ui::StatusBar {
 public:
  static constexpr int kMaxProgressWidth = 200;

  explicit CStatusWithProgressBar(QWidget* parent = nullptr);

  // Makes this the status bar of `frame` with the panes `indicators`
  // (ID_SEPARATOR first for the message pane) and its progress control
  // (id 999, hidden, range 0 to 100); false when the panes cannot be made.
  bool Create(QWidget* frame, const std::vector<unsigned>& indicators);
  // The progress control, or null when it could not be made.
  QProgressBar* GetProgressCtrl() const { return m_progressAvailable ? GetProgressBar() : nullptr; }
  void ShowProgress(const std::string& label);
  void HideProgress();

 private:
  bool m_progressAvailable = false;
};
