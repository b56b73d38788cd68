/*
 * Implements the menu-tip hook. WindowProc passes the frame's menu-select events to OnMenuSelect,
 * which creates the tip on first use, keeps the sticky and mouse-select flags, and places and
 * shows the tip. MenuWatch filters events of the last menu given a tip and calls OnMenuLeft, so a
 * menu opened with the mouse loses its tip when the mouse leaves it.
 */
#include "app/shell/CMenuTipManager.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include "platform/ui/MainFrame.h"
#include "platform/ui/Resources.h"

// Watches the open menu for the mouse leaving it (the menu's idle state).
class CMenuTipManager::MenuWatch : public QObject {
 public:
  explicit MenuWatch(CMenuTipManager* owner) : m_owner(owner) {}
  void Watch(QMenu* menu) {
    // Same menu: its filter is already installed and would not be added twice.
    if (menu == m_menu) return;
    if (m_menu) m_menu->removeEventFilter(this);
    m_menu = menu;
    if (menu) menu->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Leave && watched == m_menu) m_owner->OnMenuLeft(m_menu);
    return false;
  }

 private:
  CMenuTipManager* m_owner;
  // A QPointer reads null once the menu is destroyed, so removeEventFilter is never called on a
  // dead menu.
  QPointer<QMenu> m_menu;
};

CMenuTipManager::CMenuTipManager() : m_watch(std::make_unique<MenuWatch>(this)) {}

CMenuTipManager::~CMenuTipManager() {
  // Unhooked before the watch and tip go, so no event arrives mid-destruction.
  AttachToWindow(nullptr);
  m_watch.reset();
  // data() is null when the tip was already destroyed, and deleting null does nothing.
  delete m_tip.data();
}

std::string CMenuTipManager::OnGetCommandPrompt(unsigned id) const { return ui::StringPart(ui::loadString(id), 0); }

bool CMenuTipManager::WindowProc(QEvent* event) {
  if (event->type() == ui::MenuSelectEvent::EventType()) {
    const auto* e = static_cast<const ui::MenuSelectEvent*>(event);
    OnMenuSelect(e->id, e->flags, e->menu);
  }
  // The event always goes on; the hook only watches.
  return CSubclassWnd::WindowProc(event);
}

void CMenuTipManager::CancelTip() {
  if (m_tip) m_tip->Cancel();
}

void CMenuTipManager::OnMenuSelect(unsigned id, unsigned flags, QMenu* menu) {
  if (m_tip.isNull()) {
    m_tip = new CPopupText;
    m_tip->Create(QPoint(0, 0), GetHookedWindow(), 0);
    m_tip->SetMargins(4, 0);
  }
  if (flags == ui::kMenuClosed) {
    CancelTip();
    m_mouseSelect = false;
    m_sticky = false;
    return;
  }
  if (flags & ui::MF_POPUP) {
    CancelTip();
    m_sticky = false;
    return;
  }
  if (flags & ui::MF_SEPARATOR) {
    // Crossing a separator keeps stickiness only if a tip was showing, so the next item's tip then
    // shows at once.
    m_sticky = m_tip->isVisible();
    CancelTip();
    return;
  }
  if (id == 0 || menu == nullptr) return;
  if (m_tip->isVisible()) m_sticky = true;
  m_mouseSelect = (flags & ui::MF_MOUSESELECT) != 0;
  const std::string prompt = OnGetCommandPrompt(id);
  if (prompt.empty()) {
    CancelTip();
    return;
  }
  // Against the menu's right edge, level with the item and as high as it.
  QRect item;
  // The item is found by its action data equal to the command id; when none matches the tip gets
  // an empty rectangle.
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->menu() == nullptr && a->data().toUInt() == id) {
      const QRect r = menu->actionGeometry(a);
      item = QRect(QPoint(menu->geometry().right() + 1, menu->mapToGlobal(r.topLeft()).y()), r.size());
      break;
    }
  m_tip->setGeometry(item);
  m_tip->SetWindowText(prompt);
  m_tip->raise();
  m_watch->Watch(menu);
  // A sticky tip shows with no delay, otherwise after m_delay, 1000 by default.
  m_tip->ShowDelayed(m_sticky ? 0 : m_delay);
}

void CMenuTipManager::OnMenuLeft(QMenu*) {
  // A menu opened from the keyboard keeps its tip when the mouse leaves.
  if (m_mouseSelect) CancelTip();
}
