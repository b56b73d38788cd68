/*
 * Drives a shown RecSheetCtrl end to end against real database files in the temp folder. Each test
 * builds a file with NewDatabase and loads it through Grid. It then presses keys or calls the
 * control's methods. It checks three things: the notifications that Recorder collects as text, the
 * prompts that the scripted prompter captures, and what a separate connection reads back through
 * Stored or StoredRows. Those reads first run pending events, so work the control leaves to the
 * event loop is finished before the file is checked.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Resources.h"
#include "recsheet/RecSheetCtrl.h"
#include "recsheet/RecSheetDataBar.h"
#include "recsheet/RecSheetGrid.h"

namespace {

using Events = std::vector<std::string>;

// The counter gives each call a new file name within the run, so no two tests share a file. The
// statements run in order on a connection that is closed before the path is returned.
std::string NewDatabase(const std::vector<std::string>& statements) {
  static int counter = 0;
  const std::string path = sys::TempFolder() + "/grid" + std::to_string(++counter) + ".dbq";
  dao::Database db;
  db.Create(path);
  for (const std::string& s : statements) db.Execute(s);
  db.Close();
  return path;
}

// Units: a counter, a text, a double, a single, a date; four rows, the
// last with Nulls.
std::string UnitsDatabase() {
  // The tests rely on the counter giving Ids 1 to 4 in insert order. Only Ident is given for
  // 'seal', so its Age, Ratio and Checked are Null.
  return NewDatabase({"CREATE TABLE Units (Id COUNTER, Ident TEXT(10), Age DOUBLE, Ratio SINGLE, Checked DATETIME)",
                      "INSERT INTO Units (Ident, Age, Ratio, Checked) VALUES ('pump', 10.5, 0.5, #1/2/2001#)",
                      "INSERT INTO Units (Ident, Age, Ratio, Checked) VALUES ('fan', 20, 1, #2/3/2002#)",
                      "INSERT INTO Units (Ident, Age, Ratio, Checked) VALUES ('valve', 30, 2, #3/4/2003#)",
                      "INSERT INTO Units (Ident) VALUES ('seal')"});
}

// Records the notifications as text.
struct Recorder : RecSheetCtrlEvents {
  Events seen;
  // Row and column changes are recorded as "row old>new", for example "row 0>3".
  void RowChanged(std::int32_t o, std::int32_t n) override { Add("row", o, n); }
  void ColChanged(std::int16_t o, std::int16_t n) override { Add("col", o, n); }
  void HeadClicked(std::int16_t i) override { seen.push_back("head " + std::to_string(i)); }
  void DataUpdated() override { seen.push_back("updated"); }
  void Error(const std::string& text, std::int32_t number) override {
    seen.push_back("error " + std::to_string(number) + " " + text);
  }
  void Add(const char* what, long o, long n) {
    seen.push_back(std::string(what) + " " + std::to_string(o) + ">" + std::to_string(n));
  }
};

// A shown control with the template defaults (all four Booleans True).
struct Grid {
  // ReadProperties with an empty bag gives the template defaults. The sink is set before the load,
  // so load notifications are recorded. SetSQL after SetDBName is what loads, as the second test
  // shows. The owner is shown and sized so that column sizing has a real width.
  explicit Grid(const std::string& path, const std::string& sql = "SELECT * FROM Units ORDER BY Id") {
    ctrl = new RecSheetCtrl(&owner);
    ctrl->ReadProperties({});
    ctrl->SetEventSink(&events);
    owner.resize(600, 300);
    ctrl->resize(600, 300);
    owner.show();
    ctrl->SetDBName(path);
    ctrl->SetSQL(sql);
  }
  RecSheetGrid* grid() const { return ctrl->Grid(); }
  QModelIndex Current() const { return grid()->currentIndex(); }
  void Select(int row, int column) { grid()->setCurrentIndex(grid()->model()->index(row, column)); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    // A press goes to the open cell editor when there is one, so the rules that apply inside an
    // editor are the ones tested.
    QWidget* target = grid()->Editor() ? static_cast<QWidget*>(grid()->Editor()) : grid();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  // Opens the current cell's editor with `text` in it.
  QLineEdit* Type(const std::string& text) {
    // On a locked cell no editor opens and Type returns null; the tests that depend on the editor
    // assert it is non-null.
    grid()->edit(Current());
    QLineEdit* editor = grid()->Editor();
    if (editor) editor->setText(QString::fromStdString(text));
    return editor;
  }
  std::pair<int, int> Cell() const { return {Current().row(), Current().column()}; }

  QWidget owner;
  RecSheetCtrl* ctrl;
  Recorder events;
  sys::ScriptedPrompter prompts;
  // Declared after prompts, so it is built after the scripted prompter and destroyed before it;
  // prompts raised during the Grid's life are captured there.
  sys::ScopedPrompter scoped{prompts};
};

// The committed value of one cell, read through another connection.
std::string Stored(const std::string& path, const std::string& sql, const std::string& field) {
  QCoreApplication::processEvents();  // what waits for the event loop happens first
  dao::Database db;
  db.Open(path);
  auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  if (rs->IsEOF()) return "<none>";
  const dao::Variant v = rs->GetFieldValue(field);
  return v.IsNull() ? "<null>" : v.AsString();
}

long StoredCount(const std::string& path) {
  return std::stol(Stored(path, "SELECT Count(*) AS N FROM Units", "N"));
}

TEST(RecSheetCtrl, PropertiesCoupleAndPersistWithTheirDefaults) {
  RecSheetCtrl bare;
  // A control that has read no properties starts with all four off. Turning Insert on also turns
  // Edit on, and turning Edit off also turns Insert off.
  EXPECT_FALSE(bare.GetAutoColumnSize() || bare.GetAllowEdit() || bare.GetAllowInsert() || bare.GetAllowDelete());
  bare.SetAllowInsert(true);
  EXPECT_TRUE(bare.GetAllowEdit());
  bare.SetAllowEdit(false);
  EXPECT_FALSE(bare.GetAllowInsert());

  // Each case pairs a stored bag with the expected Edit, Insert and Delete. Properties missing
  // from the bag take their default, which is why Delete stays on in the last case.
  const struct {
    RecSheetCtrl::PropertyBag stored;
    bool edit, insert, del;
  } cases[] = {
      {{}, true, true, true},
      {{{"AllowInsert", "0"}, {"AllowDelete", "0"}}, true, false, false},
      {{{"AllowEdit", "0"}, {"AllowInsert", "-1"}}, true, true, true},  // read in order: Insert turns Edit back on
      {{{"AllowEdit", "False"}, {"AllowInsert", "0"}}, false, false, true},
  };
  for (const auto& c : cases) {
    RecSheetCtrl ctrl;
    ctrl.ReadProperties(c.stored);
    EXPECT_TRUE(ctrl.GetAutoColumnSize());
    EXPECT_EQ(ctrl.GetAllowEdit(), c.edit);
    EXPECT_EQ(ctrl.GetAllowInsert(), c.insert);
    EXPECT_EQ(ctrl.GetAllowDelete(), c.del);
    RecSheetCtrl copy;
    // Writing and reading back must give the same bag, including properties that came from
    // defaults.
    copy.ReadProperties(ctrl.WriteProperties());
    EXPECT_EQ(copy.WriteProperties(), ctrl.WriteProperties());
  }
}

// Setting SQL before DBName does not load, and neither does setting DBName afterwards. Only SetSQL
// while a database name is set loads. Field access before that throws.
TEST(RecSheetCtrl, LoadsOnlyWhenSQLIsWrittenWithADatabaseName) {
  const std::string path = UnitsDatabase();
  RecSheetCtrl ctrl;
  ctrl.SetSQL("SELECT * FROM Units");
  EXPECT_FALSE(ctrl.IsLoaded());
  ctrl.SetDBName(path);
  EXPECT_FALSE(ctrl.IsLoaded());
  EXPECT_THROW(ctrl.GetFieldCount(), dao::Exception);
  ctrl.SetSQL("SELECT * FROM Units");
  EXPECT_TRUE(ctrl.IsLoaded());
  EXPECT_EQ(ctrl.GetRowCount(), 4);
}

TEST(RecSheetCtrl, ShowsTheRowsWithTheirCountAndFields) {
  Grid g(UnitsDatabase());
  EXPECT_EQ(g.ctrl->GetRowCount(), 4);
  EXPECT_EQ(g.ctrl->GetCaption(), "1 / 4");
  EXPECT_EQ(g.ctrl->GetCurrentRow(), 0);
  EXPECT_EQ(g.ctrl->GetFieldCount(), 5);
  const struct {
    std::int16_t index;
    const char* name;
    const char* value;
  } fields[] = {{-1, "", ""}, {1, "Ident", "pump"}, {2, "Age", "10.5"}, {4, "Checked", "1/2/2001"}, {5, "", ""}};
  for (const auto& f : fields) {
    EXPECT_EQ(g.ctrl->GetFieldName(f.index), f.name) << f.index;
    EXPECT_EQ(g.ctrl->GetFieldValue(f.index), f.value) << f.index;
  }
  EXPECT_EQ(g.ctrl->GetFieldValueByName("IDENT"), "pump");
  // Returns the number of the dao::Exception the call throws, or 0 when it throws nothing.
  const auto numberOf = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const dao::Exception& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(numberOf([&] { g.ctrl->GetFieldValueByName("Nowhere"); }), dao::kErrItemNotFound);
  // false goes to the last row, 'seal', as the recorded "row 0>3" shows; its Null Age then makes
  // GetFieldValue throw.
  g.ctrl->MoveToFirstORLast(false);
  EXPECT_EQ(numberOf([&] { g.ctrl->GetFieldValue(2); }), dao::kErrInvalidUseOfNull);
  // No load event reached the host.
  EXPECT_EQ(g.events.seen, (Events{"row 0>3"}));
  EXPECT_TRUE(g.prompts.shown().empty());
}

TEST(RecSheetCtrl, LocksCountersAndEverythingWithoutAllowEdit) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  // Reads the editable flag from row 0 of the given column.
  const auto editable = [&](int column) { return bool(g.grid()->model()->flags(g.grid()->model()->index(0, column)) & Qt::ItemIsEditable); };
  EXPECT_FALSE(editable(0));  // the counter
  EXPECT_TRUE(editable(1));
  g.ctrl->SetAllowEdit(false);
  EXPECT_TRUE(editable(1));  // locks follow at the next load
  g.ctrl->SetSQL(g.ctrl->GetSQL());
  for (int c = 0; c < 5; ++c) EXPECT_FALSE(editable(c)) << c;
  // A statement that cannot be changed locks every column too.
  g.ctrl->SetAllowEdit(true);
  // A grouped statement cannot be changed, so every column is locked. The 4 rows are the four
  // groups, with no new-row line after them.
  g.ctrl->SetSQL("SELECT Ident, Count(*) AS N FROM Units GROUP BY Ident");
  EXPECT_FALSE(editable(0));
  EXPECT_EQ(g.grid()->model()->rowCount(), 4);  // and shows no new-row line
}

TEST(RecSheetCtrl, BinaryColumnsShowNoTextAndAreLocked) {
  const std::string path = NewDatabase({"CREATE TABLE Blobs (Name TEXT(10), Data LONGBINARY)"});
  {
    dao::Database db;
    db.Open(path);
    auto rs = db.OpenRecordset("Blobs", dao::dbOpenDynaset);
    rs->AddNew();
    rs->SetFieldValue("Name", dao::Variant("raw"));
    // An arbitrary binary value is written through a dynaset, because the statements above make
    // only the table.
    rs->SetFieldValue("Data", dao::Variant(std::vector<std::uint8_t>{0, 1, 2, 'x'}));
    rs->Update();
  }
  Grid g(path, "SELECT * FROM Blobs");
  const QModelIndex data = g.grid()->model()->index(0, 1);
  // The binary cell shows no text and is locked, while the text column of the same row stays
  // editable.
  EXPECT_EQ(data.data().toString(), "");
  EXPECT_FALSE(g.grid()->model()->flags(data) & Qt::ItemIsEditable);
  EXPECT_TRUE(g.grid()->model()->flags(data.siblingAtColumn(0)) & Qt::ItemIsEditable);
}

TEST(RecSheetCtrl, AnEmptyResultShowsZeroOfZero) {
  Grid g(UnitsDatabase(), "SELECT * FROM Units WHERE Ident = 'none'");
  EXPECT_EQ(g.ctrl->GetRowCount(), 0);
  EXPECT_EQ(g.ctrl->GetCaption(), "0 / 0");
  EXPECT_EQ(g.grid()->model()->rowCount(), 1);  // the new-row line only
}

TEST(RecSheetCtrl, AFailedLoadRaisesErrorAndTheNextLoadStartsAfresh) {
  const std::string path = UnitsDatabase();
  Grid g(path, "SELECT * FROM Nowhere");
  // Only the error's number is checked here, not its message, and no prompt is shown for a failed
  // load.
  ASSERT_EQ(g.events.seen.size(), 1u);
  EXPECT_EQ(g.events.seen[0].rfind("error 3078 ", 0), 0u) << g.events.seen[0];
  EXPECT_TRUE(g.prompts.shown().empty());
  EXPECT_FALSE(g.ctrl->IsLoaded());
  // A database path that does not exist gives another error on the next load.
  g.ctrl->SetDBName(path + ".missing");
  g.ctrl->SetSQL("SELECT * FROM Units");
  EXPECT_EQ(g.events.seen.back().rfind("error 3024 ", 0), 0u) << g.events.seen.back();

  // After two failed loads, a good one loads normally: moves notify and the columns are sized.
  g.ctrl->SetDBName(path);
  g.ctrl->SetSQL("SELECT * FROM Units ORDER BY Id");
  g.events.seen.clear();
  g.ctrl->MoveNRecords(2);
  EXPECT_EQ(g.events.seen, (Events{"row 0>2"}));
  // Sizing works again: the columns are measured and widened to fill the grid.
  int total = 0;
  for (int c = 0; c < 5; ++c) total += g.ctrl->GetColumnWidth(c);
  const double room = g.grid()->width() - 2.3 * g.grid()->RowHeight();
  EXPECT_NEAR(total, room, 5);
}

TEST(RecSheetCtrl, ColumnsAreSizedToTheirCaptionsAndValues) {
  const std::string path = NewDatabase({"CREATE TABLE T (N DOUBLE, Description TEXT(80))",
                                        "INSERT INTO T (Description) VALUES ('a rather long description of a unit')",
                                        "INSERT INTO T (Description) VALUES ('short')"});
  Grid g(path, "SELECT * FROM T");
  // A grid too narrow to widen anything shows the measured widths.
  g.ctrl->resize(60, 200);
  const QFontMetrics heading(g.grid()->horizontalHeader()->font());
  const QFontMetrics body(g.grid()->font());
  const int rowHeight = g.grid()->RowHeight();
  // N holds only Nulls, so its heading sets its width. For Description the longest value is wider
  // than the heading and sets the width. Both add one row height.
  EXPECT_EQ(g.ctrl->GetColumnWidth(0), heading.horizontalAdvance("N") + rowHeight);  // only Nulls
  EXPECT_EQ(g.ctrl->GetColumnWidth(1), body.horizontalAdvance("a rather long description of a unit") + rowHeight);
  // A wide grid widens them, to twice the measured widths at most.
  const int measured = g.ctrl->GetColumnWidth(0) + g.ctrl->GetColumnWidth(1);
  g.ctrl->resize(4000, 200);
  // Widening stops at twice the measured widths, even though 4000 pixels leave room for more.
  EXPECT_NEAR(g.ctrl->GetColumnWidth(0) + g.ctrl->GetColumnWidth(1), 2 * measured, 2);
  // Without AutoColumnSize nothing is adjusted.
  g.ctrl->SetAutoColumnSize(false);
  g.ctrl->resize(60, 200);
  // With AutoColumnSize off, shrinking the control keeps the widened widths.
  EXPECT_NEAR(g.ctrl->GetColumnWidth(0) + g.ctrl->GetColumnWidth(1), 2 * measured, 2);
}

TEST(RecSheetCtrl, FindsAndMovesStayWhereNothingMatches) {
  Grid g(UnitsDatabase());
  g.Select(1, 3);
  g.events.seen.clear();
  // Traced from row 1: Age > 15 first matches fan (row 1), then valve (row 2), then nothing. The
  // last 'p*' is pump (row 0), and no 'seal' lies before it. Moving 0 stays. Moving 3 reaches row
  // 3. Moving 1 and moving -5 would leave the rows, so both fail and stay. Moving -2 reaches row
  // 1.
  const struct {
    std::function<bool()> call;
    bool answer;
    int row;
  } steps[] = {
      {[&] { return g.ctrl->FindFirst("Age > 15"); }, true, 1},
      {[&] { return g.ctrl->FindNext("Age > 15"); }, true, 2},
      {[&] { return g.ctrl->FindNext("Age > 15"); }, false, 2},
      {[&] { return g.ctrl->FindLast("Ident LIKE 'p*'"); }, true, 0},
      {[&] { return g.ctrl->FindPrevious("Ident = 'seal'"); }, false, 0},
      {[&] { return g.ctrl->MoveNRecords(0); }, true, 0},
      {[&] { return g.ctrl->MoveNRecords(3); }, true, 3},
      {[&] { return g.ctrl->MoveNRecords(1); }, false, 3},
      {[&] { return g.ctrl->MoveNRecords(-5); }, false, 3},
      {[&] { return g.ctrl->MoveNRecords(-2); }, true, 1},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(s.call(), s.answer);
    EXPECT_EQ(g.Cell(), std::make_pair(s.row, 0));
    EXPECT_EQ(g.ctrl->GetCurrentRow(), s.row);
  }
  // FindFirst lands on row 1, which is already current, so it only moves the column. Failed finds
  // and moves notify nothing.
  EXPECT_EQ(g.events.seen, (Events{"col 3>0", "row 1>2", "row 2>0", "row 0>3", "row 3>1"}));
  g.ctrl->MoveToFirstORLast(false);
  EXPECT_EQ(g.ctrl->GetCaption(), "4 / 4");
  // An incomplete criterion throws instead of answering false.
  EXPECT_THROW(g.ctrl->FindFirst("Age >"), dao::Exception);
}

TEST(RecSheetCtrl, DownStartsANewRowOnlyWhereRowsMayBeAdded) {
  for (const bool insert : {false, true}) {
    Grid g(UnitsDatabase());
    g.ctrl->SetAllowInsert(insert);
    g.Select(3, 1);
    g.events.seen.clear();
    g.Key(Qt::Key_Down);
    // With Insert allowed, Down from the last row goes to the new-row line. The line reports row
    // -1 and the caption "New Record".
    EXPECT_EQ(g.ctrl->GetCurrentRow(), insert ? -1 : 3);
    EXPECT_EQ(g.ctrl->GetCaption(), insert ? "New Record" : "4 / 4");
    EXPECT_EQ(g.events.seen, insert ? Events{"row 3>-1"} : Events{});
    if (!insert) continue;
    // Up from the new-row line goes back to the last row.
    g.Key(Qt::Key_Up);
    // Up returns to the last row in the column the press started from.
    EXPECT_EQ(g.Cell(), std::make_pair(3, 1));
  }
}

TEST(RecSheetCtrl, KeysMoveCellsRowsAndTheCaretOnce) {
  Grid g(UnitsDatabase());
  g.Select(1, 1);
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::pair<int, int> cell;
  } steps[] = {
      {Qt::Key_Right, {}, {1, 2}},  {Qt::Key_Left, {}, {1, 1}},
      {Qt::Key_Down, {}, {2, 1}},   {Qt::Key_Up, {}, {1, 1}},
      {Qt::Key_End, Qt::ShiftModifier, {1, 4}},  {Qt::Key_Tab, {}, {2, 0}},
      {Qt::Key_Home, {}, {2, 0}},  {Qt::Key_End, Qt::ControlModifier, {3, 0}},
      {Qt::Key_Home, Qt::ControlModifier, {0, 0}}, {Qt::Key_Left, {}, {0, 0}},
      {Qt::Key_Up, {}, {0, 0}},  {Qt::Key_Backtab, {}, {0, 0}},
  };
  for (const auto& s : steps) {
    g.Key(s.key, s.modifiers);
    EXPECT_EQ(g.Cell(), s.cell) << s.key;
  }
}

TEST(RecSheetCtrl, RightAndLeftInAnEditorMoveTheCaretBeforeTheCell) {
  Grid g(UnitsDatabase());
  g.Select(0, 1);
  QLineEdit* editor = g.Type("abc");
  ASSERT_NE(editor, nullptr);
  // With the caret inside the text, Right moves the caret and not the cell.
  editor->setCursorPosition(1);
  g.Key(Qt::Key_Right);
  EXPECT_EQ(editor->cursorPosition(), 2);
  editor->setSelection(0, 2);
  g.Key(Qt::Key_Right);  // clears the selection first
  EXPECT_FALSE(editor->hasSelectedText());
  EXPECT_EQ(g.Cell(), std::make_pair(0, 1));
  editor->setCursorPosition(3);
  // With the caret at the end of the text, Right leaves the cell and closes its editor.
  g.Key(Qt::Key_Right);
  EXPECT_EQ(g.Cell(), std::make_pair(0, 2));
  EXPECT_EQ(g.grid()->Editor(), nullptr);

  editor = g.Type("12");
  editor->setCursorPosition(1);
  g.Key(Qt::Key_Left);
  EXPECT_EQ(editor->cursorPosition(), 0);
  // At the start of the text, the second Left leaves the cell for the previous column.
  g.Key(Qt::Key_Left);
  EXPECT_EQ(g.Cell(), std::make_pair(0, 1));
  // The two edits are still pending on the row.
  EXPECT_EQ(g.ctrl->GetFieldValue(1), "pump");
}

TEST(RecSheetCtrl, AnEditedRowIsWrittenWhenItIsLeft) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  g.Select(1, 1);
  g.events.seen.clear();
  g.Type("blower");
  // Tab keeps the edit pending on the row; moving between columns of one row writes nothing.
  g.Key(Qt::Key_Tab);
  g.Type("21.5");
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 2", "Ident"), "fan");
  g.Key(Qt::Key_Down);
  // The column change comes from Tab. The write is reported before the row change, and only on
  // Down.
  EXPECT_EQ(g.events.seen, (Events{"col 1>2", "updated", "row 1>2"}));
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 2", "Ident"), "blower");
  EXPECT_EQ(Stored(path, "SELECT Age FROM Units WHERE Id = 2", "Age"), "21.5");
  // Escape drops a row's edits.
  g.Type("gone");
  // Return keeps "gone" pending, Escape drops the row's edits, and Down then leaves the row with
  // nothing to write.
  g.Key(Qt::Key_Return);
  g.Key(Qt::Key_Escape);
  g.Key(Qt::Key_Down);
  EXPECT_EQ(Stored(path, "SELECT Age FROM Units WHERE Id = 3", "Age"), "30");
}

// A shown control reads its rows again once another connection has
// changed the file, on the same row and column and without announcing a
// row change; a row with edits waiting is never read over.
TEST(RecSheetCtrl, AShownGridFollowsOtherConnectionsWritesAndKeepsItsPlace) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  g.Select(2, 1);
  g.events.seen.clear();
  const auto write = [&](const std::string& sql) {
    dao::Database other;
    other.Open(path);
    other.Execute(sql);
  };
  write("UPDATE Units SET Age = 31 WHERE Ident = 'valve'");
  write("INSERT INTO Units (Ident) VALUES ('gasket')");
  // Straight after the outside writes, the grid still shows its old rows.
  EXPECT_EQ(g.ctrl->GetRowCount(), 4);
  // It looks every second.
  const auto rowsBecome = [&](int rows) {
    // Polls in 50 ms steps for up to 5 seconds.
    for (int waited = 0; waited < 5000 && g.ctrl->GetRowCount() != rows; waited += 50) QTest::qWait(50);
    return g.ctrl->GetRowCount() == rows;
  };
  EXPECT_TRUE(rowsBecome(5));
  // With ORDER BY Id, 'gasket' comes last, so the current row 2 still holds 'valve'.
  EXPECT_EQ(g.Cell(), std::make_pair(2, 1));
  EXPECT_EQ(g.ctrl->GetFieldValue(2), "31");
  EXPECT_EQ(g.ctrl->GetCaption(), "3 / 5");
  EXPECT_TRUE(g.events.seen.empty()) << g.events.seen.front();
  // Edits waiting in a row keep the rows as they are.
  g.Type("tap");
  g.Key(Qt::Key_Return);
  write("DELETE FROM Units WHERE Ident = 'gasket'");
  // The wait is longer than one look of the grid, yet the deleted row stays, because row 2 has
  // edits pending; Refresh also declines.
  QTest::qWait(1500);
  EXPECT_EQ(g.ctrl->GetRowCount(), 5);
  EXPECT_FALSE(g.ctrl->Refresh());
  // Leaving the row writes 'tap' over 'valve', and reading the rows again then picks up the
  // deletion.
  g.Key(Qt::Key_Up);
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Age = 31", "Ident"), "tap");
  EXPECT_TRUE(rowsBecome(4));
}

// Runs Jet statements through a connection of its own, as another program would.
void WriteElsewhere(const std::string& path, const std::vector<std::string>& statements) {
  dao::Database other;
  other.Open(path);
  for (const std::string& s : statements) other.Execute(s);
}

std::vector<std::string> StoredRows(const std::string& path, const std::string& sql) {
  QCoreApplication::processEvents();
  dao::Database db;
  db.Open(path);
  std::vector<std::string> rows;
  for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    // Each row becomes its field texts joined by single spaces, for example "U2 22".
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? " " : "") + rs->GetFieldValue(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

// A row is written only while it is the row the grid read: a row that
// another connection deleted and replaced (SQLite gives the new row the
// old key), or a table rebuilt under the grid, refuses the edit, and the
// grid shows the rows as they are now.
TEST(RecSheetCtrl, AnEditOfARowChangedElsewhereIsRefused) {
  const struct {
    const char* name;
    int row;
    std::vector<std::string> elsewhere;
    std::vector<std::string> after;
  } cases[] = {
      {"last row replaced", 2,
       {"DELETE FROM Readings WHERE Ident = 'U3'", "INSERT INTO Readings (Ident, Iron) VALUES ('U9', 9)"},
       {"U1 1", "U2 2", "U9 9"}},
      {"table rebuilt", 0,
       {"DROP TABLE Readings", "CREATE TABLE Readings (Ident TEXT(10), Iron DOUBLE)",
        "INSERT INTO Readings (Ident, Iron) VALUES ('U7', 7)"},
       {"U7 7"}},
      {"value changed", 1, {"UPDATE Readings SET Iron = 22 WHERE Ident = 'U2'"}, {"U1 1", "U2 22", "U3 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        NewDatabase({"CREATE TABLE Readings (Ident TEXT(10), Iron DOUBLE)",
                     "INSERT INTO Readings (Ident, Iron) VALUES ('U1', 1)",
                     "INSERT INTO Readings (Ident, Iron) VALUES ('U2', 2)",
                     "INSERT INTO Readings (Ident, Iron) VALUES ('U3', 3)"});
    Grid g(path, "SELECT * FROM Readings");
    g.Select(c.row, 1);
    g.Type("100");
    g.Key(Qt::Key_Return);
    WriteElsewhere(path, c.elsewhere);
    // Row 0 is left downward because Up at the first row does not move.
    g.Key(c.row == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(g.prompts.texts(), std::vector<std::string>{"Could not update; another user changed the record."});
    // The file keeps the other connection's changes, and the 100 typed into the grid is never
    // written.
    EXPECT_EQ(StoredRows(path, "SELECT Ident, Iron FROM Readings"), c.after);
    // The grid shows the rows as they are, with nothing left to write.
    EXPECT_EQ(g.ctrl->GetRowCount(), static_cast<int>(c.after.size()));
    for (int r = 0; r < static_cast<int>(c.after.size()); ++r)
      EXPECT_EQ(g.grid()->model()->index(r, 0).data().toString().toStdString() + " " +
                    g.grid()->model()->index(r, 1).data().toString().toStdString(),
                c.after[r]);
  }
}

TEST(RecSheetCtrl, DeletingARowReplacedElsewhereIsRefused) {
  const std::string path = NewDatabase({"CREATE TABLE Readings (Ident TEXT(10), Iron DOUBLE)",
                                        "INSERT INTO Readings (Ident, Iron) VALUES ('U1', 1)",
                                        "INSERT INTO Readings (Ident, Iron) VALUES ('U2', 2)"});
  Grid g(path, "SELECT * FROM Readings");
  // The whole row is selected, so Delete removes a row instead of editing a cell.
  g.grid()->selectRow(1);
  WriteElsewhere(path, {"DELETE FROM Readings WHERE Ident = 'U2'",
                        "INSERT INTO Readings (Ident, Iron) VALUES ('U9', 9)"});
  g.Key(Qt::Key_Delete);
  EXPECT_EQ(g.prompts.texts(), std::vector<std::string>{"Could not update; another user changed the record."});
  EXPECT_EQ(StoredRows(path, "SELECT Ident, Iron FROM Readings"), (std::vector<std::string>{"U1 1", "U9 9"}));
  // After the refusal the grid shows the replacing row 'U9'.
  EXPECT_EQ(g.grid()->model()->index(1, 0).data().toString(), "U9");
}

// A column of the user's named like one of SQLite's names of the row key
// does not stand in for the key: one edit changes one row.
TEST(RecSheetCtrl, AColumnNamedLikeTheRowKeyDoesNotWidenAnEdit) {
  // The same check runs when the grid opens the table by name and when it opens a statement on it.
  for (const char* sql : {"Tagged", "SELECT * FROM Tagged"}) {
    SCOPED_TRACE(sql);
    const std::string path =
        NewDatabase({"CREATE TABLE Tagged ([_rowid_] LONG, [rowid] LONG, Name TEXT(10))",
                     "INSERT INTO Tagged VALUES (1, 1, 'a')", "INSERT INTO Tagged VALUES (1, 1, 'b')",
                     "INSERT INTO Tagged VALUES (2, 2, 'c')"});
    Grid g(path, sql);
    // The first two rows share the values 1 and 1 in [_rowid_] and [rowid], so an edit keyed by
    // those columns would change both 'a' and 'b'.
    g.Select(1, 2);
    g.Type("z");
    g.Key(Qt::Key_Down);
    EXPECT_TRUE(g.prompts.texts().empty());
    EXPECT_EQ(StoredRows(path, "SELECT Name FROM Tagged"), (std::vector<std::string>{"a", "z", "c"}));
  }
}

// A row whose commit another connection's read holds up is rolled back
// and stays in the grid to be written: nothing of it reaches the file
// later, and the file is free for everyone else meanwhile.
TEST(RecSheetCtrl, ARefusedCommitKeepsTheRowPendingAndTheFileFree) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  g.Select(1, 1);
  dao::Database reader;
  reader.Open(path);
  reader.BeginTrans();
  { auto rs = reader.OpenRecordset("SELECT Count(*) AS N FROM Units", dao::dbOpenSnapshot); }  // holds its read
  g.Type("blower");
  g.Key(Qt::Key_Down);
  // The write is refused with the locked error, and the grid stays on the row with 'blower' still
  // shown.
  EXPECT_EQ(g.prompts.texts(), std::vector<std::string>{dao::ErrorText(dao::kErrLocked)});
  EXPECT_EQ(g.Cell(), std::make_pair(1, 1));
  EXPECT_EQ(g.grid()->model()->index(1, 1).data().toString(), "blower");
  // Others still read and, once the reader is gone, write; the refused
  // row is not among what they find.
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 2", "Ident"), "fan");
  reader.CommitTrans();
  reader.Close();
  QTest::qWait(50);
  // Even after the reader has gone, the refused write has not reached the file.
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 2", "Ident"), "fan");
  // A write from elsewhere succeeds, so the grid holds no lock on the file.
  WriteElsewhere(path, {"UPDATE Units SET Age = 11 WHERE Id = 1"});
  // Leaving the row again writes it.
  g.Key(Qt::Key_Down);
  // The second Down writes 'blower' with no new prompt and leaves the outside change of Age
  // untouched.
  EXPECT_EQ(g.prompts.texts().size(), 1u);
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 2", "Ident"), "blower");
  EXPECT_EQ(Stored(path, "SELECT Age FROM Units WHERE Id = 1", "Age"), "11");
}

// An edit left through the data bar, whose write is refused while another
// connection reads the file, is given up with Escape: the grid keeps the
// keyboard (a host view takes the focus of a click on the bar), the row
// shows what the file holds, and leaving it writes nothing.
TEST(RecSheetCtrl, EscapeGivesUpAnEditWhoseWriteWasRefused) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  // The owner takes the window's focus so that key presses sent to the window reach the focused
  // grid.
  g.owner.setFocusPolicy(Qt::StrongFocus);
  g.owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g.owner));
  g.Select(1, 2);
  g.grid()->setFocus();
  dao::Database reader;
  reader.Open(path);
  reader.BeginTrans();
  { auto rs = reader.OpenRecordset("SELECT Count(*) AS N FROM Units", dao::dbOpenSnapshot); }  // holds its read
  QLineEdit* editor = g.Type("222");
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  // Next leaves row 1, so the grid tries to write it while the reader still holds its read.
  QTest::mouseClick(g.ctrl->DataBar()->Button(RecSheetDataBar::kNext), Qt::LeftButton);
  ASSERT_EQ(g.prompts.texts(), std::vector<std::string>{dao::ErrorText(dao::kErrLocked)});
  ASSERT_EQ(g.Cell().first, 1);
  ASSERT_EQ(g.grid()->model()->index(1, 2).data().toString(), "222");
  reader.CommitTrans();
  reader.Close();
  // The keys reach whatever has the window's focus.
  QTest::keyClick(g.owner.windowHandle(), Qt::Key_Escape);
  // Escape drops the refused edit, and the cell shows the stored 20 again.
  EXPECT_EQ(g.grid()->model()->index(1, 2).data().toString(), "20");
  QTest::keyClick(g.owner.windowHandle(), Qt::Key_Down);
  EXPECT_EQ(g.Cell(), std::make_pair(2, 2));
  // Leaving the row raises no second prompt, and the file keeps 20.
  EXPECT_EQ(g.prompts.texts().size(), 1u);
  EXPECT_EQ(Stored(path, "SELECT Age FROM Units WHERE Id = 2", "Age"), "20");
}

TEST(RecSheetCtrl, UpFromAnEditedRowGoesToThePreviousRow) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  g.Select(2, 1);
  g.Type("gate");
  // Up both writes the edited row 2 and lands on row 1.
  g.Key(Qt::Key_Up);
  EXPECT_EQ(g.Cell(), std::make_pair(1, 1));
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 3", "Ident"), "gate");
}

TEST(RecSheetCtrl, BlankNumbersBecomeZeroAndABlankDateStopsTheWrite) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  g.Select(4, 1);  // the new-row line
  g.Type("motor");
  g.Key(Qt::Key_Up);
  // The blank Checked date stops the write of the new row, and the prompt names the field.
  EXPECT_EQ(g.prompts.texts(), (std::vector<std::string>{"Date field 'Checked' can't be blank"}));
  // Column 4, the date, becomes current so that it can be filled in.
  EXPECT_EQ(g.Cell(), std::make_pair(4, 4));  // the date column became current
  EXPECT_EQ(StoredCount(path), 4);
  // The blank Double and Single cells are shown as 0 after the refused write.
  EXPECT_EQ(g.grid()->model()->index(4, 2).data().toString(), "0");  // Double
  EXPECT_EQ(g.grid()->model()->index(4, 3).data().toString(), "0");  // Single, alike

  g.Type("5/6/2007");
  g.events.seen.clear();
  g.Key(Qt::Key_Up);
  // The new-row line reports row -1. After the write the added row is row 4 and the line moves to
  // 5.
  EXPECT_EQ(g.events.seen, (Events{"updated", "row -1>4"}));
  EXPECT_EQ(g.ctrl->GetRowCount(), 5);
  EXPECT_EQ(g.ctrl->GetCaption(), "5 / 5");
  EXPECT_EQ(g.Cell(), std::make_pair(4, 4));  // the written row is the last row
  const std::string added = "SELECT * FROM Units WHERE Ident = 'motor'";
  EXPECT_EQ(Stored(path, added, "Age"), "0");
  EXPECT_EQ(Stored(path, added, "Ratio"), "0");
  EXPECT_EQ(Stored(path, added, "Checked"), "5/6/2007");
}

// A number cell takes decimal numbers only: any other text is refused
// and the reading stays as it was.
TEST(RecSheetCtrl, ARefusedValueKeepsTheRowAndTellsWhy) {
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"not a number", nullptr}, {"nan", nullptr}, {"inf", nullptr}, {"-infinity", nullptr},
      {"0x10", nullptr},         {"1e999", nullptr}, {"-2.5e1", "-25"}, {".5", "0.5"}, {"7.", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string path = UnitsDatabase();
    Grid g(path);
    g.Select(0, 2);
    g.Type(c.typed);
    g.Key(Qt::Key_Down);
    // An accepted value lets Down reach row 1, while a refused one keeps row 0 current.
    EXPECT_EQ(g.Cell().first, c.stored ? 1 : 0);
    if (c.stored) {
      EXPECT_TRUE(g.prompts.shown().empty());
    } else {
      ASSERT_EQ(g.prompts.shown().size(), 1u);
      EXPECT_EQ(g.prompts.last(), dao::ErrorText(dao::kErrConversion));
    }
    EXPECT_EQ(Stored(path, "SELECT Age FROM Units WHERE Id = 1", "Age"), c.stored ? c.stored : "10.5");
  }
}

TEST(RecSheetCtrl, DeletingARowUpdatesTheCount) {
  for (const bool allowed : {false, true}) {
    const std::string path = UnitsDatabase();
    Grid g(path);
    g.ctrl->SetAllowDelete(allowed);
    g.grid()->selectRow(1);
    g.Key(Qt::Key_Delete);
    // Delete removes the selected row only when AllowDelete is on. Afterwards the next row,
    // 'valve', takes row 1 and the caption reads "2 / 3".
    EXPECT_EQ(g.ctrl->GetRowCount(), allowed ? 3 : 4);
    EXPECT_EQ(StoredCount(path), allowed ? 3 : 4);
    EXPECT_EQ(g.ctrl->GetCaption(), allowed ? "2 / 3" : "2 / 4");
    EXPECT_EQ(g.ctrl->GetFieldValue(1), allowed ? "valve" : "fan");
  }
}

TEST(RecSheetCtrl, HeadingClicksAndTheDataBarReachTheHost) {
  Grid g(UnitsDatabase());
  g.events.seen.clear();
  QHeaderView* header = g.grid()->horizontalHeader();
  // Clicks the middle of heading section 2.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
  g.ctrl->DataBar()->Button(RecSheetDataBar::kLast)->click();
  g.ctrl->DataBar()->Button(RecSheetDataBar::kPrevious)->click();
  // A heading click reports its index and changes neither row nor column. Last and Previous on the
  // data bar notify like keyboard moves.
  EXPECT_EQ(g.events.seen, (Events{"head 2", "row 0>3", "row 3>2"}));
  EXPECT_EQ(g.ctrl->GetCaption(), "3 / 4");
}

TEST(RecSheetCtrl, AHandlerThatGoesFirstIsNoLongerCalled) {
  const std::string path = UnitsDatabase();
  Grid g(path);
  auto early = std::make_unique<Recorder>();
  g.ctrl->SetEventSink(early.get());
  g.Select(0, 1);
  g.Type("late");
  g.Key(Qt::Key_Return);
  // Posted work runs while the sink still exists, so the only thing left after its destruction is
  // the write that hide makes.
  QCoreApplication::sendPostedEvents();
  early.reset();
  g.owner.hide();  // writes the row, and would tell the handler
  EXPECT_EQ(Stored(path, "SELECT Ident FROM Units WHERE Id = 1", "Ident"), "late");
}

TEST(RecSheetCtrl, DialogTemplatesMakeItByItsClassIdentifier) {
  ui::DialogTemplate t;
  // One custom control with id 1101 and the grid's class identifier, then a copy with id 1102 that
  // stores Insert and Delete off.
  t.controls.push_back({ui::ControlKind::Custom, 1101, "", 1, 2, 185, 69, 0, RecSheetCtrl::kClassId});
  t.controls.push_back(t.controls[0]);
  t.controls[1].id = 1102;
  t.controls[1].properties = {{"AllowInsert", "0"}, {"AllowDelete", "0"}};
  QWidget dialog;
  std::string failed;
  ASSERT_TRUE(ui::BuildControls(&dialog, t, ui::DialogUnits(), &failed)) << failed;
  const RecSheetCtrl* grids[] = {dynamic_cast<RecSheetCtrl*>(ui::GetDlgItem(&dialog, 1101)),
                                 dynamic_cast<RecSheetCtrl*>(ui::GetDlgItem(&dialog, 1102))};
  ASSERT_TRUE(grids[0] && grids[1]);
  // The control without stored properties has all four on. The other keeps Edit and AutoColumnSize
  // at their defaults.
  EXPECT_TRUE(grids[0]->GetAllowEdit() && grids[0]->GetAllowInsert() && grids[0]->GetAllowDelete() &&
              grids[0]->GetAutoColumnSize());
  EXPECT_TRUE(grids[1]->GetAllowEdit() && grids[1]->GetAutoColumnSize());
  EXPECT_FALSE(grids[1]->GetAllowInsert() || grids[1]->GetAllowDelete());
}

}  // namespace
