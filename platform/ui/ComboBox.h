#pragma once
// A combo box (QComboBox): a drop-down list, or a drop-down with an edit
// field.  Indexes count from 0; -1 stands for "none" (and for failure).
// A sorted box (kSort in its template, or SetSorted) inserts new strings in
// order without regard to case.  Programmatic changes send no
// notifications, as in the common controls.

#include <cstdint>
#include <string>

#include "platform/ui/Wnd.h"

class QComboBox;

namespace ui {

class ComboBox : public Wnd {
 public:
  QComboBox* Box() const;

  void SetSorted(bool sorted);
  // Adds a string (in order when sorted, else at the end); returns its index.
  int AddString(const std::string& text);
  // Inserts at `index` (-1: at the end); returns the index, -1 when out of range.
  int InsertString(int index, const std::string& text);
  // Removes item `index`; returns the remaining count, -1 when out of range.
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // Selects `index` (-1 clears the selection); returns it, -1 when out of range.
  int SetCurSel(int index);
  std::string GetLBText(int index) const;
  int FindString(int start, const std::string& prefix) const;
  int FindStringExact(int start, const std::string& text) const;
  // Selects the first item that begins with `prefix` (any case); returns its
  // index, or -1 with the selection unchanged.
  int SelectString(int start, const std::string& prefix);
  bool SetItemData(int index, std::intptr_t data);
  std::intptr_t GetItemData(int index) const;
  void LimitText(int maxChars);
};

}  // namespace ui
