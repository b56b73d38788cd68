#pragma once
// The page series of a multi-unit decision report: every unit gets the
// same number of pages in a row (its policy page, then the failure-risk,
// conditional-reliability and conditional-density pages asked for), each
// page a graph form and a report form with the unit as its title.  A unit
// whose pages cannot be made is dropped with all its titles; the others
// keep their order.  With history numbers the titles read "unit[n]".

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Vis2Tools;

class DecisionPageSeries {
 public:
  using Pages = std::vector<std::unique_ptr<Vis2Tools>>;
  // Report flags: the policy page always, and the pages asked for.
  enum Flags : int { kPolicy = 1, kFailureRisk = 2, kReliability = 4, kDensity = 8 };

  // One unit's pages: `graphs` and `reports` arrive empty and receive
  // PagesPerUnit(flags) entries each (an entry may be null); false when the
  // unit's decision could not be made (what was added is dropped).
  using UnitPages = std::function<bool(const std::string& unit, int historyNumber, Pages& graphs, Pages& reports)>;

  // 1, plus one page each for the failure risk and the conditional
  // reliability, plus one for the density when the reliability is asked.
  static int PagesPerUnit(int flags);

  // `titles` hold each unit once per page of its report; `historyNumbers`
  // one number per title, or none (each unit's last history, -1).
  DecisionPageSeries(std::vector<std::string> titles, std::vector<int> historyNumbers, int flags);

  // The progress of the units shows "Decisions: unit k of n".
  static constexpr const char* kProgressLabel = "Decisions";

  // Makes the pages of every unit in order, showing one progress over the
  // units; false when no unit is left.
  bool Make(const UnitPages& unitPages);

  Pages& Graphs() { return m_graphs; }
  Pages& Reports() { return m_reports; }
  const std::vector<std::string>& Titles() const { return m_titles; }

 private:
  std::vector<std::string> m_titles;
  std::vector<int> m_historyNumbers;
  int m_perUnit;
  Pages m_graphs, m_reports;
};
