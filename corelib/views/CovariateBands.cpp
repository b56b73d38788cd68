/*
 * Validates the group and band limits typed for one covariate and writes them into its Covar only
 * when every check passes. Accept runs ReadGroup, then the band decoding of the limits text, then
 * CheckLimits, which collects every problem as one line rather than stopping at the first. The
 * remaining functions format proposals, limits, groups and ranges as dialog text.
 */
#include "corelib/views/CovariateBands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "corelib/data/Covar.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"

namespace bands {

bool ReadGroup(const std::string& text, int count, int& group) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // strtol skips leading white space and the loop skips trailing spaces and tabs, so "2 " is
  // accepted. "", "2a", "-1", out-of-range values and any value from `count` on are refused; for 3
  // covariates, only 0 to 2 pass.
  if (end == begin || *end != '\0' || errno == ERANGE || value < 0 || value >= count) return false;
  group = static_cast<int>(value);
  return true;
}

std::string CheckLimits(std::vector<double>& values, const std::vector<Covar>& covariates, int current,
                        const IntMaker* maker) {
  std::string problems;
  const std::string& name = covariates[current].Name();
  // The negated test also refuses equal limits and NaN. Positions are reported 1-based: {1,3,3}
  // gives "Value # 3 (3) is not increasing".
  for (std::size_t i = 1; i < values.size(); ++i)
    if (!(values[i] > values[i - 1]))
      problems += sys::strprintf("Value # %d (%lg) is not increasing\r\n", static_cast<int>(i + 1), values[i]);
  if (values.size() < 2) problems += name + ": At least two intervals are required.\r\n";
  if (maker && values.size() >= 2) {
    const double minimum = maker->Minimum(current);
    double& second = values[1];
    // With minimum 100, the tolerance is 100·1e-5 = 0.001: a second limit of 99.9995 moves to 100,
    // while 99.99 stays and is reported.
    if (second < minimum && second > minimum - std::fabs(minimum) * 1e-5) second = minimum;
    if (second < minimum)
      problems += name + ": No sample value in the first interval. Increase the second start point.\r\n";
    const double top = maker->UpperBound(current);
    double& last = values.back();
    if (last > top && last < top + std::fabs(top) * 1e-5) last = top;
    if (last > top)
      problems += name + ": Not enough sample values in the last interval. Decrease the last start point.\r\n";
  }
  // Multiplies band counts, counting the current covariate with its new limits and skipping
  // covariates with zero bands. The product stops growing once past kMaxStates, so it cannot
  // overflow. Counts 4, 4, 4, 4, 5 give 1280, which is over 1024.
  long states = 1;
  for (std::size_t k = 0; k < covariates.size(); ++k) {
    const int count = static_cast<int>(k) == current ? static_cast<int>(values.size()) : covariates[k].NBands();
    if (count > kMaxBands)
      problems += sys::strprintf("%s: Number of states > %d. Decrease number of states.\r\n",
                                 covariates[k].Name().c_str(), kMaxBands);
    if (count > 0 && states <= kMaxStates) states *= count;
  }
  if (states > kMaxStates)
    problems += sys::strprintf("Total number of states > %d. Decrease number of states for some covariates.\r\n",
                               static_cast<int>(kMaxStates));
  return problems;
}

Outcome Accept(std::vector<Covar>& covariates, int current, const IntMaker* maker, const std::string& groupText,
               const std::string& limitsText, std::string& problems) {
  problems.clear();
  if (current < 0 || current >= static_cast<int>(covariates.size())) return Outcome::kRefused;
  int group = 0;
  if (!ReadGroup(groupText, static_cast<int>(covariates.size()), group)) {
    problems = kGroupInvalid;
    return Outcome::kRefused;
  }
  std::vector<double> values;
  // An empty text has no rows to warn about: its check says what it lacks.
  if (TALVOModel::DecodingBands(limitsText, values, "Variable bands") == 0 && !values.empty())
    return Outcome::kUnreadable;
  problems = CheckLimits(values, covariates, current, maker);
  if (!problems.empty()) return Outcome::kRefused;
  Covar& c = covariates[current];
  // Reached only when every check passed; a refused or unreadable entry leaves the covariate's
  // bands and group as they were.
  c.SetBands(values.data(), static_cast<int>(values.size()));
  c.Group() = group;
  return Outcome::kAccepted;
}

std::vector<double> Proposal(const IntMaker* maker, int index) {
  std::vector<double> limits;
  if (!maker || index < 0 || index >= maker->NCov()) return limits;
  for (int j = 0; j < maker->NCls(index); ++j) limits.push_back(maker->Class(index, j));
  return limits;
}

std::string LimitsText(const Covar& covariate) {
  std::string text;
  for (int i = 0; i < covariate.NBands(); ++i)
    text += (i ? "\r\n" : "") + sys::strprintf("%.6lg", covariate.Bands()[static_cast<std::size_t>(i)]);
  return text;
}

std::string GroupsText(const std::vector<Covar>& covariates) {
  std::string text;
  for (std::size_t i = 0; i < covariates.size(); ++i)
    text += (i ? "\r\n" : "") + sys::strprintf("%s\t %d", covariates[i].Name().c_str(), covariates[i].Group());
  return text;
}

std::string RangeText(const IntMaker* maker, int index, const std::string& name) {
  if (!maker || index < 0 || index >= maker->NCov()) return {};
  return sys::strprintf("%lg <= %s <= %lg", maker->Minimum(index), name.c_str(), maker->Maximum(index));
}

}  // namespace bands
