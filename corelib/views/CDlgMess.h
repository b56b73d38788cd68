#pragma once
// The wait window shown while working data are prepared (dialog 120): a
// modeless strip with the caption "TALVO is preparing working data,
// please wait ..." and no controls.  It shows from construction, painted
// before the work goes on, until it is destroyed.  Without a widget
// application (a run without windows) nothing is shown.

#include "platform/ui/Dialog.h"

class CDlgMess : public ui::Dialog {
 public:
  // `parent` owns the window; by default the active window.
  explicit CDlgMess(QWidget* parent = nullptr);

  // The window, or null when none is shown.
  QDialog* Window() { return IsWindowCreated() ? this : nullptr; }

  static constexpr const char* kCaption = "TALVO is preparing working data, please wait ...";
};
