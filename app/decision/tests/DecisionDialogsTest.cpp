// The dialogs of the decision frame: Report Options and the unit list of a
// model, with the rows the unit list stores.
#include <QDialog>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using Dlg = CDecisionDlgModelUnits;

// Wraps the dialog's control in a temporary button by subclassing its id and reports any nonzero
// check state as checked; the dialog is used through a ui::Dialog cast.
bool Checked(QDialog& d, unsigned id) {
  auto* dialog = dynamic_cast<ui::Dialog*>(&d);
  ui::Button button;
  button.SubclassDlgItem(id, dialog);
  return button.GetCheck() != 0;
}

// Asks the dialog for its child control by id and returns that control's enabled state.
bool Enabled(QDialog& d, unsigned id) { return dynamic_cast<ui::Dialog*>(&d)->GetDlgItem(id)->isEnabled(); }

TEST(ReportOptions, DensityGoesWithConditionalReliability) {
  dectest::FrameApp app(dectest::StandardDatabase());
  int mask = 0;
  // The callback drives the Report Options dialog that DoModal below shows; its OK click ends that
  // run, and the mask is read from the dialog the callback still holds.
  uitest::OnModal act(talvo::IDD_REPORT_OPTIONS, [&](QDialog& d) {
    using R = CDlgReportOptions;
    // The density box starts disabled because the reliability box starts unticked; the first click
    // ticks it.
    EXPECT_FALSE(Enabled(d, R::IDC_CONDITIONAL_DENSITY));
    uitest::ClickButton(&d, R::IDC_CONDITIONAL_RELIABILITY);
    EXPECT_TRUE(Enabled(d, R::IDC_CONDITIONAL_DENSITY));
    uitest::ClickButton(&d, R::IDC_CONDITIONAL_DENSITY);
    // Clearing the reliability clears and disables the density...
    uitest::ClickButton(&d, R::IDC_CONDITIONAL_RELIABILITY);
    EXPECT_FALSE(Checked(d, R::IDC_CONDITIONAL_DENSITY));
    EXPECT_FALSE(Enabled(d, R::IDC_CONDITIONAL_DENSITY));
    // ... and ticking it again enables the density without ticking it.
    uitest::ClickButton(&d, R::IDC_CONDITIONAL_RELIABILITY);
    EXPECT_TRUE(Enabled(d, R::IDC_CONDITIONAL_DENSITY));
    EXPECT_FALSE(Checked(d, R::IDC_CONDITIONAL_DENSITY));
    uitest::ClickButton(&d, R::IDC_FAILURE_RISK);
    uitest::ClickButton(&d, ui::IDOK);
    mask = dynamic_cast<R&>(d).ReportMask();
  });
  CDlgReportOptions dialog;
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  // The untouched dialog below yields 1, so the ticked reliability and failure-risk boxes add the
  // 2 and 4 here; the density, cleared again, adds nothing.
  EXPECT_EQ(mask, 1 + 2 + 4);
  EXPECT_FALSE(dialog.m_conditionalDensity);

  // A second run where only OK is pressed shows the mask the defaults give.
  uitest::OnModal nothing(talvo::IDD_REPORT_OPTIONS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
  CDlgReportOptions plain;
  EXPECT_EQ(plain.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(plain.ReportMask(), 1);
}

// Selects the units `names` in list `id` as the user does.
void SelectUnits(QDialog& d, unsigned id, const std::vector<std::string>& names) {
  ui::ListBox box;
  ASSERT_TRUE(box.SubclassDlgItem(id, &d));
  // Index -1 clears every selection first, so selections left from an earlier step never join this
  // one.
  box.SetSel(-1, false);
  for (const std::string& name : names) {
    // An exact search from the start: "U1" never matches "U10", which a prefix search would find.
    const int i = box.FindStringExact(-1, name);
    // A missing name fails the test and returns from this helper only, leaving the rest of the
    // selection unmade.
    ASSERT_GE(i, 0) << name;
    box.SetSel(i, true);
  }
  // The dialog enables its move buttons on the selection-change notice, so it is sent once after
  // every selection is set.
  ui::NotifyOwner(box.GetSafeHwnd(), ui::LBN_SELCHANGE);
}

std::vector<std::string> Units(QDialog& d, unsigned id) {
  ui::ListBox box;
  box.SubclassDlgItem(id, &d);
  std::vector<std::string> units;
  // Texts come in list order, which the expectations show sorted, e.g. F1 before U1 once F1 is
  // taken in.
  for (int i = 0; i < box.GetCount(); ++i) units.push_back(box.GetText(i));
  return units;
}

// Pumps has P1 and P2, Fans F1 and P2; U1 and U10 have no model.
std::string UnitsDatabase(const std::string& more = {}) {
  // The statements of `more` run after these inserts, so a caller can add a trigger or drop and
  // replace a table. The lowercase 'u1' event row does not show as an entry of its own in any list
  // the tests expect.
  return dectest::DecisionDatabase(
      "INSERT INTO DecModels (Model, \"Default\", TimeUnit) VALUES ('Pumps', -1, 'Days'), ('Fans', -1, 'Days');"
      "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps'), ('P2', 'Pumps'), ('F1', 'Fans'),"
      "  ('P2', 'Fans');"
      "INSERT INTO Events (Ident, Event, WorkingAge) VALUES ('P1', 'B', 0), ('P2', 'B', 0), ('F1', 'B', 0),"
      "  ('U1', 'B', 0), ('U10', 'B', 0), ('u1', 'EF', 5);" +
      more);
}

void EditPumps(dectest::FrameApp& app) {
  CDecisionView* frame = app.Frame();
  ui::TreeCtrl& tree = frame->GetModelTree()->GetTreeCtrl();
  // Searches only the root's direct children for the exact text "Pumps"; the Pumps item under the
  // integrated model is never reached.
  ui::HTREEITEM pumps = tree.GetChildItem(tree.GetRootItem());
  while (pumps != nullptr && tree.GetItemText(pumps) != "Pumps") pumps = tree.GetNextSiblingItem(pumps);
  ASSERT_NE(pumps, nullptr);
  // The model tree becomes the active pane so the unit-list command routes through its selection.
  frame->SetActiveView(frame->GetModelTree());
  tree.SelectItem(pumps);
  // An assertion here returns from this helper only; the calling test goes on with no dialog
  // shown.
  ASSERT_TRUE(app.Enabled(talvo::ID_EDIT_UNIT_LIST));
  app.Command(talvo::ID_EDIT_UNIT_LIST);
}

TEST(UnitListDialog, MovesUnitsBetweenTheListsAndStoresTheModelsRows) {
  dectest::FrameApp app(UnitsDatabase());
  uitest::OnModal edit(talvo::IDD_MODEL_UNITS, [](QDialog& d) {
    EXPECT_EQ(Units(d, Dlg::IDC_ALLOCATED), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(Units(d, Dlg::IDC_UNALLOCATED), (std::vector<std::string>{"U1", "U10"}));
    EXPECT_EQ(Units(d, Dlg::IDC_OTHERS), (std::vector<std::string>{"F1", "P2"}));
    // With nothing selected in any list, none of the four move buttons is enabled.
    for (unsigned id : {Dlg::IDC_EXCLUDE, Dlg::IDC_ALLOCATE, Dlg::IDC_TAKE_FROM_OTHERS, Dlg::IDC_RELEASE_FROM_OTHERS})
      EXPECT_FALSE(Enabled(d, id));
    // U1 only, not U10 whose name begins with it.
    SelectUnits(d, Dlg::IDC_UNALLOCATED, {"U1"});
    EXPECT_TRUE(Enabled(d, Dlg::IDC_ALLOCATE));
    EXPECT_FALSE(Enabled(d, Dlg::IDC_EXCLUDE));
    uitest::ClickButton(&d, Dlg::IDC_ALLOCATE);
    EXPECT_EQ(Units(d, Dlg::IDC_UNALLOCATED), std::vector<std::string>{"U10"});
    // Excluding P2, which Fans keeps, only takes it from Pumps; P1 goes to
    // the units of no model.
    SelectUnits(d, Dlg::IDC_ALLOCATED, {"P1", "P2"});
    EXPECT_TRUE(Enabled(d, Dlg::IDC_EXCLUDE));
    uitest::ClickButton(&d, Dlg::IDC_EXCLUDE);
    EXPECT_EQ(Units(d, Dlg::IDC_ALLOCATED), std::vector<std::string>{"U1"});
    EXPECT_EQ(Units(d, Dlg::IDC_UNALLOCATED), (std::vector<std::string>{"P1", "U10"}));
    // F1 goes to Pumps as well.
    SelectUnits(d, Dlg::IDC_OTHERS, {"F1"});
    EXPECT_TRUE(Enabled(d, Dlg::IDC_TAKE_FROM_OTHERS));
    uitest::ClickButton(&d, Dlg::IDC_TAKE_FROM_OTHERS);
    EXPECT_EQ(Units(d, Dlg::IDC_ALLOCATED), (std::vector<std::string>{"F1", "U1"}));
    // Taking F1 copies it: Fans still lists F1, since a unit may belong to several models.
    EXPECT_EQ(Units(d, Dlg::IDC_OTHERS), (std::vector<std::string>{"F1", "P2"}));
    uitest::ClickButton(&d, ui::IDOK);
  });
  EditPumps(app);
  EXPECT_TRUE(edit.Ran());
  // After OK, Pumps holds F1 and U1 while Fans keeps its F1 and P2; P1, excluded, has no row left.
  EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY ModelName, UnitName"),
            (std::vector<std::string>{"Fans|F1", "Fans|P2", "Pumps|F1", "Pumps|U1"}));

  // Released from the other models: the unit belongs to no model.
  uitest::OnModal release(talvo::IDD_MODEL_UNITS, [](QDialog& d) {
    SelectUnits(d, Dlg::IDC_OTHERS, {"P2"});
    uitest::ClickButton(&d, Dlg::IDC_RELEASE_FROM_OTHERS);
    // P2 leaves Fans and so joins P1, excluded earlier, and U10 among the units of no model.
    EXPECT_EQ(Units(d, Dlg::IDC_UNALLOCATED), (std::vector<std::string>{"P1", "P2", "U10"}));
    uitest::ClickButton(&d, ui::IDOK);
  });
  EditPumps(app);
  // Only the Fans|P2 row is gone; nothing else changed.
  EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY ModelName, UnitName"),
            (std::vector<std::string>{"Fans|F1", "Pumps|F1", "Pumps|U1"}));
  // The tree follows.
  const ui::TreeCtrl& tree = app.Frame()->GetModelTree()->GetTreeCtrl();
  int pumpsUnits = 0;
  for (ui::HTREEITEM m = tree.GetChildItem(tree.GetRootItem()); m != nullptr; m = tree.GetNextSiblingItem(m))
    if (tree.GetItemText(m) == "Pumps")
      for (ui::HTREEITEM u = tree.GetChildItem(m); u != nullptr; u = tree.GetNextSiblingItem(u)) ++pumpsUnits;
  // Pumps shows two units, F1 and U1, matching its rows.
  EXPECT_EQ(pumpsUnits, 2);
}

TEST(UnitListDialog, OkWithoutChangesKeepsTheRowsAndAFailingStoreKeepsTheOldOnes) {
  dectest::FrameApp app(UnitsDatabase(
      "CREATE TRIGGER RefuseBad BEFORE INSERT ON UnitToModel WHEN NEW.UnitName = 'Bad' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
  // Rows are captured first to check that neither the plain OK nor the refused store changes them.
  const std::vector<std::string> before = app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2");
  uitest::OnModal ok(talvo::IDD_MODEL_UNITS, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
  EditPumps(app);
  // Pressing OK with the lists as loaded leaves every row as it was.
  EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2"), before);
  // Cleared so the last message checked below is the store's own.
  app.Prompter().clear();
  // The trigger refuses only "Bad", yet the rows stay as before, so U1's row is not kept either:
  // the store keeps all of its change or none.
  EXPECT_FALSE(StoreModelUnits(app.Doc()->GetDataBase(), "Pumps", {"U1", "Bad"}, {"P1", "U10"}));
  EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2"), before);
  // rfind at position 0 checks that the message begins with the text.
  EXPECT_EQ(app.Prompter().last().rfind("Can't execute SQL command", 0), 0u) << app.Prompter().last();
}


// A list that cannot be read opens no dialog: the model's rows stay as
// they were, and the message names the list and the table.
TEST(UnitListDialog, AListThatCannotBeReadLeavesTheRowsAlone) {
  const struct {
    const char* what;
    std::string sql;
    std::string list, table;
  } cases[] = {
      {"no Events table", "DROP TABLE Events;", "\"Unallocated Unit\"", "Events"},
      {"Events linked to a file that is gone",
       "DROP TABLE Events; CREATE VIEW Events AS SELECT Ident FROM Gone;", "\"Unallocated Unit\"", "Events"},
  };
  // Each case gets a fresh database and program, so one case's broken table never reaches the
  // next.
  for (const auto& c : cases) {
    dectest::FrameApp app(UnitsDatabase(c.sql));
    const std::vector<std::string> before = app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2");
    app.Prompter().clear();
    EditPumps(app);
    EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2"), before) << c.what;
    // (The models of this database hold no decision model: loading one says so first.)
    const std::string message = app.Prompter().last();
    // The message must name both the list being read and the table it reads, e.g. "table Events".
    EXPECT_NE(message.find(c.list), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find("table " + c.table), std::string::npos) << c.what << ": " << message;
  }
}

// A row without a unit name is no unit: the other rows fill the lists.
TEST(UnitListDialog, ARowWithoutAUnitNameIsSkipped) {
  // The NULL name belongs to Pumps and the empty one to Fans; neither appears in any list, which
  // stay as in the base database.
  dectest::FrameApp app(UnitsDatabase("INSERT INTO UnitToModel (UnitName, ModelName) VALUES (NULL, 'Pumps'), "
                                      "('', 'Fans');"));
  uitest::OnModal look(talvo::IDD_MODEL_UNITS, [](QDialog& d) {
    EXPECT_EQ(Units(d, Dlg::IDC_ALLOCATED), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(Units(d, Dlg::IDC_UNALLOCATED), (std::vector<std::string>{"U1", "U10"}));
    EXPECT_EQ(Units(d, Dlg::IDC_OTHERS), (std::vector<std::string>{"F1", "P2"}));
    SelectUnits(d, Dlg::IDC_UNALLOCATED, {"U10"});
    uitest::ClickButton(&d, Dlg::IDC_ALLOCATE);
    uitest::ClickButton(&d, ui::IDOK);
  });
  EditPumps(app);
  EXPECT_TRUE(look.Ran());
  // Only P1, P2 and U10 remain for Pumps: the NULL-named row is not kept by the store.
  EXPECT_EQ(app.Rows("SELECT UnitName FROM UnitToModel WHERE ModelName = 'Pumps' ORDER BY 1"),
            (std::vector<std::string>{"P1", "P2", "U10"}));
}

// Another program reading the file refuses the commit: the change is
// reported and undone, and the next store works.
TEST(UnitListDialog, ARefusedCommitIsReportedAndUndone) {
  // The path is kept to open a second connection on the same file.
  const std::string path = UnitsDatabase();
  dectest::FrameApp app(path);
  // A short busy timeout makes the locked commit fail soon instead of waiting long for the reader.
  app.Doc()->GetDataBase().GetDaoDatabase()->SetBusyTimeout(50);
  const std::vector<std::string> before = app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  // The reader's open transaction holds the file while the program tries to commit; it stays open
  // until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM UnitToModel;", nullptr, nullptr, nullptr), SQLITE_OK);
  // Reused for both attempts: allocate U1 to Pumps and press OK.
  const auto allocateU1 = [](QDialog& d) {
    SelectUnits(d, Dlg::IDC_UNALLOCATED, {"U1"});
    uitest::ClickButton(&d, Dlg::IDC_ALLOCATE);
    uitest::ClickButton(&d, ui::IDOK);
  };
  app.Prompter().clear();
  {
    // The block scope limits this hook to the one edit, so the next attempt registers its own.
    uitest::OnModal edit(talvo::IDD_MODEL_UNITS, allocateU1);
    EditPumps(app);
  }
  EXPECT_NE(app.Prompter().last().find("Could not update; currently locked."), std::string::npos)
      << app.Prompter().last();
  sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  // The failed commit left no transaction open, which is what lets the later store succeed.
  EXPECT_EQ(app.Doc()->GetDataBase().GetDaoDatabase()->GetTransactionLevel(), 0);
  EXPECT_EQ(app.Rows("SELECT ModelName, UnitName FROM UnitToModel ORDER BY 1, 2"), before);
  {
    uitest::OnModal edit(talvo::IDD_MODEL_UNITS, allocateU1);
    EditPumps(app);
  }
  // With the reader gone, the same edit stores U1 for Pumps.
  EXPECT_EQ(app.Rows("SELECT UnitName FROM UnitToModel WHERE ModelName = 'Pumps' ORDER BY 1"),
            (std::vector<std::string>{"P1", "P2", "U1"}));
}

}  // namespace
