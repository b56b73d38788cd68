#pragma once
// Acts on a modal dialog once it is up.  Made before the code that opens
// the dialog, an OnModal waits (polling from a timer, which runs inside
// the dialog's modal loop) for a modal dialog of the given template id (a
// ui::Dialog of that template, or a property sheet whose active page has
// it), or for the first modal window a matcher accepts, and runs the
// action on it once.  Several may wait at a time: an action that opens a
// nested modal dialog is served by another OnModal made beforehand.
//
// A test never hangs on a dialog: when the dialog is not up within the
// deadline, or is still up a deadline after the action ran, every modal
// window is ended (CloseAllModals, so the code under test returns from its
// modal loops) and the test fails with a message naming the dialog.  An
// OnModal whose dialog never came fails the test when it goes.

#include <functional>
#include <memory>
#include <string>

class QDialog;
class QWidget;

namespace uitest {

inline constexpr int kModalDeadlineMs = 5000;

class OnModal {
 public:
  using Action = std::function<void(QDialog& dialog)>;
  using Matcher = std::function<bool(QWidget& modal)>;

  OnModal(unsigned templateId, Action act, int deadlineMs = kModalDeadlineMs);
  // `what` names the awaited window in failure messages.
  OnModal(std::string what, Matcher match, Action act, int deadlineMs = kModalDeadlineMs);
  ~OnModal();
  OnModal(const OnModal&) = delete;
  OnModal& operator=(const OnModal&) = delete;

  // Whether the action ran.
  bool Ran() const;

 private:
  class Watch;
  std::unique_ptr<Watch> m_watch;
};

// Whether `modal` is the dialog of template `templateId` (see above).
bool IsDialogOfTemplate(const QWidget& modal, unsigned templateId);

}  // namespace uitest
