#pragma once
// Jet's LIKE patterns: "*" any characters, "?" one character, "#" one
// digit, "[a-z]" one character of a list or range, "[!a-z]" one character
// outside it; "[*]" "[?]" "[#]" "[[]" stand for the character itself.
// Every other character, "%" and "_" included, stands for itself.
// Matching ignores case.

#include <optional>
#include <string>
#include <vector>

namespace dao::jet {

// The characters of a UTF-8 text, and back.
std::u32string Utf32(const std::string& utf8);
std::string Utf8(const std::u32string& text);
// The characters with their case folded, for comparisons that ignore case.
std::u32string CaseFolded(std::u32string text);

class LikePattern {
 public:
  // nullopt for a malformed pattern (an unclosed "[").
  static std::optional<LikePattern> Compile(const std::string& pattern);
  bool Matches(const std::string& text) const;

 private:
  struct Element {
    enum Kind { Any, One, Digit, Char, List } kind = Char;
    char32_t c = 0;                                      // Char
    std::vector<std::pair<char32_t, char32_t>> ranges;   // List
    bool negated = false;                                // List
  };
  bool Matches(const Element& e, char32_t c) const;
  std::vector<Element> m_elements;
};

}  // namespace dao::jet
