// The comparative report of submodels: deviance changes against the base,
// the likelihood-ratio probabilities (df 2: Q(1, x/2) = exp(-x/2); df 1:
// erfc(sqrt(x/2))) and the paging of long lists.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "platform/sys/Prompter.h"

using namespace report_testing;

namespace {

std::unique_ptr<StatModel> Submodel(double F, int covariates) {
  std::vector<Coefficient> coefficients;
  std::vector<double> errors = {10, 0.5};
  for (int i = 0; i < covariates; ++i) {
    coefficients.push_back({"z" + std::to_string(i + 1), 0.5});
    errors.push_back(0.25);
  }
  auto model = EstimatedModel(100, 2, coefficients, errors);
  model->objective = F;
  return model;
}

// The texts of column c of the page's table, below its header.
std::vector<std::string> Column(Vis2Tools& page, int c) {
  std::vector<std::string> texts = ColumnTexts(As<Vis2Row>(PageColumn(page), 6), c);
  texts.erase(texts.begin());
  return texts;
}

}  // namespace

TEST(ComparativeReport, SubmodelsAgainstTheBase) {
  std::vector<std::unique_ptr<StatModel>> models;
  models.push_back(Submodel(100, 2));    // base: 4 parameters
  models.push_back(Submodel(101.5, 0));  // dD = 3, df = 2
  models.push_back(Submodel(99, 1));     // fits better: dD = -2
  models.push_back(Submodel(100.5, 3));  // more parameters: df = -1
  models.push_back(Submodel(103, 1));    // dD = 6, df = 1
  std::vector<StatModel*> list;
  for (auto& m : models) list.push_back(m.get());

  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  std::vector<std::unique_ptr<Vis2Tools>> pages =
      StatModel::ComparativeReport("Fleet A", "Pumps", "bearings", list.data(), 5, draw::Size(7000, 0));
  ASSERT_EQ(pages.size(), 1u);
  // The screen build warns once, for the submodel that fits better.
  EXPECT_EQ(prompter.texts(),
            (std::vector<std::string>{"Calculation of Deviance Change's Wald statistic failed. Check the report."}));
  Vis2Tools& page = *pages[0];
  EXPECT_EQ(TextOf(PageColumn(page), 3), "PHM Parameter Estimation - Comparison");
  EXPECT_EQ(Column(page, 1), (std::vector<std::string>{" ", "Y", "N", "Y", "N"}));
  EXPECT_EQ(Column(page, 2), (std::vector<std::string>{"0", "3", "-2", "1", "6"}));
  EXPECT_EQ(Column(page, 3), (std::vector<std::string>{"0", "2", "1", "-1", "1"}));
  EXPECT_EQ(Column(page, 4), (std::vector<std::string>{"1", sys::strprintf("%.3lg", std::exp(-1.5)), "Non\ncomparable",
                                                       "1", sys::strprintf("%.3lg", std::erfc(std::sqrt(3.0)))}));
  // Parameter rows: 4 + 2 + 3 + 5 + 3.
  const std::vector<std::string> parameters = Column(page, 5);
  ASSERT_EQ(parameters.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(parameters.begin(), parameters.begin() + 4),
            (std::vector<std::string>{"Scale", "Shape", "z1", "z2"}));
  // Shape 2 with SE 0.5: W = 4; z: W = 0.5^2 / 0.25^2 = 4.
  const std::vector<std::string> wald = Column(page, 8), probability = Column(page, 9);
  EXPECT_EQ(wald[0], " ");
  EXPECT_EQ(wald[1], "4");
  EXPECT_EQ(probability[1], sys::strprintf("%.3lg", std::erfc(std::sqrt(2.0))));
  EXPECT_EQ(probability[2], sys::strprintf("%.4lg", std::erfc(std::sqrt(2.0))));
  // Column widths: weights 3 and 1 of 28 over a width where every text
  // fits its share (14000); over 7000 "Parameter" and "DF" need more than
  // 750 and 250 and take it from the other columns, the row keeping its
  // width.
  auto wide = StatModel::ComparativeReport("Fleet A", "Pumps", "bearings", list.data(), 5, draw::Size(14000, 100000));
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(As<Vis2TextTable>(As<Vis2Row>(PageColumn(*wide[0]), 6), 0).Cell(0, 1)->Size(), draw::Size(1500, 803));
  EXPECT_EQ(As<Vis2TextTable>(As<Vis2Row>(PageColumn(*wide[0]), 6), 3).Cell(0, 0)->Size(), draw::Size(500, 480));
  Vis2Row& row = As<Vis2Row>(PageColumn(page), 6);
  EXPECT_EQ(row.Size().cx, 7000);
  EXPECT_GT(As<Vis2TextTable>(row, 5).Cell(0, 0)->Size().cx, 750);
  EXPECT_GT(As<Vis2TextTable>(row, 3).Cell(0, 0)->Size().cx, 250);
  EXPECT_EQ(DrawnLayoutFaults(std::move(pages[0])), std::vector<std::string>{});
}

TEST(ComparativeReport, TitleFollowsTheBaseAndAFixedShapeShowsNoTest) {
  std::vector<std::unique_ptr<StatModel>> models;
  models.push_back(Submodel(100, 0));
  models.push_back(Submodel(100, 2));
  models[1]->shapeFixed = 1;
  StatModel* list[] = {models[0].get(), models[1].get()};
  auto pages = StatModel::ComparativeReport("", "M", "d", list, 2, draw::Size(7000, 10000));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(TextOf(PageColumn(*pages[0]), 3), "Weibull Distribution Parameter Estimation - Comparison");
  EXPECT_EQ(Column(*pages[0], 6)[3], "2 (Fixed)");
  EXPECT_EQ(Column(*pages[0], 7)[3], "");
  EXPECT_EQ(Column(*pages[0], 9)[3], "");
}

TEST(ComparativeReport, LongListsRunOverAsManyPagesAsNeeded) {
  // 150 submodels of 20 covariates (blocks 4421 high): far more than the
  // 99 pages a fixed page array would hold.
  std::vector<std::unique_ptr<StatModel>> models;
  std::vector<StatModel*> list;
  for (int i = 0; i < 150; ++i) {
    models.push_back(Submodel(100 + i, 20));
    list.push_back(models.back().get());
  }
  auto pages = StatModel::ComparativeReport("", "M", "d", list.data(), 150, draw::Size(7000, 10000));
  ASSERT_GT(pages.size(), 99u);
  size_t placed = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_NE(pages[p], nullptr);
    Vis2Column& column = PageColumn(*pages[p]);
    const std::string title = TextOf(column, 3);
    if (p == 0)
      EXPECT_EQ(title, "PHM Parameter Estimation - Comparison");
    else
      EXPECT_EQ(title, sys::strprintf("PHM Parameter Estimation - Comparison (page %zu)", p + 1));
    const std::vector<std::string> names = Column(*pages[p], 0);
    EXPECT_GE(names.size(), 1u);
    if (names.size() > 1) {
      EXPECT_LE(column.Size().cy, 10000);
    }
    placed += names.size();
    // The base row only opens the first page.
    EXPECT_EQ(names[0].rfind("Base\n", 0) == 0, p == 0);
  }
  EXPECT_EQ(placed, 150u);
}
