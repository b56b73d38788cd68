#pragma once
// Control bars: toolbars and dialog bars that a frame carries above its
// client (the main frame: in its toolbar area; a child frame: docked at
// its top, above the views, in the order they were made).  The frame owns
// its bars; an object that wants to delete a bar itself keeps it in a
// QPointer, as the frame may have gone first.
//
// The command route of a bar is that of its frame.  For a child frame:
// the frame's active view, its document, the child frame, then the main
// frame's own handlers and the application; for the main frame: the route
// of the active child frame, then the main frame and the application.
// Notifications of controls on a bar reach the frame, which hands them to
// its active view first (a combo box on a view's toolbar is the view's
// control).  The update handlers of that route run for the bar's items at
// idle time (MainFrame::OnIdleUpdateCmdUI).

class QWidget;

namespace ui {

class CmdTarget;

class ControlBar {
 public:
  virtual ~ControlBar() = default;
  // Runs the update handlers of the bar's items along its frame's route;
  // with `disableIfNoHandler`, buttons nobody handles are disabled.
  virtual void OnUpdateCmdUI(bool disableIfNoHandler) = 0;
};

// The command route of a frame (a ChildFrame or the MainFrame) as
// described above; null for another widget.
CmdTarget* RouteOfFrame(QWidget* frame);
// Issues command `id` on `route` as a button would: nothing when an update
// handler disables it.  Returns whether a handler ran.
bool IssueCommand(CmdTarget* route, unsigned id);

// The frame (a ChildFrame or MainFrame) at or above `widget`, or null.
QWidget* FrameOfBar(const QWidget* widget);

// Docks `bar` in `frame` (a ChildFrame or the MainFrame); false when
// `frame` is neither.
bool DockControlBar(QWidget* frame, QWidget* bar);

}  // namespace ui
