/*
 * Lets a bar find its frame, that frame's command route and a place to dock. IssueCommand runs a
 * command as a button click would, consulting the update handlers first.
 */
#include "platform/ui/ControlBar.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MainFrame.h"

namespace ui {

QWidget* FrameOfBar(const QWidget* widget) {
  // const_cast because parentWidget() is reached through a non-const pointer; the widget itself is
  // not changed.
  for (QWidget* w = widget ? const_cast<QWidget*>(widget) : nullptr; w; w = w->parentWidget())
    if (dynamic_cast<ChildFrame*>(w) || dynamic_cast<MainFrame*>(w)) return w;
  return nullptr;
}

CmdTarget* RouteOfFrame(QWidget* frame) {
  if (auto* child = dynamic_cast<ChildFrame*>(frame)) return child->GetBarRoute();
  return dynamic_cast<MainFrame*>(frame);
}

bool IssueCommand(CmdTarget* route, unsigned id) {
  if (!route) return false;
  StateCmdUI state(id);
  state.DoUpdate(route, false);
  // Refused only when an update handler explicitly disabled the command; with no update handler
  // the command still reaches OnCmdMsg, which returns false if nobody handles it.
  if (state.m_bEnableChanged && !state.enabled) return false;
  return route->OnCmdMsg(id, nullptr);
}

bool DockControlBar(QWidget* frame, QWidget* bar) {
  if (auto* child = dynamic_cast<ChildFrame*>(frame)) {
    child->AddControlBar(bar);
    return true;
  }
  if (auto* main = dynamic_cast<MainFrame*>(frame)) {
    main->AddControlBar(bar);
    return true;
  }
  return false;
}

}  // namespace ui
