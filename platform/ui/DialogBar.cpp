/*
 * Builds a dialog template's controls onto a bar widget, docks the bar in a frame, and then routes
 * commands, notifications and idle-time updates through the bar's own maps before the frame's
 * route. The frame is reached through the bar's parent widget, so routing works only after Create
 * has docked the bar. At the end of Create, OnInitDialog moves the members into the controls
 * through UpdateData(false).
 */
#include "platform/ui/DialogBar.h"

#include <QPushButton>
#include <QResizeEvent>

#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace ui {

DialogBar::DialogBar() = default;

bool DialogBar::Create(QWidget* frame, unsigned templateId, unsigned barId) {
  const DialogTemplate* t = Resources::FindDialog(templateId);
  // Both checks run before anything is built, so a missing template or a widget that is not a
  // frame leaves nothing to undo.
  if (!t || !RouteOfFrame(frame)) return false;
  // The font is set first because the dialog units on the next line are measured from it.
  setFont(TemplateFont(*t));
  const DialogUnits units(font());
  if (!BuildControls(this, *t, units)) {
    // BuildControls keeps the controls it made before the failure, so they are deleted here to
    // leave the bar empty and undocked.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
    return false;
  }
  const QSize size = TemplateSize(*t, units);
  setFixedHeight(size.height());
  setMinimumWidth(size.width());
  setObjectName(QString::fromStdString(ControlName(barId)));
  DockControlBar(frame, this);
  OnInitDialog();
  return true;
}

bool DialogBar::UpdateData(bool saveAndValidate) {
  return ExchangeData(this, saveAndValidate, [this](DataExchange* dx) { DoDataExchange(dx); });
}

bool DialogBar::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool DialogBar::OnCmdMsg(unsigned id, CmdUI* cmdUI) {
  if (DispatchOwnCommand(id, cmdUI)) return true;
  // A button whose click the bar takes as a notification is handled too.
  if (cmdUI && cmdUI->m_bQueryHandler && HasNotifyHandler(id, BN_CLICKED)) return true;
  CmdTarget* route = RouteOfFrame(FrameOfBar(parentWidget()));
  return route && route->OnCmdMsg(id, cmdUI);
}

bool DialogBar::OnNotifyMsg(NotifyInfo& info) {
  if (CmdTarget::OnNotifyMsg(info)) return true;
  CmdTarget* frame = TargetOf(FrameOfBar(parentWidget()));
  return frame && frame->OnNotifyMsg(info);
}

void DialogBar::OnUpdateCmdUI(bool disableIfNoHandler) {
  for (QWidget* w : findChildren<QWidget*>()) {
    const unsigned id = GetDlgCtrlID(w);
    if (id == 0 || id == IDC_STATIC) continue;
    // Only push buttons are commands; other controls keep their state
    // unless an update handler sets it.
    const bool command = qobject_cast<QPushButton*>(w) != nullptr;
    ControlCmdUI ui(w, id);
    ui.DoUpdate(this, disableIfNoHandler && command);
  }
}

bool DialogBar::event(QEvent* event) {
  // Messages for the bar's window are delivered first; only events they do not claim reach
  // QWidget.
  if (DeliverWindowMessage(this, event)) return true;
  return QWidget::event(event);
}

void DialogBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  OnSize(event->size().width(), event->size().height());
}

}  // namespace ui
