// The events and inspections data-entry views, offscreen over a copy of
// the modelling template: what the form shows after each button, what the
// tables hold after saving and deleting, and the values that are refused.
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/data/tests/ModelTablesFixture.h"
#include "corelib/views/CSchmDataEntryEvents.h"
#include "corelib/views/CSchmDataEntryInsp.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using data_testing::Exec;
using data_testing::NewTemplateCopy;
using data_testing::TestDataBase;
using scheme_testing::SchemeFixture;
using V = DataEntryView;

// The OLE date value is printed with %.17g in the inserts so that the stored date is exactly this
// day.
double Day(int month, int day) { return dao::OleDate(2021, month, day).Value(); }

// The date of today as the form shows it.
std::string TodayText() {
  // Month, day and year are printed without leading zeros, matching how the form's date edit shows
  // a date, for instance 3/5/2021.
  const dao::OleDate now = dao::OleDate::Now();
  return sys::strprintf("%d/%d/%d", now.GetMonth(), now.GetDay(), now.GetYear());
}

// Units P1 (three events, two on 5 March), "O'Neil's" (one event), and
// inspections of P1 with the covariates of `covariates`.
struct EntryFixture {
  // The covariates become DOUBLE columns after the template's columns of Inspections, in the order
  // given. The later inserts rely on this order: Ident, date, age, Fe, Cu.
  explicit EntryFixture(const std::vector<std::string>& covariates = {"Fe", "Cu"}) {
    Exec(db, sys::strprintf("INSERT INTO Events VALUES ('P1', %.17g, 300, 'EF'), ('P1', %.17g, 0, 'B'),"
                            " ('P1', %.17g, 120, 'B'), ('O''Neil''s', %.17g, 0, 'B')",
                            Day(3, 5), Day(1, 10), Day(3, 5), Day(2, 1)));
    for (const std::string& name : covariates) Exec(db, "ALTER TABLE Inspections ADD COLUMN " + name + " DOUBLE");
    schemes.model.SetDataBase(&db);
  }
  template <class View>
  View* Open() {
    // Each getter opens its view, and Last then returns the most recently opened view of that
    // type, or null.
    if constexpr (std::is_same_v<View, CSchmDataEntryEvents>) schemes.model.GetDataEntryEventsView();
    else schemes.model.GetDataEntryInspView();
    return schemes.Last<View>();
  }
  // Declared before schemes, so the database outlives the model that points at it.
  TestDataBase db{NewTemplateCopy()};
  SchemeFixture schemes;
};

std::string Text(const DataEntryView* view, unsigned id) { return ui::GetDlgItemText(view->GetForm(), id); }

// What the form shows: date, working age (and the event), then the state
// of the save and delete buttons.
std::string Form(const DataEntryView* view, unsigned eventId = 0) {
  std::string text = Text(view, V::IDC_DATE) + " " + Text(view, V::IDC_WORKING_AGE);
  if (eventId) text += " " + Text(view, eventId);
  const QWidget* save = view->GetDlgItem(V::IDC_SAVE);
  text += " | " + (save->isVisibleTo(view->GetForm()) ? Text(view, V::IDC_SAVE) : std::string("-"));
  return text + " | " + Text(view, V::IDC_DELETE);
}

// The user types `text` over the edit's text.
void Type(DataEntryView* view, unsigned id, const std::string& text) {
  auto* edit = view->GetDlgItemAs<QLineEdit>(id);
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// setCurrentIndex alone does not emit activated, which is a user-interaction signal, so it is
// emitted by hand for the view to react as to a user's choice.
void Pick(DataEntryView* view, unsigned id, const std::string& item) {
  auto* box = view->GetDlgItemAs<QComboBox>(id);
  ASSERT_NE(box, nullptr) << id;
  const int index = box->findText(QString::fromStdString(item));
  ASSERT_GE(index, 0) << item;
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// A missing combo box gives an empty list rather than a crash.
std::vector<std::string> Items(const DataEntryView* view, unsigned id) {
  std::vector<std::string> items;
  const auto* box = view->GetDlgItemAs<QComboBox>(id);
  for (int i = 0; box && i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

constexpr unsigned kEvent = CSchmDataEntryEvents::IDC_EVENT;

TEST(EventsEntryView, ShowsTheLatestEventAndMovesSavesAndDiscardsThroughTheButtons) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryEvents>();
  ASSERT_NE(view, nullptr);
  // Units are listed sorted, and the first one, O'Neil's, is the one shown on opening.
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"O'Neil's", "P1"}));
  EXPECT_EQ(Items(view, kEvent), (std::vector<std::string>{"B", "EF", "ES"}));
  EXPECT_EQ(Form(view, kEvent), "2/1/2021 0 B | - | Delete");  // the first unit

  Pick(view, V::IDC_UNIT, "P1");
  const std::string today = TodayText();
  // A button of 0 means no click: the first step only checks what picking P1 shows.
  const struct {
    unsigned button;
    std::string form;
  } steps[] = {
      {0, "3/5/2021 300 EF | - | Delete"},  // the latest event, by date then age
      {V::IDC_PREVIOUS, "3/5/2021 120 B | - | Delete"},
      {V::IDC_FIRST, "1/10/2021 0 B | - | Delete"},
      {V::IDC_PREVIOUS, "1/10/2021 0 B | - | Delete"},
      {V::IDC_NEXT, "3/5/2021 120 B | - | Delete"},
      // A new event is dated today at age 0 and keeps the event chosen.
      {V::IDC_NEW, today + " 0 B | Save New Data | Discard Changes"},
      // Discarding it shows the last event again.
      {V::IDC_DELETE, "3/5/2021 300 EF | - | Delete"},
      {V::IDC_NEW, today + " 0 EF | Save New Data | Discard Changes"},
      {V::IDC_NEXT, "3/5/2021 300 EF | - | Delete"},
      {V::IDC_LAST, "3/5/2021 300 EF | - | Delete"},
  };
  for (const auto& step : steps) {
    if (step.button) uitest::ClickButton(view->GetForm(), step.button);
    EXPECT_EQ(Form(view, kEvent), step.form) << step.button;
  }

  // Changing the shown event offers an update; saving it shows the first
  // event not below the saved date and age, which is the saved one.
  Type(view, V::IDC_WORKING_AGE, "310");
  // Any typed change turns the save button into Update and the delete button into Discard Changes.
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 310 EF | Update Data | Discard Changes");
  uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 310 EF | - | Delete");

  // A new event saved between two others shows itself.
  uitest::ClickButton(view->GetForm(), V::IDC_NEW);
  Type(view, V::IDC_DATE, "2/14/2021");
  Type(view, V::IDC_WORKING_AGE, "60.5");
  Pick(view, kEvent, "ES");
  uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
  // After saving, the new event dated between the others shows itself, and Next reaches the 120 B
  // event that follows it by date.
  EXPECT_EQ(Form(view, kEvent), "2/14/2021 60.5 ES | - | Delete");
  uitest::ClickButton(view->GetForm(), V::IDC_NEXT);
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 120 B | - | Delete");
  EXPECT_EQ(histtest::Rows(f.db, "SELECT WorkingAge, Event FROM Events WHERE Ident = 'P1' ORDER BY Date, WorkingAge"),
            (std::vector<std::string>{"0;B", "60.5;ES", "120;B", "310;EF"}));
  EXPECT_TRUE(f.schemes.prompter.texts().empty());
}

// Each case starts from the last event, and the prompter is cleared before Save so that only the
// refusal message is compared. A data-changed flag of 1 means the edit is still pending.
TEST(EventsEntryView, RefusesADateOrAgeThatIsNotOneAndStoresNothing) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryEvents>();
  Pick(view, V::IDC_UNIT, "P1");
  const struct {
    unsigned id;
    const char* typed;
    const char* message;
  } cases[] = {
      {V::IDC_WORKING_AGE, "120' OR 1=1", "Please enter a number."},
      {V::IDC_WORKING_AGE, " ", "Please enter a number."},
      {V::IDC_DATE, "2/30/2021", "Please enter a valid date and/or time."},
      {V::IDC_DATE, "3/5/2021#", "Please enter a valid date and/or time."},
  };
  for (const auto& c : cases) {
    uitest::ClickButton(view->GetForm(), V::IDC_LAST);
    Type(view, c.id, c.typed);
    f.schemes.prompter.clear();
    uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
    EXPECT_EQ(f.schemes.prompter.texts(), (std::vector<std::string>{c.message})) << c.typed;
    EXPECT_EQ(view->GetDataChanged(), 1) << c.typed;
  }
  // The events are exactly those of the fixture.
  EXPECT_EQ(histtest::Rows(f.db, "SELECT WorkingAge, Event FROM Events WHERE Ident = 'P1' ORDER BY Date, WorkingAge"),
            (std::vector<std::string>{"0;B", "120;B", "300;EF"}));
}

TEST(EventsEntryView, DeletingAsksFirstAndTheLastEventTakesItsUnitOffTheList) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryEvents>();
  auto& prompter = f.schemes.prompter;

  // Answering No leaves the event in place; the question names the event, unit, date and age.
  prompter.answer(sys::IDNO);
  uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
  ASSERT_EQ(prompter.texts().size(), 1u);
  EXPECT_EQ(prompter.last(), "Delete the event B of unit O'Neil's dated 2/1/2021 at working age 0?");
  EXPECT_EQ(histtest::Rows(f.db, "SELECT COUNT(*) FROM Events WHERE Ident = 'O''Neil''s'"), (std::vector<std::string>{"1"}));

  prompter.answer(sys::IDYES);
  // After O'Neil's only event is deleted, the unit leaves the list and P1, the next unit, is
  // selected and shows its latest event.
  uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
  EXPECT_EQ(histtest::Rows(f.db, "SELECT COUNT(*) FROM Events WHERE Ident = 'O''Neil''s'"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"P1"}));
  EXPECT_EQ(view->GetSelectedUnit(), "P1");
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 300 EF | - | Delete");

  // Deleting within a unit shows the next event, or the last one.
  uitest::ClickButton(view->GetForm(), V::IDC_PREVIOUS);
  prompter.answer(sys::IDYES);
  uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 300 EF | - | Delete");
  prompter.answer(sys::IDYES);
  uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
  EXPECT_EQ(Form(view, kEvent), "1/10/2021 0 B | - | Delete");
  EXPECT_EQ(histtest::Rows(f.db, "SELECT Ident, WorkingAge FROM Events"), (std::vector<std::string>{"P1;0"}));
}

TEST(EventsEntryView, ANewUnitStartsWithItsBeginningEventAndAKnownUnitGetsNoRow) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryEvents>();
  // The surrounding blanks are trimmed, while the inner quotes are kept as part of the name.
  Type(view, CSchmDataEntryEvents::IDC_NEW_UNIT, "  Pump 'A'  ");
  uitest::ClickButton(view->GetForm(), CSchmDataEntryEvents::IDC_ENTER_UNIT);
  // Entering a new unit stores its beginning event B at age 0, dated today.
  EXPECT_EQ(view->GetSelectedUnit(), "Pump 'A'");
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"O'Neil's", "P1", "Pump 'A'"}));
  EXPECT_EQ(Form(view, kEvent), TodayText() + " 0 B | - | Delete");

  // "p1" matches P1 regardless of case, so no unit or B row is added and the list selects P1 under
  // its stored spelling.
  Type(view, CSchmDataEntryEvents::IDC_NEW_UNIT, "p1");
  uitest::ClickButton(view->GetForm(), CSchmDataEntryEvents::IDC_ENTER_UNIT);
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"O'Neil's", "P1", "Pump 'A'"}));
  EXPECT_EQ(view->GetDlgItemAs<QComboBox>(V::IDC_UNIT)->currentText(), "P1");
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 300 EF | - | Delete");
  // '*' is the wildcard of LIKE in this database's SQL.
  EXPECT_EQ(histtest::Rows(f.db, "SELECT Ident, WorkingAge, Event FROM Events WHERE Ident LIKE 'P*' AND Event = 'B'"),
            (std::vector<std::string>{"P1;0;B", "P1;120;B", "Pump 'A';0;B"}));
  // Its later events are stored under its own spelling.
  EXPECT_EQ(view->GetSelectedUnit(), "P1");
  uitest::ClickButton(view->GetForm(), V::IDC_NEW);
  Type(view, V::IDC_WORKING_AGE, "400");
  uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
  EXPECT_EQ(histtest::Rows(f.db, "SELECT Ident FROM Events WHERE WorkingAge = 400"), std::vector<std::string>{"P1"});
}

// With no events there are no units, but the event choices still come from the descriptions table.
TEST(EventsEntryView, AnEmptyDatabaseGetsItsFirstUnitHere) {
  EntryFixture f;
  Exec(f.db, "DELETE FROM Events");
  auto* view = f.Open<CSchmDataEntryEvents>();
  EXPECT_TRUE(Items(view, V::IDC_UNIT).empty());
  EXPECT_EQ(Items(view, kEvent), (std::vector<std::string>{"B", "EF", "ES"}));
  Type(view, CSchmDataEntryEvents::IDC_NEW_UNIT, "P7");
  uitest::ClickButton(view->GetForm(), CSchmDataEntryEvents::IDC_ENTER_UNIT);
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"P7"}));
  EXPECT_EQ(Form(view, kEvent), TodayText() + " 0 B | - | Delete");
  // Its next event goes into the table.
  uitest::ClickButton(view->GetForm(), V::IDC_NEW);
  Type(view, V::IDC_WORKING_AGE, "40");
  Pick(view, kEvent, "EF");
  uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
  EXPECT_EQ(histtest::Rows(f.db, "SELECT Ident, WorkingAge, Event FROM Events ORDER BY WorkingAge"),
            (std::vector<std::string>{"P7;0;B", "P7;40;EF"}));
}

// One message tells that the descriptions table is empty, and the form still shows age 0.
TEST(EventsEntryView, WithoutEventDescriptionsTheViewSaysSoAndStillOpens) {
  EntryFixture f;
  Exec(f.db, "DELETE FROM EventsDescription");
  auto* view = f.Open<CSchmDataEntryEvents>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(f.schemes.prompter.texts(), (std::vector<std::string>{"There is no event in the 'EventsDescription' table."}));
  EXPECT_EQ(Text(view, V::IDC_WORKING_AGE), "0");
}

// Each switch button opens a new view of the other kind, so the events view found afterwards is a
// second one. Closing the inspections view leaves both events views open.
TEST(DataEntryViews, EachOpensTheOtherAndCloseEndsOnlyItsOwnFrame) {
  EntryFixture f;
  auto* events = f.Open<CSchmDataEntryEvents>();
  uitest::ClickButton(events->GetForm(), CSchmDataEntryEvents::IDC_INSPECTIONS);
  auto* inspections = f.schemes.Last<CSchmDataEntryInsp>();
  ASSERT_NE(inspections, nullptr);
  uitest::ClickButton(inspections->GetForm(), CSchmDataEntryInsp::IDC_EVENTS);
  ASSERT_NE(f.schemes.Last<CSchmDataEntryEvents>(), nullptr);
  EXPECT_NE(f.schemes.Last<CSchmDataEntryEvents>(), events);
  uitest::ClickButton(inspections->GetForm(), V::IDC_CLOSE);
  uitest::FlushDeletes();
  EXPECT_EQ(f.schemes.model.GetViews().size(), 2u);
  for (const ui::View* view : f.schemes.model.GetViews()) EXPECT_NE(dynamic_cast<const CSchmDataEntryEvents*>(view), nullptr);
}

// The records are expected to be open and still at 120 B afterwards, since Next then reaches 300
// EF.
TEST(EventsEntryView, TheDecisionCommandLeavesTheShownEventWhereItWas) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryEvents>();
  Pick(view, V::IDC_UNIT, "P1");
  uitest::ClickButton(view->GetForm(), V::IDC_PREVIOUS);
  // Without a decision model there is no report; the rows come back at
  // the event shown.
  view->OnButtDecision();
  EXPECT_TRUE(view->GetRecords()->IsOpen());
  uitest::ClickButton(view->GetForm(), V::IDC_NEXT);
  EXPECT_EQ(Form(view, kEvent), "3/5/2021 300 EF | - | Delete");
}

// The value edits of the inspections view.
QLineEdit* ValueEdit(DataEntryView* view, int row) {
  return view->GetDlgItemAs<QLineEdit>(CSchmDataEntryInsp::IDC_VALUE_FIRST + row);
}

TEST(InspectionsEntryView, SevenReadingsOfANewRowPageThroughFiveRowsAndAreAllStored) {
  EntryFixture f({"C1", "C2", "C3", "C4", "C5", "C6", "C7"});
  auto* view = f.Open<CSchmDataEntryInsp>();
  ASSERT_NE(view, nullptr);
  // P1 has no inspections: a new row of today at age 0 with zeros.
  Pick(view, V::IDC_UNIT, "P1");
  // P1 has no inspections, so a new row is shown, yet the buttons read as for a stored row until
  // something is typed.
  EXPECT_EQ(Form(view), TodayText() + " 0 | - | Delete");
  EXPECT_EQ(ValueEdit(view, 0)->text(), "0");

  Type(view, V::IDC_DATE, "4/1/2021");
  EXPECT_EQ(Form(view), "4/1/2021 0 | Save New Data | Discard Changes");
  Type(view, V::IDC_WORKING_AGE, "250");
  for (int covariate = 0; covariate < 7; ++covariate) {
    // The list scrolls as Return moves down, so the edit row is the covariate's index minus the
    // top row. For example, C7 (index 6) with top row 2 is edit row 4.
    const int row = covariate - view->GetValueList()->GetTopRow();
    Type(view, CSchmDataEntryInsp::IDC_VALUE_FIRST + row, std::to_string(covariate + 1) + ".5");
    QTest::keyClick(ValueEdit(view, row), Qt::Key_Return);  // on to the next covariate
  }
  // Five rows show at a time, so after seven covariates the top row is 2.
  EXPECT_EQ(view->GetValueList()->GetTopRow(), 2);  // C3 to C7 show
  uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
  EXPECT_EQ(Form(view), "4/1/2021 250 | - | Delete");
  // All seven readings are stored, including the two scrolled out of view.
  EXPECT_EQ(histtest::Rows(f.db, "SELECT Ident, WorkingAge, C1, C2, C3, C4, C5, C6, C7 FROM Inspections"),
            (std::vector<std::string>{"P1;250;1.5;2.5;3.5;4.5;5.5;6.5;7.5"}));
}

TEST(InspectionsEntryView, RefusesAgesOutsideTheRangeAndReadingsThatAreNotNumbers) {
  EntryFixture f;
  auto* view = f.Open<CSchmDataEntryInsp>();
  Pick(view, V::IDC_UNIT, "P1");
  const struct {
    const char* age;
    const char* reading;
    const char* message;
  } cases[] = {
      {"1000001", "1", "Please enter a number between 0 and 1000000."},
      {"-1", "1", "Please enter a number between 0 and 1000000."},
      {"10", "1.5x", "Value '1.5x' for 'Fe' is not valid."},
  };
  for (const auto& c : cases) {
    Type(view, V::IDC_WORKING_AGE, c.age);
    Type(view, CSchmDataEntryInsp::IDC_VALUE_FIRST, c.reading);
    f.schemes.prompter.clear();
    uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
    EXPECT_EQ(f.schemes.prompter.texts(), (std::vector<std::string>{c.message})) << c.age;
    EXPECT_EQ(view->GetDataChanged(), 1);
  }
  // None of the refused saves left a row.
  EXPECT_EQ(histtest::Rows(f.db, "SELECT COUNT(*) FROM Inspections"), (std::vector<std::string>{"0"}));
}

TEST(InspectionsEntryView, DeletingTheLastInspectionOfAUnitKeepsTheUnit) {
  EntryFixture f;
  // O'Neil's is given one inspection with Fe 1.5 and Cu 2.5, so it is the first unit shown.
  Exec(f.db, sys::strprintf("INSERT INTO Inspections VALUES ('O''Neil''s', %.17g, 50, 1.5, 2.5)", Day(2, 10)));
  auto* view = f.Open<CSchmDataEntryInsp>();
  EXPECT_EQ(Form(view), "2/10/2021 50 | - | Delete");
  EXPECT_EQ(ValueEdit(view, 1)->text(), "2.5");
  f.schemes.prompter.answer(sys::IDYES);
  uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
  EXPECT_EQ(f.schemes.prompter.texts(),
            (std::vector<std::string>{"Delete the readings of unit O'Neil's dated 2/10/2021 at working age 50?"}));
  // Deleting the unit's last inspection keeps O'Neil's on the list and selected, and shows a new
  // row of today.
  EXPECT_EQ(Items(view, V::IDC_UNIT), (std::vector<std::string>{"O'Neil's", "P1"}));
  EXPECT_EQ(view->GetSelectedUnit(), "O'Neil's");
  EXPECT_EQ(Form(view), TodayText() + " 0 | - | Delete");
  EXPECT_EQ(histtest::Rows(f.db, "SELECT COUNT(*) FROM Inspections"), (std::vector<std::string>{"0"}));
}


// Another program changes the inspection the form shows: saving a changed
// reading over it, or deleting it, is refused as the grid refuses such an
// edit, nothing is written, and Discard Changes then shows the row as the
// file holds it.
TEST(InspectionsEntryView, ASaveOrDeleteOfAnInspectionChangedElsewhereIsRefused) {
  const std::string replaced = "Could not update; another user changed the record.";
  // The table lists each outside change with its expected message, what P1's rows hold afterwards
  // and the form after Discard Changes, and each one is run both with a save and with a delete.
  const struct {
    const char* what;
    std::vector<std::string> elsewhere;  // the other program's statements
    std::string message;
    std::vector<std::string> stored;  // P1's inspections afterwards
    std::string discarded;            // the form after Discard Changes ("": not tried)
  } cases[] = {
      // The new inspection takes the deleted one's row key.
      {"replaced",
       {"DELETE FROM Inspections WHERE WorkingAge = 90",
        sys::strprintf("INSERT INTO Inspections VALUES ('P1', %.17g, 95, 7, 8)", Day(2, 25))},
       replaced, {"50;1.5;2.5", "95;7;8"}, "2/25/2021 95 7"},
      {"changed", {"UPDATE Inspections SET Cu = 4 WHERE WorkingAge = 90"}, replaced, {"50;1.5;2.5", "90;3.5;4"},
       "2/20/2021 90 3.5"},
      {"deleted", {"DELETE FROM Inspections WHERE WorkingAge = 90"}, "Record is deleted.", {"50;1.5;2.5"}, ""},
  };
  for (const auto& c : cases)
    for (const bool save : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (save ? ", save" : ", delete"));
      EntryFixture f;
      Exec(f.db, sys::strprintf("INSERT INTO Inspections VALUES ('P1', %.17g, 50, 1.5, 2.5), ('P1', %.17g, 90, 3.5, 4.5)",
                                Day(2, 1), Day(2, 20)));
      // The highest rowid before the outside change. In the replaced case, the new row must take
      // this rowid, so the view cannot detect the change by the row key alone.
      const std::string before = histtest::Rows(f.db, "SELECT MAX(rowid) FROM Inspections").at(0);
      auto* view = f.Open<CSchmDataEntryInsp>();
      Pick(view, V::IDC_UNIT, "P1");
      ASSERT_EQ(Form(view) + " " + ValueEdit(view, 0)->text().toStdString(), "2/20/2021 90 | - | Delete 3.5");

      // The other connection is closed before the view acts, so its changes are in the file when
      // Save or Delete runs.
      dao::Database other;
      other.Open(f.db.GetDaoDatabase()->GetName());
      for (const std::string& statement : c.elsewhere) other.Execute(statement);
      other.Close();
      if (std::string(c.what) == "replaced") {
        ASSERT_EQ(histtest::Rows(f.db, "SELECT rowid FROM Inspections WHERE WorkingAge = 95").at(0), before);
      }

      f.schemes.prompter.clear();
      if (save) {
        Type(view, CSchmDataEntryInsp::IDC_VALUE_FIRST, "9");
        uitest::ClickButton(view->GetForm(), V::IDC_SAVE);
        // A refused save prompts only the message and leaves the edit pending.
        EXPECT_EQ(f.schemes.prompter.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(view->GetDataChanged(), 1);
      } else {
        f.schemes.prompter.answer(sys::IDYES);
        uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
        // The delete question is still asked, and the refusal follows it.
        EXPECT_EQ(f.schemes.prompter.texts(),
                  (std::vector<std::string>{"Delete the readings of unit P1 dated 2/20/2021 at working age 90?", c.message}));
      }
      // Neither the typed 9 nor the delete reached the table: the rows are as the other program
      // left them.
      EXPECT_EQ(histtest::Rows(f.db, "SELECT WorkingAge, Fe, Cu FROM Inspections ORDER BY Date"), c.stored);
      // Discard Changes is tried only after a save, and not when the row no longer exists.
      if (!save || c.discarded.empty()) continue;
      f.schemes.prompter.clear();
      // With data changed, the delete button is Discard Changes. It asks nothing and rereads the
      // row as the file now holds it.
      uitest::ClickButton(view->GetForm(), V::IDC_DELETE);
      EXPECT_EQ(Text(view, V::IDC_DATE) + " " + Text(view, V::IDC_WORKING_AGE) + " " +
                    ValueEdit(view, 0)->text().toStdString(),
                c.discarded);
      EXPECT_EQ(view->GetDataChanged(), 0);
      EXPECT_TRUE(f.schemes.prompter.texts().empty());
    }
}

}  // namespace
