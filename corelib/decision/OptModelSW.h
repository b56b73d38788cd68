#pragma once
// The decision model of a plain Weibull model (no covariates): time to
// failure Weibull(eta, beta), F(t) = 1 - exp(-(t/eta)^beta), R = 1 - F.
//
// Age policy (4): replace at failure or at age T, whichever comes first.
// A cycle lasts W(T) = integral of R over (0, T] and ends in a failure with
// probability Q(T) = F(T); the cost rate is (C + K Q) / W.  The optimal age
// solves the fixed point d = (C + K Q(T(d))) / (K W(T(d))) on the hazard
// threshold d, T(d) the age at which the hazard reaches d; at the optimum
// K d is the cost rate.
//
// Block policy (8): replace every unit at t, 2t, 3t, ... and at failures in
// between.  M(t), the expected number of failures in (0, t] (the renewal
// function), comes from the renewal equation discretised on a grid of
// h = MTTF / 200; the cost rate is (C + (C + K) M(t)) / t, so that W(t) =
// t / (M(t) + 1) and Q(t) = M(t) / (M(t) + 1).
//
// The policy value of this class is the optimal cost rate, the optimum
// argument the optimal age or interval (+infinity: replace at failure
// only).

#include <memory>
#include <string>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "corelib/decision/OptModel.h"

class OptModelSW : public OptModel {
  DECLARE_SERIAL(OptModelSW)

 public:
  // Grid size of the renewal tables.
  static constexpr int kRenewalGrid = 1000;
  // Most steps of the threshold iterations.
  static constexpr int kMaxIterations = 10000;

  explicit OptModelSW(unsigned char version = 3);
  ~OptModelSW() override;

  bool Create() override;
  // The age at which the hazard reaches d / s.
  double T(double d, double s) const;
  // Cycle length and probability of ending in failure when replacing at
  // age (interval) t.
  double WOfTime(double t) const;
  double QOfTime(double t) const;
  // W and Q at T(d, s).
  double W(double d, double s) override { return WOfTime(T(d, s)); }
  double Q(double d, double s) override { return QOfTime(T(d, s)); }
  // The parts of the cost rate at age (interval) t.
  double CostPrev(double t) override;
  double CostFail(double t) override;
  bool GetOptimum(double& argument, double& value) override;
  // The optimal threshold for the cost ratio x of `type`.
  double OptimumRiskPerCostRatio(double x, HAZARD_RATIO_TYPE type) override;
  double OptimumRiskPerCostRatioG(double, HAZARD_RATIO_TYPE) override { return 0; }
  // phi / (failureTotal - CPO - (failureDowntime - Tp) phi): the threshold
  // of the cost rate phi of objective 5.
  double gInv(double phi, double failureTotal, double failureDowntime) const;

  // The decision for a unit of working age `age` (asked, with the
  // inspection interval, when both are +infinity): remaining = T* - age;
  // 3 "Don't intervene." with the probability of failing before T*, or 1
  // "Intervene immediately." with +infinity.  False when the dialog is
  // cancelled.
  bool ReplacementDecision(double& age, double& inspectionInterval, double& remaining, double& failureProbability,
                           std::string& text, int& code, std::string* unitText = nullptr,
                           std::pair<bool, bool>* options = nullptr);

  // The cost-function graph runs to 3 T* (3 MTTF when replacing at
  // failure only is best).
  void GetGraphFIRanges(double& xMax, double& yMax) const override;

  // The sensitivity graphs: the optimal age (interval) at ratio x, W and
  // Q of the policy optimal at ratio r, and the ratio axis's lower end.
  double OptimalPolicyAt(double x, HAZARD_RATIO_TYPE type) override;
  void OptimalWQ(double r, HAZARD_RATIO_TYPE type, double& W, double& Q) override;
  double SensitivityLowerRatio(HAZARD_RATIO_TYPE type, double& delta) const override;

  // The policy graph's y axis carries no values: 0, 0, 1, 1.
  bool GetCoordRangesTZ(double& tMin, double& zMin, double& tMax, double& zMax) override;

  // The optimal policy graph: bands of working age before and after the
  // optimal age, with a unit's age and decision text.  The history form
  // drops the first point of the vectors it is given (a plain Weibull
  // decision's history (0, 1), (age, 1) keeps one point at the unit's age,
  // at half height).
  using OptModel::GraphOptimumPolicyWithHistory;
  std::unique_ptr<Vis2Tools> GraphOptimumPolicyWithHistory(const draw::Size& size, std::vector<double>& ages,
                                                           std::vector<double>& ys, const char* text,
                                                           bool layout) override;
  std::unique_ptr<Vis2Tools> GraphFailureRisk(const draw::Size& size, Decision* decision,
                                              const double* interval) override;

  // --- Report pages ---

  std::unique_ptr<Vis2Tools> ReportOptimumPolicy() override;
  // The page of a sample decision at the working age of the last
  // ReplacementDecision: inspection interval (+infinity: none), remaining
  // age to replacement, probability of failing before it (+infinity: none),
  // the decision text, the title prefix ("prefix: " when not empty); with
  // `risk` the failure probabilities within one and two intervals and the
  // failure-risk graph.  Null unless the policy is age or block and the
  // model is valid and optimised.
  std::unique_ptr<Vis2Tools> ReportSampleDecision(double interval, double remaining, double probability,
                                                  const std::string& text, const std::string& prefix, bool risk);
  // The interval points to the inspection interval (may be null; a risk
  // page needs it); the calculated flag is not used.
  std::unique_ptr<Vis2Tools> ReportDecision(Decision& decision, int index, bool calculated, const PagePair* page,
                                            const PagePair* total, bool risk, const double* interval) override;

  // --- Block policy ---

  void BlockCreate();
  void BlockFIOpt();
  // The optimal block interval for cost ratio x; the largest double when
  // block replacement does not pay.
  double OptimumBlockIntervalPerCostRatio(double x) const;
  double M(double t) const;
  double MPrim(double t) const;
  void FunctionM(int n, double h);
  void FunctionMPrim(int n, double h);
  double FunctionF(double t) const;
  double FunctionFPrim(double t) const;
  // Block replacement pays only for a cost ratio (C + K) / C above it.
  double MinCostRatio() const { return m_minCostRatio; }
  double GridStep() const { return m_h; }
  int GridSize() const { return m_n; }

  void Serialize(serial::Archive& ar) override;

  // Whether the policy replaces preventively at all: shape above 1 and,
  // for the block policy, a finite optimal interval.  Otherwise replacing
  // at failure only is best (or, objective 5 with T* = 0, not operating).
  bool HasOptimalReplacement() const { return m_beta > 1 && m_optimumArg < 1e100; }
  // W, Q and the cost parts are taken at the optimal age or interval T*
  // itself.
  CostAnalysisRow GetCostAnalysisRow() override;

  // --- Report tables ---

  // The parameter table of the cost-analysis page (objective 5: also the
  // caption and table of costs and downtimes), appended to `column`.
  void AddReportFITable1(Vis2Tools* tools, Vis2Column* column) override;
  // The summary of the cost analysis: the optimal policy against
  // replacement at failure only and the saving, in a nested column.
  void AddSummaryOfCostAnalysis(Vis2Tools* tools, Vis2Column* column) override;
  // The parameter table at the top of the sensitivity pages.
  virtual void AddSensitivityTable1(Vis2Tools* tools, Vis2Column* column, HAZARD_RATIO_TYPE type);
  // Column 1's heading and rows 1 to n of the policy and the cost
  // sensitivity tables for the ratios `ratios` (x the model's own); the
  // ratio limit for objective 5, -infinity otherwise.  Cells the model
  // cannot define stay empty (SensitivityCellsUndefined).
  virtual double FillSensitivityTable(Vis2TextTable* table, std::vector<double>& ratios, double x, int n,
                                      HAZARD_RATIO_TYPE type);
  virtual double FillSensitivityCostTable(Vis2TextTable* table, std::vector<double>& ratios, double x, int n,
                                          HAZARD_RATIO_TYPE type);
  // The decision-model parameters of the comparison and decision pages:
  // labels above values (objectives 1, 2), or a label/value table for
  // objective 5 with the inspection interval when one is given.
  std::unique_ptr<Vis2TextTable> CreateSummaryOfDecisionModelParametersTable(Vis2Tools* tools,
                                                                            double replacementValue,
                                                                            double failureValue,
                                                                            const double* inspectionInterval);

  // --- Comparison with the current policy ---

  // Replays one open history of events at one policy level (a replacement
  // age): replaced at r = max(level, startAge) when the history lasts that
  // long (category 0, 1, 2 by its end EF, ES, *ES or none), else failed (6)
  // or undecided (7, 8) at its end.
  void Info_TalvoApplied(dao::Recordset& history, DBField& workingAge, DBField& event, const double& level,
                         double* times, std::uint16_t* counts, double startAge);

 protected:
  // Objective 5 from the closed forms of W and Q at age (interval) x.
  void CostAndAvailabilityAt(double x, double cfo, double cpo, double kEff, double& failure, double& total,
                             double& availability) override;
  OptimumFigures GetOptimumFigures() override;
  bool ComparesWithCurrentPolicy() const override;
  void SetComparisonLevels(RptCostCmpParameters& params) const override;
  bool ComparesEventHistories() const override { return true; }
  void ReplayHistory(dao::Recordset& history, DBField& workingAge, DBField& event, std::vector<DBField>& covariates,
                     double level, double* times, std::uint16_t* counts, double startAge) override;
  std::string ComparisonTitle() const override;
  std::unique_ptr<Vis2TextTable> ComparisonParametersTable(Vis2Tools* tools,
                                                          const RptCostCmpParameters& params) override;
  std::string ValueWithLevel(double value, double level, LevelRow row) const override;
  std::string ComparisonTableNote() const override;

 private:
  // The figures of the optimum for the summary tables: the policy value
  // phi, LimesFI, T*, and W, Q, the preventive and the failure cost parts
  // at T* itself.
  struct Figures {
    double phi, L, T, W, Q, P, F;
  };
  Figures SummaryFigures();
  // Q and W of the policy that is optimal at the cost ratio x (age or
  // block, as the model's policy); true, with Q = 1 and W = MTTF, when that
  // policy replaces at failure only.
  bool OptimalPolicyQW(double x, HAZARD_RATIO_TYPE kind, double& q, double& w);
  // The heading of column 1 and the ratios of column 0 (the model's own
  // starred: within 1e-10, or exactly with `exactMatch`).
  void SensitivityHeading(Vis2TextTable* table, const std::vector<double>& ratios, double x, int n,
                          bool exactMatch) const;
  // Objective 5: whether replacing at failure only is optimal at ratio v.
  static bool FailureOnlyRegion(double v, double L, double sign, HAZARD_RATIO_TYPE kind);

  // The iteration d <- next(d) from d0 with the stopping rule of the age
  // policy; false (after a message) when it cannot go on.
  template <class Next>
  bool Iterate(double& d, Next next) const;
  // 1/2 exp(lnG(1 + 2/beta) - 2 lnG(1 + 1/beta)): the constant of the
  // asymptote M(t) ~ t / MTTF - 1 + this.
  double RenewalConstant() const;
  // F((k + 1/2) h) for k = 1..n-1 (index 0 unused).
  std::vector<double> MidpointF(int n, double h) const;

  std::vector<double> m_M, m_MPrim;
  double m_h = 0;
  int m_n = 0;
  double m_minCostRatio = 0;
  // The threshold iterations stay silent (the sensitivity tables show what
  // they cannot define as empty cells).
  bool m_quietSteps = false;
};
