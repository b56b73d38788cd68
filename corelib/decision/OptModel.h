#pragma once
// The decision model base: what the proportional-hazards policy (OptModelPH)
// and the plain Weibull policies (OptModelSW) share.
//
// A decision model belongs to one model document, which makes it for its
// statistical model, binds it (SetStatModel, SetDocument) and destroys it.
// It holds the objective, the cost and downtime inputs, the derived values
// (mean time to failure, the cost rate of running to failure, the optimum),
// the report texts and units, and copies of the Weibull scale eta and shape
// beta of the statistical model it is bound to.
//
// Objectives (DecModelType):
//   1 basic cost: minimise (C + K Q) / W per unit time, C the preventive
//     replacement cost, C + K the cost of a failure replacement;
//   2 basic availability: the same with C the preventive downtime and K the
//     extra downtime of a failure; the optimum is downtime per operating
//     time, shown as the availability 100 / (1 + value) %;
//   5 cost and availability: fixed costs Cp, Cf, downtimes Tp, Tf and
//     downtime costs per time unit Ap, Af; CPO = Cp + Ap Tp and
//     CFO = Cf + Af Tf are the totals of a preventive and of a failure
//     replacement, and the cost rate is
//       (CPO + (CFO - CPO) Q) / (W + Tp + (Tf - Tp) Q);
//   6 availability and cost: read from stored records and named in reports,
//     never optimised.
// W is the expected time to replacement and Q the probability that the
// replacement is a failure, both for a policy parameter (a hazard
// threshold, an age or an interval).
//
// +infinity means "not set" or, for an optimum argument, that replacement at
// failure only is best.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/Geometry.h"
#include "platform/serial/Object.h"

class DBField;
class DecReport;
class Decision;
class DispSurvivalDescriptor;
class StatModel;
class TLDataBase0;
class OptModel;
class Vis2Graph;
class Vis2Column;
class Vis2TextTable;
class Vis2Tools;
namespace dao {
class Recordset;
}  // namespace dao

enum DecModelType : unsigned char {
  DMT_NONE = 0,
  DMT_BASIC_COST = 1,
  DMT_BASIC_AVAILABILITY = 2,
  DMT_COST_AND_AVAILABILITY = 5,
  DMT_AVAILABILITY_AND_COST = 6,
};

enum AGE_BASED_POLICY : unsigned char {
  PHM_POLICY = 0,          // the proportional-hazards model
  AGE_REPLACEMENT = 4,     // plain Weibull, replace at a fixed age
  BLOCK_REPLACEMENT = 8,   // plain Weibull, replace at fixed intervals
};

// The ratio that the sensitivity analyses of objective 5 vary; objectives
// 1 and 2 pass HRT_NONE and vary (C + K) / C.
enum HAZARD_RATIO_TYPE {
  HRT_NONE = 0,
  HRT_FIXED_COST = 1,     // Cf / Cp
  HRT_DOWNTIME = 2,       // Tf / Tp
  HRT_DOWNTIME_COST = 3,  // Af / Ap
};

// What the decision models and the per-unit decisions need of the model
// document that owns them.  The model document implements it and binds
// its decision model to it (OptModel::SetDocument).
class DecisionDocument {
 public:
  virtual ~DecisionDocument() = default;
  virtual TLDataBase0* GetDataBase() const = 0;
  virtual std::string GetModelName() const = 0;
  virtual std::string GetSubmodelName() const = 0;
  // The document's decision model (null when none).
  virtual OptModel* GetOptModel() const = 0;
  // Writes the whole model record to its database row.
  virtual void Save() = 0;
  // Builds the last-history tables LH_Events and (with `inspections`)
  // LH_Inspections of unit `ident` for this model and submodel: history
  // `historyNumber`, -1 for the last one; `announce` names the tables as
  // they are built.  False after the data layer's own message.
  virtual bool CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                                       bool inspections) = 0;
  // The rows of last-history table `table` (LH_Events or LH_Inspections)
  // that the decision of unit `ident` reads once its tables are built:
  // those that meet the optional SQL condition `filter` (user text), in
  // the order of the ORDER BY list `order`.  By default a recordset on the
  // table, which holds that unit's rows; throws dao::Exception.
  virtual std::unique_ptr<dao::Recordset> OpenLastHistory(const std::string& ident, const char* table,
                                                          const char* filter, const char* order);
};

// The warning limits of one input covariate of a decision (GetLimits): the
// limit values ascending (+infinity for a cell without a number) and the
// label of each ("" when the cell had none).
struct structLimits {
  std::vector<double> limits;
  std::vector<std::string> labels;
};

class OptModel : public serial::Object {
  DECLARE_DYNAMIC(OptModel)

 public:
  // A point of a curve, x then y (the graphs take them as the graphics
  // library's Dim2 of the same layout).
  struct Dim2 {
    double x = 0;
    double y = 0;
  };

  // The working record of the comparison with the current policy (one row
  // per policy level, 101 levels, the model's own level 50).  Per level the
  // outcome categories 0 to 8 of a replayed history:
  //   0, 1, 2  replaced by the policy, the history ending EF, ES, *ES;
  //   3, 4, 5  (proportional hazards) replaced with an inspection still to
  //            come, the history ending EF, ES, *ES;
  //   6        failed before the policy replaced;
  //   7, 8     undecided: the history ended ES or *ES before the policy
  //            replaced.
  struct RptCostCmpParameters {
    explicit RptCostCmpParameters(const OptModel& model);
    // Current practice: operating time and count of the histories that
    // really ended EF, ES and *ES.
    std::vector<double> totals = std::vector<double>(3, 0.0);
    // Per level and category: the summed ages and the count.
    std::vector<std::vector<double>> rows = std::vector<std::vector<double>>(101, std::vector<double>(9, 0.0));
    std::vector<std::uint16_t> counts = std::vector<std::uint16_t>(3, 0);
    std::vector<std::vector<std::uint16_t>> rowCounts =
        std::vector<std::vector<std::uint16_t>>(101, std::vector<std::uint16_t>(9, 0));
    std::vector<double> levels = std::vector<double>(101, 0.0);
    // Written by the events table: the method-A operating time and
    // preventive count of level 50, the sample size, and the best rates and
    // their levels (method A counts the undecided histories as preventive
    // replacements, method B leaves them out).
    double levelTime = 0;
    double bestRateA = 0;
    double bestRateB = 0;
    std::uint16_t preventiveCount = 0;
    std::uint16_t levelA = 50;
    std::uint16_t sampleSize = 0;
    std::uint16_t levelB = 50;
    std::uint16_t ownLevel = 50;
    // Whether a table of the page left a cell empty (not defined).
    bool undefinedCells = false;
    // C, K and C + K for objectives 1 and 2; CPO, K_eff and CFO for 5.
    double preventiveCost = 0;
    double extraFailureCost = 0;
    double failureCost = 0;
  };

  ~OptModel() override = default;

  // --- Inputs and results ---

  double GetReplCost() const { return m_C; }
  void SetReplCost(double c) { m_C = c; }
  double GetFailureCost() const { return m_K; }
  void SetFailureCost(double k) { m_K = k; }
  double GetCp() const { return m_Cp; }
  double GetCf() const { return m_Cf; }
  double GetTp() const { return m_Tp; }
  double GetTf() const { return m_Tf; }
  double GetAp() const { return m_Ap; }
  double GetAf() const { return m_Af; }
  // The inputs of objective 5.
  void SetCostAndDowntime(double cp, double cf, double tp, double tf, double ap, double af);
  DecModelType GetStrategy() const { return m_objective; }
  void SetStrategy(DecModelType objective) { m_objective = objective; }
  AGE_BASED_POLICY AgeBasedPolicy() const { return m_policy; }
  void SetAgeBasedPolicy(AGE_BASED_POLICY policy) { m_policy = policy; }
  double GetTolerance() const { return m_tolerance; }

  double GetMeanTimeToFailure() const { return m_mttf; }
  double LimesFI() const { return m_limesFI; }
  double GetPolicyValue() const { return m_policyValue; }
  double GetoptimumArg() const { return m_optimumArg; }
  double GetoptimumFi() const { return m_optimumFi; }

  double GetAlpha() const { return m_eta; }
  double GetBeta() const { return m_beta; }
  unsigned char GetVersion() const { return m_version; }
  StatModel* GetStatModel() const { return m_statModel; }
  DecisionDocument* GetDocument() const { return m_document; }
  void SetDocument(DecisionDocument* document) { m_document = document; }

  std::string GetCostUnit() const { return m_costUnit; }
  std::string GettimeUnit() const { return m_timeUnit; }
  const std::string& GetProjectTitle() const { return m_projectTitle; }
  const std::string& GetModelName() const { return m_modelName; }
  const std::string& GetDescription() const { return m_description; }
  // The first four are assigned; the cost unit only when it is not null.
  void SetTexts(const char* projectTitle, const char* modelName, const char* description, const char* timeUnit,
                const char* costUnit = nullptr);

  bool Changed() const { return m_changed; }
  // With `changed` true also marks the statistical model changed (which
  // marks its document modified).
  void SetChanged(bool changed);
  void Invalidate() { m_valid = false; }
  bool GeneralDataSet() const { return m_generalData; }
  void SetGeneralData(bool set) { m_generalData = set; }
  // The working age entered for the sample decision; +infinity when none.
  double GetSampleWorkingAge() const { return m_sampleWorkingAge; }
  void SetSampleWorkingAge(double age) { m_sampleWorkingAge = age; }

  // Binds the statistical model and copies its eta and beta.
  virtual void SetStatModel(StatModel* model);

  // --- The interface of both policies ---

  virtual void SetInspInterval(double) {}
  virtual double GetInspInterval() const { return 0; }
  // The parameter dialog of the model kind; true when confirmed.  The
  // dialogs live with the windows, which install them (SetParameterEditor);
  // false when none is installed.
  virtual bool EditGeneralData();
  // Builds the policy: the optimum and the tables; true on success.
  virtual bool Create() = 0;
  // Asks the owning document to save itself (nothing when none is bound).
  virtual void Save();
  // W and Q of the policy parameter R / K.
  virtual double W(double R, double K) = 0;
  virtual double Q(double R, double K) = 0;
  // The optimum argument and the objective value to show (objective 2 as
  // the availability in per cent); false when the model is not valid.
  virtual bool GetOptimum(double& argument, double& value) = 0;
  // The preventive and the failure part of the cost rate at R.
  virtual double CostPrev(double R) = 0;
  virtual double CostFail(double R) = 0;
  // The optimal policy parameter when the varied cost ratio is r.
  virtual double OptimumRiskPerCostRatio(double r, HAZARD_RATIO_TYPE type) = 0;
  virtual double OptimumRiskPerCostRatioG(double r, HAZARD_RATIO_TYPE type) = 0;

  // --- Sensitivity to one cost ratio ---

  // The ratios of the sensitivity tables for the upper end `xmax` of the
  // graph's ratio axis: up to 14 grid values of step 1, 2 or 5 times a
  // power of ten, and the current ratio between them (not within a
  // thousandth of a step of a grid value).  `costTable` picks the cost
  // table's list for objective 5.  Empty for other objectives.
  std::vector<double> SensitivityRatios(double xmax, HAZARD_RATIO_TYPE type, bool costTable) const;
  // The step of the ratio grid for the axis end x (see SensitivityRatios).
  static double RatioGridStep(double x);
  // The data rows (and column 1's header) of the policy and the cost
  // sensitivity tables for `m` ratios; the ratio limit used (+infinity for
  // objectives 1 and 2).
  virtual double FillSensitivityTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                                      HAZARD_RATIO_TYPE type);
  virtual double FillSensitivityCostTable(Vis2TextTable* table, std::vector<double>& ratios, double v, int m,
                                          HAZARD_RATIO_TYPE type);
  // The policy and the cost sensitivity tables for the upper end `xmax`
  // of the graph's ratio axis (objective 5: with their footnote), appended
  // to `column`; nothing for an objective other than 1, 2 or 5.
  void AddSensitivityTable(Vis2Tools* tools, Vis2Column* column, double xmax, HAZARD_RATIO_TYPE type);
  virtual void AddSensitivityCostTable(Vis2Tools* tools, Vis2Column* column, double xmax, HAZARD_RATIO_TYPE type);
  // The policy sensitivity graph (xmax receives the end of its ratio
  // axis): the optimal policy (hazard level, replacement age or interval)
  // over the varied ratio; and the page of the policy sensitivity
  // analysis.  Null when the model is not valid.
  std::unique_ptr<Vis2Tools> GraphSensitivity(const draw::Size& size, double& xmax, HAZARD_RATIO_TYPE type);
  std::unique_ptr<Vis2Tools> GraphSensitivity(const draw::Size& size, HAZARD_RATIO_TYPE type);
  std::unique_ptr<Vis2Tools> ReportSensitivity(HAZARD_RATIO_TYPE type);
  // The cost sensitivity graph (xmax as above): over the varied ratio x,
  // the optimal cost (availability) at x against the model's own, and the
  // cost of keeping the model's optimal policy at x against the optimum at
  // x, both in per cent; and its page with the cost sensitivity table.
  // Null when the model is not valid.
  std::unique_ptr<Vis2Tools> GraphSensitivityCost(const draw::Size& size, double& xmax, HAZARD_RATIO_TYPE type);
  std::unique_ptr<Vis2Tools> GraphSensitivityCost(const draw::Size& size, HAZARD_RATIO_TYPE type);
  std::unique_ptr<Vis2Tools> ReportSensitivityCost(HAZARD_RATIO_TYPE type);
  // The policy the sensitivity graph draws at ratio x: the optimal hazard
  // level, replacement age or block interval (above 1e100: replacing at
  // failure only).
  virtual double OptimalPolicyAt(double x, HAZARD_RATIO_TYPE type);
  // W and Q (with K = 1) of the policy optimal at ratio r.
  virtual void OptimalWQ(double r, HAZARD_RATIO_TYPE type, double& W, double& Q);
  // The lower end of the sensitivity graphs' ratio axis: 1, the ratio
  // limit of objective 5 (with its sign value), or the smallest ratio at
  // which block replacement pays.
  virtual double SensitivityLowerRatio(HAZARD_RATIO_TYPE type, double& delta) const;
  // The model's parameter table at the top of the sensitivity pages.
  virtual void AddSensitivityTable1(Vis2Tools* tools, Vis2Column* column, HAZARD_RATIO_TYPE type);
  // Completes the footnote of objective 5 (begun with the varied input's
  // name) with the ratio limit or what does not apply.
  void CompleteSensitivityTableFootnote(std::string& note, double limit, double delta, HAZARD_RATIO_TYPE type) const;
  // Whether this is a plain Weibull policy of shape at most 1 (replacement
  // at failure only or not operating at all).
  bool PlainWeibullNoWearOut() const { return m_policy != PHM_POLICY && m_beta <= 1; }

  // The ranges of the policy graph in the plane of working age and the
  // y quantity of the model; false when the model has none.
  virtual bool GetCoordRangesTZ(double& tMin, double& zMin, double& tMax, double& zMax);

  // --- Failure risk ---

  // The failure-risk graph of a unit's last history (the decision), or of
  // the last sample decision without one; the plain Weibull model needs the
  // inspection interval.  Null when the model is not valid or has nothing
  // to show.
  virtual std::unique_ptr<Vis2Tools> GraphFailureRisk(const draw::Size& size, Decision* decision,
                                                      const double* interval);
  // The plain Weibull policy as the graphs' bottom line.
  std::string PolicyLine() const;
  // The optimal policy graph for the point (age, y) with its decision text
  // (null: no point), or for a decision's history; the model's history
  // form draws it.  The layout flag moves the legend and widens its steps
  // for the small drawings of the multi-unit report.  Null when the model
  // is not valid.
  std::unique_ptr<Vis2Tools> GraphOptimumPolicy(const draw::Size& size, double age, double y, const char* text);
  std::unique_ptr<Vis2Tools> GraphOptimumPolicyWithHistory(const draw::Size& size, Decision& decision, bool layout);
  virtual std::unique_ptr<Vis2Tools> GraphOptimumPolicyWithHistory(const draw::Size& size, std::vector<double>& ages,
                                                                   std::vector<double>& ys, const char* text,
                                                                   bool layout);
  // Registers the symbol of the history points of the policy graphs.
  static int RegisterHistorySymbol(Vis2Tools* tools);

  // For every point (age, z): 100 (1 - R(age, z, interval)) and 100 (1 -
  // R(age, z, 2 interval)), the probabilities in per cent of failing within
  // one and within two intervals.
  void FailureRiskValues(const std::vector<double>& ages, const std::vector<double>& z, double interval,
                         std::vector<double>& oneInterval, std::vector<double>& twoIntervals) const;

  // CostPrev(d) + CostFail(d).
  double Cost(double d) { return CostPrev(d) + CostFail(d); }
  // The preventive and failure parts of a cost rate for a replacement cost
  // c, capped at 10 LimesFI (where the preventive part is capped the
  // failure part is 0).
  virtual double CostPrevCA(double x, double c, double k);
  virtual double CostFailCA(double x, double c, double k);

  // The totals of objective 5: CFO and CPO through the pointers (either
  // may be null); with `withK` returns K_eff = ((MTTF + Tp) CFO -
  // (Tf + MTTF) CPO) / MTTF, else +infinity.
  double GetCAK(double* cfo, double* cpo, bool withK) const;

  // --- Conditional reliability ---

  // Reliability over (t0, t0 + length], t0 = k step + offset, with the
  // covariate score LogPsi(state) of the statistical model.
  double R(int k, const char* state, double length, double step, double offset) const;
  // Reliability over (a, a + length] with the log covariate score logPsi:
  // exp(-e^logPsi ((a + length)^beta - a^beta) / eta^beta); 1 for length
  // <= 0, 0 once the cumulative hazard's log reaches 5.5.
  double R(double a, double logPsi, double length) const;

  // Plain Weibull (covariate score 0) after working age a:
  // the mean remaining useful life (x) and its standard deviation (y);
  Dim2 Cal_RULandStdDev4SW(double a) const;
  // the conditional probability of failure at round ages over the next
  // `interval` (at most 21 points, the first (a, 0), the last at a + interval);
  std::vector<Dim2> Cal_CPFtable_Values4SW(double a, double interval) const;
  // the 7 rows of the equal-tails (table A: level, interval) and
  // mean-centred (table B: mean +- k sd, interval, probability) intervals
  // of the time to failure; the caller sizes both tables to 7 rows.
  void ProbabilityIntervals4SW(const double& a, const Dim2& rul,
                               std::vector<std::vector<std::string>>& tableA,
                               std::vector<std::vector<std::string>>& tableB, bool percent) const;
  // the points of the conditional density graph: 101 points from a on,
  // y the density times Density_A(a) (see the graph for a = 0).
  std::vector<Dim2> CndDensityPoints4SW(double a) const;
  // the points of the conditional distribution graph: 20 points from
  // (a, 0), interval / 19 apart.
  std::vector<Dim2> CndDistributionPoints4SW(double a, double interval) const;
  // The spacing of the ages of a probability-of-failure table for spacing g
  // (a window / 19): below 1 cut down to its first significant digit
  // (0.0372 -> 0.03), else rounded to half of its digits (1234.5 -> 1200,
  // 57 -> 60, 7.2 -> 7).
  static double RoundSpacing(double g);
  // The further working age after a within which the plain Weibull model
  // fails with probability 199/200.
  double Density_A(double a) const;
  // Whether the density graph from age a leaves out its first point: from
  // age 0 with shape at most 1, where the density starts infinite (or at
  // its highest), the curve starts where the scaled density is 1.
  bool CndDensityCut4SW(double a) const { return a == 0 && m_beta <= 1; }

  // The drawings of these quantities (each a new drawing the caller owns):
  // the conditional distribution graph over `interval` from age a and the
  // conditional density graph (`wide` places the labels for a wider left
  // margin); the report pages of the conditional reliability over the
  // descriptor's observation interval from its working age (with the
  // remaining useful life unless rulSwitch is +infinity) and of the
  // conditional density with its probability intervals.  The counters show
  // in the heading when both are given, after `label`.
  std::unique_ptr<Vis2Tools> GraphCndDistriFun4SW(const draw::Size& size, double a, double interval, bool wide);
  std::unique_ptr<Vis2Tools> GraphCndDensity4SW(const draw::Size& size, double a, const char* timeUnit, bool wide);
  std::unique_ptr<Vis2Tools> ReportCndReliability4SW(const DispSurvivalDescriptor& descriptor, double rulSwitch,
                                                     const std::pair<int, int>* unitCounter,
                                                     const std::pair<int, int>* totalCounter, const char* label);
  std::unique_ptr<Vis2Tools> ReportCndDensity4SW(double a, const char* timeUnit, const std::pair<int, int>* unitCounter,
                                                 const std::pair<int, int>* totalCounter, const char* label);

  // --- Sensitivity ---

  // The model's own ratio: (C + K) / C for objectives 1 and 2; Cf / Cp,
  // Tf / Tp or Af / Ap for objective 5 with `type` 1, 2, 3; +infinity
  // otherwise.
  double GetOptRatio(HAZARD_RATIO_TYPE type) const;
  // Sets the one failure value that ratio r implies (type 1 cf = Cp r,
  // 2 tf = Tp r, 3 af = Ap r) and leaves the others.
  void GetFailureValue(double r, double& cf, double& tf, double& af, HAZARD_RATIO_TYPE type) const;
  // Objective 5: the value of the varied ratio at which a preventive and a
  // failure replacement cost the same per unit time (never below 0), for
  // the preventive total `cpo`.  Type 2 also sets `sign`, which tells on
  // which side of the limit preventive replacement pays; other types leave
  // it.  0 for types other than 1 to 3.
  double TempRatioLimit(double cpo, double& sign, HAZARD_RATIO_TYPE type) const;
  // The inputs of objective 5 as a 5 x 3 table (heading, preventive and
  // failure replacement) styled with the report tools of `tools`; the
  // failure values of the ratio `varied` (1 Cf, 2 Tf, 3 Af) and the
  // failure total read "Variable".
  std::unique_ptr<Vis2TextTable> CreateCostAndDowntimeParametersTable(Vis2Tools* tools,
                                                                      HAZARD_RATIO_TYPE varied) const;
  // Whether the last filled sensitivity table left cells empty because
  // the model could not define them (the table then needs its note).
  bool SensitivityCellsUndefined() const { return m_undefinedCells; }

  // --- Comparison with the current maintenance policy ---

  // Replays the selected histories of `table` (history historyNumbers[i]
  // of unit idents[i], from working age startAges[i] on) under 101 policy
  // levels around the model's optimum and adds the comparison page to
  // `drawing` (when given); returns a new drawing of the same page.  Null
  // when the model does not take part, the user cancels, or the histories
  // cannot be read (after a message).  The wait cursor shows while it runs.
  virtual std::unique_ptr<Vis2Tools> ReportCostComparison(Vis2Tools* drawing, const char* table,
                                                          const std::vector<std::string>& idents,
                                                          const std::vector<std::string>& historyNumbers,
                                                          const std::vector<double>& startAges);
  // The dialog in which the user reviews the selected histories before a
  // comparison, installed by the windows: false on Cancel; it may name
  // another table to compare.  Without one the comparison goes on.
  using HistoryEditor = bool (*)(OptModel& model, std::string& table);
  static HistoryEditor SetHistoryEditor(HistoryEditor editor);

  // --- The modelling database ---

  // Makes sure that table CostAnalysis exists in the document's database,
  // creating it (and announcing the new table) when it does not; false
  // after a message when it cannot be created, or when no database is
  // bound.
  bool IsCostAnalysisReadly();
  // Writes the model's row of CostAnalysis: the row of the document's model
  // and submodel, edited when there is one, added otherwise.  Database
  // errors reach the caller; the row is then not written.
  virtual void UpDateCostAnalysisTable();
  // The values of the model's CostAnalysis row.
  struct CostAnalysisRow {
    double minPrevTime = 0;
    double maintIntvl = -std::numeric_limits<double>::infinity();
    double AC = 0, ACP = 0, PerACP = 0, ACF = 0, PerACF = 0, PerPR = 0, PerFR = 0, ETBR = 0;
    // Null when not a number (the proportional-hazards model).
    double swMinInspIntervl = std::numeric_limits<double>::quiet_NaN();
    // Sets the shares of the cost parts in AC, the shares of preventive and
    // failure replacements and ETBR for an expected cycle w that ends in a
    // failure with probability q.
    void Complete(double w, double q);
  };
  virtual CostAnalysisRow GetCostAnalysisRow() = 0;
  // Fills limits[i] (the caller gives one entry per input covariate) with
  // the warning limits of input covariate i of the decision, read from the
  // WarnLimit1, WarnLimit2, ... fields of VarDescription (up to the first
  // number without a field): ascending, a cell holding only a label before
  // an empty one.  A covariate without a row in VarDescription gets no
  // limits, whether some, all or none of them have rows.  Database errors
  // reach the caller.
  static bool GetLimits(Decision* decision, structLimits* limits);
  // --- Report tools (every report page and graph is a drawing of the
  // graphics library built from tools registered by name) ---

  // The tools in the order of registration; Tool() gives the index that
  // the drawing last given to RegisterGraphTools answered for each.
  enum ReportTool : int {
    kPenBlueDash, kPenRedLine1, kPenLinesInside, kPenDashDot, kPenDash4, kPenTableLines,
    kColorSectionHeading, kColorPreventiveArea, kColorFailureArea, kColorMinReplacementArea,
    kColorTextRectangles, kColorLegendRectangle, kColorTableHeading,
    kFontSectionHeading, kFontSectionHeadingS, kFontAxisLabels, kFontSoftwareTitle, kFontProjectTitle,
    kFontReportTitle, kFontUnit, kFontParametersTitles, kFontParametersTitlesS, kFontParametersValues,
    kFontParametersValuesS, kFontTableHeadings, kFontTableValues, kFontNote,
    kReportToolCount
  };
  // The report sizes (fields of the model) in their order.
  enum ReportSize : int {
    kBaseUnit, kAxisLabelSize, kProjectTitleSize, kReportTitleSize, kUnitLineSize, kParameterSize,
    kTableSize, kNoteSize
  };
  // With s = min(width / 5000, height / 4000): the base unit trunc(100 s)
  // and the axis-label size trunc(120 s), the other sizes fixed; then
  // registers the tools on `tools` (a name it has already keeps its tool).
  void RegisterGraphTools(Vis2Tools* tools, const draw::Size& size);
  int Tool(ReportTool tool) const { return m_tools[tool]; }
  int ReportSizeOf(ReportSize size) const { return m_reportSizes[size]; }
  float ScaleX() const { return m_scaleX; }
  float ScaleY() const { return m_scaleY; }
  float Scale() const { return m_scale; }

  // (number, count) of a page of a paged report; reports may run past 255
  // pages.
  using PagePair = std::pair<int, int>;
  // Appends the standard heading of a report page to `column` (the tools
  // registered on `tools` first): the project bar (with
  // " label: page / pages  (Total: n / N)  " when both pairs are given, the
  // label being the title before its first ": "), the software line with
  // the current time, the title, and the model line.
  void AddStandardReportHeading(Vis2Tools* tools, Vis2Column* column, const char* title,
                                const PagePair* page = nullptr, const PagePair* total = nullptr);
  // The heading of the integrated-model decision report: the
  // "Integrated Model Cost Analysis" bar (with
  // "label: unit / units  (Total: n / N)  " when `paged` and all four
  // numbers and the label are given), the software line, the report title
  // and the line naming the integrated model and its base model (the model
  // name up to its first "_CMOD_" from the second character on, the whole
  // name when it has none).  Paged, the heading spans the report page
  // width (8000 when none is set).
  void AddStandardReportHeading(const std::string& integratedModel, const std::string& modelName,
                                Vis2Tools* tools, Vis2Column* column, bool paged, const int* unitNo,
                                const int* unitCount, const int* totalNo, const int* totalCount, const char* label);
  // --- Report pages of a policy and of one unit's decision ---

  // The optimal-policy page: cost-analysis table, policy graph, cost
  // summary; null when the model is not valid or its kind has no policy.
  virtual std::unique_ptr<Vis2Tools> ReportOptimumPolicy();
  // The decision page of a unit from its last history: title "ident[index]"
  // (index -1: no number), the decision, the inputs, the policy graph with
  // the history (with `risk` the failure-risk graph and, plain Weibull, the
  // failure probabilities within one and two `interval`s), the sample and
  // the readings with their warning labels.  `calculated` tells whether the
  // expected time to replacement was computed (proportional hazards).  The
  // page pairs go to the heading.  Null when the model cannot report, the
  // warning limits cannot be read (after a message), or (plain Weibull) a
  // risk page has no interval.
  virtual std::unique_ptr<Vis2Tools> ReportDecision(Decision& decision, int index, bool calculated,
                                                    const PagePair* page, const PagePair* total, bool risk,
                                                    const double* interval);

  // Lays out `count` rows (at least one, never past `end`) of a
  // multi-unit decision report from `row` on, advancing it past them: one
  // page on each of set1 (the rows' first drawings) and set2 (their second
  // drawings), each a column of the page width 8000 with the integrated
  // heading (labelled with the first row's unit, numbered unit / units and
  // n / N when all four are given) and per row a 2 x 1 graph table of the
  // drawing beside the row's text block, two separator lines between rows.
  // The drawings pass to the pages.
  void PrepareDecReport(std::vector<DecReport>::iterator& row, std::vector<DecReport>::iterator end,
                        Vis2Tools* set1, Vis2Tools* set2, int count, const int* unitNo, const int* unitCount,
                        const int* totalNo, const int* totalCount);

  // The owning document's model name with " (submodel)" when the submodel
  // name is neither empty nor a blank; the model name of SetTexts without
  // a document.
  std::string ModSubmodName() const;
  // The composite covariate of the bound statistical model as text:
  // "Z = " and the terms b*name (" + " or " - " between them, a
  // coefficient of magnitude 1 left out, a new line before every term once
  // the text is longer than 50 characters), "   (Shape = 1)" when beta is 1.
  virtual std::string CompoundCovariateFormula() const;
  // The cost, availability, or cost-and-availability analysis page of the
  // drawing size `size` (the page itself is 9000 x 11000); null when the
  // model is not valid.
  std::unique_ptr<Vis2Tools> ReportFI(const draw::Size& size);
  // The cost-function graph (a stand-alone graph of `size`): the objective
  // against the risk level (proportional hazards) or the replacement age
  // or interval (plain Weibull), parted into its failure and preventive
  // shares; for objective 5 with the availability on a right-hand scale.
  // Null when the model is not valid; an empty graph for an objective
  // other than 1, 2 or 5.
  virtual std::unique_ptr<Vis2Tools> GraphFI(const draw::Size& size);
  // The upper ends of the cost-function graph's axes (none by default).
  virtual void GetGraphFIRanges(double& xMax, double& yMax) const;
  // The model's parameter table and the summary of its cost analysis on
  // the cost-analysis page.
  virtual void AddReportFITable1(Vis2Tools* tools, Vis2Column* column);
  virtual void AddSummaryOfCostAnalysis(Vis2Tools* tools, Vis2Column* column);

  // --- Storage ---

  // The decision model's part of the model record (the loader has read the
  // policy byte that storing writes first).
  void Serialize(serial::Archive& ar) override;

  // The installed parameter editor of the windows (null: none).
  using ParameterEditor = bool (*)(OptModel& model);
  static ParameterEditor SetParameterEditor(ParameterEditor editor);

  // What the current-values dialog of the sample decision gives back.
  struct CurrentValues {
    std::string ident;
    double age = 0;
    std::vector<double> values;  // one per covariate
    bool calculateTime = false;
    bool reportRisk = false;
    double inspectionInterval = 0;  // models without covariates
  };
  // The dialog, installed by the windows; false on Cancel.
  using CurrentValuesAsker = bool (*)(OptModel& model, CurrentValues& values);
  static CurrentValuesAsker SetCurrentValuesAsker(CurrentValuesAsker asker);
  static CurrentValuesAsker GetCurrentValuesAsker();

 protected:
  explicit OptModel(unsigned char version);
  OptModel(const OptModel&) = default;
  OptModel& operator=(const OptModel&) = default;

  // The report tools of a conditional graph; wide, its "Unit" font
  // scaled to the width first.
  void RegisterConditionalGraphTools(Vis2Tools* root, const draw::Size& size, bool wide);
  // A conditional reliability page of a plain Weibull model: its tools,
  // column and heading, and the table of the working age a and the window
  // shown.
  Vis2Column* StartConditionalReport4SW(Vis2Tools* page, const char* title, double a, double window,
                                        const char* timeUnit, const std::pair<int, int>* unitCounter,
                                        const std::pair<int, int>* totalCounter, const char* label);
  // A graph of the decision reports on `tools` (the report tools
  // registered for the size), over the given ranges (read back as the graph
  // rounded them), with the margins of the policy and failure-risk graphs.
  Vis2Graph* StartDecisionGraph(Vis2Tools* tools, const draw::Size& size, int yAxisType, double& xMin, double& yMin,
                                double& xMax, double& yMax);
  // A graph of the decision reports on `tools`, the report tools
  // registered for `size`, linear axes.
  Vis2Graph* NewGraph(Vis2Tools* tools, const draw::Size& size);
  // The top of the cost-function graph: 2 LimesFI for the cost
  // objectives, 100 % for availability, unchanged otherwise.
  void GraphFIYMax(double& yMax) const;
  // The page of the policy (cost) sensitivity analysis.
  std::unique_ptr<Vis2Tools> SensitivityPage(HAZARD_RATIO_TYPE type, bool cost);
  // The x title under the plot, the y title rotated at its left and the
  // title over it, in the axis-label font.
  void AddGraphTitles(Vis2Graph* graph, const draw::Size& size, const char* xTitle, const std::string& yTitle,
                      const char* title);
  // A framed text box from one base unit to three above q, as wide as the
  // text times k base units (or as its font writes it with half a base unit
  // on either side, where that is wider) and moved left to end at the
  // plot's right edge.
  void AddNoteBox(Vis2Graph* graph, const draw::Size& size, const draw::Point& q, const char* text, double k, int font);
  // A legend over the plot's top-left corner moved by `offset` (drawing
  // units): per entry a square of one base unit in its colour (outlined
  // with `pen`) and, after a gap, its text in `font` as wide as that font
  // writes it, the next entry two base units on.  The entries stand in one
  // row when they fit between the graph's edges less a base unit; that row
  // starts further left where it would pass the right edge, as far as the
  // left edge allows.  Entries that do not fit go on further rows (each
  // starting as far left as the widest row needs), the first row on top:
  // the plot's top margin grows by the rows added, so that the top row
  // stands where a single row would.  Where the lowest row reaches over
  // the y axis's labels it rises above the top one.
  struct LegendEntry {
    int colour;
    const char* text;
    int symbol = -1;  // drawn in place of the coloured square
  };
  // The rows of a legend and the room they take.
  struct LegendPlan {
    std::vector<int> widths;      // of each entry's text box
    std::vector<size_t> rowEnds;  // one past the last entry of each row
    int rowWidth = 0;             // of the widest row
    int textHeight = 0;
    int pitch = 0;                // from one row's middle to the next
  };
  // Plans the rows and grows the top margin for them; call it before
  // anything is placed from the plot's edges.
  LegendPlan PlanLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, int font,
                        const std::vector<LegendEntry>& entries);
  void AddLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, const draw::Size& offset, int font,
                 int pen, const std::vector<LegendEntry>& entries, const LegendPlan& plan);
  void AddLegend(Vis2Graph* graph, Vis2Tools* tools, const draw::Size& size, const draw::Size& offset, int font,
                 int pen, const std::vector<LegendEntry>& entries);
  // The x of the middle of a y axis title of `lines` lines in `font`,
  // turned along the axis: left/2 - 2 base units, or further left where
  // that would reach within half a base unit of the widest y label (as the
  // graph writes its labels); the left margin grows where the title would
  // otherwise leave the graph.  Call it before anything is placed from the
  // plot's left edge.
  int YTitleX(Vis2Graph* graph, Vis2Tools* tools, int font, int lines);
  // The y of the middle of the x axis's title in `font`: four base units
  // above the graph's bottom, or lower where that would reach within half a
  // base unit of the x labels (as the graph writes its labels).  The bottom
  // margin grows where the title would come within a quarter of a base
  // unit of the line under it (`bottomLines` lines in the axis font,
  // centred three base units above the graph's bottom).  Call it before
  // anything is placed from the plot's bottom edge.
  int XTitleY(Vis2Graph* graph, Vis2Tools* tools, int font, int bottomLines);
  // The line under a graph `width` wide: `text`, or, where `font` writes it
  // wider, the text broken after its first ": " onto a second line.
  std::string FittedLine(Vis2Tools* tools, int font, const std::string& text, int width) const;
  // A sensitivity table of the relative column widths and rows styled as
  // the reports style them (heading row and data rows).
  std::unique_ptr<Vis2TextTable> SensitivityTableFrame(const std::vector<int>& widths, int rows) const;
  // The failure-risk drawing of the points (ages, z): the x range, the age
  // the axis title names and the bottom line given.
  std::unique_ptr<Vis2Tools> FailureRiskDrawing(const draw::Size& size, const std::vector<double>& ages,
                                                const std::vector<double>& z, double interval, double xMin,
                                                double xMax, double ageShown, const std::string& bottomLine);

  // Objective 5 at the point x of the cost-function graph: the failure
  // and the total cost rate and the availability (a fraction), for the
  // totals CFO, CPO and K_eff of the model.
  virtual void CostAndAvailabilityAt(double x, double cfo, double cpo, double kEff, double& failure, double& total,
                                     double& availability);

  // The objective per unit extra cost at (W, Q), for the objective:
  // (C + K Q) / (K W) for 1 and 2, (CPO + (CFO - CPO) Q) /
  // (K_eff (W + Tp + (Tf - Tp) Q)) for 5; +infinity where undefined.
  double ObjectivePerK(double W, double Q, double kPrime, double cpo, double cfo) const;

  // The text block of one row of a multi-unit decision report: its model,
  // the decision (or the conditional-life settings), the parameters, the
  // history's dates and ages, and "Invalid Data" for a row without drawing.
  void DecSummary(Vis2Column* column, const DecReport& row);
  // The optimal-policy page with its title (the model's refusals checked).
  std::unique_ptr<Vis2Tools> OptimumPolicyPage(const char* title);

  // The optimal policy's figures for the reports: the objective value (the
  // cost rate; objective 2 the downtime per operating time), the expected
  // time to replacement W, the probability Q that a replacement is a
  // failure, and the level that notes it (risk level or replacement age).
  struct OptimumFigures {
    double value = 0;
    double W = 0;
    double Q = 0;
    double level = 0;
  };
  virtual OptimumFigures GetOptimumFigures() = 0;
  // The summary of the cost analysis: a column of its own appended to
  // `column` (returned in `box`) with the objective's title and the 7 x 4
  // table, styled, with its row heads and the heading row `head` (tabs
  // move on to the next cells); the caller fills rows 1 to 3 and ends it
  // with FinishCostSummary (the footnotes, and the note when cells were
  // left undefined).
  Vis2TextTable& StartCostSummary(Vis2Tools* tools, Vis2Column* column, const std::string& head, Vis2Column*& box);
  void FinishCostSummary(Vis2Tools* tools, Vis2Column* box, Vis2TextTable& table, bool undefined);
  // The unit of a cost rate, "[cost/time]" ("[$/time]" without a cost
  // unit).
  std::string CostRateUnit() const;

  // Objective 5: the cost rate (CPO + (CFO - CPO) q) / (w + Tp + (Tf - Tp) q)
  // parted by the kind of replacement that ends the cycle.
  void CostPartsCA(double w, double q, double& preventive, double& failure) const;

  // --- The parts of the comparison that differ between the model kinds ---

  virtual bool ComparesWithCurrentPolicy() const = 0;
  virtual void SetComparisonLevels(RptCostCmpParameters& params) const = 0;
  // The covariates whose columns each history's rows bind, by name.
  virtual std::vector<std::string> ComparisonCovariates() const { return {}; }
  // True for histories of events (the plain Weibull model): they begin
  // with B and may still be running without an end event.
  virtual bool ComparesEventHistories() const { return false; }
  // Replays one open history at one level and adds it to one category.
  virtual void ReplayHistory(dao::Recordset& history, DBField& workingAge, DBField& event,
                             std::vector<DBField>& covariates, double level, double* times, std::uint16_t* counts,
                             double startAge) = 0;
  virtual std::string ComparisonTitle() const = 0;
  virtual std::unique_ptr<Vis2TextTable> ComparisonParametersTable(Vis2Tools* tools,
                                                                  const RptCostCmpParameters& params) = 0;
  // A value of the comparison with the level that notes it.
  enum class LevelRow { kOwn, kFitted, kOptimum };
  virtual std::string ValueWithLevel(double value, double level, LevelRow row) const = 0;
  // The note below a cost comparison table.
  virtual std::string ComparisonTableNote() const = 0;

  // --- The comparison's own steps ---

  // The cost rate of nF failure and nP preventive replacements over the
  // operating time T: (nP C + nF (C + K)) / T; objective 5 (nP CPO + nF
  // CFO) / (T + nP Tp + nF Tf).
  double ComparisonRate(const RptCostCmpParameters& params, double nF, double nP, double T) const;
  // Reads the histories into the parameters; the number of histories of
  // zero length skipped in `zeroLength`.  False after a message.
  bool ReplayHistories(const std::string& table, const std::vector<std::string>& idents,
                       const std::vector<std::string>& historyNumbers, const std::vector<double>& startAges,
                       RptCostCmpParameters& params, int& zeroLength);
  // The comparison page in one column of `tools`.
  void AddComparisonPage(Vis2Tools* tools, RptCostCmpParameters& params, int zeroLength);
  // The table of events and decided histories; finds the best levels by
  // methods A and B and writes them into the parameters.
  std::unique_ptr<Vis2TextTable> EventsAndDecidedHistoriesTable(Vis2Tools* tools, RptCostCmpParameters& params) const;
  // The caption, the cost comparison table (method A with the undecided
  // histories counted, else B) and its note, added to the column.
  void AddCostComparisonTable(Vis2Tools* tools, Vis2Column* column, bool undecidedCounted,
                              RptCostCmpParameters& params);
  // A table of labels above their values.
  std::unique_ptr<Vis2TextTable> LabelsOverValues(Vis2Tools* tools, const std::vector<std::string>& labels,
                                                  const std::vector<std::string>& values) const;

  double m_tolerance = 1e-5;
  DecModelType m_objective = DMT_NONE;
  AGE_BASED_POLICY m_policy = PHM_POLICY;
  StatModel* m_statModel = nullptr;
  DecisionDocument* m_document = nullptr;
  double m_C = 0, m_K = 0;
  double m_Cp = 0, m_Cf = 0, m_Tp = 0, m_Tf = 0, m_Ap = 0, m_Af = 0;
  double m_mttf = 0;
  double m_limesFI = 0;
  double m_policyValue = 0;
  double m_optimumArg = 0;
  double m_optimumFi = 0;
  std::string m_projectTitle, m_modelName, m_description, m_timeUnit, m_costUnit;
  bool m_valid = false;
  bool m_changed = false;
  bool m_generalData = false;
  bool m_optimized = false;
  unsigned char m_version = 3;
  double m_eta = 0;
  double m_beta = 0;
  // Report layout: base unit, axis labels, project title, report title,
  // unit line, sections and parameters, tables, notes (the report tools
  // scale the first two to the drawing).
  std::int32_t m_reportSizes[8] = {100, 120, 180, 140, 120, 120, 100, 90};
  std::int32_t m_reportPageWidth = 0;
  float m_scaleX = 1, m_scaleY = 1, m_scale = 1;
  double m_sampleWorkingAge;
  // Whether the last filled sensitivity table has cells left empty.
  bool m_undefinedCells = false;
  // The tool indexes of the last RegisterGraphTools (-1 before).
  std::int32_t m_tools[kReportToolCount];

  friend bool Valid(const OptModel* model);
  friend bool Optimized(const OptModel* model);
  friend DecModelType Strategy(const OptModel* model);
  friend void SetBuilt(OptModel& model, bool valid, bool optimized);
};

// Whether a decision model is built (valid, optimized) and its objective;
// a null model answers false, false and DMT_NONE.
bool Valid(const OptModel* model);
bool Optimized(const OptModel* model);
DecModelType Strategy(const OptModel* model);
// Sets both flags (used by the builders and the parameter dialogs).
void SetBuilt(OptModel& model, bool valid, bool optimized);
