/*
 * Builds the pages of a multi-unit decision report. The titles are walked in strides of
 * PagesPerUnit; the callback is asked for one unit's pages per stride, and those pages are
 * appended in order to m_graphs and m_reports. A unit whose callback fails is erased from the
 * titles and history numbers, and the walk continues at the same index. At the end the titles are
 * cut to the page count and, when numbered, given their history numbers.
 */
#include "corelib/views/DecisionPageSeries.h"

#include <algorithm>

#include "corelib/data/Progress.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Tools.h"

int DecisionPageSeries::PagesPerUnit(int flags) {
  // kPolicy is never tested; its page is always counted. Density counts only together with
  // reliability: flags 2|4|8 give 1+1+1+1 = 4, while flag 8 alone gives 1.
  return 1 + (flags & kFailureRisk ? 1 : 0) + (flags & kReliability ? 1 + (flags & kDensity ? 1 : 0) : 0);
}

DecisionPageSeries::DecisionPageSeries(std::vector<std::string> titles, std::vector<int> historyNumbers, int flags)
    : m_titles(std::move(titles)), m_historyNumbers(std::move(historyNumbers)), m_perUnit(PagesPerUnit(flags)) {}

bool DecisionPageSeries::Make(const UnitPages& unitPages) {
  const bool numbered = !m_historyNumbers.empty();
  m_graphs.clear();
  m_reports.clear();
  const std::size_t perUnit = static_cast<std::size_t>(m_perUnit);
  // The unit count rounds up: 7 titles at 3 per unit make 3 units. The count is set once, before
  // any unit is dropped.
  UnitsProgress progress(kProgressLabel, static_cast<int>((m_titles.size() + perUnit - 1) / perUnit));
  int unit = 0;
  std::size_t i = 0;
  while (i < m_titles.size()) {
    progress.Unit(++unit);
    const int number = numbered && i < m_historyNumbers.size() ? m_historyNumbers[i] : -1;
    Pages graphs, reports;
    if (!unitPages(m_titles[i], number, graphs, reports)) {
      // The unit goes with all its pages; the next one takes its place.
      const std::size_t end = std::min(m_titles.size(), i + static_cast<std::size_t>(m_perUnit));
      m_titles.erase(m_titles.begin() + static_cast<std::ptrdiff_t>(i), m_titles.begin() + static_cast<std::ptrdiff_t>(end));
      if (numbered && i < m_historyNumbers.size())
        m_historyNumbers.erase(m_historyNumbers.begin() + static_cast<std::ptrdiff_t>(i),
                               m_historyNumbers.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(m_historyNumbers.size(), end)));
      continue;
    }
    // The callback's vectors are padded with nulls or cut to exactly m_perUnit, so the pages stay
    // aligned with the titles.
    graphs.resize(static_cast<std::size_t>(m_perUnit));
    reports.resize(static_cast<std::size_t>(m_perUnit));
    for (int p = 0; p < m_perUnit; ++p) {
      m_graphs.push_back(std::move(graphs[static_cast<std::size_t>(p)]));
      m_reports.push_back(std::move(reports[static_cast<std::size_t>(p)]));
    }
    i += static_cast<std::size_t>(m_perUnit);
  }
  // A list of titles that is not a whole number of units keeps one title
  // per page made.
  m_titles.resize(m_graphs.size());
  if (numbered)
    for (std::size_t t = 0; t < m_titles.size() && t < m_historyNumbers.size(); ++t)
      m_titles[t] = sys::strprintf("%s[%d]", m_titles[t].c_str(), m_historyNumbers[t]);
  return !m_titles.empty();
}
