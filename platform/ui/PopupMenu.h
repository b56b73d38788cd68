#pragma once
// Popup menus at a point: the items of a menu resource's popup (or given
// items), updated by the update handlers of `owner`'s command route before
// they show.  The chosen command goes along that route, or is returned.

#include <vector>

#include <QPoint>

#include "platform/ui/Resources.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class CmdTarget;

// Adds the command `item` to `menu` (text, id as the action's data, grayed
// and checked states) and returns its action.
QAction* AddMenuCommand(QMenu* menu, const MenuItem& item);

// Shows `items` at `globalPos` and returns the chosen command (0 when the
// menu was dismissed).  Unless `returnCommand`, the command also runs on
// `owner`'s route when it is enabled.
unsigned TrackPopupMenu(const std::vector<MenuItem>& items, const QPoint& globalPos, CmdTarget* owner,
                        bool returnCommand = false, QWidget* parent = nullptr);
// The same for popup `popupIndex` of menu resource `menuId`; 0 when there is none.
unsigned TrackPopupMenu(unsigned menuId, int popupIndex, const QPoint& globalPos, CmdTarget* owner,
                        bool returnCommand = false, QWidget* parent = nullptr);

}  // namespace ui
