/*
 * Wraps the QComboBox behind a Wnd in index-based calls that return -1 (or 0, or an empty string)
 * when there is no box or the index is out of range. Sorting is kept as a dynamic property on the
 * box itself and read by AddString. Sorted insertion and the searches go through the item-search
 * helpers, each given the count and a callback that reads item i's text.
 */
#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include "platform/ui/ItemSearch.h"

namespace ui {

// Null when the window is not a QComboBox, which is why every method checks it first.
QComboBox* ComboBox::Box() const { return qobject_cast<QComboBox*>(GetSafeHwnd()); }

void ComboBox::SetSorted(bool sorted) {
  if (QComboBox* b = Box()) b->setProperty(kSortedProperty, sorted);
}

int ComboBox::AddString(const std::string& text) {
  QComboBox* b = Box();
  if (!b) return -1;
  const QString s = QString::fromStdString(text);
  // An unsorted box appends: with 3 items the new index is 3.
  const int index = b->property(kSortedProperty).toBool()
                        ? SortedInsertIndex(b->count(), [b](int i) { return b->itemText(i); }, s)
                        : b->count();
  b->insertItem(index, s);
  return index;
}

int ComboBox::InsertString(int index, const std::string& text) {
  QComboBox* b = Box();
  // index equal to count appends, and so does any negative index, not only -1.
  if (!b || index > b->count()) return -1;
  if (index < 0) index = b->count();
  b->insertItem(index, QString::fromStdString(text));
  return index;
}

int ComboBox::DeleteString(int index) {
  QComboBox* b = Box();
  if (!b || index < 0 || index >= b->count()) return -1;
  b->removeItem(index);
  // The count after removal: deleting from 3 items returns 2.
  return b->count();
}

void ComboBox::ResetContent() {
  if (QComboBox* b = Box()) {
    b->clear();
    // clear() removes the items but not an editable box's typed text, so that is cleared too.
    if (b->isEditable()) b->clearEditText();
  }
}

int ComboBox::GetCount() const { return Box() ? Box()->count() : 0; }
int ComboBox::GetCurSel() const { return Box() ? Box()->currentIndex() : -1; }

int ComboBox::SetCurSel(int index) {
  QComboBox* b = Box();
  if (!b) return -1;
  // Any out-of-range index, not only -1, clears the selection and returns -1.
  if (index < 0 || index >= b->count()) {
    b->setCurrentIndex(-1);
    return -1;
  }
  b->setCurrentIndex(index);
  return index;
}

std::string ComboBox::GetLBText(int index) const {
  QComboBox* b = Box();
  return b && index >= 0 && index < b->count() ? b->itemText(index).toStdString() : std::string();
}

int ComboBox::FindString(int start, const std::string& prefix) const {
  QComboBox* b = Box();
  return b ? FindItemPrefix(b->count(), [b](int i) { return b->itemText(i); }, start, prefix) : -1;
}

int ComboBox::FindStringExact(int start, const std::string& text) const {
  QComboBox* b = Box();
  return b ? FindItemExact(b->count(), [b](int i) { return b->itemText(i); }, start, text) : -1;
}

int ComboBox::SelectString(int start, const std::string& prefix) {
  const int index = FindString(start, prefix);
  if (index >= 0) SetCurSel(index);
  return index;
}

bool ComboBox::SetItemData(int index, std::intptr_t data) {
  QComboBox* b = Box();
  if (!b || index < 0 || index >= b->count()) return false;
  // Stored as qintptr so a pointer-sized value survives the QVariant; GetItemData returns 0 for a
  // bad index, the same as a stored 0.
  b->setItemData(index, QVariant::fromValue<qintptr>(data));
  return true;
}

std::intptr_t ComboBox::GetItemData(int index) const {
  QComboBox* b = Box();
  return b && index >= 0 && index < b->count() ? b->itemData(index).value<qintptr>() : 0;
}

void ComboBox::LimitText(int maxChars) {
  // Zero or a negative limit sets 32767; only an editable box has a line edit, so others ignore
  // the call.
  if (QComboBox* b = Box())
    if (QLineEdit* e = b->lineEdit()) e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

}  // namespace ui
