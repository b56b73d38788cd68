#pragma once
// The tokens of Jet SQL: words, [bracketed names], 'strings' and "strings"
// (a doubled quote stands for one), numbers, #date literals# (read into
// date numbers) and operator symbols.

#include <string>
#include <string_view>
#include <vector>

namespace dao::jet {

enum class TokenKind { End, Word, Bracketed, String, Number, Date, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // word or number as written, name, string value, symbol
  double date = 0;   // the value of a date literal
  size_t begin = 0;  // byte offsets in the source
  size_t end = 0;

  // A word (never a bracketed name) equal to the keyword, ignoring case.
  bool Is(std::string_view keyword) const;
  bool IsSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  // A word or a bracketed name: something that can name an object.
  bool IsName() const { return kind == TokenKind::Word || kind == TokenKind::Bracketed; }
};

// The tokens of a text, ending with an End token.  Throws dao::Exception
// for an unterminated string or name, a malformed date literal or a
// character that Jet SQL does not use.
std::vector<Token> Tokenize(std::string_view sql);

}  // namespace dao::jet
