#pragma once
// A dialog over QDialog in the class library's model.
//
// Creation.  A dialog made from a template number builds the template's
// controls (looked up across libraries) when its window is created, by
// DoModal or Create; one made without a template builds its own controls
// (with Qt layouts) in its constructor.  Every control carries its id, so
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
// Modeless dialogs.  Create makes the window without a modal loop.  Ending
// a modeless dialog (EndDialog, OnOK, OnCancel) destroys its window; with
// auto-delete on, the object deletes itself afterwards, and a close message
// set with SetCloseNotify is sent to the main frame when the window goes
// (also when the dialog goes with its parent).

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
  // Template `templateId` (0: none); `parent` owns the dialog window.
  explicit Dialog(unsigned templateId = 0, QWidget* parent = nullptr);
  ~Dialog() override;

  // Runs the dialog modally; returns the value given to EndDialog (IDOK,
  // IDCANCEL, ...), or -1 when the window could not be created.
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
  // Sends `message` to the main frame when the window goes.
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

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnTimer(unsigned) {}
  // The window goes (DestroyWindow or EndDialog of a modeless dialog).
  virtual void OnDestroy() {}

  bool event(QEvent* event) override;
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
  unsigned m_closeNotify = 0;
  bool m_notified = false;
  std::unique_ptr<TimerSet> m_timers;
};

}  // namespace ui
