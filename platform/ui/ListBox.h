#pragma once
// A list box (QListWidget) with single, multiple or extended selection.
// Indexes count from 0; -1 stands for "none" (and for failure).  A sorted
// box inserts in order without regard to case.  The caret is the item with
// the focus rectangle.  Programmatic changes send no notifications.

#include <cstdint>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>

#include "platform/ui/Wnd.h"

class QListWidget;

namespace ui {

class ListBoxControl;

class ListBox : public Wnd {
 public:
  QListWidget* List() const;
  bool IsMultiSelect() const;

  void SetSorted(bool sorted);
  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  std::string GetText(int index) const;
  int GetTextLen(int index) const;

  // Single selection: the selected item or -1.  Multiple selection: the caret.
  int GetCurSel() const;
  // Single selection: selects `index` (-1 clears); returns -1 when out of range.
  int SetCurSel(int index);
  // Multiple selection.
  bool GetSel(int index) const;
  // Selects or deselects `index` (-1: every item); false when out of range.
  bool SetSel(int index, bool select = true);
  // The number of selected items; -1 for a single-selection box.
  int GetSelCount() const;
  std::vector<int> GetSelItems() const;
  // Moves the selected entries to `to` (which sorts them when it is sorted).
  void MoveSelectedTo(ListBox& to);
  bool SelItemRange(bool select, int first, int last);
  int GetCaretIndex() const;
  bool SetCaretIndex(int index, bool scroll = true);
  int GetTopIndex() const;
  bool SetTopIndex(int index);

  int FindString(int start, const std::string& prefix) const;
  int FindStringExact(int start, const std::string& text) const;
  // Single selection: selects the first item beginning with `prefix` (any
  // case); returns its index or -1 (selection unchanged).
  int SelectString(int start, const std::string& prefix);
  bool SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;

  // The item at `point` (client coordinates), or -1 below the last item.
  int ItemFromPoint(const QPoint& point) const;
  // The item's rectangle in client coordinates (empty when out of range).
  QRect GetItemRect(int index) const;

  // The list box window of a template (null for another list widget), and
  // what it adds (see ListBoxControl.h).
  ListBoxControl* Control() const;
  // The width over which the items scroll sideways, in pixels.
  void SetHorizontalExtent(int pixels);
  int GetHorizontalExtent() const;
  // The column width of a multi-column list box, in pixels.
  void SetColumnWidth(int pixels);
  // Tab stops in dialog units; false when the box does not use tab stops.
  bool SetTabStops(const std::vector<int>& dialogUnits = {});
  bool SetTabStops(int every) { return SetTabStops(std::vector<int>{every}); }
};

}  // namespace ui
