#pragma once
// The texts of the probability-interval tables of the conditional
// reliability reports: seven levels of equal-tails intervals (table A) and
// seven mean-centred intervals mean +- k sd (table B), shared by the plain
// Weibull model and the transition model's survival computations.

#include <string>

namespace interval_texts {

constexpr int kRows = 7;
constexpr double kLevels[kRows] = {0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
constexpr double kFactors[kRows] = {0.5, 0.75, 1, 1.5, 1.75, 2, 2.5};
constexpr const char* kLevelTexts[kRows] = {"50%", "60%", "70%", "80%", "90%", "95%", "99%"};

// "[lower, upper]"; with `beyond` 1 the upper end reads ">upper" (the
// samples end before it), with 2 both ends read so.
std::string Interval(double lower, double upper, int beyond = 0);
// "mean +- k*sd".
std::string MeanPlusMinus(double mean, double k, double sd);
// A probability as a fraction or as whole per cent; `below` puts "<" first.
std::string Probability(double q, bool percent, bool below = false);

}  // namespace interval_texts
