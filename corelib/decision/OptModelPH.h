#pragma once
// The replacement policy of a proportional-hazards model with covariates:
// replace a unit as soon as its hazard
//
//   h(t, s) = (beta/eta) (t/eta)^(beta-1) e^z(s)
//
// reaches a threshold d (the "risk per cost ratio"; K d is the risk), where
// z(s) = StatModel::LogPsi of the joint band state s of the covariates.  The
// covariates move between bands as the Markov chain of the transition
// model; units are inspected every inspection interval and regular
// maintenance puts the covariates of a surviving unit into the maintenance
// state every regular maintenance interval.
//
// Time advances in calculation steps dt = maintenance interval / steps per
// maintenance interval.  For a threshold, SetupReplacementTimes gives every
// state the age T(s) at which its hazard reaches d (split into whole steps
// and a remainder), and WQFunctions steps the distribution of the units in
// service over the states to obtain
//   W, the expected time until the unit is replaced (preventively or at
//      failure), and
//   Q, the probability that the replacement is a failure.
// Create searches the optimal threshold d* by the fixed point
// d = (C + K Q(d)) / (K W(d)) (at the optimum K d* equals the long-run cost
// rate) and tabulates W and Q on a grid of thresholds, from which W(), Q(),
// the cost parts and the optimal ratios for other costs are read.
//
// States are held in dense arrays in the order of HyperIndex counting
// (digit 0 fastest): state number sum_i digit_i * prod_{j<i} bands_j.
//
// Regular maintenance acts at the start of the first step that begins at
// or after each maintenance age (in the W/Q recursion and in the survival
// matrix alike): with the maintenance interval a whole number of steps
// that is the maintenance age itself.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corelib/decision/OptModel.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/stat/HyperMatrix.h"

class OptModelPH : public OptModel {
  DECLARE_SERIAL(OptModelPH)

 public:
  // Replacement time that stands for "never": inspection interval x kNever.
  static constexpr double kNever = 2147483642.0;
  // Steps per maintenance interval of a new model.
  static constexpr std::int32_t kNoSteps = 2147483647;
  // The most steps one recursion takes.
  static constexpr long kMaxSteps = 10000;

  explicit OptModelPH(unsigned char version = 3);
  ~OptModelPH() override;

  // --- Binding and parameters ---

  // Binds the model, copies eta and beta and sizes the per-state tables.
  void SetStatModel(StatModel* model) override;
  // One digit per covariate sized by its bands, all digits 0 (empty without
  // covariates or statistical model).
  HyperIndex GetHyperIndex() const;
  HyperIndex* GetStateMaintPnt() { return &m_maintenanceState; }
  const HyperIndex& GetInitialState() const { return m_initialState; }
  void SetInitialState(const HyperIndex& state) { m_initialState = state; }
  // The maintenance state becomes a copy of `state`.
  void SetHyperIndex(const HyperIndex& state);
  // The maintenance state with every covariate in its first band.
  void InitStateMaint() { m_maintenanceState = GetHyperIndex(); }

  void SetInspInterval(double interval) override { m_inspInterval = interval; }
  double GetInspInterval() const override { return m_inspInterval; }
  // The regular maintenance interval (`entered` false: 100 x the mean
  // history length is used), the steps it is cut into,
  //   ceil(max(2, interval 100 / Tbar, interval 2 / inspection interval)),
  // and the calculation step interval / steps.  Needs a bound statistical
  // model and the inspection interval.
  void SetRegularMaintenance(double interval, bool entered);
  double GetRegularMaintenanceInterval() const { return m_maintInterval; }
  bool MaintenanceIntervalEntered() const { return m_maintEntered != 0; }
  std::int32_t GetMIoverCD() const { return m_stepsPerInterval; }
  double GetCalculationStep() const { return m_dt; }
  double GetMinPrevTime() const { return m_minPrev; }
  void SetMinPrevTime(double age) { m_minPrev = age; }
  double GetdMin() const { return m_dMin; }
  double GetdUpper() const { return m_dUpper; }

  // The threshold grid and its W and Q (ascending thresholds, first 0).
  const std::vector<double>& GetRatioGrid() const { return m_grid; }
  const std::vector<double>& GetWTable() const { return m_wTable; }
  const std::vector<double>& GetQTable() const { return m_qTable; }

  // The last decision of ReplacementDecision and of the sample decision.
  int GetSampleDecisionCode() const { return m_decisionCode; }
  const std::string& GetSampleDecisionText() const { return m_decisionText; }
  const std::vector<double>& GetCurrentCovariateValues() const { return m_currentValues; }
  double GetCurrentZ() const { return m_currentZ; }
  double GetSampleTimeToReplacement() const { return m_sampleTimeRest; }
  std::int32_t GetSampleWholeIntervals() const { return m_sampleIntervals; }

  // --- Building ---

  bool Create() override;
  // Mean time to failure (W of running to failure) and LimesFI; 0 when the
  // mean time to failure is not positive.
  int Limits();

  // --- Hazard ---

  double HazardF(double t, double z) const;
  double logHazardF(double t, double z) const;
  // Smallest and largest composite covariate over the covariates' bands.
  double GetMinZ() const;
  double GetMaxZ() const;
  // The lowest and the highest useful threshold.
  double GetdByKMin() const;
  double GetdByKMax() const;
  // The working age at which the hazard of composite covariate z reaches d.
  double ReplacementTime(double d, double z) const;
  // Fills the per-state replacement tables for threshold d, steps counted
  // from working age `start`; without covariates only returns the
  // replacement time.
  double SetupReplacementTimes(double d, double start);
  // Replacement time, whole steps and remainder of every state (HyperIndex
  // order) for the threshold of the last SetupReplacementTimes.
  const std::vector<double>& ReplacementTimes() const { return m_T; }
  const std::vector<double>& WholeSteps() const { return m_E; }
  const std::vector<double>& Remainders() const { return m_Rm; }
  // The same as column block matrices over the states.
  HyperMatrix ReplacementTimeTable() const { return ColumnOf(m_T); }
  HyperMatrix WholeStepsTable() const { return ColumnOf(m_E); }
  HyperMatrix RemainderTable() const { return ColumnOf(m_Rm); }

  // Expected uptime within `length` from age `age` at composite covariate z:
  // the integral of R(age, z, u) over (0, length].
  double Tau(double age, double z, double length) const;
  // The same for step k (age k dt + start) of a state given by its digits.
  double Tau(int k, const char* state, double length, double dt, double start) const;

  // The initial probability of a state for threshold d.
  double GetInitDistr(const HyperIndex& state, double d) const;
  // The operating time within step k of a state and whether the unit goes
  // on in service after the step (kMin, rMin: the step and offset of the
  // minimal preventive replacement age).
  double GetRemainder(int k, const HyperIndex& state, long kMin, double rMin, bool& goesOn) const;

  // W and Q of threshold d from working age `start` to `end` (at most
  // kMaxSteps steps), from the initial distribution or, with `fromState`,
  // from `state`; `untilFailure` waits for Q to approach 1.  The replacement
  // tables must be set up for d and start.  False (W, Q untouched) without
  // a statistical model, with an inspection interval <= 0 or start >= end.
  bool WQFunctions(double& W, double& Q, double d, bool untilFailure, bool fromState, double start,
                   HyperIndex state, double end);
  // The probability of still being in service when the last WQFunctions
  // ended because it reached kMaxSteps (0 when it ended otherwise).
  double LastRunMassLeft() const { return m_massLeft; }

  // W and Q of the risk R at K (threshold R / K) read from the tables.
  double W(double R, double K) override;
  double Q(double R, double K) override;
  // Interpolation in an ascending grid of n >= 2 points: linear (extended
  // beyond both ends) or, with linear 0, the nearer point (the lower at the
  // midpoint).
  static double LinearInterpolation(double x, const double* grid, const double* values, int n, int linear);
  double CostPrev(double R) override;
  double CostFail(double R) override;
  // The decision-model parameters of the comparison and decision pages
  // (labels above values).
  std::unique_ptr<Vis2TextTable> CreateSummaryOfDecisionModelParametersTable(Vis2Tools* tools,
                                                                            double replacementValue,
                                                                            double failureValue);
  // Replays one open history of inspections at the log-threshold `level`
  // (see the comparison with the current policy) and adds it to one
  // category, or to none.
  void Info_TalvoApplied(dao::Recordset& history, DBField& workingAge, DBField& event,
                         std::vector<DBField>& covariates, const double& level, double* times,
                         std::uint16_t* counts, double startAge);
  CostAnalysisRow GetCostAnalysisRow() override;
  bool GetOptimum(double& argument, double& value) override;
  // The optimal threshold of the tables when the cost ratio is r ((C + K) /
  // C for objectives 1 and 2; the ratio of `type` for objective 5), by a
  // scan (a staircase) or continuously between cells (for graphs).
  // GetdByKMax() + 1 when running to failure is best.
  double OptimumRiskPerCostRatio(double r, HAZARD_RATIO_TYPE type) override;
  double OptimumRiskPerCostRatioG(double r, HAZARD_RATIO_TYPE type) override;

  // --- The policy plane and the sensitivity rows ---

  // The policy graph's ranges of working age and composite covariate:
  // from 0 and the smallest composite covariate to where the policy's
  // borders leave the picture (always true).
  bool GetCoordRangesTZ(double& tMin, double& zMin, double& tMax, double& zMax) override;
  // The parameter table of the cost-analysis page (objective 5: with the
  // table of costs and downtimes) and the summary of the cost analysis.
  void AddReportFITable1(Vis2Tools* tools, Vis2Column* column) override;
  void AddSummaryOfCostAnalysis(Vis2Tools* tools, Vis2Column* column) override;
  // The ranges of the cost-rate graph.
  void GetGraphFIRanges(double& xMax, double& yMax) const override;
  // The area where the unit is to be replaced at once, as a closed polygon
  // of (age, z) points appended to x and y; the number of points.
  int GetReplaceImmediatelyAreaZT(double tMin, double zMin, double tMax, double zMax, std::vector<float>& x,
                                  std::vector<float>& y);
  // The border of the area where the unit need not be replaced before the
  // next inspection, an open curve; zStar receives ln(eta d*).
  int GetDontReplaceAreaZT(double tMin, double zMin, double tMax, double zMax, std::vector<float>& x,
                           std::vector<float>& y, double& zStar);
  double FillSensitivityTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                              HAZARD_RATIO_TYPE type) override;
  double FillSensitivityCostTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                                  HAZARD_RATIO_TYPE type) override;

  // The optimal policy graph: for the point (age, z) with its decision text
  // (null: no point), for a decision's history, or for a history of ages
  // and z values.  The layout flag moves the legend and widens its steps
  // for the small drawings of the multi-unit report.  Null when the model
  // is not valid.
  using OptModel::GraphOptimumPolicyWithHistory;
  std::unique_ptr<Vis2Tools> GraphOptimumPolicyWithHistory(const draw::Size& size, std::vector<double>& ages,
                                                           std::vector<double>& zs, const char* text,
                                                           bool layout) override;
  double OptimalPolicyAt(double x, HAZARD_RATIO_TYPE type) override;
  void AddSensitivityTable1(Vis2Tools* tools, Vis2Column* column, HAZARD_RATIO_TYPE type) override;
  std::unique_ptr<Vis2Tools> GraphFailureRisk(const draw::Size& size, Decision* decision,
                                              const double* interval) override;

  // --- Report pages ---

  std::unique_ptr<Vis2Tools> ReportOptimumPolicy() override;
  // The page of the last sample decision (ReplacementDecision): its
  // expected time to replacement (shown when `calculated`), the title
  // prefixed with "prefix: " when not empty; with `risk` the failure-risk
  // graph instead of the policy graph.  Null when the model cannot report.
  std::unique_ptr<Vis2Tools> ReportSampleOptimumPolicy(double expected, const std::string& prefix, bool calculated,
                                                       bool risk);
  std::unique_ptr<Vis2Tools> ReportDecision(Decision& decision, int index, bool calculated, const PagePair* page,
                                            const PagePair* total, bool risk, const double* interval) override;

  // --- Decisions ---

  // The decision for a unit of working age `age`, composite covariate z and
  // state: 1 intervene immediately, 2 replace after timeRest, 3 don't
  // intervene; with `wantTimes` also the expected time to replacement.
  int ReplacementDecision(double age, double z, double& timeRest, int& wholeIntervals, double& expected,
                          HyperIndex state, bool wantTimes);
  // The sample decision: asks the current values (SetCurrentValuesAsker)
  // and decides; false when the model is not optimized or nothing was given.
  bool ReplacementDecision(double& expected, std::string& unitText, std::pair<bool, bool>& options);
  // Expected time to replacement from `age` in `state` for threshold d.
  double ExpectedTimeToRepl(double d, double age, const HyperIndex& state);
  // The time from now at which running on is best stopped for the optimal
  // threshold, within a little more than one inspection interval.
  double CalculateTimeRest(double age, const HyperIndex& state);
  // The optimal threshold d* (the risk level over K').
  double OptimalThreshold() const;

  void Serialize(serial::Archive& ar) override;

  // The state number of a state (HyperIndex order).
  long StateNumber(const HyperIndex& state) const;
  long StateCount() const { return static_cast<long>(m_z.size()); }

 protected:
  OptimumFigures GetOptimumFigures() override;
  bool ComparesWithCurrentPolicy() const override;
  void SetComparisonLevels(RptCostCmpParameters& params) const override;
  std::vector<std::string> ComparisonCovariates() const override;
  void ReplayHistory(dao::Recordset& history, DBField& workingAge, DBField& event, std::vector<DBField>& covariates,
                     double level, double* times, std::uint16_t* counts, double startAge) override;
  std::string ComparisonTitle() const override;
  std::unique_ptr<Vis2TextTable> ComparisonParametersTable(Vis2Tools* tools,
                                                          const RptCostCmpParameters& params) override;
  std::string ValueWithLevel(double value, double level, LevelRow row) const override;
  std::string ComparisonTableNote() const override;
  // K for objectives 1 and 2, K_eff for 5.
  double ComparisonKPrime() const;

 private:
  struct Run;
  // Keeps the step's transition matrices for the W/Q runs of one build or
  // decision (the transition model does not change meanwhile).
  class KeepRun {
   public:
    explicit KeepRun(OptModelPH& model);
    ~KeepRun();
    KeepRun(const KeepRun&) = delete;
    KeepRun& operator=(const KeepRun&) = delete;

   private:
    OptModelPH& m_model;
    bool m_owner;
  };
  std::shared_ptr<const Run> MakeRun() const;
  // Objective 5: whether replacement at failure only is best at ratio u,
  // given the ratio limit and its sign value.
  static bool RunToFailureApplies(double u, double limit, double delta, HAZARD_RATIO_TYPE type);
  // Objective 5: the totals CPO and CFO and the ratio limit with its sign
  // value for the varied ratio.
  struct RatioSetting {
    double cpo = 0, cfo = 0, delta = 0, limit = 0;
  };
  RatioSetting FiveSetting(HAZARD_RATIO_TYPE type) const;
  // The failure total CFO' at ratio u of the varied input, and its failure
  // downtime.
  double FailureTotalAt(double u, HAZARD_RATIO_TYPE type, double& tf) const;

  // Rebuilds the per-state composite covariates and the state strides.
  void PrepareStates();
  HyperMatrix ColumnOf(const std::vector<double>& values) const;
  void FromColumn(const HyperMatrix& m, std::vector<double>& values) const;
  double InitDistr(long s, double d) const;
  double Remainder(int k, long s, long kMin, double rMin, bool& goesOn) const;
  double LogPsiOf(const HyperIndex& state) const;
  // SetupReplacementTimes(d, 0) and the W/Q recursion from the initial
  // distribution over an open horizon.
  bool Evaluate(double d, double& W, double& Q);
  double KPrime() const;
  double MeanHistoryLength() const;

  double m_inspInterval = 0;
  double m_dt = 0;
  std::int32_t m_stepsPerInterval = kNoSteps;
  double m_dMin = 0;
  double m_dUpper = 0;
  std::vector<double> m_grid, m_wTable, m_qTable;
  HyperIndex m_initialState;
  HyperIndex m_maintenanceState;
  std::vector<double> m_T, m_E, m_Rm;
  std::vector<double> m_currentValues;
  double m_sampleTimeRest = 0;
  double m_currentZ = 0;
  std::int32_t m_sampleIntervals = 0;
  std::int32_t m_decisionCode = 0;
  std::string m_decisionText;
  std::int32_t m_maintEntered = 0;
  double m_maintInterval = 0;
  double m_minPrev = 0;

  // Per state: composite covariate and e^z; state strides and sizes.
  std::vector<double> m_z, m_psi;
  std::vector<char> m_sizes;
  double m_massLeft = 0;
  std::shared_ptr<const Run> m_run;
};
