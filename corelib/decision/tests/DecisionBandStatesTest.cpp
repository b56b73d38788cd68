// The band-state model of a proportional-hazards decision model against
// the closed forms of a two-band chain and of the Weibull survival.
#include <cmath>
#include <limits>

#include "corelib/decision/DecisionBandStates.h"
#include "corelib/decision/tests/DecisionFixture.h"

using namespace decision_testing;

TEST(DecisionBandStates, ReadsTheBuiltDecisionModel) {
  const double a = 0.02, b = 0.01;
  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}}, 80, {{-a, a}, {b, -b}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  EXPECT_EQ(DecisionBandStates::Make(model.get()), nullptr);  // not built yet
  ASSERT_TRUE(model->Create());
  const auto states = DecisionBandStates::Make(model.get());
  ASSERT_NE(states, nullptr);
  EXPECT_DOUBLE_EQ(states->GetStepLength(), model->GetRegularMaintenanceInterval() / model->GetMIoverCD());
  const std::vector<Covar> covariates = states->GetCovariates();
  ASSERT_EQ(covariates.size(), 1u);
  EXPECT_EQ(covariates[0].Name(), "Iron");
  EXPECT_EQ(covariates[0].Reps(), (std::vector<double>{5, 15}));
  EXPECT_EQ(states->GetTimeIntervals().size(), 1u);

  // exp(Q h) of the chain 0 -> 1 at rate a, 1 -> 0 at rate b.
  const double h = 3, e = std::exp(-(a + b) * h);
  const std::vector<double> P = states->TransitionMatrix(0, h);
  const std::vector<double> expected = {(b + a * e) / (a + b), a * (1 - e) / (a + b), b * (1 - e) / (a + b),
                                        (a + b * e) / (a + b)};
  ASSERT_EQ(P.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(P[i], expected[i], 1e-9) << i;

  // Surviving [20, 23] in the upper band: exp(-((23/eta)^beta - (20/eta)^beta) e^(gamma 15)).
  HyperIndex upper = model->GetHyperIndex();
  upper[0] = 1;
  EXPECT_NEAR(states->StepReliability(upper, h, 20),
              std::exp(-(std::pow(0.23, 2.5) - std::pow(0.2, 2.5)) * std::exp(0.05 * 15)), 1e-12);

  // The states consistent with a missing reading, and with a known one.
  const double missing[] = {std::numeric_limits<double>::infinity()}, known[] = {12};
  HyperIndex state = model->GetHyperIndex();
  EXPECT_EQ(states->CountStates(missing, state), 2);
  EXPECT_EQ(states->CountStates(known, state), 1);
  ASSERT_TRUE(states->FirstMiss(known, state));
  EXPECT_EQ(state[0], 1);
}
