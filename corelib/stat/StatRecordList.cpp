#include "corelib/stat/StatRecordList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

#include "common/ExceptionReport.h"
#include "corelib/data/VariantToText.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"

namespace {

// The decimal a float stands for: its shortest "%g" text that reads back
// as the same float, read as a double.
double SingleDecimal(float f) {
  for (int digits = 1; digits <= 9; ++digits) {
    const double x = std::strtod(sys::strprintf("%.*g", digits, static_cast<double>(f)).c_str(), nullptr);
    if (static_cast<float>(x) == f) return x;
  }
  return f;
}

// A studied value: its number, or NaN when there is none.  `notNumber`
// tells a value that is there but is no finite number (a text, an
// infinity) from a null.
double StudiedValue(const dao::Variant& v, bool& notNumber) {
  notNumber = false;
  if (v.IsNull() || v.IsEmpty()) return std::numeric_limits<double>::quiet_NaN();
  double x = std::numeric_limits<double>::quiet_NaN();
  try {
    x = v.GetType() == dao::Variant::vtSingle ? SingleDecimal(static_cast<float>(v.GetNumber())) : v.AsDouble();
  } catch (const dao::Exception&) {
  }
  if (std::isfinite(x)) return x;
  notNumber = true;
  return std::numeric_limits<double>::quiet_NaN();
}

// The whole text as a number, or nothing.
std::optional<double> NumberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  const double x = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || !std::isfinite(x)) return std::nullopt;
  return x;
}

// m/d/yyyy as (year, month, day), or nothing.
std::optional<std::tuple<long, long, long>> DateOf(const std::string& text) {
  if (std::count(text.begin(), text.end(), '/') < 2) return std::nullopt;
  char* end = nullptr;
  const long month = std::strtol(text.c_str(), &end, 10);
  if (*end != '/') return std::nullopt;
  const long day = std::strtol(end + 1, &end, 10);
  if (*end != '/') return std::nullopt;
  const long year = std::strtol(end + 1, &end, 10);
  return std::make_tuple(year, month, day);
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int MarkRank(char mark) { return mark == StatRecord::kIncluded ? 0 : mark == StatRecord::kExcluded ? 1 : 2; }

}  // namespace

bool StatRecordList::Load(dao::Database& db, const std::string& sql, int xColumn, int yColumn) {
  m_records.clear();
  m_loaded = true;
  std::vector<StatRecord> records;
  int notNumbers = 0;
  try {
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql);
    const int fields = rs->GetFieldCount();
    int number = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      StatRecord r;
      r.number = ++number;
      bool notNumber = false;
      for (int f = 0; f < fields; ++f) {
        const dao::Variant v = rs->GetFieldValue(f);
        r.texts.push_back(VariantToText(v));
        bool text = false;
        if (f == xColumn) r.x = StudiedValue(v, text);
        if (f == yColumn) r.y = StudiedValue(v, text);
        notNumber = notNumber || text;
      }
      const bool missing = std::isnan(r.x) || (yColumn >= 0 && std::isnan(r.y));
      r.mark = missing ? StatRecord::kMissing : StatRecord::kIncluded;
      if (notNumber) ++notNumbers;
      records.push_back(std::move(r));
    }
  } catch (const std::exception& e) {
    ReportError(e);
    Count();
    return false;
  }
  Assign(std::move(records));
  m_notNumbers = notNumbers;
  return true;
}

void StatRecordList::Assign(std::vector<StatRecord> records) {
  m_records = std::move(records);
  m_loaded = true;
  m_notNumbers = 0;
  // The statement orders by x already; this keeps the invariant whatever
  // the source's collation did with mixed types.
  std::stable_sort(m_records.begin(), m_records.end(), [](const StatRecord& a, const StatRecord& b) {
    if (std::isnan(a.x)) return !std::isnan(b.x);
    if (std::isnan(b.x)) return false;
    return a.x < b.x;
  });
  Count();
}

void StatRecordList::Count() {
  m_missing = m_excluded = 0;
  for (const StatRecord& r : m_records) {
    if (r.mark == StatRecord::kMissing) ++m_missing;
    if (r.mark == StatRecord::kExcluded) ++m_excluded;
  }
}

bool StatRecordList::ClickMark(std::span<const int> rowRecords, int row, bool shift, int& anchor) {
  const int rows = static_cast<int>(rowRecords.size());
  if (row < 0 || row >= rows) return false;
  const auto record = [&](int r) -> StatRecord& { return m_records[static_cast<std::size_t>(rowRecords[r])]; };
  bool changed = false;
  if (shift && anchor >= 0 && anchor < rows && anchor != row) {
    const int step = row > anchor ? 1 : -1;
    for (int r = anchor + step;; r += step) {
      if (record(r).mark == StatRecord::kIncluded) {
        record(r).mark = StatRecord::kExcluded;
        changed = true;
      }
      if (r == row) break;
    }
    anchor = row;
  } else if (record(row).mark == StatRecord::kExcluded) {
    record(row).mark = StatRecord::kIncluded;
    if (anchor == row) anchor = -1;
    changed = true;
  } else if (record(row).mark == StatRecord::kIncluded) {
    record(row).mark = StatRecord::kExcluded;
    anchor = row;
    changed = true;
  }
  Count();
  return changed;
}

void StatRecordList::IncludeAll() {
  for (StatRecord& r : m_records)
    if (r.mark == StatRecord::kExcluded) r.mark = StatRecord::kIncluded;
  Count();
}

int CompareRecords(const StatRecord& a, const StatRecord& b, int column) {
  if (column <= 0) {
    if (const int d = MarkRank(a.mark) - MarkRank(b.mark)) return d;
    return a.number - b.number;
  }
  const auto i = static_cast<std::size_t>(column - 1);
  const std::string& s = i < a.texts.size() ? a.texts[i] : std::string();
  const std::string& t = i < b.texts.size() ? b.texts[i] : std::string();
  const auto x = NumberOf(s), y = NumberOf(t);
  if (x && y) {
    if (const int d = Sign(*x - *y)) return d;
    return a.number - b.number;
  }
  if (column <= 2) {
    const auto d1 = DateOf(s), d2 = DateOf(t);
    if (d1 && d2) return *d1 < *d2 ? -1 : *d2 < *d1 ? 1 : a.number - b.number;
  }
  return std::strcmp(s.c_str(), t.c_str());
}

// --- Trimming ---

double ReadNumber(const std::string& text) { return std::atof(text.c_str()); }

std::string FourDigits(double x) { return sys::strprintf("%#0.4lg", x); }

std::string ValueText(double x) {
  for (int digits = 6; digits < 17; ++digits) {
    const std::string text = sys::strprintf("%.*lg", digits, x);
    if (ReadNumber(text) == x) return text;
  }
  return sys::strprintf("%.17lg", x);
}

namespace {
// The tolerance of a whole number: a few units in the last place.
double Slack(double x) { return 1e-9 * std::max(1.0, std::fabs(x)); }
}  // namespace

double WholeFloor(double x) {
  const double r = std::round(x);
  return std::fabs(x - r) <= Slack(x) ? r : std::floor(x);
}

double WholeCeil(double x) {
  const double r = std::round(x);
  return std::fabs(x - r) <= Slack(x) ? r : std::ceil(x);
}

namespace {

// The position of the k-th (from 1) included entry; the last position
// when the walk ends first.
int PositionOfIncluded(std::span<const WalkEntry> entries, long k) {
  long seen = 0;
  int position = -1;
  for (std::size_t p = 0; p < entries.size(); ++p) {
    position = static_cast<int>(p);
    if (entries[p].included && ++seen == k) break;
  }
  return position;
}

}  // namespace

TrimRange TrimByPercentage(std::span<const WalkEntry> entries, int n, double lowerPercent, double upperPercent) {
  const double low = lowerPercent / 100 * n, up = upperPercent * n / 100;
  auto kLow = static_cast<long>(WholeFloor(low));
  auto kUp = static_cast<long>(WholeFloor(up));
  // Both shares taken up to whole numbers may leave no entry between the
  // cuts; the plain floors always leave one, as low + up < n.
  if (kLow + kUp >= n) {
    kLow = static_cast<long>(std::floor(low));
    kUp = static_cast<long>(std::floor(up));
  }
  return {PositionOfIncluded(entries, kLow + 1), PositionOfIncluded(entries, n - kUp)};
}

ValueTrim TrimByValue(std::span<const WalkEntry> entries, int n, double lower, double upper) {
  ValueTrim out;
  const int total = static_cast<int>(entries.size());
  int below = 0, above = 0;
  int p = total;
  for (int i = 0; i < total; ++i) {
    if (!entries[i].included) continue;
    if (entries[i].value < lower) {
      ++below;
    } else {
      p = i;
      break;
    }
  }
  if (p < total && entries[p].value <= upper) {
    out.range.lower = p;
    for (int i = p; i < total; ++i) {
      if (!entries[i].included) continue;
      if (entries[i].value > upper) {
        ++above;
      } else {
        out.range.upper = i;
      }
    }
  } else if (p < total) {
    for (int i = p; i < total; ++i)
      if (entries[i].included && entries[i].value > upper) ++above;
  }
  // Both shares of the included entries, so that they add up with the
  // share kept.
  if (n > 0) {
    out.lowerPercent = below * 100.0 / n;
    out.upperPercent = above * 100.0 / n;
  }
  return out;
}

namespace {
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

// The first failing check wins: blank lower (14), blank upper (16), lower at or over 100 (9),
// upper at or over 100 (9), then their sum (8, focus on the lower edit). For example, "30" and
// "80" pass each bound but sum to 110, giving message 8. A non-blank text with no leading number
// reads as 0 and passes, and negative percentages are not refused.
TrimmingProblem CheckTrimmingPercentages(const std::string& lower, const std::string& upper) {
  using P = TrimmingProblem;
  if (Blank(lower)) return {14, P::kLowerPercent};
  if (Blank(upper)) return {16, P::kUpperPercent};
  const double lo = ReadNumber(lower), up = ReadNumber(upper);
  if (lo >= 100) return {9, P::kLowerPercent};
  if (up >= 100) return {9, P::kUpperPercent};
  if (lo + up >= 100) return {8, P::kLowerPercent};
  return {};
}

TrimmingProblem CheckTrimmingValues(const std::string& lower, const std::string& upper, double min, double max,
                                    bool orderFirst) {
  using P = TrimmingProblem;
  if (Blank(lower)) return {15, P::kLowerValue};
  if (Blank(upper)) return {17, P::kUpperValue};
  const double lo = ReadNumber(lower), up = ReadNumber(upper);
  if (orderFirst && lo >= up) return {11, P::kLowerValue};
  if (lo < min) return {10, P::kLowerValue};
  if (!orderFirst && lo >= up) return {11, P::kLowerValue};
  if (up > max) return {13, P::kUpperValue};
  return {};
}
