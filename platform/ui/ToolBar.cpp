/*
 * Implements the toolbar on QActions. A button's action carries its command id in data(),
 * separators are Qt separators, and slots are QWidgetActions marked with kSlot that host a
 * control. LoadToolBar reads the button size and image strip, then SetButtons rebuilds the
 * actions, taking images from the strip in order. The lookup methods take positions in actions(),
 * separators included. A triggered button routes its command through the bar's frame, and
 * OnUpdateCmdUI lets that route update each button's state.
 */
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MainFrame.h"

namespace ui {

namespace {

// This dynamic property tells slots apart from buttons.
const char* const kSlot = "ui_slot";

// An action without an id reads 0.
unsigned IdOf(const QAction* a) { return a ? a->data().toUInt() : 0; }
bool IsSlot(const QAction* a) { return a && a->property(kSlot).toBool(); }

// When the mouse leaves a button whose prompt the status bar shows, the
// status bar goes back to its idle message, as after a menu.
class PromptEraser : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A Leave event is passed to the main frame as a menu-closed select event; the filter never
    // consumes the event.
    if (event->type() == QEvent::Leave)
      if (Application* app = Application::Instance())
        if (MainFrame* main = app->GetMainFrame()) {
          MenuSelectEvent closed(0, kMenuClosed, -1, nullptr);
          QCoreApplication::sendEvent(main, &closed);
        }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setIconSize(m_buttonSize);
}

bool ToolBar::Create(QWidget* frame, unsigned id) {
  setObjectName(QString::fromStdString(ControlName(id)));
  return DockControlBar(frame, this);
}

bool ToolBar::LoadToolBar(unsigned resourceId) {
  const ToolBarResource* res = Resources::FindToolBar(resourceId);
  if (!res) return false;
  m_buttonSize = QSize(res->buttonWidth, res->buttonHeight);
  setIconSize(m_buttonSize);
  // Toolbar bitmaps show light grey where they are transparent.
  m_strip = ApplyMaskColour(Resources::LoadImage(resourceId), draw::RGB(192, 192, 192));
  SetButtons(res->buttons);
  return true;
}

void ToolBar::SetButtons(const std::vector<unsigned>& ids) {
  // Only actions the bar itself made are deleted; an action inserted from elsewhere is just
  // removed.
  for (QAction* a : actions()) {
    removeAction(a);
    if (a->parent() == this) delete a;
  }
  int image = 0;
  for (unsigned id : ids) {
    // Separators take no image, so with ids {A, separator, B}, A gets image 0 and B gets image 1.
    if (id == ID_SEPARATOR) addSeparator();
    else AddButton(id, image++, nullptr);
  }
}

QIcon ToolBar::ImageIcon(int image) const {
  const int w = m_buttonSize.width();
  // Example: with buttons 16 pixels wide and a strip 48 wide, images 0 to 2 exist. Image 3 would
  // need 64 pixels, so it gives no icon.
  if (m_strip.isNull() || image < 0 || (image + 1) * w > m_strip.width()) return {};
  const QImage piece = m_strip.copy(image * w, 0, w, m_strip.height());
  // A place of the strip with nothing drawn in it is no image.
  for (int y = 0; y < piece.height(); ++y)
    for (int x = 0; x < piece.width(); ++x)
      if (qAlpha(piece.pixel(x, y)) != 0) return QIcon(QPixmap::fromImage(piece));
  return {};
}

QAction* ToolBar::AddButton(unsigned id, int image, QAction* before) {
  const std::string prompt = loadString(id);
  // Part 1 of the string is the tool tip; part 0 is the fallback text.
  const std::string tip = StringPart(prompt, 1);
  // A button without an image shows its tool tip (else its prompt): never its number.
  auto* a = new QAction(QString::fromStdString(tip.empty() ? StringPart(prompt, 0) : tip), this);
  const QIcon icon = ImageIcon(image);
  a->setIcon(icon);
  a->setData(id);
  a->setToolTip(QString::fromStdString(tip));
  insertAction(before, a);
  // The button widget exists only after insertAction. It shows text only when the strip has no
  // image for it.
  if (auto* button = qobject_cast<QToolButton*>(widgetForAction(a))) {
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // All buttons share one PromptEraser per bar, found by its object name so it is made only
    // once.
    QObject* eraser = findChild<QObject*>(QStringLiteral("promptEraser"), Qt::FindDirectChildrenOnly);
    if (!eraser) {
      eraser = new PromptEraser(this);
      eraser->setObjectName(QStringLiteral("promptEraser"));
    }
    button->installEventFilter(eraser);
  }
  // The frame and its route are looked up at each trigger, not when the button is made.
  connect(a, &QAction::triggered, this, [this, id] { IssueCommand(RouteOfFrame(FrameOfBar(this)), id); });
  // Hovering shows the command's prompt in the main frame's message area.
  connect(a, &QAction::hovered, this, [id] {
    if (Application* app = Application::Instance())
      if (MainFrame* main = app->GetMainFrame()) main->SetMessageText(main->GetMessageString(id));
  });
  return a;
}

QAction* ToolBar::ItemAt(int index) const {
  const QList<QAction*> items = actions();
  return index >= 0 && index < items.size() ? items[index] : nullptr;
}

int ToolBar::GetCount() const { return static_cast<int>(actions().size()); }

unsigned ToolBar::GetItemID(int index) const {
  QAction* a = ItemAt(index);
  return a && !a->isSeparator() ? IdOf(a) : 0;
}

int ToolBar::CommandToIndex(unsigned id) const {
  const QList<QAction*> items = actions();
  for (int i = 0; i < items.size(); ++i)
    if (!items[i]->isSeparator() && IdOf(items[i]) == id) return i;
  return -1;
}

bool ToolBar::SetButtonInfo(int index, unsigned id, unsigned style, int widthOrImage) {
  QAction* old = ItemAt(index);
  if (!old) return false;
  // A separator style makes a slot: a fixed-width widget with an empty box layout, which
  // SetSlotControl fills later. widthOrImage is then a width in pixels; otherwise it is an image
  // index.
  if (style & TBBS_SEPARATOR) {
    auto* slot = new QWidget;
    slot->setFixedWidth(widthOrImage);
    auto* box = new QHBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    auto* a = new QWidgetAction(this);
    a->setDefaultWidget(slot);
    a->setData(id);
    a->setProperty(kSlot, true);
    insertAction(old, a);
  } else {
    AddButton(id, widthOrImage, old);
  }
  // The replacement was inserted before the old item, so removing the old one leaves the
  // replacement at the same index.
  removeAction(old);
  if (old->parent() == this) delete old;
  return true;
}

QRect ToolBar::GetItemRect(int index) const {
  QAction* a = ItemAt(index);
  if (!a) return {};
  // Activating the layout first gives up-to-date geometry even before the bar has been laid out.
  if (layout()) layout()->activate();
  QWidget* w = widgetForAction(a);
  return w ? w->geometry() : QRect();
}

bool ToolBar::SetSlotControl(int index, QWidget* control) {
  QAction* a = ItemAt(index);
  if (!IsSlot(a) || !control) return false;
  QWidget* slot = static_cast<QWidgetAction*>(a)->defaultWidget();
  // The control takes the slot's width so the slot does not change size.
  control->setFixedWidth(slot->width());
  slot->layout()->addWidget(control);
  return true;
}

QWidget* ToolBar::GetSlotControl(int index) const {
  QAction* a = ItemAt(index);
  if (!IsSlot(a)) return nullptr;
  // The control is the first item of the slot's layout; an empty slot gives null.
  QLayoutItem* item = static_cast<QWidgetAction*>(a)->defaultWidget()->layout()->itemAt(0);
  return item ? item->widget() : nullptr;
}

QAction* ToolBar::GetButton(int index) const {
  QAction* a = ItemAt(index);
  return a && !a->isSeparator() && !IsSlot(a) ? a : nullptr;
}

void ToolBar::OnUpdateCmdUI(bool disableIfNoHandler) {
  CmdTarget* route = RouteOfFrame(FrameOfBar(this));
  for (QAction* a : actions()) {
    // Separators, slots and actions without an id have no command state to update.
    if (a->isSeparator() || IsSlot(a) || IdOf(a) == 0) continue;
    ActionCmdUI ui(a, IdOf(a), false);
    ui.DoUpdate(route, disableIfNoHandler);
  }
}

}  // namespace ui
