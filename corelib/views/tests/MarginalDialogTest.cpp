// The marginal analysis dialog over a family read from the master data:
// what the user's clicks and typing change, and OK building the tables.

#include <functional>

#include <QComboBox>
#include <QLineEdit>

#include "../../data/tests/ModelTablesFixture.h"
#include "DialogTestSupport.h"
#include "corelib/views/CDlgNewSiblingModel.h"
#include "corelib/views/CMarginalAnalysisDataSelect.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ListCtrl.h"

using dialog_testing::Enabled;
using dialog_testing::Items;
using dialog_testing::TypeInCombo;
using dialog_testing::WithDialog;
using histtest::Rows;
using D = CMarginalAnalysisDataSelect;

namespace {

// Units P1 and P2, master events START, FAIL and STOP, one variable.
std::unique_ptr<histtest::HistDataBase> Master() {
  // Master data in the _MA tables: two units, three events and one variable, "temp". The mapping
  // tables IdentToModel, EventToModel and VarToModel start empty, so any rows in them after a test
  // were written by the dialog. STOP's precedence (2) falls between START's (1) and FAIL's (3).
  return histtest::NewFacade({
      "CREATE TABLE Events_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Event TEXT(10))",
      "CREATE TABLE Inspections_MA (Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, temp DOUBLE)",
      "CREATE TABLE CovariatesOnEvent_MA (Event TEXT(10), StartingDate DATETIME, EndingDate DATETIME, temp DOUBLE)",
      "CREATE TABLE EventsDescription_MA (EventName TEXT(20), Precedence LONG, Comment TEXT(50))",
      "CREATE TABLE VarDescription_MA (VariableName TEXT(50), MeasureUnit TEXT(50))",
      "CREATE TABLE IdentToModel (ModelName TEXT(50), IdentName TEXT(50), [Date] DATETIME)",
      "CREATE TABLE EventToModel (ModelName TEXT(50), InputEventName TEXT(10), OutputEventName TEXT(10), "
      "InputP LONG, OutputP LONG)",
      "CREATE TABLE VarToModel (ModelName TEXT(50), InputVariableName TEXT(50), OutputVariableName TEXT(50), "
      "VariableDataType TEXT(50))",
      "INSERT INTO VarDescription_MA VALUES ('temp', 'C')",
      "INSERT INTO EventsDescription_MA VALUES ('START', 1, '')",
      "INSERT INTO EventsDescription_MA VALUES ('FAIL', 3, '')",
      "INSERT INTO EventsDescription_MA VALUES ('STOP', 2, '')",
      "INSERT INTO CovariatesOnEvent_MA VALUES ('START', #1/1/1990#, #1/1/2050#, 4)",
      "INSERT INTO Events_MA VALUES ('P1', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P1', #1/10/2000#, 30, 'FAIL')",
      "INSERT INTO Events_MA VALUES ('P2', #1/1/2000#, 0, 'START')",
      "INSERT INTO Events_MA VALUES ('P2', #1/20/2000#, 50, 'STOP')",
      "INSERT INTO Inspections_MA VALUES ('P1', #1/5/2000#, 10, 60)",
      "INSERT INTO Inspections_MA VALUES ('P2', #1/10/2000#, 25, 70)",
  });
}

// Every caller passes the id of one of the dialog's list controls: idents, events or variables.
ui::ListCtrl* ListOf(D& d, unsigned id) { return d.GetDlgItemAs<ui::ListCtrl>(id); }

void Select(D& d, unsigned id, const std::vector<int>& rows) {
  ui::ListCtrl* list = ListOf(d, id);
  // Row -1 with state 0 clears the selected state first, so only `rows` end up selected and a pick
  // from an earlier step does not carry over.
  list->SetItemState(-1, 0, ui::LVIS_SELECTED);
  for (int row : rows) list->SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
}

// Maps events row by row through the combo box, the edit and Apply.
void MapEvent(D& d, int row, const std::string& event, const std::string& precedence) {
  // The order matters: Apply acts on the selected row, so the row is picked before the output
  // event and precedence are typed.
  Select(d, D::IDC_EVENTS, {row});
  TypeInCombo(&d, D::IDC_EVENT, event);
  ui::SetDlgItemText(&d, D::IDC_PRECEDENCE, precedence);
  uitest::ClickButton(&d, D::IDC_APPLY_EVENT);
}

// The dialog over model `name` of project "Plant" on the master data,
// with `statements` run first.
struct Opened {
  // The members are built before this body runs, so `dialog` already holds &model here. The name,
  // title and database set below still reach it, because the dialog reads them when Run shows it,
  // as the first test's title and base-name checks show.
  explicit Opened(const char* name, const std::vector<std::string>& statements = {}) {
    if (!statements.empty()) histtest::Execute(*db, statements);
    model.SetModelName(name);
    model.projectTitle = "Plant";
    model.SetDataBase(db.get());
  }
  int Run(std::function<void(D&)> act) {
    // WithDialog runs `act` on the dialog of id D::IDD while DoModal is showing it. Run returns
    // DoModal's result, IDOK or IDCANCEL.
    return WithDialog<D>(D::IDD, std::move(act), [this] { return dialog.DoModal(); });
  }
  std::unique_ptr<histtest::HistDataBase> db = Master();
  TALVOModel model;
  sys::ScriptedPrompter prompter;
  // `scope` is declared after `prompter`, so it is destroyed first. While it lives, the dialog's
  // messages are recorded and answered by `prompter`.
  sys::ScopedPrompter scope{prompter};
  D dialog{&model};
};

TEST(MarginalDialog, TheUsersChoicesBuildTheFirstMember) {
  Opened o("Pump");
  const int result = o.Run([&](D& d) {
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_PROJECT_TITLE), "Plant");
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_BASE_NAME), "Pump");
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_NUMBER), "0");
        EXPECT_FALSE(d.GetDlgItemAs<QLineEdit>(D::IDC_NUMBER)->isReadOnly());
        EXPECT_FALSE(Enabled(&d, D::IDC_BACK));
        ASSERT_EQ(ListOf(d, D::IDC_IDENTS)->GetItemCount(), 2);
        // Rows sorted by input name: FAIL, START, STOP.
        ASSERT_EQ(ListOf(d, D::IDC_EVENTS)->GetItemText(1, 0), "START");
        // The combo lists the output events B, EF and ES, the ones that More Models later requires
        // to be mapped.
        EXPECT_EQ(Items(&d, D::IDC_EVENT), (std::vector<std::string>{"B", "EF", "ES"}));
        MapEvent(d, 1, "B", "10");
        MapEvent(d, 0, "EF", "3");
        // EF was given precedence 3, so ES with 3 is refused and row 2 stays unmapped. The same
        // row with 5 is accepted below.
        MapEvent(d, 2, "ES", "3");  // refused: ES must follow EF
        EXPECT_EQ(o.prompter.texts().back(), "The precedence of ES must be greater than precedence of EF");
        EXPECT_EQ(ListOf(d, D::IDC_EVENTS)->GetItemText(2, 2), "");
        MapEvent(d, 2, "ES", "5");
        // Column 2 of the events list holds the output name and column 3 holds its precedence.
        EXPECT_EQ(ListOf(d, D::IDC_EVENTS)->GetItemText(2, 2), "ES");
        EXPECT_EQ(ListOf(d, D::IDC_EVENTS)->GetItemText(2, 3), "5");
        // Typing an output event lists its inputs and its precedence.
        TypeInCombo(&d, D::IDC_EVENT, "ef");
        EXPECT_EQ(Items(&d, D::IDC_SELECTED_EVENTS), std::vector<std::string>{"FAIL"});
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_PRECEDENCE), "3");
        // The variable under its own name.
        Select(d, D::IDC_VARIABLES, {0});
        TypeInCombo(&d, D::IDC_VARIABLE, "Temperature");
        uitest::ClickButton(&d, D::IDC_APPLY_VARIABLE);
        EXPECT_EQ(ListOf(d, D::IDC_VARIABLES)->GetItemText(0, 1), "Temperature");
        // Checking both units makes OK write an IdentToModel row for each of P1 and P2.
        d.ClickIdent(0, false);
        d.ClickIdent(1, false);
        uitest::ClickButton(&d, ui::IDOK);
      });
  EXPECT_EQ(result, ui::IDOK) << (o.prompter.texts().empty() ? "" : o.prompter.texts().back());
  // The member's name is the base name, then "_CMOD_", then the number shown in IDC_NUMBER, which
  // is 0 here.
  EXPECT_EQ(o.dialog.Family().members[0].spec.name, "Pump_CMOD_0");
  EXPECT_EQ(Rows(*o.db, "SELECT ModelName, IdentName FROM IdentToModel ORDER BY IdentName"),
            (std::vector<std::string>{"Pump_CMOD_0;P1", "Pump_CMOD_0;P2"}));
  // Each master event is copied with its output name and its working age: P1's FAIL at 30 becomes
  // EF at 30.
  EXPECT_EQ(Rows(*o.db, "SELECT Ident, WorkingAge, Event FROM Events ORDER BY Ident, WorkingAge"),
            (std::vector<std::string>{"P1;0;B", "P1;30;EF", "P2;0;B", "P2;50;ES"}));
  // The renamed variable becomes the Inspections column, keeping P1's 60 and P2's 70.
  EXPECT_EQ(Rows(*o.db, "SELECT Ident, Temperature FROM Inspections ORDER BY Ident"),
            (std::vector<std::string>{"P1;60", "P2;70"}));
}

TEST(MarginalDialog, MoreModelsAddsAMemberFromABaseAndBackReturns) {
  Opened o("Pump");
  o.Run([&](D& d) {
        // Without the default events More Models stays on the member.
        uitest::ClickButton(&d, D::IDC_MORE_MODELS);
        // More Models lists each unmapped default event and leaves `current` at 0.
        EXPECT_EQ(o.prompter.texts().back(), "Please specify the following default event(s):\nB,\nEF,\nES");
        EXPECT_EQ(d.Family().current, 0u);
        MapEvent(d, 1, "B", "10");
        MapEvent(d, 0, "EF", "3");
        MapEvent(d, 2, "ES", "5");
        Select(d, D::IDC_VARIABLES, {0});
        TypeInCombo(&d, D::IDC_VARIABLE, "temp");
        uitest::ClickButton(&d, D::IDC_APPLY_VARIABLE);
        // The new member copies the first one's mapping.
        const uitest::OnModal base(CDlgNewSiblingModel::IDD, [](QDialog& b) {
          dialog_testing::Pick(&b, CDlgNewSiblingModel::IDC_BASE_MODELS, 0);
          uitest::ClickButton(&b, ui::IDOK);
        });
        uitest::ClickButton(&d, D::IDC_MORE_MODELS);
        EXPECT_EQ(d.Family().current, 1u);
        EXPECT_EQ(d.Family().members[0].spec.name, "Pump_CMOD_0");
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_NUMBER), "1");
        EXPECT_TRUE(Enabled(&d, D::IDC_BACK));
        // Row 1 (START) of the new member already shows B, copied from member 0.
        EXPECT_EQ(ListOf(d, D::IDC_EVENTS)->GetItemText(1, 2), "B");
        uitest::ClickButton(&d, D::IDC_BACK);
        EXPECT_EQ(d.Family().current, 0u);
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_NUMBER), "0");
        // Back is disabled again on member 0, just as it was when the dialog opened.
        EXPECT_FALSE(Enabled(&d, D::IDC_BACK));
        uitest::ClickButton(&d, ui::IDCANCEL);
      });
  // Cancel writes nothing.
  EXPECT_EQ(Rows(*o.db, "SELECT COUNT(*) FROM IdentToModel"), std::vector<std::string>{"0"});
}

TEST(MarginalDialog, DeleteThisRemovesAStoredMemberAfterTheQuestion) {
  Opened o("Pump_CMOD_0");
  // Two models in IdentToModel make the family two stored members, and Pump_CMOD_1 also has an
  // event mapping and a Models row.
  histtest::Execute(*o.db, {
                             "INSERT INTO IdentToModel VALUES ('Pump_CMOD_0', 'P1', #1/1/2020#)",
                             "INSERT INTO IdentToModel VALUES ('Pump_CMOD_1', 'P1', #1/1/2020#)",
                             "INSERT INTO EventToModel VALUES ('Pump_CMOD_1', 'START', 'B', 1, 10)",
                             "INSERT INTO Models (Model, SubModel) VALUES ('Pump_CMOD_1', '*')",
                         });
  o.Run([&](D& d) {
        ASSERT_EQ(d.Family().members.size(), 2u);
        // Setting `current` directly makes IDC_DELETE_THIS act on the second member.
        d.Family().current = 1;
        // No keeps the member.
        o.prompter.answer(sys::IDNO);
        // Because the member is stored, the click asks first. With No, both members remain.
        uitest::ClickButton(&d, D::IDC_DELETE_THIS);
        EXPECT_EQ(o.prompter.texts().back(),
                  "This Model's specification already exists.\nModifying the specification will delete all previous "
                  "modeling details.\nPress Yes to continue the modification, otherwise press No.");
        EXPECT_EQ(d.Family().members.size(), 2u);
        o.prompter.answer(sys::IDYES);
        uitest::ClickButton(&d, D::IDC_DELETE_THIS);
        ASSERT_EQ(d.Family().members.size(), 1u);
        // After Yes the deleted member leaves the family, `storedCount` drops to 1, and the view
        // falls back to member 0.
        EXPECT_EQ(d.Family().storedCount, 1u);
        EXPECT_EQ(d.Family().current, 0u);
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_NUMBER), "0");
        uitest::ClickButton(&d, ui::IDCANCEL);
      });
  // The Cancel button does not undo the deletion: the IdentToModel, EventToModel and Models rows
  // of Pump_CMOD_1 are already gone.
  EXPECT_EQ(Rows(*o.db, "SELECT ModelName FROM IdentToModel"), std::vector<std::string>{"Pump_CMOD_0"});
  EXPECT_EQ(Rows(*o.db, "SELECT COUNT(*) FROM EventToModel"), std::vector<std::string>{"0"});
  EXPECT_EQ(Rows(*o.db, "SELECT COUNT(*) FROM Models WHERE Model = 'Pump_CMOD_1'"), std::vector<std::string>{"0"});
}

TEST(MarginalDialog, DeletingTheOnlyNewMemberStartsItAfresh) {
  Opened o("Pump");
  o.Run([&](D& d) {
        MapEvent(d, 1, "B", "10");
        d.ClickIdent(0, false);
        // The number, name, event mapping and ident check are all changed here so that the reset
        // below can be seen undoing each one.
        ui::SetDlgItemText(&d, D::IDC_NUMBER, "4");
        d.Family().members[0].spec.name = "Other";
        uitest::ClickButton(&d, D::IDC_DELETE_THIS);
        // The member was never stored, so no question is asked and it is reset to the base "Pump"
        // with nothing mapped or checked.
        EXPECT_TRUE(o.prompter.texts().empty());  // not stored: no question
        EXPECT_EQ(d.Family().members[0].spec.name, "Pump");
        EXPECT_FALSE(d.Family().members[0].events[1].Mapped());
        EXPECT_FALSE(d.Family().idents[0].checked);
        EXPECT_EQ(ui::GetDlgItemText(&d, D::IDC_NUMBER), "0");
        EXPECT_FALSE(d.GetDlgItemAs<QLineEdit>(D::IDC_NUMBER)->isReadOnly());
        uitest::ClickButton(&d, ui::IDCANCEL);
      });
}

// Pump_CMOD_0 is the open model and the family's only member.
TEST(MarginalDialog, DeletingTheOpenModelWithoutAnotherEmptiesItAndCloses) {
  Opened o("Pump_CMOD_0");
  histtest::Execute(*o.db, {"INSERT INTO IdentToModel VALUES ('Pump_CMOD_0', 'P1', #1/1/2020#)"});
  o.model.SetModelType(6);
  // The Yes answer is scripted before Run, because the question comes up inside the modal dialog.
  o.prompter.answer(sys::IDYES);
  // Deleting this member closes the dialog with IDCANCEL, so `act` clicks nothing after it.
  const int result = o.Run([&](D& d) { uitest::ClickButton(&d, D::IDC_DELETE_THIS); });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(o.model.GetModelName(), "");
  EXPECT_EQ(o.model.projectTitle, "");
  EXPECT_EQ(o.model.GetModelType(), 0);
  // The model is emptied: its name and title are cleared and its type goes from 6 to 0.
  // `historiesOutdated` is set to 1 and the model's IdentToModel row is deleted.
  EXPECT_EQ(o.model.historiesOutdated, 1);
  EXPECT_EQ(Rows(*o.db, "SELECT COUNT(*) FROM IdentToModel"), std::vector<std::string>{"0"});
}

}  // namespace
