/*
 * Splits Jet SQL text into tokens in one left-to-right pass. Tokenize skips whitespace and picks a
 * token kind from the first character, handing quoted strings and numbers to helpers that return
 * the offset just past them. Every token records its byte span in the source. A final End token
 * with an empty span at the text's end closes the list. Malformed input stops the pass through
 * Fail with a syntax error that quotes the source from the bad token onward.
 */
#include "platform/db/JetLexer.h"

#include <cctype>

#include "platform/db/JetDate.h"
#include "platform/db/JetErrors.h"

namespace dao::jet {
namespace {

// Bytes of 0x80 and above count as word characters, so the UTF-8 bytes of non-ASCII letters stay
// inside a word instead of being rejected as symbols.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The message quotes the source from offset from to the end of the view it is given.
[[noreturn]] void FailAt(std::string_view sql, size_t from, const char* what) {
  Fail(kErrSyntax,
       std::string("Syntax error in ") + what + " in query expression '" + std::string(sql.substr(from)) + "'.");
}

// A quoted string from sql[i] (its quote) on; a doubled quote is one quote.
size_t ReadQuoted(std::string_view sql, size_t i, std::string& value) {
  // Returns the offset just past the closing quote; for 'it''s' the value becomes it's. Reaching
  // the end without a lone closing quote fails, quoting from the opening quote.
  const char quote = sql[i];
  for (size_t j = i + 1; j < sql.size(); ++j) {
    if (sql[j] != quote) {
      value += sql[j];
    } else if (j + 1 < sql.size() && sql[j + 1] == quote) {
      value += quote;
      ++j;
    } else {
      return j + 1;
    }
  }
  FailAt(sql, i, "string");
}

// Returns the end of the digits, an optional fraction and an optional exponent. The exponent is
// taken only when a digit follows the e and its sign, so in "2e" or "2e+" only "2" is the number
// and the e then starts a word.
size_t ReadNumber(std::string_view sql, size_t i) {
  auto digit = [&](size_t k) { return k < sql.size() && std::isdigit(static_cast<unsigned char>(sql[k])); };
  size_t j = i;
  while (digit(j)) ++j;
  if (j < sql.size() && sql[j] == '.') {
    ++j;
    while (digit(j)) ++j;
  }
  if (j < sql.size() && (sql[j] == 'e' || sql[j] == 'E')) {
    size_t k = j + 1;
    if (k < sql.size() && (sql[k] == '+' || sql[k] == '-')) ++k;
    if (digit(k)) {
      while (digit(k)) ++k;
      j = k;
    }
  }
  return j;
}

}  // namespace

bool Token::Is(std::string_view keyword) const {
  if (kind != TokenKind::Word || text.size() != keyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(keyword[i])))
      return false;
  return true;
}

std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    Token t;
    t.begin = i;
    if (IsWordStart(c)) {
      size_t j = i;
      while (j < sql.size() && IsWordChar(static_cast<unsigned char>(sql[j]))) ++j;
      t.kind = TokenKind::Word;
      t.text = std::string(sql.substr(i, j - i));
      i = j;
    } else if (c == '[' || c == '`') {
      const char close = c == '[' ? ']' : '`';
      // A bracketed name ends at the first closing character, so a name cannot contain that
      // character; no escape is read.
      const size_t j = sql.find(close, i + 1);
      if (j == std::string_view::npos)
        Fail(kErrSyntax, "Invalid bracketing of name '" + std::string(sql.substr(i)) + "'.");
      t.kind = TokenKind::Bracketed;
      t.text = std::string(sql.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (c == '\'' || c == '"') {
      t.kind = TokenKind::String;
      i = ReadQuoted(sql, i, t.text);
    } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      const size_t j = ReadNumber(sql, i);
      t.kind = TokenKind::Number;
      t.text = std::string(sql.substr(i, j - i));
      i = j;
    } else if (c == '#') {
      const size_t j = sql.find('#', i + 1);
      if (j == std::string_view::npos) FailAt(sql, i, "date");
      const auto value = ParseDateText(sql.substr(i + 1, j - i - 1));
      // The text between the hashes goes to ParseDateText; on failure the quote runs from the
      // opening hash through the closing one only.
      if (!value) FailAt(sql.substr(0, j + 1), i, "date");
      t.kind = TokenKind::Date;
      t.date = *value;
      t.text = std::string(sql.substr(i, j + 1 - i));
      i = j + 1;
    } else {
      // Two-character operators are tried before single characters, so "<=" is one token rather
      // than "<" then "=". The "=<" and "=>" spellings are kept here and mapped by the parser.
      static constexpr std::string_view kTwo[] = {"<>", "!=", "<=", ">=", "=<", "=>"};
      t.kind = TokenKind::Symbol;
      for (std::string_view two : kTwo)
        if (sql.substr(i, 2) == two) t.text = std::string(two);
      if (t.text.empty()) {
        if (std::string_view("+-*/\\^&=<>(),.;").find(static_cast<char>(c)) == std::string_view::npos)
          Fail(kErrSyntax, "Invalid character '" + std::string(1, static_cast<char>(c)) +
                                           "' in query expression '" + std::string(sql.substr(i)) + "'.");
        t.text = std::string(1, static_cast<char>(c));
      }
      i += t.text.size();
    }
    t.end = i;
    tokens.push_back(std::move(t));
  }
  // The End token sits at sql.size() with an empty span, so a parser can peek past the last real
  // token and still read a valid offset.
  Token end;
  end.begin = end.end = sql.size();
  tokens.push_back(end);
  return tokens;
}

}  // namespace dao::jet
