#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgHistoryEditor.h"
#include "corelib/views/DecisionDialogs.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/OnModal.h"
#include "recsheet/RecSheetCtrl.h"
#include "recsheet/RecSheetGrid.h"

namespace {

using Rows = std::vector<std::string>;

// A modelling database with the covariate Fe, an output-variable script
// doubling it, and the table SelectedHistories of two units (U1 selected),
// entered out of order; the decision model's document is bound to it.
struct Fixture {
  Fixture() {
    data_testing::Exec(facade, "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                               "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;");
    Run({"INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5)",
         "CREATE TABLE SelectedHistories (Selected BIT, Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, "
         "HN LONG, Precedence LONG, Event TEXT(10), Fe DOUBLE)",
         "INSERT INTO SelectedHistories VALUES (0, 'U2', #1/30/2000#, 50, 1, 3, 'ES', Null)",
         "INSERT INTO SelectedHistories VALUES (0, 'U2', #1/3/2000#, 5, 1, 1, 'B', Null)",
         "INSERT INTO SelectedHistories VALUES (-1, 'U1', #1/15/2000#, 30, 1, 3, 'EF', Null)",
         "INSERT INTO SelectedHistories VALUES (-1, 'U1', #1/5/2000#, 10, 1, 2, 'IN', 1.5)",
         "INSERT INTO SelectedHistories VALUES (-1, 'U1', #1/1/2000#, 0, 1, 1, 'B', Null)"});
    facade.SaveProgram("OutputVarScript", "Fe2 = Fe*2", XOUTP, 0);
    document.SetDBName(path.c_str());
    document.SetModelName("Pumps");
    document.SetDataBase(&facade);
    document.SetModelType(2);
    document.SetStatModel(std::make_unique<StatModel>());
    facade.SetModel(&document);
    model.SetStatModel(document.GetStatModel());
  }
  ~Fixture() {
    held.reset();
    facade.SetModel(nullptr);
  }

  void Run(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) facade.GetDaoDatabase()->Execute(s);
  }
  // One text per row: the values separated by ";".
  Rows Select(const std::string& sql) {
    QCoreApplication::processEvents();  // the grid's writes are committed at the event loop
    Rows rows;
    for (auto rs = facade.GetDaoDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext()) {
      std::string row;
      for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? ";" : "") + rs->GetFieldValue(i).AsString();
      rows.push_back(row);
    }
    return rows;
  }
  bool HasTable(const std::string& name) {
    for (const dao::TableDefInfo& t : facade.GetDaoDatabase()->GetTableDefs())
      if (t.name == name) return true;
    return false;
  }

  data_testing::FirstViewSpy spy;
  data_testing::Prompts prompts;
  std::string path = data_testing::NewTemplateCopy();
  data_testing::TestDataBase facade{path};
  TALVOModelFromDao document;
  OptModelSW model;
  std::unique_ptr<dao::Recordset> held;
};

RecSheetCtrl& GridOf(const CDlgHistoryEditor& dialog) {
  auto* grid = dialog.GetDlgItemAs<RecSheetCtrl>(CDlgHistoryEditor::IDC_HISTORY_GRID);
  EXPECT_NE(grid, nullptr);
  return *grid;
}

void Click(const CDlgHistoryEditor& dialog, unsigned id) { dialog.GetDlgItemAs<QPushButton>(id)->click(); }

// Runs the dialog modally; `act` runs on it once it is up.
int RunModal(CDlgHistoryEditor& dialog, std::function<void(CDlgHistoryEditor&)> act) {
  const uitest::OnModal onModal(CDlgHistoryEditor::IDD,
                                [act](QDialog& up) { act(dynamic_cast<CDlgHistoryEditor&>(up)); });
  return dialog.DoModal();
}

// Types `value` into the Fe cell of the grid's row `row` and ends the edit
// with `key` (Up leaves the row, which writes it; Return stays on it).
void EditFe(RecSheetCtrl& grid, int row, const std::string& value, Qt::Key key = Qt::Key_Up) {
  const int column = grid.GetFieldCount() - 1;
  RecSheetGrid* view = grid.Grid();
  view->setCurrentIndex(view->model()->index(row, column));
  view->edit(view->currentIndex());
  ASSERT_NE(view->Editor(), nullptr);
  view->Editor()->setText(QString::fromStdString(value));
  QTest::keyClick(view->Editor(), key);
  QCoreApplication::sendPostedEvents();  // the view ends an edit after the key
}

TEST(CDlgHistoryEditor, ShowsTheHistoriesInReadingOrderWithoutANewRow) {
  Fixture f;
  CDlgHistoryEditor dialog(&f.model, "SelectedHistories");
  ASSERT_TRUE(dialog.Create(nullptr, false));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Selected Histories");
  RecSheetCtrl& grid = GridOf(dialog);
  EXPECT_EQ(grid.GetDBName(), f.path);
  EXPECT_EQ(dialog.GetSQL(), "SELECT * FROM [SelectedHistories] ORDER BY Ident,Date,WorkingAge,HN,Precedence");
  EXPECT_EQ(grid.GetRowCount(), 5);
  // It opens larger than its template, which leaves room for two rows:
  // every one of the five rows is in sight.
  dialog.show();
  QCoreApplication::processEvents();
  const int rowHeight = grid.Grid()->verticalHeader()->defaultSectionSize();
  EXPECT_GE(grid.Grid()->viewport()->height(), 5 * rowHeight) << rowHeight;
  Rows order;
  for (int i = 0; i < 5; ++i, grid.MoveNRecords(1)) order.push_back(grid.GetFieldValue(1) + grid.GetFieldValue(6));
  EXPECT_EQ(order, (Rows{"U1B", "U1IN", "U1EF", "U2B", "U2ES"}));
  // Insertion is off: Down on the last row stays there.
  EXPECT_FALSE(grid.GetAllowInsert() || grid.GetAllowDelete());
  QTest::keyClick(grid.Grid(), Qt::Key_Down);
  EXPECT_EQ(grid.GetCurrentRow(), 4);
  EXPECT_EQ(grid.GetCaption(), "5 / 5");
}

TEST(CDlgHistoryEditor, ApplyComputesTheEditedRowsIntoTheOtherTable) {
  Fixture f;
  CDlgHistoryEditor dialog(&f.model, "SelectedHistories");
  const int tablesBefore = f.spy.Tables();
  std::vector<std::string> shown;
  const int result = RunModal(dialog, [&](CDlgHistoryEditor& d) {
    EditFe(GridOf(d), 1, "2.5");
    QCoreApplication::processEvents();
    Click(d, CDlgHistoryEditor::IDC_HISTORY_APPLY);
    shown.push_back(d.GetTableName());
    Click(d, CDlgHistoryEditor::IDC_HISTORY_APPLY);
    shown.push_back(d.GetTableName());
    Click(d, CDlgHistoryEditor::IDC_HISTORY_APPLY);
    shown.push_back(d.GetTableName() + " " + GridOf(d).GetSQL());
    Click(d, ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(shown, (Rows{"_SelectedHistories", "SelectedHistories",
                         "_SelectedHistories SELECT * FROM [_SelectedHistories] ORDER BY "
                         "Ident,Date,WorkingAge,HN,Precedence"}));
  EXPECT_EQ(dialog.GetTableName(), "_SelectedHistories");
  EXPECT_TRUE(f.prompts.texts().empty()) << f.prompts.texts().front();
  // The edit reached the table, and the output variable was computed from it.
  EXPECT_EQ(f.Select("SELECT Ident, Event, Fe, Fe2 FROM _SelectedHistories WHERE Event = 'IN'"),
            (Rows{"U1;IN;2.5;5"}));
  EXPECT_GT(f.spy.Tables(), tablesBefore);
}

TEST(CDlgHistoryEditor, CancelKeepsTheEdits) {
  Fixture f;
  CDlgHistoryEditor dialog(&f.model, "SelectedHistories");
  const int result = RunModal(dialog, [](CDlgHistoryEditor& d) {
    EditFe(GridOf(d), 1, "7");
    // The last edit stays on its row until the dialog goes.
    EditFe(GridOf(d), 0, "8", Qt::Key_Return);
    Click(d, ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(f.Select("SELECT Event, Fe FROM SelectedHistories WHERE Ident = 'U1' ORDER BY WorkingAge"),
            (Rows{"B;8", "IN;7", "EF;"}));
}

TEST(CDlgHistoryEditor, AFailedMakeTableStopsApply) {
  Fixture f;
  // A stale work table, and a histories table without the history numbers.
  f.Run({"CREATE TABLE _SelectedHistories_ (Selected BIT, Ident TEXT(50))",
         "CREATE TABLE Broken (Selected BIT, Ident TEXT(50), [Date] DATETIME, WorkingAge DOUBLE, Precedence LONG, "
         "Event TEXT(10), Fe DOUBLE)"});
  CDlgHistoryEditor dialog(&f.model, "Broken");
  ASSERT_TRUE(dialog.Create(nullptr, false));
  Click(dialog, CDlgHistoryEditor::IDC_HISTORY_APPLY);
  EXPECT_EQ(dialog.GetTableName(), "Broken");
  EXPECT_FALSE(f.HasTable("_SelectedHistories"));
  ASSERT_EQ(f.prompts.texts().size(), 1u);
  // HN names nothing in Broken: the engine reads it as a parameter.
  EXPECT_EQ(f.prompts.texts()[0], "Too few parameters. Expected 1.");
}

// A step that fails ends Apply with its message; the dialog keeps the
// table it shows and makes no new one.
TEST(CDlgHistoryEditor, ApplyChangesNothingWhenAStepFails) {
  const struct {
    const char* what;
    std::function<void(Fixture&)> spoil;
    const char* message;  // how the one message begins; null: any text
  } cases[] = {
      {"a script that does not parse",
       [](Fixture& f) { f.facade.SaveProgram("OutputVarScript", "Fe2 = Fe *", XOUTP, 0); },
       "Output variables script:\r\n"},
      {"a program of another kind",
       [](Fixture& f) { f.facade.SaveProgram("OutputVarScript", "Fe2 = Fe*2", UNKN, 0); },
       "Output variables script:\r\nThere is no output variables script.\r\n"
       "The selected histories were not recomputed."},
      {"no covariates on events", [](Fixture& f) { f.Run({"DROP TABLE CovariatesOnEvent"}); }, nullptr},
      // The run cannot replace a table that a recordset of the database holds.
      {"a failed history run",
       [](Fixture& f) {
         f.Run({"CREATE TABLE _SelectedHistories (Ident TEXT(50))"});
         f.held = f.facade.GetDaoDatabase()->OpenRecordset("_SelectedHistories", dao::dbOpenDynaset);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    Fixture f;
    c.spoil(f);
    const bool existed = f.HasTable("_SelectedHistories");
    CDlgHistoryEditor dialog(&f.model, "SelectedHistories");
    ASSERT_TRUE(dialog.Create(nullptr, false));
    Click(dialog, CDlgHistoryEditor::IDC_HISTORY_APPLY);
    EXPECT_EQ(dialog.GetTableName(), "SelectedHistories") << c.what;
    EXPECT_EQ(GridOf(dialog).GetSQL(), dialog.GetSQL()) << c.what;
    EXPECT_NE(dialog.GetSQL().find("[SelectedHistories]"), std::string::npos) << c.what;
    EXPECT_EQ(f.HasTable("_SelectedHistories"), existed) << c.what;
    ASSERT_FALSE(f.prompts.texts().empty()) << c.what;
    if (c.message) {
      EXPECT_EQ(f.prompts.texts().size(), 1u) << c.what;
      EXPECT_EQ(f.prompts.texts()[0].rfind(c.message, 0), 0u) << f.prompts.texts()[0];
    }
  }
}

TEST(CDlgHistoryEditor, ResizingKeepsTheButtonsRightAligned) {
  Fixture f;
  CDlgHistoryEditor dialog(&f.model, "SelectedHistories");
  ASSERT_TRUE(dialog.Create(nullptr, true));
  for (const QSize size : {QSize(600, 400), QSize(350, 250)}) {
    dialog.resize(size);
    const QRect ok = dialog.GetControlRect(ui::IDOK);
    const QRect apply = dialog.GetControlRect(CDlgHistoryEditor::IDC_HISTORY_APPLY);
    const QRect cancel = dialog.GetControlRect(ui::IDCANCEL);
    EXPECT_EQ(cancel.right() + 1, size.width() - 10);
    EXPECT_EQ(cancel.left() - (ok.right() + 1), 12);
    EXPECT_EQ(ok.left() - (apply.right() + 1), 12);
    EXPECT_EQ(apply.size(), ok.size());
    EXPECT_EQ(cancel.top(), size.height() - 32);
    EXPECT_EQ(dialog.GetControlRect(CDlgHistoryEditor::IDC_HISTORY_GRID), QRect(1, 2, size.width() - 2, size.height() - 45));
    EXPECT_EQ(dialog.GetControlRect(CDlgHistoryEditor::IDC_HISTORY_FRAME), QRect(0, 0, size.width(), size.height() - 41));
  }
}

}  // namespace

// The comparison with current practice reviews its histories in this
// dialog: the windows install it, OK hands back the table Apply made and
// Cancel stops the comparison.
TEST(CDlgHistoryEditor, IsTheComparisonsInstalledHistoryReview) {
  Fixture f;
  const OptModel::HistoryEditor installed = OptModel::SetHistoryEditor(nullptr);
  OptModel::SetHistoryEditor(installed);
  ASSERT_EQ(installed, &ReviewComparisonHistories);

  std::string table = "SelectedHistories";
  {
    const uitest::OnModal onModal(CDlgHistoryEditor::IDD, [](QDialog& up) {
      auto& d = dynamic_cast<CDlgHistoryEditor&>(up);
      Click(d, CDlgHistoryEditor::IDC_HISTORY_APPLY);
      Click(d, ui::IDOK);
    });
    EXPECT_TRUE(installed(f.model, table));
  }
  EXPECT_EQ(table, "_SelectedHistories");
  {
    const uitest::OnModal onModal(CDlgHistoryEditor::IDD,
                                  [](QDialog& up) { Click(dynamic_cast<CDlgHistoryEditor&>(up), ui::IDCANCEL); });
    EXPECT_FALSE(installed(f.model, table));
  }
  EXPECT_EQ(table, "_SelectedHistories");
}
