#pragma once
// The wait window shown while working data are prepared (dialog 120): a
// modeless strip with the caption "TALVO is preparing working data,
// please wait ..." and no controls.  It shows from construction, painted
// before the work goes on, until it is destroyed.  Without a widget
// application (a run without windows) nothing is shown.

#include <memory>

class QDialog;

class CDlgMess {
 public:
  CDlgMess();
  ~CDlgMess();
  CDlgMess(const CDlgMess&) = delete;
  CDlgMess& operator=(const CDlgMess&) = delete;

  // The window, or null when none is shown.
  QDialog* Window() const { return m_window.get(); }

  static constexpr const char* kCaption = "TALVO is preparing working data, please wait ...";

 private:
  std::unique_ptr<QDialog> m_window;
};
