#pragma once
// A light scan of an SQLite statement: its top-level words (outside
// literals, quoted names, comments and parentheses), enough for the
// layer to tell a query's shape without parsing it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

struct SqlWord {
  std::string upper;  // the word in capitals
  std::size_t begin;  // offset of its first character
  std::size_t end;    // offset after it
};

class SqlScan {
 public:
  explicit SqlScan(std::string_view sql);

  // The top-level words in order.
  const std::vector<SqlWord>& Words() const { return m_words; }
  // The first top-level word in capitals ("" when none).
  std::string FirstWord() const { return m_words.empty() ? std::string() : m_words.front().upper; }
  // True when `word` (capitals) stands at the top level.
  bool Has(std::string_view word) const;
  // A single SELECT whose rows stand each for one row of one table: no
  // DISTINCT, GROUP BY, HAVING, LIMIT, compound operator or WITH.
  bool IsPlainSelect() const;
  // The statement with `column` placed first in the select list of a
  // plain SELECT.
  std::string WithLeadingColumn(std::string_view column) const;
  // The statement without its top-level ORDER BY clause.
  std::string WithoutOrderBy() const;

 private:
  std::string m_sql;
  std::vector<SqlWord> m_words;
};

}  // namespace dao
