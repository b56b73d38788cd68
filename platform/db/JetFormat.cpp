/*
 * Writes numbers and dates as text by Jet's rules for CStr, Str and Format. A format text is first
 * split into ';' sections, with quoted text and backslash escapes kept whole. Named formats such
 * as 'Short Date' or 'Currency' are matched without regard to case and replaced by an equivalent
 * custom pattern, or by the general text when they have none. Dates are split into parts by
 * SplitOleDate and written by walking the pattern in runs of one letter. Numeric sections are
 * parsed into placeholder elements, the rounded digits are dealt to the placeholders, and the
 * pieces are joined in format order; IsDateFormat decides which of the two writers a format
 * belongs to.
 */
#include "platform/db/JetFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/db/JetDate.h"
#include "platform/sys/Format.h"

namespace dao::jet {
namespace {

// Compares word with s from position at, ignoring ASCII case; at must be at most s.size(), as
// every caller's loop index is, for the unsigned length test to hold.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// The sections of a custom format, split at ";" outside quotes and escapes.
std::vector<std::string> Sections(std::string_view format) {
  // Starts with one empty section, so an empty format gives one empty section and callers may
  // always take front(). Example: '0.00;(0.00);"none"' gives '0.00', '(0.00)' and '"none"', the
  // quotes kept for the writers that read the sections later.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // An escape is copied with its character, so an escaped ';' stays inside the section; a lone
    // backslash at the very end falls through and is copied as a plain character.
    if (c == '\\' && i + 1 < format.size()) {
      out.back() += format.substr(i, 2);
      ++i;
    } else if (c == '"') {
      // Quoted text is copied with both quotes; an unclosed quote takes the rest of the format,
      // and i is left on the last copied character so the loop's ++i moves past it.
      const size_t close = format.find('"', i + 1);
      const size_t end = close == std::string_view::npos ? format.size() : close + 1;
      out.back() += format.substr(i, end - i);
      i = end - 1;
    } else if (c == ';') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// A named format and the custom pattern it stands for.
struct NamedFormat {
  const char* name;
  const char* pattern;  // custom equivalent; empty for the special ones
};

// An empty pattern, as for 'general date', means GeneralDateText rather than a custom pattern.
constexpr std::array<NamedFormat, 7> kNamedDateFormats = {{{"general date", ""},
                                                           {"long date", "dddd, mmmm d, yyyy"},
                                                           {"medium date", "dd-mmm-yy"},
                                                           {"short date", "m/d/yyyy"},
                                                           {"long time", "h:nn:ss AM/PM"},
                                                           {"medium time", "hh:nn AM/PM"},
                                                           {"short time", "hh:nn"}}};

// 'general number' has no pattern and writes NumberText; 'currency' carries its own negative
// section in parentheses.
constexpr std::array<NamedFormat, 6> kNamedNumberFormats = {{{"general number", ""},
                                                             {"currency", "$#,##0.00;($#,##0.00)"},
                                                             {"fixed", "0.00"},
                                                             {"standard", "#,##0.00"},
                                                             {"percent", "0.00%"},
                                                             {"scientific", "0.00E+00"}}};

template <size_t N>
const NamedFormat* FindNamed(const std::array<NamedFormat, N>& table, std::string_view format) {
  // Matches the whole name after lowering ASCII letters, so 'Short Date' and 'SHORT DATE' both
  // find 'short date'; a partial name or extra blanks find nothing and yield nullptr.
  const std::string key = sys::AsciiLower(format);
  for (const NamedFormat& f : table)
    if (key == f.name) return &f;
  return nullptr;
}

// ---- dates ----

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Day 1 is 1 January: 15 March 2001 gives 31 + 28 + 15 = 74.
int DayOfYear(const DateParts& p) {
  return static_cast<int>(DayNumber(p.year, p.month, p.day) - DayNumber(p.year, 1, 1)) + 1;
}

// 1 for Sunday through 7 for Saturday.
int Weekday(const DateParts& p) { return WeekdayOfDayNumber(DayNumber(p.year, p.month, p.day)); }

// Weeks begin on Sunday and week 1 holds 1 January. With 1 January a Saturday (jan1 = 7), day 1
// gives (1 + 7 - 2) / 7 + 1 = 1 and Sunday the 2nd gives (2 + 7 - 2) / 7 + 1 = 2.
int WeekOfYear(const DateParts& p) {
  const int jan1 = WeekdayOfDayNumber(DayNumber(p.year, 1, 1));
  return (DayOfYear(p) + jan1 - 2) / 7 + 1;
}

// Pads to two digits: 7 gives '07'; numbers of three or more digits are written in full.
std::string Two(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Writes a custom date format.  "m" right after an hour part is the minute.
std::string CustomDate(const DateParts& p, double value, std::string_view f) {
  // AM/PM anywhere in the format makes the hours 12-hour hours.
  const std::string lower = sys::AsciiLower(f);
  // The check runs over the whole format, so an AM/PM marker anywhere turns every hour part into
  // 12-hour form, even one written before the marker.
  const bool twelve = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos ||
                      lower.find("ampm") != std::string::npos;
  // 12-hour clock: hour 0 reads 12, 13 reads 1, 12 stays 12.
  const int hour = twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
  std::string out;
  // Set by an hour part and kept across ':' and ' ', so 'h:m' reads its 'm' as the minute while
  // 'm/d' reads it as the month.
  bool afterHour = false;
  // Each pass consumes a run of one letter, case ignored; a case may shorten run to take only part
  // of it, leaving the rest to the next pass.
  for (size_t i = 0; i < f.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
    size_t run = 1;
    while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == c) ++run;
    // The AM/PM markers are tested before the letter switch; otherwise their 'a', 'm' and 'p'
    // would be read as a literal, a month and a literal.
    if (StartsWithNoCase(f, i, "am/pm")) {
      // The case of the first letter picks the case of the output: 'AM/PM' writes 'PM', 'am/pm'
      // writes 'pm'. Morning or afternoon comes from p.hour, not from the 12-hour value.
      const bool upper = f[i] == 'A';
      out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    if (StartsWithNoCase(f, i, "a/p")) {
      const bool upper = f[i] == 'A';
      out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
      i += 3;
      continue;
    }
    // 'AMPM' always writes upper case, whatever the case in the format.
    if (StartsWithNoCase(f, i, "ampm")) {
      out += p.hour < 12 ? "AM" : "PM";
      i += 4;
      continue;
    }
    switch (c) {
      // The escaped character is written as it is; a backslash at the end writes nothing and ends
      // the loop.
      case '\\':
        if (i + 1 < f.size()) out += f[i + 1];
        i += 2;
        continue;
      // The quoted text is written without its quotes; an unclosed quote writes the rest of the
      // format, and i then lands past the end, which ends the loop.
      case '"': {
        const size_t close = f.find('"', i + 1);
        const size_t end = close == std::string_view::npos ? f.size() : close;
        out += f.substr(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      // A run of 'c' of any length writes the general date text once.
      case 'c':
        out += GeneralDateText(value);
        break;
      // 'd' is the day, 'dd' the two-digit day, 'ddd' and 'dddd' the short and full weekday names,
      // 'ddddd' the short date, six or more the long date; run is not shortened, so any longer run
      // is used up by one long date.
      case 'd':
        if (run == 1) out += std::to_string(p.day);
        else if (run == 2) out += Two(p.day);
        else if (run == 3) out += std::string(kDays[Weekday(p) - 1]).substr(0, 3);
        else if (run == 4) out += kDays[Weekday(p) - 1];
        else if (run == 5) out += CustomDate(p, value, "m/d/yyyy");
        else out += CustomDate(p, value, "dddd, mmmm d, yyyy");
        break;
      // 'w' is the weekday 1 to 7 and 'ww' the week of the year; longer runs are cut to two, so
      // 'www' writes the week and then, in the next pass, the weekday.
      case 'w':
        out += std::to_string(run == 1 ? Weekday(p) : WeekOfYear(p));
        run = std::min<size_t>(run, 2);
        break;
      // Only 'm' and 'mm' can be minutes; 'mmm' right after an hour is still a short month name.
      // Runs over four are cut to four, so 'mmmmm' writes the full name and then the month number.
      case 'm':
        if (afterHour && run <= 2) {
          out += run == 1 ? std::to_string(p.minute) : Two(p.minute);
        } else if (run == 1) {
          out += std::to_string(p.month);
        } else if (run == 2) {
          out += Two(p.month);
        } else if (run == 3) {
          out += std::string(kMonths[p.month - 1]).substr(0, 3);
        } else {
          out += kMonths[p.month - 1];
          run = 4;
        }
        break;
      // Quarter from the month: May gives (5 - 1) / 3 + 1 = 2. Each 'q' writes the quarter again.
      case 'q':
        out += std::to_string((p.month - 1) / 3 + 1);
        run = 1;
        break;
      // 'y' is the day of the year, 'yy' the last two digits of the year, 'yyy' and 'yyyy' the
      // four-digit year (0100 for year 100); longer runs are cut to four.
      case 'y':
        if (run >= 3) {
          char b[16];
          std::snprintf(b, sizeof b, "%04d", p.year);
          out += b;
          run = std::min<size_t>(run, 4);
        } else if (run == 2) {
          out += Two(p.year % 100);
        } else {
          out += std::to_string(DayOfYear(p));
        }
        break;
      // Hour parts skip the reset at the bottom through continue, so afterHour survives into the
      // next pass; runs over two are cut to two.
      case 'h':
        out += run == 1 ? std::to_string(hour) : Two(hour);
        run = std::min<size_t>(run, 2);
        afterHour = true;
        i += run;
        continue;
      // 'n' and 'nn' are always minutes and need no hour before them.
      case 'n':
        out += run == 1 ? std::to_string(p.minute) : Two(p.minute);
        run = std::min<size_t>(run, 2);
        break;
      case 's':
        out += run == 1 ? std::to_string(p.second) : Two(p.second);
        run = std::min<size_t>(run, 2);
        break;
      // Only a run of exactly five 't' is the long time; any other run of 't' is copied literally.
      case 't':
        if (run == 5) {
          out += CustomDate(p, value, "h:nn:ss AM/PM");
        } else {
          out += f.substr(i, run);
        }
        break;
      // Any other character, ':', '/' and ' ' among them, is copied as it is, the whole run at
      // once.
      default:
        out += f.substr(i, run);
        break;
    }
    // Separators between the hour and a minute "m" keep the minute reading.
    if (c != ':' && c != ' ') afterHour = false;
    i += run;
  }
  return out;
}

// ---- numbers ----

struct NumberElement {
  // Zero and Hash are digit placeholders ('0' shows a zero where no digit falls, '#' shows
  // nothing), Point is '.', Comma ',', Percent '%', Exponent a marker such as 'E+', Literal any
  // other text.
  enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal } kind;
  std::string text;  // literal text; for an exponent "E+", "e-", ...
};

// Turns one section into elements, one per character except escapes, quoted runs and exponent
// markers. Example: '#,##0.00' gives Hash, Comma, Hash, Hash, Zero, Point, Zero, Zero.
std::vector<NumberElement> ParseNumberSection(std::string_view f) {
  std::vector<NumberElement> out;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    switch (c) {
      case '0': out.push_back({NumberElement::Zero, ""}); break;
      case '#': out.push_back({NumberElement::Hash, ""}); break;
      case '.': out.push_back({NumberElement::Point, ""}); break;
      case ',': out.push_back({NumberElement::Comma, ""}); break;
      case '%': out.push_back({NumberElement::Percent, ""}); break;
      case '\\':
        // The escaped character becomes a one-character literal; a backslash at the end is
        // dropped.
        if (i + 1 < f.size()) out.push_back({NumberElement::Literal, std::string(1, f[++i])});
        break;
      case '"': {
        const size_t close = f.find('"', i + 1);
        // The quoted text becomes one literal without its quotes; an unclosed quote takes the
        // rest, and i = end lets the loop's ++i leave the loop.
        const size_t end = close == std::string_view::npos ? f.size() : close;
        out.push_back({NumberElement::Literal, std::string(f.substr(i + 1, end - i - 1))});
        i = end;
        break;
      }
      case 'E':
      case 'e':
        // 'E' or 'e' is an exponent marker only when a sign follows; without one it is a literal
        // letter.
        if (i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
          out.push_back({NumberElement::Exponent, std::string(f.substr(i, 2))});
          ++i;
          break;
        }
        [[fallthrough]];
      default:
        out.push_back({NumberElement::Literal, std::string(1, c)});
        break;
    }
  }
  return out;
}

bool IsDigitElement(const NumberElement& e) { return e.kind == NumberElement::Zero || e.kind == NumberElement::Hash; }

// Digits of x rounded half away from zero to `decimals` places: integer
// part and exactly `decimals` fraction digits.
void RoundedDigits(double x, int decimals, std::string& integer, std::string& fraction) {
  char b[400];
  const double scale = std::pow(10.0, decimals);
  // Below 1e17 the scaled value is rounded to a whole number, half away from zero, and split by
  // position: x = 3.14159 with decimals = 2 gives 314, then '3' and '14'.
  if (x * scale < 1e17) {
    std::snprintf(b, sizeof b, "%.0f", std::round(x * scale));
    std::string all = b;
    // Pads with zeros so the integer part has at least one digit: 0.05 at two places rounds to 5,
    // padded to '005', giving '0' and '05'.
    if (static_cast<int>(all.size()) <= decimals) all.insert(0, static_cast<size_t>(decimals) + 1 - all.size(), '0');
    integer = all.substr(0, all.size() - static_cast<size_t>(decimals));
    fraction = all.substr(all.size() - static_cast<size_t>(decimals));
  } else {
    // Scaled values of 1e17 and more are left to printf's own rounding of the fraction.
    std::snprintf(b, sizeof b, "%.*f", decimals, x);
    const std::string all = b;
    const size_t point = all.find('.');
    integer = all.substr(0, point);
    fraction = point == std::string::npos ? "" : all.substr(point + 1);
  }
}

// Puts a comma before every group of three digits counted from the right: '1234567' gives
// '1,234,567', '123' stays '123'.
std::string Grouped(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Writes |value| with one section of a custom numeric format.
std::string CustomNumber(double value, std::string_view section) {
  const std::vector<NumberElement> el = ParseNumberSection(section);
  const auto end = el.size();
  // point is the first '.' before any exponent marker and exponent the first marker; the value end
  // means the section has none.
  size_t point = end, exponent = end;
  for (size_t i = 0; i < end; ++i) {
    if (el[i].kind == NumberElement::Point && point == end && exponent == end) point = i;
    if (el[i].kind == NumberElement::Exponent && exponent == end) exponent = i;
  }
  const size_t numberEnd = std::min(point, exponent);  // end of the integer placeholders
  // Digit placeholders are sorted by position: before numberEnd they are integer places, from
  // there to the marker fraction places, after the marker exponent digits.
  std::vector<size_t> intSlots, fracSlots, expSlots;
  size_t lastIntDigit = end;
  for (size_t i = 0; i < end; ++i) {
    if (!IsDigitElement(el[i])) continue;
    if (i < numberEnd) {
      intSlots.push_back(i);
      lastIntDigit = i;
    } else if (i < exponent) {
      fracSlots.push_back(i);
    } else {
      expSlots.push_back(i);
    }
  }
  // A comma between integer placeholders groups thousands; commas right
  // after the last integer placeholder scale by 1000 each.
  bool grouping = false;
  int scaleBy1000 = 0;
  for (size_t i = 0; i < numberEnd; ++i) {
    if (el[i].kind != NumberElement::Comma) continue;
    // Example: '#,##0' has its comma between integer places and groups; '0,,' has two commas after
    // its last integer place and divides by 1,000,000; a comma before the first integer place does
    // neither.
    if (!intSlots.empty() && i > intSlots.front() && i < intSlots.back()) grouping = true;
    else if (lastIntDigit != end && i > lastIntDigit) ++scaleBy1000;
  }
  // The sign is dropped here; FormatNumber adds it or picks the negative section.
  double x = std::fabs(value);
  for (const auto& e : el)
    if (e.kind == NumberElement::Percent) x *= 100;
  x /= std::pow(1000.0, scaleBy1000);

  int exp10 = 0;
  // Moves the decimal point so the integer places hold the leading digits; zero keeps exponent 0.
  // Example: 12345 with '0.00E+00' has one integer place and floor(log10) = 4, so exp10 = 4 and x
  // = 1.2345.
  if (exponent != end && x != 0) {
    const int intDigits = std::max<int>(1, static_cast<int>(intSlots.size()));
    exp10 = static_cast<int>(std::floor(std::log10(x))) - (intDigits - 1);
    x /= std::pow(10.0, exp10);
    std::string i, f;
    RoundedDigits(x, static_cast<int>(fracSlots.size()), i, f);
    // A trial rounding detects a carry into a new digit: 9.996 with '0.00E+00' rounds to 10.00, so
    // exp10 grows by one and x becomes 0.9996, which rounds to 1.00 below.
    if (static_cast<int>(i.size()) > intDigits) {  // rounding carried a digit
      ++exp10;
      x /= 10;
    }
  }
  std::string intDigits, fracDigits;
  RoundedDigits(x, static_cast<int>(fracSlots.size()), intDigits, fracDigits);
  // A lone zero is cleared so '#' places stay empty below 1, and a leading '0' place writes it
  // back. Example: 0.5 gives '.50' with '#.00' and '0.50' with '0.00'.
  if (intDigits == "0") intDigits.clear();

  // Integer placeholders take digits from the right; the leftmost takes the rest.
  std::vector<std::string> intOut(intSlots.size());
  {
    // Digits are dealt from the right; a slot with no digit left shows '0' for a Zero place and
    // nothing for a Hash place, and the leftmost slot also takes every digit left over. Example:
    // 12345 with '00' gives '1234' and '5'; 7 with '000' gives '0', '0', '7'.
    int d = static_cast<int>(intDigits.size()) - 1;
    for (int s = static_cast<int>(intSlots.size()) - 1; s >= 0; --s) {
      if (s == 0) {
        intOut[0] = d >= 0 ? intDigits.substr(0, static_cast<size_t>(d) + 1) : "";
        if (intOut[0].empty() && el[intSlots[0]].kind == NumberElement::Zero) intOut[0] = "0";
      } else if (d >= 0) {
        intOut[static_cast<size_t>(s)] = intDigits[static_cast<size_t>(d--)];
      } else if (el[intSlots[static_cast<size_t>(s)]].kind == NumberElement::Zero) {
        intOut[static_cast<size_t>(s)] = "0";
      }
    }
  }
  // Fraction placeholders: "#" drops trailing zeros.
  std::vector<std::string> fracOut(fracSlots.size());
  // From the right, zeros at '#' places are dropped until a nonzero digit or a '0' place is met:
  // 1.5 with '0.0#' rounds to '50' and writes '1.5'.
  bool trimming = true;
  for (int s = static_cast<int>(fracSlots.size()) - 1; s >= 0; --s) {
    const char digit = fracDigits[static_cast<size_t>(s)];
    if (trimming && digit == '0' && el[fracSlots[static_cast<size_t>(s)]].kind == NumberElement::Hash) continue;
    trimming = false;
    fracOut[static_cast<size_t>(s)] = digit;
  }
  std::string expText;
  // The marker keeps its letter's case; '-' is written for a negative exponent, '+' for a positive
  // one only with an 'E+' marker, and the digits are padded to the count of '0' places after it.
  // Example: exp10 = 4 gives 'E+04' with 'E+00' and 'E4' with 'E-0'.
  if (exponent != end) {
    const std::string& marker = el[exponent].text;
    std::string digits = std::to_string(std::abs(exp10));
    int zeros = 0;
    for (size_t s : expSlots) zeros += el[s].kind == NumberElement::Zero;
    if (static_cast<int>(digits.size()) < zeros) digits.insert(0, static_cast<size_t>(zeros) - digits.size(), '0');
    expText = std::string(1, marker[0]) + (exp10 < 0 ? "-" : (marker[1] == '+' ? "+" : "")) + digits;
  }

  std::string out;
  size_t intIndex = 0, fracIndex = 0;
  for (size_t i = 0; i < end; ++i) {
    const NumberElement& e = el[i];
    // From the marker on, the exponent text takes the place of the digit placeholders and only
    // literals are copied.
    if (i >= exponent) {
      if (i == exponent) out += expText;
      if (e.kind == NumberElement::Literal) out += e.text;
      continue;
    }
    switch (e.kind) {
      case NumberElement::Zero:
      case NumberElement::Hash:
        if (i < numberEnd) {
          const std::string& piece = intOut[intIndex];
          // With grouping, the first integer place writes all integer digits grouped with commas
          // and the other integer places write nothing.
          if (grouping) {
            if (intIndex == 0) {
              std::string all;
              for (const auto& s : intOut) all += s;
              out += Grouped(all);
            }
          } else {
            out += piece;
          }
          ++intIndex;
        } else {
          out += fracOut[fracIndex++];
        }
        break;
      // Only the first point writes '.', later points nothing; commas write nothing, having served
      // for grouping or scaling.
      case NumberElement::Point: out += i == point ? "." : ""; break;
      case NumberElement::Comma: break;
      case NumberElement::Percent: out += '%'; break;
      case NumberElement::Literal: out += e.text; break;
      case NumberElement::Exponent: break;
    }
  }
  return out;
}

// "Yes/No", "True/False", "On/Off".
bool IsTruthFormat(std::string_view format) {
  const std::string key = sys::AsciiLower(format);
  return key == "yes/no" || key == "true/false" || key == "on/off";
}

// Scans left to right: a '0' or '#' outside quotes and escapes makes it a number format, a date
// letter, an AM/PM marker or 'ttttt' makes it a date format, whichever comes first. Example:
// '0.00' gives false, 'mm/dd' true, '\d0' false since the escaped 'd' is skipped. An unclosed
// quote gives false.
bool HasDatePart(std::string_view section) {
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(section[i])));
    if (c == '\\') {
      ++i;
    } else if (c == '"') {
      const size_t close = section.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '0' || c == '#') {
      return false;
    } else if (std::string_view("dmyhnswqc").find(c) != std::string_view::npos || StartsWithNoCase(section, i, "am/pm") ||
               StartsWithNoCase(section, i, "a/p") || StartsWithNoCase(section, i, "ttttt")) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Zero, negative zero included, is '0'. Whole numbers below 1e15 print without exponent; the
// others use '%.15G', which keeps 15 significant digits, drops trailing zeros and takes the
// exponent form for exponents below -4 or of 15 and more: 0.1 + 0.2 gives '0.3', 1e20 gives
// '1E+20'.
std::string NumberText(double value) {
  if (value == 0) return "0";
  char b[64];
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    std::snprintf(b, sizeof b, "%.0f", value);
    return b;
  }
  std::snprintf(b, sizeof b, "%.15G", value);
  return b;
}

std::string StrText(double value) {
  std::string text = NumberText(value);
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return value < 0 ? text : " " + text;
}

// Named date formats are tested first; named number and truth formats are never dates, since
// 'currency', 'scientific' or 'yes/no' hold letters that HasDatePart would take as date parts.
// Otherwise only the first section decides.
bool IsDateFormat(std::string_view format) {
  if (FindNamed(kNamedDateFormats, format)) return true;
  if (FindNamed(kNamedNumberFormats, format) || IsTruthFormat(format)) return false;
  return HasDatePart(Sections(format).front());
}

// A value outside the valid years gives empty text before the format is looked at.
std::string FormatDate(double value, std::string_view format) {
  const auto parts = SplitOleDate(value);
  if (!parts) return {};
  if (format.empty()) return GeneralDateText(value);
  if (const NamedFormat* named = FindNamed(kNamedDateFormats, format))
    return *named->pattern ? CustomDate(*parts, value, named->pattern) : GeneralDateText(value);
  return CustomDate(*parts, value, Sections(format).front());
}

std::string FormatNumber(double value, std::string_view format) {
  if (format.empty()) return NumberText(value);
  // Truth formats write the first word for any nonzero value and the second for zero, first letter
  // capitalised: 5 with 'yes/no' gives 'Yes', 0 with 'On/Off' gives 'Off'.
  if (IsTruthFormat(format)) {
    const std::string key = sys::AsciiLower(format);
    const size_t slash = key.find('/');
    const std::string word = value != 0 ? key.substr(0, slash) : key.substr(slash + 1);
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])))) + word.substr(1);
  }
  // A named format is replaced by its pattern and then read like a custom one; 'general number'
  // writes NumberText instead.
  if (const NamedFormat* named = FindNamed(kNamedNumberFormats, format)) {
    if (!*named->pattern) return NumberText(value);
    format = named->pattern;
  }
  const std::vector<std::string> sections = Sections(format);
  // A negative value uses the second section when it is present and not empty, written from the
  // absolute value so the section supplies any sign or parentheses; zero likewise uses the third
  // section.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) return CustomNumber(value, sections[1]);
  if (value == 0 && sections.size() >= 3 && !sections[2].empty()) return CustomNumber(value, sections[2]);
  const std::string text = CustomNumber(value, sections[0]);
  // A negative number with the positive section shows its sign unless it
  // rounds to zero.
  const bool allZero = text.find_first_of("123456789") == std::string::npos;
  return value < 0 && !allZero ? "-" + text : text;
}

// A fourth section is written by CustomNumber as the value 0, so its quoted literals pass through
// and any digit places show zeros. text is left untouched when false is returned.
bool NullSectionText(std::string_view format, std::string& text) {
  const std::vector<std::string> sections = Sections(format);
  if (sections.size() < 4) return false;
  text = CustomNumber(0, sections[3]);
  return true;
}

}  // namespace dao::jet
