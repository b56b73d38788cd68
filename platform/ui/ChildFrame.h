#pragma once
// A child frame: an MDI child window (QMdiSubWindow) of the main frame
// that holds one view, or several views in splitters.  It knows its active
// view (the view that has or last had the focus inside it), which starts
// the command route; commands the view and its document leave go to the
// frame, then to the main frame.
//
// The caption shows the document's title (with ":n" when the document has
// several frames) unless add-to-title is off; then it shows only what is
// set with SetWindowText.  Closing the frame (the close box, RequestClose)
// asks the document: the last frame of a document closes the document;
// other frames just go.  DestroyWindow removes the frame at once: the
// modeless dialogs inside it close, its views leave their documents and
// the objects are deleted afterwards (on the event loop's next turn).
//
// Control bars (toolbars, dialog bars; see ControlBar.h) are docked at the
// top of the frame above the client, in the order they were added; a bar
// may be added before the client exists (a view makes its toolbar while it
// is created).  Notifications that reach the frame (from controls on its
// bars) go to the active view first, then to the frame's own map.

#include <memory>
#include <string>
#include <vector>

#include <QMdiSubWindow>
#include <QPointer>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"

namespace ui {

class Document;

class ChildFrame : public QMdiSubWindow, public CmdTarget {
 public:
  ChildFrame();
  ~ChildFrame() override;

  // Adds the frame (hidden) to the main frame's MDI area, keeps the menu
  // number and creates the client; false when the client failed.
  bool LoadFrame(unsigned resourceId, CreateContext& context);
  // The client: the base creates one view and makes it the frame's widget.
  virtual bool OnCreateClient(CreateContext& context);
  // A new view of the context's class inside `parent` (null: to become the
  // frame's widget), attached to the context's document.
  View* CreateView(CreateContext& context, QWidget* parent = nullptr);
  // Makes the first pane (the view with id AFX_IDW_PANE_FIRST, else the
  // first view) the active view unless one is, runs the views' initial
  // update and shows the frame when `makeVisible`.
  void InitialUpdateFrame(Document* doc, bool makeVisible);

  // The active view; null when there is none (also once the active view was
  // deleted: the frame keeps it in a guarded pointer).
  View* GetActiveView() const { return m_activeView.data(); }
  void SetActiveView(View* view, bool notify = true);
  Document* GetActiveDocument() const;
  // The views inside the frame, in window order.
  std::vector<View*> GetViews() const;
  unsigned GetMenuResource() const { return m_menuId; }
  void SetMenuResource(unsigned id) { m_menuId = id; }

  void SetAddToTitle(bool on) { m_addToTitle = on; }
  bool GetAddToTitle() const { return m_addToTitle; }
  // The caption from the document's title (when add-to-title is on).
  virtual void OnUpdateFrameTitle();
  void SetWindowNumber(int n) { m_windowNumber = n; }
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;

  // Moves the frame to the rectangle given as fractions of the MDI client
  // area: x = W * left, y = H * top, width W * (right - left), height
  // H * (bottom - top), each cut toward zero; without right > left and
  // bottom > top the frame fills the area.  While the area is not on the
  // screen yet, the frame is placed again once it shows with its size.
  void PlaceInClient(double left, double top, double right, double bottom);
  // The room the frame may take: the MDI client area (the main window
  // keeps within the screen); empty while the frame is in no area.
  QSize Room() const;
  // The frame shows maximised when it is first shown.
  void SetCreateMaximized(bool on) { m_createMaximized = on; }
  // Shows the frame and makes it the active child.
  void ActivateFrame();
  void BringToTop();
  bool IsWindowVisible() const { return isVisible(); }

  // Asks to close, as the close box does.
  void RequestClose();
  // Removes the frame now: the modeless dialogs made inside it close, the
  // views leave their documents; the objects are deleted afterwards.
  void DestroyWindow();
  bool IsDestroyed() const { return m_destroyed; }

  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override;
  bool OnNotifyMsg(NotifyInfo& info) override;

  // Docks `bar` at the top, below the bars docked before; the frame owns it.
  void AddControlBar(QWidget* bar);
  // The bars in order (bars deleted meanwhile are left out).
  std::vector<QWidget*> GetControlBars() const;
  // The bar with control id `id`, or null.
  QWidget* GetControlBar(unsigned id) const;
  // Lays the bars and the client out again (after a bar changed its size).
  void RecalcLayout();
  // The route of the frame's bars: this frame, then the main frame's own
  // handlers and the application.
  CmdTarget* GetBarRoute();
  // Runs the update handlers of the bars' items.
  void OnIdleUpdateCmdUI();

 protected:
  virtual void OnClose();
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<View> m_activeView;
  unsigned m_menuId = 0;
  bool m_addToTitle = true;
  int m_windowNumber = 0;
  bool m_createMaximized = false;
  bool m_destroyed = false;
  std::string m_defaultTitle;

  class BarRoute;
  // Puts the client widget below the bars (the frame's widget becomes the
  // shell that holds both).
  void AdoptClient();
  QWidget* m_shell = nullptr;
  std::vector<QPointer<QWidget>> m_bars;
  std::unique_ptr<BarRoute> m_barRoute;
};

// The child frame that holds `widget`, or null.
ChildFrame* FrameOf(const QWidget* widget);

}  // namespace ui
