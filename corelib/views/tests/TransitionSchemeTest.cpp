// The transition-model scheme view, offscreen: its enable and caption
// rules over the states of the model, and its commands.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/stat/tests/WorkingTable.h"
#include "corelib/views/CDlgDispSurvival.h"
#include "corelib/views/CDlgDispMatrix.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CViewTPScheme.h"
#include "corelib/views/tests/PdfFiles.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

using scheme_testing::Enabled;
using scheme_testing::Paint;
using scheme_testing::SchemeFixture;
using V = CViewTPScheme;

namespace {

// The model states the rules read.
struct State {
  // Labels each case in failure messages.
  const char* name;
  // Passed to f.Stat as its first argument; the caption test shows 2 gives the plain caption, 3
  // MD, and 4 and 6 MDI.
  unsigned char type;
  bool estimated;
  // Transition matrix estimated over this many time intervals (0: none).
  int intervals;
  // Group of the second covariate (the first is in group 0).
  int secondGroup;
  // Registers a modeless dialog with the model before painting.
  bool toolDialog;
};

// Makes the statistical model of `state` with the covariates x and y
// (two bands each) and opens the scheme on it.
V* OpenOn(SchemeFixture& f, const State& state, TwoCovariateModel*& keep) {
  StatModel& stat = f.Stat(state.type, 2, state.estimated);
  stat.covariates = Banded(2, {0, 10});
  stat.covariates[1].Group() = state.secondGroup;
  if (state.intervals > 0) {
    std::vector<double> bounds = {0, 2, 4, 4.5};
    // Keeps the first `intervals` bounds: 1 gives {0}, 4 gives all four.
    bounds.resize(static_cast<std::size_t>(state.intervals));
    // Heap-owned through `keep`: the caller deletes it only after closing the views.
    keep = new TwoCovariateModel(bounds);
    stat.GetTransitionModel() = keep->model;
    // Bands count as defined only when an interval model was put in.
    stat.bandsDefined = 1;
  }
  // Called after any replacement of the transition model, so the covariates, with the second one's
  // group set, go to the model now in place.
  stat.GetTransitionModel().SetCovariates(stat.covariates.data(), 2);
  f.model.SetCovariatesFlag(true);
  return f.Open<V>();
}

}  // namespace

TEST(TransitionScheme, ButtonsFollowTheModelState) {
  // Column order of every `enabled` vector below.
  const unsigned ids[] = {V::IDC_COVARIATE_BANDS,   V::IDC_TIME_INTERVALS,   V::IDC_TRANSITION_RATES,
                          V::IDC_DISPLAY_MATRIX,    V::IDC_DISPLAY_SURVIVAL, V::IDC_TEST_HOMOGENEITY,
                          V::IDC_TEST_GROUPING};
  // Traced from the table: one interval with the covariates in groups 0 and 1 turns grouping on
  // and homogeneity off; four intervals with both in group 0 does the reverse; type 3 turns the
  // rates off; an open tool dialog turns every button off.
  const struct {
    State state;
    std::vector<bool> enabled;  // in the order of ids
  } cases[] = {
      {{"not estimated", 2, false, 0, 1, false}, {false, false, false, false, false, false, false}},
      {{"estimated", 2, true, 0, 1, false}, {true, true, true, false, false, false, false}},
      {{"incomplete data", 3, true, 0, 1, false}, {true, true, false, false, false, false, false}},
      {{"one interval, two groups", 2, true, 1, 1, false}, {true, true, true, true, true, false, true}},
      {{"four intervals, one group", 4, true, 4, 0, false}, {true, true, true, true, true, true, false}},
      {{"tool dialog open", 2, true, 4, 1, true}, {false, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    // Stays null when no intervals are given, so the delete below does nothing.
    TwoCovariateModel* transitions = nullptr;
    V* view = OpenOn(f, c.state, transitions);
    ASSERT_NE(view, nullptr) << c.state.name;
    // Declared outside the branch so it outlives the paint and the checks; it is unregistered
    // before it is destroyed.
    ui::Dialog tool;
    if (c.state.toolDialog) {
      tool.Create(nullptr, false);
      f.model.SetModelessDialog(&tool);
    }
    // Painted before the checks, as the survival test also does after its tool dialog opens.
    Paint(*view);
    for (std::size_t i = 0; i < std::size(ids); ++i)
      EXPECT_EQ(Enabled(view, ids[i]), c.enabled[i]) << c.state.name << ", control " << ids[i];
    // The model must not keep a pointer to `tool`, which is destroyed at the end of the iteration.
    f.model.SetModelessDialog(nullptr);
    f.model.CloseViews();
    delete transitions;
  }
}

TEST(TransitionScheme, ModelingCaptionNamesTheDataKind) {
  const struct {
    unsigned char type;
    const char* caption;
  } cases[] = {{2, "Modeling"}, {3, "Modeling (MD)"}, {4, "Modeling (MDI)"}, {6, "Modeling (MDI)"}};
  for (const auto& c : cases) {
    SchemeFixture f;
    TwoCovariateModel* none = nullptr;
    // No intervals, so `none` is never allocated and needs no delete.
    V* view = OpenOn(f, {"", c.type, true, 0, 1, false}, none);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scheme_testing::Text(view, V::IDC_MODELING_CAPTION), c.caption) << int{c.type};
    EXPECT_EQ(scheme_testing::Text(view, V::IDC_TP_WEIBULL_PHM), "Weibull PHM");
    f.model.CloseViews();
  }
}

TEST(TransitionScheme, TransitionRatesWaitForTheBands) {
  SchemeFixture f;
  TwoCovariateModel* none = nullptr;
  V* view = OpenOn(f, {"estimated", 2, true, 0, 1, false}, none);
  ASSERT_NE(view, nullptr);
  // The band choice (no dialogs here: cancelled) comes first; without
  // bands nothing is estimated.
  uitest::ClickButton(view, V::IDC_TRANSITION_RATES);
  EXPECT_FALSE(f.model.GetStatModel()->BandsDefined());
  EXPECT_FALSE(f.model.GetStatModel()->FqMatrixEstimated());
  f.model.CloseViews();
}

TEST(TransitionScheme, AnalysesOpenTheirReports) {
  SchemeFixture f;
  TwoCovariateModel* transitions = nullptr;
  V* view = OpenOn(f, {"four intervals", 2, true, 4, 1, false}, transitions);
  ASSERT_NE(view, nullptr);
  // Each report adds one view; the counts below are relative to this.
  const std::size_t before = f.model.GetViews().size();
  {
    // Answers the matrix dialog with interval 2 and OK; the braces remove the handler before the
    // other buttons are clicked.
    const uitest::OnModal onModal(CDlgDispMatrix::IDD, [](QDialog& d) {
      ui::SetDlgItemText(&d, CDlgDispMatrix::IDC_INTERVAL, "2");
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::ClickButton(view, V::IDC_DISPLAY_MATRIX);
  }
  ASSERT_EQ(f.model.GetViews().size(), before + 1);
  auto* matrix = dynamic_cast<CVis2View*>(f.model.GetViews().back());
  ASSERT_NE(matrix, nullptr);
  EXPECT_GE(matrix->GetPageCount(), 1);
  // Each report window is named after its report.
  const auto named = [&](ui::View* v, const std::string& report) {
    EXPECT_EQ(v->GetParentFrame()->GetWindowText(),
              f.model.GetTitle().empty() ? report : report + " - " + f.model.GetTitle());
  };
  named(matrix, "Transition Probability Matrix");
  // The homogeneity and grouping reports, each printed whole.
  for (const unsigned button : {V::IDC_TEST_HOMOGENEITY, V::IDC_TEST_GROUPING}) {
    uitest::ClickButton(view, button);
    auto* report = dynamic_cast<CVis2View*>(f.model.GetViews().back());
    ASSERT_NE(report, nullptr) << button;
    // Exactly one page each, whereas the matrix only needs one or more.
    EXPECT_EQ(report->GetPageCount(), 1);
    named(report, button == V::IDC_TEST_HOMOGENEITY ? "Test of Homogeneity" : "Test of Grouping");
    const std::string pdf = NewPdf(button == V::IDC_TEST_HOMOGENEITY ? "homogeneity" : "grouping");
    ASSERT_TRUE(report->PrintToPdf(pdf)) << button;
    EXPECT_GE(PdfPages(pdf), 1) << button;
  }
  // The matrix and the two test reports.
  EXPECT_EQ(f.model.GetViews().size(), before + 3);

  // The survival display opens as the model's tool dialog, which then
  // disables the procedure.
  CDlgDispSurvival::InstallInSchemes();
  uitest::ClickButton(view, V::IDC_DISPLAY_SURVIVAL);
  auto* display = dynamic_cast<CDlgDispSurvival*>(f.model.GetModelessDialog());
  ASSERT_NE(display, nullptr);
  Paint(*view);
  // The same effect as the tool-dialog case of the first test.
  EXPECT_FALSE(Enabled(view, V::IDC_DISPLAY_MATRIX));
  // The dialog is destroyed and its deferred deletions flushed before the views close.
  display->DestroyWindow();
  uitest::FlushDeletes();
  f.model.CloseViews();
  delete transitions;
}
