// Choosing a model's variables, bands and time intervals, with scripted
// dialogs, and the counting of its band transitions.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorkingTable.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/StatModelDialogs.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"

namespace {

// Dialogs that answer as scripted: OK with the prepared choices, or Cancel.
struct ScriptedDialogs : StatModelDialogs {
  bool ok = true;
  VariableChoice choice;         // the OK of "Model Variables"
  VariableChoice offered;        // what that dialog was given
  std::vector<double> limits;    // the OK of the bands dialog, for every covariate
  std::vector<double> bounds;    // the OK of the time-interval dialog
  bool displayOnly = false;

  bool ModelVariables(StatModel&, VariableChoice& c) override {
    offered = c;
    if (ok) c = choice;
    return ok;
  }
  bool BandsAndGroups(StatModel& model, bool only, std::string& name, std::string& comment) override {
    displayOnly = only;
    if (!ok) return false;
    if (!only)
      for (int k = 0; k < model.NCov(); ++k) model.Covariates()[k].SetBands(limits.data(), static_cast<int>(limits.size()));
    name = "banded";
    comment = "by hand";
    return true;
  }
  bool TimeIntervals(TransitionModel& model, double) override {
    if (!ok) return false;
    const int n = static_cast<int>(bounds.size());
    model.SetTimeIntervals(bounds.data(), &n);
    return true;
  }
};

// Twelve histories of six records with readings of two covariates spread
// over (0, 20) and (20, 40); every third history suspended.
std::vector<Rec> Readings() {
  std::vector<Rec> records;
  double u = 0.5;
  for (int h = 0; h < 12; ++h)
    for (int r = 0; r < 6; ++r) {
      u = std::fmod(u + 0.6180339887, 1.0);
      const double code = r < 5 ? 0 : h % 3 == 2 ? 1 : 100;
      records.push_back({code, 3.0 * r + u, {20 * u, 20 + 20 * std::fmod(3 * u, 1.0)}});
    }
  return records;
}

// A document of `type` over `records` of two covariates, its model's
// dialogs scripted.
struct Document {
  TALVOModel document;
  ScriptedDialogs dialogs;
  StatModel* model;
  explicit Document(unsigned char type, const std::vector<Rec>& records = Readings()) {
    document.SetModelType(type);
    document.SetStatModel(std::make_unique<StatModel>());
    model = document.GetStatModel();
    model->SetDialogs(&dialogs);
    EXPECT_EQ(model->UseBinTable(WriteWorkingTable({"x", "y"}, records)), 1);
    dialogs.choice.timeColumn = 1;
    dialogs.choice.eventColumn = 0;
  }
};

}  // namespace

TEST(VariableSelection, DefinesTheModelAsChosenAndNothingOnCancel) {
  Document d(kPHMComplete);
  d.dialogs.ok = false;
  EXPECT_EQ(d.model->SelectVariables(), 0);
  EXPECT_EQ(d.model->VariablesDefined(), 0);

  d.dialogs.ok = true;
  d.dialogs.choice.covariateColumns = {5, 4};
  d.dialogs.choice.fixShape = 1;
  d.dialogs.choice.submodelName = "first";
  d.dialogs.choice.comment = "y then x";
  ASSERT_EQ(d.model->SelectVariables(), 1);
  EXPECT_EQ(d.model->NCov(), 2);
  EXPECT_EQ(d.model->covariates[0].Name(), "y");
  EXPECT_EQ(d.model->BetaFixed(), 1);
  EXPECT_EQ(d.model->Beta(), 1);
  EXPECT_EQ(d.model->VariablesDefined(), 1);
  EXPECT_EQ(d.model->ParametersEstimated(), 0);
  EXPECT_EQ(d.model->BandsDefined(), 0);
  EXPECT_TRUE(d.document.GetCovariatesFlag());
  EXPECT_EQ(d.document.GetSubmodelName(), "first");

  // The next choice starts from the current columns; none chosen leaves
  // the covariate flag as it was.
  d.dialogs.choice.covariateColumns.clear();
  d.document.SetCovariatesFlag(false);
  ASSERT_EQ(d.model->SelectVariables(), 1);
  EXPECT_EQ(d.dialogs.offered.covariateColumns, (std::vector<std::int32_t>{5, 4}));
  EXPECT_EQ(d.dialogs.offered.timeColumn, 1);
  EXPECT_EQ(d.dialogs.offered.fixShape, 1);
  EXPECT_EQ(d.model->NCov(), 0);
  EXPECT_FALSE(d.document.GetCovariatesFlag());
}

TEST(BandSelection, ProposesBandsAndAcceptsTheEditedOnes) {
  Document d(kPHMComplete);
  d.dialogs.choice.covariateColumns = {4, 5};
  ASSERT_EQ(d.model->SelectVariables(), 1);
  const double bounds[] = {0, 5};
  const int two = 2;
  d.model->transitionModel.SetTimeIntervals(bounds, &two);

  d.dialogs.limits = {0, 10};
  ASSERT_EQ(d.model->SelectBands(0), 1);
  EXPECT_FALSE(d.dialogs.displayOnly);
  EXPECT_EQ(d.model->BandsDefined(), 1);
  ASSERT_NE(d.model->bandMaker, nullptr);
  EXPECT_EQ(d.model->covariates[1].Bands(), (std::vector<double>{0, 10}));
  EXPECT_EQ(d.model->transitionModel.GetTimeIntervals(), (std::vector<double>{0, 5}));
  EXPECT_EQ(d.model->transitionModel.IntervalsSet(), 1);
  EXPECT_EQ(d.model->transitionModel.Estimated(), 0);
  EXPECT_EQ(d.document.GetSubmodelName(), "banded");

  // Showing the bands changes nothing, whatever the dialog answers.
  d.model->ComputeTranFrequences();
  ASSERT_EQ(d.model->FqMatrixEstimated(), 1);
  d.dialogs.limits = {0, 20};
  EXPECT_EQ(d.model->SelectBands(1), 0);
  EXPECT_TRUE(d.dialogs.displayOnly);
  EXPECT_EQ(d.model->covariates[0].Bands(), (std::vector<double>{0, 10}));
  EXPECT_EQ(d.model->FqMatrixEstimated(), 1);
  // Cancel keeps the accepted bands.
  d.dialogs.ok = false;
  EXPECT_EQ(d.model->SelectBands(0), 0);
  EXPECT_EQ(d.model->BandsDefined(), 1);
}

TEST(BandSelection, AutomaticBandsKeepToTheirBudget) {
  Document d(kPHMComplete);
  d.dialogs.choice.covariateColumns = {4, 5};
  ASSERT_EQ(d.model->SelectVariables(), 1);
  ASSERT_EQ(d.model->AutoBands(4), 1);
  const IntMaker& maker = *d.model->bandMaker;
  int states = 1;
  for (int k = 0; k < 2; ++k) {
    ASSERT_GE(maker.NCls(k), 2) << k;
    states *= maker.NCls(k);
    EXPECT_LE(maker.Class(k, 0), maker.Minimum(k)) << k;
    for (int j = 1; j < maker.NCls(k); ++j) EXPECT_GT(maker.Class(k, j), maker.Class(k, j - 1)) << k;
  }
  EXPECT_LE(states, 4);

  // A constant covariate has no bands: the band maker says so.
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  Document constant(kPHMComplete, {{0, 0, {1, 3}}, {100, 4, {2, 3}}, {0, 0, {3, 3}}, {100, 6, {4, 3}}});
  constant.dialogs.choice.covariateColumns = {4, 5};
  constant.model->SelectVariables();  // its data check names the constant covariate
  EXPECT_EQ(constant.model->AutoBands(1024), 0);
  EXPECT_EQ(prompter.last(), "Covariate y is constant.\nShouldn't be included in the model.\n\nCovariate bands can't be computed");
  EXPECT_EQ(constant.model->SelectBands(0), 0);
}

// Incomplete-data histories read 1, 2.0005 and 3 and end in a record that
// reads nothing.  Every reading counts once in the histogram of the band
// proposal (the first reading of a history is not lost to the last one of
// the history before), so of the 20 readings below the top band 10 lie in
// bin 0 and 10 in bin 500 of the 1000 bins of width 0.002: the limits at
// 20 %, 60 % and 90 % of them fall after bins 0, 500 and 500, and the third
// is spread halfway to the top band's start, 3 - 0.002.
TEST(BandSelection, AutomaticBandsCountEveryReadingOnce) {
  constexpr double kMissing = std::numeric_limits<double>::infinity();
  std::vector<Rec> records;
  for (int h = 0; h < 10; ++h)
    for (const Rec& r : std::vector<Rec>{{0, 0, {1, 1}}, {0, 1, {2.0005, 1.5}}, {0, 2, {3, 2}}, {100, 3, {kMissing, kMissing}}})
      records.push_back(r);
  Document d(kPHMIncomplete, records);
  d.dialogs.choice.covariateColumns = {4};
  ASSERT_EQ(d.model->SelectVariables(), 1);
  ASSERT_EQ(d.model->AutoBands(1024), 1);
  const IntMaker& maker = *d.model->bandMaker;
  const double expected[] = {1, 1.002, 2.002, 2.5, 2.998};
  ASSERT_EQ(maker.NCls(0), 5);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(maker.Class(0, j), expected[j], 1e-9) << j;
}

TEST(TransitionCounting, CountsTheStepsBetweenBandCrossings) {
  // x banded 0 | 10 | 20: from 5 at 0 to 15 at 4 the reading crosses 10
  // at 2 (the record added just past it, 5e-6 of the way further), then
  // stays in band 1 until 10.
  Document d(kPHMComplete, {{0, 0, {5, 1}}, {0, 4, {15, 2}}, {100, 10, {15, 3}}, {0, 0, {25, 4}}, {100, 2, {25, 5}}});
  d.dialogs.choice.covariateColumns = {4};
  ASSERT_EQ(d.model->SelectVariables(), 1);
  const double limits[] = {0, 10, 20};
  d.model->covariates[0].SetBands(limits, 3);
  d.model->AcceptBands();
  d.model->ComputeTranFrequences();
  const TransitionModel& t = d.model->transitionModel;
  const char b0[] = {0}, b1[] = {1}, b2[] = {2};
  const double crossing = 4 * (0.5 + 5e-6);
  EXPECT_EQ(t.transitionCounts[0]->Get(b0, b1), 1);
  EXPECT_EQ(t.transitionCounts[0]->Get(b1, b1), 2);
  EXPECT_EQ(t.transitionCounts[0]->Get(b2, b2), 1);
  EXPECT_NEAR(t.exposure[0]->GetColumn(b0), crossing, 1e-12);
  EXPECT_NEAR(t.exposure[0]->GetColumn(b1), 10 - crossing, 1e-12);
  EXPECT_NEAR(t.groupedRates[0]->Get(b0, b1), 1 / crossing, 1e-12);
  EXPECT_EQ(d.model->FqMatrixEstimated(), 1);
  EXPECT_EQ(d.model->frequenciesComputed, 1);
}

TEST(IntervalSelection, IsRefusedForAnIncompleteDataModel) {
  for (const unsigned char type : {kPHMComplete, kPHMIncomplete}) {
    Document d(type);
    d.dialogs.choice.covariateColumns = {4};
    ASSERT_EQ(d.model->SelectVariables(), 1);
    d.dialogs.bounds = {0, 3};
    const int chosen = d.model->SelectTimeIntervals();
    const TransitionModel& t = d.model->transitionModel;
    if (type == kPHMComplete) {
      EXPECT_EQ(chosen, 1);
      EXPECT_EQ(t.GetTimeIntervals(), (std::vector<double>{0, 3}));
      EXPECT_EQ(t.IntervalsChosen(), 1);
      EXPECT_EQ(t.StepsPerInterval(), (std::vector<std::int32_t>{0, 0}));
    } else {
      EXPECT_EQ(chosen, 0);
      EXPECT_EQ(t.GetTimeIntervals(), std::vector<double>{0});
    }
  }
}

TEST(IncompleteDataStep, CutsTheMaintenanceIntervalIntoLikelihoodSteps) {
  // x = max(1.5 L / m, 20 L / Tbar), at least 2, m = max(Tbar/200, mean
  // inspection interval); delta = L / ceil(x).
  const struct {
    double tbar, inspection, L, delta;
    unsigned steps;
  } cases[] = {{100, 1, 10, 10.0 / 15, 15},
               {100, 0.1, 10, 1.0 / 3, 30},
               {100, 1, 0.5, 0.25, 2},
               {100, 1, 0, 10000.0 / 15000, 15000}};  // no interval given: 100 Tbar
  for (const auto& c : cases) {
    StatModel m;
    m.meanHistoryLength = c.tbar;
    m.meanInspectionInterval = c.inspection;
    m.maintenanceInterval = c.L;
    unsigned steps = 0;
    EXPECT_DOUBLE_EQ(m.GetTimeDelta(steps), c.delta) << c.inspection << " " << c.L;
    EXPECT_EQ(steps, c.steps);
  }
  // The proportional-hazards decision model's interval comes first.
  TALVOModel document;
  document.SetStatModel(std::make_unique<StatModel>());
  StatModel& m = *document.GetStatModel();
  m.meanHistoryLength = 100;
  m.meanInspectionInterval = 1;
  m.maintenanceInterval = 0.5;
  document.SetOptModel(std::make_unique<OptModelPH>());
  static_cast<OptModelPH*>(document.GetOptModel())->SetRegularMaintenance(10, true);
  unsigned steps = 0;
  EXPECT_DOUBLE_EQ(m.GetTimeDelta(steps), 10.0 / 15);
}
