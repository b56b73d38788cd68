#pragma once
// Default band limits for every covariate of a model: one CovIntMaker per
// covariate, fed a record at a time, and the split of a budget of joint
// states into band counts per covariate.
//
// Calling order: construct, name the makers, Sample once per record,
// StartIntervals, Interval once per counted record of a second pass, then
// MakeClassesMD (the statistical model's budget is 1024 states); the limits
// are read with NCls and Class.

#include <cstdint>
#include <vector>

#include "corelib/stat/CovIntMaker.h"

class IntMaker {
 public:
  // The most bands that MakeClasses gives one covariate.
  static std::int32_t maxStates;

  IntMaker(int covariates, int modelType);

  int NCov() const { return static_cast<int>(m_makers.size()); }
  void Name(int i, const char* name) { m_makers[i].Name(name); }
  CovIntMaker& operator[](int i) { return m_makers[i]; }
  double Minimum(int i) const { return m_makers[i].Minimum(); }
  double Maximum(int i) const { return m_makers[i].Maximum(); }
  double Mean(int i) const { return m_makers[i].Mean(); }
  double StdDeviation(int i) const { return m_makers[i].StdDeviation(); }
  double UpperBound(int i) const { return m_makers[i].UpperBound(); }
  double Class(int i, int j) const { return m_makers[i].Class(j); }
  int NCls(int i) const { return m_makers[i].NCls(); }

  // One value per covariate.
  void Sample(const double* values);
  // Starts every histogram; stops at the first constant covariate with 0.
  int StartIntervals();
  // CovIntMaker::Interval for every covariate i with its list and value.
  void Interval(const std::vector<std::vector<double>>& lists, const double* values, int n);
  // Band counts from the coefficients (|gamma| x range), then equal-width limits.
  int MakeClasses(int maxTotal, const double* gammas);
  // Band counts by spread (range / standard deviation), then limits at
  // sample fractions: the variant the statistical model uses.
  int MakeClassesMD(int maxTotal);
  // The tail rule for every covariate; stops at the first failure.
  int UpperClasses();

  // The band counts the last MakeClasses or MakeClassesMD chose.
  const std::vector<int>& BandCounts() const { return m_bands; }

 private:
  bool TooManyCovariates(long maxTotal) const;
  template <typename Make>
  int MakeAll(Make make);

  std::vector<CovIntMaker> m_makers;
  std::vector<int> m_bands;
};
