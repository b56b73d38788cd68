/*
 * Converts UTF-8 text to code points through QString and folds case one code point at a time. It
 * also compiles a Jet LIKE pattern into a list of elements that Matches walks against the folded
 * text. Compile and Matches fold their input the same way, so literal characters and list ranges
 * are compared in folded form.
 */
#include "platform/db/JetLike.h"

#include <QChar>
#include <QList>
#include <QString>

namespace dao::jet {

std::u32string Utf32(const std::string& utf8) {
  const QString q = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::u32string out;
  for (char32_t c : q.toUcs4()) out += c;
  return out;
}

std::string Utf8(const std::u32string& text) {
  const QByteArray b = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

std::u32string CaseFolded(std::u32string text) {
  // QChar::toCaseFolded maps one code point to one code point, so the length of the text never
  // changes.
  for (char32_t& c : text) c = QChar::toCaseFolded(c);
  return text;
}

std::optional<LikePattern> LikePattern::Compile(const std::string& pattern) {
  const std::u32string p = CaseFolded(Utf32(pattern));
  LikePattern out;
  for (size_t i = 0; i < p.size(); ++i) {
    Element e;
    switch (p[i]) {
      case U'*': e.kind = Element::Any; break;
      case U'?': e.kind = Element::One; break;
      case U'#': e.kind = Element::Digit; break;
      case U'[': {
        const size_t close = p.find(U']', i + 1);
        if (close == std::u32string::npos) return std::nullopt;
        std::u32string list = p.substr(i + 1, close - i - 1);
        i = close;
        // "[]" adds no element at all, so "a[]b" compiles just like "ab".
        if (list.empty()) continue;  // "[]" stands for no character
        e.kind = Element::List;
        // A lone "!" is taken as a listed character, so "[!]" matches "!" itself.
        if (list[0] == U'!' && list.size() > 1) {
          e.negated = true;
          list.erase(0, 1);
        }
        // For example, "[a-cx]" gives the range a to c plus x, and "[a-]" gives a and "-".
        for (size_t k = 0; k < list.size(); ++k) {
          // "a-z" is a range; a "-" first or last stands for itself.
          if (k + 2 < list.size() && list[k + 1] == U'-') {
            e.ranges.emplace_back(list[k], list[k + 2]);
            k += 2;
          } else {
            e.ranges.emplace_back(list[k], list[k]);
          }
        }
        break;
      }
      default:
        e.kind = Element::Char;
        e.c = p[i];
        break;
    }
    out.m_elements.push_back(std::move(e));
  }
  return out;
}

bool LikePattern::Matches(const Element& e, char32_t c) const {
  switch (e.kind) {
    case Element::One: return true;
    case Element::Digit: return c >= U'0' && c <= U'9';
    case Element::Char: return c == e.c;
    case Element::List: {
      bool in = false;
      for (const auto& [low, high] : e.ranges) in = in || (c >= low && c <= high);
      return in != e.negated;
    }
    case Element::Any: return true;
  }
  return false;
}

bool LikePattern::Matches(const std::string& utf8) const {
  const std::u32string text = CaseFolded(Utf32(utf8));
  const size_t n = text.size();
  const size_t m = m_elements.size();
  size_t t = 0, p = 0;
  // Scans text and pattern together. On a mismatch it goes back to just after the last "*" and
  // lets that star absorb one more character. So "*b" against "ab" first fails on "a", then
  // retries from "b" and succeeds. With no star seen, any mismatch ends the match.
  size_t starP = m, starT = 0;  // the last "*" and where its run began
  while (t < n) {
    if (p < m && m_elements[p].kind == Element::Any) {
      starP = p++;
      starT = t;
    } else if (p < m && Matches(m_elements[p], text[t])) {
      ++p;
      ++t;
    } else if (starP < m) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < m && m_elements[p].kind == Element::Any) ++p;
  // Trailing stars match the empty rest, so "ab*" matches "ab"; an empty pattern matches only an
  // empty text.
  return p == m;
}

}  // namespace dao::jet
