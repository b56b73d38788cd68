/*
 * Checks the model document on its own, without any views. It covers the state of a new document
 * and how the database facade is bound. It also checks how the default flag, the model type, the
 * statistical model and the decision model depend on each other: a new type or a new statistical
 * model can drop the models bound to the old one. Other tests cover how the title is built from
 * the model and submodel names, how costs are passed on to the decision model, what
 * InitializeOptModel returns, and the facade's ownership of its current model.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/HyperIndex.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"

namespace {

// A model that records the saves that reach the database-bound save.
class SaveRecorder : public TALVOModelFromDao {
 public:
  using TALVOModelFromDao::Save;
  // Records the flag instead of storing anything, so the test can check that the plain Save
  // (brought in by the using declaration) passes on the current default: setting 1 and saving,
  // then setting 0 and saving, gives {1, 0}.
  void Save(int makeDefault) override { flags.push_back(makeDefault); }
  std::vector<int> flags;
};

TEST(TALVOModelFromDao, StartsAsAnUnboundModelOfType2) {
  const TALVOModelFromDao model;
  EXPECT_EQ(model.GetModelType(), 2);
  EXPECT_EQ(model.GetDBName(), "");
  EXPECT_EQ(model.GetDefault(), 0);
  EXPECT_EQ(model.GetTALVODBase(), nullptr);
  EXPECT_EQ(model.GetStatModel(), nullptr);
  EXPECT_FALSE(model.IsModified());
}

TEST(TALVOModelFromDao, ItsFacadeIsTheModelsDatabase) {
  TALVOModelFromDao model;
  TLDataBase0 facade;
  model.SetTALVODBase(&facade);
  EXPECT_EQ(model.GetTALVODBase(), &facade);
  EXPECT_EQ(model.GetDataBase(), &facade);
}

// Setting the flag to the value it already has (0) leaves the document unmodified; only an actual
// change marks it.
TEST(TALVOModel, ANewDefaultFlagMarksTheDocumentModifiedAndSaveUsesIt) {
  SaveRecorder model;
  model.SetDefault(0);
  EXPECT_FALSE(model.IsModified());
  model.SetDefault(1);
  EXPECT_TRUE(model.IsModified());
  EXPECT_EQ(model.GetDefault(), 1);
  model.Save();
  model.SetDefault(0);
  model.Save();
  EXPECT_EQ(model.flags, (std::vector<int>{1, 0}));
}

// Going from 2 to 2 counts as no change and keeps both models. Going from 2 to 1 keeps the
// statistical model but drops the decision model. Going from 1 to 3 drops both.
TEST(TALVOModel, AChangedTypeDropsTheDecisionModelAndTheStatisticalModelUnlessItBecomesSimpleWeibull) {
  TALVOModelFromDao model;
  model.SetStatModel(std::make_unique<StatModel>());
  model.SetOptModel(std::make_unique<OptModelSW>());
  model.SetModelTypePHM(2);  // unchanged
  EXPECT_NE(model.GetStatModel(), nullptr);
  EXPECT_NE(model.GetOptModel(), nullptr);
  model.SetModelTypePHM(1);
  EXPECT_EQ(model.GetModelType(), 1);
  EXPECT_NE(model.GetStatModel(), nullptr);
  EXPECT_EQ(model.GetOptModel(), nullptr);
  model.SetOptModel(std::make_unique<OptModelSW>());
  model.SetModelTypePHM(3);
  EXPECT_EQ(model.GetModelType(), 3);
  EXPECT_EQ(model.GetStatModel(), nullptr);
  EXPECT_EQ(model.GetOptModel(), nullptr);
}

TEST(TALVOModel, TitleIsTheModelNameWithTheSubmodelInParentheses) {
  const struct {
    const char* submodel;
    const char* title;
  } cases[] = {{"", "Model"}, {" ", "Model"}, {"A", "Model (A)"}, {"  ", "Model (  )"}};
  for (const auto& c : cases) {
    TALVOModelFromDao model;
    model.SetModelName("Model");
    model.SetSubmodelName(c.submodel, "");
    EXPECT_EQ(model.GetModSubmodName(), c.title) << '"' << c.submodel << '"';
    EXPECT_EQ(model.GetTitle(), c.title);
  }
}

// With no statistical model, SetOptModel keeps nothing. Once a decision model is bound, replacing
// the statistical model drops it.
TEST(TALVOModel, ADecisionModelIsBoundToTheStatisticalModelAndGoesWithIt) {
  TALVOModelFromDao model;
  model.SetOptModel(std::make_unique<OptModelSW>());
  EXPECT_EQ(model.GetOptModel(), nullptr);  // nothing to bind it to
  auto stat = decision_testing::MakeStatModel(100, 2, {{"Iron", {0, 10}, 0.1}}, 50);
  StatModel* bound = stat.get();
  model.SetStatModel(std::move(stat));
  model.SetOptModel(std::make_unique<OptModelSW>());
  ASSERT_NE(model.GetOptModel(), nullptr);
  EXPECT_EQ(model.GetOptModel()->GetStatModel(), bound);
  EXPECT_TRUE(model.HasDecisionModel());
  EXPECT_EQ(model.GetCovariateNames(), std::vector<std::string>{"Iron"});
  model.SetStatModel(std::make_unique<StatModel>());
  EXPECT_EQ(model.GetOptModel(), nullptr);
}

// Before a decision model exists, the setters have no effect and every getter reads 0; once one
// exists, the values reach it.
TEST(TALVOModel, CostsGoToTheDecisionModelAndAreZeroWithoutOne) {
  TALVOModelFromDao model;
  model.SetReplCost(5);
  model.SetFailureCost(7);
  model.SetInspInterval(3);
  EXPECT_EQ(model.GetReplCost(), 0);
  EXPECT_EQ(model.GetFailureCost(), 0);
  EXPECT_EQ(model.GetInspInterval(), 0);
  model.SetStatModel(decision_testing::MakeStatModel(100, 2, {{"Iron", {0, 10}, 0.1}}, 50));
  model.SetOptModel(std::make_unique<OptModelPH>());
  model.SetReplCost(5);
  model.SetFailureCost(7);
  model.SetInspInterval(3);
  EXPECT_EQ(model.GetOptModel()->GetReplCost(), 5);
  EXPECT_EQ(model.GetOptModel()->GetFailureCost(), 7);
  EXPECT_EQ(model.GetInspInterval(), 3);
}

TEST(TALVOModel, InitializeOptModelMakesAPlainWeibullPolicyForAModelWithoutCovariates) {
  TALVOModelFromDao model;
  const HyperIndex none;
  // Without a statistical model the call returns 0. With a statistical model that has no
  // covariates, it returns 1, makes a version-3 OptModelSW bound to that model, copies the name
  // and project title into it, and clears the covariates flag that was set before the call.
  EXPECT_EQ(model.InitializeOptModel(none), 0);  // no statistical model
  model.SetModelName("Pumps");
  model.projectTitle = "Plant";
  model.timeUnit = "days";
  model.SetStatModel(decision_testing::MakeStatModel(100, 2, {}, 50));
  model.SetCovariatesFlag(true);
  ASSERT_EQ(model.InitializeOptModel(none), 1);
  auto* policy = dynamic_cast<OptModelSW*>(model.GetOptModel());
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->GetVersion(), 3);
  EXPECT_EQ(policy->GetStatModel(), model.GetStatModel());
  EXPECT_EQ(policy->GetModelName(), "Pumps");
  EXPECT_EQ(policy->GetProjectTitle(), "Plant");
  EXPECT_FALSE(model.GetCovariatesFlag());
}

TEST(TALVOModel, InitializeOptModelKeepsTheDecisionModelWhenTheTransitionModelIsNotEstimated) {
  TALVOModelFromDao model;
  model.SetStatModel(decision_testing::MakeStatModel(100, 2, {{"Iron", {0, 10}, 0.1}}, 50));
  model.SetOptModel(std::make_unique<OptModelPH>());
  model.SetCovariatesFlag(true);
  OptModel* before = model.GetOptModel();
  // Here the call returns 0, keeps the same decision model object and leaves the covariates flag
  // set.
  EXPECT_EQ(model.InitializeOptModel(HyperIndex(1)), 0);
  EXPECT_EQ(model.GetOptModel(), before);
  EXPECT_TRUE(model.GetCovariatesFlag());
}

}  // namespace

namespace {

// Sets the caller's bool in its destructor, so the test can see when the facade deletes it; the
// referenced bool has to outlive the object.
class DeletionFlag : public TALVOModelFromDao {
 public:
  explicit DeletionFlag(bool& deleted) : m_deleted(deleted) {}
  ~DeletionFlag() override { m_deleted = true; }

 private:
  bool& m_deleted;
};

// Setting a second model deletes the first one at once. The second is deleted only when the facade
// is destroyed at the end of the inner block.
TEST(TLDataBase0, OwnsItsCurrentModelAndDeletesTheOneItReplaces) {
  bool firstGone = false, secondGone = false;
  {
    TLDataBase0 facade;
    facade.SetCurrentModel(std::make_unique<DeletionFlag>(firstGone));
    auto second = std::make_unique<DeletionFlag>(secondGone);
    ModelDocument* current = second.get();
    facade.SetCurrentModel(std::move(second));
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(facade.GetTALVOModel(), current);
    EXPECT_FALSE(secondGone);
  }
  EXPECT_TRUE(secondGone);
}

}  // namespace
