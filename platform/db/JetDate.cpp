#include "platform/db/JetDate.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace dao::jet {
namespace {

constexpr long long kSecondsPerDay = 86400;
// Days from 1970-01-01 to 1899-12-30.
constexpr long long kEpochShift = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

long long MinSeconds() { return DayNumber(kMinYear, 1, 1) * kSecondsPerDay; }
long long MaxSeconds() { return (DayNumber(kMaxYear, 12, 31) + 1) * kSecondsPerDay - 1; }

// ---- reading date texts ----

struct DateToken {
  enum Kind { Number, Word, Separator } kind;
  std::string text;  // digits, lower-case word, or the separator character
};

bool Tokenize(std::string_view s, std::vector<DateToken>& out) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isdigit(c)) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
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

constexpr std::array<const char*, 12> kMonthNames = {"january", "february", "march",     "april",   "may",      "june",
                                                     "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<const char*, 7> kDayNames = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// A word that is the start (at least three letters) of a name, or the whole name.
bool IsNamePrefix(const std::string& word, const char* name) {
  const std::string_view n(name);
  return (word.size() >= 3 || word.size() == n.size()) && word.size() <= n.size() && n.substr(0, word.size()) == word;
}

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

bool IsMeridiem(const std::string& w) { return w == "am" || w == "pm" || w == "a" || w == "p"; }

bool IsSeparator(const DateToken& t, char c) { return t.kind == DateToken::Separator && t.text[0] == c; }

// Takes the time out of the tokens ("h:m[:s[.f]] [AM|PM]" or "h AM|PM").
// false when a time is malformed.
bool ExtractTime(std::vector<DateToken>& tokens, DateParts& parts, bool& hasTime) {
  hasTime = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != DateToken::Number) continue;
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
          if (tokens[end + 1].text[0] >= '5') ++hms[2];
          end += 2;
        }
      }
    }
    if (end < tokens.size() && tokens[end].kind == DateToken::Word && IsMeridiem(tokens[end].text)) {
      if (hms[0] < 1 || hms[0] > 12) return false;
      const bool pm = tokens[end].text[0] == 'p';
      hms[0] = hms[0] % 12 + (pm ? 12 : 0);
      ++end;
    }
    if (hms[0] > 23 || hms[1] > 59 || hms[2] > 60) return false;
    parts.hour = hms[0];
    parts.minute = hms[1];
    parts.second = hms[2];
    hasTime = true;
    tokens.erase(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(end));
    return true;
  }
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
      if (t.text[0] == ':') return false;
      continue;
    }
    if (t.kind == DateToken::Word) {
      if (IsDayWord(t.text) && items == 0) continue;
      const int m = MonthOfWord(t.text);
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
  auto year = [&](const DateToken* t) { return t->text.size() <= 2 ? ExpandTwoDigitYear(value(t)) : value(t); };
  if (month == 0) {
    if (numbers.size() != 3) return false;
    if (numbers[0]->text.size() >= 3) {  // y-m-d
      parts.year = value(numbers[0]);
      parts.month = value(numbers[1]);
      parts.day = value(numbers[2]);
      return true;
    }
    int m = value(numbers[0]);
    int d = value(numbers[1]);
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
    return false;
  }
  return true;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const DateParts& p) {
  return p.year >= kMinYear && p.year <= kMaxYear && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
         p.day <= DaysInMonth(p.year, p.month) && p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 &&
         p.second >= 0 && p.second <= 59;
}

int ExpandTwoDigitYear(int year) {
  if (year >= 0 && year <= 29) return 2000 + year;
  if (year >= 30 && year <= 99) return 1900 + year;
  return year;
}

long long DayNumber(int year, int month, int day) { return DaysFromCivil(year, month, day) + kEpochShift; }

int WeekdayOfDayNumber(long long dayNumber) {
  // Day 0, 30 December 1899, was a Saturday.
  return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7) + 1;
}

double OleDate(const DateParts& p) {
  const long long seconds =
      DayNumber(p.year, p.month, p.day) * kSecondsPerDay + p.hour * 3600LL + p.minute * 60LL + p.second;
  return SecondsToOle(seconds).value_or(0.0);
}

std::optional<long long> OleToSeconds(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e7) return std::nullopt;
  const double whole = std::trunc(value);
  const double fraction = std::fabs(value - whole);
  const long long seconds = std::llround((whole + fraction) * static_cast<double>(kSecondsPerDay));
  if (seconds < MinSeconds() || seconds > MaxSeconds()) return std::nullopt;
  return seconds;
}

std::optional<double> SecondsToOle(long long seconds) {
  if (seconds < MinSeconds() || seconds > MaxSeconds()) return std::nullopt;
  long long day = seconds / kSecondsPerDay;
  long long rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --day;
  }
  const double fraction = static_cast<double>(rest) / static_cast<double>(kSecondsPerDay);
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

std::optional<DateParts> SplitOleDate(double value) {
  const auto seconds = OleToSeconds(value);
  if (!seconds) return std::nullopt;
  long long day = *seconds / kSecondsPerDay;
  long long rest = *seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --day;
  }
  DateParts p;
  CivilFromDays(day - kEpochShift, p.year, p.month, p.day);
  p.hour = static_cast<int>(rest / 3600);
  p.minute = static_cast<int>(rest / 60 % 60);
  p.second = static_cast<int>(rest % 60);
  return p;
}

std::optional<double> ParseDateText(std::string_view text) {
  std::vector<DateToken> tokens;
  if (!Tokenize(text, tokens)) return std::nullopt;
  DateParts parts;
  bool hasTime = false;
  bool hasDate = false;
  if (!ExtractTime(tokens, parts, hasTime)) return std::nullopt;
  if (!ReadDate(tokens, parts, hasDate)) return std::nullopt;
  if (!hasDate && !hasTime) return std::nullopt;
  if (parts.second == 60) {  // a rounded fraction of a second
    parts.second = 59;
    if (!IsValidDate(parts)) return std::nullopt;
    return SecondsToOle(*OleToSeconds(OleDate(parts)) + 1);
  }
  if (!IsValidDate(parts)) return std::nullopt;
  return OleDate(parts);
}

std::string GeneralDateText(double value) {
  const auto p = SplitOleDate(value);
  if (!p) return {};
  char date[32] = "";
  char time[32] = "";
  const bool hasDate = !(p->year == 1899 && p->month == 12 && p->day == 30);
  const bool hasTime = p->hour != 0 || p->minute != 0 || p->second != 0;
  if (hasDate || !hasTime) std::snprintf(date, sizeof date, "%d/%d/%d", p->month, p->day, p->year);
  if (hasTime) {
    const int h12 = p->hour % 12 == 0 ? 12 : p->hour % 12;
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", h12, p->minute, p->second, p->hour < 12 ? "AM" : "PM");
  }
  if (*date && *time) return std::string(date) + " " + time;
  return *date ? date : time;
}

}  // namespace dao::jet
