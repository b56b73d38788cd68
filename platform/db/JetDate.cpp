/*
 * Converts date and time texts to OLE date numbers and back, and converts between those numbers
 * and whole seconds. ParseDateText splits free-form text into number, word and separator tokens.
 * It removes the first time it finds, reads the remaining tokens as a date, then validates and
 * converts the parts through OleDate. ParseIsoDateText accepts only the fixed "YYYY-MM-DD[
 * HH:MM[:SS[.f]]]" layout. Both round a fraction of a second through the seconds conversion so the
 * carry reaches minute, hour and day. GeneralDateText formats a value the other way, leaving out a
 * zero date or a zero time.
 */
#include "platform/db/JetDate.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/db/OleDate.h"

namespace dao::jet {
namespace {

// Scales OleDate's continuous day values to whole seconds and back.
constexpr long long kSecondsPerDay = 86400;

// ---- reading date texts ----

struct DateToken {
  enum Kind { Number, Word, Separator } kind;
  // Words are stored lower-case so month, weekday and AM/PM matching ignores case.
  std::string text;  // digits, lower-case word, or the separator character
};

// Example: "Mar 15, 2001 3:04 pm" gives Word mar, Number 15, Sep ",", Number 2001, Number 3, Sep
// ":", Number 04, Word pm. Any character that is not a space, letter, digit or one of "/-.,:"
// makes the whole text fail.
bool Tokenize(std::string_view s, std::vector<DateToken>& out) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isdigit(c)) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      // At most nine digits, so every later std::stoi on a number token stays within int range.
      if (j - i > 9) return false;
      out.push_back({DateToken::Number, std::string(s.substr(i, j - i))});
      i = j;
    } else if (std::isalpha(c)) {
      size_t j = i;
      std::string word;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(s[j++])));
      out.push_back({DateToken::Word, word});
      i = j;
    } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ':') {
      out.push_back({DateToken::Separator, std::string(1, static_cast<char>(c))});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// The index plus one is the month number returned by MonthOfWord.
constexpr std::array<const char*, 12> kMonthNames = {"january", "february", "march",     "april",   "may",      "june",
                                                     "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<const char*, 7> kDayNames = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// A word that is the start (at least three letters) of a name, or the whole name.
bool IsNamePrefix(const std::string& word, const char* name) {
  const std::string_view n(name);
  // "mar" matches "march" and "may" matches "may", but "ma" matches neither. A word longer than
  // the name never matches.
  return (word.size() >= 3 || word.size() == n.size()) && word.size() <= n.size() && n.substr(0, word.size()) == word;
}

// Returns the first month whose name the word starts, or 0 when none does.
int MonthOfWord(const std::string& word) {
  for (size_t m = 0; m < kMonthNames.size(); ++m)
    if (IsNamePrefix(word, kMonthNames[m])) return static_cast<int>(m) + 1;
  return 0;
}

bool IsDayWord(const std::string& word) {
  for (const char* name : kDayNames)
    if (IsNamePrefix(word, name)) return true;
  return false;
}

// Single letters are accepted too, so "3 p" reads as 15:00.
bool IsMeridiem(const std::string& w) { return w == "am" || w == "pm" || w == "a" || w == "p"; }

bool IsSeparator(const DateToken& t, char c) { return t.kind == DateToken::Separator && t.text[0] == c; }

// Takes the time out of the tokens ("h:m[:s[.f]] [AM|PM]" or "h AM|PM").
// false when a time is malformed.
bool ExtractTime(std::vector<DateToken>& tokens, DateParts& parts, bool& hasTime) {
  hasTime = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != DateToken::Number) continue;
    // A time starts at the first number followed by ":" and a number, or by an AM/PM word. Only
    // that first time is taken.
    const bool colon = i + 2 < tokens.size() && IsSeparator(tokens[i + 1], ':') && tokens[i + 2].kind == DateToken::Number;
    const bool meridiemOnly = i + 1 < tokens.size() && tokens[i + 1].kind == DateToken::Word && IsMeridiem(tokens[i + 1].text);
    if (!colon && !meridiemOnly) continue;
    size_t end = i + 1;
    int hms[3] = {std::stoi(tokens[i].text), 0, 0};
    if (colon) {
      hms[1] = std::stoi(tokens[i + 2].text);
      end = i + 3;
      if (end + 1 < tokens.size() && IsSeparator(tokens[end], ':') && tokens[end + 1].kind == DateToken::Number) {
        hms[2] = std::stoi(tokens[end + 1].text);
        end += 2;
        // Fractions of a second round to the second.
        if (end + 1 < tokens.size() && IsSeparator(tokens[end], '.') && tokens[end + 1].kind == DateToken::Number) {
          // Rounds on the first fraction digit only. "10:20:30.5" becomes 31 seconds, and "59.7"
          // becomes 60, which ParseDateText carries over.
          if (tokens[end + 1].text[0] >= '5') ++hms[2];
          end += 2;
        }
      }
    }
    if (end < tokens.size() && tokens[end].kind == DateToken::Word && IsMeridiem(tokens[end].text)) {
      // With AM/PM the hour must be 1 to 12.
      if (hms[0] < 1 || hms[0] > 12) return false;
      const bool pm = tokens[end].text[0] == 'p';
      // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
      hms[0] = hms[0] % 12 + (pm ? 12 : 0);
      ++end;
    }
    // A second of 60 is let through because rounding can produce it.
    if (hms[0] > 23 || hms[1] > 59 || hms[2] > 60) return false;
    parts.hour = hms[0];
    parts.minute = hms[1];
    parts.second = hms[2];
    hasTime = true;
    // The time tokens are removed so ReadDate sees only the date.
    tokens.erase(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(end));
    return true;
  }
  // Finding no time is not an error; hasTime stays false.
  return true;
}

// Reads the date from what remains once the time is taken out.
bool ReadDate(const std::vector<DateToken>& tokens, DateParts& parts, bool& hasDate) {
  std::vector<const DateToken*> numbers;
  int month = 0;
  int monthPosition = -1;  // position of a month word among the date items
  int items = 0;
  for (const DateToken& t : tokens) {
    if (t.kind == DateToken::Separator) {
      // A colon left over means a malformed time, such as "3:", so the text is refused.
      if (t.text[0] == ':') return false;
      continue;
    }
    if (t.kind == DateToken::Word) {
      // A weekday name is skipped only before the first date item, as in "Thursday, March 15,
      // 2001".
      if (IsDayWord(t.text) && items == 0) continue;
      const int m = MonthOfWord(t.text);
      // An unknown word, or a second month word, fails the text.
      if (m == 0 || month != 0) return false;
      month = m;
      monthPosition = items++;
      continue;
    }
    numbers.push_back(&t);
    ++items;
  }
  hasDate = items > 0;
  if (!hasDate) return true;
  auto value = [](const DateToken* t) { return std::stoi(t->text); };
  // Years of one or two digits are expanded, so "01" becomes 2001. Longer years are taken as
  // written.
  auto year = [&](const DateToken* t) { return t->text.size() <= 2 ? ExpandTwoDigitYear(value(t)) : value(t); };
  if (month == 0) {
    if (numbers.size() != 3) return false;
    // A first number of three or more digits is read as the year, as in "2001-03-15".
    if (numbers[0]->text.size() >= 3) {  // y-m-d
      parts.year = value(numbers[0]);
      parts.month = value(numbers[1]);
      parts.day = value(numbers[2]);
      return true;
    }
    int m = value(numbers[0]);
    int d = value(numbers[1]);
    // Month comes first unless that cannot be a month: "15/3/01" gives month 3, day 15, year 2001.
    // If both numbers exceed 12, the later validation refuses the date.
    if (m > 12 && d <= 12) std::swap(m, d);
    parts.month = m;
    parts.day = d;
    parts.year = year(numbers[2]);
    return true;
  }
  if (numbers.size() != 2) return false;
  parts.month = month;
  if (monthPosition == 0) {  // March 15, 2001
    parts.day = value(numbers[0]);
    parts.year = year(numbers[1]);
  } else if (monthPosition == 1 && numbers[0]->text.size() >= 3) {  // 2001-Mar-15
    parts.year = value(numbers[0]);
    parts.day = value(numbers[1]);
  } else if (monthPosition == 1) {  // 15-Mar-2001
    parts.day = value(numbers[0]);
    parts.year = year(numbers[1]);
  } else {
    // A month word after both numbers, as in "15 2001 March", is refused.
    return false;
  }
  return true;
}

}  // namespace

bool IsValidDate(const DateParts& p) {
  return OleDate(p.year, p.month, p.day, p.hour, p.minute, p.second).IsValid();
}

int ExpandTwoDigitYear(int year) {
  // The two-digit window: 29 becomes 2029 and 30 becomes 1930. Values outside 0 to 99 are returned
  // unchanged.
  if (year >= 0 && year <= 29) return 2000 + year;
  if (year >= 30 && year <= 99) return 1900 + year;
  return year;
}

long long DayNumber(int year, int month, int day) {
  return static_cast<long long>(OleDate(year, month, day).Continuous());
}

int WeekdayOfDayNumber(long long dayNumber) {
  // Day 0, 30 December 1899, was a Saturday.
  return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7) + 1;
}

double DateNumber(const DateParts& p) { return OleDate(p.year, p.month, p.day, p.hour, p.minute, p.second).Value(); }

std::optional<long long> OleToSeconds(double value) {
  if (!OleDate(value).IsValid()) return std::nullopt;
  // Rounds to the nearest whole second, after OleDate has checked that the value is valid.
  return std::llround(OleDate::ToContinuous(value) * static_cast<double>(kSecondsPerDay));
}

std::optional<double> SecondsToOle(long long seconds) {
  const double value = OleDate::FromContinuous(static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay));
  if (!OleDate(value).IsValid()) return std::nullopt;
  return value;
}

std::optional<DateParts> SplitOleDate(double value) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so both are shifted back.
  if (!OleDate(value).GetAsTm(tm)) return std::nullopt;
  return DateParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<double> ParseDateText(std::string_view text) {
  std::vector<DateToken> tokens;
  if (!Tokenize(text, tokens)) return std::nullopt;
  DateParts parts;
  bool hasTime = false;
  bool hasDate = false;
  if (!ExtractTime(tokens, parts, hasTime)) return std::nullopt;
  if (!ReadDate(tokens, parts, hasDate)) return std::nullopt;
  // Text with neither a date nor a time, such as "," alone, is refused.
  if (!hasDate && !hasTime) return std::nullopt;
  if (parts.second == 60) {  // a rounded fraction of a second
    parts.second = 59;
    if (!IsValidDate(parts)) return std::nullopt;
    // The 60 from rounding is built as :59 plus one second, so 11:59:59.6 PM on one day becomes
    // midnight of the next.
    return SecondsToOle(*OleToSeconds(DateNumber(parts)) + 1);
  }
  if (!IsValidDate(parts)) return std::nullopt;
  return DateNumber(parts);
}

std::optional<double> ParseIsoDateText(std::string_view text) {
  std::size_t at = 0;
  // `n` digits at the current place as a number.
  const auto digits = [&](std::size_t n, int& out) {
    if (at + n > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = text[at + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    at += n;
    return true;
  };
  const auto literal = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  DateParts parts;
  if (!digits(4, parts.year) || !literal('-') || !digits(2, parts.month) || !literal('-') || !digits(2, parts.day))
    return std::nullopt;
  parts.hour = parts.minute = parts.second = 0;
  bool roundUp = false;  // a fraction of a second of at least one half
  if (at < text.size()) {
    // After the date, only a "T" or a single space may start the time.
    if (!literal('T') && !literal(' ')) return std::nullopt;
    if (!digits(2, parts.hour) || !literal(':') || !digits(2, parts.minute)) return std::nullopt;
    if (literal(':')) {
      if (!digits(2, parts.second)) return std::nullopt;
      if (literal('.')) {
        const std::size_t first = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == first) return std::nullopt;
        // The fraction may have any length; only its first digit decides the rounding, as in
        // ParseDateText.
        roundUp = text[first] >= '5';
      }
    }
    // Anything left after the time, such as a zone suffix, fails the text.
    if (at != text.size()) return std::nullopt;
  }
  if (!IsValidDate(parts)) return std::nullopt;
  const double date = DateNumber(parts);
  if (!roundUp) return date;
  const auto seconds = OleToSeconds(date);
  // The added second goes through the seconds conversion so it can carry into the next minute,
  // hour or day.
  return seconds ? SecondsToOle(*seconds + 1) : std::nullopt;
}

std::string GeneralDateText(double value) {
  const auto p = SplitOleDate(value);
  if (!p) return {};
  char date[32] = "";
  char time[32] = "";
  // Day 0 (30 December 1899) counts as no date.
  const bool hasDate = !(p->year == 1899 && p->month == 12 && p->day == 30);
  const bool hasTime = p->hour != 0 || p->minute != 0 || p->second != 0;
  // The date is written even at day 0 when there is no time either, so value 0 gives "12/30/1899".
  // A valid value that fails to split gives "".
  if (hasDate || !hasTime) std::snprintf(date, sizeof date, "%d/%d/%d", p->month, p->day, p->year);
  if (hasTime) {
    // Converts to a 12-hour clock: hours 0 and 12 show as 12, and hour 13 shows as 1.
    const int h12 = p->hour % 12 == 0 ? 12 : p->hour % 12;
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", h12, p->minute, p->second, p->hour < 12 ? "AM" : "PM");
  }
  if (*date && *time) return std::string(date) + " " + time;
  // Returns only the date at midnight, for example "3/15/2001", or only the time at day 0, for
  // example "3:04:05 PM".
  return *date ? date : time;
}

}  // namespace dao::jet
