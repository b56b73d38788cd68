/*
 * Runs a wrapping linear search over items that are reached only through a text callback. The
 * prefix and exact finders each pass a case-insensitive predicate to it. SortedInsertIndex scans
 * from the top for the first item that sorts after the new text.
 */
#include "platform/ui/ItemSearch.h"

namespace ui {

namespace {

int Search(int count, const ItemText& textOf, int start, const std::function<bool(const QString&)>& match) {
  if (count <= 0) return -1;
  // A start out of range, including -1, searches from item 0; otherwise the search begins just
  // after start. With 5 items and start 3, the order is 4, 0, 1, 2, 3, so start itself is tried
  // last.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (first + n) % count;
    if (match(textOf(i))) return i;
  }
  return -1;
}

}  // namespace

int FindItemPrefix(int count, const ItemText& textOf, int start, const std::string& text) {
  const QString prefix = QString::fromStdString(text);
  return Search(count, textOf, start,
                [&](const QString& s) { return s.startsWith(prefix, Qt::CaseInsensitive); });
}

int FindItemExact(int count, const ItemText& textOf, int start, const std::string& text) {
  const QString value = QString::fromStdString(text);
  return Search(count, textOf, start,
                [&](const QString& s) { return s.compare(value, Qt::CaseInsensitive) == 0; });
}

int SortedInsertIndex(int count, const ItemText& textOf, const QString& text) {
  int i = 0;
  while (i < count && QString::compare(textOf(i), text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

}  // namespace ui
