/*
 * Builds a QMenu from MenuItem lists, lets the owner's command-update handlers set each command's
 * state, shows the menu modally at a screen point and reports the chosen id. Fill recurses into
 * submenus, and each command's id travels as its action's data until exec returns.
 */
#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"

namespace ui {

namespace {

void Fill(QMenu* menu, const std::vector<MenuItem>& items, CmdTarget* owner) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      // A popup item becomes a submenu titled by its text and filled from its own items with the
      // same owner.
      Fill(menu->addMenu(QString::fromStdString(item.text)), item.popup, owner);
    } else {
      QAction* a = AddMenuCommand(menu, item);
      if (owner) {
        // With an owner, the update pass may change the action's enabled and checked state before
        // the menu shows.
        ActionCmdUI ui(a, item.id, true);
        ui.DoUpdate(owner, true);
      }
    }
  }
}

}  // namespace

QAction* AddMenuCommand(QMenu* menu, const MenuItem& item) {
  QAction* a = menu->addAction(QString::fromStdString(item.text));
  a->setData(item.id);
  if (item.flags & MenuItem::kGrayed) a->setEnabled(false);
  if (item.flags & MenuItem::kChecked) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  return a;
}

unsigned TrackPopupMenu(const std::vector<MenuItem>& items, const QPoint& globalPos, CmdTarget* owner,
                        bool returnCommand, QWidget* parent) {
  QMenu menu(parent);
  Fill(&menu, items, owner);
  QAction* chosen = menu.exec(globalPos);
  const unsigned id = chosen ? chosen->data().toUInt() : 0;
  // The state is queried again after the menu closes; a command that is not enabled then is only
  // returned, not routed.
  if (id && owner && !returnCommand && QueryCommandState(owner, id).enabled) owner->OnCmdMsg(id, nullptr);
  return id;
}

unsigned TrackPopupMenu(unsigned menuId, int popupIndex, const QPoint& globalPos, CmdTarget* owner,
                        bool returnCommand, QWidget* parent) {
  const MenuResource* menu = Resources::FindMenu(menuId);
  if (!menu || popupIndex < 0 || popupIndex >= static_cast<int>(menu->size())) return 0;
  const MenuItem& popup = (*menu)[static_cast<size_t>(popupIndex)];
  return TrackPopupMenu(popup.popup, globalPos, owner, returnCommand, parent);
}

}  // namespace ui
