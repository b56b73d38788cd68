#pragma once
// The pair list of the two-variable selection: rows of a first and a
// second variable.  A first variable chosen alone waits (pending) in the
// last row for its partners; offering partners completes one pair per
// partner, skipping a pair that is listed already.
// Invariant: row r holds firsts[r] and, for r < PairCount(), seconds[r];
// there are PairCount() rows, plus one while a first variable is pending.

#include <string>
#include <vector>

class VariablePairList {
 public:
  const std::vector<std::string>& Firsts() const { return m_firsts; }
  const std::vector<std::string>& Seconds() const { return m_seconds; }
  int PairCount() const { return static_cast<int>(m_seconds.size()); }
  int RowCount() const { return static_cast<int>(m_firsts.size()); }
  bool Pending() const { return RowCount() > PairCount(); }

  // Opens a row with `first` waiting for its partners (nothing while a
  // first variable waits already).
  void Choose(const std::string& first);
  // Completes the pending row with each partner in turn; a pair listed
  // already is skipped, and a row left open by a skipped last partner is
  // removed.  Nothing while no first variable waits.
  void Offer(const std::vector<std::string>& partners);
  // Removes row `row` (a pair, or the pending first variable).
  void Remove(int row);
  void Clear();
  bool Has(const std::string& first, const std::string& second) const;
  // Every variable of the pairs once, in order of first appearance.
  std::vector<std::string> Distinct() const;

 private:
  std::vector<std::string> m_firsts, m_seconds;
};
