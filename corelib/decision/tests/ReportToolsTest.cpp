// The drawing tools and headings of the decision reports, read back from
// the drawings they build.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/decision/tests/DecisionFixture.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using decision_testing::MakeStatModel;
using decision_testing::SetUpAgePolicy;

namespace {

// A stub document that only supplies the model and submodel names for the headings; it has no
// database and no model, saving does nothing and building history tables reports failure.
class NamedDocument : public DecisionDocument {
 public:
  NamedDocument(std::string model, std::string submodel) : m_model(std::move(model)), m_submodel(std::move(submodel)) {}
  TLDataBase0* GetDataBase() const override { return nullptr; }
  std::string GetModelName() const override { return m_model; }
  std::string GetSubmodelName() const override { return m_submodel; }
  OptModel* GetOptModel() const override { return nullptr; }
  void Save() override {}
  bool CreateLastHistoryTables(const std::string&, bool, int, bool) override { return false; }

 private:
  std::string m_model, m_submodel;
};

// Both helpers cast the column's i-th item by reference, so an item of another type throws
// std::bad_cast and fails the test instead of being read as the wrong kind.
Vis2Text& TextAt(Vis2Column& column, int i) { return dynamic_cast<Vis2Text&>(*column[i]); }
Vis2TextTable& TableAt(Vis2Column& column, int i) { return dynamic_cast<Vis2TextTable&>(*column[i]); }

// Builds a plain Weibull statistical model with scale 100 and shape 2, sets up the age policy with
// 1 and 9, then the texts and the stub document; the constructor body runs after every member
// exists, so the document's address is valid when the model gets it.
struct Fixture {
  Fixture() : stat(MakeStatModel(100, 2, {}, 50)) {
    SetUpAgePolicy(model, *stat, 1, 9);
    model.SetTexts("Fleet A", "Pumps", "bearings", "days");
    model.SetDocument(&document);
  }
  // A page with the tools of a 5000 x 4000 drawing and an empty column.
  Vis2Column* NewPage() {
    // Each call registers the report tools on the fixture's one page again and then adds a fresh
    // column, so headings built in that column look up fonts and colours by the indices the model
    // stored.
    model.RegisterGraphTools(&page, draw::Size(5000, 4000));
    auto* column = new Vis2Column();
    page.Add(column);
    return column;
  }
  std::unique_ptr<StatModel> stat;
  OptModelSW model;
  NamedDocument document{"Pumps", "Sub 1"};
  Vis2Tools page;
};

}  // namespace

// Registering for a 2500 x 4000 drawing gives ScaleX 0.5 and ScaleY 1, which match 2500 / 5000 and
// 4000 / 4000, and Scale takes the smaller of the two, 0.5.
TEST(ReportTools, SizesFollowTheDrawingAndToolsRegisterInOrder) {
  Fixture f;
  Vis2Tools page;
  f.model.RegisterGraphTools(&page, draw::Size(2500, 4000));
  EXPECT_FLOAT_EQ(f.model.ScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(f.model.ScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(f.model.Scale(), 0.5f);
  // There is one expected size per ReportSize index from 0 to 7, in enum order, so adding or
  // reordering a ReportSize value means changing this table.
  const int expectedSizes[] = {50, 60, 180, 140, 120, 120, 100, 90};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.model.ReportSizeOf(OptModel::ReportSize(i)), expectedSizes[i]) << i;

  // Six pens, seven colours and fourteen fonts, each at the index stored.
  EXPECT_EQ(page.Pens()->Size(), 6);
  EXPECT_EQ(page.Colors()->Size(), 7);
  EXPECT_EQ(page.Fonts()->Size(), 14);
  const struct {
    OptModel::ReportTool tool;
    const char* name;
    int height;
    bool bold;
  } fonts[] = {{OptModel::kFontSectionHeadingS, "SectionHeading_s", 80, true},
               {OptModel::kFontAxisLabels, "Axis labels", 60, true},
               {OptModel::kFontProjectTitle, "Project Title", 180, true},
               {OptModel::kFontParametersTitlesS, "Parameters Titles_s", 80, false},
               {OptModel::kFontNote, "Note Font", 90, false}};
  for (const auto& c : fonts) {
    DrawFont* font = page.Font(f.model.Tool(c.tool));
    ASSERT_NE(font, nullptr) << c.name;
    // The model must store exactly the index the page gave under each tool's name, so Tool() and a
    // lookup by name agree.
    EXPECT_EQ(page.GetFontIndex(c.name), f.model.Tool(c.tool)) << c.name;
    EXPECT_EQ(font->Bold(), c.bold) << c.name;
  }
  EXPECT_EQ(page.GetPenIndex("Dash Dot Line"), f.model.Tool(OptModel::kPenDashDot));
  EXPECT_EQ(page.GetColorIndex("Table Heading"), f.model.Tool(OptModel::kColorTableHeading));
}

// A pen registered as "Table Lines" before the model's tools is reused: Tool() returns that pen's
// index and the count stays at six, so no second pen of the same name is added.
TEST(ReportTools, ANameAlreadyOnTheDrawingKeepsItsTool) {
  Fixture f;
  Vis2Tools page;
  const int own = page.RegisterPen("Table Lines", 0, 9, 0, 0, nullptr);
  f.model.RegisterGraphTools(&page, draw::Size(5000, 4000));
  EXPECT_EQ(f.model.Tool(OptModel::kPenTableLines), own);
  EXPECT_EQ(page.Pens()->Size(), 6);
}

// The bar's label is the title's text before its colon, and it is empty when there is no colon;
// the title height is 1.25 x 140 per line plus 200, so one line gives 375, and a title whose only
// line feed leads also counts as one line, 375.
TEST(ReportTools, StandardHeadingWithAndWithoutPages) {
  const struct {
    const char* title;
    bool paged;
    const char* bar;
    int titleHeight;
  } cases[] = {
      {"Sensitivity: Cost", true, " Sensitivity: 2 / 3  (Total: 4 / 900)  ", 375},
      {"No label", true, " : 2 / 3  (Total: 4 / 900)  ", 375},
      {"Two\nline\nfeeds", false, nullptr, 725},  // 1.25 x 140 x 3 + 200
      {"\nLeading feed only", false, nullptr, 375},
  };
  for (const auto& c : cases) {
    Fixture f;
    Vis2Column* column = f.NewPage();
    const OptModel::PagePair number{2, 3}, total{4, 900};  // more pages than a byte counts
    f.model.AddStandardReportHeading(&f.page, column, c.title, c.paged ? &number : nullptr, c.paged ? &total : nullptr);
    // Every standard heading adds four items: the project bar or text, the software table, the
    // title and the model line.
    ASSERT_EQ(column->GetCount(), 4) << c.title;
    if (c.paged) {
      Vis2TextTable& bar = TableAt(*column, 0);
      EXPECT_EQ(bar.Cell(0, 0)->GetText(), " Fleet A");
      EXPECT_EQ(bar.Cell(1, 0)->GetText(), c.bar);
      EXPECT_EQ(bar.Cell(1, 0)->FontIndex(), f.model.Tool(OptModel::kFontSectionHeadingS));
      EXPECT_EQ(bar.Cell(1, 0)->Background(), f.model.Tool(OptModel::kColorTableHeading));
      // The paged bar's first cell is 3000 wide, half the 6000 of the unpaged project text, and
      // its second cell holds the page numbers.
      EXPECT_EQ(bar.Cell(0, 0)->Size(), draw::Size(3000, 300));
    } else {
      EXPECT_EQ(TextAt(*column, 0).GetText(), " Fleet A");
      EXPECT_EQ(TextAt(*column, 0).Size(), draw::Size(6000, 300));
    }
    Vis2TextTable& software = TableAt(*column, 1);
    EXPECT_EQ(software.Cell(0, 0)->GetText(), "TALVO, Condition - Based Maintenance Software");
    EXPECT_EQ(software.Cell(0, 0)->Size(), draw::Size(3000, 240));
    EXPECT_EQ(software.Cell(1, 0)->Format(), 2);
    EXPECT_EQ(TextAt(*column, 2).GetText(), c.title);
    EXPECT_EQ(TextAt(*column, 2).Size(), draw::Size(7000, c.titleHeight)) << c.title;
    EXPECT_EQ(TextAt(*column, 2).Format(), 9);
    // The model line joins the document's model name, its submodel in parentheses and the third
    // text given to SetTexts in parentheses, and ends in a space.
    EXPECT_EQ(TextAt(*column, 3).GetText(), "Pumps (Sub 1) (bearings) ");
  }
}

// A submodel made of one space counts as blank, so the line is the model name alone with no
// parentheses.
TEST(ReportTools, ModelLineLeavesOutABlankSubmodel) {
  Fixture f;
  NamedDocument blank("Pumps", " ");
  f.model.SetDocument(&blank);
  EXPECT_EQ(f.model.ModSubmodName(), "Pumps");
}

// The base name keeps the model name up to and including "_CMOD_"; a name without the marker, or
// with it at the very start, is kept whole.
TEST(ReportTools, IntegratedModelHeadingNamesTheBaseModel) {
  const struct {
    const char* model;
    const char* base;
  } cases[] = {{"Pump_CMOD_East", "Pump_CMOD_"}, {"PumpStation", "PumpStation"}, {"_CMOD_x", "_CMOD_x"}};
  for (const auto& c : cases) {
    Fixture f;
    Vis2Column* column = f.NewPage();
    const int unit = 1, units = 2, n = 300, total = 400;  // past what a byte holds
    f.model.AddStandardReportHeading("Integrated 1", c.model, &f.page, column, true, &unit, &units, &n, &total, "Unit");
    // With page numbers the integrated heading adds five items, the bar first and the model line
    // last.
    ASSERT_EQ(column->GetCount(), 5);
    EXPECT_EQ(TableAt(*column, 0).Cell(0, 0)->GetText(), " Integrated Model Cost Analysis");
    EXPECT_EQ(TableAt(*column, 0).Cell(1, 0)->GetText(), "Unit: 1 / 2  (Total: 300 / 400)  ");
    // The title takes five eighths of the page, the numbers the rest.
    EXPECT_EQ(TableAt(*column, 0).Cell(0, 0)->Size().cx, 5000);
    EXPECT_EQ(TableAt(*column, 0).Cell(1, 0)->Size().cx, 3000);
    EXPECT_EQ(TextAt(*column, 3).GetText(), "Condition-Based Replacement Policy - Decision Report");
    EXPECT_EQ(TextAt(*column, 4).GetText(), std::string("Integrated Model: Integrated 1 (BaseName: ") + c.base + ")");
  }
  // Without page numbers the first item is plain text, and item 3 spans 7000, the same width as
  // the standard title.
  Fixture f;
  Vis2Column* column = f.NewPage();
  f.model.AddStandardReportHeading("I", "M", &f.page, column, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(TextAt(*column, 0).GetText(), " Integrated Model Cost Analysis");
  EXPECT_EQ(TextAt(*column, 3).Size().cx, 7000);
}

// Terms join with " + " or " - ": a coefficient of 1 is left out, and -1 gives a bare minus after
// the first term but "-1*" as the first term; 0.123456789 prints as 0.12346; shape 1 is appended
// but shape 2 is not; and the long formula breaks with a line feed before its last term.
TEST(ReportTools, CompoundCovariateFormula) {
  const struct {
    std::vector<decision_testing::CovariateSpec> covariates;
    double beta;
    const char* text;
  } cases[] = {
      {{{"Iron", {0}, 1}, {"Lead", {0}, -1}}, 2, "Z = Iron - Lead"},
      {{{"Iron", {0}, 1}, {"Lead", {0}, 0.5}}, 2, "Z = Iron + 0.5*Lead"},
      {{{"Iron", {0}, -1}}, 2, "Z = -1*Iron"},
      {{{"Iron", {0}, 0.123456789}}, 1, "Z = 0.12346*Iron   (Shape = 1)"},
      {{{"A_very_long_covariate_name_number_one", {0}, 2}, {"Second_long_name", {0}, -3}, {"Third", {0}, 4}},
       2,
       "Z = 2*A_very_long_covariate_name_number_one - 3*Second_long_name + \n4*Third"},
  };
  for (const auto& c : cases) {
    auto stat = MakeStatModel(100, c.beta, c.covariates, 50);
    OptModelSW model;
    SetUpAgePolicy(model, *stat, 1, 9);
    EXPECT_EQ(model.CompoundCovariateFormula(), c.text);
  }
}

// ReportFI gives no page until the model is marked built; once built, the page's first item is a
// column with the cost-analysis title at item 2 and a size of 9000 x 11000.
TEST(ReportTools, CostAnalysisPageByObjective) {
  Fixture f;
  SetBuilt(f.model, false, false);
  EXPECT_EQ(f.model.ReportFI(draw::Size(5000, 3500)), nullptr);

  SetBuilt(f.model, true, true);
  std::unique_ptr<Vis2Tools> page = f.model.ReportFI(draw::Size(5000, 3500));
  ASSERT_NE(page, nullptr);
  auto& column = dynamic_cast<Vis2Column&>(*(*page)[0]);
  EXPECT_EQ(TextAt(column, 2).GetText(), "Age-Based Replacement Policy - Cost Analysis");
  EXPECT_EQ(column.Size(), draw::Size(9000, 11000));
  // The heading, the two spacers and what the model adds between them.
  int spacers = 0;
  // Spacers are told apart from other rectangles only by their 1 x 250 size.
  for (int i = 0; i < column.GetCount(); ++i)
    if (auto* rect = dynamic_cast<Vis2Rect*>(column[i])) spacers += rect->Size() == draw::Size(1, 250);
  EXPECT_EQ(spacers, 2);
}
