// The last-histories dialog over a small fleet, offscreen: the history
// numbers it lists, what it asks the opening view to report, and the
// inspection interval it takes for a plain Weibull model.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/DialogTestSupport.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/WindowTesting.h"

using dialog_testing::Enabled;
using dialog_testing::Items;

namespace {

using D = CDlgIdentForLastHistory;

// The fleet of the history tests (U1 with histories 1 and 2, U2 with 0 and
// 1, U3 with 1) and a model "Pumps" (submodel "Base") of eta 100, beta 2.
struct Fixture {
  Fixture() {
    facade->SetModel(&model);
    model.SetDataBase(facade.get());
    model.SetModelName("Pumps");
    model.SetSubmodelName("Base", " ");
    auto stat = std::make_unique<StatModel>();
    stat->eta = 100;
    stat->beta = 2;
    model.SetStatModel(std::move(stat));
    histtest::Execute(*facade, {"INSERT INTO Models (Model, SubModel, InspectionInterval, ModelType) VALUES "
                                "('Pumps', 'Base', 0.25, 'Weibull')"});
  }
  ~Fixture() {
    if (dialog) dialog->DestroyWindow();
    uitest::FlushDeletes();
  }
  D* Open(std::vector<std::string> units, const double* interval = nullptr) {
    dialog = new D(true, std::move(units), interval, &model, [this](const D::Request& r) { requests.push_back(r); });
    EXPECT_TRUE(dialog->Create(nullptr, true));
    return dialog;
  }
  // Selects the list items of these texts (a user's extended selection).
  void Select(const std::vector<std::string>& texts) {
    auto* list = ui::GetDlgItemAs<QListWidget>(dialog, D::IDC_UNITS);
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      for (const std::string& t : texts)
        if (list->item(i)->text().toStdString() == t) list->item(i)->setSelected(true);
  }
  std::string StoredInterval() { return histtest::Rows(*facade, "SELECT InspectionInterval FROM Models").at(0); }

  uitest::AppFixture app;
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scoped{prompter};
  std::unique_ptr<histtest::HistDataBase> facade = histtest::NewFacade(histtest::Fleet());
  TALVOModelFromDao model;
  QPointer<D> dialog;
  std::vector<D::Request> requests;
};

}  // namespace

TEST(LastHistories, AUnitWithoutHistoriesLeavesTheOthersNumbersInStep) {
  Fixture f;
  f.Open({"U0", "U1", "U2", "U3"});
  EXPECT_EQ(Items(f.dialog, D::IDC_UNITS), (std::vector<std::string>{"U0", "U1", "U2", "U3"}));
  uitest::ClickButton(f.dialog, D::IDC_ALL_HISTORIES);
  EXPECT_EQ(f.dialog->GetMode(), D::kAllHistories);
  EXPECT_EQ(f.dialog->HistoryNumbers(), (std::vector<std::optional<int>>{std::nullopt, 2, -1, 1}));
  // U2's histories start at 0.
  EXPECT_EQ(Items(f.dialog, D::IDC_UNITS), (std::vector<std::string>{"U1[1]", "U1[2]", "U2[0]", "U2[1]", "U3[1]"}));
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "All Histories");
  EXPECT_EQ(ui::GetDlgItemText(f.dialog, D::IDC_ALL_HISTORIES), "&Last Histories");
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_REPORT));

  // A history of each of two units; each unit once per page (policy,
  // failure risk and conditional reliability are checked at opening).
  f.Select({"U2[0]", "U3[1]"});
  EXPECT_TRUE(Enabled(f.dialog, D::IDC_REPORT));
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_SELECTED_HISTORIES));
  uitest::ClickButton(f.dialog, D::IDC_REPORT);
  ASSERT_EQ(f.requests.size(), 1u);
  EXPECT_EQ(f.requests[0].units, (std::vector<std::string>{"U2", "U2", "U2", "U3", "U3", "U3"}));
  EXPECT_EQ(f.requests[0].historyNumbers, (std::vector<int>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(f.requests[0].flags, D::kPolicyPage | D::kFailureRiskPage | D::kReliabilityPage);
  EXPECT_TRUE(f.requests[0].timeToReplace);

  // Back to the units, then the histories of the ones selected.
  uitest::ClickButton(f.dialog, D::IDC_ALL_HISTORIES);
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Last Histories");
  f.Select({"U1", "U0"});
  EXPECT_TRUE(Enabled(f.dialog, D::IDC_SELECTED_HISTORIES));
  uitest::ClickButton(f.dialog, D::IDC_SELECTED_HISTORIES);
  EXPECT_EQ(f.dialog->GetMode(), D::kSelectedHistories);
  EXPECT_EQ(Items(f.dialog, D::IDC_UNITS), (std::vector<std::string>{"U1[1]", "U1[2]"}));
  EXPECT_EQ(f.dialog->windowTitle().toStdString(), "Selected Histories");
}

TEST(LastHistories, ReportFlagsFollowTheChecks) {
  Fixture f;
  f.Open({"U1", "U2"});
  f.Select({"U1", "U2"});
  const struct {
    std::vector<unsigned> clicks;
    int flags;
    std::size_t perUnit;
  } cases[] = {
      {{D::IDC_CND_DENSITY}, 15, 4},      // every page
      {{D::IDC_CND_RELIABILITY}, 3, 2},   // unchecking reliability drops the density page too
      {{D::IDC_FAILURE_RISK}, 1, 1},
  };
  for (const auto& c : cases) {
    for (const unsigned id : c.clicks) uitest::ClickButton(f.dialog, id);
    f.requests.clear();
    uitest::ClickButton(f.dialog, D::IDC_REPORT);
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].flags, c.flags);
    EXPECT_EQ(f.requests[0].units.size(), 2 * c.perUnit);
    EXPECT_EQ(f.requests[0].units.front(), "U1");
    EXPECT_TRUE(f.requests[0].historyNumbers.empty());
  }
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_CND_DENSITY));
  EXPECT_FALSE(ui::IsDlgButtonChecked(f.dialog, D::IDC_CND_DENSITY));
}

TEST(LastHistories, PlainWeibullIntervalHasALowerBoundAndIsStoredOnClose) {
  Fixture f;
  // Mean time to failure 100 Gamma(1.5) = 88.6227: the bound is 0.443113.
  const double bound = 100 * std::tgamma(1.5) / 200;
  const double stored = 0.25;
  f.Open({"U1"}, &stored);
  EXPECT_NEAR(f.dialog->GetIntervalBound(), bound, 1e-12);
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_TIME_TO_REPLACE));
  EXPECT_EQ(ui::GetDlgItemText(f.dialog, D::IDC_INTERVAL_LABEL), "&Inspection Interval: (>=0.44)");
  // Below the bound, the interval shown is twice the bound.
  EXPECT_EQ(ui::GetDlgItemText(f.dialog, D::IDC_INTERVAL), "0.886227");

  // An interval below the bound makes no report.
  f.Select({"U1"});
  ui::SetDlgItemText(f.dialog, D::IDC_INTERVAL, "0.4");
  uitest::ClickButton(f.dialog, D::IDC_REPORT);
  EXPECT_TRUE(f.requests.empty());
  ui::SetDlgItemText(f.dialog, D::IDC_INTERVAL, "0.5");
  uitest::ClickButton(f.dialog, D::IDC_REPORT);
  ASSERT_EQ(f.requests.size(), 1u);
  EXPECT_EQ(f.requests[0].interval, 0.5);
  EXPECT_FALSE(f.requests[0].timeToReplace);

  // Without the failure-risk report the interval is neither asked nor stored.
  uitest::ClickButton(f.dialog, D::IDC_FAILURE_RISK);
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_INTERVAL));
  uitest::ClickButton(f.dialog, ui::IDCANCEL);
  uitest::FlushDeletes();
  EXPECT_EQ(f.dialog.data(), nullptr);
  EXPECT_EQ(f.StoredInterval(), "0.25");

  f.Open({"U1"}, &stored);
  ui::SetDlgItemText(f.dialog, D::IDC_INTERVAL, "0.75");
  uitest::ClickButton(f.dialog, ui::IDCANCEL);
  uitest::FlushDeletes();
  EXPECT_EQ(f.StoredInterval(), "0.75");
}

TEST(LastHistories, WithoutEventsTheHistoriesCannotBeListed) {
  Fixture f;
  histtest::Execute(*f.facade, {"DROP TABLE Events"});
  f.Open({"U1"});
  uitest::ClickButton(f.dialog, D::IDC_ALL_HISTORIES);
  EXPECT_EQ(f.prompter.texts(),
            std::vector<std::string>{"Histories table can't be created. Please check\nwhether the Events and "
                                     "Inspections tables/queries exist or linked"});
  EXPECT_EQ(f.dialog->GetMode(), D::kLastHistories);
  EXPECT_FALSE(Enabled(f.dialog, D::IDC_ALL_HISTORIES));
}

TEST(LastHistories, ClosingOneLeavesTheModelsToolDialogOpen) {
  Fixture f;
  ui::Dialog tool;
  tool.Create(nullptr, true);
  f.model.SetModelessDialog(&tool);
  D* dialog = f.Open({"U1"});
  f.model.AddLastHistoriesDialog(dialog);
  EXPECT_EQ(f.model.GetLastHistoriesDialogs(), std::vector<ui::Dialog*>{dialog});
  const void* address = dialog;
  uitest::ClickButton(dialog, ui::IDCANCEL);
  uitest::FlushDeletes();
  // What the main frame does with the close message of the dialog.
  f.model.ModelessDialogClosed(address);
  EXPECT_EQ(f.model.GetModelessDialog(), &tool);
  EXPECT_TRUE(f.model.GetLastHistoriesDialogs().empty());
  f.model.SetModelessDialog(nullptr);
}
