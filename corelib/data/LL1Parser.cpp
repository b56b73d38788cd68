/*
 * Lexical base of a recursive-descent parser over a private copy of the source. Parse resets the
 * state and runs the subclass's BeginParse, ParseProgram and EndParse in order. Each primitive
 * moves the one read position and records the token's start and length. The LookAhead variants
 * save and restore that position so the grammar can try alternatives. Line feeds are counted only
 * when the position first passes them, and PositionLine counts lines afresh from the text.
 */
#include "LL1Parser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int LL1Parser::Parse(std::string_view source) {
  // Every field is reset, so one parser can parse many sources. -1 makes the first step past any
  // blank count.
  m_errorText.clear();
  m_position = 0;
  m_furthestPosition = -1;
  m_line = 0;
  m_tokenStart = m_tokenLength = 0;
  // Positions are 32-bit, as the error positions the callers report.
  if (source.size() >= static_cast<size_t>(INT_MAX)) {
    m_source.clear();
    m_errorText = "Syntax error.";
    return 0;
  }
  m_source.assign(source);
  if (BeginParse() && ParseProgram() && EndParse()) return 1;
  if (m_errorText.empty()) m_errorText = "Syntax error.";
  return 0;
}

char LL1Parser::At(int i) const {
  // A negative index or one at or past the end reads NUL, so scanning loops stop at the end
  // without their own size checks.
  return i >= 0 && static_cast<size_t>(i) < m_source.size() ? m_source[i] : '\0';
}

std::string LL1Parser::Token() const { return m_source.substr(m_tokenStart, m_tokenLength); }

int LL1Parser::PositionLine() const {
  const size_t end = std::min(static_cast<size_t>(std::max(m_position, 0)), m_source.size());
  return 1 + static_cast<int>(std::count(m_source.begin(), m_source.begin() + end, '\n'));
}

int LL1Parser::SkipBlanks() {
  for (;;) {
    while (IsWhiteSpace(Current())) {
      const bool lineFeed = Current() == '\n';
      ++m_position;
      // A line end counts once, however often backtracking re-reads it.
      if (m_position > m_furthestPosition) {
        m_furthestPosition = m_position;
        if (lineFeed) ++m_line;
      }
    }
    // A "//" comment runs up to its line feed, which is left for the outer loop to skip and count.
    if (Current() != '/' || At(m_position + 1) != '/') return 1;
    while (Current() != '\n' && Current() != '\0') ++m_position;
  }
}

bool LL1Parser::AtEnd() {
  SkipBlanks();
  return static_cast<size_t>(m_position) >= m_source.size();
}

int LL1Parser::Identifier() {
  SkipBlanks();
  const int start = m_position;
  // On failure no token is set, and the position stays after the skipped blanks.
  if (!IsLetter(Current()) && Current() != '_') return 0;
  while (IsNameChar(Current())) ++m_position;
  SetToken(start, m_position - start);
  return 1;
}

int LL1Parser::QuotedString() {
  SkipBlanks();
  if (Current() != '"') return 0;
  ++m_position;
  const int start = m_position;
  while (Current() != '"') {
    // An unclosed string fails at a line end or at the end of text, with the position left inside
    // it.
    if (Current() == '\0' || Current() == '\n') return 0;
    ++m_position;
  }
  SetToken(start, m_position - start);
  ++m_position;
  return 1;
}

int LL1Parser::Match(std::string_view literal) {
  SkipBlanks();
  const int start = m_position;
  for (const char c : literal) {
    if (Current() != c) return 0;
    ++m_position;
  }
  SetToken(start, static_cast<int>(literal.size()));
  return 1;
}

int LL1Parser::Keyword(std::string_view literal) {
  if (!LookAheadKeyword(literal)) return 0;
  return Match(literal);
}

int LL1Parser::UnsignedInteger() {
  SkipBlanks();
  const int start = m_position;
  long long value = 0;
  while (IsDigit(Current())) {
    // Accumulation stops once the value passes INT_MAX, so the long long cannot overflow. The
    // remaining digits are still consumed: "99999999999" reads as INT_MAX.
    if (value <= INT_MAX) value = value * 10 + (Current() - '0');
    ++m_position;
  }
  if (m_position == start) return 0;
  m_lastInteger = value > INT_MAX ? INT_MAX : static_cast<int>(value);
  SetToken(start, m_position - start);
  return 1;
}

int LL1Parser::Real() {
  SkipBlanks();
  const int start = m_position;
  // A local index scans ahead, so "12" without a point fails without consuming its digits, and
  // UnsignedInteger can still read them. "5." and ".5" succeed; "." alone fails.
  int i = m_position;
  while (IsDigit(At(i))) ++i;
  const bool wholeDigits = i > start;
  if (At(i) != '.') return 0;
  ++i;
  const int fractionStart = i;
  while (IsDigit(At(i))) ++i;
  if (!wholeDigits && i == fractionStart) return 0;
  m_position = i;
  SetToken(start, i - start);
  // The token is set before the trailing blanks are skipped, so strtod reads only the number's own
  // characters.
  m_lastReal = std::strtod(Token().c_str(), nullptr);
  SkipBlanks();
  return 1;
}

int LL1Parser::LookAhead(std::string_view literal) {
  const int saved = m_position;
  const int found = Match(literal);
  m_position = saved;
  return found;
}

int LL1Parser::LookAheadKeyword(std::string_view literal) {
  const int saved = m_position;
  // Here "if" fails against "iffy", because an 'f' follows the match.
  const int found = Match(literal) && !IsNameChar(Current());
  m_position = saved;
  return found;
}

int LL1Parser::LookAheadIdentifier() {
  const int saved = m_position;
  const int found = Identifier();
  m_position = saved;
  return found;
}

int LL1Parser::DateLiteral(DateParts& out) {
  out = DateParts();
  if (!Match("#") || !UnsignedInteger()) return 0;
  // The month's UnsignedInteger has just set the token, so its start is where the month's digits
  // begin, after any blanks.
  out.monthPosition = m_tokenStart;
  out.month = m_lastInteger;
  if (!Match("/") || !UnsignedInteger()) return 0;
  out.day = m_lastInteger;
  if (!Match("/") || !UnsignedInteger()) return 0;
  // A year of 99 becomes 1999; 1950 stays as it is.
  out.year = m_lastInteger < 1900 ? m_lastInteger + 1900 : m_lastInteger;
  // UnsignedInteger skips blanks, so "#1/2/99 4#" reads hours 4. The hours are optional.
  if (UnsignedInteger()) out.hours = m_lastInteger;
  for (int* part : {&out.minutes, &out.seconds}) {
    // Seconds are read only after minutes, and a ':' without digits after it fails the literal.
    if (!Match(":")) break;
    if (!UnsignedInteger()) return 0;
    *part = m_lastInteger;
  }
  return Match("#");
}
