/*
 * Keeps the pair list as two parallel vectors. A pending first variable is an extra entry of
 * m_firsts that has no matching entry in m_seconds. Choose opens that row, Offer fills it and then
 * opens one more row per further partner, and Remove and Clear keep the two vectors aligned.
 */
#include "app/dataviews/VariablePairList.h"

#include <algorithm>

void VariablePairList::Choose(const std::string& first) {
  if (!Pending()) m_firsts.push_back(first);
}

// Only completed pairs are searched, never the pending row.
bool VariablePairList::Has(const std::string& first, const std::string& second) const {
  for (int i = 0; i < PairCount(); ++i)
    if (m_firsts[static_cast<std::size_t>(i)] == first && m_seconds[static_cast<std::size_t>(i)] == second)
      return true;
  return false;
}

// Example: with "a" pending, Offer {"x", "y"} makes the rows (a, x) and (a, y). If (a, y) was
// already listed, the row opened for it is popped at the end.
void VariablePairList::Offer(const std::vector<std::string>& partners) {
  if (!Pending()) return;
  const std::string first = m_firsts.back();
  for (std::size_t k = 0; k < partners.size(); ++k) {
    if (!Pending()) m_firsts.push_back(first);  // a new row for the next partner
    if (Has(first, partners[k])) continue;
    m_seconds.push_back(partners[k]);
  }
  if (Pending()) m_firsts.pop_back();
}

void VariablePairList::Remove(int row) {
  if (row < 0 || row >= RowCount()) return;
  m_firsts.erase(m_firsts.begin() + row);
  // Removing the pending row erases only its first variable.
  if (row < static_cast<int>(m_seconds.size())) m_seconds.erase(m_seconds.begin() + row);
}

void VariablePairList::Clear() {
  m_firsts.clear();
  m_seconds.clear();
}

// A pending first variable that has no partner yet is left out.
std::vector<std::string> VariablePairList::Distinct() const {
  std::vector<std::string> names;
  const auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (int i = 0; i < PairCount(); ++i) {
    add(m_firsts[static_cast<std::size_t>(i)]);
    add(m_seconds[static_cast<std::size_t>(i)]);
  }
  return names;
}
