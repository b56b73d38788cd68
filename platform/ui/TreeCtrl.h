#pragma once
// A tree control over QTreeWidget with the common control's model: items
// are handles (HTREEITEM) with a text, a data word, an image and a
// selected image from an image list; insertion first, last or sorted.
//
// Notifications (Notify.h) go first to the control's own OnNotifyReflect,
// then to its owner:
// - NM_CLICK on a left button press, before the selection moves, so the
//   selected item is still the one selected before the click;
// - NM_RCLICK on a right press (the selection does not move);
// - NM_DBLCLK; when nobody answers non-zero the item expands or collapses;
// - TVN_KEYDOWN for every key, then NM_RETURN for Return;
// - TVN_SELCHANGED after every change of the selected item (item, oldItem);
// - TVN_ITEMEXPANDING and TVN_ITEMEXPANDED when an item opens;
// - TVN_BEGINLABELEDIT (a non-zero answer refuses the edit) and
//   TVN_ENDLABELEDIT (text, hasText false when cancelled; a non-zero answer
//   takes the text as the label) while labels are editable;
// - TVN_DELETEITEM for each item that DeleteItem removes.

#include <cstdint>
#include <string>

#include <QTreeWidget>

#include "platform/ui/Notify.h"

class QLineEdit;

namespace ui {

class ImageList;
class LabelEditDelegate;

using HTREEITEM = QTreeWidgetItem*;
// Insertion places and the root, as in the common control.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

// Expand codes.
inline constexpr int TVE_COLLAPSE = 1;
inline constexpr int TVE_EXPAND = 2;
inline constexpr int TVE_TOGGLE = 3;
// Item states.
inline constexpr unsigned TVIS_SELECTED = 0x2;
inline constexpr unsigned TVIS_BOLD = 0x10;
inline constexpr unsigned TVIS_EXPANDED = 0x20;
// Hit-test results.
inline constexpr unsigned TVHT_NOWHERE = 0x1;
inline constexpr unsigned TVHT_ONITEMICON = 0x2;
inline constexpr unsigned TVHT_ONITEMLABEL = 0x4;
inline constexpr unsigned TVHT_ONITEMINDENT = 0x8;
inline constexpr unsigned TVHT_ONITEMBUTTON = 0x10;
inline constexpr unsigned TVHT_ONITEMRIGHT = 0x20;

class TreeCtrl : public QTreeWidget, public NotifyReflector {
 public:
  explicit TreeCtrl(QWidget* parent = nullptr);
  ~TreeCtrl() override;

  void SetEditLabels(bool on);
  bool EditLabelsAllowed() const { return m_editLabels; }
  void SetLinesAtRoot(bool on) { setRootIsDecorated(on); }
  void SetImageList(ImageList* images);  // not owned
  ImageList* GetImageList() const { return m_images; }

  HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  bool DeleteItem(HTREEITEM item);
  bool DeleteAllItems();

  std::string GetItemText(HTREEITEM item) const;
  bool SetItemText(HTREEITEM item, const std::string& text);
  std::intptr_t GetItemData(HTREEITEM item) const;
  bool SetItemData(HTREEITEM item, std::intptr_t data);
  bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  unsigned GetItemState(HTREEITEM item, unsigned mask) const;
  bool SetItemState(HTREEITEM item, unsigned state, unsigned mask);

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetSelectedItem() const;
  bool ItemHasChildren(HTREEITEM item) const;
  int GetCount() const;

  // Makes `item` the selected (caret) item and scrolls it into view; null
  // clears the selection.
  bool SelectItem(HTREEITEM item);
  bool Expand(HTREEITEM item, int code);
  bool EnsureVisible(HTREEITEM item);
  // Sorts the children of `item` (null: the roots) by text, any case.
  bool SortChildren(HTREEITEM item);
  // The item's row (or, with `textOnly`, its label) in client coordinates.
  QRect GetItemRect(HTREEITEM item, bool textOnly) const;
  // The item at `point` (client coordinates) and where it was hit.
  HTREEITEM HitTest(const QPoint& point, unsigned* flags = nullptr) const;

  // Starts editing the label of `item`; returns the edit, or null when
  // labels are not editable or the owner refused.
  QLineEdit* EditLabel(HTREEITEM item);
  // The label editor while an edit runs, else null.
  QLineEdit* GetEditControl() const;

  bool OnNotifyReflect(NotifyInfo&) override { return false; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTreeWidgetItem* ParentOf(HTREEITEM parent) const;
  void RefreshIcon(QTreeWidgetItem* item) const;
  void NotifyItem(int code, QTreeWidgetItem* item, QTreeWidgetItem* old = nullptr);
  void NotifyDeleted(QTreeWidgetItem* item);

  ImageList* m_images = nullptr;
  bool m_editLabels = false;
  LabelEditDelegate* m_delegate;
};

}  // namespace ui
