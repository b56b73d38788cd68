/*
 * Scans an SQL string once, in the constructor, and records each word that stands outside quoted
 * parts, comments and parentheses, in capitals and with its offsets. The query methods then work
 * from that word list alone. Has and IsPlainSelect look for keywords in it, while
 * WithLeadingColumn and WithoutOrderBy cut the stored text at the recorded offsets. A keyword
 * inside a subquery or a function call never enters the list.
 */
#include "platform/db/SqlScan.h"

#include <algorithm>
#include <cctype>

namespace dao {
namespace {

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// '$' may continue a word but not start one, so "a$b" is one word.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The offset after a quoted part that begins at `at` with `open`.
std::size_t SkipQuoted(const std::string& s, std::size_t at, char close) {
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] != close) continue;
    // A doubled closing character is an escaped quote: 'it''s' is skipped as one literal. A
    // doubled ']' is not treated this way, so "[a]]" ends at the first ']'.
    if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  // An unterminated quote runs to the end of the text.
  return s.size();
}

}  // namespace

SqlScan::SqlScan(std::string_view sql) : m_sql(sql) {
  const std::string& s = m_sql;
  int depth = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'' || c == '"' || c == '`') {
      i = SkipQuoted(s, i, c);
    } else if (c == '[') {
      i = SkipQuoted(s, i, ']');
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      // A line comment ends after its newline, or at the end of the text when there is none.
      const auto nl = s.find('\n', i);
      i = nl == std::string::npos ? s.size() : nl + 1;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const auto close = s.find("*/", i + 2);
      i = close == std::string::npos ? s.size() : close + 2;
    } else if (c == '(') {
      // Only words at depth 0 are recorded.
      ++depth, ++i;
    } else if (c == ')') {
      --depth, ++i;
    } else if (IsWordStart(c) && (i == 0 || !IsWordChar(s[i - 1]))) {
      std::size_t end = i;
      while (end < s.size() && IsWordChar(s[end])) ++end;
      if (depth == 0) {
        std::string upper = s.substr(i, end - i);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        // begin and end are byte offsets into m_sql, with end exclusive.
        m_words.push_back({std::move(upper), i, end});
      }
      i = end;
    } else {
      ++i;
    }
  }
}

bool SqlScan::Has(std::string_view word) const {
  return std::any_of(m_words.begin(), m_words.end(), [&](const SqlWord& w) { return w.upper == word; });
}

bool SqlScan::IsPlainSelect() const {
  if (FirstWord() != "SELECT") return false;
  for (const char* w : {"DISTINCT", "GROUP", "HAVING", "LIMIT", "UNION", "INTERSECT", "EXCEPT", "WITH", "WINDOW"})
    if (Has(w)) return false;
  return true;
}

std::string SqlScan::WithLeadingColumn(std::string_view column) const {
  // This expects at least one word, as in a statement that IsPlainSelect accepts. For example,
  // "SELECT a FROM t" with "rowid" gives "SELECT rowid, a FROM t".
  std::size_t at = m_words.front().end;
  if (m_words.size() > 1 && m_words[1].upper == "ALL") at = m_words[1].end;
  return m_sql.substr(0, at) + " " + std::string(column) + "," + m_sql.substr(at);
}

std::string SqlScan::WithoutOrderBy() const {
  for (std::size_t k = 0; k + 1 < m_words.size(); ++k)
    if (m_words[k].upper == "ORDER" && m_words[k + 1].upper == "BY") return m_sql.substr(0, m_words[k].begin);
  return m_sql;
}

}  // namespace dao
