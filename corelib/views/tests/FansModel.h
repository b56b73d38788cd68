// The plain Weibull model "Fans" of the decision database tests: eta 100,
// beta 3, replacement cost 1 and extra failure cost 9 under the age policy.
#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"

namespace fans_model {

// Builds the model and stores it as the decision model of every unit of
// `db`; a failed step is a test failure.
inline void Store(TLDataBase0& db) {
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetModelName("Fans");
  model->SetModelTypePHM(kSimpleWeibull);
  model->SetStatModel(decision_testing::MakeStatModel(100, 3, {}, 60));
  auto sw = std::make_unique<OptModelSW>();
  OptModelSW* policy = sw.get();
  model->SetOptModel(std::move(sw));
  decision_testing::SetUpAgePolicy(*policy, *model->GetStatModel(), 1, 9);
  EXPECT_TRUE(policy->Create());
  model->SetTALVODBase(&db);
  EXPECT_EQ(db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_DONE);
}

// T*, the optimal replacement age: the minimum of the age-policy cost rate
// (1 + 9 F(T)) / integral of R over [0, T], found numerically.
inline double OptimalAge() {
  const auto R = [](double t) { return std::exp(-std::pow(t / 100, 3)); };
  const auto rate = [&](double T) { return (1 + 9 * (1 - R(T))) / decision_testing::Integrate(R, 0, T); };
  return decision_testing::Minimise(rate, 1, 300);
}

}  // namespace fans_model
