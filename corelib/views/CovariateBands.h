#pragma once
// The rules by which the bands-and-groups dialog and the bands page of the
// incomplete-data wizard accept the band limits and the group of one
// covariate, so both refuse the same entries with the same texts.
//
// A group is a whole number from 0 to the number of covariates minus 1.
// The limits must rise strictly, be at least two, and (with a band maker)
// leave sample values in the first and in the last band: the second limit
// must not lie above the smallest sample value, the last limit not above
// the band maker's upper bound (the lowest start of the top band for which
// the band maker finds enough sample values above it).  A limit within a
// relative 1e-5 of such a bound is moved onto it.  No covariate may have
// more than 5 bands, nor all together more than 1024 joint states.

#include <string>
#include <vector>

#include "corelib/data/BandLimits.h"

class Covar;
class IntMaker;

namespace bands {

inline constexpr int kMaxBands = kMaxCovariateBands;
inline constexpr long kMaxStates = kMaxJointBandStates;
inline constexpr const char* kGroupInvalid = "Group number invalid!";

// The group typed in `text` for one of `count` covariates; false when it is
// not a whole number from 0 to count - 1.
bool ReadGroup(const std::string& text, int count, int& group);

// What is wrong with `values` as the limits of covariate `current` of
// `covariates` (the others counted with their present limits), one line
// per problem; "" when they are right.  A limit close to its bound is moved
// onto it in `values`.  `maker` may be null.
std::string CheckLimits(std::vector<double>& values, const std::vector<Covar>& covariates, int current,
                        const IntMaker* maker);

// The outcome of Accept.
enum class Outcome {
  kAccepted,
  kRefused,     // `problems` says why
  kUnreadable,  // the limits text has malformed rows (their warning was shown)
};

// Accepts the group text and the limits text (one limit per line) for
// covariate `current`: on success its limits and group are set.  Nothing
// changes otherwise.
Outcome Accept(std::vector<Covar>& covariates, int current, const IntMaker* maker, const std::string& groupText,
               const std::string& limitsText, std::string& problems);

// The proposal of the band maker for covariate `index`; none when there is
// no band maker.
std::vector<double> Proposal(const IntMaker* maker, int index);

// "%.6lg" of each limit, joined by "\r\n".
std::string LimitsText(const Covar& covariate);
// "%s\t %d" (name, group) of each covariate, joined by "\r\n".
std::string GroupsText(const std::vector<Covar>& covariates);
// "%lg <= %s <= %lg": the band maker's smallest and largest sample value
// around the name; "" without a band maker.
std::string RangeText(const IntMaker* maker, int index, const std::string& name);

}  // namespace bands
