// The proportional-hazards policy in the plane of working age and
// composite covariate: the borders of the policy graph against the hazard
// (beta/eta) (t/eta)^(beta-1) e^z reaching the optimal threshold, for shape
// below, at and above 1; and the failure-risk values against the survival
// function integrated from the hazard.
#include <cmath>

#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/sys/Prompter.h"

using namespace decision_testing;

namespace {

struct Hazard {
  double eta, beta;
  double operator()(double t, double z) const { return beta / eta * std::pow(t / eta, beta - 1) * std::exp(z); }
};

struct Built {
  std::unique_ptr<StatModel> stat;
  std::unique_ptr<OptModelPH> model;
};

// A model of one covariate of three bands that drifts upwards.
Built MakeBuilt(double beta, DecModelType objective = DMT_BASIC_COST) {
  std::vector<std::vector<double>> q(3, std::vector<double>(3, 0.0));
  q[0][1] = 0.02;
  q[0][0] = -0.02;
  q[1][2] = 0.01;
  q[1][1] = -0.01;
  Built b;
  b.stat = MakeStatModel(100, beta, {{"Iron", {0, 10, 20}, 0.08}}, 90, q);
  b.model = MakeDecisionModel(*b.stat, 1, 9, 5);
  if (objective != DMT_BASIC_COST) b.model->SetStrategy(objective);
  return b;
}

}  // namespace

TEST(PolicyPlaneTest, WearOutBordersFollowTheHazardThreshold) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  Built b = MakeBuilt(2.5);
  OptModelPH& model = *b.model;
  ASSERT_TRUE(model.Create());
  const Hazard h{100, 2.5};
  const double d = model.OptimalThreshold();
  ASSERT_NEAR(d, model.GetPolicyValue() / model.GetFailureCost(), 1e-12);

  double tMin, zMin, tMax, zMax;
  ASSERT_TRUE(model.GetCoordRangesTZ(tMin, zMin, tMax, zMax));
  EXPECT_EQ(tMin, 0);
  EXPECT_NEAR(zMin, 0.08 * 0, 1e-12);  // the first band's lower limit, gamma > 0
  EXPECT_NEAR(h(tMax, zMin) / d, 1, 1e-9);
  EXPECT_NEAR(h(model.GetInspInterval(), zMax) / d, 1, 1e-9);

  std::vector<float> x, y;
  const int n = model.GetReplaceImmediatelyAreaZT(tMin, zMin, tMax, zMax, x, y);
  ASSERT_EQ(n, static_cast<int>(x.size()));
  ASSERT_GE(n, 4);
  // The border from the top down to the right edge, then the corner and
  // back to the first point.
  EXPECT_FLOAT_EQ(y[0], static_cast<float>(zMax));
  for (int i = 0; i < n - 3; ++i) EXPECT_NEAR(h(x[i], y[i]) / d, 1, 1e-4) << i;
  EXPECT_FLOAT_EQ(x[n - 3], static_cast<float>(tMax));
  EXPECT_FLOAT_EQ(x[n - 2], static_cast<float>(tMax));
  EXPECT_FLOAT_EQ(y[n - 2], static_cast<float>(zMax));
  EXPECT_FLOAT_EQ(x[n - 1], x[0]);
  EXPECT_FLOAT_EQ(y[n - 1], y[0]);

  // Don't replace: one inspection interval before the border.
  std::vector<float> u, w;
  double zStar = 0;
  const int k = model.GetDontReplaceAreaZT(tMin, zMin, tMax, zMax, u, w, zStar);
  EXPECT_NEAR(zStar, std::log(100 * d), 1e-12);
  ASSERT_GE(k, 2);
  for (int i = 0; i < k; ++i) {
    EXPECT_LE(u[i], static_cast<float>(tMax) * (1 + 1e-6f));
    if (u[i] > 0 && u[i] < static_cast<float>(tMax)) {
      EXPECT_NEAR(h(u[i] + model.GetInspInterval(), w[i]) / d, 1, 1e-4) << i;
    }
  }
  // It ends at the bottom, one interval before the border's lowest point.
  EXPECT_FLOAT_EQ(u[k - 1], static_cast<float>(tMax - model.GetInspInterval()));
  EXPECT_NEAR(w[k - 1], zMin, 1e-6);
}

TEST(PolicyPlaneTest, ConstantHazardShapeGivesALevel) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  Built b = MakeBuilt(1.0);
  OptModelPH& model = *b.model;
  ASSERT_TRUE(model.Create());
  const double d = model.OptimalThreshold();
  const double zStar = std::log(100 * d);
  double tMin, zMin, tMax, zMax;
  model.GetCoordRangesTZ(tMin, zMin, tMax, zMax);
  EXPECT_NEAR(tMax, 2 * (1 + 9) / model.LimesFI(), 1e-9);
  EXPECT_NEAR(zMax, zStar > 0 ? 2 * zStar : -zStar / 2, 1e-12);

  std::vector<float> x, y;
  ASSERT_EQ(model.GetReplaceImmediatelyAreaZT(tMin, zMin, tMax, zMax, x, y), 5);
  const std::vector<float> ex = {float(tMin), float(tMin), float(tMax), float(tMax), float(tMin)};
  const std::vector<float> ey = {float(zStar), float(zMax), float(zMax), float(zStar), float(zStar)};
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  std::vector<float> u, w;
  double level = 0;
  ASSERT_EQ(model.GetDontReplaceAreaZT(tMin, zMin, tMax, zMax, u, w, level), 3);
  EXPECT_EQ(u, (std::vector<float>{float(tMin), float(tMin), float(tMax)}));
  EXPECT_EQ(w, (std::vector<float>{float(zMin), float(zStar), float(zStar)}));
}

TEST(PolicyPlaneTest, FallingHazardBorderRisesWithTheCovariate) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  Built b = MakeBuilt(0.7);
  OptModelPH& model = *b.model;
  model.SetMinPrevTime(10);
  ASSERT_TRUE(model.Create());
  const Hazard h{100, 0.7};
  const double d = model.OptimalThreshold();
  double tMin, zMin, tMax, zMax;
  model.GetCoordRangesTZ(tMin, zMin, tMax, zMax);
  EXPECT_NEAR(tMax, 2 * (1 + 9) / model.LimesFI(), 1e-9);
  ASSERT_LT(zMin, zMax);
  std::vector<float> x, y;
  const int n = model.GetReplaceImmediatelyAreaZT(tMin, zMin, tMax, zMax, x, y);
  ASSERT_GE(n, 4);
  // The border points (before the closing corners) lie on the threshold
  // and rise; the polygon closes along the left edge to its first point.
  EXPECT_FLOAT_EQ(x[n - 3], static_cast<float>(tMin));
  EXPECT_FLOAT_EQ(y[n - 3], static_cast<float>(zMax));
  EXPECT_FLOAT_EQ(x[n - 2], static_cast<float>(tMin));
  EXPECT_FLOAT_EQ(y[n - 2], static_cast<float>(zMin));
  EXPECT_FLOAT_EQ(x[n - 1], x[0]);
  EXPECT_FLOAT_EQ(y[n - 1], y[0]);
  for (int i = 0; i < n - 3; ++i) {
    if (x[i] > 0 && y[i] < static_cast<float>(zMax)) {
      EXPECT_NEAR(h(x[i], y[i]) / d, 1, 1e-4) << i;
    }
    if (i > 0) {
      EXPECT_GE(x[i], x[i - 1]) << i;
    }
  }
}

TEST(PolicyPlaneTest, FailureRiskAgainstTheIntegratedHazard) {
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scope(prompts);
  Built b = MakeBuilt(2.5);
  const Hazard h{100, 2.5};
  const std::vector<double> ages = {0, 20, 55.5}, z = {0, 0.8, 1.6};
  const double interval = 7;
  std::vector<double> one, two;
  b.model->FailureRiskValues(ages, z, interval, one, two);
  ASSERT_EQ(one.size(), 3u);
  for (size_t i = 0; i < ages.size(); ++i) {
    const auto survive = [&](double c) {
      return std::exp(-Integrate([&](double t) { return h(t, z[i]); }, ages[i], ages[i] + c));
    };
    EXPECT_NEAR(one[i], 100 * (1 - survive(interval)), 1e-6) << i;
    EXPECT_NEAR(two[i], 100 * (1 - survive(2 * interval)), 1e-6) << i;
  }
}
