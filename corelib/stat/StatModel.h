#pragma once
// The statistical model of one model document: a Weibull proportional-
// hazards model of the time to failure,
//
//   h(t | z) = (beta/eta) (t/eta)^(beta-1) exp(sum_k gamma_k z_k(t)),
//
// fitted by maximum likelihood from the records of a binary working table,
// or a plain Weibull model when no covariate is chosen.  Time runs from the
// start of each history.  Between two records of a history the covariate
// term is the trapezoid of its two ends, so an interval (s, t] adds
//
//   exp(sum_k gamma_k (z_k(s) + z_k(t))/2) ((t/eta)^beta - (s/eta)^beta)
//
// to the cumulative hazard, and a history ended by a failure at t adds
// ln h(t | z(t)) to the log-likelihood.
//
// The minimiser works on normalised units: u = t / Tbar (Tbar the mean
// history length), z'_k = (z_k - mean_k) / sd_k, and
//   h(u | z') = e^alpha' beta u^(beta-1) exp(sum_k gamma'_k z'_k),
//   alpha' = beta ln(Tbar/eta) + sum_k gamma_k mean_k,   gamma'_k = gamma_k sd_k.
// F = -ln L; in the data's time units F = F(normalised) + n_f ln Tbar.
//
// The model owns its covariates, its transition model (which shares the
// covariate array), the band maker, the working tables, the second-
// derivative and covariance matrices and the residuals.  An estimation
// shows its iterations and asks its questions through the observer that
// the model document installs (EstimationObserver.h); without one it runs
// silently.  Only one estimation runs at a time (currentModel).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/data/AInTable.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/stat/LikelihoodPass.h"
#include "corelib/stat/Minimiser.h"
#include "corelib/stat/SquareMatrix.h"
#include "corelib/stat/TransitionModel.h"

class EstimationObserver;
class HyperIndex;
class OrdinaryEstimation;
class Vis2Column;
class Vis2Set;
class Vis2Tools;
namespace draw {
struct Size;
}
class StatModelDialogs;
class ModelDocument;
namespace dao {
class Database;
}
namespace serial {
class Archive;
}
namespace incomplete {
struct Fit;
struct Records;
class StepMatrices;
}

// An estimation that cannot go on; its message has been shown.
class EstimationAbandoned : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the user chooses in the "Model Variables" dialog.
struct VariableChoice {
  std::int32_t timeColumn = -1;
  std::int32_t eventColumn = -1;
  std::vector<std::int32_t> covariateColumns;
  // The covariates' columns in the band-state working table (the
  // incomplete-data model only); empty: none.
  std::vector<std::int32_t> bandStateColumns;
  std::int32_t fixShape = 0;
  std::string submodelName;
  std::string comment = " ";
};

// One Cox-generalised residual; archived as a block of 40 bytes.
struct ResidualRecord {
  // The history's cumulative hazard under the fitted model; plus 1 for a
  // history ended by a suspension.
  double residual;
  // Expected order statistic of the same rank in a unit exponential sample.
  double expectation;
  double transformedResidual;     // 1 - exp(-residual)
  double transformedExpectation;  // 1 - exp(-expectation)
  // Event code of the history's last record: 100 failure, 1 suspension,
  // anything else an open end.
  std::int32_t type;
  // Position among the histories that received a residual, from 0.
  std::int32_t history;
};
static_assert(sizeof(ResidualRecord) == 40);

class StatModel {
 public:
  // Minimiser callbacks: the objective at x[1..n] and its gradient.
  using Objective = MinimiserObjective;
  using Gradient = MinimiserGradient;

  // WaldCheck indexes that name no covariate.
  enum WaldIndex { kWaldChiSquare = -3, kWaldDeviance = -2, kWaldBeta = -1 };

  StatModel();
  ~StatModel();
  StatModel(const StatModel&) = delete;
  StatModel& operator=(const StatModel&) = delete;

  // --- Structure and state ---

  // The owning model document (not owned).
  void SetParentTALVO(ModelDocument* document) { parent = document; }
  ModelDocument* GetParentTALVO() const { return parent; }
  // What shows the estimation to the user (not owned); null: nothing.
  void SetObserver(EstimationObserver* estimationObserver) { observer = estimationObserver; }
  EstimationObserver* GetObserver() const { return observer; }
  // The dialogs of the variable, band and interval choices (not owned);
  // null: none, every choice is cancelled.
  void SetDialogs(StatModelDialogs* modelDialogs) { dialogs = modelDialogs; }
  StatModelDialogs* GetDialogs() const { return dialogs; }
  int NCov() const { return covariateCount; }
  int BetaFixed() const { return shapeFixed; }
  int Changed() const { return changed; }
  // Non-zero also marks the parent document modified.
  void SetChanged(int value);
  double Eta() const { return eta; }
  double Beta() const { return beta; }
  Covar* Covariates() { return covariates.data(); }
  TransitionModel& GetTransitionModel() { return transitionModel; }

  // Defines the time, event and covariate columns of the working table and
  // checks the data (Normalize(0)); 1 when the data can be estimated, 0
  // after a data-check message.  Requires an open working table.
  int Define(int timeCol, int eventCol, const int* covariateColumns, int count, const int* bandStateColumns = nullptr);
  // Drops the residuals, the covariates and the band maker.
  void Clear();
  // The number of distinct non-negative group numbers of the covariates.
  int NGroups() const;
  // 1 when a working table is open, else the result of SetBinTable().
  int CheckBinTable();
  // Writes the working table of the model type from the model input tables
  // of the parent document's database (types 2 "C_", 3 "CM_", 4 to 6
  // "CMI_" inspections and events; any other type the events of "C_Events"
  // alone), or from `input` when one is given (not for a simple Weibull
  // model), and opens it.  1 on success; 0 and no table when it cannot be
  // written or opened (the table has shown why).
  int SetBinTable(std::unique_ptr<AInTable> input = nullptr);
  // Takes a written working table as the model's own and opens it; 1 on
  // success, 0 (and no table) when it cannot be opened.
  int UseBinTable(std::unique_ptr<BinaryTable> table);
  // 1 when this model is estimated and nested in `other`.
  int IsSubmodelOf(const StatModel& other) const;
  // beta = 1, and the shape is no longer estimated.
  void ForceBetaOne();

  int TableSelected() const { return tableSelected ? 1 : 0; }
  int VariablesDefined() const { return variablesDefined && tableSelected ? 1 : 0; }
  int ParametersEstimated() const { return parametersEstimated && VariablesDefined() ? 1 : 0; }
  int BandsDefined() const { return bandsDefined && VariablesDefined() ? 1 : 0; }
  int FqMatrixEstimated() const { return transitionModel.Estimated() && BandsDefined() ? 1 : 0; }
  int CanOptimizeDecision() const { return ParametersEstimated() && (FqMatrixEstimated() || covariateCount == 0) ? 1 : 0; }

  // --- Likelihood and fit ---

  // Mode 0: data statistics and the full data check; mode 1: only the
  // inspection-interval statistics.  1 when the data can be used.
  int Normalize(int mode);
  // Removes the standardisation (means 0, deviations 1, Tbar 1).
  void UnNormalize();
  // alpha external, alpha' and gamma' from eta, beta, gamma.
  void ComputeWorkingVariables();
  // eta, gamma, the external derivatives and second derivatives from the
  // working ones; converts F to the data's time units.
  void ComputeExternalVariables();
  // Takes alpha', beta, gamma' from x[1..] (shape-estimated layout), then
  // as ComputeExternalVariables.
  void TransformResults(const float* x);
  // One pass over the working records: level 0 F, level 1 also the working
  // gradient, level 2 also the working second-derivative matrix.  While a
  // fit runs (Optimize) the records are those it read from the working
  // table when it began; otherwise the table is read for this pass.
  void FunDer(int level);
  // F (Func) and its working gradient (FirstDeriv) at the working
  // parameters given.  Within a fit one pass gives both: Func keeps the
  // gradient sums of its point, and FirstDeriv at that same point takes
  // them instead of passing over the records again.  Func changes only F
  // and the failure count of the model; FirstDeriv also the derivatives.
  float Func(double alpha, double shape, const double* gammas, int mode);
  void FirstDeriv(double alpha, double shape, const double* gammas, float& dAlpha, float& dBeta, float* dGammas, int mode);
  // Estimates the model; pass 0 for complete and interpolated data.  The
  // working table is read once, into memory, when the fit begins.
  void Optimize(int pass);
  // Passes of the likelihood over the working records since the model was
  // made.
  long LikelihoodPasses() const { return m_likelihoodPasses; }
  // Brings the model to an iteration of the minimiser (x and g in its
  // layout) and shows it through the observer.
  void UpdateIterView(float f, int n, const float* x, const float* g, int iteration, bool refresh);
  // The covariance from the external second-derivative matrix; 0 when that
  // matrix is not positive definite (no covariance is then available).
  int FindInverse();
  // True when the covariance is the inverse of a positive definite
  // second-derivative matrix.
  bool CovarianceValid() const { return covarianceValid; }
  // The summary of the estimates with their Wald marks.
  std::string WeibullParamsString(int warn);
  // 1 when W is a usable Wald statistic, else 0 after a warning (a
  // covariate named from the model being estimated).
  static int WaldCheck(double W, int index);
  // The warning of WaldCheck for W; a covariate index names this model's
  // covariate.
  void ShowWaldFailure(double W, int index) const;
  // The hazard multiplier of a joint band state and its logarithm
  // sum_k gamma_k BRep_k(state[k]).
  double Psi(const char* states);
  double LogPsi(const char* states);
  // The minimiser of Minimiser.h over func and dfunc, with the model's
  // divergence checks on each iteration; sets the parameters-estimated
  // flag (cleared when it stops on divergence).
  void dfpmin(float* p, int n, float gtol, int* iter, float* fret, Objective func, Gradient dfunc, int mode);

  // --- Variables and bands ---

  // The "Model Variables" dialog (StatModelDialogs) over the working table,
  // then the definition of the model (DefineVariables) and a save of the
  // document; 1 when the model was defined.  0 without a working table,
  // without dialogs, on Cancel and when the data check fails.
  int SelectVariables();
  // Defines the model's variables as chosen: the shape option, the
  // document's covariate flag (set when a covariate is chosen), Define;
  // when that succeeds the model is defined but not estimated, without
  // bands or band maker, with an empty transition model, and the document
  // takes the submodel name and comment.  Returns Define's result (0: the
  // data check failed after its message; the covariates stay).
  int DefineVariables(const VariableChoice& choice);
  // Display only = 0: proposes bands (AutoBands(1024)) and opens the
  // bands-and-groups dialog to edit them; on OK the bands are accepted
  // (AcceptBands) and the document takes the dialog's submodel name and
  // comment.  Display only != 0: shows the current bands and changes
  // nothing.  1 only when bands were accepted.
  int SelectBands(int displayOnly);
  // Takes the covariates' band limits and groups as the model's bands:
  // bands defined, the transition model cleared with its time intervals
  // kept and to be estimated anew.
  void AcceptBands();
  // A proposal of band limits for every covariate, within `maxStates`
  // joint states, in a new band maker (which shows its messages); 1 on
  // success, 0 (no proposal) for a constant covariate, too few readings or
  // too many covariates.
  int AutoBands(int maxStates);
  // Counts the band transitions of the working table, with records added
  // where a covariate crosses a band limit, into the transition model.
  void ComputeTranFrequences();
  // The transition model's time-interval dialog; 1 when confirmed.
  int SelectTimeIntervals();

  // --- Incomplete data (model type 3; see IncompleteData.h) ---

  // The wizard "Select Variables For Incomplete Record" (StatModelDialogs):
  // the covariates and the shape option, the bands and groups, the time
  // intervals and the regular maintenance; after Finish the estimation
  // (EstimateIncompleteData) and, when its estimates are usable, the
  // decision model.  When no covariate is chosen `view` estimates the
  // model in its ordinary way (may be null).  1 when the estimation ended
  // with usable estimates (or after the ordinary estimation), 0 otherwise
  // (also without dialogs).
  int SelectVariables4IncompRec(OrdinaryEstimation* view);

  // The likelihood step Delta: the grid of the band-state table when one
  // has been written; before that the regular maintenance interval L (the
  // document's proportional-hazards decision model's, else
  // maintenanceInterval, else 100 Tbar) cut as TimeDeltaFor cuts it.
  // `steps` receives the steps per maintenance interval.
  double GetTimeDelta(unsigned& steps) const;
  // L cut into steps = ceil(max(2, 1.5 L / m, 20 L / Tbar)) steps,
  // m = max(Tbar/200, mean inspection interval); the step length.
  double TimeDeltaFor(double L, unsigned& steps) const;
  // One pass of the incomplete-data likelihood over the band-state working
  // table at the working parameters: level 0 F, level 1 also the working
  // gradient, level 2 also the working second-derivative matrix (the
  // members FunDer fills; F and its derivatives in normalised units).
  // While OptimizeMD runs the records are those it read when it began, and
  // Func and FirstDeriv at one point share one pass.
  // failureCount becomes the number of histories ended by a failure that
  // a step reached, whether or not they contribute to F.  Throws
  // EstimationAbandoned (after a message) on a decreasing working age or a
  // failing matrix exponential.
  void FunDerMD(int level);
  // Starting rates for the transition model from a filled-in copy of the
  // model input tables "CM_Inspections" and "CM_Events" of the document's
  // database; nothing when that copy cannot be written (its message shown).
  void ComputeTranFrequencesInitMD();
  // The same from a filled-data file, which it deletes.
  void StartRatesFromFilledFile(const std::string& fileName);
  // The outer loop of the incomplete-data estimation: the transition-rate
  // step and the fit (Optimize(pass)) in turn until both settle, asking
  // every 5 passes whether to go on.  0 on Cancel or when a transition-rate
  // step fails; else 1, and the caller reads ParametersEstimated().
  int OptimizeMD();
  // The residuals of an incomplete-data model with covariates: per history
  // the expected cumulative hazard given its readings (plus 1 for a
  // suspension).  False after a message on a decreasing working age (no
  // residuals then).
  bool CalculateResidualsMD();
  // What follows Finish in the incomplete-data wizard: the maintenance
  // interval (given, or 100 Tbar), the starting rates, the band-state
  // working table with the maintenance state, OptimizeMD and the checks of
  // the estimates.  1 when the estimates are usable (the caller then makes
  // the decision model and the report); 0 otherwise.  The document saves
  // itself either way.
  int EstimateIncompleteData(bool intervalGiven, double interval, const HyperIndex& maintenanceState);
  // The checks of an incomplete-data estimate, each failure with its
  // message; a rejected estimate is no longer estimated.  1 when usable.
  int CheckIncompleteEstimates();

  // --- Residuals and goodness of fit ---

  // Computes, sorts and keeps the residuals of the current estimate and,
  // when the document has a database, writes them to a new table
  // "Residuals: <model>(<submodel>) #<n>"; false when the model is not
  // estimated or has no working table.  An incomplete-data model with
  // covariates computes them over its band-state working table (written
  // first when it has none, which needs the maintenance state of the
  // document's decision model); false when that table cannot be had.  The residuals of one estimate are
  // computed once: later calls reuse them while the table name is set.  A
  // database error while the table is written passes on as dao::Exception
  // (the residuals and the table name stay set).
  bool Residuals();
  // Writes the residuals table (see Residuals).
  void WriteResidualsTable(dao::Database& db);
  void CalculateResiduals();
  void StartResiduals();
  void AddResidual(double r, int type);
  void SortResiduals();
  void ExpectedResiduals();
  // Kolmogorov-Smirnov test of the residuals allowing for censoring; sets
  // and returns the p-value (0, nothing stored, without residuals).
  double KSTest();
  // Limiting distribution of the Kolmogorov statistic (Stephens' correction).
  static double KSTestF(long n, double d);
  double ZTest();
  static double KSTestP(long k, long n);
  static double KSTestV(long i, long n, long k);

  // --- Reports (drawings of the graphics library, owned by the caller) ---

  // The one-page estimation report: the sample and the estimates with
  // their standard errors, Wald tests and 95 % intervals, or for a model
  // without covariates the Weibull life statistics and the test of shape 1.
  // Null when no working table can be had, or after a warning when a Wald
  // statistic of the covariate table is negative or infinite.
  std::unique_ptr<Vis2Tools> Report(const char* projectTitle, const char* modelName, const char* description);
  // Registers its tools on `tools` and appends the summary of the sample
  // (failures and suspensions) to `set`; 1.
  int AddSampleTable(Vis2Tools* tools, Vis2Set* set);
  // exp(x) with `digits` significant digits, also beyond the range of a
  // double ("3.746e108" for x = 250).
  static std::string StrOfExp(double x, int digits);

  // A graph of `size` of the sorted residuals as they stand: kind 1 in
  // order of appearance, 2 against their expectations, 3 transformed
  // (1 - exp(-r)), 4 variance-stabilised; failures and suspensions marked
  // apart, with the reference levels (kind 1) or the diagonal.
  std::unique_ptr<Vis2Tools> GraphResiduals(const draw::Size& size, int kind);
  // The one-page goodness-of-fit report: heading, the graph of `kind` (0:
  // none) and ReportSummary.
  std::unique_ptr<Vis2Tools> ReportResiduals(int kind, const char* projectTitle, const char* modelName,
                                             const char* description);
  // The summaries of the sample, the estimates and the Kolmogorov-Smirnov
  // test of the last KSTest, sized to `size`; its tools are registered on
  // `tools`, the root it will be placed under.
  std::unique_ptr<Vis2Column> ReportSummary(Vis2Tools* tools, const draw::Size& size);

  // The comparison of `count` submodels with the first (the base): per
  // submodel its deviance change, degrees of freedom and likelihood-ratio
  // probability, and its estimates with Wald tests.  size.cx is the width
  // the columns share, size.cy the page height (0: everything on one page,
  // and a warning for every submodel whose deviance change is negative or
  // infinite).  As many pages as the list needs.
  static std::vector<std::unique_ptr<Vis2Tools>> ComparativeReport(const char* projectTitle, const char* modelName,
                                                                   const char* description, StatModel* const* models,
                                                                   int count, const draw::Size& size);
  // The one-page reports of the homogeneity and the grouping test of the
  // transition model: heading, sample, estimates, groups, observed
  // transitions per time interval and the test table.
  std::unique_ptr<Vis2Tools> ReportOnHomogeneity(const char* projectTitle, const char* modelName,
                                                 const char* description, const char* timeUnit);
  std::unique_ptr<Vis2Tools> ReportOnGrouping(const char* projectTitle, const char* modelName,
                                              const char* description, const char* timeUnit);
  // Registers its tools on `tools` and appends the estimates (scale, shape,
  // coefficients) without errors or tests to `set`; 1.
  int AddSummaryOfEstParams(Vis2Tools* tools, Vis2Set* set, const char* timeUnit);
  // Registers its tools on `tools` and appends the covariate groups to
  // `set`: one line when they all share one group, else a table; 1.
  int AddSummaryOfGrouping(Vis2Tools* tools, Vis2Set* set);

  // --- Storage ---

  // Stores or loads the model (by the archive's direction) in the form of
  // version `version` (1 or 2, the byte the document writes before it):
  // everything but the working tables, the band maker and the iteration
  // window.  A load starts from Clear(), never reopens a working table,
  // and checks every count and dimension (serial::ArchiveException on
  // damage).  Afterwards the transition model works on the covariates and
  // the model is unchanged.
  void Serialize(serial::Archive& ar, unsigned char version);
  // Asks the owning document to store itself; nothing without one.
  void Save();

  // The model being estimated (kept after the estimation).
  static StatModel* currentModel;

  // --- Data (see the header comment) ---

  ModelDocument* parent = nullptr;
  EstimationObserver* observer = nullptr;
  StatModelDialogs* dialogs = nullptr;
  std::int32_t changed = 0;
  double alphaExternal = 0;
  double eta = 0;
  double beta = 0;
  std::int32_t covariateCount = 0;
  std::int32_t shapeFixed = 0;
  double alphaWorking = 0;
  double dBetaWorking = 0;
  double objective = 0;
  double dEta = 0;
  double dAlphaWorking = 0;
  double dBetaExternal = 0;
  double meanHistoryLength = 0;
  double meanInspectionInterval = 0;
  double sdInspectionInterval = 0;
  SquareMatrix hessianExternal;
  SquareMatrix hessianWorking;
  SquareMatrix covariance;
  std::int32_t failureCount = 0;
  std::int32_t suspensionCount = 0;
  std::int32_t esRecordCount = 0;
  std::int32_t tmpEsRecordCount = 0;
  std::int32_t iterations = 0;
  std::unique_ptr<BinaryTable> workingTable;
  std::unique_ptr<BinaryTable> bandStateTable;
  std::int32_t timeColumn = 1;
  std::int32_t eventColumn = 0;
  TransitionModel transitionModel;
  std::vector<Covar> covariates;
  std::int32_t tableSelected = 0;
  std::int32_t variablesDefined = 0;
  std::int32_t parametersEstimated = 0;
  std::int32_t bandsDefined = 0;
  std::int32_t frequenciesComputed = 0;
  std::int32_t maintenanceIntervalGiven = 0;
  std::vector<ResidualRecord> residuals;  // its size is the allocated length
  std::int32_t residualCapacity = 0;
  std::int32_t residualCount = 0;
  double ksStatistic = 0;
  double ksPValue = 0;
  double maintenanceInterval = 0;
  std::unique_ptr<IntMaker> bandMaker;
  std::string residualTableName;
  // False when the last FindInverse met an indefinite matrix.
  bool covarianceValid = false;
  // The transition probabilities of the incomplete-data passes, kept while
  // the grouped rates stay the same.
  std::unique_ptr<incomplete::StepMatrices> stepMatrices;

 private:
  // The counts of the sample summaries; the warning of a model stored in
  // the old format names `caller`.
  std::vector<std::pair<std::string, std::string>> SampleSummaryColumns(const char* caller, const char* shareHeader,
                                                                        const char* shareFormat) const;
  std::unique_ptr<Vis2Tools> TransitionTestReport(bool homogeneity, const char* projectTitle, const char* modelName,
                                                  const char* description, const char* timeUnit);

  // The working records of a fit with their per-record constants, and the
  // point whose sums `sums` holds.
  struct Fit {
    std::shared_ptr<LikelihoodPass> pass;
    LikelihoodPass::Sums sums;
    bool evaluated = false;
    double alpha = 0, beta = 0;
    std::vector<double> gammas;
  };
  // Reads the working table into `fit` (opening it first when it is not
  // open; when it cannot be, shows "Can't open the file named %s." and
  // throws).
  void LoadRecords(Fit& fit);
  // What the per-record constants of the likelihood are worked out from:
  // the working table (the object, its file and the file's identity, size
  // and times), the columns and the standardisation.
  struct RecordsSource {
    const BinaryTable* table = nullptr;
    std::string file;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    int timeColumn = 0, eventColumn = 0;
    std::vector<int> columns;
    std::vector<double> standardisation;  // Tbar, then each covariate's mean and sd
    bool operator==(const RecordsSource&) const = default;
  };
  // The source of the records as the model stands; false when its working
  // table is not open or its file cannot be looked at.
  bool CurrentRecordsSource(RecordsSource& source) const;
  // Reads and prepares the records for the fits to come (after the
  // variables are defined), so that a fit reads no file.
  void KeepRecords();
  // A pass over the fit's records at the model's working parameters, with
  // the results of level `published` taken into the model.
  void Evaluate(Fit& fit, int level, int published);
  // The model's F, derivatives (level >= 1) and working second derivatives
  // (level 2) from the sums of a pass at its working parameters.
  void Publish(const LikelihoodPass::Sums& sums, int level);
  void FunDerForMode(int level, int mode);
  // The band-state working table, written when there is none, open; false
  // (after a message when it cannot be opened) otherwise.
  bool OpenBandStateTable();
  // A pass of the incomplete-data likelihood over `records` at the working
  // parameters, with the results of level `published` taken into the model
  // (published 0 within an estimation: F and the failure count only).
  void EvaluateIncomplete(const incomplete::Records& records, int level, int published);
  // When the last pass of the running OptimizeMD was at the working
  // parameters: its gradient into the model, and true.
  bool PublishIncompleteGradient();
  void SetWorking(double alpha, double shape, const double* gammas);
  // The message that ends the minimisation at x because the model's
  // values, refreshed for x, have diverged; "" when they have not.
  std::string Divergence(const float* x) const;

  // Set while Optimize runs a complete-data fit.
  std::unique_ptr<Fit> m_fit;
  // The records prepared when the variables were defined, and their
  // source: a fit takes them while the source is the same, and reads the
  // table otherwise.
  std::shared_ptr<LikelihoodPass> m_keptRecords;
  RecordsSource m_keptSource;
  // Set while OptimizeMD runs.
  std::unique_ptr<incomplete::Fit> m_incompleteFit;
  long m_likelihoodPasses = 0;
  // The failures whose hazard the last likelihood pass put into the
  // objective: its offset to the data's units.  An incomplete-data
  // failure before the first fully observed point counts in failureCount
  // but not here.
  std::int32_t m_objectiveFailures = 0;
};
