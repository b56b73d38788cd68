/*
 * Pages five fixed label/edit rows over a list-owned text per covariate. SetNames sizes the texts,
 * and SetValues formats the caller's values into them, so SetNames must come first. MoveCurrent
 * scrolls by saving the visible edits with StoreVisible, then changing the top row and redrawing
 * with ShowRows. ReadValues parses every text back into the caller's array.
 */
#include "corelib/views/CovarValueList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QWidget>

#include "corelib/views/CovarListEdit.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ControlIds.h"

CovarValueList::CovarValueList(std::span<QWidget* const, kRows> labels, std::span<CovarListEdit* const, kRows> edits) {
  for (int r = 0; r < kRows; ++r) {
    m_labels[r] = labels[static_cast<size_t>(r)];
    m_edits[r] = edits[static_cast<size_t>(r)];
    m_edits[r]->SetList(this);
  }
}

void CovarValueList::SetNames(const std::vector<std::string>& names) {
  m_names = &names;
  m_texts.assign(names.size(), std::string());
  // With fewer than five names, the rows beyond them keep whatever they showed before.
  for (int r = 0; r < std::min(kRows, GetCount()); ++r) {
    ui::SetWindowText(m_labels[r], names[static_cast<size_t>(r)]);
    m_edits[r]->SetWindowText("");
  }
}

void CovarValueList::SetValues(double* values) {
  m_values = values;
  for (int i = 0; i < GetCount(); ++i) m_texts[static_cast<size_t>(i)] = sys::strprintf("%0.8g", values[i]);
  ShowRows();
}

void CovarValueList::ShowRows() {
  for (int r = 0; r < kRows && m_top + r < GetCount(); ++r) {
    const auto i = static_cast<size_t>(m_top + r);
    ui::SetWindowText(m_labels[r], (*m_names)[i]);
    m_edits[r]->SetWindowText(m_texts[i]);
  }
}

void CovarValueList::StoreVisible() {
  for (int r = 0; r < kRows && m_top + r < GetCount(); ++r)
    m_texts[static_cast<size_t>(m_top + r)] = m_edits[r]->GetWindowText();
}

bool CovarValueList::ReadValues() {
  StoreVisible();
  for (int i = 0; i < GetCount(); ++i) {
    const std::string& text = m_texts[static_cast<size_t>(i)];
    char* end = nullptr;
    // For an empty text, strtod gives 0 and leaves `end` at the start, so the value is 0. For "1.5
    // x", 1.5 is stored before the check below fails.
    m_values[i] = std::strtod(text.c_str(), &end);
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') {
      sys::MessageBox(sys::strprintf("Value '%s' for '%s' is not valid.", text.c_str(),
                                     (*m_names)[static_cast<size_t>(i)].c_str()));
      return false;
    }
  }
  return true;
}

int CovarValueList::RowOf(const CovarListEdit* edit) const {
  for (int r = 0; r < kRows; ++r)
    if (m_edits[r] == edit) return r;
  return -1;
}

void CovarValueList::MoveCurrent(const CovarListEdit* edit, int kind) {
  if (GetCount() == 0) return;
  int step = 0;
  switch (kind) {
    case kNext: step = 1; break;
    case kPrevious: step = -1; break;
    case kPageDown: step = kRows; break;
    case kPageUp: step = -kRows; break;
    // ±1000 relies on the clamp below to land on the first or the last covariate.
    case kFirst: step = -1000; break;
    case kLast: step = 1000; break;
    default: return;
  }
  // The row of the edit that had the key takes precedence over the stored current covariate, e.g.
  // after the user clicked into another edit.
  if (const int row = RowOf(edit); row >= 0) m_current = row + m_top;
  const int target = std::clamp(m_current + step, 0, GetCount() - 1);
  if (target == m_current) return;
  const bool up = target < m_current;
  m_current = target;
  int top = m_top;
  // With 12 covariates and top 0, moving down to 5 sets top to 5-4=1, so covariate 5 shows in the
  // last row. Page Up from 7 with top 5 targets 2, which becomes the new top.
  if (target < m_top || target >= m_top + kRows) top = up ? target : target - (kRows - 1);
  if (top != m_top) {
    StoreVisible();
    m_top = top;
    ShowRows();
  }
  m_edits[m_current - m_top]->SetFocus();
}
