#pragma once
// The Markov model of how the covariates of a proportional-hazards model
// move between their bands as units age.  Its state is the joint band of all
// covariates (a HyperIndex, digit i the band of covariate i).  Working age
// since the start of a history is cut into time intervals (given by their
// lower bounds; interval 0 takes every time below the second bound, the last
// is open above); for each interval the model counts the band-to-band steps
// and the time spent in each state in the working table, and turns them into
// a rate matrix Q (the generator of a continuous-time Markov chain):
//
//   Q(a, b) = N(a, b) / E(a) for b != a,   Q(a, a) = -sum_b Q(a, b),
//
// N the steps from a to b, E(a) the time spent in a.  The transition
// probabilities of a step of length dt are exp(Q dt).  Covariates of
// different groups are taken to move independently: the grouped generator
// is the sum of the generators estimated per group.
//
// Two chi-square tests check the model against the counts: homogeneity of
// consecutive intervals and the grouping.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/stat/HyperMatrix.h"

class BinaryTable;
class StatModel;
class Vis2Set;
class Vis2Tools;
struct DispMatrixDescriptor;
namespace draw {
struct Size;
}
namespace incomplete {
struct Records;
}
namespace serial {
class Archive;
}

class TransitionModel {
 public:
  using Matrices = std::vector<HyperMatrix::Ptr>;

  TransitionModel();
  TransitionModel(const TransitionModel& other);
  TransitionModel& operator=(const TransitionModel& other);

  void SetParent(StatModel* parent) { m_parent = parent; }
  StatModel* GetParent() const { return m_parent; }
  // The covariates whose bands span the states (the statistical model's).
  void SetCovariates(Covar* covariates, int count);
  const Covar* GetCovariates() const { return m_covariates; }
  int GetCovariateCount() const { return m_covariates ? m_covariateCount : 0; }

  // Frees every matrix and resets the steps per interval; with all = true
  // the interval bounds become (0).  Intervals chosen and set become !all.
  void Clear(bool all);
  int Estimated() const { return m_estimated; }
  int ProbabilitiesComputed() const { return m_probabilitiesComputed; }
  int IntervalsSet() const { return m_intervalsSet; }
  int IntervalsChosen() const { return m_intervalsChosen; }
  int Changed() const { return m_changed; }
  // Non-zero also marks the statistical model changed and the document modified.
  void SetChanged(int changed);
  // New bounds (when given) and zero step counts; the model is no longer
  // estimated.  Nothing when n is given and is 0 or less.
  void SetTimeIntervals(const double* bounds, const int* n);
  const std::vector<double>& GetTimeIntervals() const { return m_bounds; }
  int NIntervals() const { return static_cast<int>(m_bounds.size()); }
  const std::vector<std::int32_t>& StepsPerInterval() const { return m_steps; }
  double LongestElapsedTime() const { return m_longestElapsed; }
  long NRecords() const { return m_records; }
  // The step-length filter; true when it is active (maximum above 0).
  bool GetInspectionInterval(double& minStep, double& maxStep) const;
  void SetStepFilter(double minStep, double maxStep);

  // Counts the steps of the working table into the four count sequences,
  // then computes probabilities and rates (band-state table: completes the
  // unvisited states instead) and the grouped rates.
  void ComputeFrequences(BinaryTable& table, int ageColumn, int eventColumn, Covar* covariates, int n);
  // The band of x: the number of limits from the second on that are <= x.
  static int FindIx(const std::vector<double>& limits, double x);
  // Empirical probabilities and rates of every interval.
  void ComputeProbabilities();
  // The rate matrix of counts N and exposure E.
  HyperMatrix::Ptr ComputeDensity(const HyperMatrix* N, const HyperMatrix* E) const;
  // The grouped rates of every interval.
  void ComputeGroups();
  // Gives the states of the band-state table without transitions counts
  // from their neighbours, so that every state can be left.
  void AdjustInitFrequencies();
  // The transition-rate step of the incomplete-data model: the expected
  // moves between neighbouring states and the expected time spent in each
  // state, per time interval, given the readings of the band-state working
  // table and the statistical model's current estimates, become the rate
  // counts and the exposure (the grouped rates stay as they are; see
  // ComputeGroups).  Within a step from state i to state j the covariates
  // are taken to move in a straight line between the representative values
  // of i and j, crossing their band limits one after the other (limits of
  // several covariates crossed at once one covariate after another).
  // Counts the steps per interval.  1 on success; 0 (counts and rates
  // unchanged) when n = 0, after a message on a decreasing working age, and
  // after an internal-error message when two limits of one covariate are
  // crossed at once.
  int ComputeFrequenciesMD(BinaryTable& table, int ageColumn, int eventColumn, Covar* covariates, int n);
  // The same over the records of the band-state working table in memory.
  int ComputeFrequenciesMD(const incomplete::Records& records, Covar* covariates, int n);
  // The time-interval dialog on the interval bounds (StatModelDialogs);
  // 1 when the user confirmed and the model is not an incomplete-data one:
  // the intervals are then chosen and set, the counts and rates cleared.
  // 0, and nothing changed, otherwise.
  int SelectTimeIntervals(double meanHistoryLength);
  // exp(grouped rates x step) of the interval; the identity for a step of 0
  // or an interval without rates.  Throws HyperMatrixError (see HyperMatrix).
  HyperMatrix::Ptr ProbabilityFromDensity(int interval, double step) const;
  // The same matrix dense over the joint states in HyperIndex order (state
  // number sum digit_c stride_c, digit 0 fastest; element (a, b) at a n + b).
  // Made once for each interval and step while the grouped rates of the
  // interval and the band counts stay as they were then, and shared: the
  // decisions and survival displays of every unit take the same matrices.
  std::shared_ptr<const std::vector<double>> DenseProbabilities(int interval, double step) const;
  // Sizes = the band counts of the covariates; digits = the same numbers.
  HyperIndex GetModelDimension() const;
  // Sizes = the band counts; digits 0.
  HyperIndex GetHyperIndex() const;
  // Conditional reliability of one step of `length` from t0 = k step + offset
  // in `state`: exp(-(H(t1) - H(t0)) psi), 0 when the exponent's log >= 5.5.
  double R(int k, const char* state, double length, double step, double offset) const;
  // R taken apart, for stepping many states over the same steps: the
  // logarithm of the step's cumulative hazard at psi = 1 (from t0 to
  // t0 + length, t0 = k step + offset), the state's ln psi, and R of a step
  // of positive length from both, bit for bit what R gives.
  double StepLogHazard(int k, double length, double step, double offset) const;
  double StateLogPsi(const char* state) const;
  static double StepReliability(double stepLogHazard, double logPsi);
  // The hazard (beta/eta)(t/eta)^(beta-1) e^logPsi at age t.
  double HazardF(double t, double logPsi) const;

  // Neighbours: states that differ by one in exactly one digit, dimension
  // by dimension, the lower one first.
  int FirstNeighbor(const HyperIndex* a, HyperIndex* b) const;
  int NextNeighbor(const HyperIndex* a, HyperIndex* b) const;
  int NeighborInd(const HyperIndex* a, const HyperIndex* b) const;
  int CountNeighbors(const HyperIndex* a) const;

  // States consistent with a reading that misses some covariates (+infinity).
  bool FirstMiss(const double* values, HyperIndex& state) const;
  bool NextMiss(const double* values, HyperIndex& state) const;
  long CountStates(const double* values, const HyperIndex& state) const;

  // --- Tests ---

  // The chi-square statistic of one interval: observed N(a, b) against
  // Q(a, b) E(a) over the cells b != a, cells pooled until their expectation
  // reaches 1.  Outputs the cells with a positive expectation, the
  // statistic and the number of pooled groups.
  void TestComputeDFSG(double& cells, double& statistic, double& groups, const HyperMatrix* N,
                       const HyperMatrix* E, const HyperMatrix* Q) const;
  // The number of free rates of M, group by group.
  double TestComputeDFSP(const HyperMatrix* M) const;
  // Homogeneity of the intervals first..last (at least two).  Returns 1.
  int TestHomogen(int first, int last, std::vector<double>& s1, std::vector<double>& s2, std::vector<double>& s3,
                  double& df1, double& df2, double& df3, std::vector<double>& statistics, double& total, double& p1,
                  double& p2, double& p3) const;
  // The grouping of every interval.  Returns 1.
  int TestGrouping(std::vector<double>& s1, std::vector<double>& s2, std::vector<double>& s3, double& df1,
                   double& df2, double& df3, std::vector<double>& statistics, double& total, double& p1, double& p2,
                   double& p3) const;
  // Upper tail probability of a chi-square statistic x with k degrees of
  // freedom (Wilson-Hilferty above 50); 1 for x = 0, -1 for k <= 0.
  static void CompProb(double& p, double k, double x);

  // --- Reports (drawings of the graphics library, owned by the caller) ---

  // The transition probabilities over the descriptor's observation
  // interval between the bands of the display covariate in time interval
  // k: [from band][to band].
  std::vector<std::vector<double>> DisplayMatrix(const DispMatrixDescriptor& descriptor, int k) const;
  // The pages of the transition probability matrices, one per time
  // interval; page.cx is the usable width, page.cy the height at which a
  // new page starts.  None without a valid display covariate.
  std::vector<std::unique_ptr<Vis2Tools>> MatrixReport(DispMatrixDescriptor& descriptor, const char* project,
                                                       const char* model, const char* description,
                                                       const char* timeUnit, const draw::Size& page);
  // The number of inspections of the intervals first..last (clamped to the
  // model's) under the hypothesis text; 0, adding nothing, for fewer than
  // two intervals.
  int AddNumberOfSamplesTable(Vis2Tools* tools, Vis2Set* parent, int first, int last, const char* timeUnit,
                              const char* hypothesis);
  // The table of the homogeneity test of first..last (false, adding
  // nothing, for fewer than two intervals) or of the grouping test.
  bool AddTestTable(bool homogeneity, Vis2Tools* tools, Vis2Set* parent, const char* timeUnit, int first, int last);
  int AddHomoTable(Vis2Tools* tools, Vis2Set* parent, int first, int last, const char* timeUnit);
  int AddGroupTable(Vis2Tools* tools, Vis2Set* parent, const char* timeUnit);

  // Archive form (see the storage of the model record).
  void Serialize(serial::Archive& ar);

  Matrices transitionCounts;
  Matrices visits;
  Matrices rateCounts;
  Matrices exposure;
  Matrices empiricalProbabilities;
  Matrices rates;
  Matrices groupedRates;
  // Optional sequences: only stored; no computation fills them.
  Matrices optional[4];

 private:
  static void CopyMatrices(Matrices& to, const Matrices& from);
  std::vector<char> Sizes() const;
  std::vector<char> GroupNumbers() const;
  // Distinct non-negative group numbers in order of first appearance.
  std::vector<int> Groups() const;
  int IntervalOf(double elapsed) const;
  // The head of time interval k: "lower -\nupper", "Above\nlower" for the last.
  std::string IntervalHead(int k) const;
  void ResetSteps() { m_steps.assign(m_bounds.size(), 0); }

  StatModel* m_parent = nullptr;
  std::int32_t m_initialised = 0;
  std::int32_t m_intervalsChosen = 0;
  std::int32_t m_intervalsSet = 0;
  std::int32_t m_estimated = 0;
  std::int32_t m_probabilitiesComputed = 0;
  std::int32_t m_changed = 0;
  double m_minStep = 0;
  double m_maxStep = 0;
  std::int32_t m_records = 0;
  std::vector<double> m_bounds{0.0};
  std::vector<std::int32_t> m_steps{0};
  double m_longestElapsed = 0;
  std::int32_t m_covariateCount = 0;
  Covar* m_covariates = nullptr;

  // The dense step matrices made so far, the newest last, each with what it
  // was made from.
  struct StepMatrix {
    int interval;
    double step;
    std::vector<char> sizes;
    HyperMatrix::Ptr rates;  // null: the interval had none
    std::shared_ptr<const std::vector<double>> dense;
  };
  static constexpr size_t kKeptStepMatrices = 16;
  mutable std::vector<StepMatrix> m_stepMatrices;
};
