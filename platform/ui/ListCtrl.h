#pragma once
// A list control with the common control's four views (large icons, small
// icons, list, report) over one item model: items are rows counted from 0,
// sub-items are columns; each item has a text per column, a data word, an
// image from the image list of its view, a selected and a focused state
// and, with check boxes on, a check mark.
//
// Notifications (Notify.h), first to OnNotifyReflect, then to the owner:
// NM_CLICK, NM_DBLCLK and NM_RCLICK when the button is released (index and
// subItem of the hit item, -1 when none; point in client coordinates);
// LVN_ITEMCHANGED whenever an item's selected, focused or checked state
// changes (oldState/newState; checks in the state-image bits);
// LVN_COLUMNCLICK for a header click (subItem); HDN_ENDTRACK when a column
// resize ends (subItem); LVN_ENDSCROLL after the list scrolled;
// LVN_KEYDOWN for every key; LVN_BEGINLABELEDIT (non-zero refuses) and
// LVN_ENDLABELEDIT (non-zero takes the text) while labels are editable;
// LVN_DELETEITEM for each item that DeleteItem or DeleteAllItems removes.
//
// Asked while items are drawn: NM_CUSTOMDRAW (index, subItem) for every
// cell, whose owner may answer a text and a background colour
// (info.textColor, info.backColor; CLR_DEFAULT keeps the list's own), and
// LVN_GETDISPINFO (index, subItem) for an item whose image is
// I_IMAGECALLBACK, whose owner answers the image (info.image, an index of
// the view's image list; -1 none).  The owner answers from its data
// without changing the list.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/ui/Notify.h"

class QAbstractItemView;
class QHeaderView;
class QKeyEvent;
class QMouseEvent;
class QLineEdit;
class QListView;
class QStackedLayout;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace ui {

class ImageList;
class LabelEditDelegate;

// Views.
inline constexpr int LVS_ICON = 0;
inline constexpr int LVS_REPORT = 1;
inline constexpr int LVS_SMALLICON = 2;
inline constexpr int LVS_LIST = 3;
// Extended styles.
inline constexpr unsigned LVS_EX_GRIDLINES = 0x1;
inline constexpr unsigned LVS_EX_CHECKBOXES = 0x4;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x20;
// An item image asked from the owner when it is drawn (LVN_GETDISPINFO).
inline constexpr int I_IMAGECALLBACK = -2;
// Image lists.
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
// Column formats.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
// Item states.
inline constexpr unsigned LVIS_FOCUSED = 0x1;
inline constexpr unsigned LVIS_SELECTED = 0x2;
inline constexpr unsigned LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr unsigned kStateUnchecked = 0x1000;
inline constexpr unsigned kStateChecked = 0x2000;
// GetNextItem.
inline constexpr unsigned LVNI_ALL = 0x0;
inline constexpr unsigned LVNI_FOCUSED = 0x1;
inline constexpr unsigned LVNI_SELECTED = 0x2;
// Rectangles and hit tests.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr unsigned LVHT_NOWHERE = 0x1;
inline constexpr unsigned LVHT_ONITEMICON = 0x2;
inline constexpr unsigned LVHT_ONITEMLABEL = 0x4;
inline constexpr unsigned LVHT_ONITEMSTATEICON = 0x8;

class ListCtrl : public QWidget, public NotifyReflector {
 public:
  explicit ListCtrl(QWidget* parent = nullptr);
  ~ListCtrl() override;

  void SetView(int view);
  int GetView() const { return m_view; }
  void SetExtendedStyle(unsigned style);
  unsigned GetExtendedStyle() const { return m_extended; }
  void SetSingleSelection(bool single);
  void SetEditLabels(bool on);
  void SetImageList(ImageList* images, int which);  // not owned
  QHeaderView* GetHeaderCtrl() const;

  int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  bool DeleteColumn(int column);
  int GetColumnCount() const;
  bool SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  // Display order of the columns: order[i] is the column shown at place i.
  bool SetColumnOrder(const std::vector<int>& order);
  std::vector<int> GetColumnOrder() const;

  // `image` -1: none; I_IMAGECALLBACK: asked when drawn.
  int InsertItem(int index, const std::string& text, int image = -1);
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const;
  bool SetItemText(int index, int subItem, const std::string& text);
  std::string GetItemText(int index, int subItem) const;
  bool SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;
  bool SetItemImage(int index, int image);
  // The image of one cell of the report view (sub-item images), `image`
  // as above.
  bool SetSubItemImage(int index, int subItem, int image);
  int GetItemImage(int index) const;
  // `index` -1 applies the state to every item.
  bool SetItemState(int index, unsigned state, unsigned mask);
  unsigned GetItemState(int index, unsigned mask) const;
  bool GetCheck(int index) const;
  bool SetCheck(int index, bool check = true);
  int GetSelectedCount() const;
  std::vector<int> GetSelectedItems() const;
  // The next item after `start` (-1: from the top) that has the flags.
  int GetNextItem(int start, unsigned flags) const;
  int FindItem(const std::string& text, int start = -1, bool partial = false) const;
  // Sorts the items by their data words; `compare` answers <0, 0, >0.
  bool SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare);

  bool EnsureVisible(int index, bool partialOk = false);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  // Rectangles in client coordinates; empty for an index out of range.
  QRect GetItemRect(int index, int code) const;
  QRect GetSubItemRect(int index, int subItem, int code) const;
  // The item at `point` (client coordinates), -1 when none.
  int HitTest(const QPoint& point, unsigned* flags = nullptr, int* subItem = nullptr) const;
  QLineEdit* EditLabel(int index);
  QLineEdit* GetEditControl() const;

  bool OnNotifyReflect(NotifyInfo&) override { return false; }

 private:
  template <class Base>
  class Forwarding;
  class Model;
  class ReportView;
  class IconView;
  template <class Base>
  friend class Forwarding;
  friend class Model;
  friend class ReportView;
  friend class IconView;

  bool eventFilter(QObject* watched, QEvent* event) override;
  QAbstractItemView* Current() const;
  QStandardItem* Item(int index, int column = 0) const;
  unsigned StateOf(int row) const;
  void RefreshIcons();
  void SendMouse(int code, const QPoint& viewportPoint, QAbstractItemView* view);
  void SendRelease(QMouseEvent* event, QAbstractItemView* view, const std::function<void()>& base);
  void SendDoubleClick(QMouseEvent* event, QAbstractItemView* view);
  bool SendKey(QKeyEvent* event);
  void SnapshotStates();
  // Notifies the state changes of rows `first` to `last` since the last
  // snapshot.
  void Reconcile(int first = 0, int last = std::numeric_limits<int>::max());

  // The answers of the owner for a cell that is drawn (see above).
  QIcon CallbackIcon(int row, int column) const;
  QVariant CustomColor(int row, int column, bool background) const;

  QStandardItemModel* m_model;
  ReportView* m_report;
  IconView* m_icons;
  QStackedLayout* m_stack;
  int m_view = LVS_ICON;
  unsigned m_extended = 0;
  bool m_editLabels = false;
  ImageList* m_normal = nullptr;
  ImageList* m_small = nullptr;
  LabelEditDelegate* m_delegate;
  bool m_resizing = false;
  int m_resizedColumn = -1;
  bool m_afterDoubleClick = false;
  std::vector<unsigned> m_states;  // last announced state of each row
  bool m_quiet = false;
};

}  // namespace ui
