#pragma once
// A toolbar: a row of command buttons (a QToolBar) in a frame, see
// ControlBar.h for where it sits and how its commands travel.
//
// Items are counted from 0 in order; each is a button (a command id), a
// separator, or a slot: a separator of a given width that can hold a
// control, as combo boxes sit on a toolbar.  LoadToolBar reads a toolbar
// resource: its buttons and images (the bitmap of the same number, cut
// into button-wide pieces, light grey transparent).  SetButtons replaces
// the items by a list of ids (0 for a separator); the buttons take the
// images in order, so a list that names the resource's commands in the
// resource's order shows their pictures.  A button's tool tip is the
// second line of its command's string, and pointing at it shows the first
// line in the main frame's status bar.  A button without an image shows
// its tool tip as its text (the prompt when it has no tool tip), never its
// command's number.

#include <string>
#include <vector>

#include <QRect>
#include <QToolBar>

#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Resources.h"

class QAction;

namespace ui {

// Item styles of SetButtonInfo.
inline constexpr unsigned TBBS_BUTTON = 0x0;
inline constexpr unsigned TBBS_SEPARATOR = 0x1;

class ToolBar : public QToolBar, public ControlBar {
 public:
  explicit ToolBar(QWidget* parent = nullptr);

  // Docks the bar in `frame` (a ChildFrame or the MainFrame) with control
  // id `id`; false when `frame` is neither.
  bool Create(QWidget* frame, unsigned id = AFX_IDW_TOOLBAR);
  // The buttons and images of toolbar resource `resourceId`; false (the bar
  // unchanged) when the resource is missing.
  bool LoadToolBar(unsigned resourceId);
  // Replaces the items: command ids, 0 for a separator.
  void SetButtons(const std::vector<unsigned>& ids);

  int GetCount() const;
  // The command id of item `index` (0 for a separator or out of range).
  unsigned GetItemID(int index) const;
  // The index of the button or slot with `id`; -1 when none.
  int CommandToIndex(unsigned id) const;
  // Makes item `index` a button with `id` showing image `widthOrImage`
  // (TBBS_BUTTON), or a slot `widthOrImage` pixels wide that carries `id`
  // (TBBS_SEPARATOR).  False for an index out of range.
  bool SetButtonInfo(int index, unsigned id, unsigned style, int widthOrImage);
  // The item's rectangle in bar coordinates (empty when out of range).
  QRect GetItemRect(int index) const;
  // Puts `control` into slot `index` (made by SetButtonInfo), at the slot's
  // width; the bar owns it.  False when the item is not a slot.
  bool SetSlotControl(int index, QWidget* control);
  QWidget* GetSlotControl(int index) const;
  // The button's action (null for a separator, a slot or out of range).
  QAction* GetButton(int index) const;

  void OnUpdateCmdUI(bool disableIfNoHandler) override;

 private:
  QAction* AddButton(unsigned id, int image, QAction* before);
  QIcon ImageIcon(int image) const;
  QAction* ItemAt(int index) const;

  QImage m_strip;
  QSize m_buttonSize{16, 15};
};

}  // namespace ui
