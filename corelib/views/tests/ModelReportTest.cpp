// The one-page model report: its element tree for models with and
// without covariates, and the parts that read "Not calculated".

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/ModelType.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/StatReportSupport.h"
#include "corelib/views/TALVOModel.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"
#include <gtest/gtest.h>

namespace {

// A model "Pumps" of project "Plant" with a fitted statistical model of
// `covariates` covariates named Z1, Z2, ... (coefficient k/10 for Zk).
struct FittedModel {
  explicit FittedModel(int covariates, unsigned char type = kPHMComplete) {
    document.projectTitle = "Plant";
    document.SetModelName("Pumps");
    document.SetSubmodelName("Base", "");
    document.description = "Oil pumps";
    document.timeUnit = "h";
    document.SetModelType(type);
    document.SetStatModel(std::make_unique<StatModel>());
    StatModel& m = *document.GetStatModel();
    m.tableSelected = 1;
    m.variablesDefined = 1;
    m.parametersEstimated = 1;
    m.eta = 1000;
    m.beta = 2.5;
    m.ksPValue = 0.4;
    m.covariateCount = covariates;
    m.covariates.resize(covariates);
    // Covariate k is named "Z" plus k + 1 and given gamma (k + 1) / 10, so for k = 2 it is Z3 with
    // 0.3, the value the wrap test reads in column 5.
    for (int k = 0; k < covariates; ++k) {
      m.covariates[k].Name() = "Z" + std::to_string(k + 1);
      m.covariates[k].gamma = (k + 1) / 10.0;
    }
  }
  // Dereferences without a check, so it is valid only while the document holds a statistical
  // model.
  StatModel& Model() { return *document.GetStatModel(); }
  TALVOModel document;
};

// Copies a set's children in index order into a plain vector, so the helpers below can scan them
// with ordinary loops.
std::vector<Vis2*> Kids(const Vis2Set& set) {
  std::vector<Vis2*> kids;
  for (int i = 0; i < set.GetCount(); ++i) kids.push_back(set[i]);
  return kids;
}

// The page must hold exactly one column, whose children are the report's elements in order. A
// wrong count or type records a failure but still returns, with an empty vector when there is no
// column, so callers fail on their own asserts and do not dereference null.
std::vector<Vis2*> Elements(Vis2Tools& page) {
  EXPECT_EQ(page.GetCount(), 1);
  auto* column = dynamic_cast<Vis2Column*>(page[0]);
  EXPECT_NE(column, nullptr);
  return column ? Kids(*column) : std::vector<Vis2*>{};
}

// Keeps only the text elements, in page order. Tables and rows are skipped, so an index here does
// not match the same index in `elements`.
std::vector<std::string> Texts(const std::vector<Vis2*>& elements) {
  std::vector<std::string> texts;
  for (Vis2* e : elements)
    if (auto* text = dynamic_cast<Vis2Text*>(e)) texts.push_back(text->GetText());
  return texts;
}

// The element that follows the text `after`.
template <class T>
T* After(const std::vector<Vis2*>& elements, const std::string& after) {
  // Stops one short of the end because a heading in the last place has nothing after it. A
  // following element of another type yields null through dynamic_cast.
  for (std::size_t i = 0; i + 1 < elements.size(); ++i)
    if (auto* text = dynamic_cast<Vis2Text*>(elements[i]); text && text->GetText() == after)
      return dynamic_cast<T*>(elements[i + 1]);
  return nullptr;
}

std::vector<std::string> Row(Vis2TextTable& table, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < table.Columns(); ++c) {
    Vis2Text* cell = table.Cell(c, row);
    cells.push_back(cell ? cell->GetText() : "<none>");
  }
  return cells;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each entry of the life distribution table takes one column, up to six. The three fixed entries
// plus four covariates make seven, so the table gets a second pair of rows padded with empty
// headings, and four rows in all.
TEST(ModelReport, TheLifeDistributionTableWrapsAfterSixEntries) {
  const struct {
    int covariates, columns, rows;
    std::vector<std::string> firstHeadings;
    std::vector<std::string> secondHeadings;  // the second pair, when there is one
    int firstWidth, secondWidth;  // of the first pair's and the further pairs' cells
  } cases[] = {
      {0, 3, 2, {"Type", "Scale [h]", "Shape"}, {}, 7000 / 3, 0},
      {2, 5, 2, {"Type", "Scale [h]", "Shape", "Z1", "Z2"}, {}, 1400, 0},
      {3, 6, 2, {"Type", "Scale [h]", "Shape", "Z1", "Z2", "Z3"}, {}, 1166, 0},
      {4, 6, 4, {"Type", "Scale [h]", "Shape", "Z1", "Z2", "Z3"}, {"Z4", "", "", "", "", ""}, 1000, 1166},
      {9, 6, 4, {"Type", "Scale [h]", "Shape", "Z1", "Z2", "Z3"}, {"Z4", "Z5", "Z6", "Z7", "Z8", "Z9"}, 583, 1166},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.covariates);
    FittedModel f(c.covariates);
    const std::unique_ptr<Vis2Tools> page = f.document.Report();
    ASSERT_NE(page, nullptr);
    const std::vector<Vis2*> elements = Elements(*page);
    auto* table = After<Vis2TextTable>(elements, "Statistical Model (Life Distribution)");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Columns(), c.columns);
    EXPECT_EQ(table->Rows(), c.rows);
    EXPECT_EQ(Row(*table, 0), c.firstHeadings);
    const std::vector<std::string> values = Row(*table, 1);
    // With covariates the type reads as PHM, without them as SW. The CRLF puts "(Complete Data)"
    // on its own line.
    EXPECT_EQ(values[0], c.covariates > 0 ? "PHM\r\n(Complete Data)" : "SW\r\n(Complete Data)");
    EXPECT_EQ(values[1], "1000");
    EXPECT_EQ(values[2], "2.5");
    // Column 5 exists only with six columns, that is with three covariates or more. It holds Z3's
    // gamma of 0.3.
    if (c.covariates >= 3) {
      EXPECT_EQ(values[5], "0.3");
    }
    // With one pair of rows the first cell's width is 7000 over the column count: 7000/3 = 2333,
    // 7000/5 = 1400 and 7000/6 = 1166 after integer division.
    if (c.rows == 2) EXPECT_EQ(table->Cell(0, 0)->Size().cx, c.firstWidth);
    if (c.rows == 4) {
      EXPECT_EQ(Row(*table, 2), c.secondHeadings);
      // The second pair's value row starts with Z4, whose gamma (3 + 1) / 10 reads as 0.4.
      EXPECT_EQ(Row(*table, 3)[0], "0.4");
      // The columns are as wide as the widest of their cells.
      EXPECT_EQ(table->Cell(0, 0)->Size().cx, c.secondWidth);
    }
    // Without bands: the transition and decision parts are not there yet.
    const std::vector<std::string> texts = Texts(elements);
    EXPECT_EQ(Has(texts, "Covariate Bands: Not calculated"), c.covariates > 0);
    EXPECT_EQ(Has(texts, "Transition Rates: Not calculated"), c.covariates > 0);
    EXPECT_TRUE(Has(texts, "Decision Model: Not calculated"));
    // A KS p-value of 0.4 lies above the 5% level, so the model is accepted.
    EXPECT_TRUE(Has(texts, "Model fits data: Accepted (based on 5% significance level of KS test)"));
  }
}

TEST(ModelReport, HeadingAndProjectData) {
  FittedModel f(0);
  // Twenty-five characters are shown whole; the 26-character case further down is cut.
  f.document.description = std::string(25, 'd');
  // Exactly 0.05 is not above the 5% level, so this gives "Rejected".
  f.Model().ksPValue = 0.05;
  // With the shape forced to one, the Shape cell reads "1 (Fixed)" instead of the fitted 2.5.
  f.Model().ForceBetaOne();
  std::unique_ptr<Vis2Tools> page = f.document.Report();
  std::vector<Vis2*> elements = Elements(*page);
  const std::vector<std::string> texts = Texts(elements);
  ASSERT_GE(texts.size(), 4u);
  // The title carries a leading space before the project title.
  EXPECT_EQ(texts[0], " Plant");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 4),
            (std::vector<std::string>{"", "CBM Model Report", "Summary of Model Parameters and Decision Policy"}));
  // Element 1 is the software line, a one-cell table, so it does not appear in `texts`.
  auto* software = dynamic_cast<Vis2TextTable*>(elements[1]);
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(software->Cell(0, 0)->GetText(), "TALVO, Condition - Based Maintenance Software");
  auto* data = After<Vis2TextTable>(elements, "General Project Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Row(*data, 0),
            (std::vector<std::string>{"Project Title", "CBM Model", "Submodel", "Description", "Time Unit"}));
  EXPECT_EQ(Row(*data, 1), (std::vector<std::string>{"Plant", "Pumps", "Base", std::string(25, 'd'), "h"}));
  // An exact 0.05 rejects; a fixed shape says so.
  EXPECT_TRUE(Has(texts, "Model fits data: Rejected (based on 5% significance level of KS test)"));
  EXPECT_EQ(Row(*After<Vis2TextTable>(elements, "Statistical Model (Life Distribution)"), 1)[2], "1 (Fixed)");
  // One character more is cut to 20 and "...".
  f.document.description = std::string(26, 'd');
  // Assigning a new page destroys the old one, so `elements` must be read again; the old pointers
  // belong to the freed page.
  page = f.document.Report();
  elements = Elements(*page);
  EXPECT_EQ(Row(*After<Vis2TextTable>(elements, "General Project Data"), 1)[3], std::string(20, 'd') + "...");
  // The page is 9 by 11 inches.
  auto* column = dynamic_cast<Vis2Column*>((*page)[0]);
  // The size is 9000 by 11000 for 9 by 11 inches, so the units are thousandths of an inch.
  EXPECT_EQ(column->Size().cx, 9000);
  EXPECT_EQ(column->Size().cy, 11000);
}

// A bare document with no statistical model: the report ends with the life distribution line
// marked "Not calculated", and no decision line is added.
TEST(ModelReport, WithoutEstimatesOnlyTheProjectData) {
  TALVOModel document;
  document.SetModelType(kPHMMarginal);
  const std::unique_ptr<Vis2Tools> page = document.Report();
  const std::vector<std::string> texts = Texts(Elements(*page));
  EXPECT_EQ(texts.back(), "Statistical Model (Life Distribution): Not calculated");
  EXPECT_FALSE(Has(texts, "Decision Model: Not calculated"));
}

TEST(ModelReport, TransitionModelAndDecisionModel) {
  FittedModel f(2, kPHMMarginal);
  for (int k = 0; k < 2; ++k) {
    const double limits[] = {0, 1, 2};
    // Z1 gets all three limits and Z2 only the first two, with group numbers 0 and 1. Z2's row
    // therefore shows "2" states and group "1".
    f.Model().covariates[k].SetBands(limits, 3 - k);
    f.Model().covariates[k].Group() = k;
  }
  const double bounds[] = {0, 100, 250};
  const int count = 3;
  // Three bounds give three intervals. The last one is open, so 0, 100 and 250 read as "0 - 100",
  // "100 - 250" and "Above 250".
  f.Model().GetTransitionModel().SetTimeIntervals(bounds, &count);
  std::unique_ptr<Vis2Tools> page = f.document.Report();
  std::vector<Vis2*> elements = Elements(*page);
  auto* states = After<Vis2TextTable>(elements, "Statistical Model (Transition Model)");
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->Rows(), 3);
  EXPECT_EQ(Row(*states, 0), (std::vector<std::string>{"Covariate", "Number of States", "Group Number"}));
  EXPECT_EQ(Row(*states, 2), (std::vector<std::string>{"Z2", "2", "1"}));
  EXPECT_EQ(Row(*After<Vis2TextTable>(elements, "Statistical Model (Life Distribution)"), 1)[0],
            "PHM(Marginal)\r\n(Interpolated)");
  // The intervals: a heading over one cell per interval.
  Vis2Row* intervals = nullptr;
  // Keeps the last Vis2Row on the page, taken here to be the interval block.
  for (Vis2* e : elements)
    if (auto* row = dynamic_cast<Vis2Row*>(e)) intervals = row;
  ASSERT_NE(intervals, nullptr);
  // The block nests as row, then column, then a heading text above a row of cells. Each cell is a
  // column whose first child is its text.
  auto* stack = dynamic_cast<Vis2Column*>((*intervals)[0]);
  ASSERT_NE(stack, nullptr);
  auto* heading = dynamic_cast<Vis2Text*>((*stack)[0]);
  EXPECT_EQ(heading->GetText(), "Time Intervals [h]");
  std::vector<std::string> cells;
  for (Vis2* cell : Kids(*dynamic_cast<Vis2Row*>((*stack)[1])))
    cells.push_back(dynamic_cast<Vis2Text*>((*dynamic_cast<Vis2Column*>(cell))[0])->GetText());
  EXPECT_EQ(cells, (std::vector<std::string>{"0 - 100", "100 - 250", "Above 250"}));

  // A plain Weibull age policy of the basic cost.
  FittedModel plain(0);
  // The decision model is created, then filled in, and only then moved into the document, so
  // `decision` is empty after the move.
  auto decision = std::make_unique<OptModelSW>();
  decision->SetReplCost(100);
  decision->SetFailureCost(400);
  decision->SetStrategy(DMT_BASIC_COST);
  decision->SetAgeBasedPolicy(AGE_REPLACEMENT);
  decision->SetTexts("Plant", "Pumps", "", "h", "$");
  plain.document.SetOptModel(std::move(decision));
  page = plain.document.Report();
  elements = Elements(*page);
  auto* costs = After<Vis2TextTable>(elements, "Decision Model");
  ASSERT_NE(costs, nullptr);
  EXPECT_EQ(Row(*costs, 0), (std::vector<std::string>{"Replacement\nPolicy Type", "Preventive\nReplacement\nCost (C)",
                                                      "Failure\nReplacement\nCost (C+K)", "Cost Unit"}));
  // The failure column shows C+K: a replacement cost of 100 plus a failure cost of 400 gives 500.
  EXPECT_EQ(Row(*costs, 1), (std::vector<std::string>{"Age-Basic Cost", "100", "500", "$"}));
  const std::vector<std::string> texts = Texts(elements);
  EXPECT_TRUE(Has(texts, "Decision Strategy"));
  // rfind with position 0 matches only a prefix, so just the label is checked and the computed
  // time may be anything.
  EXPECT_EQ(texts.back().rfind("Optimal Preventive Replacement Time [h]: ", 0), 0u) << texts.back();
}

// The layout faults of the page drawn on the screen and in print: texts
// that overlap or are cut, and headings (white) that leave their coloured
// cells.
std::vector<std::string> PageFaults(std::unique_ptr<Vis2Tools> page) {
  // Takes ownership of the page and returns one description per layout fault found when it is
  // drawn, so an empty vector means no faults.
  return report_testing::DrawnLayoutFaults(std::move(page));
}

// Drawn on the screen and in print, the report's texts are whole and
// apart: the headings of every table fit their cells, with one time
// interval, a few or many (which run on in lines within the printed page),
// and in the sections of a proportional-hazards decision model.
TEST(ModelReport, TextsAreWholeAndApart) {
  // The bounds are 0, 1250.5, 2501, and so on. With 8 intervals the last bound is 8753.5, long
  // enough to make the interval cells run on in lines.
  for (const int intervals : {1, 2, 3, 8}) {
    FittedModel f(2);
    f.document.timeUnit = "days";
    for (int k = 0; k < 2; ++k) {
      const double limits[] = {0, 12.5, 25};
      f.Model().covariates[k].SetBands(limits, 3);
    }
    std::vector<double> bounds;
    for (int i = 0; i < intervals; ++i) bounds.push_back(1250.5 * i);
    const int count = intervals;
    f.Model().GetTransitionModel().SetTimeIntervals(bounds.data(), &count);
    std::unique_ptr<Vis2Tools> page = f.document.Report();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Has(Texts(Elements(*page)), "Statistical Model (Transition Model)"));
    // The interval count is streamed out so that a failure names the case.
    EXPECT_EQ(PageFaults(std::move(page)), std::vector<std::string>{}) << intervals;
  }
  FittedModel plain(0);
  plain.document.timeUnit = "days";
  // A proportional-hazards decision model with an inspection interval of 50. It exercises the
  // decision sections the Weibull case lacks.
  auto decision = std::make_unique<OptModelPH>();
  decision->SetReplCost(1000);
  decision->SetFailureCost(4000);
  decision->SetStrategy(DMT_BASIC_COST);
  decision->SetInspInterval(50);
  decision->SetTexts("Plant", "Pumps", "", "days", "$");
  plain.document.SetOptModel(std::move(decision));
  std::unique_ptr<Vis2Tools> page = plain.document.Report();
  ASSERT_TRUE(Has(Texts(Elements(*page)), "Decision Strategy"));
  EXPECT_EQ(PageFaults(std::move(page)), std::vector<std::string>{});
}

TEST(ModelReport, TheSurvivalDisplayStartsFromTheModelsState) {
  const struct {
    double meanLength, horizon;
  } horizons[] = {{123.4, 1300}, {5.5, 55}, {0.01, 1}, {99.95, 1000}, {123456.7, 1300000}};
  for (const auto& c : horizons) {
    FittedModel f(0);
    f.Model().meanHistoryLength = c.meanLength;
    // Starts at -1 so that a call which never writes the horizon cannot pass.
    double horizon = -1;
    const std::unique_ptr<DispSurvivalDescriptor> d = f.document.GetADispSurvivalDescriptor(horizon);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(horizon, c.horizon) << c.meanLength;
  }
  // With covariates and no decision model: no observation interval, every
  // covariate taken into account, starting in its first band.
  FittedModel f(2);
  for (int k = 0; k < 2; ++k) {
    const double limits[] = {0, 1, 2};
    f.Model().covariates[k].SetBands(limits, 3);
  }
  // Links the transition model to the two banded covariates, so the descriptor has states to start
  // from.
  f.Model().GetTransitionModel().SetCovariates(f.Model().Covariates(), 2);
  double horizon = 0;
  const std::unique_ptr<DispSurvivalDescriptor> d = f.document.GetADispSurvivalDescriptor(horizon);
  // The descriptor points at the document's own transition model, not at a copy.
  EXPECT_EQ(d->model, &f.Model().GetTransitionModel());
  EXPECT_EQ(d->observationInterval, 0);
  EXPECT_FALSE(d->maintenanceOn);
  EXPECT_EQ(d->ignored, (std::vector<bool>{false, false}));
  // Each covariate starts in band 0, its first.
  EXPECT_EQ(d->fromBand, (std::vector<signed char>{0, 0}));
}

}  // namespace
