#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/TLDataBase0.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModelFromDao.h"

namespace {

// A model that records the saves that reach the database-bound save.
class SaveRecorder : public TALVOModelFromDao {
 public:
  using TALVOModelFromDao::Save;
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

TEST(TALVOModel, AChangedTypeDropsTheStatisticalModelUnlessItBecomesSimpleWeibull) {
  TALVOModelFromDao model;
  model.SetStatModel(std::make_unique<StatModel>());
  model.SetModelTypePHM(2);  // unchanged
  EXPECT_NE(model.GetStatModel(), nullptr);
  model.SetModelTypePHM(1);
  EXPECT_EQ(model.GetModelType(), 1);
  EXPECT_NE(model.GetStatModel(), nullptr);
  model.SetModelTypePHM(3);
  EXPECT_EQ(model.GetModelType(), 3);
  EXPECT_EQ(model.GetStatModel(), nullptr);
}

}  // namespace
