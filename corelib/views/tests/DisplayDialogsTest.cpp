// The survival display and the transition-probability display, offscreen:
// their covariate and band choices, the checks of their numbers, and what
// the settings they hand over make the models compute.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include "corelib/data/HyperIndex.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/HyperMatrix.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/views/CDlgDispMatrix.h"
#include "corelib/views/CDlgDispSurvival.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/DialogTestSupport.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

using dialog_testing::Enabled;
using dialog_testing::Items;
using dialog_testing::Pick;
using dialog_testing::Selected;
using dialog_testing::SelectRow;

namespace {

using S = CDlgDispSurvival;

// Fe (bands from 0, 1, 2) and Cu (bands from 0, 5), or Fe alone; mean
// history length 123.4, so the display horizon is 1300.
struct SurvivalFixture {
  // Builds a document whose model uses kPHMComplete unless told otherwise; the mean history length
  // 123.4 passed to MakeStatModel is what sets the display horizon, and the group numbers set
  // below are what the display list shows as "(G 0)" and "(G 1)".
  explicit SurvivalFixture(bool twoCovariates = true, unsigned char type = kPHMComplete) {
    std::vector<decision_testing::CovariateSpec> covariates = {{"Fe", {0, 1, 2}, 0.3}};
    if (twoCovariates) covariates.push_back({"Cu", {0, 5}, 0.1});
    auto stat = decision_testing::MakeStatModel(200, 2, covariates, 123.4);
    stat->covariates[0].Group() = 0;
    if (twoCovariates) stat->covariates[1].Group() = 1;
    document.SetModelName("Pumps");
    document.SetModelType(type);
    document.SetCovariatesFlag(true);
    document.SetTimeUnit("days");
    document.SetStatModel(std::move(stat));
  }
  // The dialog is null here when a test already destroyed it; the deferred deletions are run
  // before the document closes its views.
  ~SurvivalFixture() {
    if (dialog) dialog->DestroyWindow();
    uitest::FlushDeletes();
    document.CloseViews();
  }
  S* Open() {
    dialog = S::Open(document, nullptr);
    return dialog;
  }
  // Types `age` and `interval` and presses "R&eport"; the views opened.
  int Report(const std::string& age, const std::string& interval) {
    ui::SetDlgItemText(dialog, S::IDC_WORKING_AGE, age);
    ui::SetDlgItemText(dialog, S::IDC_INTERVAL, interval);
    // The number of views is counted before the click, so the result is 0 when the report is
    // refused and 1 when it opens one view.
    const std::size_t before = document.GetViews().size();
    uitest::ClickButton(dialog, S::IDC_REPORT);
    return static_cast<int>(document.GetViews().size() - before);
  }
  // This reads the dialog's own settings, so a test can check what the last report took or kept.
  const DispSurvivalDescriptor& Settings() const { return dialog->Descriptor(); }

  // Members are destroyed in reverse order of declaration, so the dialog pointer and document go
  // before the prompter scope and the application.
  uitest::AppFixture app;
  sys::ScriptedPrompter prompter;
  // While this scope lives, messages go to the scripted prompter, so tests can read them with
  // texts() and last().
  sys::ScopedPrompter scoped{prompter};
  TALVOModelFromDao document;
  // A QPointer, so it turns null once the dialog is deleted, as the first test checks after
  // FlushDeletes.
  QPointer<S> dialog;
};

}  // namespace

// Every expected horizon here is ten times the mean, rounded up to a whole number with at most two
// leading nonzero digits: 123.4 gives 1234 and then 1300, 0.55 gives 5.5 and then 6, 99.99 gives
// 999.9 and then 1000.
TEST(SurvivalDisplay, DisplayHorizonRoundsUpAtTheSecondDigit) {
  const struct {
    double mean, horizon;
  } cases[] = {{123.4, 1300}, {5.5, 55}, {10, 100}, {0.55, 6}, {99.99, 1000}, {1234567, 13000000}};
  for (const auto& c : cases) EXPECT_EQ(S::DisplayHorizon(c.mean), c.horizon) << c.mean;
}

TEST(SurvivalDisplay, OpensAsTheModelsToolDialogWithEveryOtherCovariateIgnored) {
  SurvivalFixture f;
  ASSERT_NE(f.Open(), nullptr);
  EXPECT_EQ(f.document.GetModelessDialog(), f.dialog.data());
  // The display list holds every covariate, while the other list holds only those not displayed;
  // each starts ignored.
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_DISPLAY_LIST), (std::vector<std::string>{"Fe (G 0)", "Cu (G 1)"}));
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_OTHER_LIST), std::vector<std::string>{"Cu Ignored"});
  // Index 1 is Cu, the covariate that the band and ignore controls act on.
  EXPECT_EQ(f.dialog->OtherIndex(), 1);
  // With a covariate ignored the initial state can be chosen and the band boxes are off;
  // unignoring reverses both.
  EXPECT_TRUE(Enabled(f.dialog, S::IDC_INITIAL_STATE));
  EXPECT_FALSE(Enabled(f.dialog, band_choice::IDC_FROM_BAND));
  EXPECT_EQ(ui::GetDlgItemText(f.dialog, S::IDC_UNIT), "days");
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Display Survival Probabilities");

  // Unignored, Cu offers its bands; a lower end above the upper one
  // raises the upper end with it.
  uitest::ClickButton(f.dialog, band_choice::IDC_IGNORE);
  // The bands come from Cu's cut points 0 and 5.
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_FROM_BAND), (std::vector<std::string>{"[0,  5]", "Above 5"}));
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_OTHER_LIST), std::vector<std::string>{"Cu from [0,5] to [0,Unlimited]"});
  EXPECT_FALSE(Enabled(f.dialog, S::IDC_INITIAL_STATE));
  // The high band is set to 0 first, so picking low band 1 must push it up to 1; the high list
  // then keeps only bands from the low one on.
  Pick(f.dialog, band_choice::IDC_HIGH_BAND, 0);
  EXPECT_EQ(f.Settings().highBand[1], 0);
  Pick(f.dialog, band_choice::IDC_LOW_BAND, 1);
  EXPECT_EQ(f.Settings().lowBand[1], 1);
  EXPECT_EQ(f.Settings().highBand[1], 1);
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_HIGH_BAND), std::vector<std::string>{"Unlimited"});

  // Closing tells the main frame; the model forgets only its own dialog.
  f.dialog->DestroyWindow();
  // The destroyed dialog is deleted only when deferred deletions run, and only then does the
  // QPointer read null.
  uitest::FlushDeletes();
  EXPECT_EQ(f.dialog.data(), nullptr);
}

TEST(SurvivalDisplay, OneCovariateLeavesTheOtherChoicesDisabled) {
  SurvivalFixture f(false);
  ASSERT_NE(f.Open(), nullptr);
  // With no second covariate there is nothing for the band controls to act on.
  EXPECT_EQ(f.dialog->OtherIndex(), -1);
  EXPECT_TRUE(Items(f.dialog, band_choice::IDC_OTHER_LIST).empty());
  // The ids are cast to unsigned so that they form one initializer list.
  for (const unsigned id : {unsigned{band_choice::IDC_IGNORE}, unsigned{band_choice::IDC_FROM_BAND},
                            unsigned{band_choice::IDC_LOW_BAND}, unsigned{band_choice::IDC_HIGH_BAND}})
    EXPECT_FALSE(Enabled(f.dialog, id)) << id;
}

TEST(SurvivalDisplay, PlainWeibullModelShowsConditionalReliabilityOnly) {
  SurvivalFixture f(false, kSimpleWeibull);
  // The covariates flag is cleared after the fixture set it, so this model has neither covariates
  // nor survival display.
  f.document.SetCovariatesFlag(false);
  ASSERT_NE(f.Open(), nullptr);
  EXPECT_FALSE(Enabled(f.dialog, S::IDC_SURVIVAL));
  EXPECT_TRUE(ui::IsDlgButtonChecked(f.dialog, S::IDC_RELIABILITY));
  EXPECT_TRUE(Enabled(f.dialog, S::IDC_RUL));
  EXPECT_FALSE(Enabled(f.dialog, S::IDC_MAINTENANCE));
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Display Conditional Reliability");

  // Its pages come from the plain Weibull model: with the remaining useful
  // life the density page follows the reliability page.
  const struct {
    bool rul;
    int pages;
  } cases[] = {{true, 2}, {false, 1}};
  // The state carries over between the cases: the second case clicks the remaining-life box once,
  // turning it off after the first report ran with it on.
  for (const auto& c : cases) {
    if (!c.rul) uitest::ClickButton(f.dialog, S::IDC_RUL);
    // On a refused report the prompter's last message is printed.
    ASSERT_EQ(f.Report("100", "50"), 1) << f.prompter.last();
    // The view just opened is the last one in the document's list.
    auto* view = dynamic_cast<CVis2ViewMultiReport*>(f.document.GetViews().back());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNumberOfPages(), c.pages) << c.rul;
  }
}

TEST(SurvivalDisplay, ReportChecksTheSettingsInOrderAndUndoesAFailedOne) {
  SurvivalFixture f;
  ASSERT_NE(f.Open(), nullptr);
  // Cu starts ignored, and a working age of 0 is only accepted with every covariate used.
  uitest::ClickButton(f.dialog, band_choice::IDC_IGNORE);  // every covariate used

  // An accepted report takes its values.
  ASSERT_EQ(f.Report("1300", "12 "), 1);
  EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.last();
  EXPECT_EQ(f.Settings().workingAge, 1300);
  EXPECT_EQ(f.Settings().observationInterval, 12);
  EXPECT_FALSE(f.Settings().maintenanceOn);
  // The maintenance interval holds 13000 although regular maintenance is off.
  EXPECT_EQ(f.Settings().maintenanceInterval, 13000);

  const struct {
    const char *age, *interval;
    bool ignoreCu;
    const char* message;
  } cases[] = {
      {"", "12", false, "Enter Working Age"},
      {"1301", "12", false, "The Working Age should be less than or equals to 1300"},
      {"40", "12x", false, "Invalid data format"},
      {"40", "", false, "Invalid data format"},
      {"0", "12", true, "For Working Age = 0, you should unignore all covariates."},
      {"40", "0", false, "Invalid value.\nMust be positive."},
      {"40", "1301", false, "The Observation Interval should be less than or equals to 1300.00"},
  };
  // Each case has one fault, and exactly one message is expected, so the checks stop at the first
  // failure and the message shows which check ran.
  for (const auto& c : cases) {
    // Cu is ignored only for its own case and unignored again after it, so every other case runs
    // with all covariates used.
    if (c.ignoreCu) uitest::ClickButton(f.dialog, band_choice::IDC_IGNORE);
    f.prompter.clear();
    EXPECT_EQ(f.Report(c.age, c.interval), 0) << c.message;
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{c.message});
    // The working age taken before the failed check goes back too.
    EXPECT_EQ(f.Settings().workingAge, 1300) << c.message;
    EXPECT_EQ(f.Settings().observationInterval, 12) << c.message;
    if (c.ignoreCu) uitest::ClickButton(f.dialog, band_choice::IDC_IGNORE);
  }

  // Regular maintenance: the duration lies between a two-hundredth of the
  // mean history length (0.617) and the horizon.
  uitest::ClickButton(f.dialog, S::IDC_MAINTENANCE);
  // Turning maintenance on enables its state choice along with the duration.
  EXPECT_TRUE(Enabled(f.dialog, S::IDC_MAINTENANCE_STATE));
  const struct {
    const char* duration;
    const char* message;
  } durations[] = {{"0", "Regular Maintenance Interval must be > 0!\n"},
                   {"0.6", "Regular Maintenance Interval is too short.\n"},
                   {"1300.5", "Regular Maintenance Interval is too long.\n"}};
  // The lower limit is 123.4 / 200, about 0.617, so 0.6 is too short, and 1300.5 lies above the
  // horizon of 1300.
  for (const auto& c : durations) {
    ui::SetDlgItemText(f.dialog, S::IDC_MAINTENANCE_DURATION, c.duration);
    f.prompter.clear();
    EXPECT_EQ(f.Report("40", "20"), 0) << c.duration;
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(f.Settings().workingAge, 1300) << c.duration;
    EXPECT_EQ(f.Settings().observationInterval, 12) << c.duration;
    // A refused duration leaves maintenance off in the settings, as they stood after the last
    // accepted report.
    EXPECT_FALSE(f.Settings().maintenanceOn) << c.duration;
  }
  ui::SetDlgItemText(f.dialog, S::IDC_MAINTENANCE_DURATION, "50");
  f.prompter.clear();
  // With a valid duration of 50 the whole report is taken: maintenance, its interval and the
  // working age 40.
  EXPECT_EQ(f.Report("40", "20"), 1) << f.prompter.last();
  EXPECT_TRUE(f.Settings().maintenanceOn);
  EXPECT_EQ(f.Settings().maintenanceInterval, 50);
  EXPECT_EQ(f.Settings().workingAge, 40);
}

TEST(SurvivalDisplay, ReliabilityPagesFollowTheRemainingLifeChoices) {
  SurvivalFixture f;
  ASSERT_NE(f.Open(), nullptr);
  uitest::ClickButton(f.dialog, S::IDC_RELIABILITY);
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Display Conditional Reliability");
  // Both covariates are listed in the reliability mode.
  EXPECT_EQ(Items(f.dialog, band_choice::IDC_OTHER_LIST), (std::vector<std::string>{"Fe Ignored", "Cu Ignored"}));
  EXPECT_TRUE(Enabled(f.dialog, S::IDC_DENSITY));

  const struct {
    bool rul;
    int pages;
  } cases[] = {{true, 2}, {false, 1}};
  for (const auto& c : cases) {
    if (!c.rul) {
      uitest::ClickButton(f.dialog, S::IDC_RUL);
      // With the remaining useful life off, the density box is disabled but stays checked.
      EXPECT_FALSE(Enabled(f.dialog, S::IDC_DENSITY));
      EXPECT_TRUE(ui::IsDlgButtonChecked(f.dialog, S::IDC_DENSITY));
    }
    ASSERT_EQ(f.Report("100", "50"), 1) << f.prompter.last();
    auto* view = dynamic_cast<CVis2ViewMultiReport*>(f.document.GetViews().back());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNumberOfPages(), c.pages) << c.rul;
    // The first caption is the model name set by the fixture.
    EXPECT_EQ(view->GetCaptions().front(), "Pumps");
  }
}

namespace {

// Fe (group 0) and Cu (group 1), two bands each, with the rate counts and
// exposures of one time interval set so that each moves as a two-state
// chain of its own: Fe up at rate 1 and down at 0.5, Cu up at 0.4 and down
// at 0.2.
struct MatrixFixture {
  MatrixFixture() {
    // Two bands per covariate, from cut points {0, 10} and {0, 5}; Fe keeps group 0 and Cu is
    // moved to group 1.
    stat = decision_testing::MakeStatModel(100, 2, {{"Fe", {0, 10}, 0}, {"Cu", {0, 5}, 0}}, 40);
    stat->covariates[1].Group() = 1;
    TransitionModel& t = stat->GetTransitionModel();
    // Every state is a pair of band indices, Fe first; the exposure is written at the single
    // column {0, 0}.
    const std::vector<char> sizes = {2, 2}, ones = {1, 1}, column = {0, 0};
    auto counts = std::make_unique<HyperMatrix>(sizes, sizes);
    auto exposed = std::make_unique<HyperMatrix>(ones, sizes);
    // Sets the count for the move from state {fe, cu} to state {fe2, cu2}.
    const auto set = [&](char fe, char cu, char fe2, char cu2, double n) {
      const std::vector<char> from = {fe, cu}, to = {fe2, cu2};
      counts->Set(from.data(), to.data(), n);
    };
    // For each band of the other covariate, one covariate moves while the other stays; no move
    // changes both, which is what makes the two chains independent.
    for (char other = 0; other < 2; ++other) {
      set(0, other, 1, other, 1.0);
      set(1, other, 0, other, 0.5);
      set(other, 0, other, 1, 0.4);
      set(other, 1, other, 0, 0.2);
      // The two loops together give each of the four states an exposure of 1.0, so each count
      // written above is the rate named in the fixture's comment.
      for (char band = 0; band < 2; ++band) {
        const std::vector<char> state = {band, other};
        exposed->Set(state.data(), column.data(), 1.0);
      }
    }
    // The model's intervals are replaced by this single one.
    t.rateCounts.clear();
    t.exposure.clear();
    t.rateCounts.push_back(std::move(counts));
    t.exposure.push_back(std::move(exposed));
    // The descriptor keeps a pointer into `stat`, which is declared before it and so outlives it.
    descriptor.SetModel(&t);
  }
  uitest::AppFixture app;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scoped{prompter};
  std::unique_ptr<StatModel> stat;
  DispMatrixDescriptor descriptor;
};

// Two-state chain with rates up and down: the probability of being in
// band `to` after t from band `from`.
double TwoState(double up, double down, int from, int to, double t) {
  // Share of the way to equilibrium after t; for up 0.4, down 0.2 and t 2.5 it is 1 - e^-1.5,
  // about 0.777.
  const double moved = 1 - std::exp(-(up + down) * t);
  // Leaving band 0 tends to up / (up + down), leaving band 1 to down / (up + down); for Cu from 0
  // that is 0.667 × 0.777, about 0.518.
  const double away = from == 0 ? up / (up + down) * moved : down / (up + down) * moved;
  return from == to ? 1 - away : away;
}

bool RunMatrixDialog(DispMatrixDescriptor& descriptor, const std::function<void(CDlgDispMatrix&)>& act) {
  // The callback runs once the modal dialog with this id is shown; each callback here ends by
  // pressing OK or Cancel so that Edit can return.
  const uitest::OnModal onModal(CDlgDispMatrix::IDD, [&act](QDialog& up) { act(dynamic_cast<CDlgDispMatrix&>(up)); });
  return CDlgDispMatrix::Edit(descriptor);
}

}  // namespace

TEST(TransitionDisplay, FreshSettingsShowTheOtherCovariatesIgnored) {
  MatrixFixture f;
  EXPECT_FALSE(RunMatrixDialog(f.descriptor, [](CDlgDispMatrix& d) {
    EXPECT_EQ(Selected(&d, band_choice::IDC_DISPLAY_LIST), 0);
    EXPECT_EQ(d.OtherIndex(), 1);
    EXPECT_EQ(Items(&d, band_choice::IDC_OTHER_LIST), std::vector<std::string>{"Cu Ignored"});
    // The other covariate starts ignored, so its band boxes are disabled.
    EXPECT_TRUE(ui::IsDlgButtonChecked(&d, band_choice::IDC_IGNORE));
    EXPECT_FALSE(Enabled(&d, band_choice::IDC_LOW_BAND));
    // Changes and Cancel: the caller's settings stay.
    uitest::ClickButton(&d, band_choice::IDC_IGNORE);
    // Displaying Cu makes Fe the other covariate, index 0.
    SelectRow(&d, band_choice::IDC_DISPLAY_LIST, 1);
    EXPECT_EQ(d.OtherIndex(), 0);
    ui::SetDlgItemText(&d, CDlgDispMatrix::IDC_INTERVAL, "3");
    uitest::ClickButton(&d, ui::IDCANCEL);
  }));
  // After Cancel the descriptor keeps its fresh values: Fe displayed, both ignore flags 1 and no
  // interval.
  EXPECT_EQ(f.descriptor.displayCovariate, 0);
  EXPECT_EQ(f.descriptor.ignored, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(f.descriptor.observationInterval, 0);
}

TEST(TransitionDisplay, OkNeedsAPositiveInterval) {
  MatrixFixture f;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {{"2.5x", "Invalid data format"}, {"0", "Invalid value.\nMust be positive."}, {"", "Invalid data format"}};
  EXPECT_TRUE(RunMatrixDialog(f.descriptor, [&](CDlgDispMatrix& d) {
    for (const auto& c : cases) {
      f.prompter.clear();
      ui::SetDlgItemText(&d, CDlgDispMatrix::IDC_INTERVAL, c.text);
      uitest::ClickButton(&d, ui::IDOK);
      // A refused value keeps the dialog open, with exactly one message shown.
      EXPECT_TRUE(d.isVisible()) << c.text;
      EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{c.message});
    }
    ui::SetDlgItemText(&d, CDlgDispMatrix::IDC_INTERVAL, "2.5 ");
    uitest::ClickButton(&d, ui::IDOK);
  }));
  // The trailing space in "2.5 " is accepted.
  EXPECT_EQ(f.descriptor.observationInterval, 2.5);
}

TEST(TransitionDisplay, OneCovariateHasNoOtherChoices) {
  uitest::AppFixture app;
  auto stat = decision_testing::MakeStatModel(100, 2, {{"Fe", {0, 10}, 0}}, 40);
  DispMatrixDescriptor descriptor;
  descriptor.SetModel(&stat->GetTransitionModel());
  // Only the checks inside the dialog matter, so the result of Cancel is not read.
  RunMatrixDialog(descriptor, [](CDlgDispMatrix& d) {
    EXPECT_EQ(d.OtherIndex(), -1);
    EXPECT_TRUE(Items(&d, band_choice::IDC_OTHER_LIST).empty());
    for (const unsigned id : {unsigned{band_choice::IDC_IGNORE}, unsigned{band_choice::IDC_FROM_BAND},
                              unsigned{band_choice::IDC_LOW_BAND}, unsigned{band_choice::IDC_HIGH_BAND}})
      EXPECT_FALSE(Enabled(&d, id)) << id;
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
}

TEST(TransitionDisplay, ChosenSettingsGiveTheProbabilitiesOfIndependentChains) {
  MatrixFixture f;
  // Fe displayed; Cu starts in band 0 and must end in band 1.
  ASSERT_TRUE(RunMatrixDialog(f.descriptor, [](CDlgDispMatrix& d) {
    uitest::ClickButton(&d, band_choice::IDC_IGNORE);
    // High band 0 first, so picking low band 1 raises it to 1 and Cu must end in band 1, shown as
    // "[5,Unlimited]".
    Pick(&d, band_choice::IDC_HIGH_BAND, 0);
    Pick(&d, band_choice::IDC_LOW_BAND, 1);
    EXPECT_EQ(Items(&d, band_choice::IDC_OTHER_LIST), std::vector<std::string>{"Cu from [0,5] to [5,Unlimited]"});
    ui::SetDlgItemText(&d, CDlgDispMatrix::IDC_INTERVAL, "2.5");
    uitest::ClickButton(&d, ui::IDOK);
  }));
  EXPECT_EQ(f.descriptor.lowestEndBand[1], 1);
  EXPECT_EQ(f.descriptor.highestEndBand[1], 1);
  const std::vector<std::vector<double>> cells =
      f.stat->GetTransitionModel().DisplayMatrix(f.descriptor, 0);
  const double cuUp = TwoState(0.4, 0.2, 0, 1, 2.5);
  for (int from = 0; from < 2; ++from)
    for (int to = 0; to < 2; ++to)
      EXPECT_NEAR(cells[from][to], TwoState(1.0, 0.5, from, to, 2.5) * cuUp, 1e-9) << from << "->" << to;
}
