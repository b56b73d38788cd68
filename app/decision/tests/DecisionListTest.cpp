// The decision list: its two column sets, sorting by a column head, the
// printed short decision report, and the Process commands that fill
// Decisions.
#include <algorithm>
#include <array>
#include <cmath>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiArea>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionReportTreeView.h"
#include "app/decision/CDecisionTreeView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionIds.h"
#include "app/decision/tests/DecisionFixture.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/views/tests/FansModel.h"
#include "platform/draw/Font.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTitle.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/testing/PrintedPaper.h"

namespace {

using dectest::FrameApp;

std::vector<std::string> Column(CDecisionListView* view, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < view->GetListCtrl().GetItemCount(); ++i) texts.push_back(view->GetListCtrl().GetItemText(i, column));
  return texts;
}

// Seven decision records of unit P1 under Pumps (ages 1 to 7) and one of P2.
std::string SevenRecords() {
  std::string sql =
      "INSERT INTO DecModels (Model, \"Default\", TimeUnit) VALUES ('Pumps', -1, 'Hours');"
      "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps'), ('P2', 'Pumps');"
      "INSERT INTO Decisions (UnitName, ModelName, Decision, UnitWorkingAge) VALUES ('P2', 'Pumps', 'Later', 9)";
  for (int age = 1; age <= 7; ++age)
    sql += ", ('P1', 'Pumps', 'Record " + std::to_string(age) + "', " + std::to_string(age) + ")";
  return dectest::DecisionDatabase(sql + ";");
}

void Show(CDecisionListView* list, int type, const char* unit, const char* key) {
  list->SetViewType(type, unit ? std::optional<std::string>(unit) : std::nullopt,
                    key ? std::optional<std::string>(key) : std::nullopt, std::nullopt);
}

TEST(DecisionList, SortsByTheClickedColumnAndKeepsTheChoice) {
  FrameApp app(SevenRecords());
  CDecisionListView* list = app.Frame()->GetListView();
  ui::Application* program = ui::AfxGetApp();
  program->WriteProfileInt("Unit List View", "Order Column", 12);  // out of range: by unit
  program->WriteProfileInt("Unit List View", "Order Type", 0);
  Show(list, kModelType, nullptr, "Pumps");
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 8);
  EXPECT_EQ(Column(list, 0).front(), "P1");
  EXPECT_EQ(Column(list, 0).back(), "P2");
  // The age column: ascending, then descending on a second click.
  list->GetManager()->OnColumnClick(7);
  EXPECT_EQ(Column(list, 7).front(), "1");
  list->GetManager()->OnColumnClick(7);
  EXPECT_EQ(Column(list, 7).front(), "9");
  EXPECT_EQ(program->GetProfileInt("Unit List View", "Order Column", -1), 7);
  EXPECT_EQ(program->GetProfileInt("Unit List View", "Order Type", -1), 1);
  // Another column: ascending.
  list->GetManager()->OnColumnClick(3);
  EXPECT_EQ(Column(list, 3).front(), "Later");
  // The columns switch with the kind shown and keep their stored widths.
  list->GetManager()->StoreColumnWidth(0, 133);
  Show(list, kUnitType, "P1", "Pumps");
  EXPECT_EQ(list->GetListCtrl().GetColumnCount(), 2);
  EXPECT_EQ(list->GetListCtrl().GetItemText(0, 0), "Unit");
  // Seven records: thirteen rows each, a blank row between them.
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), 7 * 13 + 6);
  Show(list, kModelType, nullptr, "Pumps");
  EXPECT_EQ(list->GetListCtrl().GetColumnCount(), 10);
  EXPECT_EQ(list->GetListCtrl().GetColumnWidth(0), 133);
  program->WriteProfileInt("Unit List View", "Order Column", 0);
  program->WriteProfileInt("Unit List View", "Order Type", 0);
  program->WriteProfileInt("Unit List View", "Unit", 100);
}

// Every header and cell text of the list fits its column.
void ExpectTextsFit(CDecisionListView* view) {
  const ui::ListCtrl& list = view->GetListCtrl();
  const QFontMetrics header = list.GetHeaderCtrl()->fontMetrics();
  const QFontMetrics cells = list.fontMetrics();
  for (int c = 0; c < list.GetColumnCount(); ++c) {
    const std::string heading = view->GetManager()->GetColumns()[c].header;
    EXPECT_GE(list.GetColumnWidth(c), header.horizontalAdvance(QString::fromStdString(heading))) << heading;
    for (int i = 0; i < list.GetItemCount(); ++i)
      EXPECT_GE(list.GetColumnWidth(c), cells.horizontalAdvance(QString::fromStdString(list.GetItemText(i, c))))
          << list.GetItemText(i, c);
  }
}

TEST(DecisionList, ColumnsWidenToTheirTextsUnlessTheUserChoseAWidth) {
  FrameApp app(dectest::DecisionDatabase(
      "INSERT INTO DecModels (Model, \"Default\", TimeUnit) VALUES ('Pumps', -1, 'Operating hours');"
      "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps');"
      "INSERT INTO Decisions (UnitName, ModelName, Decision, CurrentStatus) VALUES "
      "('P1', 'Pumps', 'Replace after 2.67731 operating hours', 'In operation since the last overhaul');"));
  ui::Application* program = ui::AfxGetApp();
  // No width chosen yet.
  for (const char* column : {"Unit", "Model Name", "Integrated Model Name", "Decision", "Time to Repl", "Sample Date",
                             "Decision Date", "Unit W. Age", "History W. Age", "Current Status"})
    program->WriteProfileInt("Unit List View", column, 0);
  for (const char* column : {"Property", "Value"}) program->WriteProfileInt("Unit Deatils View", column, 0);
  CDecisionListView* list = app.Frame()->GetListView();
  Show(list, kModelType, nullptr, "Pumps");
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 1);
  ExpectTextsFit(list);
  // A short text keeps the column's own width.
  EXPECT_EQ(list->GetListCtrl().GetColumnWidth(1), 100);
  // The unit's details, and the rows that say there is nothing to show.
  Show(list, kUnitType, "P1", "Pumps");
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 13);
  ExpectTextsFit(list);
  Show(list, kModelType, nullptr, "Fans");
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), 5);
  ExpectTextsFit(list);
  // A width the user gave a column stays.
  list->GetListCtrl().SetColumnWidth(3, 60);
  list->GetManager()->StoreColumnWidth(3, 60);
  Show(list, kModelType, nullptr, "Pumps");
  EXPECT_EQ(list->GetListCtrl().GetColumnWidth(3), 60);
  program->WriteProfileInt("Unit List View", "Decision", 0);
}

// The texts drawn between each StartPage and EndPage.
std::vector<std::vector<std::string>> PageTexts(const draw::Recording& recording) {
  std::vector<std::vector<std::string>> pages;
  for (const draw::Recording::Call& call : recording.Calls()) {
    if (call.op == draw::Recording::Op::StartPage) pages.emplace_back();
    else if (!pages.empty() && (call.op == draw::Recording::Op::DrawText || call.op == draw::Recording::Op::TextOut ||
                                call.op == draw::Recording::Op::ExtTextOut))
      pages.back().push_back(call.text);
  }
  return pages;
}

draw::DeviceCaps Paper() {
  return draw::DeviceCaps::Printer(300, draw::Size(2480, 3508), draw::Rect(0, 0, 2480, 3508));
}

TEST(DecisionList, SevenRecordsOfAUnitPrintThreeToAPage) {
  FrameApp app(SevenRecords());
  CDecisionListView* list = app.Frame()->GetListView();
  Show(list, kUnitType, "P1", "Pumps");
  ui::PrintInfo info;
  info.m_pdfPath = shelltest::NewPath(".pdf");  // no dialog
  ASSERT_TRUE(list->OnPreparePrinting(info));
  EXPECT_EQ(info.GetMaxPage(), 3u);
  draw::RecordingDC dc(Paper());
  ASSERT_TRUE(list->PrintPages(dc, info));
  const auto pages = PageTexts(dc.GetRecording());
  ASSERT_EQ(pages.size(), 3u);
  const std::size_t counts[] = {3, 3, 1};
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(std::count(pages[p].begin(), pages[p].end(), "Model Name"), static_cast<long>(counts[p])) << p;
    EXPECT_EQ(std::count(pages[p].begin(), pages[p].end(), "Short Decision Report     Unit: P1"), 1) << p;
  }
  EXPECT_NE(std::find(pages[2].begin(), pages[2].end(), "Record 7"), pages[2].end());
  EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), "Expect to Replace in [Hours]"), pages[0].end());
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

TEST(DecisionList, AUnitsPageStaysOnThePaperAtEveryResolution) {
  FrameApp app(SevenRecords());
  CDecisionListView* list = app.Frame()->GetListView();
  Show(list, kUnitType, "P1", "Pumps");
  for (const int dpi : {96, 300, 600, 1200}) {
    // A4 paper with margins of a quarter inch: the printable area.
    const int margin = dpi / 4;
    const int width = dpi * 827 / 100 - 2 * margin, height = dpi * 1169 / 100 - 2 * margin;
    ui::PrintInfo info;
    info.m_pdfPath = shelltest::NewPath(".pdf");
    ASSERT_TRUE(list->OnPreparePrinting(info));
    draw::RecordingDC dc(draw::DeviceCaps::Printer(dpi, draw::Size(width + 2 * margin, height + 2 * margin),
                                                   draw::Rect(margin, margin, margin + width, margin + height)));
    ASSERT_TRUE(list->PrintPages(dc, info));
    // Where a text falls in its rectangle, measured in its font.
    draw::RecordingDC probe(dc.GetRecording().Caps());
    const draw::Font titleFont(-draw::MulDiv(14, dpi, 72), 0, 0, 0, 700, false, false, false, draw::ANSI_CHARSET, 0, 0,
                               0, 0, "Arial");
    const draw::Font bodyFont(-draw::MulDiv(12, dpi, 72), 0, 0, 0, draw::FW_NORMAL, false, false, false,
                              draw::ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const auto span = [&](const draw::Recording::Call& call, const draw::Font& font) {
      probe.SelectObject(&font);
      const int w = probe.GetTextExtent(call.text).cx;
      const unsigned format = static_cast<unsigned>(call.args[4]);
      const int left = (format & draw::DT_RIGHT)    ? call.args[2] - w
                       : (format & draw::DT_CENTER) ? (call.args[0] + call.args[2] - w) / 2
                                                    : call.args[0];
      return std::pair(left, left + w);
    };
    int labels = 0;
    std::pair<int, int> title, time;
    for (const draw::Recording::Call& call : dc.GetRecording().Calls()) {
      if (call.op != draw::Recording::Op::DrawText) continue;
      EXPECT_GE(call.args[0], 0) << dpi << " dpi: " << call.text;
      EXPECT_LE(call.args[2], width) << dpi << " dpi: " << call.text;
      EXPECT_LE(call.args[3], height) << dpi << " dpi: " << call.text;
      if (call.text == "Model Name") ++labels;
      if (call.text.rfind("Short Decision Report", 0) == 0) title = span(call, titleFont);
      if (call.text.find(", 20") != std::string::npos) time = span(call, bodyFont);
      // A label ends before its value begins.
      if (call.text.rfind("Expect to Replace", 0) == 0) {
        EXPECT_LE(span(call, bodyFont).second, call.args[2]) << dpi;
      }
    }
    EXPECT_EQ(labels, 7) << dpi << " dpi";
    // The title and the time beside it do not meet.
    EXPECT_LT(title.second, time.first) << dpi << " dpi";
  }
}

// The short decision report of a model (a table) and of one unit (its
// records), printed on paper whose printer keeps 14 pixels (3.6 mm) from
// every edge: the first page keeps the printed reports' margin on all four
// sides, its texts reaching the margin at the left and right, the top and,
// where the page number stands, the bottom.
TEST(DecisionList, TheShortReportKeepsTheSameMarginOnEverySide) {
  FrameApp app(SevenRecords());
  CDecisionListView* list = app.Frame()->GetListView();
  for (const int type : {kModelType, kUnitType}) {
    SCOPED_TRACE(type == kModelType ? "the model's units" : "one unit's records");
    Show(list, type, type == kUnitType ? "P1" : nullptr, "Pumps");
    ui::PrintInfo info;
    info.m_pdfPath = shelltest::NewPath(".pdf");
    ASSERT_TRUE(list->OnPreparePrinting(info));
    uitest::PrintedPaper paper;
    paper.Print([&](draw::DC& dc) {
      list->OnBeginPrinting(&dc, info);
      info.m_nCurPage = 1;
      list->OnPrint(&dc, info);
      list->OnEndPrinting(&dc, info);
    });
    const std::array<int, 4> ink = paper.InkMargins();
    const int m = paper.ExpectedMargin();
    // A text's ink starts a few pixels inside its box: its side bearing,
    // its leading and, in the unit's rows one and a half lines high, half
    // a line's room.
    const int top = type == kModelType ? 6 : 10;
    EXPECT_GE(ink[0], m - 1);
    EXPECT_LE(ink[0], m + 6);
    EXPECT_GE(ink[1], m - 1);
    EXPECT_LE(ink[1], m + top);
    EXPECT_GE(ink[2], m - 1);
    EXPECT_LE(ink[2], m + 6);
    EXPECT_GE(ink[3], m - 1);
    if (type == kModelType) EXPECT_LE(ink[3], m + 6);
  }
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

TEST(DecisionList, AModelsUnitsPrintAsATable) {
  FrameApp app(SevenRecords());
  CDecisionListView* list = app.Frame()->GetListView();
  Show(list, kModelType, nullptr, "Pumps");
  ui::PrintInfo info;
  info.m_pdfPath = shelltest::NewPath(".pdf");
  ASSERT_TRUE(list->OnPreparePrinting(info));
  // The job (and the PDF file proposed for it) is named after the report.
  EXPECT_EQ(ui::GetPrintTitle(*list), "Pumps - Short Decision Report");
  draw::RecordingDC dc(Paper());
  ASSERT_TRUE(list->PrintPages(dc, info));
  const auto pages = PageTexts(dc.GetRecording());
  ASSERT_GE(pages.size(), 1u);
  const auto has = [&](const std::string& text) {
    return std::find(pages[0].begin(), pages[0].end(), text) != pages[0].end();
  };
  EXPECT_TRUE(has("TALVO Software"));
  EXPECT_TRUE(has("IntegratedModelName"));
  EXPECT_TRUE(has("Record 7"));
  EXPECT_TRUE(has("Later"));
  // The ten columns do not fit across the paper: every page, also those of
  // the columns further right, names the units of its rows, and every
  // other column stands on one page.
  ASSERT_GE(pages.size(), 2u);
  std::vector<std::string> fields;
  for (const auto& page : pages) {
    std::vector<std::string> units;
    for (const std::string& text : page)
      if (text == "P1" || text == "P2") units.push_back(text);
    EXPECT_EQ(units, (std::vector<std::string>{"P1", "P1", "P1", "P1", "P1", "P1", "P1", "P2"}));
    for (const char* field : CDecisionListView::kPrintedFields)
      if (std::count(page.begin(), page.end(), field) != 0) fields.push_back(field);
  }
  EXPECT_EQ(fields.size(), std::size(CDecisionListView::kPrintedFields) + pages.size() - 1);
  EXPECT_EQ(std::count(fields.begin(), fields.end(), "UnitName"), static_cast<long>(pages.size()));
  // Nothing to print while the database item is selected.
  Show(list, kDatabaseType, "", nullptr);
  EXPECT_FALSE(app.Enabled(ui::ID_FILE_PRINT));
}

// A report list of 10,000 plain entries U1..U10000 (each unit with one
// decision under Pumps, age i) and one entry of the integrated model Plant.
TEST(DecisionList, AReportListOfAnyLengthIsShownPrintedAndCopied) {
  constexpr int kUnits = 10000;
  const std::string path = dectest::StandardDatabase();
  shelltest::ExecSqlite(
      path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kUnits) +
                ") INSERT INTO ReportLists (ListName, UnitName, ModelName) SELECT 'Fleet', 'U' || i, 'Pumps' FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(kUnits) +
                ") INSERT INTO Decisions (UnitName, ModelName, Decision, UnitWorkingAge) "
                "SELECT 'U' || i, 'Pumps', 'Continue', i FROM n;"
                "INSERT INTO ReportLists (ListName, UnitName, ModelName) VALUES ('Fleet', 'P1', '((Plant))'),"
                " ('Copy', ' ', '');");
  FrameApp app(path);
  CDecisionView* frame = app.Frame();
  CDecisionReportTreeView* lists = frame->GetReportTree();
  ui::TreeCtrl& tree = lists->GetTreeCtrl();
  const auto select = [&](const std::string& name) {
    frame->SetActiveView(lists);
    for (ui::HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item != nullptr; item = tree.GetNextSiblingItem(item))
      if (tree.GetItemText(item) == name) tree.SelectItem(item);
  };
  select("Fleet");
  CDecisionListView* list = frame->GetListView();
  ASSERT_EQ(list->GetListCtrl().GetItemCount(), kUnits + 1) << app.Prompter().last();
  // P1's decision in Plant, and every unit's under Pumps.
  const std::vector<std::string> units = Column(list, 0);
  EXPECT_EQ(std::count(units.begin(), units.end(), "P1"), 1);
  EXPECT_EQ(Column(list, 3)[std::find(units.begin(), units.end(), "P1") - units.begin()], "Replace soon");
  long ages = 0;
  for (const std::string& age : Column(list, 7)) ages += std::stol(age);
  EXPECT_EQ(ages, static_cast<long>(kUnits) * (kUnits + 1) / 2 + 100);

  ui::PrintInfo info;
  info.m_pdfPath = shelltest::NewPath(".pdf");
  ASSERT_TRUE(list->OnPreparePrinting(info)) << app.Prompter().last();
  draw::RecordingDC dc(Paper());
  ASSERT_TRUE(list->PrintPages(dc, info));
  long printed = 0;
  for (const auto& page : PageTexts(dc.GetRecording()))
    printed += std::count(page.begin(), page.end(), "Continue") + std::count(page.begin(), page.end(), "Replace soon");
  EXPECT_EQ(printed, kUnits + 1);

  // The whole list copied into another, then deleted from it.
  select("Fleet");
  app.Command(ui::ID_EDIT_COPY);
  ASSERT_EQ(frame->GetClipboard().units.size(), static_cast<size_t>(kUnits + 1));
  select("Copy");
  app.Command(ui::ID_EDIT_PASTE);
  EXPECT_EQ(app.Rows("SELECT COUNT(*) FROM ReportLists WHERE ListName = 'Copy'"),
            std::vector<std::string>{std::to_string(kUnits + 1)});
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), kUnits + 1);
  app.Command(talvo::ID_DELETE_FROM_LIST);
  EXPECT_EQ(app.Rows("SELECT COUNT(*) FROM ReportLists WHERE ListName = 'Copy'"), std::vector<std::string>{"0"});
  EXPECT_TRUE(app.Prompter().shown().empty()) << app.Prompter().last();
}

// Units W1 (last history 20 long) and W3 (30 long) of the plain Weibull
// model Fans stored for every unit.
std::string FansDatabase() {
  return dectest::DecisionDatabase(
      "DELETE FROM Events; INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
      "('W1', 43466, 0, 'B'), ('W1', 43800, 100, 'EF'), ('W1', 43831, 100, 'B'), ('W1', 43851, 120, 'ES'), "
      "('W3', 43466, 0, 'B'), ('W3', 43496, 30, 'ES');"
      "INSERT INTO Inspections (Ident, Date, WorkingAge) VALUES ('W1', 43851, 120), ('W3', 43496, 30);");
}

TEST(DecisionFrameProcess, ProcessAllWritesEveryUnitsDecisionAndProcessNewOnlyTheNewOnes) {
  FrameApp app(FansDatabase());
  fans_model::Store(app.Doc()->GetDataBase());
  ASSERT_FALSE(::testing::Test::HasFailure());
  app.Frame()->GetModelTree()->Rebuild();
  app.Prompter().clear();
  app.Command(talvo::ID_PROCESS_ALL_UNITS);
  const std::vector<std::string> rows =
      app.Rows("SELECT UnitName, ModelName, HistoryWorkingAge, Decision FROM Decisions ORDER BY UnitName");
  EXPECT_EQ(rows, (std::vector<std::string>{"W1|Fans|20|Don't intervene.", "W3|Fans|30|Don't intervene."}));
  const std::vector<std::string> times = app.Rows("SELECT TimeToReplace FROM Decisions ORDER BY UnitName");
  ASSERT_EQ(times.size(), 2u);
  // The time left to the optimal age from each history's age.
  const double tStar = fans_model::OptimalAge();
  EXPECT_NEAR(std::stod(times[0]), tStar - 20, 1e-3 * tStar);
  EXPECT_NEAR(std::stod(times[1]), tStar - 30, 1e-3 * tStar);
  // Every unit has its decision: Process New makes no report.
  const auto reportWindows = [&] { return app.App().App().GetFrame()->MdiClient()->subWindowList().size(); };
  const auto before = reportWindows();
  app.Command(talvo::ID_PROCESS_NEW_UNITS);
  EXPECT_EQ(reportWindows(), before);
  // A new unit: only it is processed.
  app.Doc()->GetDataBase().GetDaoDatabase()->Execute("DELETE FROM Decisions WHERE UnitName = 'W3'");
  app.Doc()->GetDataBase().GetDaoDatabase()->Execute("UPDATE Decisions SET Decision = 'kept'");
  app.Command(talvo::ID_PROCESS_NEW_UNITS);
  EXPECT_EQ(app.Rows("SELECT UnitName, Decision FROM Decisions ORDER BY UnitName"),
            (std::vector<std::string>{"W1|kept", "W3|Don't intervene."}));
}

}  // namespace
