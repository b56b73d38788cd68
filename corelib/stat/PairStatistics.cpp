#include "corelib/stat/PairStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sys/Format.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

void PairStatistics::Assign(std::vector<StatRecord> list) {
  records.Assign(std::move(list));
  MakePoints();
}

void PairStatistics::MakePoints() {
  points.clear();
  for (int p = 0; p < records.Total(); ++p) points.push_back(p);
  const auto y = [&](int p) {
    const double v = records[static_cast<std::size_t>(p)].y;
    return std::isnan(v) ? -kInf : v;
  };
  std::stable_sort(points.begin(), points.end(), [&](int a, int b) { return y(a) < y(b); });
}

std::vector<WalkEntry> PairStatistics::WalkX() const {
  std::vector<WalkEntry> walk;
  for (const StatRecord& r : records.Records()) walk.push_back({r.Included(), r.x});
  return walk;
}

std::vector<WalkEntry> PairStatistics::WalkY() const {
  std::vector<WalkEntry> walk;
  for (const int p : points) {
    const StatRecord& r = records[static_cast<std::size_t>(p)];
    walk.push_back({r.Included(), r.y});
  }
  return walk;
}

double PairStatistics::ValueAtWalk(bool ofY, int position) const {
  const std::vector<WalkEntry> walk = ofY ? WalkY() : WalkX();
  if (position < 0 || position >= static_cast<int>(walk.size())) return kInf;
  return walk[static_cast<std::size_t>(position)].value;
}

bool PairStatistics::MinMax(bool ofY, double& min, double& max) const {
  min = max = kInf;
  bool found = false;
  for (const WalkEntry& e : ofY ? WalkY() : WalkX()) {
    if (!e.included) continue;
    if (!found) min = e.value;
    max = e.value;
    found = true;
  }
  return found;
}

bool PairStatistics::TrimByPercentage(bool ofY, const std::string& lower, const std::string& upper) {
  const int included = IncludedCount();
  if (included == 0) return false;
  Trimming& t = Of(ofY);
  t.range = ::TrimByPercentage(ofY ? WalkY() : WalkX(), included, ReadNumber(lower), ReadNumber(upper));
  t.lowerPercent = lower;
  t.upperPercent = upper;
  t.lowerValue = ValueText(ValueAtWalk(ofY, t.range.lower));
  t.upperValue = ValueText(ValueAtWalk(ofY, t.range.upper));
  return true;
}

ValueTrim PairStatistics::TryTrimByValue(bool ofY, const std::string& lower, const std::string& upper) const {
  return ::TrimByValue(ofY ? WalkY() : WalkX(), IncludedCount(), ReadNumber(lower), ReadNumber(upper));
}

void PairStatistics::TrimByValue(bool ofY, const std::string& lower, const std::string& upper) {
  const ValueTrim v = TryTrimByValue(ofY, lower, upper);
  Trimming& t = Of(ofY);
  t.range = v.range;
  t.lowerValue = lower;
  t.upperValue = upper;
  t.lowerPercent = FourDigits(v.lowerPercent);
  t.upperPercent = FourDigits(v.upperPercent);
}

bool PairStatistics::Retrim() {
  if (IncludedCount() == 0) return false;
  for (const bool ofY : {false, true}) {
    const Trimming& t = Of(ofY);
    if (t.byPercentage) TrimByPercentage(ofY, t.lowerPercent, t.upperPercent);
    else TrimByValue(ofY, t.lowerValue, t.upperValue);
  }
  return true;
}

bool PairStatistics::ComputeCorrelation() {
  if (!first.range.Defined() || !second.range.Defined()) return false;
  // The place of each record in the point list.
  std::vector<int> placeOf(records.Records().size(), -1);
  for (std::size_t i = 0; i < points.size(); ++i) placeOf[static_cast<std::size_t>(points[i])] = static_cast<int>(i);
  double count = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  // The kept values' bounds: a variable whose kept values are all equal
  // has no spread, whatever rounding leaves in its sums.
  double xLow = kInf, xHigh = -kInf, yLow = kInf, yHigh = -kInf;
  for (int p = first.range.lower; p <= first.range.upper && p < records.Total(); ++p) {
    const StatRecord& r = records[static_cast<std::size_t>(p)];
    const int place = placeOf[static_cast<std::size_t>(p)];
    if (!r.Included() || place < second.range.lower || place > second.range.upper) continue;
    xLow = std::min(xLow, r.x), xHigh = std::max(xHigh, r.x);
    yLow = std::min(yLow, r.y), yHigh = std::max(yHigh, r.y);
    if (count == 0) {
      sx = r.x;
      sy = r.y;
    } else {
      const double dx = (sx / count - r.x) / (count + 1);
      const double dy = (sy / count - r.y) / (count + 1);
      sxx += (count + 1) * count * dx * dx;
      syy += (count + 1) * count * dy * dy;
      sxy += (count + 1) * count * dx * dy;
      sx += r.x;
      sy += r.y;
    }
    count += 1;
  }
  if (count < 2) return false;
  n = static_cast<int>(count);
  meanX = sx / count;
  meanY = sy / count;
  sdX = xLow == xHigh ? 0 : std::sqrt(std::max(sxx, 0.0) / count);
  sdY = yLow == yHigh ? 0 : std::sqrt(std::max(syy, 0.0) / count);
  covariance = sdX == 0 || sdY == 0 ? 0 : sxy / count;
  return true;
}

PairStatistics::Regression PairStatistics::Regress() const {
  Regression g;
  g.defined = sdX != 0 && sdY != 0;
  if (g.defined) {
    g.slopeYX = covariance / (sdX * sdX);
    g.slopeXY = covariance / (sdY * sdY);
    g.r = covariance / (sdY * sdX);
    g.determination = g.r * g.r * 100;
  }
  g.interceptYX = meanY - g.slopeYX * meanX;
  g.interceptXY = meanX - g.slopeXY * meanY;
  return g;
}

PairStatistics::PointSets PairStatistics::MakePointSets() const {
  PointSets s{{}, {}, {}, {}, kInf, -kInf, kInf, -kInf};
  for (const StatRecord& r : records.Records()) {
    const bool excluded = r.mark == StatRecord::kExcluded;
    if (r.mark == StatRecord::kMissing || (excluded && !showExcluded)) continue;
    (excluded ? s.excludedX : s.x).push_back(r.x);
    (excluded ? s.excludedY : s.y).push_back(r.y);
    s.xMin = std::min(s.xMin, r.x);
    s.xMax = std::max(s.xMax, r.x);
    s.yMin = std::min(s.yMin, r.y);
    s.yMax = std::max(s.yMax, r.y);
  }
  return s;
}

std::string PairStatistics::LineText(double intercept, double slope, const std::string& other) {
  const char* joint = slope >= 0 ? "+" : "";
  std::string text = sys::strprintf("%0.4lg%s%0.4lg*%s", intercept, joint, slope, other.c_str());
  if (text.size() > 22) text = sys::strprintf("%0.4lg%s%0.4lg\n*%s", intercept, joint, slope, other.c_str());
  return text;
}
