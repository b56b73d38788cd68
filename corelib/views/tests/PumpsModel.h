// The proportional-hazards model "Pumps" of the decision database tests:
// Weibull eta 100, beta 3, one covariate (bands from 0 and 10, effect
// gamma), replacement cost 1, extra failure cost 9, inspections every 5.
// With gamma 0 its optimal policy replaces at the age-policy optimum of
// the plain Weibull model Fans (fans_model::OptimalAge).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Database.h"

namespace pumps_model {

// Adds the column Iron to the inspections (every reading 5) and the
// covariate tables, builds the model with `covariate` (and the minimal
// preventive replacement age given) and stores it as the decision model of
// every unit of `db`; a failed step is a test failure.
inline void Store(TLDataBase0& db, double storedHistoryLength = 60, double gamma = 0,
                  const char* covariate = "Iron", double minimalAge = 0) {
  for (const char* sql : {"ALTER TABLE Inspections ADD COLUMN Iron DOUBLE", "ALTER TABLE DecCovariatesOnEvent ADD "
                                                                            "COLUMN Iron DOUBLE",
                          "ALTER TABLE CovariatesOnEvent ADD COLUMN Iron DOUBLE", "UPDATE Inspections SET Iron = 5"})
    db.GetDaoDatabase()->Execute(sql);
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetModelName("Pumps");
  model->SetModelTypePHM(kPHMComplete);
  model->SetStatModel(decision_testing::MakeStatModel(100, 3, {{covariate, {0, 10}, gamma}}, 60));
  std::unique_ptr<OptModelPH> policy = decision_testing::MakeDecisionModel(*model->GetStatModel(), 1, 9, 5);
  policy->SetMinPrevTime(minimalAge);
  model->SetOptModel(std::move(policy));
  EXPECT_TRUE(model->GetOptModel()->Create());
  model->GetStatModel()->meanHistoryLength = storedHistoryLength;
  model->SetTALVODBase(&db);
  EXPECT_EQ(db.SaveDecisionData(1, model.get()), TLDataBase0::DDB_DONE);
}

}  // namespace pumps_model
