#pragma once
// The lexer base of the two script languages: the source text, a read
// position and the lexical primitives over them.  Every primitive skips
// blanks and "//" comments first, answers 1 on success and 0 on failure
// and, on success, leaves the token's start and length behind.  Reading at
// or beyond the end of the text gives NUL, so the end of text behaves like
// a NUL character everywhere.

#include <string>
#include <string_view>

class LL1Parser {
 public:
  LL1Parser() = default;
  virtual ~LL1Parser() = default;
  LL1Parser(const LL1Parser&) = delete;
  LL1Parser& operator=(const LL1Parser&) = delete;

  // Parses `source` whole: BeginParse, ParseProgram and EndParse in turn,
  // each only when the previous answered 1.  Returns 1 when all three did;
  // otherwise 0 with the error text set ("Syntax error." unless the grammar
  // wrote its own message).  The position and line then tell where it stopped.
  int Parse(std::string_view source);

  // Skips white space and "//" comments; always 1.
  virtual int SkipBlanks();
  // A letter or "_" followed by letters, digits and "_".
  virtual int Identifier();
  // A string between double quotes on one line; the token is the text
  // between the quotes.
  int QuotedString();
  // The exact characters of `literal`, case-sensitive.  A partial match is
  // not undone: the position stays after the matching prefix.
  int Match(std::string_view literal);
  // `literal` as a whole word: it must not be followed by a letter, digit or
  // "_", so a keyword never swallows the start of a longer name.  Nothing
  // is consumed on failure.
  int Keyword(std::string_view literal);
  // One or more decimal digits; sets LastInteger (saturated at the largest
  // 32-bit value).
  int UnsignedInteger();
  // Digits, a point and optional digits, or a point and digits; sets
  // LastReal.  Blanks after the number are skipped, the token ends with it.
  int Real();
  // Whether Match / Keyword / Identifier would succeed; the position is left
  // unchanged.
  int LookAhead(std::string_view literal);
  int LookAheadKeyword(std::string_view literal);
  int LookAheadIdentifier();

  const std::string& Source() const { return m_source; }
  int Position() const { return m_position; }
  int Line() const { return m_line; }
  // The line (from 1) that the read position stands on: after a failed
  // parse, the line of the error.
  int PositionLine() const;
  const std::string& ErrorText() const { return m_errorText; }
  // The last token read.
  std::string Token() const;
  int TokenStart() const { return m_tokenStart; }
  int TokenLength() const { return m_tokenLength; }
  double LastReal() const { return m_lastReal; }
  int LastInteger() const { return m_lastInteger; }
  // Whether only blanks and comments remain.
  bool AtEnd();

 protected:
  // Counts one level of nesting of a recursive grammar for its lifetime.
  class NestingGuard {
   public:
    explicit NestingGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

   private:
    int& m_depth;
  };

  // The parts of a date literal "#" month "/" day "/" year [hours]
  // [":" minutes] [":" seconds] "#", each an unsigned integer; a year
  // below 1900 has 1900 added.  `monthPosition` is where the month stands.
  struct DateParts {
    int month = 0, day = 0, year = 0, hours = 0, minutes = 0, seconds = 0;
    int monthPosition = 0;
  };
  int DateLiteral(DateParts& out);

  // The grammar of the language.
  virtual int ParseProgram() = 0;
  virtual int BeginParse() { return 1; }
  virtual int EndParse() { return 1; }

  // The character at `i`; NUL at or beyond the end.
  char At(int i) const;
  char Current() const { return At(m_position); }
  void SetPosition(int position) { m_position = position; }
  void SetErrorText(std::string text) { m_errorText = std::move(text); }
  static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

 private:
  void SetToken(int start, int length) {
    m_tokenStart = start;
    m_tokenLength = length;
  }

  std::string m_source;
  int m_position = 0;
  int m_tokenStart = 0;
  int m_tokenLength = 0;
  int m_furthestPosition = -1;
  int m_line = 0;
  std::string m_errorText;
  double m_lastReal = 0;
  int m_lastInteger = 0;
};
