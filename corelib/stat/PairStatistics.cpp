/*
 * Holds the records of two variables, orders their positions by Y into the point list, and trims
 * each variable by percentage or by value: X along record order, Y along the point list. Assign or
 * MakePoints must run before any walk, since WalkY reads the point list. ComputeCorrelation keeps
 * the records inside both trimmed ranges, takes scaled sums through VariableStatistics::MomentsOf
 * and stores them in the result fields. Regress reads only those stored fields, so it reflects the
 * last successful ComputeCorrelation. MakePointSets and LineText prepare the graph and its
 * captions.
 */
#include "corelib/stat/PairStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "corelib/stat/VariableStatistics.h"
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
  // Starting from record order lets the stable sort below leave equal Y in record position order.
  for (int p = 0; p < records.Total(); ++p) points.push_back(p);
  const auto y = [&](int p) {
    const double v = records[static_cast<std::size_t>(p)].y;
    // A NaN y maps to -infinity so that every pair compares in a strict order and such records
    // sort ahead of all others.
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
  // The whole walk is built for one lookup; a position outside it yields +infinity.
  const std::vector<WalkEntry> walk = ofY ? WalkY() : WalkX();
  if (position < 0 || position >= static_cast<int>(walk.size())) return kInf;
  return walk[static_cast<std::size_t>(position)].value;
}

bool PairStatistics::MinMax(bool ofY, double& min, double& max) const {
  min = max = kInf;
  bool found = false;
  // The walk ascends in the variable, so the first included entry is the least and the last one
  // seen the greatest; e.g. included values 2, 5, 9 give min 2 and max 9.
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
  // The free function of the same name finds the range on the walk, given the included count.
  t.range = ::TrimByPercentage(ofY ? WalkY() : WalkX(), included, ReadNumber(lower), ReadNumber(upper));
  t.lowerPercent = lower;
  t.upperPercent = upper;
  // The value texts become the values at the range ends just found.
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
  // The user's value texts stay as typed; only the shares are reformatted by FourDigits.
  t.lowerPercent = FourDigits(v.lowerPercent);
  t.upperPercent = FourDigits(v.upperPercent);
}

bool PairStatistics::Retrim() {
  if (IncludedCount() == 0) return false;
  // X first, then Y; each replays its stored texts in the mode byPercentage selects, so the ranges
  // follow the changed marks.
  for (const bool ofY : {false, true}) {
    const Trimming& t = Of(ofY);
    if (t.byPercentage) TrimByPercentage(ofY, t.lowerPercent, t.upperPercent);
    else TrimByValue(ofY, t.lowerValue, t.upperValue);
  }
  return true;
}

namespace {

// x, or +infinity when it is no finite number.
double Finite(double x) { return std::isfinite(x) ? x : kInf; }

}  // namespace

bool PairStatistics::ComputeCorrelation() {
  if (!first.range.Defined() || !second.range.Defined()) return false;
  // The place of each record in the point list.
  std::vector<int> placeOf(records.Records().size(), -1);
  // Inverts the point list: placeOf[record] is that record's rank by Y, which is what Y's range
  // bounds count; e.g. points {2, 0, 1} give placeOf {1, 2, 0}.
  for (std::size_t i = 0; i < points.size(); ++i) placeOf[static_cast<std::size_t>(points[i])] = static_cast<int>(i);
  std::vector<double> xs, ys;
  // Walks X's trimmed range of records; a record is kept only when included and its Y rank lies
  // inside Y's range.
  for (int p = first.range.lower; p <= first.range.upper && p < records.Total(); ++p) {
    const StatRecord& r = records[static_cast<std::size_t>(p)];
    const int place = placeOf[static_cast<std::size_t>(p)];
    if (!r.Included() || place < second.range.lower || place > second.range.upper) continue;
    xs.push_back(r.x);
    ys.push_back(r.y);
  }
  // Returning here comes before any result field is written, so the previous results stay.
  if (xs.size() < 2) return false;
  const double count = static_cast<double>(xs.size());
  // Each variable's values scaled by a power of two, their means and
  // spreads as the one-variable statistics take them; the cross sum from
  // the same scaled values.
  const VariableStatistics::Moments mx = VariableStatistics::MomentsOf(xs);
  const VariableStatistics::Moments my = VariableStatistics::MomentsOf(ys);
  // The exponents of the power-of-two scales let ldexp divide each value exactly by its scale,
  // matching the scaled values behind mx.m and my.m.
  const int ex = std::ilogb(mx.scale), ey = std::ilogb(my.scale);
  double uv = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) uv += (std::ldexp(xs[k], -ex) - mx.m) * (std::ldexp(ys[k], -ey) - my.m);
  // A variable whose kept values are all equal has no spread, whatever
  // rounding leaves in its sums.
  const double uu = mx.equal ? 0 : mx.M2, vv = my.equal ? 0 : my.M2;
  // With either spread 0 the cross sum is forced to 0, so covariance is 0 rather than a rounding
  // residue.
  if (uu == 0 || vv == 0) uv = 0;
  n = static_cast<int>(count);
  scaleX = mx.scale;
  scaleY = my.scale;
  suu = uu;
  svv = vv;
  suv = uv;
  // When all values are equal the mean is the first value itself, free of any rounding through the
  // scale.
  meanX = mx.equal ? xs.front() : mx.m * scaleX;
  meanY = my.equal ? ys.front() : my.m * scaleY;
  sdX = std::sqrt(uu / count) * scaleX;
  sdY = std::sqrt(vv / count) * scaleY;
  // The product of both scales can overflow, and Finite turns that, or a NaN, into +infinity.
  covariance = Finite(uv / count * scaleX * scaleY);
  return true;
}

PairStatistics::Regression PairStatistics::Regress() const {
  Regression g;
  g.defined = suu > 0 && svv > 0;
  if (g.defined) {
    // The scale ratio sy/sx becomes an exponent difference for ldexp; e.g. sx = 2^3 and sy = 2^10
    // give ratio 7, multiplying Suv/Suu by 128.
    const int ratio = std::ilogb(scaleY) - std::ilogb(scaleX);
    g.slopeYX = Finite(std::ldexp(suv / suu, ratio));
    g.slopeXY = Finite(std::ldexp(suv / svv, -ratio));
    g.r = suv / (std::sqrt(suu) * std::sqrt(svv));
    g.determination = g.r * g.r * 100;
  }
  // Runs even when undefined: the slopes stay 0 and each intercept is then the other variable's
  // mean.
  g.interceptYX = Finite(meanY - g.slopeYX * meanX);
  g.interceptXY = Finite(meanX - g.slopeXY * meanY);
  return g;
}

PairStatistics::PointSets PairStatistics::MakePointSets() const {
  // Minima start at +infinity and maxima at -infinity, so the first kept record sets each bound;
  // with no record kept they stay so.
  PointSets s{{}, {}, {}, {}, kInf, -kInf, kInf, -kInf};
  for (const StatRecord& r : records.Records()) {
    const bool excluded = r.mark == StatRecord::kExcluded;
    // Missing records are always left out; excluded ones only while showExcluded is false.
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
  // A negative slope brings its own minus sign from the format, so only a non-negative one needs
  // the joining plus.
  const char* joint = slope >= 0 ? "+" : "";
  std::string text = sys::strprintf("%0.4lg%s%0.4lg*%s", intercept, joint, slope, other.c_str());
  // A text over 22 characters is formatted again with a line feed before "*".
  if (text.size() > 22) text = sys::strprintf("%0.4lg%s%0.4lg\n*%s", intercept, joint, slope, other.c_str());
  return text;
}
