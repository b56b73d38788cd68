// The cost comparison with selected histories: the history list and the
// clauses that select the kept histories, and the table SelectedHistories
// made from the model input tables.

#include <string>
#include <vector>

#include "../../data/tests/ModelTablesFixture.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/views/CostComparisonWithHistories.h"
#include "platform/db/FieldInfo.h"
#include "platform/sys/Prompter.h"
#include "corelib/data/ModelType.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CSelectHistories.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using histtest::Rows;

namespace {

// The second list gives each unit's history count: a positive n yields n labels numbered from 1,
// and zero or a negative n yields 1 - n labels numbered from 0. Here 2 gives A[1], A[2], -1 gives
// B[0], B[1], and 0 gives C[0].
TEST(CostComparison, HistoryLabelsCountFromOneOrFromZero) {
  EXPECT_EQ(costcomparison::HistoryLabels({"A", "B", "C"}, {2, -1, 0}),
            (std::vector<std::string>{"A[1]", "A[2]", "B[0]", "B[1]", "C[0]"}));
}

// Consecutive kept labels of one unit share a clause. "p1[3]" continues the P1 run despite its
// case, and the clause keeps the first kept spelling. P1[4] after O'Neil starts a new clause.
// Quotes in a unit name are doubled inside the clause literal.
TEST(CostComparison, OneClausePerRunOfKeptHistoriesOfAUnit) {
  const std::vector<std::string> labels{"P1[1]", "P1[2]", "p1[3]", "P2[0]", "P2[1]", "O'Neil[1]", "P1[4]"};
  const struct {
    std::vector<unsigned char> keep;
    std::vector<std::string> clauses;
  } cases[] = {
      // The first history left out: the clauses start with the next kept one.
      {{0, 1, 1, 0, 0, 1, 1},
       {" Ident='P1' AND HN IN (2, 3)", " Ident='O''Neil' AND HN IN (1)", " Ident='P1' AND HN IN (4)"}},
      // A unit whose histories are all left out has no clause.
      {{1, 1, 1, 0, 0, 0, 0}, {" Ident='P1' AND HN IN (1, 2, 3)"}},
      {{0, 0, 0, 1, 1, 0, 0}, {" Ident='P2' AND HN IN (0, 1)"}},
      {{0, 0, 0, 0, 0, 0, 0}, {}},
  };
  // Ages run parallel to the labels. Select passes on the age of each kept label only.
  const std::vector<double> ages{1, 2, 3, 4, 5, 6, 7};
  for (const auto& c : cases) {
    // Only the clauses are compared per case; the other parallel outputs are checked once below,
    // for the first case.
    const costcomparison::Selection s = costcomparison::Select(labels, c.keep, ages);
    EXPECT_EQ(s.clauses, c.clauses);
  }
  // With keep {0,1,1,0,0,1,1}, the kept labels are P1[2], p1[3], O'Neil[1] and P1[4]. So idents
  // keep their own spelling unquoted, history numbers are strings, and the start ages are 2, 3, 6
  // and 7.
  const costcomparison::Selection s = costcomparison::Select(labels, cases[0].keep, ages);
  EXPECT_EQ(s.idents, (std::vector<std::string>{"P1", "p1", "O'Neil", "P1"}));
  EXPECT_EQ(s.historyNumbers, (std::vector<std::string>{"2", "3", "1", "4"}));
  EXPECT_EQ(s.startAges, (std::vector<double>{2, 3, 6, 7}));
}

// Two histories of U1 (the second suspended), one of O'Neil, inspected
// for Fe; events by hand: U1 B 0, EF 30, B 0, ES 20; O'Neil B 0, ES 40.
std::unique_ptr<histtest::HistDataBase> Fleet() {
  // The second argument names the covariate columns, so the inspection rows carry one Fe reading
  // each. Each 'B' event opens a history, so U1 gets histories 1 and 2 and O'Neil gets history 1.
  return histtest::NewFacade(
      {
          "INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
          "INSERT INTO Events VALUES ('U1', #1/31/2000#, 30, 'EF')",
          "INSERT INTO Events VALUES ('U1', #2/1/2000#, 0, 'B')",
          "INSERT INTO Events VALUES ('U1', #2/21/2000#, 20, 'ES')",
          "INSERT INTO Events VALUES ('O''Neil', #1/1/2000#, 0, 'B')",
          "INSERT INTO Events VALUES ('O''Neil', #2/10/2000#, 40, 'ES')",
          "INSERT INTO Inspections VALUES ('U1', #1/11/2000#, 10, 1.5)",
          "INSERT INTO Inspections VALUES ('U1', #2/11/2000#, 10, 2.5)",
          "INSERT INTO Inspections VALUES ('O''Neil', #1/21/2000#, 20, 0.5)",
          "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.25)",
      },
      {"Fe"});
}

TEST(CostComparison, SelectedHistoriesHoldsTheKeptHistoriesEventsAllSelected) {
  auto db = Fleet();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // Keeping U1[2] and O'Neil[1] yields two clauses, one per unit, since the kept labels of
  // different units never share a run.
  const costcomparison::Selection s =
      costcomparison::Select({"U1[1]", "U1[2]", "O'Neil[1]"}, {0, 1, 1}, {0, 0, 0});
  // The streamed prompt text is evaluated only when the assertion fails, which shows why the table
  // could not be made.
  ASSERT_TRUE(costcomparison::MakeSelectedHistories(*db, 1, true, "C_Events", {}, s.clauses))
      << (prompter.texts().empty() ? "" : prompter.texts().back());
  EXPECT_EQ(Rows(*db, "SELECT Ident, WorkingAge, Event, HN FROM SelectedHistories ORDER BY Ident, HN, WorkingAge"),
            (std::vector<std::string>{"O'Neil;0;B;1", "O'Neil;40;ES;1", "U1;0;B;2", "U1;20;ES;2"}));
  // Every row copied into the table carries a nonzero Selected flag.
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM SelectedHistories WHERE Selected = 0"), std::vector<std::string>{"0"});
  // A second run replaces the table.
  const costcomparison::Selection first = costcomparison::Select({"U1[1]", "U1[2]"}, {1, 0}, {0, 0});
  ASSERT_TRUE(costcomparison::MakeSelectedHistories(*db, 1, true, "C_Events", {}, first.clauses));
  EXPECT_EQ(Rows(*db, "SELECT Ident, WorkingAge, Event FROM SelectedHistories ORDER BY WorkingAge"),
            (std::vector<std::string>{"U1;0;B", "U1;30;EF"}));
  // Neither call raised a prompt.
  EXPECT_TRUE(prompter.texts().empty());
}

TEST(CostComparison, WithoutCovariatesTheInspectionRecordsKeepSixFields) {
  auto db = Fleet();
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const costcomparison::Selection s = costcomparison::Select({"U1[1]", "U1[2]", "O'Neil[1]"}, {1, 0, 0}, {0, 0, 0});
  // The explicit field list fixes the table's columns and their order.
  ASSERT_TRUE(costcomparison::MakeSelectedHistories(*db, 2, false, costcomparison::InspectionsTable(2),
                                                    {"Ident", "Date", "WorkingAge", "HN", "Precedence", "Event"},
                                                    s.clauses))
      << (prompter.texts().empty() ? "" : prompter.texts().back());
  // Selected comes first, followed by the requested fields in the order given.
  const auto fields = TableOrQueryFields(*db->GetDaoDatabase(), "SelectedHistories");
  ASSERT_TRUE(fields.has_value());
  std::vector<std::string> names;
  for (const dao::FieldInfo& f : *fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Selected", "Ident", "Date", "WorkingAge", "HN", "Precedence", "Event"}));
  // Only U1's first history, and every one of its rows of the input table.
  EXPECT_EQ(Rows(*db, "SELECT DISTINCT Ident, HN FROM SelectedHistories"), std::vector<std::string>{"U1;1"});
  // Counting against C_Inspections for U1, HN 1 checks that no row of the kept history is dropped
  // or duplicated.
  EXPECT_EQ(Rows(*db, "SELECT COUNT(*) FROM SelectedHistories"),
            Rows(*db, "SELECT COUNT(*) FROM C_Inspections WHERE Ident = 'U1' AND HN = 1"));
  // With every field: the covariate comes along.
  ASSERT_TRUE(costcomparison::MakeSelectedHistories(*db, 2, false, "C_Inspections", {}, s.clauses));
  // Both of U1's inspections are at age 10, but only history 1 is kept. A single row with 1.5
  // therefore remains.
  EXPECT_EQ(Rows(*db, "SELECT Fe FROM SelectedHistories WHERE WorkingAge = 10"), std::vector<std::string>{"1.5"});
}

TEST(CostComparison, AnUnknownModelTypeHasNoInspectionsTable) {
  // The types listed here have no inspections table, and the answer is a null pointer rather than
  // a name. Type 2 is not among them: it was used above.
  for (unsigned char type : {0, 1, 7}) EXPECT_EQ(costcomparison::InspectionsTable(type), nullptr) << int(type);
  EXPECT_STREQ(costcomparison::InspectionsTable(3), "CM_Inspections");
  EXPECT_STREQ(costcomparison::InspectionsTable(6), "CMI_Inspections");
}

// The windows' history review is set aside: the comparison runs on the
// selected table as it stands.
struct NoHistoryReview {
  // The member initializer installs no editor and keeps the previous one; the destructor puts it
  // back.
  OptModel::HistoryEditor installed = OptModel::SetHistoryEditor(nullptr);
  ~NoHistoryReview() { OptModel::SetHistoryEditor(installed); }
};

// A plain Weibull model "Pumps" over the fleet, its age policy built.
struct PumpsComparison {
  // Declared first, so the review is removed before the app and model exist and is restored only
  // after they are destroyed.
  NoHistoryReview noReview;
  uitest::AppFixture app;
  std::unique_ptr<histtest::HistDataBase> db = Fleet();
  sys::ScriptedPrompter prompter;
  // The scope is declared after the prompter, so it is destroyed first and never points at a dead
  // prompter.
  sys::ScopedPrompter scope{prompter};
  // Members are destroyed in reverse order, so the model goes before db, whose raw pointer it
  // holds.
  TALVOModel model;
  PumpsComparison() {
    model.SetModelName("Pumps");
    model.SetModelType(kSimpleWeibull);
    model.SetDataBase(db.get());
    model.SetStatModel(decision_testing::MakeStatModel(100, 2.5, {}, 60));
    model.SetOptModel(std::make_unique<OptModelSW>());
    auto& policy = dynamic_cast<OptModelSW&>(*model.GetOptModel());
    decision_testing::SetUpAgePolicy(policy, *model.GetStatModel(), 1, 9);
    // The bound document exists only while the policy is created.
    const BoundDecisionDocument bound(model);
    EXPECT_TRUE(policy.Create());
  }
};

TEST(CostComparison, TheCommandComparesTheKeptHistoriesInAReportWindow) {
  PumpsComparison f;
  auto& db = f.db;
  auto& prompter = f.prompter;
  TALVOModel& model = f.model;
  // O'Neil's history and U1's second are kept, U1's first is left out.
  const uitest::OnModal choose(CSelectHistories::IDD, [](QDialog& up) {
    auto& d = dynamic_cast<CSelectHistories&>(up);
    auto* list = d.GetDlgItemAs<ui::ListCtrl>(CSelectHistories::IDC_HISTORIES);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(1, CSelectHistories::kHistoryColumn), "U1[1]");
    const QRect cell = list->GetSubItemRect(1, CSelectHistories::kHistoryColumn, ui::LVIR_BOUNDS);
    // The point lies three pixels inside the cell so the click lands on the history column and not
    // on its border.
    d.Click(1, CSelectHistories::kHistoryColumn, cell.topLeft() + QPoint(3, 3), false);
    uitest::ClickButton(&d, ui::IDOK);
  });
  // The idents and counts feed the labels as in HistoryLabels: O'Neil with 1 history and U1 with
  // 2.
  costcomparison::Run(model, false, {"O'Neil", "U1"}, {1, 2});
  // front() is read only on failure, when the list is not empty.
  EXPECT_TRUE(prompter.texts().empty()) << prompter.texts().front();
  // Only O'Neil HN 1 and U1 HN 2 remain, each row flagged -1.
  EXPECT_EQ(Rows(*db, "SELECT Ident, HN, WorkingAge, Event, Selected FROM SelectedHistories ORDER BY Ident, WorkingAge"),
            (std::vector<std::string>{"O'Neil;1;0;B;-1", "O'Neil;1;40;ES;-1", "U1;2;0;B;-1", "U1;2;20;ES;-1"}));
  // The report window shows the comparison page.
  ASSERT_EQ(model.GetViews().size(), 1u);
  auto* view = dynamic_cast<CVis2View*>(model.GetViews().front());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPageCount(), 1);
  // Views are closed and their deferred deletions flushed before the fixture, and with it the
  // model and database, is destroyed.
  model.CloseViews();
  uitest::FlushDeletes();
}

// The age cell of a history is edited in place: only digits and a point
// are typed, Enter takes the age and Escape leaves it as it was.
TEST(CostComparison, TheAgeEditorTakesEnterAndEscape) {
  PumpsComparison f;
  std::vector<std::string> ages;
  // Starts at -1 so that an edit that never ran cannot pass the check for zero beeps.
  int beeps = -1;
  const uitest::OnModal choose(CSelectHistories::IDD, [&](QDialog& up) {
    auto& d = dynamic_cast<CSelectHistories&>(up);
    auto* list = d.GetDlgItemAs<ui::ListCtrl>(CSelectHistories::IDC_HISTORIES);
    ASSERT_NE(list, nullptr);
    // Clicking the age cell opens an in-place editor. The visible QLineEdit child is taken as that
    // editor, and selectAll makes the typed text replace the old age.
    const auto edit = [&](int row, const char* typed, Qt::Key end) {
      const QRect cell = list->GetSubItemRect(row, CSelectHistories::kAgeColumn, ui::LVIR_BOUNDS);
      d.Click(row, CSelectHistories::kAgeColumn, cell.center(), false);
      QLineEdit* editor = nullptr;
      for (QLineEdit* e : list->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
      ASSERT_NE(editor, nullptr) << row;
      editor->selectAll();
      // Only the typed characters are counted, not the closing key. Each edit overwrites the
      // count, so the final value belongs to the last edit.
      const int before = ui::BeepCount();
      QTest::keyClicks(editor, typed);
      beeps = ui::BeepCount() - before;
      QTest::keyClick(editor, end);
      QCoreApplication::processEvents();
    };
    // The 'x' is not accepted, so Return stores 12.5.
    edit(0, "12.5x", Qt::Key_Return);
    // Escape drops the typed 7, and the row keeps its earlier age.
    edit(1, "7", Qt::Key_Escape);
    // The ages are read before Cancel closes the dialog.
    for (int row = 0; row < 2; ++row) ages.push_back(list->GetItemText(row, CSelectHistories::kAgeColumn));
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  costcomparison::Run(f.model, false, {"O'Neil", "U1"}, {1, 2});
  ASSERT_EQ(ages.size(), 2u);
  EXPECT_EQ(ages[0], "12.5");
  EXPECT_NE(ages[1], "7");
  EXPECT_EQ(beeps, 0);  // the last edit typed only a digit
  f.model.CloseViews();
  uitest::FlushDeletes();
}

}  // namespace
