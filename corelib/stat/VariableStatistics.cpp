/*
 * Computes one variable's descriptive figures from its records: moments, least and greatest
 * values, percentiles, trimming and histogram classes. ComputeMoments fills complete and trimmed
 * from the included records and the trimmed range, and Summarise reads those, so ComputeMoments
 * must run again after the records or the range change. Percentile and the min/max searches read
 * the records directly and take the first included value as the least, so they rely on ascending
 * order. Every histogram builder except NonEqualHistogram ends in SetClassLimits, whose start and
 * limit texts CountClasses parses back.
 */
#include "corelib/stat/VariableStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/sys/Format.h"

namespace {

constexpr double kInf = VariableStatistics::kUndefined;

double Read(const std::string& text) { return ReadNumber(text); }

// The relative tolerance lets a product n × p that lands a few units in the last place off a whole
// number still count as whole; whole gets the rounded value either way.
bool IsWhole(double c, double& whole) {
  whole = std::round(c);
  return std::fabs(c - whole) <= 1e-9 * std::max(1.0, std::fabs(c));
}

// The numbers of the non-empty lines of a text.
std::vector<double> LineNumbers(const std::string& text) {
  std::vector<double> values;
  std::size_t from = 0;
  // Running up to from == size reads a last line that has no '\n'; a trailing '\n' adds only an
  // empty line, which is skipped. "1\r\n2" gives {1, 2}.
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) values.push_back(Read(line));
    from = end + 1;
  }
  return values;
}

}  // namespace

// Scales by 2 to the exponent of the largest magnitude, which is exact, and takes the mean before
// the central sums. {96, 100} give e = 6 and scale 64; the scaled values 1.5 and 1.5625 give m =
// 1.53125 and M2 = 2 × 0.03125².
VariableStatistics::Moments VariableStatistics::MomentsOf(const std::vector<double>& values) {
  Moments out;
  out.n = static_cast<double>(values.size());
  if (values.empty()) return out;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  out.equal = *low == *high;
  const double largest = std::max(std::fabs(*low), std::fabs(*high));
  const int e = largest > 0 ? std::ilogb(largest) : 0;
  out.scale = std::ldexp(1.0, e);
  double sum = 0;
  for (const double x : values) sum += std::ldexp(x, -e);
  out.m = sum / out.n;
  for (const double x : values) {
    const double d = std::ldexp(x, -e) - out.m;
    const double d2 = d * d;
    out.M2 += d2;
    out.M3 += d2 * d;
    out.M4 += d2 * d2;
  }
  return out;
}

// Holds every record, excluded ones flagged as such, so a walk position equals a record position,
// as range and ValueAt use.
std::vector<WalkEntry> VariableStatistics::Walk() const {
  std::vector<WalkEntry> walk;
  walk.reserve(records.Records().size());
  for (const StatRecord& r : records.Records()) walk.push_back({r.Included(), r.x});
  return walk;
}

double VariableStatistics::ValueAt(int position) const {
  if (position < 0 || position >= records.Total()) return kInf;
  return records[static_cast<std::size_t>(position)].x;
}

void VariableStatistics::ComputeMoments() {
  std::vector<double> all, kept;
  for (int p = 0; p < records.Total(); ++p) {
    const StatRecord& r = records[static_cast<std::size_t>(p)];
    if (!r.Included()) continue;
    all.push_back(r.x);
    // With no range, kept stays empty and trimmed.n is 0.
    if (range.Defined() && range.lower <= p && p <= range.upper) kept.push_back(r.x);
  }
  complete = MomentsOf(all);
  trimmed = MomentsOf(kept);
}

int VariableStatistics::TrimmedCount() const {
  if (!range.Defined()) return 0;
  int count = 0;
  for (int p = range.lower; p <= range.upper && p < records.Total(); ++p)
    if (records[static_cast<std::size_t>(p)].Included()) ++count;
  return count;
}

bool VariableStatistics::FindMinMax(double& min, double& max) const {
  min = max = kInf;
  bool found = false;
  for (const StatRecord& r : records.Records()) {
    if (!r.Included()) continue;
    if (!found) min = r.x;
    max = r.x;
    found = true;
  }
  return found;
}

bool VariableStatistics::FindTrimmedMinMax(double& min, double& max) const {
  min = max = kInf;
  if (!range.Defined()) return false;
  bool found = false;
  for (int p = range.lower; p <= range.upper && p < records.Total(); ++p) {
    const StatRecord& r = records[static_cast<std::size_t>(p)];
    if (!r.Included()) continue;
    if (!found) min = r.x;
    max = r.x;
    found = true;
  }
  return found;
}

std::string VariableStatistics::RangeLabel() const {
  double min = 0, max = 0;
  FindMinMax(min, max);
  return "Min=" + FigureText(min) + ",   Max=" + FigureText(max);
}

// With c = n × p, returns the mean of the c-th value and the next one when c is whole, otherwise
// the value at floor(c) counted from 0. For n = 10, p = 0.25 gives c = 2.5 and the third value,
// and p = 0.5 gives the mean of the fifth and sixth. A p above 1 gives kInf.
double VariableStatistics::Percentile(double p, bool ofTrimmed) const {
  if (ofTrimmed && !range.Defined()) return kInf;
  const int n = ofTrimmed ? TrimmedCount() : IncludedCount();
  if (n == 0 || p < 0) return kInf;
  double min = 0, max = 0;
  if (ofTrimmed) FindTrimmedMinMax(min, max);
  else FindMinMax(min, max);
  if (p == 0) return min;
  if (p == 1) return max;
  // The values of the set in order.
  std::vector<double> v;
  const int first = ofTrimmed ? range.lower : 0;
  const int last = ofTrimmed ? range.upper : records.Total() - 1;
  for (int i = first; i <= last; ++i)
    if (records[static_cast<std::size_t>(i)].Included()) v.push_back(records[static_cast<std::size_t>(i)].x);
  const double c = n * p;
  double whole = 0;
  if (IsWhole(c, whole)) {
    const auto k = static_cast<std::size_t>(whole);
    if (k < 1 || k + 1 > v.size()) return kInf;
    return std::midpoint(v[k - 1], v[k]);
  }
  const auto place = static_cast<std::size_t>(std::floor(c));
  return place < v.size() ? v[place] : kInf;
}

VariableStatistics::Summary VariableStatistics::Summarise(bool ofTrimmed) const {
  Summary s;
  const Moments& m = ofTrimmed ? trimmed : complete;
  if (m.n == 0) return s;
  const double n = m.n;
  if (ofTrimmed) FindTrimmedMinMax(s.min, s.max);
  else FindMinMax(s.min, s.max);
  s.constant = m.equal;
  // The spread in the units of the scaled values.
  const double spread = m.equal ? 0 : std::sqrt(std::max(m.M2, 0.0) / n);
  s.mean = m.equal ? s.min : m.m * m.scale;
  s.sd = spread * m.scale;
  // The scale cancels: {96, 100} give 0.03125 × 100 / 1.53125, about 2.04 %, which is 2/98.
  s.cv = m.m != 0 ? spread * 100 / std::fabs(m.m) : kInf;
  if (s.constant) {
    s.kurtosis = 1;
    s.skewness = 0;
  } else {
    // Two values a deviation d from the mean give 2 × 2d⁴ / (2d²)² = 1.
    s.kurtosis = n * m.M4 / (m.M2 * m.M2);
    s.skewness = m.M3 / n / (spread * spread * spread);
  }
  if (std::isfinite(s.min) && std::isfinite(s.max)) s.range = s.max - s.min;
  s.median = Percentile(0.5, ofTrimmed);
  const double q1 = Percentile(0.25, ofTrimmed), q3 = Percentile(0.75, ofTrimmed);
  if (std::isfinite(q1) && std::isfinite(q3)) s.iqr = q3 - q1;
  // Any NaN or negative infinity left by a zero denominator becomes +infinity, the one undefined
  // value.
  for (double* figure : {&s.mean, &s.sd, &s.cv, &s.kurtosis, &s.skewness, &s.range, &s.iqr})
    if (!std::isfinite(*figure)) *figure = kInf;
  return s;
}

// Returns false before any field changes when nothing is included. The percentages are kept as
// typed, and the value texts are read off the range ends.
bool VariableStatistics::TrimByPercentage(const std::string& lower, const std::string& upper) {
  const int n = IncludedCount();
  if (n == 0) return false;
  const std::vector<WalkEntry> walk = Walk();
  range = ::TrimByPercentage(walk, n, Read(lower), Read(upper));
  lowerPercent = lower;
  upperPercent = upper;
  lowerValue = ValueText(ValueAt(range.lower));
  upperValue = ValueText(ValueAt(range.upper));
  return true;
}

void VariableStatistics::TrimByValue(const std::string& lower, const std::string& upper) {
  const std::vector<WalkEntry> walk = Walk();
  const ValueTrim t = ::TrimByValue(walk, IncludedCount(), Read(lower), Read(upper));
  range = t.range;
  lowerValue = lower;
  upperValue = upper;
  lowerPercent = FourDigits(t.lowerPercent);
  upperPercent = FourDigits(t.upperPercent);
}

bool VariableStatistics::Retrim() {
  // The early return also covers the value branch, since TrimByValue has no check of its own.
  if (IncludedCount() == 0) return false;
  if (byPercentage) return TrimByPercentage(lowerPercent, upperPercent);
  TrimByValue(lowerValue, upperValue);
  return true;
}

double VariableStatistics::DefaultIntervalLength() const {
  const int n = IncludedCount();
  const double p975 = Percentile(0.975, false), p025 = Percentile(0.025, false);
  if (!std::isfinite(p975) || !std::isfinite(p025)) return kInf;
  // With n = 100 the divisor is (2 - 0.022276)/0.30103 + 1, about 7.57, so a spread of 15.14 gives
  // c = 2.0.
  double c = (p975 - p025) / ((std::log10(static_cast<double>(n)) - 0.022276) / 0.30103 + 1);
  if (c == 0) {
    double min = 0, max = 0;
    FindMinMax(min, max);
    if (max == min) return 1.0;
    c = (max - min) / std::log10(n + 1.0) / 0.30103;
  }
  if (!std::isfinite(c) || c <= 0) return kInf;
  // Multiplies c by 10 until it is at least 10, with d tracking the factor, so WholeCeil sees two
  // significant digits, or tenths when c is 1 or more. 0.0123 becomes 12.3 over d = 1000, and 2.34
  // becomes 23.4 over d = 10. A d that overflows gives 0.
  double d = 10;
  c *= 10;
  while (c < 10 && std::isfinite(d)) {
    c *= 10;
    d *= 10;
  }
  return std::isfinite(d) ? WholeCeil(c) / d : 0;
}

VariableStatistics::HistogramResult VariableStatistics::DefaultHistogram() {
  double length = DefaultIntervalLength();
  if (!std::isfinite(length)) return kNoLength;
  double min = 0, max = 0;
  if (!FindMinMax(min, max)) return kNoStart;
  const auto classesOf = [&](double l) { return WholeCeil(max / l - min / l); };
  unsigned count = 1;
  // All-equal values get one class of length 1. A length of 0, or an infinite class count, gives
  // one class from min to max.
  if (max == min) {
    length = 1;
  } else if (!(length > 0) || !std::isfinite(classesOf(length))) {
    // Too small a spread for the class rule: one class holds it.
    length = max - min;
  } else {
    // Widens by 2, 2.5 and 2 in turn until the classes fit: a spread of 1000 at length 2 needs 500
    // classes, then 250 at length 4, then 100 at length 10.
    const double limit = std::min<double>(WholeCeil((max - min) / length), kMaxClasses);
    static constexpr double kFactors[] = {2, 2.5, 2};
    double classes = classesOf(length);
    for (int i = 0; classes > std::max(limit, 1.0); ++i) {
      length *= kFactors[i % 3];
      classes = classesOf(length);
    }
    count = static_cast<unsigned>(classes);
  }
  SetClassLimits(min, length, count);
  return kHistogramMade;
}

void VariableStatistics::EqualHistogram(double start, double length) {
  double min = 0, max = 0;
  FindMinMax(min, max);
  // Without included records max is infinite and one class results. Start 0, max 1000 and length 5
  // give 100 classes of 10. If rounding the length to four digits falls short, SetClassLimits
  // lifts the last limit to max.
  double classes = std::isfinite(max) ? WholeCeil((max - start) / length) : 1;
  if (classes > kMaxClasses) {
    classes = kMaxClasses;
    length = Read(FourDigits((max - start) / kMaxClasses));
  }
  SetClassLimits(start, length, static_cast<unsigned>(std::max(classes, 1.0)));
}

void VariableStatistics::NonEqualHistogram(const std::string& start, const std::string& limitLines, unsigned count) {
  startText = start;
  limitsText = limitLines;
  lengthText = "N/A";
  classCount = count;
}

std::string VariableStatistics::LimitText(double x, int digits, int direction) {
  std::string text = sys::strprintf("%#0.*lg", digits, x);
  if (direction == 0 || x == 0 || !std::isfinite(x)) return text;
  // scale is one unit of the last digit kept: x = 123.456 at 4 digits gives 0.1, so rounding down
  // yields 123.4 and rounding up 123.5. A text that reads back on the wrong side of x moves one
  // more unit, at most four times.
  const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - digits + 1);
  double y = (direction < 0 ? std::floor(x / scale) : std::ceil(x / scale)) * scale;
  for (int guard = 0; guard < 4; ++guard) {
    text = sys::strprintf("%#0.*lg", digits, y);
    const double back = Read(text);
    if (direction < 0 ? back <= x : back >= x) break;
    y += direction * scale;
  }
  return text;
}

void VariableStatistics::SetClassLimits(double start, double length, unsigned count) {
  double min = 0, max = 0;
  const bool any = FindMinMax(min, max);
  // Four significant digits unless they would merge two limits or leave a
  // value outside every class.
  for (int digits = 4; digits <= 17; ++digits) {
    // Rounded to the nearest, unless that would leave min or max out.
    std::string startOut = LimitText(start, digits, 0);
    // A start printed above min would leave min out, so the lesser of start and min is rounded
    // down instead.
    if (any && Read(startOut) > min) startOut = LimitText(std::min(start, min), digits, -1);
    const std::string lengthOut = sys::strprintf("%#0.*lg", digits, length);
    const double s = Read(startOut), l = Read(lengthOut);
    std::string limits;
    double previous = s;
    bool distinct = l > 0;
    for (unsigned i = 1; i <= count && distinct; ++i) {
      const double u = s + i * l;
      std::string line = LimitText(u, digits, 0);
      if (i == count && any && Read(line) < max) line = LimitText(std::max(u, max), digits, 1);
      const double back = Read(line);
      // A limit that reads back no higher than the one before ends this attempt. Start 1000 with
      // length 0.01 prints 1000. for the first limit at 4 and 5 digits, and the two first differ
      // at 6.
      distinct = back > previous;
      previous = back;
      limits += line + "\r\n";
    }
    // At 17 digits the texts are stored even if limits still merge; a length of 0 or less leaves
    // no limit lines.
    if (distinct || digits == 17) {
      startText = startOut;
      lengthText = lengthOut;
      limitsText = limits;
      classCount = count;
      return;
    }
  }
}

VariableStatistics::Classes VariableStatistics::CountClasses() const {
  Classes out;
  const std::vector<double> limits = LineNumbers(limitsText);
  if (limits.empty()) return out;
  double bound = Read(startText);
  for (const double u : limits) {
    out.lower.push_back(bound);
    out.upper.push_back(u);
    bound = u;
  }
  out.count.assign(limits.size(), 0);
  std::size_t j = 0;
  for (const StatRecord& r : records.Records()) {
    // Values below the start are skipped, and a value equal to a limit stays in that limit's
    // class. With ascending records, the first value above the last limit ends the count.
    if (!r.Included() || r.x < out.lower[0]) continue;
    while (j < limits.size() && r.x > out.upper[j]) ++j;
    if (j == limits.size()) break;
    ++out.count[j];
  }
  out.w = out.upper.back() - out.lower.back();
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const double width = out.upper[i] - out.lower[i];
    // A class twice the last class's width holding 6 values gets height 3; a class with no width
    // gets 0.
    out.height.push_back(width > 0 ? out.count[i] * out.w / width : 0);
  }
  return out;
}

std::string FigureText(double x) { return std::isfinite(x) ? FourDigits(x) : "Not Defined"; }

HistogramProblem CheckEqualClasses(double start, double length, double min) {
  if (start > min) return {18, -1};
  if (length <= 0) return {21, -1};
  return {};
}

// Returns the first problem found, in the order of the checks. 25 names the short step's own line,
// 19 the line before the misordered limit, and 23 the line after the last. With min 0, max 100 and
// start 0, a first limit of 0.5 steps less than 1 and gives {25, 0}.
HistogramProblem CheckNonEqualClasses(double start, const std::vector<double>& limits, double min, double max) {
  if (start > min) return {18, -1};
  if (limits.empty()) return {20, -1};
  if (limits[0] <= start) return {24, 0};
  const double shortest = (max - min) / 100;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const double before = i == 0 ? start : limits[i - 1];
    if (limits[i] - before < shortest) return {25, static_cast<int>(i)};
    if (i > 0 && limits[i] <= before) return {19, static_cast<int>(i) - 1};
  }
  if (limits.back() < max) return {23, static_cast<int>(limits.size())};
  return {};
}
