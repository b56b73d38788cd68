/*
 * Builds hand-set models and check helpers for the decision tests. MakeStatModel fills a StatModel
 * and, if asked, a transition generator; MakeDecisionModel and SetUpAgePolicy give the models the
 * stat model's address, so that model must outlive them. Numbers and RenewalFunction are numeric
 * helpers. PageLayoutFaults draws a page on two devices and gathers its text faults.
 */
#include "corelib/decision/tests/DecisionFixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/draw/RecordingDC.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Main.h"

namespace decision_testing {

std::unique_ptr<StatModel> MakeStatModel(double eta, double beta, const std::vector<CovariateSpec>& covariates,
                                         double meanHistoryLength, const std::vector<std::vector<double>>& generator) {
  auto stat = std::make_unique<StatModel>();
  stat->eta = eta;
  stat->beta = beta;
  stat->meanHistoryLength = meanHistoryLength;
  stat->covariateCount = static_cast<int>(covariates.size());
  stat->covariates.assign(covariates.size(), Covar{});
  // The band count of each covariate, in order; these are the digit sizes of the joint-state
  // HyperIndex.
  std::vector<char> sizes;
  for (size_t i = 0; i < covariates.size(); ++i) {
    Covar& c = stat->covariates[i];
    c.Name() = covariates[i].name;
    c.SetBands(covariates[i].limits.data(), static_cast<int>(covariates[i].limits.size()));
    c.gamma = covariates[i].gamma;
    sizes.push_back(static_cast<char>(covariates[i].limits.size()));
  }
  TransitionModel& transitions = stat->GetTransitionModel();
  transitions.SetCovariates(stat->covariates.data(), stat->covariateCount);
  if (!generator.empty()) {
    auto Q = std::make_unique<HyperMatrix>(sizes, sizes);
    HyperIndex a(sizes), b(sizes);
    // Row i and column j of `generator` follow the HyperIndex increments, digit 0 fastest; one
    // covariate of two bands gives a 2x2 matrix.
    size_t i = 0;
    for (; a.InLimits(); ++a, ++i) {
      size_t j = 0;
      for (b = 0L; b.InLimits(); ++b, ++j)
        if (generator[i][j] != 0) Q->Set(a, b, generator[i][j]);
    }
    // Cleared so that only the given matrix drives the transitions.
    transitions.groupedRates.clear();
    transitions.groupedRates.push_back(std::move(Q));
  }
  return stat;
}

std::unique_ptr<OptModelPH> MakeDecisionModel(StatModel& stat, double C, double K, double inspection,
                                              double maintenance) {
  auto model = std::make_unique<OptModelPH>();
  model->SetStatModel(&stat);
  model->SetStrategy(DMT_BASIC_COST);
  model->SetReplCost(C);
  model->SetFailureCost(K);
  model->SetInspInterval(inspection);
  // Regular maintenance counts as entered only when positive.
  model->SetRegularMaintenance(maintenance, maintenance > 0);
  model->SetInitialState(model->GetHyperIndex());
  model->InitStateMaint();
  return model;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    // strtod also reads words such as "inf" and "nan"; these are skipped, so "info 3" yields {3}.
    if (end != p && !(std::isinf(x) || std::isnan(x))) {
      numbers.push_back(x);
      p = end;
    } else {
      // No number starts here, so the scan moves on by one character.
      ++p;
    }
  }
  return numbers;
}

double RenewalFunction(double eta, double beta, double t, int n) {
  const double h = t / n;
  const auto S = [&](double u) { return std::exp(-std::pow(u / eta, beta)); };
  // At u = 0 the density is 1/eta for shape 1 and is taken as 0 otherwise.
  const auto f = [&](double u) { return u > 0 ? beta / eta * std::pow(u / eta, beta - 1) * S(u) : (beta == 1 ? 1 / eta : 0); };
  std::vector<double> M(n + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    double s = 0.5 * M[0] * f(i * h);
    for (int j = 1; j < i; ++j) s += M[j] * f((i - j) * h);
    // The trapezoid sum holds 0.5 h M[i] f(0) on both sides, so the step solves for M[i] by
    // dividing by 1 - 0.5 h f(0). M[0] stays 0.
    M[i] = (1 - S(i * h) + h * s) / (1 - 0.5 * h * f(0));
  }
  return M[n];
}

void SetUpAgePolicy(OptModelSW& model, StatModel& stat, double C, double K) {
  model.SetStatModel(&stat);
  model.SetStrategy(DMT_BASIC_COST);
  model.SetReplCost(C);
  model.SetFailureCost(K);
  model.SetAgeBasedPolicy(AGE_REPLACEMENT);
}

std::vector<std::string> PageLayoutFaults(Vis2Tools& page) {
  std::vector<std::string> faults;
  // Prefixes each fault with the device it came from.
  const auto drawn = [&](const char* device, const draw::Recording& recording) {
    std::vector<std::string> found = uitest::TextLayoutFaults(uitest::TextRuns(recording));
    // Note boxes, heading bars and section bars, in the colours of the
    // screen (which a print in colour keeps).
    for (const draw::COLORREF fill : {draw::RGB(255, 255, 0), draw::RGB(112, 112, 180), draw::RGB(128, 128, 192)})
      for (std::string& fault : uitest::TextsBeyondTheirFills(recording, fill)) found.push_back(std::move(fault));
    for (const std::string& fault : found) faults.push_back(std::string(device) + ": " + fault);
  };
  Vis2* parent = page.GetParent();
  Vis2Main root;
  root.Add(&page);
  drawn("screen", root.CreateMF(nullptr));
  // The printer is 600 dpi with a 5100 x 6600 page, which is 8.5 x 11 inches.
  draw::RecordingDC printer(draw::DeviceCaps::Printer(600, draw::Size(5100, 6600), draw::Rect(0, 0, 5100, 6600)));
  root.PrepareMappingFor(&printer, nullptr, 0, 0);
  root.Draw(&printer);
  drawn("printer", printer.GetRecording());
  // Detaching keeps the root from owning the page when it is destroyed; the old parent is then
  // restored.
  root.DetachChildren();
  page.SetParent(parent);
  return faults;
}

}  // namespace decision_testing
