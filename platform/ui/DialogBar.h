#pragma once
// A dialog bar: the controls of a dialog template on a bar that a frame
// carries (see ControlBar.h), as a row of fields above a view.  The bar is
// as high as the template and as wide as the frame.
//
// Commands and notifications of its controls reach the bar's own maps
// first (a click of a push button is the command of the button's id) and
// then its frame's route, so a button may also be handled by the active
// view or its document.  At idle time the update handlers of that route
// run for the bar's controls; a push button nobody handles is disabled.
// OnInitDialog runs once the controls exist (the base moves the members
// into them); DoDataExchange serves UpdateData as in a dialog.

#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/ControlIds.h"

namespace ui {

class DataExchange;

class DialogBar : public QWidget, public CmdTarget, public ControlBar {
 public:
  DialogBar();

  // Builds template `templateId` and docks the bar in `frame` (a
  // ChildFrame or the MainFrame) with control id `barId`; false, with
  // nothing docked, when the template is missing, a control cannot be made
  // or `frame` is not a frame.
  bool Create(QWidget* frame, unsigned templateId, unsigned barId);

  QWidget* GetDlgItem(unsigned id) const { return ui::GetDlgItem(this, id); }
  template <class T>
  T* GetDlgItemAs(unsigned id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  // Runs DoDataExchange; false when a value was refused.
  bool UpdateData(bool saveAndValidate = true);

  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override;
  bool OnNotifyMsg(NotifyInfo& info) override;
  void OnUpdateCmdUI(bool disableIfNoHandler) override;

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange*) {}
  // The bar's client size changed.
  virtual void OnSize(int, int) {}
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace ui
