#pragma once
// The complete-data likelihood of the proportional-hazards model (and of
// the plain Weibull model, without covariates) over working records held
// in memory: the sums of one pass over the records, from which StatModel
// forms F = -ln L, its gradient and its second derivatives (see
// StatModel.h for the model and its normalised units).
//
// Everything of a record that does not depend on the parameters is worked
// out once, by Prepare (when the model's variables are defined): the
// normalised time since the history's start and its logarithm, the
// trapezoid of the standardised covariates over the interval the record
// closes, and the failure sums (failure count, sum of ln u, sum of the
// covariates at failures).  A pass then takes, per interval, the covariate
// factor e^c and the power u^beta (two exponentials; the power once for
// each distinct u, which many intervals share where inspections follow a
// grid, and the factor once for each distinct covariate vector where
// readings repeat, as on a coarse scale) and adds the interval's
// terms to the sums, a block of intervals at a time and every sum in
// kLanes lanes, so that all of it runs as vector code; the second
// derivatives too (once per fit).
//
// Intervals: every record of a history after its first one closes the
// interval from the record before it; a history starts at the first record
// and after every record that ends one (codes 1 and 100), and a code-10
// record met while no history has started is passed over.  u = (t -
// t_start)/Tbar; an interval whose u is not positive adds its (negative)
// increment of u^beta to the cumulative hazard but nothing to the
// derivative sums.

#include <cstddef>
#include <cstdint>
#include <vector>

class WorkingRecords;

class LikelihoodPass {
 public:
  // The sums of one pass, with w = e^alpha':
  //   F = w A - [failures (alpha' + ln beta) + (beta - 1) sLn + sum_k gamma'_k S_k]
  //   dF/dalpha' = w A - failures, dF/dbeta = w bBeta - failures/beta - sLn,
  //   dF/dgamma'_k = w B_k - S_k; second derivatives from cBetaBeta,
  //   cBeta_k and C_jk (j <= k, C[j n + k]).
  struct Sums {
    int failures = 0;
    double A = 0, sLn = 0, bBeta = 0, cBetaBeta = 0;
    std::vector<double> S, B, cBeta, C;
  };

  // Works out the per-record constants of `records`, whose values are the
  // covariates in order, with the mean history length `tbar` and each
  // covariate's mean and standard deviation.
  void Prepare(const WorkingRecords& records, double tbar, const std::vector<double>& means,
               const std::vector<double>& sds);
  // One pass at the shape `beta` and the working coefficients `gammas`:
  // level 0 and 1 the value and gradient sums (a value costs as much as a
  // value with its gradient), level 2 also the second-derivative sums.
  // Without `shapeEstimated` the shape's sums stay 0.
  void Run(int level, double beta, bool shapeEstimated, const double* gammas, Sums& sums);

  int Covariates() const { return m_n; }
  // Intervals: records that close one.
  std::size_t Intervals() const { return m_intervals; }

  // Each sum of a pass is formed in this many lanes, interval i going to
  // lane i mod kLanes, and the lanes are added in a fixed order: the sums
  // then run as vector code, with the same bits on every processor.
  static constexpr std::size_t kLanes = 8;
  // The arrays of one block of intervals of a pass (see the source); a
  // block stays in the first-level cache.
  struct Block {
    static constexpr std::size_t kSize = 512;
    double c[kSize], f[kSize], P[kSize], pPrev[kSize], lPrev[kSize], dA[kSize], dB[kSize], dBeta[kSize];
  };

 private:
  void FindDistinctCovariates();

  int m_n = 0;
  // Per interval.
  std::vector<double> m_lnU;              // ln u, 0 when u <= 0
  std::vector<std::uint8_t> m_positive;   // u > 0
  std::vector<std::uint8_t> m_first;      // the first interval of its history
  std::vector<std::vector<double>> m_zBar;  // per covariate: (z'_before + z'_after)/2
  // Parameter-free sums over the failures.
  int m_failures = 0;
  double m_sLn = 0;
  std::vector<double> m_S;
  // The distinct positive values of ln u (from index 1), each interval's
  // index among them (0 for u <= 0), and their powers u^beta in a pass.
  std::vector<double> m_distinctLnU;
  std::vector<std::uint32_t> m_powerOf;
  std::vector<double> m_powers;
  // Where intervals share their covariate vectors: the distinct vectors
  // (per covariate), each interval's index among them and their factors
  // e^c in a pass; empty otherwise.
  std::vector<std::vector<double>> m_distinctZ;
  std::vector<std::uint32_t> m_factorOf;
  std::vector<double> m_factors;
  std::size_t m_intervals = 0;
  Block m_block;
  std::vector<double> m_laneB, m_laneCBeta, m_laneC;
};
