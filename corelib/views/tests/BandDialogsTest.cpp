// The dialogs of the covariates' bands and groups, the time intervals of
// the transition model, one covariate state, and the base model, driven
// offscreen through their controls.
#include <cmath>
#include <string>
#include <vector>

#include <QScrollBar>
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/stat/IntMaker.h"
#include "corelib/views/CDlgEditState.h"
#include "corelib/views/CDlgGroups.h"
#include "corelib/views/CDlgNewSiblingModel.h"
#include "corelib/views/CDlgTimeInt.h"
#include "corelib/views/CovariateBands.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"

namespace {

using dialog_testing::Enabled;
using dialog_testing::Items;
using dialog_testing::ModelFixture;
using dialog_testing::Pick;
using dialog_testing::Selected;
using dialog_testing::Visible;
using dialog_testing::WithDialog;
using Texts = std::vector<std::string>;
using Values = std::vector<double>;

// A model of Fe and Cu over a fleet large enough for proposed bands.
struct BandedModel : ModelFixture {
  // A kPHMComplete model whose Define with 4 and 5 must succeed. The tests read its two covariates
  // as Fe and Cu.
  BandedModel() : ModelFixture(kPHMComplete, dialog_testing::Fleet(60)) { EXPECT_TRUE(Define({4, 5})); }
};

// Joins values with CRLF at 15 significant digits; for example, {0, 0.5} gives "0\r\n0.5". Exact
// limits therefore survive the round trip through the box.
std::string Lines(const Values& values) {
  std::string text;
  for (const double v : values) text += (text.empty() ? "" : "\r\n") + sys::strprintf("%.15lg", v);
  return text;
}

// Types limits (and a group) for the current covariate and leaves the
// limits box, as the user does before OK.
void TypeLimits(CDlgGroups& d, const Values& limits, const std::string& group = "0") {
  ui::SetDlgItemText(&d, CDlgGroups::IDC_GROUP, group);
  ui::SetDlgItemText(&d, CDlgGroups::IDC_LIMITS, Lines(limits));
}

}  // namespace

TEST(CDlgGroups, OpensOnTheProposalWithTheMessagePaneHidden) {
  BandedModel f;
  Texts names;
  std::string range, limits, groups, group;
  bool paneShown = true;
  Values proposal;
  const int result = WithDialog<CDlgGroups>(
      CDlgGroups::IDD,
      [&](CDlgGroups& d) {
        const IntMaker& maker = *f.model->bandMaker;
        // The proposal is read from the band maker's classes for covariate 0 while the dialog is
        // still open, before OK changes anything.
        for (int j = 0; j < maker.NCls(0); ++j) proposal.push_back(maker.Class(0, j));
        names = Items(&d, CDlgGroups::IDC_COVARIATE);
        range = ui::GetDlgItemText(&d, CDlgGroups::IDC_RANGE);
        limits = ui::GetDlgItemText(&d, CDlgGroups::IDC_LIMITS);
        groups = ui::GetDlgItemText(&d, CDlgGroups::IDC_GROUPS);
        group = ui::GetDlgItemText(&d, CDlgGroups::IDC_GROUP);
        paneShown = Visible(&d, CDlgGroups::IDC_MESSAGES);
        // The range line is built from the maker's Minimum and Maximum with %lg.
        EXPECT_EQ(sys::strprintf("%lg <= Fe <= %lg", maker.Minimum(0), maker.Maximum(0)), range);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return f.model->SelectBands(0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(names, (Texts{"Fe", "Cu"}));
  ASSERT_GE(proposal.size(), 2u);
  std::string shown;
  // The limits box shows the proposal at 6 significant digits, unlike the 15 that Lines types.
  for (const double v : proposal) shown += (shown.empty() ? "" : "\r\n") + sys::strprintf("%.6lg", v);
  EXPECT_EQ(limits, shown);
  // One row per covariate: the name, a tab, then the group after a space.
  EXPECT_EQ(groups, "Fe\t 0\r\nCu\t 0");
  EXPECT_EQ(group, "0");
  EXPECT_FALSE(paneShown);
  // OK took the proposal: the model has bands and a cleared transition model.
  EXPECT_EQ(f.model->BandsDefined(), 1);
  EXPECT_EQ(f.model->covariates[0].Bands().size(), proposal.size());
}

// Each refusal shows in the message pane and keeps the dialog open; the
// model's covariates stay as they were.
TEST(CDlgGroups, RefusedLimitsAndGroupsShowInTheMessagePane) {
  // Each case computes its limits from covariate 0's minimum m and upper bound top, types a group,
  // and gives the exact pane text it expects.
  const struct {
    const char* what;
    std::function<Values(double m, double top)> limits;
    const char* group;
    std::function<std::string(double m, double top)> message;
  } cases[] = {
      {"not increasing", [](double m, double top) { return Values{m, (m + top) / 2, (m + top) / 4}; }, "0",
       [](double m, double top) { return sys::strprintf("Value # 3 (%lg) is not increasing\r\n", (m + top) / 4); }},
      {"one limit", [](double m, double) { return Values{m}; }, "0",
       [](double, double) { return std::string("Fe: At least two intervals are required.\r\n"); }},
      {"first band empty", [](double m, double) { return Values{m - 2, m - 1}; }, "0",
       [](double, double) {
         return std::string("Fe: No sample value in the first interval. Increase the second start point.\r\n");
       }},
      {"last band too thin", [](double m, double top) { return Values{m, top + 1}; }, "0",
       [](double, double) {
         return std::string(
             "Fe: Not enough sample values in the last interval. Decrease the last start point.\r\n");
       }},
      {"six limits",
       [](double m, double top) {
         // Six evenly spaced limits from m to top, one more than the five states allowed; for
         // example, m = 0 and top = 10 give 0, 2, 4, 6, 8, 10.
         Values v;
         for (int i = 0; i < 6; ++i) v.push_back(m + (top - m) * i / 5);
         return v;
       },
       "0", [](double, double) { return std::string("Fe: Number of states > 5. Decrease number of states.\r\n"); }},
      {"group out of range", [](double m, double top) { return Values{m, top}; }, "2",
       [](double, double) { return std::string("Group number invalid!"); }},
  };
  for (const auto& c : cases) {
    BandedModel f;
    std::string pane;
    bool shown = false, open = false;
    const int result = WithDialog<CDlgGroups>(
        CDlgGroups::IDD,
        [&](CDlgGroups& d) {
          // The refusal cases use UpperBound, while the range line shows Maximum.
          const double m = f.model->bandMaker->Minimum(0), top = f.model->bandMaker->UpperBound(0);
          TypeLimits(d, c.limits(m, top), c.group);
          uitest::ClickButton(&d, ui::IDOK);
          pane = ui::GetDlgItemText(&d, CDlgGroups::IDC_MESSAGES);
          shown = Visible(&d, CDlgGroups::IDC_MESSAGES);
          open = d.isVisible();
          EXPECT_EQ(pane, c.message(m, top)) << c.what;
          // After a refusal the dialog is still open, so Cancel closes it and the result is 0.
          uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return f.model->SelectBands(0); });
    // Both flags were read after the refused OK. A refusal must leave the pane visible and the
    // dialog up.
    EXPECT_TRUE(shown && open) << c.what;
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(f.model->BandsDefined(), 0) << c.what;
    EXPECT_EQ(f.model->covariates[0].NBands(), 0) << c.what;
  }
}

TEST(CDlgGroups, LimitsWithinTheirToleranceMoveOntoTheSampleBounds) {
  BandedModel f;
  double m = 0, top = 0;
  WithDialog<CDlgGroups>(
      CDlgGroups::IDD,
      [&](CDlgGroups& d) {
        m = f.model->bandMaker->Minimum(0);
        top = f.model->bandMaker->UpperBound(0);
        // The first limit lies far below m and stays as typed. The second lies within half of
        // 1e-5, relative, below m, and the third within as much above top; both must land exactly
        // on those bounds.
        TypeLimits(d, {m - 1, m - std::fabs(m) * 0.5e-5, top + std::fabs(top) * 0.5e-5}, "1");
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return f.model->SelectBands(0); });
  // Exact equality: the moved limits must become the sample bounds themselves, not values near
  // them.
  EXPECT_EQ(f.model->covariates[0].Bands(), (Values{m - 1, m, top}));
  EXPECT_EQ(f.model->covariates[0].Group(), 1);
}

// A covariate whose limits are refused stays current, with what was typed;
// accepted ones are kept when the user moves on.
TEST(CDlgGroups, ARefusedCovariateStaysCurrentAndDefaultRestoresTheProposal) {
  BandedModel f;
  std::vector<int> current;
  std::string keptText, groups, afterDefault;
  WithDialog<CDlgGroups>(
      CDlgGroups::IDD,
      [&](CDlgGroups& d) {
        const double m = f.model->bandMaker->Minimum(0);
        // A single limit, refused as in the "one limit" case. The pick of Cu that follows must
        // then leave Fe current.
        TypeLimits(d, {m});
        Pick(&d, CDlgGroups::IDC_COVARIATE, 1);
        current.push_back(d.Current());
        // The box keeps what was typed, which is m in Lines' 15-digit form.
        keptText = ui::GetDlgItemText(&d, CDlgGroups::IDC_LIMITS);
        // Default replaces the refused text with the band maker's proposal for the current
        // covariate.
        uitest::ClickButton(&d, CDlgGroups::IDC_DEFAULT);
        afterDefault = ui::GetDlgItemText(&d, CDlgGroups::IDC_LIMITS);
        ui::SetDlgItemText(&d, CDlgGroups::IDC_GROUP, "1");
        // Now the limits are acceptable and the group is 1, so the same pick moves to Cu and the
        // groups list records Fe in group 1.
        Pick(&d, CDlgGroups::IDC_COVARIATE, 1);
        current.push_back(d.Current());
        groups = ui::GetDlgItemText(&d, CDlgGroups::IDC_GROUPS);
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return f.model->SelectBands(0); });
  EXPECT_EQ(current, (std::vector<int>{0, 1}));
  EXPECT_EQ(keptText, sys::strprintf("%.15lg", f.model->bandMaker->Minimum(0)));
  // The expected text is built from bands::Proposal through the same LimitsText formatter that the
  // dialog is expected to use.
  Covar proposed;
  const Values proposal = bands::Proposal(f.model->bandMaker.get(), 0);
  proposed.SetBands(proposal.data(), static_cast<int>(proposal.size()));
  EXPECT_EQ(afterDefault, bands::LimitsText(proposed));
  EXPECT_EQ(groups, "Fe\t 1\r\nCu\t 0");
  // Cancel: nothing reached the model.
  EXPECT_EQ(f.model->covariates[0].NBands(), 0);
  EXPECT_EQ(f.model->BandsDefined(), 0);
}

TEST(CDlgGroups, LeavingTheGroupBoxChecksTheGroup) {
  BandedModel f;
  Texts panes;
  WithDialog<CDlgGroups>(
      CDlgGroups::IDD,
      [&](CDlgGroups& d) {
        ui::SetDlgItemText(&d, CDlgGroups::IDC_GROUP, "2");  // two covariates: 0 or 1
        // Leaving the box checks the group without OK being pressed.
        dialog_testing::LeaveEdit(&d, CDlgGroups::IDC_GROUP);
        // An empty string stands for a hidden pane, so the first entry proves the refusal was
        // shown.
        panes.push_back(Visible(&d, CDlgGroups::IDC_MESSAGES) ? ui::GetDlgItemText(&d, CDlgGroups::IDC_MESSAGES) : "");
        ui::SetDlgItemText(&d, CDlgGroups::IDC_GROUP, "1");
        dialog_testing::LeaveEdit(&d, CDlgGroups::IDC_GROUP);
        panes.push_back(ui::GetDlgItemText(&d, CDlgGroups::IDC_GROUPS));
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return f.model->SelectBands(0); });
  // The first leave refuses group 2. The second accepts group 1 and updates Fe's row in the groups
  // list.
  EXPECT_EQ(panes, (Texts{"Group number invalid!", "Fe\t 1\r\nCu\t 0"}));
}

// An incomplete-data model's bands come from its wizard: the dialog shows
// them and changes nothing, whatever the user does.
TEST(CDlgGroups, AnIncompleteDataModelsBandsAreShownOnly) {
  BandedModel f;
  // The type changes after Define, and the bands are set by hand, since the wizard is not run
  // here.
  f.document.SetModelType(kPHMIncomplete);
  const Values limits = {0, 1, 2};
  for (Covar& c : f.model->covariates) c.SetBands(limits.data(), 3);
  std::vector<bool> enabled;
  const int result = WithDialog<CDlgGroups>(
      CDlgGroups::IDD,
      [&](CDlgGroups& d) {
        // All six controls that could change bands or the submodel must be disabled.
        for (const unsigned id : {CDlgGroups::IDC_LIMITS, CDlgGroups::IDC_GROUP, CDlgGroups::IDC_SUBMODEL,
                                  CDlgGroups::IDC_COMMENT, CDlgGroups::IDC_DEFAULT, CDlgGroups::IDC_DEFAULT_ALL})
          enabled.push_back(Enabled(&d, id));
        // Text typed into the disabled box, followed by OK, still gives 0 and leaves every
        // covariate's bands as set.
        ui::SetDlgItemText(&d, CDlgGroups::IDC_LIMITS, "5\r\n6");
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return f.model->SelectBands(1); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(enabled, std::vector<bool>(6, false));
  EXPECT_EQ(f.model->covariates[0].Bands(), limits);
}

// CheckLimits gives the refusal text, or "" when the limits for the covariate at that index are
// accepted.
TEST(BandLimits, TheJointStatesOfAllCovariatesAreLimited) {
  std::vector<Covar> six(6);
  const Values four = {0, 1, 2, 3};
  for (int k = 0; k < 6; ++k) {
    six[k].Name() = "z" + std::to_string(k + 1);
    six[k].SetBands(four.data(), 4);
  }
  Values limits = four;
  // Six covariates of four bands make 4^6 = 4096 joint states, above 1024.
  EXPECT_EQ(bands::CheckLimits(limits, six, 0, nullptr),
            "Total number of states > 1024. Decrease number of states for some covariates.\r\n");
  // Five covariates of 4 bands and one of 1: 1024 states pass.
  limits = {0};
  // The total check is not reached: a single limit fails the rule for one covariate first.
  EXPECT_EQ(bands::CheckLimits(limits, six, 0, nullptr), "z1: At least two intervals are required.\r\n");
  std::vector<Covar> three(six.begin(), six.begin() + 3);
  const Values five = {0, 1, 2, 3, 4};
  for (Covar& c : three) c.SetBands(five.data(), 5);
  limits = five;
  EXPECT_EQ(bands::CheckLimits(limits, three, 2, nullptr), "");  // 125 states
}

// Each case gives the text typed, the prompter messages expected, whether OK closes the dialog,
// and the intervals afterwards.
TEST(CDlgTimeInt, RefusesWhatIsNoListOfUpToFourRisingBounds) {
  const struct {
    const char* text;
    Texts messages;
    bool closes;
    Values bounds;  // after the dialog
  } cases[] = {
      {"0\r\n100\r\n200\r\n300\r\n400", {"Maximum number of time intervals is 4"}, false, {0, 50}},
      {"0\r\n-5", {"The time interval can not be negative"}, false, {0, 50}},
      {"0\r\n100\r\n100", {"Interval limits are not increassing"}, false, {0, 50}},
      {"", {}, true, {0}},
      {"0\r\n20\r\n80", {}, true, {0, 20, 80}},
      // After the warning about its row, a text without a number is an
      // empty list.
      {"x", {"Time Intervals\r\nRow 1 = 'x': Data format error\r\nRow(s) ignored."}, true, {0}},
  };
  for (const auto& c : cases) {
    ModelFixture f;
    const Values start = {0, 50};
    const int n = 2;
    // The intervals start as 0 and 50; the count is passed by pointer.
    f.model->GetTransitionModel().SetTimeIntervals(start.data(), &n);
    // The dialog shows this value as "61.25" in its mean-history box.
    f.model->meanHistoryLength = 61.25;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    std::string mean, shown;
    const int result = WithDialog<CDlgTimeInt>(
        CDlgTimeInt::IDD,
        [&](CDlgTimeInt& d) {
          mean = ui::GetDlgItemText(&d, CDlgTimeInt::IDC_MEAN_HISTORY);
          shown = ui::GetDlgItemText(&d, CDlgTimeInt::IDC_BOUNDS);
          ui::SetDlgItemText(&d, CDlgTimeInt::IDC_BOUNDS, c.text);
          uitest::ClickButton(&d, ui::IDOK);
          // Cancel is needed only when a refusal kept the dialog open.
          if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return f.model->SelectTimeIntervals(); });
    EXPECT_EQ(mean, "61.25");
    EXPECT_EQ(shown, "0\r\n50");
    EXPECT_EQ(prompter.texts(), c.messages) << c.text;
    EXPECT_EQ(result, c.closes ? 1 : 0) << c.text;
    // Refused texts keep {0, 50}. An empty text, or one whose rows were all ignored, leaves just
    // {0}.
    EXPECT_EQ(f.model->GetTransitionModel().GetTimeIntervals(), c.bounds) << c.text;
  }
}

TEST(CDlgTimeInt, AnIncompleteDataModelsIntervalsAreShownOnly) {
  // For kPHMIncomplete the bounds box is disabled and OK returns 0. The intervals stay at the {0}
  // the fixture starts with.
  ModelFixture f(kPHMIncomplete);
  bool enabled = true;
  const int result = WithDialog<CDlgTimeInt>(
      CDlgTimeInt::IDD,
      [&](CDlgTimeInt& d) {
        enabled = Enabled(&d, CDlgTimeInt::IDC_BOUNDS);
        ui::SetDlgItemText(&d, CDlgTimeInt::IDC_BOUNDS, "0\r\n10");
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return f.model->SelectTimeIntervals(); });
  EXPECT_FALSE(enabled);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(f.model->GetTransitionModel().GetTimeIntervals(), Values{0});
}

namespace {

// Fe banded at 0, 1, 2 and Cu at 0, 2.
struct StateFixture : ModelFixture {
  // Fe gets 3 states from limits 0, 1, 2 and Cu gets 2 from 0, 2. The HyperIndex has those sizes
  // and puts Fe in state 1.
  StateFixture() {
    EXPECT_TRUE(Define({4, 5}));
    const Values fe = {0, 1, 2}, cu = {0, 2};
    model->covariates[0].SetBands(fe.data(), 3);
    model->covariates[1].SetBands(cu.data(), 2);
    state = HyperIndex(std::vector<char>{3, 2});
    state.SetState(0, 1);
  }
  HyperIndex state;
};

}  // namespace

TEST(CDlgEditState, ShowsEachCovariatesBandAndEditsAWorkingCopy) {
  StateFixture f;
  // The dialog edits its own copy of the state until ApplyTo is called.
  CDlgEditState dialog(f.model, &f.state);
  Texts variables, states, bandList, choice, after;
  std::string count, name, states1, caption;
  const int result = WithDialog<CDlgEditState>(
      CDlgEditState::IDD,
      [&](CDlgEditState& d) {
        caption = d.windowTitle().toStdString();
        variables = Items(&d, CDlgEditState::IDC_VARIABLES);
        states = Items(&d, CDlgEditState::IDC_STATES);
        bandList = Items(&d, CDlgEditState::IDC_BANDS);
        choice = Items(&d, CDlgEditState::IDC_BAND_CHOICE);
        // The choice list opens on Fe's state, 1.
        EXPECT_EQ(Selected(&d, CDlgEditState::IDC_BAND_CHOICE), 1);
        count = ui::GetDlgItemText(&d, CDlgEditState::IDC_VARIABLE_COUNT);
        name = ui::GetDlgItemText(&d, CDlgEditState::IDC_VARIABLE_NAME);
        states1 = ui::GetDlgItemText(&d, CDlgEditState::IDC_STATE_COUNT);
        EXPECT_FALSE(Visible(&d, CDlgEditState::IDC_INITIAL_AGE));
        EXPECT_FALSE(Enabled(&d, CDlgEditState::IDC_SCROLL));
        // Band 2 is Fe's top band, which is open above its last limit.
        Pick(&d, CDlgEditState::IDC_BAND_CHOICE, 2);  // Fe in its top band
        dialog_testing::SelectRow(&d, CDlgEditState::IDC_BANDS, 1);
        Pick(&d, CDlgEditState::IDC_BAND_CHOICE, 1);  // Cu in its top band
        after = Items(&d, CDlgEditState::IDC_BANDS);
        // Reset returns only the current covariate, Cu, to its state on opening; Fe keeps 2.
        uitest::ClickButton(&d, CDlgEditState::IDC_RESET);  // Cu back
        EXPECT_EQ(Items(&d, CDlgEditState::IDC_STATES), (Texts{"2", "0"}));
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(caption, "Edit Initial States");
  EXPECT_EQ(variables, (Texts{"1  Fe", "2  Cu"}));
  EXPECT_EQ(states, (Texts{"1", "0"}));
  // A band is shown as its lower limit and the next one; Cu's state 0 spans 0 to 2.
  EXPECT_EQ(bandList, (Texts{"[1, 2]", "[0, 2]"}));
  // Each choice shows its index, then its interval; the last reads "Above" its limit.
  EXPECT_EQ(choice, (Texts{"0   [0,  1]", "1   [1,  2]", "2   [Above 2]"}));
  EXPECT_EQ(count, "Total Variable(s) = 2");
  EXPECT_EQ(name, "Fe");
  EXPECT_EQ(states1, "(# States = 3)");
  EXPECT_EQ(after, (Texts{"[Above 2]", "[Above 2]"}));
  EXPECT_EQ(result, ui::IDOK);
  // The state itself changes only when the opener applies the result.
  EXPECT_EQ(f.state.GetState(0), 1);
  dialog.ApplyTo(f.state);
  EXPECT_EQ(f.state.GetState(0), 2);
  EXPECT_EQ(f.state.GetState(1), 0);
}

TEST(CDlgEditState, TheInitialAgeMustLieBelowTheWorkingAge) {
  const struct {
    const char* age;
    const char* message;  // null: accepted
  } cases[] = {
      {"", "Please enter a value for Initial Age"},
      {"12.5", "The Initial Age should be less than the Working Age (=12.50)"},
      {"12.49", nullptr},
  };
  for (const auto& c : cases) {
    StateFixture f;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    CDlgEditState dialog(f.model, &f.state);
    // The refusal message shows this working age with two decimals, as 12.50.
    dialog.SetWorkingAge(12.5);
    dialog.ShowInitialAge(true);
    const int result = WithDialog<CDlgEditState>(
        CDlgEditState::IDD,
        [&](CDlgEditState& d) {
          EXPECT_TRUE(Visible(&d, CDlgEditState::IDC_INITIAL_AGE));
          ui::SetDlgItemText(&d, CDlgEditState::IDC_INITIAL_AGE, c.age);
          uitest::ClickButton(&d, ui::IDOK);
          if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return dialog.DoModal(); });
    // A refusal shows exactly one message. The test then cancels, so the result is IDCANCEL.
    EXPECT_EQ(prompter.texts(), c.message ? Texts{c.message} : Texts{}) << c.age;
    EXPECT_EQ(result, c.message ? ui::IDCANCEL : ui::IDOK) << c.age;
  }
}

TEST(CDlgEditState, TheMaintenanceStateMayBeReadOnly) {
  StateFixture f;
  CDlgEditState dialog(f.model, &f.state);
  // With initial mode off, the caption reads Maintenance rather than Initial.
  dialog.SetInitialMode(false);
  dialog.SetReadOnly(true);
  std::string caption;
  std::vector<bool> enabled;
  WithDialog<CDlgEditState>(
      CDlgEditState::IDD,
      [&](CDlgEditState& d) {
        caption = d.windowTitle().toStdString();
        for (const unsigned id : {CDlgEditState::IDC_VARIABLES, CDlgEditState::IDC_STATES, CDlgEditState::IDC_BANDS,
                                  CDlgEditState::IDC_BAND_CHOICE, CDlgEditState::IDC_RESET,
                                  CDlgEditState::IDC_RESET_ALL})
          enabled.push_back(Enabled(&d, id));
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(caption, "Edit Maintenance States");
  // Read-only disables every list and both reset buttons.
  EXPECT_EQ(enabled, std::vector<bool>(6, false));
}

// Nine covariates: the three lists show seven rows and scroll together.
TEST(CDlgEditState, TheListsScrollTogether) {
  ModelFixture f;
  ASSERT_TRUE(f.Define({4, 5}));
  const Values limits = {0, 1};
  std::vector<Covar> nine(9);
  for (int k = 0; k < 9; ++k) {
    nine[k].Name() = "z" + std::to_string(k + 1);
    nine[k].SetBands(limits.data(), 2);
  }
  // The covariates are replaced wholesale, and the count is set to match them.
  f.model->covariates = nine;
  f.model->covariateCount = 9;
  // Nine dimensions of 2 states each, matching the nine covariates' two limits.
  HyperIndex state(std::vector<char>(9, 2));
  CDlgEditState dialog(f.model, &state);
  std::vector<int> tops;
  bool scrolls = false;
  WithDialog<CDlgEditState>(
      CDlgEditState::IDD,
      [&](CDlgEditState& d) {
        auto* bar = d.GetDlgItemAs<QScrollBar>(CDlgEditState::IDC_SCROLL);
        ASSERT_NE(bar, nullptr);
        scrolls = bar->isEnabled();
        // Four single steps from row 0 would reach row 4, but the top row is clamped.
        for (int i = 0; i < 4; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        tops.push_back(d.TopRow());  // at most 9 - 7
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        tops.push_back(d.TopRow());
        // Selecting the last row in the states list scrolls it into view, brings the top row back
        // to 2, and selects the same row in the variables list.
        dialog_testing::SelectRow(&d, CDlgEditState::IDC_STATES, 8);
        tops.push_back(d.TopRow());
        EXPECT_EQ(Selected(&d, CDlgEditState::IDC_VARIABLES), 8);
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_TRUE(scrolls);
  EXPECT_EQ(tops, (std::vector<int>{2, 1, 2}));
}

TEST(CDlgNewSiblingModel, ListsTheBaseModelsAndNoneAndReturnsTheChoice) {
  // -1 leaves the dialog's own selection; 0 picks the first base model.
  for (const int pick : {-1, 0}) {
    // Two base models; the dialog adds None after them.
    CDlgNewSiblingModel dialog({"Oil", "Vibration"});
    Texts items;
    int selected = -1;
    WithDialog<CDlgNewSiblingModel>(
        CDlgNewSiblingModel::IDD,
        [&](CDlgNewSiblingModel& d) {
          items = Items(&d, CDlgNewSiblingModel::IDC_BASE_MODELS);
          selected = Selected(&d, CDlgNewSiblingModel::IDC_BASE_MODELS);
          if (pick >= 0) Pick(&d, CDlgNewSiblingModel::IDC_BASE_MODELS, pick);
          uitest::ClickButton(&d, ui::IDOK);
        },
        [&] { return dialog.DoModal(); });
    EXPECT_EQ(items, (Texts{"Oil", "Vibration", "None"}));
    // None, the last item, is selected when the dialog opens.
    EXPECT_EQ(selected, 2);
    // m_selected is the list index of the choice, so the untouched dialog gives 2, the index of
    // None.
    EXPECT_EQ(dialog.m_selected, pick >= 0 ? pick : 2);
  }
}
