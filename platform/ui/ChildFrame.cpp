#include "platform/ui/ChildFrame.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QRectF>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// The size the MDI area gave a frame that nobody has placed since.
constexpr const char* kAreaSize = "talvoAreaSize";

// A frame opens at the size its view asks for, within the main window's
// client area: a scroll view (a report, a scheme, a graph) asks for its
// whole document; other clients for their size hint; a client that asks
// for nothing gets three quarters of the area.
void SizeToViews(ChildFrame& frame) {
  QMdiArea* area = frame.mdiArea();
  QWidget* client = frame.widget();
  if (!area || !client) return;
  const QSize room = frame.Room();
  QSize want = client->sizeHint();
  std::vector<ScrollView*> scrolls;
  if (auto* v = dynamic_cast<ScrollView*>(client)) scrolls.push_back(v);
  for (QWidget* w : client->findChildren<QWidget*>())
    if (auto* v = dynamic_cast<ScrollView*>(w)) scrolls.push_back(v);
  if (scrolls.size() == 1) {
    // What the view asks for with its scroll bars, under the frame's bars.
    const int scrollBar = frame.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    want = scrolls.front()->GetWantedClientSize() + QSize(scrollBar + 4, scrollBar + 4);
    for (QWidget* bar : frame.GetControlBars()) want.rheight() += bar->sizeHint().height();
  }
  if (!want.isValid() || want.width() < room.width() / 4 || want.height() < room.height() / 4)
    want = want.expandedTo(room * 3 / 4);
  // The title bar and the borders of the window.
  const int border = frame.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame);
  const int title = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
  want += QSize(2 * border, title + border);
  frame.resize(want.boundedTo(room).expandedTo(frame.minimumSizeHint()));
}

// A frame that the MDI area placed where it overlaps the other windows
// least may reach past the area's right or bottom edge: it moves back
// inside, as far as it needs to.
void KeepInsideArea(ChildFrame& frame) {
  QMdiArea* area = frame.mdiArea();
  if (!area) return;
  const QSize room = area->viewport()->size();
  QRect r = frame.geometry();
  r.setSize(r.size().boundedTo(room));
  r.moveTo(std::clamp(r.x(), 0, room.width() - r.width()), std::clamp(r.y(), 0, room.height() - r.height()));
  if (r != frame.geometry()) frame.setGeometry(r);
}

// A frame placed at fractions of the MDI area while the main window is
// still hidden (a database opened from the command line opens its windows
// before the main window shows) is placed again when the area first has
// its size on the screen.
class DeferredPlacement : public QObject {
 public:
  DeferredPlacement(ChildFrame* frame, QWidget* viewport, const QRectF& fractions)
      : QObject(frame), m_viewport(viewport), m_fractions(fractions) {
    setObjectName(QStringLiteral("deferredPlacement"));
    viewport->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_viewport && m_viewport->isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
      // The area shows before its layout has given it its size: the frame
      // is placed once the events of the showing have been handled.
      m_viewport->removeEventFilter(this);
      QMetaObject::invokeMethod(this, [this] { Place(); }, Qt::QueuedConnection);
    }
    return false;
  }
  void Place() {
    auto* frame = static_cast<ChildFrame*>(parent());
    setObjectName(QString());  // PlaceInClient must not find (and delete) this placement
    deleteLater();
    frame->PlaceInClient(m_fractions.left(), m_fractions.top(), m_fractions.right(), m_fractions.bottom());
  }

 private:
  QWidget* m_viewport;
  QRectF m_fractions;
};

View* ViewOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* v = dynamic_cast<View*>(w)) return v;
  return nullptr;
}

// The view that gets the focus becomes the active view of its frame.
void FollowFocus() {
  static bool connected = false;
  if (connected) return;
  connected = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    View* view = ViewOf(now);
    if (!view) return;
    if (ChildFrame* frame = view->GetParentFrame(); frame && !frame->IsDestroyed() && frame->GetActiveView() != view)
      frame->SetActiveView(view);
  });
}

}  // namespace

ChildFrame* FrameOf(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* f = dynamic_cast<ChildFrame*>(w)) return f;
  return nullptr;
}

class ChildFrame::BarRoute : public CmdTarget {
 public:
  explicit BarRoute(ChildFrame* frame) : m_frame(frame) {}
  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override {
    if (m_frame->OnCmdMsg(id, cmdUI)) return true;
    Application* app = Application::Instance();
    if (MainFrame* main = app ? app->GetMainFrame() : nullptr) return main->OnCmdMsgAfterChild(id, cmdUI);
    return app && app->OnCmdMsg(id, cmdUI);
  }

 private:
  ChildFrame* m_frame;
};

ChildFrame::ChildFrame() {
  FollowFocus();
  setAttribute(Qt::WA_DeleteOnClose, false);
}

ChildFrame::~ChildFrame() {
  m_destroyed = true;
  for (View* v : GetViews()) v->DetachFromDocument();
}

bool ChildFrame::LoadFrame(unsigned resourceId, CreateContext& context) {
  m_menuId = resourceId;
  if (context.newDocTemplate) context.newDocTemplate->GetDocString(m_defaultTitle, DocTemplate::windowTitle);
  if (Application* app = Application::Instance())
    if (MainFrame* main = app->GetMainFrame()) {
      main->MdiClient()->addSubWindow(this);
      hide();
      // The area gave the frame the size of an empty window; the first
      // showing replaces it by the size the view asks for (SizeToViews)
      // unless the frame has been placed by then.
      setProperty(kAreaSize, size());
    }
  setWindowTitle(QString::fromStdString(m_defaultTitle));
  if (!OnCreateClient(context)) return false;
  AdoptClient();
  return true;
}

bool ChildFrame::OnCreateClient(CreateContext& context) {
  View* view = CreateView(context);
  if (!view) return false;
  setWidget(view);
  return true;
}

View* ChildFrame::CreateView(CreateContext& context, QWidget* parent) {
  View* view = context.newView ? context.newView() : nullptr;
  if (!view) return nullptr;
  view->setParent(parent ? parent : this);
  if (!view->OnCreate()) {
    delete view;
    return nullptr;
  }
  if (!GetDlgCtrlID(view)) view->setObjectName(QString::fromStdString(ControlName(AFX_IDW_PANE_FIRST)));
  if (context.currentDoc) context.currentDoc->AddView(view);
  return view;
}

void ChildFrame::InitialUpdateFrame(Document* doc, bool makeVisible) {
  const std::vector<View*> views = GetViews();
  // The first pane starts active (a splitter's top-left pane), else the first view.
  if (!m_activeView && !views.empty()) {
    auto first = std::find_if(views.begin(), views.end(), [](View* v) { return GetDlgCtrlID(v) == AFX_IDW_PANE_FIRST; });
    SetActiveView(first != views.end() ? *first : views.front(), false);
  }
  for (View* v : views) v->OnInitialUpdate();
  if (makeVisible) {
    ActivateFrame();
    if (m_activeView) m_activeView->OnActivateView(true, m_activeView, m_activeView);
  }
  if (doc) doc->UpdateFrameCounts();
  OnUpdateFrameTitle();
}

void ChildFrame::SetActiveView(View* view, bool notify) {
  View* previous = m_activeView.data();
  if (view == previous) return;
  m_activeView = view;
  if (!notify) return;
  if (previous) previous->OnActivateView(false, view, previous);
  if (view) view->OnActivateView(true, view, previous);
}

Document* ChildFrame::GetActiveDocument() const { return m_activeView ? m_activeView->GetDocument() : nullptr; }

std::vector<View*> ChildFrame::GetViews() const {
  std::vector<View*> views;
  // View has no meta-object of its own: find widgets, then look at their class.
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* v = dynamic_cast<View*>(w); v && FrameOf(v) == this) views.push_back(v);
  return views;
}

void ChildFrame::OnUpdateFrameTitle() {
  if (!m_addToTitle) return;
  Document* doc = GetActiveDocument();
  if (!doc) {
    const std::vector<View*> views = GetViews();
    for (View* v : views)
      if ((doc = v->GetDocument())) break;
  }
  if (!doc) return;
  std::string title = doc->GetTitle();
  // A document without a title yet (a model not named so far) shows the
  // template's window title, or "Untitled", never a bare ":2".
  if (title.empty()) title = m_defaultTitle.empty() ? std::string("Untitled") : m_defaultTitle;
  if (m_windowNumber > 0) title += ":" + std::to_string(m_windowNumber);
  setWindowTitle(QString::fromStdString(title));
  if (Application* app = Application::Instance())
    if (MainFrame* main = app->GetMainFrame()) main->OnUpdateFrameTitle();
}

void ChildFrame::SetWindowText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
std::string ChildFrame::GetWindowText() const { return windowTitle().toStdString(); }

void ChildFrame::PlaceInClient(double left, double top, double right, double bottom) {
  QMdiArea* area = mdiArea();
  if (!area) return;
  delete findChild<QObject*>(QStringLiteral("deferredPlacement"), Qt::FindDirectChildrenOnly);
  if (!area->viewport()->isVisible())
    new DeferredPlacement(this, area->viewport(), QRectF(QPointF(left, top), QPointF(right, bottom)));
  const QSize client = area->viewport()->size();
  if (isMaximized()) showNormal();
  if (!(right > left && bottom > top)) {
    setGeometry(QRect(QPoint(0, 0), client));
    return;
  }
  const auto cut = [](int length, double f) { return static_cast<int>(length * f); };
  setGeometry(cut(client.width(), left), cut(client.height(), top), cut(client.width(), right - left),
              cut(client.height(), bottom - top));
}

void ChildFrame::ActivateFrame() {
  if (m_createMaximized && !isVisible()) {
    showMaximized();
  } else if (!isVisible()) {
    const bool unplaced = property(kAreaSize).toSize() == size();
    if (unplaced) SizeToViews(*this);
    show();
    if (unplaced) KeepInsideArea(*this);
  }
  setProperty(kAreaSize, QVariant());
  BringToTop();
}

QSize ChildFrame::Room() const {
  const QMdiArea* area = mdiArea();
  return area ? area->viewport()->size() : QSize();
}

void ChildFrame::BringToTop() {
  raise();
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
  if (m_activeView) m_activeView->setFocus(Qt::OtherFocusReason);
}

void ChildFrame::RequestClose() { OnClose(); }

void ChildFrame::OnClose() {
  Document* doc = GetActiveDocument();
  if (!doc)
    for (View* v : GetViews())
      if ((doc = v->GetDocument())) break;
  if (doc && !doc->CanCloseFrame(this)) return;
  // The last frame of a document closes the document.
  if (doc) {
    bool other = false;
    for (View* v : doc->GetViews())
      if (ChildFrame* f = v->GetParentFrame(); f && f != this && !f->IsDestroyed()) other = true;
    if (!other) {
      doc->PreCloseFrame(this);
      doc->OnCloseDocument();
      if (!m_destroyed) DestroyWindow();
      return;
    }
  }
  DestroyWindow();
}

void ChildFrame::DestroyWindow() {
  if (m_destroyed) return;
  m_destroyed = true;
  m_activeView = nullptr;
  // Dialog has no meta-object of its own: find dialogs, then look at their class.
  for (QDialog* w : findChildren<QDialog*>())
    if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsModeless() && d->IsWindowCreated()) d->DestroyWindow();
  for (View* v : GetViews()) v->DetachFromDocument();
  hide();
  if (QMdiArea* area = mdiArea()) area->removeSubWindow(this);
  deleteLater();
}

bool ChildFrame::OnCmdMsg(unsigned id, CmdUI* cmdUI) {
  if (m_activeView && m_activeView->OnCmdMsg(id, cmdUI)) return true;
  return DispatchOwnCommand(id, cmdUI);
}

bool ChildFrame::OnNotifyMsg(NotifyInfo& info) {
  if (m_activeView && m_activeView->OnNotifyMsg(info)) return true;
  return CmdTarget::OnNotifyMsg(info);
}

void ChildFrame::AdoptClient() {
  if (!m_shell) return;
  QWidget* client = widget();
  if (client == m_shell) return;
  if (client) {
    // The client was set after the first bar: it replaced the shell.
    setWidget(nullptr);
    m_shell->layout()->addWidget(client);
    static_cast<QVBoxLayout*>(m_shell->layout())->setStretchFactor(client, 1);
  }
  setWidget(m_shell);
  if (isVisible()) {
    m_shell->show();
    if (client) client->show();
  }
}

void ChildFrame::AddControlBar(QWidget* bar) {
  if (!m_shell) {
    m_shell = new QWidget;
    auto* box = new QVBoxLayout(m_shell);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
  }
  m_bars.erase(std::remove_if(m_bars.begin(), m_bars.end(), [](const QPointer<QWidget>& b) { return b.isNull(); }),
               m_bars.end());
  static_cast<QVBoxLayout*>(m_shell->layout())->insertWidget(static_cast<int>(m_bars.size()), bar);
  m_bars.emplace_back(bar);
  AdoptClient();
  bar->show();
}

std::vector<QWidget*> ChildFrame::GetControlBars() const {
  std::vector<QWidget*> bars;
  for (const QPointer<QWidget>& b : m_bars)
    if (b) bars.push_back(b);
  return bars;
}

QWidget* ChildFrame::GetControlBar(unsigned id) const {
  for (QWidget* b : GetControlBars())
    if (GetDlgCtrlID(b) == id) return b;
  return nullptr;
}

void ChildFrame::RecalcLayout() {
  if (m_shell) m_shell->layout()->activate();
}

CmdTarget* ChildFrame::GetBarRoute() {
  if (!m_barRoute) m_barRoute = std::make_unique<BarRoute>(this);
  return m_barRoute.get();
}

void ChildFrame::OnIdleUpdateCmdUI() {
  for (QWidget* b : GetControlBars())
    if (auto* bar = dynamic_cast<ControlBar*>(b); bar && !b->isHidden()) bar->OnUpdateCmdUI(true);
}

bool ChildFrame::event(QEvent* event) {
  if (DeliverWindowMessage(this, event)) return true;
  // A frame that opened maximized has never been placed: restored, it
  // takes the place the area gave it, which may reach past the area's
  // edges.  It moves back inside once the area has restored it.
  if (event->type() == QEvent::WindowStateChange && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
    QTimer::singleShot(0, this, [this] {
      if (!m_destroyed && isVisible() && !isMaximized() && !isMinimized()) KeepInsideArea(*this);
    });
  return QMdiSubWindow::event(event);
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!m_destroyed) OnClose();
}

}  // namespace ui
