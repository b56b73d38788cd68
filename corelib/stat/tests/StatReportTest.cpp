// The estimation report, read back from its drawing.  The models are set
// by hand; expected texts come from closed forms (a 1-df chi-square tail is
// erfc(sqrt(W/2)), Gamma(1.5) = sqrt(pi)/2).
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Main.h"

using namespace report_testing;

// Each case compares StatModel::StrOfExp(x, 4), the text of e to the power x at four significant
// digits, with a literal: e^2 = 7.389..., e^100 = 2.688e43 and e^-0.1 = 0.9048, so the large and
// negative exponents are checked too.
TEST(StatModelReport, StrOfExpBeyondTheRangeOfADouble) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{250, "3.746e108"}, {-250, "2.669e-109"}, {2, "7.389"}, {100, "2.688e+43"}, {-0.1, "0.9048"}};
  for (const auto& c : cases) EXPECT_EQ(StatModel::StrOfExp(c.x, 4), c.text) << c.x;
}

TEST(StatModelReport, WeibullModelShowsLifeStatisticsAndTheShapeTest) {
  // A Weibull model with eta 1000, beta 2, no covariates and standard errors 50 and 0.5;
  // SetEstimates adds 5 failures and 2 suspensions, which gives sample size 7 and 2/7 = 28.6 %
  // censored in the row below.
  auto model = FittedModel(1000, 2, {}, {50, 0.5});
  std::unique_ptr<Vis2Tools> report = model->Report("Fleet A", "Pumps", "bearings");
  ASSERT_NE(report, nullptr);
  Vis2Column& page = PageColumn(*report);
  EXPECT_EQ(TextOf(page, 3), "Weibull Distribution Parameter Estimation");
  EXPECT_EQ(TextOf(page, 4), "Pumps (bearings) ");
  EXPECT_EQ(RowTexts(page, 7), (std::vector<std::string>{"Sample Size", "7", "Failed", "5", "Censored (Def)", "1",
                                                             "Censored (Temp)", "1", "% Censored", "28.6"}));
  EXPECT_EQ(TextOf(page, 9), "Summary of Estimated Parameters (based on ML method)");
  auto& table = As<Vis2TextTable>(page, 10);
  ASSERT_EQ(table.Columns(), 7);
  // The derived columns follow from eta 1000 and beta 2: mean 1000 * Gamma(1.5) = 886.227, median
  // 1000 * sqrt(ln 2) = 832.555, characteristic life 1000, and standard deviation 1000 * sqrt(1 -
  // Gamma(1.5)^2) = 463.25.
  const std::vector<std::string> estimates = {"Estimate", "1000", "2", "886.227", "832.555", "1000", "463.25"};
  const std::vector<std::string> errors = {"Std. Error", "50", "0.5", "-", "-", "-", "-"};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(table.Cell(c, 1)->GetText(), estimates[c]) << c;
    EXPECT_EQ(table.Cell(c, 2)->GetText(), errors[c]) << c;
  }
  EXPECT_EQ(table.Cell(4, 0)->GetText(), "Med. Life");
  EXPECT_EQ(TextOf(page, 11), "(-) Not applied");
  // W = (2 - 1)^2 / 0.5^2 = 4, p = erfc(sqrt(2)) < 0.05.
  const std::string test = TextOf(page, 12);
  EXPECT_EQ(test.rfind("Hypothesis: shape parameter = 1 - rejected,\r\nbased on Wald test observed value = 4, p-value = ", 0), 0u)
      << test;
  // Reads the number after "p-value = ", which is 10 characters long, and compares it by ratio
  // with erfc(sqrt(2)), about 0.0455, so a rounded print still passes.
  const double p = std::strtod(test.c_str() + test.find("p-value = ") + 10, nullptr);
  EXPECT_NEAR(p / std::erfc(std::sqrt(2.0)), 1, 1e-5);
  EXPECT_EQ(page.Size(), draw::Size(7000, 11000));
}

TEST(StatModelReport, FixedShapeOmitsTheShapeTest) {
  // A zero shape error with shapeFixed set makes the shape cell read "1 (Fixed)" with no standard
  // error.
  auto model = FittedModel(1000, 1, {}, {50, 0});
  model->shapeFixed = 1;
  std::unique_ptr<Vis2Tools> report = model->Report("", "M", "d");
  ASSERT_NE(report, nullptr);
  Vis2Column& page = PageColumn(*report);
  auto& table = As<Vis2TextTable>(page, 10);
  EXPECT_EQ(table.Cell(2, 1)->GetText(), "1 (Fixed)");
  EXPECT_EQ(table.Cell(2, 2)->GetText(), "-");
  // Twelve items means index 12, the shape hypothesis text of the previous test, is left out.
  EXPECT_EQ(page.GetCount(), 12);
}

TEST(StatModelReport, CovariateTable) {
  // Shape: W = 0.5^2 / 0.2^2 = 6.25; Iron: W = 9; Lead: W = 1.
  auto model = FittedModel(500, 1.5, {{"Iron", 0.6}, {"Lead", -0.1}}, {40, 0.2, 0.2, 0.1});
  std::unique_ptr<Vis2Tools> report = model->Report("Fleet A", "Pumps", "bearings");
  ASSERT_NE(report, nullptr);
  Vis2Column& page = PageColumn(*report);
  EXPECT_EQ(TextOf(page, 3), "PHM Parameter Estimation");
  auto& row = As<Vis2Row>(page, 10);
  // Eight one-column tables followed by the column that holds the confidence interval.
  ASSERT_EQ(row.GetCount(), 9);
  const auto pText = [](double W) { return Near4(std::erfc(std::sqrt(W / 2))); };
  const std::vector<std::vector<std::string>> expected = {
      {"Parameter", "Scale", "Shape", "Iron", "Lead"},
      {"Estimate", "500", "1.5", "0.6", "-0.1"},
      {"Sign.\n(*)", "-", "Y", "Y", "N"},
      {"Standard\nError", "40", "0.2", "0.2", "0.1"},
      {"Wald", "-", "6.25", "9", "1"},
      {"DF", "-", "1", "1", "1"},
      {"p - Value", "-", pText(6.25), pText(9), pText(1)},
      {"Exp of\nEstimate", "-", "-", "1.822", "0.9048"},
  };
  // The columns share the page's 7000 units; how, follows the fonts (the
  // texts stay whole: TextsAreWholeAndApart).
  int total = 0;
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(ColumnTexts(row, c), expected[c]) << c;
    // The single headings are two lines (480) high, while the interval heading at 240 leaves room
    // for its Lower and Upper row below.
    EXPECT_EQ(As<Vis2TextTable>(row, c).Cell(0, 0)->Size().cy, 480) << c;
    total += As<Vis2TextTable>(row, c).Cell(0, 0)->Size().cx;
  }
  auto& interval = As<Vis2Column>(row, 8);
  EXPECT_EQ(As<Vis2TextTable>(interval, 0).Cell(0, 0)->GetText(), "95 % CI");
  EXPECT_EQ(As<Vis2TextTable>(interval, 0).Cell(0, 0)->Size().cy, 240);
  EXPECT_EQ(total + As<Vis2TextTable>(interval, 0).Cell(0, 0)->Size().cx, 7000);
  auto& limits = As<Vis2Row>(interval, 1);
  // Limits are estimate ± 1.96 * error: 500 ± 78.4, 1.5 ± 0.392, 0.6 ± 0.392 and -0.1 ± 0.196.
  EXPECT_EQ(ColumnTexts(limits, 0), (std::vector<std::string>{"Lower", "421.6", "1.108", "0.208", "-0.296"}));
  EXPECT_EQ(ColumnTexts(limits, 1), (std::vector<std::string>{"Upper", "578.4", "1.892", "0.992", "0.096"}));
  EXPECT_EQ(TextOf(page, 12), "(*) Based on 5% significance level. Shape = 1 tested, Gamma (Cov) = 0 tested");
}

TEST(StatModelReport, NegativeLowerLimitsOfScaleAndShapeShowZero) {
  auto model = FittedModel(500, 0.5, {{"Iron", 0.8}}, {300, 0.4, 0.2});
  std::unique_ptr<Vis2Tools> report = model->Report("", "M", "d");
  ASSERT_NE(report, nullptr);
  // Item 10 of the page is the parameter row, its child 8 the interval column, and that column's
  // child 1 the Lower/Upper row; 500 - 1.96 * 300 and 0.5 - 1.96 * 0.4 fall below zero, while
  // Iron's 0.8 - 0.392 = 0.408 is kept.
  auto& limits = As<Vis2Row>(As<Vis2Column>(As<Vis2Row>(PageColumn(*report), 10), 8), 1);
  EXPECT_EQ(ColumnTexts(limits, 0), (std::vector<std::string>{"Lower", "0", "0", "0.408"}));
}

TEST(StatModelReport, FixedShapeInTheCovariateTable) {
  auto model = FittedModel(500, 1, {{"Iron", 0.8}}, {40, 0, 0.2});
  model->shapeFixed = 1;
  std::unique_ptr<Vis2Tools> report = model->Report("", "M", "d");
  ASSERT_NE(report, nullptr);
  Vis2Column& page = PageColumn(*report);
  auto& row = As<Vis2Row>(page, 10);
  // Row 2 of each table is the shape parameter; every statistic column from Sign. to Exp of
  // Estimate shows "-" for it.
  for (int c = 2; c < 8; ++c) EXPECT_EQ(ColumnTexts(row, c).at(2), "-") << c;
  EXPECT_EQ(ColumnTexts(row, 1).at(2), "1 (Fixed)");
  // Without a shape test the footnote keeps only the covariate clause.
  EXPECT_EQ(TextOf(page, 12), "(*) Based on 5% significance level. Gamma (Cov) = 0 tested");
}

TEST(StatModelReport, InvalidWaldStatisticNamesThisModelsCovariate) {
  // Another model was estimated last: the message still names this one's.
  auto other = FittedModel(1, 1, {{"Other", 1}}, {1, 1, 1});
  // currentModel is pointed at `other` so a message built from it would name "Other", not "Iron".
  StatModel::currentModel = other.get();
  const struct {
    std::vector<double> errors;
    const char* text;
  } cases[] = {
      {{40, 0, 0.2}, "Calculation of beta's Wald = inf statistic failed. You either have small sample size, "
                     "inappropriate covariates,\nor incorrect data."},
      {{40, 0.2, 0}, "Calculation of Iron's Wald = inf statistic failed. You either have small sample size, "
                     "inappropriate covariates,\nor incorrect data."},
  };
  for (const auto& c : cases) {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    auto model = FittedModel(500, 1.5, {{"Iron", 0.8}}, c.errors);
    // On an infinite statistic Report returns null, and the message is the last one the scripted
    // prompter received.
    EXPECT_EQ(model->Report("", "M", "d"), nullptr);
    EXPECT_EQ(prompter.last(), c.text);
  }
  // Cleared because `other` is destroyed when the test returns.
  StatModel::currentModel = nullptr;
}

// The estimation report lays its tables out with the metrics of their
// fonts: drawn, no two of its texts overlap and none is cut ("Censored
// (Def)", "DF" and the other headings stay whole in their cells).
TEST(StatModelReport, TextsAreWholeAndApart) {
  for (const bool covariates : {false, true}) {
    auto model = covariates ? FittedModel(500, 1.5, {{"Iron", 0.6}, {"Lead", -0.1}}, {40, 0.2, 0.2, 0.1})
                            : FittedModel(1000, 2, {}, {50, 0.5});
    std::unique_ptr<Vis2Tools> report = model->Report("Fleet A", "Pumps", "bearings");
    ASSERT_NE(report, nullptr);
    Vis2Main root;
    root.Add(report.release());
    // These runs come from the screen drawing only and serve just the heading check below.
    const std::vector<uitest::TextRun> runs = uitest::TextRuns(root.CreateMF(nullptr));
    // The headings of the sample and parameter tables, on the screen and
    // in print.
    EXPECT_EQ(DrawnLayoutFaults(root), std::vector<std::string>{})
        << (covariates ? "PHM" : "Weibull");
    bool censored = false;
    // The heading must reach the screen as one whole run, not split or cut.
    for (const uitest::TextRun& run : runs) censored = censored || run.text == "Censored (Def)";
    EXPECT_TRUE(censored);
  }
}
