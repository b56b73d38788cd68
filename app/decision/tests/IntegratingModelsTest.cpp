// The Integrating Models dialog as the user meets it: opened by Integrate
// Models, its procedures (New over an existing name, Delete, Edit), the
// interval editing of Decision Reports written on OK, and the integrated
// cost analysis report with its figures and its PDF.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeView>

#include "app/decision/CDlgIntegratingModels.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/tests/ShellTestSupport.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/SimpleComboBox.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"

namespace {

using shelltest::ShellApp;
using D = CDlgIntegratingModels;

// Models A and B of base "Pump_CMOD_" with their cost analyses (A: minimal
// interval 5 above its interval 3) and the integrated models "Drive" (B)
// and "Mill" (A, B).
std::string Database(bool integratedModels = true) {
  const std::string path = shelltest::NewDatabase();
  std::string sql =
      "CREATE TABLE CostAnalysis (Model TEXT(50), Submodel TEXT(50), EditDate DATETIME, MinPrevTime DOUBLE, "
      "MaintIntvl DOUBLE, AC DOUBLE, ACP DOUBLE, PerACP DOUBLE, ACF DOUBLE, PerACF DOUBLE, PerPR DOUBLE, "
      "PerFR DOUBLE, ETBR DOUBLE, SW_MinInspIntervl DOUBLE);"
      "INSERT INTO Models (Model, SubModel, InspectionInterval, FailureCost, ReplacementCost, TimeUnit, CostUnit) "
      "VALUES ('Pump_CMOD_A', 's1', 3, 5, 10, 'days', '$'), ('Pump_CMOD_B', 's1', 7, 10, 30, 'days', '$'),"
      "('Pump_CMOD_B', 's2', 0, 0, 0, 'days', '$');"
      "INSERT INTO CostAnalysis VALUES ('Pump_CMOD_A', 's1', 40000, 50, -1, 0.2, 0.1, 0.5, 0.1, 0.5, 0.5, 0.5, "
      "100, 5), ('Pump_CMOD_B', 's1', 40000, 80, 0, 0.3, 0.3, 1, 0, 0, 1, 0, 400, NULL);";
  if (integratedModels)
    sql += "INSERT INTO IntegratedModels VALUES ('Mill', 'Pump_CMOD_A', 's1', 40000), "
           "('Mill', 'Pump_CMOD_B', 's1', 40000), ('Drive', 'Pump_CMOD_B', 's1', 40000);";
  shelltest::ExecSqlite(path, sql);
  return path;
}

D* OpenDialog(ShellApp& app) {
  app.Command(talvo::ID_INTEGRATE_MODELS);
  TALVOModel* model = g_pCurrentDoc ? g_pCurrentDoc->GetCurrentModel() : nullptr;
  return model ? dynamic_cast<D*>(model->GetModelessDialog()) : nullptr;
}

std::vector<std::string> ComboItems(QWidget* d, unsigned id) {
  ui::ComboBox combo;
  combo.Attach(ui::GetDlgItem(d, id));
  std::vector<std::string> items;
  for (int i = 0; i < combo.GetCount(); ++i) items.push_back(combo.GetLBText(i));
  return items;
}

std::vector<std::string> Row(QWidget* d, unsigned id, int row) {
  auto* list = ui::GetDlgItemAs<ui::ListCtrl>(d, id);
  std::vector<std::string> cells;
  for (int c = 0; list && c < list->GetColumnCount(); ++c) cells.push_back(list->GetItemText(row, c));
  return cells;
}

void ChooseName(D& d, const std::string& name) {
  ui::ComboBox names;
  names.Attach(ui::GetDlgItem(&d, D::IDC_NAME));
  const int at = names.FindStringExact(-1, name);
  ASSERT_GE(at, 0) << name;
  names.SetCurSel(at);
  d.ChooseIntegratedModel(at);
}

// Chooses row `index` of the model list as a click does.
void PickModel(D& d, int index) {
  ui::ListBox models;
  models.Attach(ui::GetDlgItem(&d, D::IDC_MODELS));
  models.SetCurSel(index);
  d.ChooseModel(index);
}

// The rows of a statement on the open database, fields joined by ';'.
std::vector<std::string> Rows(const std::string& select) {
  std::vector<std::string> rows;
  auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(select, dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? ";" : "") + rs->GetFieldValue(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Stored() {
  return Rows("SELECT IntegratedModelName, ModelName FROM IntegratedModels ORDER BY 1, 2");
}

// The integrating-models dialogs that are open.
std::vector<D*> OpenDialogs() {
  std::vector<D*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<D*>(w); d && !d->isHidden()) open.push_back(d);
  return open;
}

std::vector<std::string> ListTexts(QWidget* d, unsigned id) {
  auto* list = ui::GetDlgItemAs<ui::ListCtrl>(d, id);
  std::vector<std::string> texts;
  for (int r = 0; list && r < list->GetItemCount(); ++r) texts.push_back(list->GetItemText(r, 0));
  return texts;
}

// The text tables of a drawing, every level down.
void TextTables(Vis2* root, std::vector<const Vis2TextTable*>& found) {
  if (const auto* table = dynamic_cast<const Vis2TextTable*>(root)) found.push_back(table);
  if (auto* set = dynamic_cast<Vis2Set*>(root))
    for (int i = 0; i < set->GetCount(); ++i) TextTables((*set)[i], found);
}

std::string Cell(const Vis2TextTable& table, int column, int row) {
  const Vis2Text* cell = table.Cell(column, row);
  return cell ? cell->GetText() : "<none>";
}

}  // namespace

TEST(IntegratingModels, ADatabaseWithoutIntegratedModelsOffersOnlyNew) {
  ShellApp app({Database(false)});
  ASSERT_TRUE(app.Enabled(talvo::ID_INTEGRATE_MODELS));
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(ComboItems(d, D::IDC_PROCEDURE), std::vector<std::string>{"New"});
  EXPECT_EQ(ComboItems(d, D::IDC_BASE), std::vector<std::string>{"Pump_CMOD_"});
  EXPECT_FALSE(d->LowerGroupShown());

  // New "Line" of A's s1: the base, the model, then the submodel's mark.
  d->ChooseProcedure(D::kNew);
  ui::SetDlgItemText(d, D::IDC_NAME, "Line");
  d->ChooseBase("Pump_CMOD_");
  d->ToggleSubmodel(0);
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 0), (std::vector<std::string>{"Pump_CMOD_A", "s1"}));
  d->OnApply();
  EXPECT_EQ(d->Procedure(), D::kNone);
  // The procedures beyond New come once a model exists.
  EXPECT_EQ(ComboItems(d, D::IDC_PROCEDURE).size(), 6u);
  ASSERT_EQ(d->List().items.size(), 1u);
  EXPECT_EQ(d->List().items[0].models[0].inspectionInterval, 10);  // twice the minimum 5

  // Edit changes the new model before it was ever written: B's s1 joins.
  d->ChooseProcedure(D::kEdit);
  ChooseName(*d, "Line");
  PickModel(*d, 1);
  d->ToggleSubmodel(0);
  d->OnApply();
  ASSERT_EQ(d->List().items[0].models.size(), 2u);
  EXPECT_EQ(d->List().items[0].models[1].model, "Pump_CMOD_B");
  d->OnOK();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Line;Pump_CMOD_A", "Line;Pump_CMOD_B"}));
}

TEST(IntegratingModels, NewOverAnExistingNameAsksAndNoChangesNothing) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kNew);
  ui::SetDlgItemText(d, D::IDC_NAME, "mill");
  d->ChooseBase("Pump_CMOD_");
  PickModel(*d, 1);  // Pump_CMOD_B: s1 usable, s2 without a decision model
  d->ToggleSubmodel(1);
  EXPECT_EQ(ui::GetDlgItemAs<ui::ListCtrl>(d, D::IDC_INCORPORATED)->GetItemCount(), 0);
  d->ToggleSubmodel(0);

  app.prompter.answer(sys::IDNO);
  d->OnApply();
  EXPECT_EQ(app.prompter.last(),
            "The specified Integrated Model Name already exists, Press YES to overwrite,\nOtherwise Press NO");
  EXPECT_EQ(d->Procedure(), D::kNew);
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 0), (std::vector<std::string>{"Pump_CMOD_B", "s1"}));

  app.prompter.answer(sys::IDYES);
  d->OnApply();
  d->OnOK();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Drive;Pump_CMOD_B", "mill;Pump_CMOD_B"}));
}

TEST(IntegratingModels, AfterADeleteANameChoosesItsOwnModel) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kDelete);
  ChooseName(*d, "Drive");
  app.prompter.answer(sys::IDYES);
  d->OnApply();
  EXPECT_EQ(app.prompter.last(), "Are you sure you want to delete IntegratedModel 'Drive'");

  d->ChooseProcedure(D::kEdit);
  EXPECT_EQ(ComboItems(d, D::IDC_NAME), std::vector<std::string>{"Mill"});
  ChooseName(*d, "Mill");
  ASSERT_NE(d->Current(), nullptr);
  EXPECT_EQ(d->Current()->name, "Mill");
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 1), (std::vector<std::string>{"Pump_CMOD_B", "s1"}));
  // Cancel writes nothing.
  d->OnCancel();
  EXPECT_EQ(Stored().size(), 3u);
}

TEST(IntegratingModels, IntervalsBelowTheMinimumAreIgnoredAndOthersWrittenOnOK) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kDecisionReports);
  EXPECT_TRUE(d->LowerGroupShown());
  ChooseName(*d, "Mill");
  // The interval column (shown last) starts from twice A's minimum.
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 0), (std::vector<std::string>{"10.00", "Pump_CMOD_A", "s1"}));
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 1), (std::vector<std::string>{"7.00", "Pump_CMOD_B", "s1"}));
  // The heading names the minimum, whole.
  auto* list = ui::GetDlgItemAs<ui::ListCtrl>(d, D::IDC_INCORPORATED);
  const QString heading = list->GetHeaderCtrl()->model()->headerData(0, Qt::Horizontal).toString();
  EXPECT_EQ(heading.toStdString(), "Inspn Intl (>=5.00)");
  EXPECT_GE(list->GetColumnWidth(0), list->GetHeaderCtrl()->fontMetrics().horizontalAdvance(heading) + 8);
  d->EndIntervalEdit(0, "3");
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 0)[0], "10.00");
  d->EndIntervalEdit(0, "7");
  EXPECT_EQ(Row(d, D::IDC_INCORPORATED, 0)[0], "7");
  d->ChooseProcedure(D::kReport);
  EXPECT_FALSE(d->LowerGroupShown());
  d->OnOK();
  EXPECT_EQ(Rows("SELECT InspectionInterval FROM Models WHERE SubModel = 's1' ORDER BY Model"),
            (std::vector<std::string>{"7", "7"}));
  // Mill was only looked at: its rows keep their date.
  EXPECT_EQ(Rows("SELECT DISTINCT EditDate FROM IntegratedModels"),
            std::vector<std::string>{"7/6/2009"});
}

// An interval written by OK stays when it belongs to the model the user
// works on, which comes back when the dialog closes.
TEST(IntegratingModels, OKKeepsTheIntervalOfTheCurrentModel) {
  ShellApp app({Database()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetModelName("Pump_CMOD_A");
  model->SetSubmodelName("s1", "");
  TALVOModelFromDao* current = model.get();
  db.SetCurrentModel(std::move(model));
  current->SetDataBase(&db);
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kDecisionReports);
  ChooseName(*d, "Mill");
  d->EndIntervalEdit(0, "7");
  d->OnOK();
  EXPECT_EQ(Rows("SELECT InspectionInterval FROM Models WHERE Model = 'Pump_CMOD_A' AND SubModel = 's1'"),
            std::vector<std::string>{"7"});
}

// The name box lists the names with none chosen, so that a click on the
// first, as on any other, chooses it.
TEST(IntegratingModels, TheNameBoxListsTheNamesWithNoneChosen) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  for (D::IntegratingProcedure p : {D::kDecisionReports, D::kReport, D::kEdit}) {
    d->ChooseProcedure(p);
    EXPECT_EQ(ComboItems(d, D::IDC_NAME), (std::vector<std::string>{"Drive", "Mill"})) << p;
    auto* names = ui::GetDlgItemAs<ui::SimpleComboBox>(d, D::IDC_NAME);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->currentIndex(), -1) << p;
    EXPECT_FALSE(names->ListView()->currentIndex().isValid()) << p;
  }
  d->OnCancel();
}

// Every check box of the dialog is as tall as its box and text need.
TEST(IntegratingModels, CheckBoxesShowTheirTextsWhole) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  for (unsigned id : {D::IDC_RISK, D::IDC_RELIABILITY, D::IDC_DENSITY, D::IDC_GROUPED}) {
    QWidget* box = ui::GetDlgItem(d, id);
    ASSERT_NE(box, nullptr) << id;
    EXPECT_GE(box->height(), box->sizeHint().height()) << id;
  }
  // The options stand below the frame of their group, whose line would
  // otherwise run through the first of them.
  QGroupBox* options = nullptr;
  for (QGroupBox* group : d->findChildren<QGroupBox*>())
    if (group->title() == "Decision Report Options") options = group;
  ASSERT_NE(options, nullptr);
  const QWidget* first = ui::GetDlgItem(d, D::IDC_RISK);
  const int frameTop = options->y() + options->contentsRect().top();
  const int indicatorTop = first->y() + (first->height() - first->sizeHint().height()) / 2;
  EXPECT_GE(indicatorTop, frameTop);
  d->OnCancel();
}

// Only the dialog's click opens an interval cell, and the cell takes only
// digits and one decimal point; the list's own triggers (a click on the
// row already selected, F2), which would open it without that rule, are
// refused.
TEST(IntegratingModels, AnIntervalCellOpensOnlyOnTheClickAndTakesANumber) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kDecisionReports);
  ChooseName(*d, "Mill");
  auto* list = ui::GetDlgItemAs<ui::ListCtrl>(d, D::IDC_INCORPORATED);
  auto* view = list->findChild<QTreeView*>();
  ASSERT_NE(view, nullptr);
  view->edit(view->model()->index(0, 0));
  EXPECT_EQ(list->GetEditControl(), nullptr);

  d->ClickIncorporated(0, 0);
  QLineEdit* edit = list->GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "x12.5.y");
  EXPECT_EQ(edit->text().toStdString(), "12.5");
  d->OnCancel();
}

TEST(IntegratingModels, ReportShowsTheIntegratedCostAnalysis) {
  ShellApp app({Database()});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kReport);
  ChooseName(*d, "Mill");
  d->OnApply();
  CVis2View* view = d->LastCostReport();
  ASSERT_NE(view, nullptr);
  // Named after its report and the integrated model; the database's other
  // windows keep their titles unnumbered.
  ui::ChildFrame* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "Integrated Model Cost Analysis - Mill");
  for (ui::View* other : g_pCurrentDoc->GetViews())
    if (other->GetParentFrame() != frame && other->GetParentFrame()->GetAddToTitle())
      EXPECT_EQ(other->GetParentFrame()->GetWindowText(), g_pCurrentDoc->GetTitle());
  const std::string pdf = NewPdf("integratedcost");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  d->OnCancel();
}

// An interval typed in Decision Reports belongs to its model's row of
// Models: OK writes it also when the integrated model it was typed in was
// changed by Edit, deleted, or overwritten by New before OK.
TEST(IntegratingModels, ATypedIntervalIsWrittenWhateverBecameOfItsIntegratedModel) {
  const std::string path = Database();
  shelltest::ExecSqlite(path, "UPDATE CostAnalysis SET SW_MinInspIntervl = 4 WHERE Model = 'Pump_CMOD_B'");
  const auto interval = [](const char* model) {
    return Rows(std::string("SELECT InspectionInterval FROM Models WHERE SubModel = 's1' AND Model = '") + model + "'");
  };
  {
    ShellApp app({path});
    D* d = OpenDialog(app);
    ASSERT_NE(d, nullptr);
    d->ChooseProcedure(D::kDecisionReports);
    ChooseName(*d, "Mill");
    d->EndIntervalEdit(0, "8");  // A
    ChooseName(*d, "Drive");
    d->EndIntervalEdit(0, "12");  // B
    // Mill loses B by Edit; Drive is deleted.
    d->ChooseProcedure(D::kEdit);
    ChooseName(*d, "Mill");
    PickModel(*d, 1);
    d->ToggleSubmodel(0);
    d->OnApply();
    d->ChooseProcedure(D::kDelete);
    ChooseName(*d, "Drive");
    app.prompter.answer(sys::IDYES);
    d->OnApply();
    d->OnOK();
    EXPECT_EQ(Stored(), std::vector<std::string>{"Mill;Pump_CMOD_A"});
    EXPECT_EQ(interval("Pump_CMOD_A"), std::vector<std::string>{"8"});
    EXPECT_EQ(interval("Pump_CMOD_B"), std::vector<std::string>{"12"});
  }
  // Mill overwritten by a new Mill of B.
  ShellApp app({path});
  D* d = OpenDialog(app);
  ASSERT_NE(d, nullptr);
  d->ChooseProcedure(D::kDecisionReports);
  ChooseName(*d, "Mill");
  d->EndIntervalEdit(0, "9");  // A
  d->ChooseProcedure(D::kNew);
  ui::SetDlgItemText(d, D::IDC_NAME, "Mill");
  d->ChooseBase("Pump_CMOD_");
  PickModel(*d, 1);
  d->ToggleSubmodel(0);
  app.prompter.answer(sys::IDYES);
  d->OnApply();
  d->OnOK();
  EXPECT_EQ(Stored(), std::vector<std::string>{"Mill;Pump_CMOD_B"});
  EXPECT_EQ(interval("Pump_CMOD_A"), std::vector<std::string>{"9"});
}

// One dialog per database: Integrate Models again brings the open dialog
// forward, and closing the database, or opening a recent file in its
// place, closes it (it works on that database).
TEST(IntegratingModels, OneDialogPerDatabaseThatClosesWithIt) {
  for (const bool openAnother : {false, true}) {
    SCOPED_TRACE(openAnother ? "recent file" : "File Close");
    ShellApp app({Database()});
    D* d = OpenDialog(app);
    ASSERT_NE(d, nullptr);
    app.Command(talvo::ID_INTEGRATE_MODELS);
    EXPECT_EQ(OpenDialogs(), std::vector<D*>{d});
    EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), d);
    if (openAnother) {
      const std::string other = shelltest::NewDatabase();
      app.App().AddToRecentFileList(other);
      app.prompter.answer(sys::IDOK);
      app.Command(ui::ID_FILE_MRU_FILE1);
      ASSERT_NE(g_pCurrentDoc, nullptr) << app.prompter.last();
      EXPECT_EQ(g_pCurrentDoc->GetDataBase().GetDBPath(), other);
    } else {
      app.Command(ui::ID_FILE_CLOSE);
      EXPECT_EQ(g_pCurrentDoc, nullptr);
    }
    uitest::FlushDeletes();
    EXPECT_EQ(OpenDialogs(), std::vector<D*>{});
  }
}

// U1, a unit of Pump_CMOD_A with one history.
constexpr const char* kUnitU1 =
    "CREATE TABLE IdentToModel (IdentName TEXT(50), ModelName TEXT(50));"
    "INSERT INTO IdentToModel VALUES ('U1', 'Pump_CMOD_A');"
    "INSERT INTO Events VALUES ('U1', 43466, 0, 'B'), ('U1', 43496, 30, 'ES');"
    "INSERT INTO Inspections VALUES ('U1', 43476, 10);";

// Saves the models A and B of Mill and opens the dialog at Decision Reports
// of Mill with U1 chosen; null after a failure.
D* ChooseU1OfMill(ShellApp& app) {
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  for (const char* name : {"Pump_CMOD_A", "Pump_CMOD_B"}) {
    TALVOModelFromDao model;
    model.SetTALVODBase(&db);
    model.SetModelName(name);
    model.SetSubmodelName("s1", "");
    if (!db.SaveTALVOModel(model, "Models", 1)) {
      ADD_FAILURE() << app.prompter.last();
      return nullptr;
    }
  }
  D* d = OpenDialog(app);
  if (d == nullptr) return nullptr;
  d->ChooseProcedure(D::kDecisionReports);
  ChooseName(*d, "Mill");
  d->ToggleIdent(0);
  return d;
}

// Selected Histories when the histories of the models cannot be built
// (their Events or Inspections rows fail): each model's failure is told,
// the histories the table held before are not offered, and the table and
// the unit list stay as they were.
TEST(IntegratingModels, HistoriesThatCannotBeBuiltAreToldAndNoneAreOffered) {
  const struct {
    const char* what;
    const char* sql;
  } cases[] = {
      {"events",
       "ALTER TABLE Events RENAME TO EventRows;"
       "CREATE VIEW Events AS SELECT Ident, Date, WorkingAge, json(Event) AS Event FROM EventRows;"},
      {"inspections",
       "ALTER TABLE Inspections RENAME TO InspectionRows;"
       "CREATE VIEW Inspections AS SELECT Ident, Date, json(WorkingAge || 'x') AS WorkingAge FROM InspectionRows;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Database();
    // U1's histories as an earlier build left them.
    shelltest::ExecSqlite(
        path,
        std::string(kUnitU1) +
            "CREATE TABLE Integrated_Histories (Ident TEXT(50), Date DATETIME, WorkingAge DOUBLE, HN DOUBLE, "
            "Precedence LONG, Event TEXT(10), Model TEXT(50));"
            "INSERT INTO Integrated_Histories VALUES ('U1', 40000, 0, 1, 1, 'B', 'Pump_CMOD_A'), "
            "('U1', 40100, 100, 1, 3, 'ES', 'Pump_CMOD_A');" +
            c.sql);
    ShellApp app({path});
    D* d = ChooseU1OfMill(app);
    ASSERT_NE(d, nullptr);
    app.prompter.clear();
    d->OnHistoriesButton();
    std::vector<std::string> told;
    for (const std::string& text : app.prompter.texts())
      for (const char* model : {"Pump_CMOD_A", "Pump_CMOD_B"})
        if (text.find("histories") != std::string::npos && text.find(model) != std::string::npos) told.push_back(model);
    EXPECT_EQ(told, (std::vector<std::string>{"Pump_CMOD_A", "Pump_CMOD_B"})) << app.prompter.last();
    EXPECT_FALSE(d->HistoryMode());
    EXPECT_EQ(ListTexts(d, D::IDC_IDENTS), std::vector<std::string>{"U1"});
    EXPECT_EQ(ui::GetDlgItemText(d, D::IDC_HISTORIES), "Selected &Histories");
    EXPECT_EQ(Rows("SELECT Date, Event, Model FROM Integrated_Histories ORDER BY Date"),
              (std::vector<std::string>{"7/6/2009;B;Pump_CMOD_A", "10/14/2009;ES;Pump_CMOD_A"}));
    d->OnCancel();
  }
}

// On a file that another program is writing, or that is open read-only,
// Selected Histories says so once, with the database's reason, before any
// model is loaded (each load and build would say it again), and offers no
// histories.
TEST(IntegratingModels, SelectedHistoriesOnALockedOrReadOnlyFileAreToldOnce) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "read-only");
    const std::string path = Database();
    shelltest::ExecSqlite(path, kUnitU1);
    ShellApp app({path});
    D* d = ChooseU1OfMill(app);
    ASSERT_NE(d, nullptr);
    dao::Database& file = *g_pCurrentDoc->GetDataBase().GetDaoDatabase();
    dao::Database other;
    if (locked) {
      other.Open(path);
      other.BeginTrans();
      other.Execute("UPDATE Events SET WorkingAge = 35 WHERE Event = 'ES'");
    } else {
      file.Close();
      file.Open(path, false, true);
    }
    app.prompter.clear();
    d->OnHistoriesButton();
    const std::string said =
        locked ? "Could not update; currently locked." : "Cannot update.  Database or object is read-only.";
    // Told once, before any model is loaded.
    const std::vector<std::string> told = {
        "The histories of Mill can't be built, so Integrated_Histories is left as it was.\n" + said};
    EXPECT_EQ(app.prompter.texts(), told);
    EXPECT_FALSE(d->HistoryMode());
    EXPECT_EQ(ListTexts(d, D::IDC_IDENTS), std::vector<std::string>{"U1"});
    EXPECT_EQ(ui::GetDlgItemText(d, D::IDC_HISTORIES), "Selected &Histories");
    if (locked) other.Rollback();
    d->OnCancel();
  }
}

// The integrated cost analysis of Mill (A: ETBR 100, PerPR 0.5, CPR 10,
// CFR 15, ACP 0.1, ACF 0.1; B: ETBR 400, PerPR 1, CPR 30, ACP 0.3, ACF 0)
// worked by hand: R = 1/100 + 1/400 = 0.0125, ETBR 1/R = 80; cost
// 0.4 + 0.1 = 0.5 (80 % and 20 %); preventive replacements
// 100 (0.5/100 + 1/400) / R = 60 %; CPR (0.5 10/100 + 30/400) / 0.0075 =
// 16.6667; CFR (100/R) (0.5 15/100) / 40 = 15.  A figure of CostAnalysis
// left empty (Null: undefined) makes every figure that depends on it N/A.
TEST(IntegratingModels, TheCostReportLeavesWhatDependsOnAnUndefinedFigureNA) {
  const struct {
    const char* what;
    const char* sql;
    std::vector<std::string> integrated;  // CPR, CFR; cost, P, F, s, 100 - s, ETBR
    std::vector<std::string> b;           // B's minimal age, maintenance interval; PerPR, PerFR, ETBR
  } cases[] = {
      {"all given", "", {"16.6667", "15", "0.5", "0.4\n(80.0%)", "0.1\n(20.0%)", "60.0", "40.0", "80"},
       {"80", "Not Used", "100.0", "0.0", "400"}},
      {"B's ETBR", "UPDATE CostAnalysis SET ETBR = NULL WHERE Model = 'Pump_CMOD_B'",
       {"N/A", "N/A", "0.5", "0.4\n(80.0%)", "0.1\n(20.0%)", "N/A", "N/A", "N/A"},
       {"80", "Not Used", "100.0", "0.0", "N/A"}},
      {"B's PerPR", "UPDATE CostAnalysis SET PerPR = NULL WHERE Model = 'Pump_CMOD_B'",
       {"N/A", "N/A", "0.5", "0.4\n(80.0%)", "0.1\n(20.0%)", "N/A", "N/A", "80"},
       {"80", "Not Used", "N/A", "0.0", "400"}},
      {"A's ACP, B's ages",
       "UPDATE CostAnalysis SET ACP = NULL WHERE Model = 'Pump_CMOD_A';"
       "UPDATE CostAnalysis SET MinPrevTime = NULL, MaintIntvl = NULL WHERE Model = 'Pump_CMOD_B'",
       {"16.6667", "15", "N/A", "N/A\n(N/A)", "0.1\n(N/A)", "60.0", "40.0", "80"},
       {"N/A", "N/A", "100.0", "0.0", "400"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Database();
    if (*c.sql) shelltest::ExecSqlite(path, c.sql);
    ShellApp app({path});
    D* d = OpenDialog(app);
    ASSERT_NE(d, nullptr);
    d->ChooseProcedure(D::kReport);
    ChooseName(*d, "Mill");
    d->OnApply();
    ASSERT_NE(d->LastCostReport(), nullptr);
    std::vector<const Vis2TextTable*> tables;
    TextTables(d->LastCostReport()->GraphRoot(), tables);
    const Vis2TextTable *parameters = nullptr, *summary = nullptr;
    for (const Vis2TextTable* t : tables) {
      if (t->Columns() == 6) parameters = t;
      if (t->Columns() == 7) summary = t;
    }
    ASSERT_TRUE(parameters && summary);
    const std::vector<std::string> integrated = {Cell(*parameters, 1, 3), Cell(*parameters, 2, 3),
                                                 Cell(*summary, 1, 3),    Cell(*summary, 2, 3),
                                                 Cell(*summary, 3, 3),    Cell(*summary, 4, 3),
                                                 Cell(*summary, 5, 3),    Cell(*summary, 6, 3)};
    EXPECT_EQ(integrated, c.integrated);
    const std::vector<std::string> b = {Cell(*parameters, 4, 2), Cell(*parameters, 5, 2), Cell(*summary, 4, 2),
                                        Cell(*summary, 5, 2), Cell(*summary, 6, 2)};
    EXPECT_EQ(b, c.b);
    d->OnCancel();
  }
}
