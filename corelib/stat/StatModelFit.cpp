// Likelihood, derivatives, fit, covariance and Wald tests of the
// statistical model.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/EstimationObserver.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/IncompleteData.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Estimates a Weibull proportional-hazards model by minimising its negative log-likelihood in a
// standardised working parameterisation, then reports estimates, covariance and Wald tests.
// Normalize must run first: it reads the working table for the history length, inspection
// intervals and each covariate's mean and deviation. ComputeWorkingVariables and
// ComputeExternalVariables convert between the two parameterisations using those values. Optimize
// loads the records into a Fit, or reuses kept records while the file is unchanged, and points
// currentModel at itself. dfpmin then calls back through that static pointer into Func and
// FirstDeriv, which evaluate and Publish the sums. After convergence a second-derivative pass
// feeds FindInverse.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The working parameters of a minimiser vector x[1..]: alpha', beta (from
// the model when the shape is fixed) and gamma'.
struct Working {
  double alpha, shape;
  // Refers to the caller's buffer, so the split values stay valid only while that buffer is not
  // reused.
  std::vector<double>& gammas;
};

// x is indexed from 1. For example, with 2 covariates and a free shape, x[1] is alpha', x[2] is
// beta and x[3] and x[4] are the gammas. With the shape fixed, the gammas start at x[2] and beta
// comes from the model.
Working Split(const float* x, StatModel& m, std::vector<double>& gammas) {
  const int first = m.BetaFixed() ? 2 : 3;
  gammas.resize(m.NCov());
  for (int k = 0; k < m.NCov(); ++k) gammas[k] = x[first + k];
  return {x[1], m.BetaFixed() ? m.beta : x[2], gammas};
}

float ObjectiveCallback(float* x, int mode) {
  StatModel& m = *StatModel::currentModel;
  // Static so its storage is reused between the minimiser's many calls; Split resizes it each
  // time.
  static std::vector<double> gammas;
  const Working w = Split(x, m, gammas);
  return m.Func(w.alpha, w.shape, w.gammas.data(), mode);
}

void GradientCallback(float* x, float* g, int mode) {
  StatModel& m = *StatModel::currentModel;
  static std::vector<double> gammas;
  static std::vector<float> dGammas;
  const Working w = Split(x, m, gammas);
  dGammas.resize(m.NCov());
  float dAlpha = 0, dBeta = 0;
  m.FirstDeriv(w.alpha, w.shape, w.gammas.data(), dAlpha, dBeta, dGammas.data(), mode);
  g[1] = dAlpha;
  // The gradient uses the same layout as x, so g[2] is the shape slope only when the shape is
  // free.
  const int first = m.BetaFixed() ? 2 : 3;
  if (!m.BetaFixed()) g[2] = dBeta;
  for (int k = 0; k < m.NCov(); ++k) g[first + k] = dGammas[k];
}

}  // namespace

// --- Data statistics and checks ---

int StatModel::Normalize(int mode) {
  if (!workingTable || !workingTable->IsOpen()) {
    if (!CheckBinTable()) return 0;
  }
  ClearUpperVectorState();
  BinaryTable& table = *workingTable;
  // Mode 1 only measures inspection intervals, so no covariate statistics are gathered.
  const int n = mode == 0 ? covariateCount : 0;
  const ATabField_tag& time = table[timeColumn];
  const ATabField_tag& event = table[eventColumn];
  std::vector<const ATabField_tag*> values(n);
  for (int k = 0; k < n; ++k) values[k] = &table[covariates[k].column];

  double lengths = 0;
  int failures = 0, suspensions = 0;
  std::vector<double> sum(n, 0.0), sumSquares(n, 0.0), largest(n, 0.0);
  std::vector<long> count(n, 0);
  long intervals = 0;
  double intervalSum = 0, intervalSquares = 0;
  bool started = false;
  double start = 0, previous = 0;
  while (table.ReadRecord()) {
    const double t = time.Number();
    const int code = EventCodeOf(event.Number());
    // Records before a history has started are skipped while their code is kRecordNoInterval,
    // including their covariate values.
    if (!started && code == kRecordNoInterval) continue;
    if (!started) {
      started = true;
      start = t;
    } else if (t - previous > 0) {
      ++intervals;
      intervalSum += t - previous;
      intervalSquares += (t - previous) * (t - previous);
    }
    previous = t;
    // A history ends at a failure or a suspension. Its length runs from its first counted record,
    // and it adds to one of the two tallies.
    if (EndsHistory(code)) {
      lengths += t - start;
      (code == kRecordFailure ? failures : suspensions) += 1;
      started = false;
    }
    for (int k = 0; k < n; ++k) {
      const double v = values[k]->Number();
      // Infinite values are left out of that covariate's mean, deviation and maximum.
      if (v == kInfinity) continue;
      sum[k] += v;
      sumSquares[k] += v * v;
      largest[k] = std::max(largest[k], v);
      ++count[k];
    }
  }
  table.Close();
  // Closing and reopening the table rewinds it for the next reader.
  table.Open();

  // Called only when intervals > 0. The variance E[x^2] - mean^2 is clamped at 0 against rounding
  // below zero.
  const auto storeIntervals = [&] {
    meanInspectionInterval = intervalSum / intervals;
    sdInspectionInterval = std::sqrt(std::max(0.0, intervalSquares / intervals - meanInspectionInterval * meanInspectionInterval));
  };
  const char* const noIntervals = "All inspection intervals have duration = 0";
  if (mode == 1) {
    if (intervals == 0) {
      sys::MessageBox(noIntervals, sys::MB_OK | sys::MB_ICONSTOP);
      return 0;
    }
    storeIntervals();
    return 1;
  }

  failureCount = failures;
  suspensionCount = suspensions;
  // At least 2 failures are needed before estimation can start.
  if (failures <= 1) {
    sys::MessageBox(sys::strprintf("The number of histories ended by FAILURE (EF) in your\ndata is %d. You need at least "
                                   "2 failures to start estimation.",
                                   failures),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  const int histories = failures + suspensions;
  // Fewer histories than estimated parameters (covariates plus 1 or 2) only asks the user. For
  // example, 3 covariates with a free shape need 5 histories.
  if (histories < covariateCount + (shapeFixed ? 1 : 2)) {
    const std::string question = sys::strprintf(
        "The number of histories (sample size) in your data is %d, and the\nnumber of selected covariates (#SCov) is "
        "%d.\n\nYou either have small sample size, or large #SCov. You can press\nOK to proceed with the calculation, "
        "but the results might be\nunreliable, or press CANCEL to stop the calculation. You can\nreduce #SCov, and "
        "try again.",
        histories, covariateCount);
    if (sys::MessageBox(question, sys::MB_OKCANCEL | sys::MB_ICONQUESTION) == sys::IDCANCEL) return 0;
  }
  std::string problems;
  for (int k = 0; k < n; ++k) {
    Covar& c = covariates[k];
    if (count[k] > 0) {
      c.mean = sum[k] / count[k];
      c.sd = std::sqrt(std::max(0.0, sumSquares[k] / count[k] - c.mean * c.mean));
    } else {
      c.mean = c.sd = 0;
    }
    c.largestValue = largest[k];
    // A constant covariate has sd 0. ComputeExternalVariables divides by sd, so such a covariate
    // stops the estimation here.
    if (c.sd == 0) problems += c.Name() + "\n";
  }
  // histories is at least 2 here, because failures > 1.
  meanHistoryLength = lengths / histories;
  if (!problems.empty())
    problems = "The following covariate(s) have constant value:\n" + problems +
               "You may exclude the covariate(s), and try it again.";
  if (meanHistoryLength <= 0) problems += "All histories have duration = 0";
  if (intervals == 0)
    problems += noIntervals;
  else
    storeIntervals();
  if (!problems.empty()) {
    sys::MessageBox(problems, sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  return 1;
}

// Sets an identity standardisation (mean 0, sd 1, history length 1), so working and external
// parameters coincide.
void StatModel::UnNormalize() {
  for (Covar& c : covariates) {
    c.mean = 0;
    c.sd = 1;
    c.workingGamma = c.gamma;
  }
  meanHistoryLength = 1;
}

// --- External and working parameters ---

void StatModel::ComputeWorkingVariables() {
  // alpha = -beta ln(eta). The working alpha also absorbs the history-length scale and each
  // covariate's mean. For example, eta 100, beta 2, tbar 50 and no covariates give alpha = -9.21
  // and alpha' = 2 ln 0.5 ≈ -1.39.
  alphaExternal = -beta * std::log(eta);
  alphaWorking = beta * std::log(meanHistoryLength) + alphaExternal;
  for (Covar& c : covariates) {
    alphaWorking += c.mean * c.gamma;
    // A working gamma multiplies the standardised covariate, so it equals sd times the external
    // gamma.
    c.workingGamma = c.sd * c.gamma;
  }
}

void StatModel::ComputeExternalVariables() {
  const double tbar = meanHistoryLength;
  alphaExternal = alphaWorking - beta * std::log(tbar);
  for (Covar& c : covariates) {
    c.gamma = c.workingGamma / c.sd;
    alphaExternal -= c.gamma * c.mean;
    // The chain rule gives the gradient: dF/dgamma = sd * dF/dgamma' + mean * dF/dalpha'.
    c.gradient = c.workingGradient * c.sd + c.mean * dAlphaWorking;
  }
  // eta inverts alpha = -beta ln(eta). Both this step and the gamma division need beta and every
  // sd to be non-zero.
  eta = std::exp(-alphaExternal / beta);
  dEta = -(beta / eta) * dAlphaWorking;
  dBetaExternal = shapeFixed ? 0.0 : dBetaWorking - std::log(eta / tbar) * dAlphaWorking;
  // Adds nf ln(tbar) to the objective, putting it in the units of the original times.
  objective += m_objectiveFailures * std::log(tbar);

  // External second derivatives: J Hw Jt plus the curvature of alpha' in
  // (eta, beta), where J[ext][work] = d(working)/d(external).
  const int size = covariateCount + 2;
  // The matrix is transformed only after a second-derivative pass has filled hessianWorking to the
  // full size. For example, 2 covariates give size 4.
  if (hessianWorking.Size() != size) return;
  SquareMatrix J;
  J.SetSize(size);
  // d alpha'/d eta = -beta/eta. The row for beta holds d alpha'/d beta = -ln(eta/tbar), or 0 when
  // the shape is fixed.
  J[0][0] = -beta / eta;
  J[1][0] = shapeFixed ? 0.0 : -std::log(eta / tbar);
  J[1][1] = 1;
  for (int k = 0; k < covariateCount; ++k) {
    // alpha' depends on each gamma through its mean, and gamma' on gamma through its sd.
    J[k + 2][0] = covariates[k].mean;
    J[k + 2][k + 2] = covariates[k].sd;
  }
  SquareMatrix JH, Jt;
  J.Product(JH, hessianWorking);
  J.Transpose(Jt);
  JH.Product(hessianExternal, Jt);
  // The second derivative of alpha' in eta is beta/eta^2, weighted by dF/dalpha'.
  hessianExternal[0][0] += beta / (eta * eta) * dAlphaWorking;
  if (shapeFixed) {
    hessianExternal[0][1] = hessianExternal[1][0] = 0;
  } else {
    // The mixed second derivative of alpha' in eta and beta is -1/eta.
    hessianExternal[0][1] -= dAlphaWorking / eta;
    hessianExternal[1][0] -= dAlphaWorking / eta;
  }
}

// Expects beta at x[2] even for a fixed shape; UpdateIterView widens the minimiser's vector to
// this layout.
void StatModel::TransformResults(const float* x) {
  alphaWorking = x[1];
  beta = x[2];
  for (int k = 0; k < covariateCount; ++k) covariates[k].workingGamma = x[k + 3];
  ComputeExternalVariables();
}

// --- Likelihood ---

namespace {

// The working table could not be opened again: the estimation cannot go on.
struct WorkingTableLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

void StatModel::LoadRecords(Fit& fit) {
  if (!workingTable || !workingTable->IsOpen()) {
    const std::string name = workingTable ? workingTable->FileName() : std::string();
    if (!CheckBinTable()) {
      sys::MessageBox(sys::strprintf("Can't open the file named %s.", name.c_str()), sys::MB_OK);
      // The message is shown before the throw. Optimize catches the exception and marks the model
      // as not estimated.
      throw WorkingTableLost(name);
    }
  }
  const int n = covariateCount;
  std::vector<int> columns(n);
  std::vector<double> mean(n), sd(n);
  for (int k = 0; k < n; ++k) {
    columns[k] = covariates[k].column;
    mean[k] = covariates[k].mean;
    sd[k] = covariates[k].sd;
  }
  WorkingRecords records;
  records.Load(*workingTable, timeColumn, eventColumn, columns);
  fit.pass = std::make_shared<LikelihoodPass>();
  // The records are standardised with the current history length and covariate means and
  // deviations, so Normalize must have set these first.
  fit.pass->Prepare(records, meanHistoryLength, mean, sd);
  // A fresh pass has no evaluated point, so FirstDeriv cannot reuse sums from before it.
  fit.evaluated = false;
}

bool StatModel::CurrentRecordsSource(RecordsSource& source) const {
  if (!workingTable || !workingTable->IsOpen()) return false;
  struct stat file {};
  // The file's device, inode, size and change times identify the data. Together with the columns
  // and standardisation, they let Optimize reuse kept records only while all of these are equal.
  if (::stat(workingTable->FileName().c_str(), &file) != 0) return false;
  source.table = workingTable.get();
  source.file = workingTable->FileName();
  source.device = static_cast<std::uint64_t>(file.st_dev);
  source.inode = static_cast<std::uint64_t>(file.st_ino);
  source.size = static_cast<std::uint64_t>(file.st_size);
  source.modified = static_cast<std::int64_t>(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
  source.changed = static_cast<std::int64_t>(file.st_ctim.tv_sec) * 1000000000 + file.st_ctim.tv_nsec;
  source.timeColumn = timeColumn;
  source.eventColumn = eventColumn;
  source.columns.clear();
  source.standardisation = {meanHistoryLength};
  for (const Covar& c : covariates) {
    source.columns.push_back(c.column);
    source.standardisation.push_back(c.mean);
    source.standardisation.push_back(c.sd);
  }
  return true;
}

void StatModel::KeepRecords() {
  // Cleared first, so any failure below leaves no kept records.
  m_keptRecords.reset();
  RecordsSource source;
  if (!CurrentRecordsSource(source)) return;
  Fit fit;
  LoadRecords(fit);
  m_keptRecords = std::move(fit.pass);
  // Reading closed and opened the file again: its times as they now stand.
  if (!CurrentRecordsSource(m_keptSource)) m_keptRecords.reset();
}

void StatModel::Evaluate(Fit& fit, int level, int published) {
  fit.gammas.resize(covariateCount);
  // The point of evaluation is stored with the sums so FirstDeriv can tell whether they belong to
  // the current parameters.
  for (int k = 0; k < covariateCount; ++k) fit.gammas[k] = covariates[k].workingGamma;
  // `level` chooses how far the pass computes (objective, gradient, second derivatives).
  // `published` chooses how much of that Publish writes into the model.
  fit.pass->Run(level, beta, !shapeFixed, fit.gammas.data(), fit.sums);
  ++m_likelihoodPasses;
  fit.evaluated = true;
  fit.alpha = alphaWorking;
  fit.beta = beta;
  Publish(fit.sums, published);
}

void StatModel::Publish(const LikelihoodPass::Sums& s, int level) {
  const int n = covariateCount;
  const bool shape = !shapeFixed;
  const int nf = s.failures;
  failureCount = m_objectiveFailures = nf;
  // w = exp(alpha'). The objective is w A minus the failure terms nf(alpha' + ln beta), (beta - 1)
  // sLn and the gamma'-weighted covariate sums.
  const double w = std::exp(alphaWorking);
  double linear = nf * (alphaWorking + std::log(beta)) + (beta - 1) * s.sLn;
  for (int k = 0; k < n; ++k) linear += covariates[k].workingGamma * s.S[k];
  objective = w * s.A - linear;
  if (level >= 1) {
    // dF/dalpha' = w A - nf, so at the optimum w A equals the number of failures.
    dAlphaWorking = w * s.A - nf;
    dBetaWorking = shape ? w * s.bBeta - nf / beta - s.sLn : 0.0;
    for (int k = 0; k < n; ++k) covariates[k].workingGradient = w * s.B[k] - s.S[k];
  }
  if (level >= 2) {
    SquareMatrix& H = hessianWorking;
    H.SetSize(n + 2);
    H[0][0] = w * s.A;
    // With the shape fixed, the diagonal entry is 1 and its couplings are 0. This keeps the matrix
    // factorable for FindInverse.
    H[1][1] = shape ? nf / (beta * beta) + w * s.cBetaBeta : 1.0;
    H[0][1] = H[1][0] = shape ? w * s.bBeta : 0.0;
    for (int k = 0; k < n; ++k) {
      H[0][k + 2] = H[k + 2][0] = w * s.B[k];
      H[1][k + 2] = H[k + 2][1] = w * s.cBeta[k];
      // C is stored as an n by n array. Only its entries with j <= k are read, and each is
      // mirrored into both halves.
      for (int j = 0; j <= k; ++j) H[j + 2][k + 2] = H[k + 2][j + 2] = w * s.C[j * n + k];
    }
  }
}

void StatModel::FunDer(int level) {
  // During a fit the records loaded by Optimize are reused. Otherwise a temporary Fit is loaded
  // for this one evaluation.
  if (m_fit) {
    Evaluate(*m_fit, level, level);
    return;
  }
  Fit fit;
  LoadRecords(fit);
  Evaluate(fit, level, level);
}

void StatModel::FunDerForMode(int level, int mode) {
  // The outer passes of the incomplete-data estimation (mode != 0) fit the
  // incomplete-data likelihood.
  if (mode != 0)
    FunDerMD(level);
  else
    FunDer(level);
}

void StatModel::SetWorking(double alpha, double shape, const double* gammas) {
  alphaWorking = alpha;
  beta = shape;
  for (int k = 0; k < covariateCount; ++k) covariates[k].workingGamma = gammas[k];
}

float StatModel::Func(double alpha, double shape, const double* gammas, int mode) {
  SetWorking(alpha, shape, gammas);
  // The incomplete-data path (mode != 0) uses its own records when they exist, otherwise
  // FunDerForMode.
  if (mode == 0 && m_fit)
    Evaluate(*m_fit, 1, 0);  // the gradient sums wait for FirstDeriv
  else if (mode != 0 && m_incompleteFit)
    EvaluateIncomplete(m_incompleteFit->records, 1, 0);
  else
    FunDerForMode(0, mode);
  return static_cast<float>(objective);
}

void StatModel::FirstDeriv(double alpha, double shape, const double* gammas, float& dAlpha, float& dBeta,
                           float* dGammas, int mode) {
  SetWorking(alpha, shape, gammas);
  const auto evaluatedHere = [&](const Fit& fit) {
    if (!fit.evaluated || fit.alpha != alphaWorking || fit.beta != beta) return false;
    for (int k = 0; k < covariateCount; ++k)
      if (fit.gammas[k] != covariates[k].workingGamma) return false;
    return true;
  };
  // When Func has just evaluated this exact point, its sums only need publishing at level 1, which
  // saves a pass over the records.
  if (mode == 0 && m_fit && evaluatedHere(*m_fit))
    Publish(m_fit->sums, 1);
  else if (mode == 0 || !PublishIncompleteGradient())
    FunDerForMode(1, mode);
  dAlpha = static_cast<float>(dAlphaWorking);
  dBeta = static_cast<float>(dBetaWorking);
  for (int k = 0; k < covariateCount; ++k) dGammas[k] = static_cast<float>(covariates[k].workingGradient);
}

// --- The fit ---

void StatModel::Optimize(int pass) {
  if (observer) observer->OuterPassShown(pass);
  currentModel = this;
  // Non-positive starting values are replaced: eta by 1 and beta by 1.5. A fixed shape is always
  // 1.
  if (eta <= 0) eta = 1;
  if (beta <= 0) beta = 1.5;
  if (shapeFixed) beta = 1;
  ComputeWorkingVariables();

  // The number of free parameters: alpha', the shape when free, and one per covariate. p is
  // indexed from 1, so it has n + 1 entries.
  const int n = covariateCount + (shapeFixed ? 1 : 2);
  const int first = shapeFixed ? 2 : 3;
  std::vector<float> p(n + 1, 0.0f);
  p[1] = static_cast<float>(alphaWorking);
  if (!shapeFixed) p[2] = static_cast<float>(beta);
  for (int k = 0; k < covariateCount; ++k) p[first + k] = static_cast<float>(covariates[k].workingGamma);

  float fret = 0;
  // The records of this fit live while it runs.
  struct FitScope {
    std::unique_ptr<Fit>& fit;
    ~FitScope() { fit.reset(); }
  } scope{m_fit};
  try {
    // Records are loaded only for pass 0. Kept records are used when the file and standardisation
    // still match m_keptSource.
    if (pass == 0) {
      auto fit = std::make_unique<Fit>();
      RecordsSource source;
      if (m_keptRecords && CurrentRecordsSource(source) && source == m_keptSource)
        fit->pass = m_keptRecords;
      else
        LoadRecords(*fit);
      m_fit = std::move(fit);
    }
    // Stops when the gradient test reaches 1e-4; iterations receives the count.
    dfpmin(p.data(), n, 1e-4f, &iterations, &fret, ObjectiveCallback, GradientCallback, pass);
    if (parametersEstimated) {
      alphaWorking = p[1];
      if (!shapeFixed) beta = p[2];
      for (int k = 0; k < covariateCount; ++k) covariates[k].workingGamma = p[first + k];
      // The order matters. The first conversion sets the external values; the level-2 pass then
      // fills hessianWorking and resets the objective. The second conversion restores the
      // objective's scale and builds hessianExternal.
      ComputeExternalVariables();
      FunDerForMode(2, pass);
      ComputeExternalVariables();
    }
  } catch (const WorkingTableLost&) {
    parametersEstimated = 0;
  } catch (const EstimationAbandoned&) {
    parametersEstimated = 0;
  }

  if (observer) observer->EstimationEnded(pass);
  if (parametersEstimated) {
    // After a successful fit the covariance is rebuilt and the residual table name is cleared.
    FindInverse();
    residualTableName.clear();
    SetChanged(1);
  } else {
    changed = 0;
  }
}

void StatModel::UpdateIterView(float f, int n, const float* x, const float* g, int iteration, bool refresh) {
  (void)f;  // the window shows the model's objective, refreshed from x
  // Copies n + 1 entries because index 0 is unused.
  std::vector<float> wideX(x, x + n + 1), wideG(g, g + n + 1);
  if (shapeFixed) {
    // With a fixed shape the minimiser has no beta. Here the vector is widened, with beta = 1 at
    // index 2 and each gamma moved up one place. For example, n = 3 gives alpha at 1, beta at 2
    // and the gammas at 3 and 4.
    wideX.assign(n + 2, 0.0f);
    wideG.assign(n + 2, 0.0f);
    wideX[1] = x[1];
    wideX[2] = 1.0f;
    wideG[1] = g[1];
    for (int k = 2; k <= n; ++k) {
      wideX[k + 1] = x[k];
      wideG[k + 1] = g[k];
    }
  }
  TransformResults(wideX.data());
  if (observer) observer->IterationShown(*this, iteration, refresh);
}

void StatModel::dfpmin(float* p, int n, float gtol, int* iter, float* fret, Objective func, Gradient dfunc,
                       int mode) {
  MinimiserProblem problem;
  problem.objective = [func, mode](float* x) { return func(x, mode); };
  problem.gradient = [dfunc, mode](float* x, float* g) { dfunc(x, g, mode); };
  problem.report = [this, n](float f, const float* x, const float* g, int iteration) {
    UpdateIterView(f, n, x, g, iteration, true);
  };
  problem.divergence = [this](const float* x) { return Divergence(x); };
  problem.shapeBounded = !shapeFixed;
  // Success is assumed. Only a diverged or out-of-storage end clears it; every other end keeps the
  // estimate.
  parametersEstimated = 1;
  const MinimiserEnd end = ::dfpmin(p, n, gtol, iter, fret, problem, observer);
  if (end == MinimiserEnd::kDiverged || end == MinimiserEnd::kNoStorage) parametersEstimated = 0;
}

// Returns the first failed check's message, or an empty string when none fails. It reads the
// values from the model's last update, and the shape from x[2].
std::string StatModel::Divergence(const float* x) const {
  const auto infinite = [](double v) { return !std::isfinite(v); };
  if (infinite(eta))
    return "The procedure failed to converge. The scale parameter (Eta) couldn't be estimated. You either have "
           "small sample size, inappropriate covariates, or incorrect data.";
  // A free shape must stay strictly between 1e-10 and 100.
  if (!shapeFixed && (x[2] <= 1e-10f || x[2] >= 100))
    return "The procedure failed to converge. The shape parameter (Beta) couldn't be estimated. You either have "
           "small sample size, inappropriate covariates, or incorrect data.";
  if (infinite(dAlphaWorking))
    return "The procedure failed to converge. The derivative related to the scale parameter couldn't be "
           "calculated. You either have small sample size, inappropriate covariates, or incorrect data.";
  if (infinite(dBetaExternal))
    return "The procedure failed to converge. The derivative related to the shape parameter couldn't be "
           "calculated. You either have small sample size, inappropriate covariates, or incorrect data.";
  if (std::any_of(covariates.begin(), covariates.end(), [&](const Covar& c) { return infinite(c.gamma); }))
    return "The procedure failed to converge. Some of the covariate parameters (gamma) couldn't be estimated. "
           "You either have small sample size, inappropriate covariates, or incorrect data.";
  if (std::any_of(covariates.begin(), covariates.end(), [&](const Covar& c) { return infinite(c.gradient); }))
    return "The procedure failed to converge. Some of the derivatives related to the covariate parameters "
           "(gamma) couldn't be calculated. You either have small sample size, inappropriate covariates, or "
           "incorrect data.";
  return {};
}

// The covariance is M^t M with M the inverse of the lower Cholesky factor
// of the external second-derivative matrix.  An indefinite matrix has no
// covariance: every element is then NaN and the tests are not shown.
int StatModel::FindInverse() {
  SquareMatrix U = hessianExternal;
  // Only the upper triangle and diagonal are kept before factoring.
  for (int i = 0; i < U.Size(); ++i)
    for (int j = 0; j < i; ++j) U[i][j] = 0;
  SquareMatrix L, M, Mt;
  U.Cholesky(L);
  // A failed or non-finite factor fills the covariance with NaN and marks it invalid, so the
  // reports show "(NA)".
  if (L.GetState() != SquareMatrix::kFactor || !L.IsFinite()) {
    covariance.SetSize(U.Size());
    for (int i = 0; i < U.Size(); ++i)
      for (int j = 0; j < U.Size(); ++j) covariance[i][j] = std::numeric_limits<double>::quiet_NaN();
    covarianceValid = false;
    return 0;
  }
  L.InverseLower(M);
  M.Transpose(Mt);
  Mt.Product(covariance, M);
  // The covariance is valid only when every element of (L L^t)^-1 is finite.
  covarianceValid = covariance.IsFinite();
  return covarianceValid ? 1 : 0;
}

// --- Tests and summaries ---

namespace {

// The warning of a failed Wald statistic; `name` names the covariate of a
// covariate index.
void ShowWaldWarning(double W, int index, const std::string& name) {
  std::string text;
  const char* const failed = "You either have small sample size, inappropriate covariates,\nor incorrect data.";
  switch (index) {
    case StatModel::kWaldChiSquare:
      text = "Calculation of Chi-square statistic failed. Check the report.";
      break;
    case StatModel::kWaldDeviance:
      text = "Calculation of Deviance Change's Wald statistic failed. Check the report.";
      break;
    case StatModel::kWaldBeta:
      text = sys::strprintf("Calculation of beta's Wald = %lg statistic failed. %s", W, failed);
      break;
    default:
      // Any other index is taken as a covariate, named by `name`.
      text = sys::strprintf("Calculation of %s's Wald = %lg statistic failed. %s", name.c_str(), W, failed);
  }
  sys::MessageBox(text, sys::MB_OK | sys::MB_ICONWARNING);
}

std::string CovariateName(const StatModel* model, int index) {
  // An index outside the covariates, or a null model, gives an empty name.
  return model && index >= 0 && index < model->NCov() ? model->covariates[index].Name() : std::string();
}

}  // namespace

int StatModel::WaldCheck(double W, int index) {
  // Only a finite, non-negative W passes. Negative values (including -infinity), +infinity and NaN
  // warn and return 0.
  if (!(W < 0 || W == kInfinity || std::isnan(W))) return 1;
  ShowWaldWarning(W, index, CovariateName(currentModel, index));
  return 0;
}

void StatModel::ShowWaldFailure(double W, int index) const { ShowWaldWarning(W, index, CovariateName(this, index)); }

std::string StatModel::WeibullParamsString(int warn) {
  std::string text;
  if (ParametersEstimated()) {
    std::string shapeMark = "(Fixed)";
    // A free shape without a valid covariance is "(NA)". Otherwise it is tested against 1 at the
    // 5% level: "(S)" when p <= 0.05, "(NS)" when p > 0.05.
    if (!shapeFixed && !covarianceValid) {
      shapeMark = "(NA)";
    } else if (!shapeFixed) {
      const double W = (beta - 1) * (beta - 1) / covariance[1][1];
      if (warn) WaldCheck(W, kWaldBeta);
      shapeMark = GammaQ(0.5, static_cast<float>(W / 2)) > 0.05 ? "(NS)" : "(S)";
    }
    text += sys::strprintf("Scale = %lg\r\nShape = %lg %s\r\n", eta, beta, shapeMark.c_str());
    if (covariateCount > 0) {
      text += "Gamma\r\n";
      for (int k = 0; k < covariateCount; ++k) {
        const Covar& c = covariates[k];
        std::string mark = "(NA)";
        if (covarianceValid) {
          double W = c.gamma * c.gamma / covariance[k + 2][k + 2];
          // -infinity is mapped to +infinity before the check and the test.
          if (W == -kInfinity) W = kInfinity;
          if (warn) WaldCheck(W, k);
          mark = GammaQ(0.5, static_cast<float>(W / 2)) > 0.05 ? "(NS)" : "(S)";
        }
        text += sys::strprintf("  %s = %lg %s\r\n", c.Name().c_str(), c.gamma, mark.c_str());
      }
    }
    if (!covarianceValid)
      text += "No standard errors or tests: the second-derivative\r\nmatrix is not positive definite.\r\n";
  } else {
    text += "Not estimated.";
  }
  // The goodness-of-fit line appears only when residuals exist. The hypothesis is rejected at p <=
  // 0.05.
  if (residualCount > 0)
    text += std::string("\r\nHypothesis\r\n'Model fits data': ") + (ksPValue <= 0.05 ? "Rejected." : "Accepted.");
  return text;
}

double StatModel::LogPsi(const char* states) {
  double sum = 0;
  // `states` needs at least one entry per covariate. Each gamma is weighted by BRep of that
  // covariate's entry.
  for (int k = 0; k < covariateCount; ++k) sum += covariates[k].gamma * covariates[k].BRep(states[k]);
  return sum;
}

double StatModel::Psi(const char* states) { return std::exp(LogPsi(states)); }
