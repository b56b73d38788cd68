// The integrated cost analysis: the figures of a unit subject to several
// models at once, against the examples worked by hand, and its report page.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/IntegratedModels.h"
#include "corelib/decision/IntegratedCostAnalysis.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

// Builds a ModelCostAnalysis from an ETBR, whose reciprocal the tests treat as the replacement
// rate, a preventive share perPR as a fraction, and a preventive cost cpr; PerFR is set to 1 -
// perPR so the two shares always add up to 1.
ModelCostAnalysis M(double etbr, double perPR = 1, double cpr = 0) {
  ModelCostAnalysis m;
  m.ETBR = etbr;
  m.PerPR = perPR;
  m.PerFR = 1 - perPR;
  m.CPR = cpr;
  return m;
}

}  // namespace

TEST(IntegratedCostFigures, ExamplesWorkedByHand) {
  // Replacement rates 1/100 and 1/400 add up to 1/80.
  EXPECT_DOUBLE_EQ(IntegratedCostFigures::Of(std::vector{M(100), M(400)}).ETBR, 80);
  // Equal rates: the preventive share is the mean of 50 % and 100 %.
  const IntegratedCostFigures shares = IntegratedCostFigures::Of(std::vector{M(100, 0.5), M(100, 1)});
  // The shares go in as fractions but come out in percent: with equal rates of 0.01, preventive
  // replacements per unit time are 0.005 + 0.01 = 0.015 of 0.02, so 75.
  EXPECT_DOUBLE_EQ(shares.preventiveReplacements, 75);
  EXPECT_DOUBLE_EQ(shares.failureReplacements, 25);
  // Preventive replacements at rates 1/100 and 1/300 cost 10 and 30: the
  // rates weigh them 3 : 1.
  EXPECT_DOUBLE_EQ(IntegratedCostFigures::Of(std::vector{M(100, 1, 10), M(300, 1, 30)}).CPR, 15);
}

TEST(IntegratedCostFigures, ThreeModels) {
  // ETBR 50, 100, 200 give the rates 0.02, 0.01, 0.005 (R = 0.035).
  std::vector<ModelCostAnalysis> m = {M(50, 0.2, 10), M(100, 0.6, 20), M(200, 1, 40)};
  // The third model is wholly preventive, so it has no failure replacements and its CFR of 440
  // carries no weight in the integrated CFR.
  const double cfr[] = {110, 220, 440};
  // The test expects the cost to be the sum of all ACP and ACF, 6 + 9 = 15, with a preventive
  // share of 6 / 15 = 40 %.
  const double acp[] = {1, 2, 3}, acf[] = {4, 5, 0};
  for (size_t i = 0; i < 3; ++i) {
    m[i].CFR = cfr[i];
    m[i].ACP = acp[i];
    m[i].ACF = acf[i];
  }
  const IntegratedCostFigures f = IntegratedCostFigures::Of(m);
  EXPECT_NEAR(f.ETBR, 1 / 0.035, 1e-12);                  // 28.5714...
  EXPECT_DOUBLE_EQ(f.cost, 15);
  EXPECT_DOUBLE_EQ(f.preventiveCostShare, 40);           // 6 of 15
  EXPECT_DOUBLE_EQ(f.failureCostShare, 60);
  // Preventive replacements per unit time: 0.004 + 0.006 + 0.005 = 0.015.
  EXPECT_NEAR(f.preventiveReplacements, 100 * 0.015 / 0.035, 1e-12);  // 42.857...
  // (0.004*10 + 0.006*20 + 0.005*40) / 0.015 = 0.36 / 0.015 = 24.
  EXPECT_NEAR(f.CPR, 24, 1e-12);
  // Failure replacements per unit time: 0.016 + 0.004 = 0.020; their cost
  // 0.016*110 + 0.004*220 = 2.64, so 2.64 / 0.020 = 132.
  EXPECT_NEAR(f.CFR, 132, 1e-9);
}

TEST(IntegratedCostFigures, UndefinedFiguresPrintNA) {
  // An empty list has no replacement rate at all, and a wholly preventive model has no failure
  // rate to divide the CFR by; the test expects these undefined figures to print as "N/A".
  const IntegratedCostFigures none = IntegratedCostFigures::Of(std::vector<ModelCostAnalysis>{});
  const IntegratedCostFigures allPreventive = IntegratedCostFigures::Of(std::vector{M(100, 1, 5)});
  for (double value : {none.ETBR, none.CPR, none.CFR, none.cost, none.preventiveReplacements, allPreventive.CFR})
    EXPECT_EQ(IntegratedNumber(value), "N/A");
  EXPECT_EQ(IntegratedNumber(80), "80");
  // The negative arguments -1 and -2 map to fixed texts; any other age prints as a plain number.
  EXPECT_EQ(MinimalReplacementAgeText(-1), "At Failure Only");
  EXPECT_EQ(MinimalReplacementAgeText(-2), "No Block Repl.");
  EXPECT_EQ(MinimalReplacementAgeText(12.5), "12.5");
}

TEST(IntegratedCostReport, RowsOfTheModelsAndTheIntegratedModel) {
  IntegratedModelItem item;
  item.name = "Mill";
  item.baseName = "Pump_CMOD_";
  // rows[1] is left empty; it stands for a model that was not found, and its column prints empty
  // cells.
  std::vector<std::optional<ModelCostAnalysis>> rows(3);
  rows[0] = M(100, 0.375, 10);
  // The column heading drops the item's baseName prefix from the model name and puts the submodel
  // on a second line, giving "A\ns1".
  rows[0]->model = "Pump_CMOD_A";
  rows[0]->submodel = "s1";
  rows[0]->PerACP = 0.375;
  // A maintenance interval of 0 prints "Not Used"; a positive one prints its value, as 20 does for
  // rows[2].
  rows[0]->maintIntvl = 0;
  rows[0]->minPrevTime = -1;
  rows[2] = M(400, 1, 30);
  rows[2]->model = "Pump_CMOD_B";
  rows[2]->submodel = "s2";
  rows[2]->maintIntvl = 20;
  const std::unique_ptr<Vis2Tools> page = IntegratedCostReport(item, rows);
  const std::vector<Vis2TextTable*> tables = decision_testing::FindAll<Vis2TextTable>(page.get());
  std::vector<const Vis2TextTable*> parameters, summary;
  for (const Vis2TextTable* t : tables) {
    // The parameter and summary tables are told apart only by their column counts, 6 and 7, and
    // each must be found exactly once.
    if (t->Columns() == 6) parameters.push_back(t);
    if (t->Columns() == 7) summary.push_back(t);
  }
  ASSERT_EQ(parameters.size(), 1u);
  ASSERT_EQ(summary.size(), 1u);
  const Vis2TextTable& p = *parameters[0];
  EXPECT_EQ(decision_testing::CellText(p, 0, 1), "A\ns1");
  EXPECT_EQ(decision_testing::CellText(p, 4, 1), "At Failure Only");
  EXPECT_EQ(decision_testing::CellText(p, 5, 1), "Not Used");
  EXPECT_EQ(decision_testing::CellText(p, 0, 2), "");  // the model not found
  EXPECT_EQ(decision_testing::CellText(p, 5, 3), "20");
  EXPECT_EQ(decision_testing::CellText(p, 3, 4), "N/A");
  const Vis2TextTable& s = *summary[0];
  // The second line of this cell is PerACP shown in percent: 0.375 becomes 37.5%.
  EXPECT_EQ(decision_testing::CellText(s, 2, 1), "0\n(37.5%)");
  // Only the filled rows count toward the integrated ETBR: 1 / (0.01 + 0.0025) = 80.
  EXPECT_EQ(decision_testing::CellText(s, 6, 4), "80");  // 1 / (1/100 + 1/400)
}

// Drawn, the page's texts are whole and apart: the headings with their
// units fit their columns, and so do the figures.
TEST(IntegratedCostReport, TextsAreWholeAndApart) {
  IntegratedModelItem item;
  item.name = "Mill";
  item.baseName = "Pump_CMOD_";
  std::vector<std::optional<ModelCostAnalysis>> rows(2);
  for (int i = 0; i < 2; ++i) {
    // The long fractional inputs, the "$" and "months" units and the long names give the widest
    // figures and headings this page can show.
    rows[i] = M(37.7191019009146, 0.945593381239662, 100);
    rows[i]->model = i ? "Pump_CMOD_2" : "Pump_CMOD_1";
    rows[i]->submodel = "Bearing";
    rows[i]->CFR = 1000;
    rows[i]->costUnit = "$";
    rows[i]->timeUnit = "months";
    rows[i]->inspectionInterval = 0.893;
    rows[i]->minPrevTime = 102.131042542142;
    rows[i]->maintIntvl = -1;
    rows[i]->AC = 3.94935063852666;
    rows[i]->ACP = 0.820449190020446;
    rows[i]->PerACP = 0.401664944173027;
    rows[i]->ACF = 1.22217179888056;
    rows[i]->PerACF = 0.598335123415716;
    rows[i]->PerFR = 1 - rows[i]->PerPR;
  }
  Vis2Main root;
  root.Add(IntegratedCostReport(item, rows).release());
  // The page is drawn under a Vis2Main root, and its text runs are checked; the test expects no
  // layout faults, so no text may be cut off or overlap another.
  EXPECT_EQ(uitest::TextLayoutFaults(uitest::TextRuns(root.CreateMF(nullptr))), std::vector<std::string>{});
}
