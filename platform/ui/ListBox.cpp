/*
 * Wraps a QListWidget found through the window handle and gives it the list-box calls, with
 * 0-based indexes and -1 for none or failure. Each call first fetches the widget with List() and
 * fails quietly when the window is not one. Changes made through these calls run under a
 * QSignalBlocker, so they raise no item signals. Selection calls branch on IsMultiSelect. Searches
 * and sorted inserts go through the ItemSearch helpers. Column width, horizontal extent and tab
 * stops need the ListBoxControl subclass and do nothing on a plain list widget.
 */
#include "platform/ui/ListBox.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVariant>

#include "platform/ui/ItemSearch.h"
#include "platform/ui/ListBoxControl.h"

namespace ui {

namespace {
QString TextAt(QListWidget* l, int i) { return l->item(i)->text(); }
}  // namespace

// The result is null when the window is missing or is not a list widget, and every caller checks
// for that.
QListWidget* ListBox::List() const { return qobject_cast<QListWidget*>(GetSafeHwnd()); }

bool ListBox::IsMultiSelect() const {
  QListWidget* l = List();
  return l && (l->selectionMode() == QAbstractItemView::MultiSelection ||
               l->selectionMode() == QAbstractItemView::ExtendedSelection);
}

void ListBox::SetSorted(bool sorted) {
  if (QListWidget* l = List()) l->setProperty(kSortedProperty, sorted);
}

int ListBox::AddString(const std::string& text) {
  QListWidget* l = List();
  if (!l) return -1;
  const QString s = QString::fromStdString(text);
  // A sorted box puts the text before the first item that compares greater, ignoring case;
  // otherwise it appends.
  const int index = l->property(kSortedProperty).toBool()
                        ? SortedInsertIndex(l->count(), [l](int i) { return TextAt(l, i); }, s)
                        : l->count();
  const QSignalBlocker quiet(l);
  l->insertItem(index, s);
  return index;
}

int ListBox::InsertString(int index, const std::string& text) {
  QListWidget* l = List();
  // An index equal to the count appends, and -1 also appends; indexes past the end fail. The
  // sorted flag is not applied here.
  if (!l || index > l->count()) return -1;
  if (index < 0) index = l->count();
  const QSignalBlocker quiet(l);
  l->insertItem(index, QString::fromStdString(text));
  return index;
}

int ListBox::DeleteString(int index) {
  QListWidget* l = List();
  if (!l || index < 0 || index >= l->count()) return -1;
  const QSignalBlocker quiet(l);
  delete l->takeItem(index);
  // Returns the number of items left.
  return l->count();
}

void ListBox::ResetContent() {
  if (QListWidget* l = List()) {
    const QSignalBlocker quiet(l);
    l->clear();
  }
}

int ListBox::GetCount() const { return List() ? List()->count() : 0; }

std::string ListBox::GetText(int index) const {
  QListWidget* l = List();
  return l && index >= 0 && index < l->count() ? TextAt(l, index).toStdString() : std::string();
}

// The length is of the UTF-8 bytes, so a non-ASCII character counts as more than one.
int ListBox::GetTextLen(int index) const { return static_cast<int>(GetText(index).size()); }

int ListBox::GetCurSel() const {
  QListWidget* l = List();
  if (!l) return -1;
  // Several items can be selected, so the caret stands for the current item.
  if (IsMultiSelect()) return l->currentRow();
  const QList<QListWidgetItem*> selected = l->selectedItems();
  return selected.isEmpty() ? -1 : l->row(selected.front());
}

int ListBox::SetCurSel(int index) {
  QListWidget* l = List();
  if (!l || IsMultiSelect()) return -1;
  const QSignalBlocker quiet(l);
  // Any out-of-range index, not only -1, clears the selection.
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    return -1;
  }
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  l->scrollToItem(l->item(index));
  return index;
}

bool ListBox::GetSel(int index) const {
  QListWidget* l = List();
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

bool ListBox::SetSel(int index, bool select) {
  QListWidget* l = List();
  if (!l || index >= l->count()) return false;
  const QSignalBlocker quiet(l);
  // Any negative index applies to every item.
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
    return true;
  }
  // A single-selection box drops its old selection first, so at most one item stays selected.
  if (!IsMultiSelect() && select) l->clearSelection();
  l->item(index)->setSelected(select);
  return true;
}

int ListBox::GetSelCount() const {
  QListWidget* l = List();
  if (!l || !IsMultiSelect()) return -1;
  return static_cast<int>(l->selectedItems().size());
}

void ListBox::MoveSelectedTo(ListBox& to) {
  const std::vector<int> chosen = GetSelItems();
  // Moving from the highest index down keeps the lower indexes valid while items are deleted. An
  // unsorted target receives the items in reverse order: selected items 1 and 3 arrive as item 3's
  // text, then item 1's.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    to.AddString(GetText(*it));
    DeleteString(*it);
  }
}

std::vector<int> ListBox::GetSelItems() const {
  std::vector<int> out;
  QListWidget* l = List();
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

bool ListBox::SelItemRange(bool select, int first, int last) {
  QListWidget* l = List();
  // The range is inclusive at both ends and works only in multiple-selection boxes.
  if (!l || !IsMultiSelect() || first < 0 || last >= l->count() || first > last) return false;
  const QSignalBlocker quiet(l);
  for (int i = first; i <= last; ++i) l->item(i)->setSelected(select);
  return true;
}

int ListBox::GetCaretIndex() const { return List() ? List()->currentRow() : -1; }

bool ListBox::SetCaretIndex(int index, bool scroll) {
  QListWidget* l = List();
  if (!l || index < 0 || index >= l->count()) return false;
  const QSignalBlocker quiet(l);
  // This moves the caret without touching the selection.
  l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  if (scroll) l->scrollToItem(l->item(index));
  return true;
}

int ListBox::GetTopIndex() const {
  QListWidget* l = List();
  if (!l) return -1;
  // The item just inside the viewport's top-left corner is taken as the top; an empty area there
  // gives 0.
  QListWidgetItem* top = l->itemAt(1, 1);
  return top ? l->row(top) : 0;
}

bool ListBox::SetTopIndex(int index) {
  QListWidget* l = List();
  if (!l || index < 0 || index >= l->count()) return false;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
  return true;
}

int ListBox::FindString(int start, const std::string& prefix) const {
  QListWidget* l = List();
  return l ? FindItemPrefix(l->count(), [l](int i) { return TextAt(l, i); }, start, prefix) : -1;
}

int ListBox::FindStringExact(int start, const std::string& text) const {
  QListWidget* l = List();
  return l ? FindItemExact(l->count(), [l](int i) { return TextAt(l, i); }, start, text) : -1;
}

int ListBox::SelectString(int start, const std::string& prefix) {
  const int index = FindString(start, prefix);
  if (index >= 0) SetCurSel(index);
  return index;
}

bool ListBox::SetItemData(int index, std::intptr_t data) {
  QListWidget* l = List();
  if (!l || index < 0 || index >= l->count()) return false;
  // The value is stored under Qt::UserRole; an item never given data reads back as 0.
  l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qintptr>(data));
  return true;
}

std::intptr_t ListBox::GetItemData(int index) const {
  QListWidget* l = List();
  return l && index >= 0 && index < l->count() ? l->item(index)->data(Qt::UserRole).value<qintptr>() : 0;
}

int ListBox::ItemFromPoint(const QPoint& point) const {
  QListWidget* l = List();
  if (!l) return -1;
  // The point is in the list widget's coordinates and is mapped into the viewport, where the items
  // are laid out.
  QListWidgetItem* item = l->itemAt(l->viewport()->mapFrom(l, point));
  return item ? l->row(item) : -1;
}

QRect ListBox::GetItemRect(int index) const {
  QListWidget* l = List();
  if (!l || index < 0 || index >= l->count()) return {};
  const QRect r = l->visualItemRect(l->item(index));
  // The item rectangle is in viewport coordinates and is moved by the viewport's offset inside the
  // widget.
  return r.translated(l->viewport()->mapTo(l, QPoint(0, 0)));
}

ListBoxControl* ListBox::Control() const { return dynamic_cast<ListBoxControl*>(GetSafeHwnd()); }

void ListBox::SetHorizontalExtent(int pixels) {
  if (ListBoxControl* c = Control()) c->SetHorizontalExtent(pixels);
}

int ListBox::GetHorizontalExtent() const {
  const ListBoxControl* c = Control();
  return c ? c->GetHorizontalExtent() : 0;
}

void ListBox::SetColumnWidth(int pixels) {
  if (ListBoxControl* c = Control()) c->SetColumnWidth(pixels);
}

bool ListBox::SetTabStops(const std::vector<int>& dialogUnits) {
  ListBoxControl* c = Control();
  return c && c->SetTabStops(dialogUnits);
}

}  // namespace ui
