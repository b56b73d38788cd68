// The incomplete-data estimator: its likelihood, its outer loop with the
// transition-rate step, its residuals and the run after the wizard.
//
// The likelihood of a segment of a history (IncompleteData.h) is a sum over
// the hidden paths pi of
//
//   l(pi) = p(pi) exp(-w H(pi)) [w beta u^(beta-1) e^(gamma'.zf(pi))]  (the
//           bracket for a segment that ends in a failure),
//
// with H(pi) the sum over its steps of f(i, j) (u1^beta - u0^beta), so
// with d(pi) = d ln l(pi)/d theta, theta = (alpha', beta, gamma'),
//
//   dF/dtheta = -sum_s E_s[d],
//   d2F/dtheta2 = -sum_s (E_s[d2 ln l] + Cov_s(d)),
//
// E_s and Cov_s under the posterior of the paths of segment s given its
// readings.  The recursion carries, per end state j, the conditional
// expectations of H, its derivatives Y_a = dH/dtheta_a, its second
// derivatives and the products Y_a Y_b; the segment's closing weights turn
// them into E_s and Cov_s.  The covariance is taken per segment: the
// segments of a history are independent given the fully observed states
// that separate them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/SegmentedBinaryTable.h"
#include "corelib/stat/EstimationObserver.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/IncompleteData.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/StatModelDialogs.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

using incomplete::Step;

constexpr double kMissing = std::numeric_limits<double>::infinity();
constexpr const char* kDecreasingAges =
    "Decreasing Working Age at %lg found in data tables.\nCalculation will be canceled. You have to find it and "
    "fix the\nproblem, and then start again";

// zf_k(j): the failure record's reading, or the end state's value where it
// has none.
double FailureZ(const Step& step, const incomplete::StateSpace& S, int j, int k) {
  return step.failureZ[k] == kMissing ? S.Z(j)[k] : step.failureZ[k];
}

// The likelihood and its derivatives in theta = (alpha', beta, gamma'_1..n).
// Per state the quantities Y_a (a = 0: H, 1: dH/dbeta, 2 + k: dH/dgamma'_k),
// at level 2 also Y_ab = d2H/dtheta_a dtheta_b for 1 <= a <= b and the
// products Y_a Y_b for a <= b.
class Likelihood : public incomplete::Pass {
 public:
  Likelihood(const incomplete::StateSpace& states, const incomplete::Parameters& p, int level)
      : S(states),
        p(p),
        level(level),
        n(states.Dimensions()),
        first(n + 2),
        seconds(level >= 2 ? (n + 1) * (n + 2) / 2 : 0),
        products(level >= 2 ? first * (first + 1) / 2 : 0),
        width(level >= 1 ? first + seconds + products : 0),
        prev(static_cast<size_t>(states.Count()) * width, 0.0),
        next(prev.size(), 0.0),
        gradient(first, 0.0),
        hessian(static_cast<size_t>(first) * first, 0.0),
        delta(width),
        zBar(n) {}

  void Restart(int j0) override {
    if (width > 0) std::fill_n(At(prev, j0), width, 0.0);
  }
  void Carry() override { std::swap(prev, next); }
  void EndState(const Step& step, int j, const double* m, double D) override;
  void Close(const Step& step, const double* omega, double logLikelihood, const double* hazard) override;
  // Every failure a step reaches counts, whether or not it adds to F.
  void HistoryEnd(int code, bool stepped) override {
    if (stepped && code == kRecordFailure) ++failures;
  }

 private:
  int Second(int a, int b) const { return first + (b - 1) * b / 2 + (a - 1); }  // 1 <= a <= b
  int Product(int a, int b) const { return first + seconds + b * (b + 1) / 2 + a; }  // a <= b
  double* At(std::vector<double>& v, int s) { return &v[static_cast<size_t>(s) * width]; }

  const incomplete::StateSpace& S;
  const incomplete::Parameters& p;
  const int level, n, first, seconds, products, width;
  std::vector<double> prev, next;

 public:
  double F = 0;
  int failures = 0;      // histories ended by a failure that a step reached
  int contributing = 0;  // those of them whose hazard is in F
  std::vector<double> gradient;  // `first` entries
  std::vector<double> hessian;   // first x first

 private:
  std::vector<double> delta, zBar;
};

// Y(j) = sum_i [m_i / D] (Y(i) + dY(i, j)), the products with their cross
// terms.
void Likelihood::EndState(const Step& step, int j, const double* m, double D) {
  if (level == 0) return;
  double* out = At(next, j);
  std::fill_n(out, width, 0.0);
  const double* zj = S.Z(j);
  const std::vector<int>& starts = *step.starts;
  for (size_t x = 0; x < starts.size(); ++x) {
    if (m[x] == 0) continue;
    const double weight = m[x] / D;
    const int i = starts[x];
    const double* in = At(prev, i);
    const double* zi = S.Z(i);
    // The cap of the covariate term removes its dependence on gamma'.
    const double slope = S.Capped(i, j) ? 0.0 : 1.0;
    const double f = S.Risk(i, j);
    for (int k = 0; k < n; ++k) zBar[k] = slope * (zi[k] + zj[k]) / 2;
    delta[0] = f * step.dU;
    delta[1] = f * step.dLU;
    for (int k = 0; k < n; ++k) delta[2 + k] = delta[0] * zBar[k];
    if (level >= 2) {
      delta[Second(1, 1)] = f * step.dL2U;
      for (int k = 0; k < n; ++k) {
        delta[Second(1, 2 + k)] = delta[1] * zBar[k];
        for (int l = 0; l <= k; ++l) delta[Second(2 + l, 2 + k)] = delta[0] * zBar[k] * zBar[l];
      }
    }
    for (int a = 0; a < first + seconds; ++a) out[a] += weight * (in[a] + delta[a]);
    if (level >= 2)
      for (int b = 0; b < first; ++b)
        for (int a = 0; a <= b; ++a) {
          const int ab = Product(a, b);
          out[ab] += weight * (in[ab] + in[a] * delta[b] + delta[a] * in[b] + delta[a] * delta[b]);
        }
  }
}

// d_a = -w Y_a + failure c_a with c = (1, 1/beta + ln u, zf); the segment
// adds -E[d] to the gradient and -E[d2 ln l] - Cov(d) to the Hessian.
void Likelihood::Close(const Step& step, const double* omega, double logLikelihood, const double* hazard) {
  F -= logLikelihood;
  const bool failure = hazard != nullptr;
  if (failure) ++contributing;
  if (level == 0) return;
  const double w = p.w;
  const std::vector<int>& ends = *step.ends;
  std::vector<double> mean(width, 0.0), c(first), meanC(first, 0.0), cc(first * first, 0.0), yc(first * first, 0.0);
  for (size_t x = 0; x < ends.size(); ++x) {
    if (omega[x] == 0) continue;
    const int j = ends[x];
    const double* y = At(next, j);
    for (int a = 0; a < width; ++a) mean[a] += omega[x] * y[a];
    if (!failure) continue;
    c[0] = 1;
    c[1] = 1 / p.beta + std::log(step.u1);
    for (int k = 0; k < n; ++k) c[2 + k] = FailureZ(step, S, j, k);
    for (int a = 0; a < first; ++a) {
      meanC[a] += omega[x] * c[a];
      if (level < 2) continue;
      for (int b = 0; b < first; ++b) {
        cc[a * first + b] += omega[x] * c[a] * c[b];
        yc[a * first + b] += omega[x] * y[a] * c[b];
      }
    }
  }
  std::vector<double> meanD(first);
  for (int a = 0; a < first; ++a) {
    meanD[a] = -w * mean[a] + meanC[a];
    gradient[a] -= meanD[a];
  }
  if (level < 2) return;
  for (int a = 0; a < first; ++a)
    for (int b = 0; b < first; ++b) {
      const int lo = std::min(a, b), hi = std::max(a, b);
      const double meanDD =
          w * w * mean[Product(lo, hi)] - w * (yc[a * first + b] + yc[b * first + a]) + cc[a * first + b];
      const double covariance = meanDD - meanD[a] * meanD[b];
      double curvature = lo == 0 ? w * mean[hi] : w * mean[Second(lo, hi)];
      if (failure && a == 1 && b == 1) curvature += 1 / (p.beta * p.beta);
      hessian[a * first + b] += curvature - covariance;
    }
}

// The expected cumulative hazard of each history, in the data's units.
class ExpectedHazard : public incomplete::Pass {
 public:
  ExpectedHazard(const incomplete::StateSpace& states, const incomplete::Parameters& p, StatModel& model)
      : S(states), p(p), model(model), prev(states.Count(), 0.0), next(states.Count(), 0.0) {}

  void HistoryStart() override { Flush(); }
  void Restart(int j0) override { prev[j0] = 0; }
  void Carry() override { std::swap(prev, next); }
  void EndState(const Step& step, int j, const double* m, double D) override {
    double sum = 0;
    const std::vector<int>& starts = *step.starts;
    for (size_t x = 0; x < starts.size(); ++x) {
      if (m[x] == 0) continue;
      const int i = starts[x];
      sum += m[x] / D * (prev[i] + p.w * S.Risk(i, j) * step.dU);
    }
    next[j] = sum;
  }
  void Close(const Step& step, const double* omega, double, const double*) override {
    for (size_t x = 0; x < step.ends->size(); ++x)
      if (omega[x] != 0) residual += omega[x] * next[(*step.ends)[x]];
  }
  void HistoryEnd(int endCode, bool) override { code = endCode; }
  // Appends the residual of the history just walked, when it has one.
  void Flush() {
    if (residual > 0) model.AddResidual(residual + (code == kRecordSuspension ? 1 : 0), code);
    residual = 0;
    code = 0;
  }

 private:
  const incomplete::StateSpace& S;
  const incomplete::Parameters& p;
  StatModel& model;
  std::vector<double> prev, next;
  double residual = 0;
  int code = 0;
};

}  // namespace

// --- The likelihood ---

double StatModel::GetTimeDelta(unsigned& steps) const {
  // The passes walk the band-state table on the grid it was written on,
  // whatever the maintenance interval of the decision model is now.
  if (bandStateTable && bandStateTable->GridStep() > 0) {
    steps = bandStateTable->GridStepsPerMaintenance();
    return bandStateTable->GridStep();
  }
  double L = maintenanceInterval;
  double decision = 0;
  if (parent && parent->GetDecisionMaintenanceInterval(decision)) L = decision;
  return TimeDeltaFor(L, steps);
}

double StatModel::TimeDeltaFor(double L, unsigned& steps) const {
  const double tbar = meanHistoryLength;
  const double m = std::max(tbar / 200, meanInspectionInterval);
  // A model that was never given an interval cuts 100 mean histories.
  if (!(L > 0) || !std::isfinite(L)) L = 100 * tbar;
  double x = std::max(1.5 * L / m, 20 * L / tbar);
  if (!(x >= 2) || !std::isfinite(x)) x = 2;
  steps = static_cast<unsigned>(std::ceil(x));
  return L / steps;
}

void StatModel::FunDerMD(int level) {
  if (!workingTable || !workingTable->IsOpen()) CheckBinTable();
  if (m_incompleteFit) {
    EvaluateIncomplete(m_incompleteFit->records, level, level);
    return;
  }
  incomplete::Records records;
  if (bandStateTable) incomplete::Load(*bandStateTable, timeColumn, eventColumn, covariates.data(), covariateCount, records);
  EvaluateIncomplete(records, level, level);
}

void StatModel::EvaluateIncomplete(const incomplete::Records& records, int level, int published) {
  const int n = covariateCount;
  const incomplete::Parameters p = incomplete::Parameters::Working(*this);
  transitionModel.SetCovariates(covariates.data(), n);
  const incomplete::StateSpace states(covariates.data(), n, p);
  if (!stepMatrices || !stepMatrices->Matches(transitionModel, states))
    stepMatrices = std::make_unique<incomplete::StepMatrices>(transitionModel, states);
  unsigned steps = 0;
  const double delta = GetTimeDelta(steps);
  Likelihood pass(states, p, level);
  const incomplete::WalkEnd end = incomplete::Walk(records, states, p, delta, *stepMatrices, pass);
  if (end.kind == incomplete::WalkEnd::kNumerical) {
    NumericalError(end.message);
    throw EstimationAbandoned(end.message);
  }
  if (end.kind != incomplete::WalkEnd::kDone) {
    sys::MessageBox(sys::strprintf(kDecreasingAges, end.age), sys::MB_OK);
    throw EstimationAbandoned("decreasing working age");
  }

  objective = pass.F;
  failureCount = pass.failures;
  m_objectiveFailures = pass.contributing;
  const bool shape = !shapeFixed;
  if (m_incompleteFit && level >= 1) {
    incomplete::Fit& fit = *m_incompleteFit;
    fit.evaluated = true;
    fit.alpha = alphaWorking;
    fit.beta = beta;
    fit.gammas.clear();
    for (const Covar& c : covariates) fit.gammas.push_back(c.workingGamma);
    fit.dAlpha = pass.gradient[0];
    fit.dBeta = shape ? pass.gradient[1] : 0.0;
    fit.dGammas.assign(pass.gradient.begin() + 2, pass.gradient.end());
  }
  if (published == 0 && m_incompleteFit) return;  // the gradient waits for FirstDeriv

  hessianWorking.SetSize(n + 2);
  if (!shape) hessianWorking[1][1] = 1;
  dBetaWorking = 0;
  for (Covar& c : covariates) c.workingGradient = 0;
  if (published == 0) return;
  dAlphaWorking = pass.gradient[0];
  if (shape) dBetaWorking = pass.gradient[1];
  for (int k = 0; k < n; ++k) covariates[k].workingGradient = pass.gradient[2 + k];
  if (published < 2) return;
  for (int a = 0; a < n + 2; ++a)
    for (int b = 0; b < n + 2; ++b) {
      const bool shapeCell = a == 1 || b == 1;
      if (shapeCell && !shape) continue;
      hessianWorking[a][b] = pass.hessian[a * (n + 2) + b];
    }
}

bool StatModel::PublishIncompleteGradient() {
  if (!m_incompleteFit || !m_incompleteFit->evaluated) return false;
  const incomplete::Fit& fit = *m_incompleteFit;
  if (fit.alpha != alphaWorking || fit.beta != beta) return false;
  for (int k = 0; k < covariateCount; ++k)
    if (fit.gammas[k] != covariates[k].workingGamma) return false;
  dAlphaWorking = fit.dAlpha;
  dBetaWorking = fit.dBeta;
  for (int k = 0; k < covariateCount; ++k) covariates[k].workingGradient = fit.dGammas[k];
  return true;
}

// --- Residuals ---

bool StatModel::CalculateResidualsMD() {
  const DataLayerWaitCursor wait;
  if (!workingTable || !workingTable->IsOpen()) CheckBinTable();
  const int n = covariateCount;
  incomplete::Records records;
  if (bandStateTable) incomplete::Load(*bandStateTable, timeColumn, eventColumn, covariates.data(), n, records);
  const incomplete::Parameters p = incomplete::Parameters::External(*this);
  transitionModel.SetCovariates(covariates.data(), n);
  const incomplete::StateSpace states(covariates.data(), n, p);
  incomplete::StepMatrices matrices(transitionModel, states);
  unsigned steps = 0;
  const double delta = GetTimeDelta(steps);
  ExpectedHazard pass(states, p, *this);
  const incomplete::WalkEnd end = incomplete::Walk(records, states, p, delta, matrices, pass);
  const char* const decreasing =
      "Decreasing Working age at %lg found in data tebles.\nCalculation will be canceled. You have to find it and "
      "fix the\nproblem, and then start again.(%d)";
  switch (end.kind) {
    case incomplete::WalkEnd::kDone:
      pass.Flush();
      return true;
    case incomplete::WalkEnd::kDecreasingLookAhead:
      sys::MessageBox(sys::strprintf(decreasing, end.age, 2), sys::MB_OK);
      break;
    case incomplete::WalkEnd::kDecreasingFirstGap:
      sys::MessageBox(sys::strprintf(decreasing, end.age, 3), sys::MB_OK);
      break;
    case incomplete::WalkEnd::kNumerical:
      NumericalError(end.message);
      break;
    case incomplete::WalkEnd::kStopped:
      break;
  }
  residualCount = 0;
  return false;
}

// --- The outer loop ---

namespace {

// The largest change of a grouped rate between two passes, relative to
// max(|new rate|, 0.01), over every interval and pair of states.
double LargestRateChange(const TransitionModel::Matrices& now, const TransitionModel::Matrices& before,
                         const std::vector<int>& sizes) {
  const auto dense = [&](const TransitionModel::Matrices& m, size_t i) {
    return i < m.size() && m[i] ? incomplete::Dense(*m[i], sizes) : std::vector<double>{};
  };
  double largest = 0;
  for (size_t i = 0; i < std::max(now.size(), before.size()); ++i) {
    const std::vector<double> q = dense(now, i), q0 = dense(before, i);
    for (size_t x = 0; x < std::max(q.size(), q0.size()); ++x) {
      const double a = x < q.size() ? q[x] : 0.0, b = x < q0.size() ? q0[x] : 0.0;
      largest = std::max(largest, std::fabs(a - b) / std::max(std::fabs(a), 0.01));
    }
  }
  return largest;
}

}  // namespace

int StatModel::OptimizeMD() {
  const DataLayerWaitCursor wait;
  const PreparingDataWindow preparing;
  if (!workingTable || !workingTable->IsOpen()) CheckBinTable();
  const auto open = [this] { return bandStateTable->Open(bandStateTable->FileName()); };
  const bool opened = bandStateTable && (bandStateTable->IsOpen() || open() || open());
  variablesDefined = parametersEstimated = bandsDefined = frequenciesComputed = 0;
  if (!opened) {
    // Passes over no records would end in an "estimate" of nothing.
    const std::string name = bandStateTable ? bandStateTable->FileName() : std::string();
    sys::MessageBox(sys::strprintf("Can't open the file named %s.", name.c_str()), sys::MB_OK);
    return 0;
  }

  // The records of this estimation live while it runs.
  struct FitScope {
    std::unique_ptr<incomplete::Fit>& fit;
    ~FitScope() { fit.reset(); }
  } scope{m_incompleteFit};
  auto fit = std::make_unique<incomplete::Fit>();
  incomplete::Load(*bandStateTable, timeColumn, eventColumn, covariates.data(), covariateCount, fit->records);
  m_incompleteFit = std::move(fit);

  TransitionModel::Matrices held;
  const auto finish = [&](int result, bool settled) {
    if (observer) observer->OuterPassesEnded();
    if (settled) {
      variablesDefined = bandsDefined = frequenciesComputed = 1;
      if (parent) parent->Save();
    }
    return result;
  };
  std::vector<int> sizes;
  for (const Covar& c : covariates) sizes.push_back(std::max(1, c.NBands()));
  int limit = 5;
  for (int pass = 1;; ++pass) {
    if (!transitionModel.ComputeFrequenciesMD(m_incompleteFit->records, covariates.data(), covariateCount))
      return finish(0, false);
    m_incompleteFit->evaluated = false;
    held = std::move(transitionModel.groupedRates);
    transitionModel.groupedRates.clear();
    transitionModel.ComputeGroups();

    const double etaKept = eta, betaKept = beta;
    std::vector<double> gammaKept;
    for (const Covar& c : covariates) gammaKept.push_back(c.gamma);
    Optimize(pass);
    if (!parametersEstimated) return finish(1, false);

    double d = std::fabs(etaKept - eta) / std::max(eta, 1.0);
    if (!shapeFixed) d = std::max(d, std::fabs(betaKept - beta) / std::max(beta, 1.0));
    for (int k = 0; k < covariateCount; ++k) {
      const double g = covariates[k].gamma;
      d = std::max(d, std::fabs(gammaKept[k] - g) / std::max(std::fabs(g), 1.0));
    }
    if (d < 1.2e-7 && LargestRateChange(transitionModel.groupedRates, held, sizes) < 0.001) return finish(1, true);

    if (pass == limit) {
      const int answer = sys::MessageBox(
          sys::strprintf("The number of global interations reached %d.\nIf you want %d more interations press "
                         "YES,\nor NO for taking the current result, or CANCEL\nto cancel the process.",
                         pass, 5),
          sys::MB_YESNOCANCEL | sys::MB_ICONQUESTION);
      if (answer == sys::IDYES)
        limit += 5;
      else if (answer == sys::IDNO)
        return finish(1, true);
      else
        return finish(0, false);
    }
  }
}

void StatModel::ComputeTranFrequencesInitMD() {
  if (!workingTable && !CheckBinTable()) return;
  TLDataBase0* database = parent ? parent->GetDataBase() : nullptr;
  if (!database) return;
  const std::string name = workingTable->FillDataMDFile(database, "CM_Inspections", "CM_Events", covariates.data(),
                                                        covariateCount, &meanInspectionInterval,
                                                        &sdInspectionInterval);
  if (name.empty()) return;
  StartRatesFromFilledFile(name);
}

void StatModel::StartRatesFromFilledFile(const std::string& fileName) {
  {
    SegmentedBinaryTable table;
    if (table.Open(fileName)) {
      table.SetMDFile(1);
      table.SetCovariates(covariates.data(), covariateCount, eventColumn, timeColumn);
      transitionModel.ComputeFrequences(table, timeColumn, eventColumn, covariates.data(), covariateCount);
      table.Close();
    }
  }
  std::remove(fileName.c_str());
  frequenciesComputed = 0;
  if (parent) parent->Save();
}

// --- The run after the wizard ---

int StatModel::SelectVariables4IncompRec(OrdinaryEstimation* view) {
  return dialogs ? dialogs->SelectVariables4IncompRec(*this, view) : 0;
}

int StatModel::EstimateIncompleteData(bool intervalGiven, double interval, const HyperIndex& maintenanceState) {
  if (!workingTable && !CheckBinTable()) return 0;
  maintenanceIntervalGiven = intervalGiven ? 1 : 0;
  maintenanceInterval = intervalGiven ? interval : 100 * meanHistoryLength;
  // The grid of this run is its own interval's: not that of a decision
  // model made by an earlier run (the new one is made with this interval),
  // nor that of the table written for it.
  bandStateTable.reset();
  ComputeTranFrequencesInitMD();
  unsigned steps = 0;
  const double delta = TimeDeltaFor(maintenanceInterval, steps);
  bandStateTable = std::make_unique<BinaryTable>(*workingTable);
  TLDataBase0* database = parent ? parent->GetDataBase() : nullptr;
  if (!database || !bandStateTable->CreateMD(database, "CM_Inspections", "CM_Events", delta, steps,
                                             covariates.data(), covariateCount, &maintenanceState)) {
    if (parent) parent->Save();
    return 0;
  }
  if (!OptimizeMD() || !parametersEstimated) return 0;
  if (!CheckIncompleteEstimates()) return 0;
  residualTableName.clear();
  if (parent) parent->Save();
  return 1;
}

int StatModel::CheckIncompleteEstimates() {
  // Estimates the program cannot work with do not count as estimated, in
  // the document's record too.
  const auto stop = [this] {
    parametersEstimated = 0;
    if (parent) parent->Save();
    return 0;
  };
  const auto reject = [&](const std::string& text) {
    sys::MessageBox(text, sys::MB_OK | sys::MB_ICONWARNING);
    return stop();
  };
  const char* const unreliable = "You either have small sample size, inappropriate covariates,\nor incorrect data.";
  if (beta > 100 || beta <= 1e-10) {
    // The text names the bounds the shape failed.
    sys::MessageBox(
        sys::strprintf("Estimated shape parameter = %lg.\nThis program can't work with shape <= 1e-10 or > 100.", beta),
        sys::MB_OK | sys::MB_ICONWARNING);
    return stop();
  }
  if (eta >= 1e100 || eta <= 1e-15) {
    sys::MessageBox(sys::strprintf("Estimated scale parameter(Eta) = %.10g.\nThis program can't work with scale "
                                   "parameter <= 1.0e-15 or\n>= 1.0e100. You either have small sample size, "
                                   "inappropriate\ncovariates, or incorrect data.",
                                   eta),
                    sys::MB_OK | sys::MB_ICONWARNING);
    return stop();
  }
  std::string outOfRange;
  for (const Covar& c : covariates)
    if (std::isinf(c.gamma)) outOfRange += sys::strprintf("\n  Gamma(%s) = %lg", c.Name().c_str(), c.gamma);
  if (!outOfRange.empty())
    return reject("The following estimated gamma parameters are out of range:\n" + outOfRange +
                  "You either have small sample size, inappropriate\ncovariates, or incorrect data. Consider removing "
                  "\nlisted covariates from the model.");
  // A matrix that is not finite (NaN included: no inverse) cannot give
  // standard errors.
  const auto finiteLower = [](const SquareMatrix& m) {
    for (int i = 0; i < m.Size(); ++i)
      for (int j = 0; j <= i; ++j)
        if (!std::isfinite(m[i][j])) return false;
    return true;
  };
  if (!finiteLower(hessianExternal))
    return reject(std::string("The second derivatives matrix (Df2) couldn't be calculated.\n") + unreliable);
  if (!finiteLower(covariance))
    return reject(std::string("The inverse matrix of second derivatives (Df2Inv) couldn't be calculated.\n") +
                  unreliable);
  std::string small;
  for (int i = 0; i < covariance.Size(); ++i) {
    if (!(covariance[i][i] < 1e-20)) continue;
    small += i == 0 ? "Scale (eta)\n" : i == 1 ? "Shape (beta)\n" : "Gamma (" + covariates[i - 2].Name() + ")\n";
  }
  if (!small.empty())
    return reject("The standard deviations of the following\nestimated parameters are very small:\n\n" + small +
                  "\nThe estimation couldn't be completed.\nYou either have small sample size,\ninappropriate "
                  "covariates, or incorrect data.");
  return 1;
}
