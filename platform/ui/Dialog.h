#pragma once
// A dialog over QDialog in the class library's model.
//
// Creation.  A dialog made from a template number builds the template's
// controls (looked up across libraries) when its window is created, by
// DoModal or Create, in the template's font (its face drawn by the drawing
// layer's face table, at its point size), which sets the dialog units;
// one made without a template builds its own controls (with Qt layouts)
// in its constructor.
//
// Size.  A template with the resizable style (or a dialog made resizable)
// can be resized by the user: OnSize runs with the new client size, and
// OnGetMinMaxInfo answers the smallest and largest client size, asked
// when the dialog shows and after every size change (WinMgr.h lays such
// dialogs out).  Other template dialogs keep the template's size.  Every control carries its id, so
// GetDlgItem finds it by number.  OnInitDialog runs once the controls
// exist, before the dialog shows; the base moves the members into the
// controls (UpdateData(false)).
//
// Commands.  A click of a button reaches the dialog's command map by the
// button's id; other control notifications reach its notify map.  IDOK
// runs OnOK (which takes the values with UpdateData(true) and ends the
// dialog with IDOK only when they are valid) and IDCANCEL runs OnCancel;
// both are virtual, and a derived dialog may map another button to OnOK.
// Return presses the default button (or issues IDOK), Escape and the close
// box issue IDCANCEL.
//
// Parents of modal dialogs.  The parent of a modal dialog places it (the
// dialog opens centred over the parent's window, or over the main window
// when it has no parent, and stays above it) but does not own it while
// DoModal runs: during the loop the dialog has no parent widget, so the
// parent may close or be deleted meanwhile (a frame that closes deletes
// its views); the dialog then ends as cancelled (IDCANCEL) and DoModal
// returns normally.  Before and after DoModal the parent owns the dialog as
// any Qt child: a dialog on the stack must be gone before its parent is
// deleted (its function returns first), a dialog on the heap goes with its
// parent.  PropertySheet::DoModal follows the same rule.
//
// Modeless dialogs.  Create makes the window without a modal loop; the
// parent owns the dialog.  A modeless dialog made inside a view is one of
// its document's tool dialogs (Document::AddToolDialog): it closes when
// the document closes, and with its frame.  Ending a modeless dialog
// (EndDialog, OnOK, OnCancel) destroys its window; with auto-delete on,
// the object deletes itself afterwards.  A close message set with
// SetCloseNotify is posted to the main frame when the window goes (also
// when the dialog goes with its parent), with the dialog's address as
// lParam so that the receiver can tell which dialog went: its handler runs
// later, after the dialog is gone or at least out of its destructor, so an
// owner that keeps the dialog holds it in a QPointer, compares addresses
// and never reads the dialog in that handler.

#include <memory>
#include <string>

#include <QDialog>
#include <QRect>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/TimerSet.h"

namespace ui {

class DataExchange;

class Dialog : public QDialog, public CmdTarget {
 public:
  // Template `templateId` (0: none); `parent` owns the dialog window (see
  // the rules above for modal dialogs).
  explicit Dialog(unsigned templateId = 0, QWidget* parent = nullptr);
  ~Dialog() override;

  unsigned GetTemplateId() const { return m_templateId; }
  // Runs the dialog modally; returns the value given to EndDialog (IDOK,
  // IDCANCEL, ...), IDCANCEL when the parent went during the loop, or -1
  // when the window could not be created.
  virtual int DoModal();
  // Creates the window modeless (shown at once with `show`); false when it
  // could not be created.
  bool Create(QWidget* parent = nullptr, bool show = true);
  void EndDialog(int result);
  // Destroys the window of a modeless dialog (see the header comment).
  void DestroyWindow();
  bool IsModeless() const { return m_modeless; }
  bool IsWindowCreated() const { return m_created; }
  // A modeless dialog whose object deletes itself when its window goes.
  void SetAutoDelete(bool on) { m_autoDelete = on; }
  // Posts `message` to the main frame when the window goes.
  void SetCloseNotify(unsigned message) { m_closeNotify = message; }

  // Runs DoDataExchange; returns false when a value was refused.
  bool UpdateData(bool saveAndValidate = true);

  QWidget* GetDlgItem(unsigned id) const { return ui::GetDlgItem(this, id); }
  template <class T>
  T* GetDlgItemAs(unsigned id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  // The control's rectangle in client coordinates (empty when missing).
  QRect GetControlRect(unsigned id) const;
  // Gives control `id` the focus.
  void GotoDlgCtrl(unsigned id);
  void SetDefID(unsigned id);
  unsigned GetDefID() const;
  // Sets the size of the client area, keeping the position: a dialog that
  // grows or shrinks to show or hide a group of controls.
  void SetClientSize(int width, int height);
  // Grows or shrinks the client area down to `margin` pixels below control `id`.
  void FitHeightTo(unsigned id, int margin);

  void SetTimer(unsigned id, int ms);
  bool KillTimer(unsigned id);

  // Client size limits of a resizable dialog; an unbounded maximum is
  // QWIDGETSIZE_MAX.
  struct MinMaxInfo {
    QSize minTrackSize{0, 0};
    QSize maxTrackSize{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  };
  void SetResizable(bool on) { m_resizable = on; }
  bool IsResizable() const { return m_resizable; }
  // Asks OnGetMinMaxInfo and applies the limits (resizable dialogs only).
  void UpdateSizeLimits();

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnTimer(unsigned) {}
  // The window goes (DestroyWindow or EndDialog of a modeless dialog).
  virtual void OnDestroy() {}
  // The client area was resized (also when the dialog first shows).
  virtual void OnSize(int, int) {}
  // Base: no limits.
  virtual void OnGetMinMaxInfo(MinMaxInfo&) {}

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void accept() override;

 private:
  bool CreateWindow();
  void NotifyClosed();

  unsigned m_templateId;
  bool m_built = false;
  bool m_created = false;
  bool m_modeless = false;
  bool m_autoDelete = false;
  bool m_destroyed = false;
  bool m_resizable = false;
  bool m_limiting = false;
  unsigned m_closeNotify = 0;
  bool m_notified = false;
  std::unique_ptr<TimerSet> m_timers;
};

}  // namespace ui
