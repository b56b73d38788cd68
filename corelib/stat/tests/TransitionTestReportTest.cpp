// The homogeneity and grouping reports of the statistical model, read back
// from their drawings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/tests/StatReportSupport.h"

using namespace report_testing;

namespace {

// A model of the two covariates of WorkingTable.h with their transitions.
std::unique_ptr<StatModel> MarkovModel(std::vector<double> bounds) {
  // The fixture holds transitions counted on the shared two-covariate data over the given interval
  // bounds; scale 120, shape 1.8 and the x and y coefficients are the values that the estimates
  // table shows.
  TwoCovariateModel two(std::move(bounds));
  auto model = EstimatedModel(120, 1.8, {{"x", 0.5}, {"y", -0.25}}, {1, 1, 1, 1});
  for (int i = 0; i < 2; ++i) {
    // Gives the StatModel's covariates the fixture's bands and groups, so that the reports match
    // the states the transitions were counted in.
    model->covariates[i].SetBands(two.covariates[i].Bands().data(), two.covariates[i].NBands());
    model->covariates[i].Group() = two.covariates[i].Group();
  }
  model->GetTransitionModel() = two.model;
  // Points the copied transition model at the StatModel's own covariates, because the fixture's
  // covariates end with `two` when the function returns.
  model->GetTransitionModel().SetCovariates(model->covariates.data(), 2);
  return model;
}

}  // namespace

TEST(TransitionTestReport, HomogeneityAndGroupingPages) {
  auto model = MarkovModel({0, 4.5});
  const struct {
    bool homogeneity;
    const char* hypothesis;
  } cases[] = {{true, "Hypothesis: Transition probabilities don't depend on time intervals"},
               {false, "Hypothesis: Covariate groups are independent"}};
  for (const auto& c : cases) {
    std::unique_ptr<Vis2Tools> report = c.homogeneity ? model->ReportOnHomogeneity("Fleet A", "Pumps", "bearings", "days")
                                                       : model->ReportOnGrouping("Fleet A", "Pumps", "bearings", "days");
    Vis2Column& page = PageColumn(*report);
    // Both reports lay out the same 19 items; only the hypothesis text of the sample block
    // differs.
    ASSERT_EQ(page.GetCount(), 19) << c.hypothesis;
    EXPECT_EQ(TextOf(page, 3), "Markov Chain Model Goodness of Fit Test");
    EXPECT_EQ(TextOf(page, 4), "(Based on Chi Square Test for Transition Rates)");
    EXPECT_EQ(TextOf(page, 5), "Pumps (bearings) ");
    EXPECT_EQ(TextOf(page, 7), "Summary of Events and Censored Values");
    EXPECT_EQ(TextOf(page, 10), "Summary of Estimated Parameters");
    EXPECT_EQ(TableTexts(As<Vis2TextTable>(page, 11)),
              (std::vector<std::vector<std::string>>{{"Scale [days]", "Shape", "x", "y"}, {"120", "1.8", "0.5", "-0.25"}}));
    EXPECT_EQ(TextOf(page, 13), "Grouping");
    EXPECT_EQ(TableTexts(As<Vis2TextTable>(page, 14)),
              (std::vector<std::vector<std::string>>{{"Covariate", "Group"}, {"x", "0"}, {"y", "1"}}));
    auto& samples = As<Vis2Column>(page, 16);
    EXPECT_EQ(TextOf(samples, 0), c.hypothesis);
    // The test table: both intervals in either test.
    auto& test = As<Vis2Column>(page, 18);
    // Row 0 of the test block holds the intervals column, and its row 1 has one cell per time
    // interval: two for the bounds {0, 4.5}.
    auto& intervals = As<Vis2Column>(As<Vis2Row>(test, 0), 1);
    EXPECT_EQ(As<Vis2Row>(intervals, 1).GetCount(), 2);
    EXPECT_EQ(DrawnLayoutFaults(std::move(report)), std::vector<std::string>{}) << c.hypothesis;
  }
}

// Long covariate names, a long time unit and three intervals with long
// bounds: every table of both pages widens its cells to their texts, and
// every heading stays inside its coloured cell.
TEST(TransitionTestReport, LongTextsStayInTheirCells) {
  // Three intervals with bounds at 0, 1250.5 and 2501.25.
  auto model = MarkovModel({0, 1250.5, 2501.25});
  model->covariates[0].Name() = "Iron Particles [ppm]";
  model->covariates[1].Name() = "Vibration Velocity";
  for (const bool homogeneity : {true, false}) {
    std::unique_ptr<Vis2Tools> report = homogeneity ? model->ReportOnHomogeneity("Fleet A", "Pumps", "bearings", "months")
                                                    : model->ReportOnGrouping("Fleet A", "Pumps", "bearings", "months");
    EXPECT_EQ(DrawnLayoutFaults(std::move(report)), std::vector<std::string>{}) << homogeneity;
  }
}

TEST(TransitionTestReport, OneIntervalHasNoHomogeneityTables) {
  auto model = MarkovModel({0});
  std::unique_ptr<Vis2Tools> report = model->ReportOnHomogeneity("", "M", "d", "h");
  // Heading, sample, estimates and groups, each after its spacing, and the
  // spacing of the two tables left out.
  EXPECT_EQ(PageColumn(*report).GetCount(), 17);
  std::unique_ptr<Vis2Tools> grouping = model->ReportOnGrouping("", "M", "d", "h");
  // The grouping report keeps its test table with one interval, one item more than the 17 of the
  // homogeneity report.
  EXPECT_EQ(PageColumn(*grouping).GetCount(), 18);  // no sample table, the test table
}

TEST(TransitionTestReport, GroupingSummary) {
  const struct {
    std::vector<int> groups;
    bool oneLine;
  } cases[] = {{{0, 0, 0}, true}, {{2, -1, 2}, true}, {{0, 1, 0}, false}, {{-1, -1, -1}, false}, {{}, false}};
  for (const auto& c : cases) {
    std::vector<Coefficient> coefficients;
    for (size_t i = 0; i < c.groups.size(); ++i) coefficients.push_back({"c" + std::to_string(i), 1});
    auto model = EstimatedModel(1, 1, coefficients, {});
    for (size_t i = 0; i < c.groups.size(); ++i) model->covariates[i].Group() = c.groups[i];
    Vis2Tools root;
    Vis2Column column;
    EXPECT_EQ(model->AddSummaryOfGrouping(&root, &column), 1);
    if (c.oneLine) {
      ASSERT_EQ(column.GetCount(), 1);
      EXPECT_EQ(TextOf(column, 0), "Grouping: All covariates in one group");
    } else {
      ASSERT_EQ(column.GetCount(), 2);
      const auto rows = TableTexts(As<Vis2TextTable>(column, 1));
      // A header row, then one row per covariate with its group in column 1.
      ASSERT_EQ(rows.size(), c.groups.size() + 1);
      for (size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(rows[i + 1][1], std::to_string(c.groups[i]));
    }
  }
}
