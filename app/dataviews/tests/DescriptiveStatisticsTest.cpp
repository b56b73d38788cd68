// The descriptive statistics of one variable as the user meets them: the
// selection dialog and its stored query, the conditions dialog with its
// marks, trimming and classes, the report pages and Report All to PDF,
// and the document's command that opens them.  Expected figures are
// worked out by hand beside each check.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <tuple>

#include "app/dataviews/CDesStatistics1.h"
#include "app/dataviews/CDesStatistics1Con1.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/tests/ShellTestSupport.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/draw/QtDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Format.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using shelltest::ShellApp;
using C = CDesStatistics1Con1;
using S = CDesStatistics1;
constexpr const char* kQuery = "Descriptive_Statistics_One_Variable";

// Oil: Iron 2, 4, 11 and a null; Lead 5, 1, 3, 2; WorkingAge 10 ... 40.
std::string OilDatabase() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Oil (Ident TEXT(20), [Date] DATETIME, WorkingAge DOUBLE, Iron DOUBLE, "
                        "Lead LONG, Note TEXT(20));"
                        "INSERT INTO Oil VALUES ('A', 36892, 10, 11, 5, 'x');"
                        "INSERT INTO Oil VALUES ('A', 36923, 20, 2, 1, NULL);"
                        "INSERT INTO Oil VALUES ('B', 36892, 30, NULL, 3, NULL);"
                        "INSERT INTO Oil VALUES ('B', 36923, 40, 4, 2, NULL);");
  return path;
}

TLDataBase& Database() { return g_pCurrentDoc->GetDataBase(); }

// The conditions dialog over the Oil fields given, as the launcher opens it.
C* OpenConditions(const std::vector<std::string>& fields, const std::string& condition = {}) {
  const StatSourceFlags flags{1, 1, 1};
  dao::Database& db = *Database().GetDaoDatabase();
  EXPECT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement(flags, fields, "Oil", condition, "")));
  return C::Open(&db, "Oil", kQuery, fields, flags, g_pCurrentDoc->GetCurrentModel(), condition);
}

std::vector<std::string> Items(const QDialog& d, unsigned id) {
  ui::ListBox list;
  list.Attach(ui::GetDlgItem(&d, id));
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
  return items;
}

void Select(QDialog& d, unsigned id, const std::vector<int>& rows) {
  ui::ListBox list;
  list.Attach(ui::GetDlgItem(&d, id));
  list.SetSel(-1, false);
  for (const int r : rows) list.SetSel(r, true);
}

std::string Field(const QWidget* d, unsigned id) { return ui::GetDlgItemText(d, id); }

TEST(OneVariableSelection, StoresTheQueryOfTheChosenFields) {
  ShellApp app({OilDatabase()});
  std::vector<std::string> fields;
  std::string table;
  S dialog(&Database(), Database().GetDaoDatabase(), fields, table, kQuery);
  uitest::OnModal act(S::IDD, [&](QDialog& d) {
    auto* combo = ui::GetDlgItemAs<QComboBox>(&d, S::IDC_TABLE);
    const int oil = combo->findText("Oil");
    ASSERT_GE(oil, 0);
    ASSERT_LT(oil, dialog.TableCount());
    combo->setCurrentIndex(oil);
    emit combo->activated(oil);
    // Numeric fields only; Ident and Date flag the query without being listed.
    EXPECT_EQ(Items(d, S::IDC_UNSELECTED), (std::vector<std::string>{"WorkingAge", "Iron", "Lead"}));
    EXPECT_FALSE(ui::GetDlgItem(&d, ui::IDOK)->isEnabled());
    Select(d, S::IDC_UNSELECTED, {1, 2});
    uitest::ClickButton(&d, S::IDC_SELECT);
    EXPECT_TRUE(ui::GetDlgItem(&d, ui::IDOK)->isEnabled());
    Select(d, S::IDC_SELECTED, {0, 1});
    uitest::ClickButton(&d, S::IDC_UNSELECT);
    EXPECT_FALSE(ui::GetDlgItem(&d, ui::IDOK)->isEnabled()) << "Next needs a chosen field";
    Select(d, S::IDC_UNSELECTED, {1});
    uitest::ClickButton(&d, S::IDC_SELECT);
    Select(d, S::IDC_UNSELECTED, {0});
    uitest::ClickButton(&d, S::IDC_SELECT);
    ui::SetDlgItemText(&d, S::IDC_CONDITION, "Lead > 1");
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(fields, (std::vector<std::string>{"Iron", "WorkingAge"}));
  EXPECT_EQ(table, "Oil");
  EXPECT_EQ(dialog.Condition(), "Lead > 1");
  dao::QueryDef query(*Database().GetDaoDatabase());
  query.Open(kQuery);
  EXPECT_EQ(query.GetSQL(), "Select [Ident], [Date], [WorkingAge], [Iron] From [Oil] Where Lead > 1 ORDER BY "
                            "[Ident], [Date], [WorkingAge]");

  // Closing writes nothing.
  std::vector<std::string> none;
  S closed(&Database(), Database().GetDaoDatabase(), none, table, "Not_Written");
  uitest::OnModal close(S::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
  EXPECT_EQ(closed.DoModal(), static_cast<int>(ui::IDCANCEL));
  dao::QueryDef missing(*Database().GetDaoDatabase());
  EXPECT_THROW(missing.Open("Not_Written"), dao::Exception);
}

TEST(OneVariableConditions, ListsRecordsAndTrimsByValue) {
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"Iron", "Lead"});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), dialog);
  auto* list = dialog->GetDlgItemAs<ui::ListCtrl>(C::IDC_RECORDS);
  ASSERT_EQ(list->GetItemCount(), 4);
  // The null sorts first; the values follow in order: 2, 4, 11.
  EXPECT_EQ(list->GetItemText(0, 4), "");
  EXPECT_EQ(list->GetItemText(1, 4), "2");
  EXPECT_EQ(list->GetItemText(3, 4), "11");
  // Wide enough for the dates, which the default width cuts.
  const int dateWidth = list->fontMetrics().horizontalAdvance(QString::fromStdString(list->GetItemText(0, 2)));
  EXPECT_GT(dateWidth, 60);
  EXPECT_GT(list->GetColumnWidth(2), dateWidth);
  EXPECT_EQ(Field(dialog, C::IDC_TOTAL), "4");
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "1");
  EXPECT_EQ(Field(dialog, C::IDC_RANGE), "Min=2.000,   Max=11.00");
  // Default trimming 0 % and 5 % of 3: nothing left out.
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_VALUE), "2");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_VALUE), "11");

  // By value from 2 to 10: the records of 2 and 4, none below, 1 of 3 above.
  uitest::ClickButton(dialog, C::IDC_TRIM_EDIT);
  uitest::ClickButton(dialog, C::IDC_BY_VALUE);
  ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE, "2");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE, "10");
  ASSERT_TRUE(dialog->OnApplyTrimming());
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT), "0.000");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_PERCENT), "33.33");
  EXPECT_EQ(dialog->Variable(0).range.upper, 2);  // after the null

  // The checks in their order, each with its message and nothing changed.
  const struct {
    const char *lower, *upper, *message;
  } refused[] = {
      {"", "10", "Lower value must be specified."},
      {"2", "", "Upper value must be specified."},
      {"1", "10", "Lower value must be greater than or equal to Min."},
      {"5", "3", "Lower value must be less than Upper value."},
      {"3", "12", "Upper value must be less than or equal to Max."},
      {"-3", "5", "Lower value must be greater than or equal to Min."},
  };
  for (const auto& c : refused) {
    app.prompter.clear();
    ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE, c.lower);
    ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE, c.upper);
    EXPECT_FALSE(dialog->OnApplyTrimming()) << c.lower << " " << c.upper;
    EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{c.message}) << c.lower << " " << c.upper;
  }
  EXPECT_EQ(dialog->Variable(0).upperPercent, "33.33");

  // Excluding 11 by its icon: the trimming is checked again (10 > Max 4 now).
  ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE, "2");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE, "10");
  app.prompter.clear();
  dialog->ClickRecord(3, true, false);
  EXPECT_EQ(Field(dialog, C::IDC_EXCLUDED), "1");
  EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{"Upper value must be less than or equal to Max."});
  EXPECT_EQ(Field(dialog, C::IDC_RANGE), "Min=2.000,   Max=4.000");
  // A click on the text changes no mark; a missing record takes none.
  dialog->ClickRecord(1, false, false);
  dialog->ClickRecord(0, true, false);
  EXPECT_EQ(dialog->Variable(0).records.Excluded(), 1);
  uitest::ClickButton(dialog, C::IDC_TRIM_DEFAULT);
  dialog->OnIncludeAll();
  EXPECT_EQ(Field(dialog, C::IDC_EXCLUDED), "0");

  // The second variable keeps its own settings; the first gets its back.
  dialog->ChooseVariable(1);
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "0");
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT), "0");
  dialog->ChooseVariable(0);
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "1");
  dialog->DestroyWindow();
  uitest::FlushDeletes();
  uitest::Pump();
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), nullptr);
}

TEST(OneVariableConditions, PercentageAndClassChecksComeInOrder) {
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"WorkingAge"});
  ASSERT_NE(dialog, nullptr);
  uitest::ClickButton(dialog, C::IDC_TRIM_EDIT);
  const struct {
    const char *lower, *upper, *message;
  } refused[] = {
      {"", "5", "Lower percentage must be specified."},
      {"5", "", "Upper percentage must be specified."},
      {"100", "5", "The percentage must be less than 100."},
      {"60", "40", "The total of low and upper percentage must be less than 100."},
  };
  for (const auto& c : refused) {
    app.prompter.clear();
    ui::SetDlgItemText(dialog, C::IDC_LOWER_PERCENT, c.lower);
    ui::SetDlgItemText(dialog, C::IDC_UPPER_PERCENT, c.upper);
    EXPECT_FALSE(dialog->OnApplyTrimming());
    EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{c.message});
  }
  // 25 % and 25 % of 10, 20, 30, 40: k = 1 each, the range 20 to 30.
  ui::SetDlgItemText(dialog, C::IDC_LOWER_PERCENT, "25");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_PERCENT, "25");
  ASSERT_TRUE(dialog->OnApplyTrimming());
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_VALUE), "20");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_VALUE), "30");

  // Equal classes: too small a length asks for 100 of (40 - 10)/100.
  uitest::ClickButton(dialog, C::IDC_HIST_EQUAL);
  ui::SetDlgItemText(dialog, C::IDC_START, "10");
  ui::SetDlgItemText(dialog, C::IDC_LENGTH, "0.01");
  ASSERT_TRUE(dialog->OnApplyHistogram());
  EXPECT_EQ(Field(dialog, C::IDC_CLASSES), "100");
  EXPECT_EQ(Field(dialog, C::IDC_LENGTH), "0.3000");
  app.prompter.clear();
  ui::SetDlgItemText(dialog, C::IDC_START, "11");
  EXPECT_FALSE(dialog->OnApplyHistogram());
  ui::SetDlgItemText(dialog, C::IDC_START, "-5");
  ui::SetDlgItemText(dialog, C::IDC_LENGTH, "0");
  EXPECT_FALSE(dialog->OnApplyHistogram());
  // Non-equal classes: a blank line is passed over, a signed limit read.
  uitest::ClickButton(dialog, C::IDC_HIST_NONEQUAL);
  ui::SetDlgItemText(dialog, C::IDC_START, "-5");
  ui::SetDlgItemText(dialog, C::IDC_LIMITS, "\r\n5\r\n20");
  EXPECT_FALSE(dialog->OnApplyHistogram());
  ui::SetDlgItemText(dialog, C::IDC_LIMITS, "5\r\n5.1\r\n40");
  EXPECT_FALSE(dialog->OnApplyHistogram());
  EXPECT_EQ(app.prompter.texts(),
            (std::vector<std::string>{"Start Limit must be less than or equal to Min.",
                                      "The length must be greater than 0.0",
                                      "The last limit must be larger than or equal to Max.",
                                      "Interval lengthl is too short. The interval must be larger than (Max-Min)/100."}));
  ui::SetDlgItemText(dialog, C::IDC_LIMITS, "-1\r\n\r\n20\r\n40");
  ASSERT_TRUE(dialog->OnApplyHistogram());
  EXPECT_EQ(Field(dialog, C::IDC_CLASSES), "3");
  EXPECT_EQ(Field(dialog, C::IDC_LENGTH), "N/A");
  // -5 to -1, -1 to 20, 20 to 40: 0, 2 (10, 20), 2 (30, 40).
  EXPECT_EQ(dialog->Variable(0).CountClasses().count, (std::vector<int>{0, 2, 2}));
  dialog->DestroyWindow();
}

// The texts of the text elements and tables of a page's column, in order.
Vis2Column* PageColumn(Vis2Tools& root) { return dynamic_cast<Vis2Column*>(root[0]); }

std::vector<Vis2TextTable*> TablesAfter(Vis2Column* column, const std::string& heading) {
  std::vector<Vis2TextTable*> tables;
  bool after = false;
  for (int i = 0; i < column->GetCount(); ++i) {
    if (auto* text = dynamic_cast<Vis2Text*>((*column)[i])) after = after || text->GetText() == heading;
    else if (auto* table = dynamic_cast<Vis2TextTable*>((*column)[i]); table && after) tables.push_back(table);
  }
  return tables;
}

TEST(OneVariableReport, PageHoldsTheFiguresAndItsTablesFollowThePercentages) {
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"Iron"}, "Lead > 0\nOR Iron > 0\nOR Lead = 1");
  ASSERT_NE(dialog, nullptr);
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
  Vis2Column* column = PageColumn(*page);
  ASSERT_NE(column, nullptr);
  // Three lines of condition: 180 * 3 + 200 high.
  auto* condition = dynamic_cast<Vis2Text*>((*column)[6]);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->Size().cy, 740);
  // Iron 2, 4, 11: mean 17/3; squared deviations 121/9 + 25/9 + 256/9 =
  // 402/9, s = sqrt(402/27) = 3.8586; median 4; range 9.  The trimmed
  // column is the same (nothing trimmed of three).
  Vis2TextTable* counts = TablesAfter(column, "Descriptive Statistics: One Variable Analysis").front();
  EXPECT_EQ(counts->Cell(0, 1)->GetText(), "3");
  EXPECT_EQ(counts->Cell(2, 1)->GetText(), "1");
  EXPECT_EQ(counts->Cell(3, 1)->GetText(), "75.00");
  Vis2TextTable* summary = TablesAfter(column, "Summary Statistics").front();
  EXPECT_EQ(summary->Cell(1, 1)->GetText(), "5.667");
  EXPECT_EQ(summary->Cell(1, 2)->GetText(), "3.859");
  EXPECT_EQ(summary->Cell(1, 3)->GetText(), "68.09%");  // 3.8586 * 100 / 5.6667
  EXPECT_EQ(summary->Cell(4, 4)->GetText(), "4.000");
  EXPECT_EQ(summary->Cell(4, 3)->GetText(), "9.000");
  EXPECT_EQ(summary->Cell(2, 1)->GetText(), "5.667");
  EXPECT_EQ(summary->Cell(5, 1)->GetText(), "2.000");
  // Seven default percentages: one table; P5 of three values is 2.
  std::vector<Vis2TextTable*> percentiles = TablesAfter(column, "Distribution (Percentiles)");
  ASSERT_EQ(percentiles.size(), 1u);
  EXPECT_EQ(percentiles[0]->Cell(1, 0)->GetText(), "5.000%");
  EXPECT_EQ(percentiles[0]->Cell(1, 1)->GetText(), "2.000");
  // The labels stand whole in their cells, as their font measures them.
  for (const auto& [table, c, r] : {std::tuple{summary, 3, 5}, std::tuple{summary, 0, 3},
                                    std::tuple{percentiles[0], 0, 0}}) {
    Vis2Text* label = table->Cell(c, r);
    ASSERT_NE(label, nullptr);
    EXPECT_LE(MeasureTextWidth(table->Font(label->FontIndex()), label->GetText()), label->Size().cx)
        << label->GetText();
  }

  // 8 percentages: two tables, the second with one filled column; 28: four
  // tables of rows 180 high and a spacing of 20 before the graph.
  const struct {
    int count;
    std::size_t tables;
    int rowHeight, spacing;
  } cases[] = {{8, 2, 250, 100}, {28, 4, 180, 20}, {0, 0, 250, 100}};
  for (const auto& c : cases) {
    std::string text;
    for (int i = 1; i <= c.count; ++i) text += std::to_string(i) + "\r\n";
    ui::SetDlgItemText(dialog, C::IDC_PERCENTILES, text);
    ASSERT_NE(dialog->OnReport(), nullptr);
    page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
    column = PageColumn(*page);
    percentiles = TablesAfter(column, "Distribution (Percentiles)");
    ASSERT_EQ(percentiles.size(), c.tables) << c.count;
    if (c.tables) {
      EXPECT_EQ(percentiles[0]->Cell(1, 1)->Size().cy, c.rowHeight);
      EXPECT_EQ(percentiles.back()->Cell(1, 0)->GetText().empty(), false);
    }
    if (c.count == 8) {
      EXPECT_EQ(percentiles[1]->Cell(2, 0)->GetText(), "");
    }
    const int last = column->GetCount() - 1;
    EXPECT_NE(dynamic_cast<Vis2Graph*>((*column)[last]), nullptr);
    EXPECT_EQ((*column)[last - 1]->Size().cy, c.spacing) << c.count;
  }
  dialog->DestroyWindow();
}

// The conditions dialog over the one field V of `table`.
C* OpenOnField(const std::string& table) {
  dao::Database& db = *Database().GetDaoDatabase();
  EXPECT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement({}, {"V"}, table, "", "")));
  return C::Open(&db, table, kQuery, {"V"}, {}, g_pCurrentDoc->GetCurrentModel(), "");
}

// Whether one of the set's own texts reads `text`.
bool HoldsText(Vis2Set& set, const std::string& text) {
  for (int i = 0; i < set.GetCount(); ++i)
    if (auto* t = dynamic_cast<Vis2Text*>(set[i]); t && t->GetText() == text) return true;
  return false;
}

std::string Inserts(const std::string& table, const std::vector<std::string>& values) {
  std::string sql;
  for (const std::string& v : values) sql += "INSERT INTO " + table + " VALUES (" + v + ");";
  return sql;
}

TEST(OneVariableReport, EqualValuesDrawOneClassAndAVerticalCurve) {
  // Seven 0.1 sum to 0.7000000000000001; whatever the sums leave, equal
  // values have no spread: one class from v to v + 1, drawn from v - 0.5
  // to v + 1.5, the normal curve the vertical line at the mean, and a y
  // axis of the class height plus 1 (a spread of rounding made the curve's
  // peak double it).
  const struct {
    double value;
    int count;
    const char* mean;
  } cases[] = {{3, 2, "3.000"}, {0.1, 7, "0.1000"}};
  for (const auto& c : cases) {
    const std::string path = shelltest::NewDatabase();
    shelltest::ExecSqlite(path, "CREATE TABLE Same (V DOUBLE);" +
                                    Inserts("Same", std::vector<std::string>(c.count, std::to_string(c.value))));
    ShellApp app({path});
    C* dialog = OpenOnField("Same");
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<Vis2Tools> graph = dialog->MakeHistogramGraph(draw::Size(5000, 4000), 0);
    auto* g = dynamic_cast<Vis2Graph*>((*graph)[0]);
    ASSERT_NE(g, nullptr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    g->GetFloatRect(x0, y0, x1, y1);
    EXPECT_LE(x0, c.value - 0.5) << c.value;
    EXPECT_GE(x1, c.value + 1.5) << c.value;
    EXPECT_GE(y1, c.count + 1) << c.value;
    EXPECT_LT(y1, 2 * c.count + 1) << c.value;
    int vertical = 0;
    for (int i = 0; i < g->PlotArea().GetCount(); ++i) {
      const auto* line = dynamic_cast<Vis2PolGraph*>(g->PlotArea()[i]);
      if (line && line->NPoints() == 2 && line->XValues()[0] == line->XValues()[1]) {
        ++vertical;
        EXPECT_EQ(line->XValues()[0], static_cast<float>(c.value));
      }
    }
    EXPECT_EQ(vertical, 1) << c.value;
    std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
    Vis2TextTable* summary = TablesAfter(PageColumn(*page), "Summary Statistics").front();
    for (const int column : {1, 2}) {
      EXPECT_EQ(summary->Cell(column, 1)->GetText(), c.mean) << c.value;
      EXPECT_EQ(summary->Cell(column, 2)->GetText(), "0.000") << c.value;
      EXPECT_EQ(summary->Cell(column, 3)->GetText(), "0.000%") << c.value;
      EXPECT_EQ(summary->Cell(column, 4)->GetText(), "1") << c.value;
      EXPECT_EQ(summary->Cell(column, 5)->GetText(), "0") << c.value;
    }
    dialog->DestroyWindow();
  }
}

TEST(OneVariableReport, FarValuesGiveTheirFiguresAndPrint) {
  // -1e300, 0, 1e300: mean 0, sd 1e300 sqrt(2/3) = 8.165e299, kurtosis
  // 3 (2 e^4)/(2 e^2)^2 = 1.5, skewness 0, range 2e300.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Far (V DOUBLE);" + Inserts("Far", {"-1e300", "0", "1e300"}));
  ShellApp app({path});
  C* dialog = OpenOnField("Far");
  ASSERT_NE(dialog, nullptr);
  CVis2ViewMultiReport* view = dialog->OnReport();
  ASSERT_NE(view, nullptr);
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
  Vis2TextTable* summary = TablesAfter(PageColumn(*page), "Summary Statistics").front();
  const char* complete[] = {"0.000", "8.165e+299", "Not Defined", "1.500", "0.000"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(summary->Cell(1, row)->GetText(), complete[row - 1]) << row;
  EXPECT_EQ(summary->Cell(4, 3)->GetText(), "2.000e+300");
  const std::string pdf = NewPdf("one-variable-far-values");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  dialog->DestroyWindow();
}

TEST(OneVariableConditions, TrimsByTheValueTextsItWrites) {
  // A Single 0.1 is the float 0.100000001490116: the dialog writes "0.1"
  // and must take it back.  A Double that a float holds exactly
  // (1234566.125) is written in full, not as the float's "1234566.1".
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Prec (S REAL, D DOUBLE);" +
                                  Inserts("Prec", {"0.1, 1234566.125", "0.3, 1234568", "0.7, 1234570.25"}));
  ShellApp app({path});
  dao::Database& db = *Database().GetDaoDatabase();
  ASSERT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement({}, {"S", "D"}, "Prec", "", "")));
  C* dialog = C::Open(&db, "Prec", kQuery, {"S", "D"}, {}, g_pCurrentDoc->GetCurrentModel(), "");
  ASSERT_NE(dialog, nullptr);
  const struct {
    int variable;
    const char *lower, *upper;
  } cases[] = {{0, "0.1", "0.7"}, {1, "1234566.125", "1234570.25"}};
  for (const auto& c : cases) {
    dialog->ChooseVariable(c.variable);
    EXPECT_EQ(Field(dialog, C::IDC_LOWER_VALUE), c.lower);
    EXPECT_EQ(Field(dialog, C::IDC_UPPER_VALUE), c.upper);
    uitest::ClickButton(dialog, C::IDC_TRIM_EDIT);
    uitest::ClickButton(dialog, C::IDC_BY_VALUE);
    ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE, c.lower);
    ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE, c.upper);
    app.prompter.clear();
    EXPECT_TRUE(dialog->OnApplyTrimming()) << c.lower;
    EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT), "0.000") << c.lower;
    EXPECT_EQ(Field(dialog, C::IDC_UPPER_PERCENT), "0.000") << c.lower;
    EXPECT_EQ(dialog->Variable(c.variable).TrimmedCount(), 3) << c.lower;
    // The least value's text is a start limit not above Min.
    uitest::ClickButton(dialog, C::IDC_HIST_EQUAL);
    ui::SetDlgItemText(dialog, C::IDC_START, c.lower);
    ui::SetDlgItemText(dialog, C::IDC_LENGTH, "1");
    EXPECT_TRUE(dialog->OnApplyHistogram()) << c.lower;
    EXPECT_TRUE(app.prompter.texts().empty()) << c.lower;
  }
  dialog->DestroyWindow();
}

TEST(OneVariableConditions, TextsAndInfinitiesCountAsMissingAndTinySpreadsOpen) {
  // -1e-310 and 1e-310 (a spread the class rule cannot round) make one
  // class; 1e999 is stored as an infinity and 'worn' as a text: both are
  // missing, said as not numbers, beside the null.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Odd (V DOUBLE);" +
                                  Inserts("Odd", {"-1e-310", "1e-310", "1e999", "'worn'", "NULL"}));
  ShellApp app({path});
  C* dialog = OpenOnField("Odd");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field(dialog, C::IDC_TOTAL), "5");
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "3");
  EXPECT_EQ(Field(dialog, C::IDC_NOT_NUMBERS), "2 missing records hold no number");
  EXPECT_EQ(Field(dialog, C::IDC_CLASSES), "1");
  EXPECT_EQ(Field(dialog, C::IDC_RANGE), "Min=-1.000e-310,   Max=1.000e-310");
  EXPECT_EQ(dialog->Variable(0).CountClasses().count, std::vector<int>{2});
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
  Vis2Column* column = PageColumn(*page);
  Vis2TextTable* counts = TablesAfter(column, "Descriptive Statistics: One Variable Analysis").front();
  EXPECT_EQ(counts->Cell(2, 1)->GetText(), "3");
  EXPECT_EQ(counts->Cell(3, 1)->GetText(), "40.00");
  EXPECT_TRUE(HoldsText(*column, "2 missing records hold no number"));
  dialog->DestroyWindow();
}

TEST(OneVariableReport, NothingIncludedPrintsNotDefined) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Empty (V DOUBLE);");
  ShellApp app({path});
  C* dialog = OpenOnField("Empty");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field(dialog, C::IDC_RANGE), "Min=Not Defined,   Max=Not Defined");
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
  Vis2TextTable* counts = TablesAfter(PageColumn(*page), "Descriptive Statistics: One Variable Analysis").front();
  EXPECT_EQ(counts->Cell(3, 1)->GetText(), "Not Defined");
  std::unique_ptr<Vis2Tools> graph = dialog->MakeHistogramGraph(draw::Size(5000, 4000), 0);
  auto* g = dynamic_cast<Vis2Graph*>((*graph)[0]);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(HoldsText(*g, "Frequency / Not Defined"));
  dialog->DestroyWindow();
}

TEST(OneVariableConditions, ARefusedRetrimLeavesTheTrimmedEndsOnIncludedRecords) {
  // Iron 2, 4, 11 by value 2 ... 10; excluding 2 makes the limit 2 fall
  // below Min 4, so the trimming is refused and its range still starts on
  // the excluded record.  The trimmed set is 4 alone: Min 4, Range 0.
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"Iron"});
  ASSERT_NE(dialog, nullptr);
  uitest::ClickButton(dialog, C::IDC_TRIM_EDIT);
  uitest::ClickButton(dialog, C::IDC_BY_VALUE);
  ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE, "2");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE, "10");
  ASSERT_TRUE(dialog->OnApplyTrimming());
  app.prompter.clear();
  dialog->ClickRecord(1, true, false);  // 2, after the null
  EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{"Lower value must be greater than or equal to Min."});
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(3750, 3000), 0);
  Vis2TextTable* summary = TablesAfter(PageColumn(*page), "Summary Statistics").front();
  EXPECT_EQ(summary->Cell(2, 1)->GetText(), "4.000");  // mean
  EXPECT_EQ(summary->Cell(5, 1)->GetText(), "4.000");  // Min
  EXPECT_EQ(summary->Cell(5, 2)->GetText(), "4.000");  // Max
  EXPECT_EQ(summary->Cell(5, 3)->GetText(), "0.000");  // Range
  dialog->DestroyWindow();
}

// The y title stands left of the y labels, however wide they are: many
// equal values make tall classes and labels of four figures.
TEST(OneVariableReport, TheHistogramsYTitleStandsLeftOfItsLabels) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, "CREATE TABLE Many (V DOUBLE);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                              "INSERT INTO Many SELECT i % 3 FROM n;");
  ShellApp app({path});
  dao::Database& db = *Database().GetDaoDatabase();
  ASSERT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement({}, {"V"}, "Many", "", "")));
  C* dialog = C::Open(&db, "Many", kQuery, {"V"}, {}, g_pCurrentDoc->GetCurrentModel(), "");
  ASSERT_NE(dialog, nullptr);
  for (const draw::Size size : {draw::Size(5000, 4000), draw::Size(3750, 3000)}) {
    std::unique_ptr<Vis2Tools> root = dialog->MakeHistogramGraph(size, 0);
    auto* graph = dynamic_cast<Vis2Graph*>((*root)[0]);
    ASSERT_NE(graph, nullptr);
    int widest = 0;
    for (const double v : graph->YLabels())
      widest = std::max(widest, MeasureTextWidth(graph->Font(graph->ToolIndex(5)), sys::strprintf("%.7g", v)));
    ASSERT_GE(widest, MeasureTextWidth(graph->Font(graph->ToolIndex(5)), "2000"));
    Vis2Text* title = nullptr;
    for (int i = 0; i < graph->GetCount(); ++i)
      if (auto* text = dynamic_cast<Vis2Text*>((*graph)[i]); text && text->Angle() == 900) title = text;
    ASSERT_NE(title, nullptr);
    // The rotated title is a line high about its point; the labels end
    // 5/4 of a tick (60) left of the plot.
    const int half = MeasureLineHeight(graph->Font(title->FontIndex())) / 2;
    EXPECT_LT(title->Origin().x + half, graph->LeftMargin() - 75 - widest) << size.cx;
    EXPECT_GE(title->Origin().x - half, 0) << size.cx;
  }
  dialog->DestroyWindow();
}

// The extent of what a print left on white paper, in pixels from each
// edge: left, top, right, bottom.
std::array<int, 4> InkMargins(const QImage& paper) {
  int left = paper.width(), top = paper.height(), right = -1, bottom = -1;
  for (int y = 0; y < paper.height(); ++y)
    for (int x = 0; x < paper.width(); ++x)
      if (qGray(paper.pixel(x, y)) < 200) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, paper.width() - 1 - right, paper.height() - 1 - bottom};
}

TEST(OneVariableReport, ThePrintedPageKeepsTheMarginsOfEveryPrintedReport) {
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"Iron"});
  ASSERT_NE(dialog, nullptr);
  CVis2ViewMultiReport* view = dialog->OnReport();
  ASSERT_NE(view, nullptr);
  // A4 at 100 pixels per inch, all of it printable: 827 x 1169 pixels.
  QImage paper(827, 1169, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    draw::QtDC dc(painter, draw::DeviceCaps::Printer(100, draw::Size(827, 1169), draw::Rect(0, 0, 827, 1169)));
    ui::PrintInfo info;
    info.m_nCurPage = 1;
    view->OnPrint(&dc, info);
  }
  const std::array<int, 4> ink = InkMargins(paper);
  // The table printer's margin, 10 mm, is 39 pixels at 100 per inch: the
  // page's top stands there.  Its 7 inches of text (700 pixels) are
  // centred across the 827: (827 - 700) / 2 = 63.5 on either side.
  EXPECT_NEAR(ink[1], 39, 1);
  EXPECT_NEAR(ink[0], 63, 2);
  EXPECT_NEAR(ink[2], 63, 2);
  EXPECT_GE(ink[3], 39);
  dialog->DestroyWindow();
}

TEST(OneVariableReport, ReportAllOpensEveryVariableAndPrints) {
  ShellApp app({OilDatabase()});
  C* dialog = OpenConditions({"Iron", "Lead", "WorkingAge"});
  ASSERT_NE(dialog, nullptr);
  // Lead shown and trimmed by the user; the others are read by Report All.
  dialog->ChooseVariable(1);
  uitest::ClickButton(dialog, C::IDC_TRIM_EDIT);
  ui::SetDlgItemText(dialog, C::IDC_LOWER_PERCENT, "25");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_PERCENT, "25");
  ASSERT_TRUE(dialog->OnApplyTrimming());
  CVis2ViewMultiReport* view = dialog->OnReportAll();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetNumberOfPages(), 3);
  EXPECT_EQ(view->GetCaptions().size(), 3u);
  EXPECT_EQ(dialog->Variable(1).lowerPercent, "25");
  EXPECT_EQ(dialog->Variable(2).lowerPercent, "0");
  EXPECT_EQ(dialog->Variable(2).records.Total(), 4);
  // 10 ... 40: (P97.5 - P2.5)/((log10 4 - 0.022276)/0.30103 + 1) = 30/2.926
  // rounds up to 10.3, so ceil(30/10.3) = 3 classes.
  EXPECT_EQ(dialog->Variable(2).lengthText, "10.30");
  EXPECT_EQ(dialog->Variable(2).classCount, 3u);
  const std::string pdf = NewPdf("one-variable-report-all");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 3);
  dialog->DestroyWindow();
}

TEST(OneVariableCommand, OpensTheConditionsAsTheModelsToolDialog) {
  ShellApp app({OilDatabase()});
  EXPECT_TRUE(app.Enabled(talvo::ID_STATISTICS_ONE_VARIABLE));
  {
    uitest::OnModal cancel(S::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_STATISTICS_ONE_VARIABLE);
  }
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), nullptr);
  uitest::OnModal next(S::IDD, [](QDialog& d) {
    auto* combo = ui::GetDlgItemAs<QComboBox>(&d, S::IDC_TABLE);
    combo->setCurrentIndex(combo->findText("Oil"));
    emit combo->activated(combo->currentIndex());
    uitest::ClickButton(&d, S::IDC_SELECT_ALL);
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_STATISTICS_ONE_VARIABLE);
  auto* dialog = dynamic_cast<C*>(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->VariableCount(), 3);
  EXPECT_EQ(dialog->VariableName(0), "WorkingAge");
  EXPECT_EQ(ui::GetDlgItemText(dialog, C::IDC_TABLE_NAME), "Oil");
  dialog->DestroyWindow();
}

TEST(OneVariableCommand, ClosingTheToolDialogEnablesTheSchemesButtonsAgain) {
  ShellApp app({OilDatabase()});
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  CSchemeGeneral* overview = nullptr;
  for (ui::View* view : model->GetViews())
    if (auto* scheme = dynamic_cast<CSchemeGeneral*>(view)) overview = scheme;
  ASSERT_NE(overview, nullptr);
  QWidget* preparation = overview->GetDlgItem(CSchemeGeneral::IDC_DATA_PREPARATION);
  ASSERT_NE(preparation, nullptr);
  draw::RecordingDC dc;
  overview->OnDraw(&dc);
  ASSERT_TRUE(preparation->isEnabled());

  C* dialog = OpenConditions({"Iron"});
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(preparation->isEnabled());
  // Closed with its close box: the scheme follows without being painted.
  dialog->close();
  uitest::FlushDeletes();
  uitest::Pump();
  EXPECT_EQ(model->GetModelessDialog(), nullptr);
  EXPECT_TRUE(preparation->isEnabled());
}

}  // namespace
