// A per-unit decision read from the last-history tables that the data
// layer builds from the unit's events and inspections.
#include <cmath>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/views/TALVOModelFromDao.h"

using namespace decision_testing;
using data_testing::Exec;

namespace {

// The model document as the decisions see it, building the last-history
// tables through the database facade.
class BuildingDocument : public DecisionDocument {
 public:
  BuildingDocument(TLDataBase0& db, OptModel* model) : m_db(db), m_model(model) {}
  TLDataBase0* GetDataBase() const override { return &m_db; }
  std::string GetModelName() const override { return "M"; }
  std::string GetSubmodelName() const override { return "S"; }
  OptModel* GetOptModel() const override { return m_model; }
  void Save() override {}
  bool CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                               bool inspections) override {
    return m_db.CreateLastHistoryTables(GetModelName(), GetSubmodelName(), ident, announce, historyNumber,
                                        inspections) != 0;
  }

 private:
  TLDataBase0& m_db;
  OptModel* m_model;
};

}  // namespace

// Unit U1 failed once; its last history starts at working age 100 with the
// covariates on events of B (Iron 1, Lead 0.5) and has two inspections.
TEST(LastHistoryDecision, ReadsTheTablesTheDataLayerBuilds) {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db(data_testing::NewTemplateCopy());
  for (const char* column : {"Iron", "Lead"})
    for (const char* table : {"Inspections", "CovariatesOnEvent"})
      Exec(db, std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " DOUBLE;");
  Exec(db, "INSERT INTO VarDescription (VariableName) VALUES ('Iron'), ('WorkingAge'), ('Lead');");
  Exec(db, "INSERT INTO CovariatesOnEvent VALUES ('B', 32874, 54789, 1, 0.5);");  // 1990 to 2050
  // 1 January 2019 and 2020 and the days after (OLE dates).
  Exec(db, "INSERT INTO Events VALUES ('U1', 43466, 0, 'B'), ('U1', 43800, 100, 'EF'), ('U1', 43831, 100, 'B');");
  Exec(db, "INSERT INTO Inspections VALUES ('U1', 43600, 50, 3, 3), ('U1', 43841, 110, 12, 2.5), "
           "('U1', 43856, 125, 30, 3);");
  TALVOModelFromDao document;
  document.SetModelName("M");
  document.SetModelType(2);
  db.SetModel(&document);

  auto stat = MakeStatModel(100, 2.5, {{"Iron", {0, 10}, 0.05}, {"Lead", {0, 3}, 0.2}}, 80,
                            {{-0.02, 0.01, 0.01, 0}, {0.01, -0.02, 0, 0.01}, {0.01, 0, -0.02, 0.01}, {0, 0.01, 0.01, -0.02}});
  auto model = MakeDecisionModel(*stat, 1, 9, 5);
  ASSERT_TRUE(model->Create());
  BuildingDocument decisionDocument(db, model.get());
  DecisionPHM decision;
  ASSERT_TRUE(decision.Create("U1", decisionDocument, false, -1, true, nullptr, nullptr));
  EXPECT_TRUE(prompts.texts().empty());
  // Ages since the B; composite covariates 0.05 Iron + 0.2 Lead.
  EXPECT_EQ(decision.GetHistoryX(), (std::vector<double>{0, 10, 25}));
  const std::vector<double> z = decision.GetHistoryY();
  ASSERT_EQ(z.size(), 3u);
  EXPECT_NEAR(z[0], 0.05 * 1 + 0.2 * 0.5, 1e-12);
  EXPECT_NEAR(z[1], 0.05 * 12 + 0.2 * 2.5, 1e-12);
  EXPECT_NEAR(z[2], 0.05 * 30 + 0.2 * 3, 1e-12);
  EXPECT_EQ(decision.GetHistoryNumber(), 1);
  EXPECT_EQ(decision.GetUnitAge(), 125);
  EXPECT_EQ(decision.GetLastEvent(), "In operation");
}
