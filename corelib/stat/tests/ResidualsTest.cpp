/*
 * Tests how a fitted StatModel computes residuals, judges them, and stores them. The Estimated
 * helper writes records to a working table, defines the model over them, sets eta, beta and the
 * gammas, and marks the parameters estimated, so Residuals() can run at once. Residuals() fills
 * the model's residual array, sorted ascending, with expectations and 1 − exp(−x) transforms. The
 * tests also cover how that array grows, the Kolmogorov-Smirnov distribution functions and
 * censored test, and one new residual table per estimate.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include <gtest/gtest.h>

#include "WorkingTable.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"

namespace {

// A model over the records with the given estimates taken as fitted.
struct Estimated {
  StatModel model;
  // Covariate k is named "z(k+1)" and read from column 4 + k. gammas must hold at least
  // `covariates` entries, so the empty default only suits a model without covariates.
  Estimated(const std::vector<Rec>& records, int covariates, double eta, double beta, std::vector<double> gammas = {}) {
    std::vector<std::string> names;
    std::vector<int> columns;
    for (int k = 0; k < covariates; ++k) {
      names.push_back("z" + std::to_string(k + 1));
      columns.push_back(4 + k);
    }
    model.UseBinTable(WriteWorkingTable(names, records));
    model.Define(1, 0, columns.data(), covariates);
    model.eta = eta;
    model.beta = beta;
    for (int k = 0; k < covariates; ++k) model.covariates[k].gamma = gammas[k];
    // Residuals() refuses a model whose flag is 0, as NeedAnEstimatedModel checks, so the flag is
    // set last.
    model.parametersEstimated = 1;
  }
  // Copies only the first residualCount entries, because the array's capacity can exceed its
  // count.
  std::vector<ResidualRecord> Records() const {
    return {model.residuals.begin(), model.residuals.begin() + model.residualCount};
  }
};

}  // namespace

TEST(Residuals, AreTheCumulativeHazardOfEachHistory) {
  // eta 10, beta 2; covariate term exp(0.5 (z(s) + z(t))/2) per interval.
  const std::vector<Rec> records = {
      {0, 100, {0}}, {0, 104, {2}}, {100, 110, {2}},  // ((4/10)^2 e^0.5 + ((10/10)^2 - (4/10)^2) e^1)
      {0, 0, {1}},   {1, 5, {1}},                     // (5/10)^2 e^0.5, plus 1 for the suspension
      {100, 7, {0}},                                  // a single record: no residual
      {0, 3, {0}},   {10, 6, {4}}, {0, 8, {4}},       // open end; the code-10 gap keeps its hazard
  };
  Estimated e(records, 1, 10, 2, {0.5});
  ASSERT_TRUE(e.model.Residuals());
  // Ages count from each history's first record, here 100. Over 0 to 4 the mean reading is 1,
  // giving 0.16 e^0.5; over 4 to 10 it is 2, giving 0.84 e^1. The total is about 2.547.
  const double first = 0.16 * std::exp(0.5) + 0.84 * std::exp(1.0);
  // About 1.412: a suspension adds 1 to its hazard.
  const double second = 0.25 * std::exp(0.5) + 1;
  // The third history runs from 3 to 8, that is 0 to 5. Over 0 to 3 the mean reading is 2, giving
  // 0.09 e^1; over 3 to 5 it is 4, giving 0.16 e^2. The total is about 1.427, which places it
  // between second and first.
  const double third = 0.09 * std::exp(1.0) + (0.25 - 0.09) * std::exp(2.0);
  const std::vector<ResidualRecord> r = e.Records();
  // There are four histories, but the single-record one gives no residual.
  ASSERT_EQ(r.size(), 3u);
  // Sorted ascending by residual; history numbers count histories with a residual.
  EXPECT_NEAR(r[0].residual, second, 1e-12);
  EXPECT_EQ(r[0].type, 1);
  EXPECT_EQ(r[0].history, 1);
  EXPECT_NEAR(r[1].residual, third, 1e-12);
  EXPECT_EQ(r[1].type, 0);
  EXPECT_EQ(r[1].history, 2);
  EXPECT_NEAR(r[2].residual, first, 1e-12);
  EXPECT_EQ(r[2].type, 100);
  EXPECT_EQ(r[2].history, 0);
  // Expected order statistics of 3 unit exponentials: 1/3, 1/3 + 1/2, 1/3 + 1/2 + 1.
  const double E[] = {1.0 / 3, 1.0 / 3 + 0.5, 1.0 / 3 + 1.5};
  // A unit exponential has distribution function 1 − exp(−x), so both transforms are checked
  // against it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r[i].expectation, E[i], 1e-15);
    EXPECT_NEAR(r[i].transformedExpectation, 1 - std::exp(-E[i]), 1e-15);
    EXPECT_NEAR(r[i].transformedResidual, 1 - std::exp(-r[i].residual), 1e-15);
  }
}

TEST(Residuals, NeedAnEstimatedModel) {
  // The two histories fail at 5 and 9. With beta 1 and no covariates, their residuals are 0.5 and
  // 0.9.
  Estimated e({{0, 0, {}}, {100, 5, {}}, {0, 0, {}}, {100, 9, {}}}, 0, 10, 1);
  e.model.parametersEstimated = 0;
  // A refused call leaves residualCount at 0.
  EXPECT_FALSE(e.model.Residuals());
  EXPECT_EQ(e.model.residualCount, 0);
  e.model.parametersEstimated = 1;
  EXPECT_TRUE(e.model.Residuals());
  EXPECT_EQ(e.model.residualCount, 2);
  // After sorting, the larger residual, 0.9, sits at index 1.
  EXPECT_NEAR(e.model.residuals[1].residual, 0.9, 1e-15);
}

TEST(Residuals, OfAnIncompleteDataModelNeedItsBandStateTable) {
  // Without a band-state table, and without the decision model whose
  // maintenance state would write one, there are none.
  const std::vector<Rec> records = {{0, 0, {1}}, {100, 5, {2}}, {0, 0, {1}}, {100, 9, {3}}, {0, 0, {2}}, {1, 4, {1}}};
  TALVOModel document;
  document.SetModelType(3);
  Estimated withCovariates(records, 1, 10, 1, {0.1});
  withCovariates.model.SetParentTALVO(&document);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(withCovariates.model.Residuals());
  EXPECT_EQ(withCovariates.model.residualCount, 0);
  // Without covariates the model has complete data.
  Estimated plain(records, 0, 10, 1);
  plain.model.SetParentTALVO(&document);
  EXPECT_TRUE(plain.model.Residuals());
  // The six records make three histories of two records each.
  EXPECT_EQ(plain.model.residualCount, 3);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(Residuals, ArrayGrowsTenRecordsAtATime) {
  StatModel m;
  m.StartResiduals();
  EXPECT_EQ(m.residualCapacity, 10);
  // Residuals 11 down to 1 are added, each of type 100. The 11th addition grows the capacity by
  // 10.
  for (int i = 0; i < 11; ++i) m.AddResidual(11 - i, 100);
  EXPECT_EQ(m.residualCapacity, 20);
  EXPECT_EQ(m.residualCount, 11);
  m.SortResiduals();
  EXPECT_EQ(m.residuals[0].residual, 1);
  // History numbers follow the order of addition, so the smallest residual, 1, added 11th, carries
  // history 10.
  EXPECT_EQ(m.residuals[0].history, 10);
}

TEST(KolmogorovSmirnov, LimitingDistributionMatchesTheTables) {
  // Critical values c/(sqrt(n) + 0.12 + 0.11/sqrt(n)) of Stephens' table:
  // c = 1.224, 1.358, 1.628 for levels 0.10, 0.05, 0.01.
  const struct {
    double c, level;
  } cases[] = {{1.224, 0.10}, {1.358, 0.05}, {1.628, 0.01}};
  for (const long n : {5L, 20L, 100L})
    for (const auto& c : cases) {
      // For n = 100 and c = 1.358: 10 + 0.12 + 0.011 = 10.131, so d ≈ 0.134.
      const double d = c.c / (std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n));
      // KSTestF gives the distribution function of the statistic, so 1 − F must match the table's
      // level.
      EXPECT_NEAR(1 - StatModel::KSTestF(n, d), c.level, 1e-3) << n << " " << c.c;
    }
  EXPECT_EQ(StatModel::KSTestF(10, 0.01), 0);  // lambda < 0.22
  EXPECT_EQ(StatModel::KSTestF(10, 10), 1);
}

TEST(KolmogorovSmirnov, ExactSmallSampleProbabilities) {
  // P(D_n < 1/n) = n!/n^n; P(D_n < 1) = 1.
  EXPECT_NEAR(StatModel::KSTestP(1, 2), 0.5, 1e-12);
  EXPECT_NEAR(StatModel::KSTestP(1, 3), 6.0 / 27, 1e-12);
  EXPECT_NEAR(StatModel::KSTestP(3, 3), 1, 1e-12);
}

TEST(KolmogorovSmirnov, CensoredTestOfTheResiduals) {
  StatModel m;
  m.StartResiduals();
  m.AddResidual(0.1, 100);
  m.AddResidual(0.5 + 1, 1);  // suspended: the test uses 0.5
  m.AddResidual(1.2, 100);
  m.SortResiduals();
  m.ExpectedResiduals();
  // Kaplan-Meier steps at the failures (3 and 1 at risk; none after the last).
  const double s1 = 2.0 / 3, v1 = 3.0 / (3 * 2);
  // The first term is the deviation before any step. The others use s1 and scale by 1 + v1.
  const double d[] = {std::exp(0.1) - 1, std::fabs(std::exp(0.1) * s1 - 1) / (1 + v1),
                      std::fabs(std::exp(0.5) * s1 - 1) / (1 + v1), std::fabs(std::exp(1.2) * s1 - 1) / (1 + v1)};
  const double D = *std::max_element(std::begin(d), std::end(d));
  // KSTest stores its statistic and p-value on the model as well as returning the p-value.
  const double p = m.KSTest();
  EXPECT_NEAR(m.ksStatistic, D, 1e-15);
  EXPECT_NEAR(p, 1 - StatModel::KSTestF(3, D), 1e-15);
  EXPECT_EQ(m.ksPValue, p);
  StatModel empty;
  empty.ksPValue = 0.7;
  // With no residuals, KSTest returns 0 and leaves the stored p-value unchanged.
  EXPECT_EQ(empty.KSTest(), 0);
  EXPECT_EQ(empty.ksPValue, 0.7);
  EXPECT_EQ(empty.ZTest(), 0);
}

TEST(Residuals, AreWrittenToANewTableOncePerEstimate) {
  TLDataBase0 database;
  dao::Database& db = *database.GetDaoDatabase();
  const std::string path = sys::TempFolder() + "/residuals.dbq";
  std::remove(path.c_str());
  db.Create(path);
  // Because "#1" already exists, the residual table must take the next free number.
  db.Execute("CREATE TABLE [Residuals: Oil(A) #1] (X LONG)");  // the first name is taken
  TALVOModel document;
  document.SetModelName("Oil");
  document.SetSubmodelName("A", "");
  document.SetDataBase(&database);
  Estimated e({{0, 0, {}}, {100, 5, {}}, {0, 0, {}}, {1, 9, {}}, {0, 0, {}}, {100, 2, {}}}, 0, 10, 1);
  e.model.SetParentTALVO(&document);
  // The spy counts tables added to the database tree, so each new residual table adds 1.
  data_testing::FirstViewSpy tree;  // the database tree
  ASSERT_TRUE(e.model.Residuals());
  EXPECT_EQ(tree.Tables(), 1);
  EXPECT_EQ(e.model.residualTableName, "Residuals: Oil(A) #2");

  dao::TableDef table(db);
  table.Open("Residuals: Oil(A) #2");
  const std::vector<std::pair<std::string, int>> fields = {
      {"History", dao::dbLong},          {"Type", dao::dbText},           {"Residual", dao::dbDouble},
      {"Expectation", dao::dbDouble},    {"Transformed Resid", dao::dbDouble}, {"Transformed Expect", dao::dbDouble},
      {"VarStab Resid", dao::dbDouble},  {"VarStab Expect", dao::dbDouble}, {"Order by Resid", dao::dbInteger}};
  ASSERT_EQ(table.GetFieldCount(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(table.GetFieldInfo(i).name, fields[i].first);
    EXPECT_EQ(table.GetFieldInfo(i).type, fields[i].second);
  }
  // Type holds the two-letter codes EF and ES.
  EXPECT_EQ(table.GetFieldInfo("Type").size, 2);
  const dao::IndexInfo index = table.GetIndexInfo("PrimIndex");
  // The index named PrimIndex is neither primary nor unique.
  EXPECT_FALSE(index.primary);
  EXPECT_FALSE(index.unique);
  ASSERT_EQ(index.fields.size(), 1u);
  EXPECT_EQ(index.fields[0].name, "History");

  // Rows in ascending order of the residual: 0.2 (EF), 0.5 (EF), 0.9 + 1 (ES).
  auto rows = db.OpenRecordset("Residuals: Oil(A) #2", dao::dbOpenTable);
  const struct {
    long history;
    const char* type;
    double r, E;
  } want[] = {{3, "EF", 0.2, 1.0 / 3}, {1, "EF", 0.5, 1.0 / 3 + 0.5}, {2, "ES", 1.9, 1.0 / 3 + 1.5}};
  for (int i = 0; i < 3; ++i, rows->MoveNext()) {
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->GetFieldValue("History").AsLong(), want[i].history);
    EXPECT_EQ(rows->GetFieldValue("Type").AsString(), want[i].type);
    EXPECT_NEAR(rows->GetFieldValue("Residual").AsDouble(), want[i].r, 1e-15);
    EXPECT_NEAR(rows->GetFieldValue("Expectation").AsDouble(), want[i].E, 1e-15);
    // The variance-stabilised residual is 1 − (2/π) asin(exp(−r/2)).
    EXPECT_NEAR(rows->GetFieldValue("VarStab Resid").AsDouble(), 1 - 2 / M_PI * std::asin(std::exp(-want[i].r / 2)), 1e-15);
    EXPECT_NEAR(rows->GetFieldValue("Transformed Expect").AsDouble(), 1 - std::exp(-want[i].E), 1e-15);
    EXPECT_EQ(rows->GetFieldValue("Order by Resid").AsLong(), i + 1);
  }
  EXPECT_TRUE(rows->IsEOF());
  rows->Close();

  // The same estimate: nothing new.  A new estimate: the next free number.
  ASSERT_TRUE(e.model.Residuals());
  EXPECT_EQ(db.GetTableDefInfo("Residuals: Oil(A) #2").name, "Residuals: Oil(A) #2");
  EXPECT_THROW(db.GetTableDefInfo("Residuals: Oil(A) #3"), dao::Exception);
  // Clearing the name counts as a new estimate, so the next call creates the next free number, #3.
  e.model.residualTableName.clear();
  ASSERT_TRUE(e.model.Residuals());
  EXPECT_EQ(e.model.residualTableName, "Residuals: Oil(A) #3");
  EXPECT_EQ(tree.Tables(), 2);
  db.Close();
  std::remove(path.c_str());
}
