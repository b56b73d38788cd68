#pragma once
// Searches of list and combo boxes: the common controls compare without
// regard to case and search from the item after `start` to the end, then
// from the top, so every item is looked at once.

#include <functional>
#include <string>

#include <QString>

namespace ui {

using ItemText = std::function<QString(int index)>;

// First item whose text begins with `text` (any case); -1 when none.
int FindItemPrefix(int count, const ItemText& textOf, int start, const std::string& text);
// First item whose text equals `text` (any case); -1 when none.
int FindItemExact(int count, const ItemText& textOf, int start, const std::string& text);
// Where `text` goes in a sorted box: before the first item that compares
// greater (any case).
int SortedInsertIndex(int count, const ItemText& textOf, const QString& text);

// The property that marks a list or combo box as sorted.
inline constexpr const char* kSortedProperty = "ui_sorted";

}  // namespace ui
