// The descriptive statistics of two variables as the user meets them: the
// selection dialog's pair list and its stored query, the conditions dialog
// with its marks and its two trimming groups, the cross graph and the
// correlation report page, Report All and its failure, and the document's
// command that opens them.  Expected figures come from the textbook
// two-pass formulas over the fixture's values, and from hand calculation
// beside each check.
#include <gtest/gtest.h>

#include <cmath>

#include <QComboBox>
#include <QWidget>

#include "app/dataviews/CDesStatistics2.h"
#include "app/dataviews/CDesStatistics2Con2.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "app/tests/ShellTestSupport.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/QueryDef.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using shelltest::ShellApp;
using C = CDesStatistics2Con2;
using S = CDesStatistics2;
using Names = std::vector<std::string>;
constexpr const char* kQuery = "Descriptive_Statistics_Two_Variable";

// Wear: A 1, 2, 4, 5 and a null; B 1, 3, 2, 6, 4; C 5, null, 3, 1, 2;
// D always 7; E one value only.
std::string WearDatabase() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Wear (Ident TEXT(20), [Date] DATETIME, WorkingAge DOUBLE, A DOUBLE, B DOUBLE, "
                        "C LONG, D DOUBLE, E DOUBLE, Note TEXT(20));"
                        "INSERT INTO Wear VALUES ('U1', 36892, 10, 1, 1, 5, 7, NULL, 'x');"
                        "INSERT INTO Wear VALUES ('U1', 36923, 20, 2, 3, NULL, 7, NULL, NULL);"
                        "INSERT INTO Wear VALUES ('U2', 36892, 30, 4, 2, 3, 7, 9, NULL);"
                        "INSERT INTO Wear VALUES ('U2', 36923, 40, 5, 6, 1, 7, NULL, NULL);"
                        "INSERT INTO Wear VALUES ('U3', 36892, 50, NULL, 4, 2, 7, NULL, NULL);");
  return path;
}

TLDataBase& Database() { return g_pCurrentDoc->GetDataBase(); }

// The conditions dialog over the Wear pairs given, as the launcher opens it.
C* OpenConditions(const Names& firsts, const Names& seconds) {
  const StatSourceFlags flags{1, 1, 1};
  dao::Database& db = *Database().GetDaoDatabase();
  Names fields = firsts;
  fields.insert(fields.end(), seconds.begin(), seconds.end());
  EXPECT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement(flags, fields, "Wear", "", "")));
  return C::Open(&db, "Wear", kQuery, firsts, seconds, flags, g_pCurrentDoc->GetCurrentModel(), "");
}

std::string Field(const QWidget* d, unsigned id) { return ui::GetDlgItemText(d, id); }

// The correlation of the complete pairs by the two-pass formulas.
struct TwoPass {
  double meanX = 0, meanY = 0, sdX = 0, sdY = 0, r = 0, slopeYX = 0, slopeXY = 0;
  TwoPass(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) meanX += x[i] / n, meanY += y[i] / n;
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      sxx += (x[i] - meanX) * (x[i] - meanX);
      syy += (y[i] - meanY) * (y[i] - meanY);
      sxy += (x[i] - meanX) * (y[i] - meanY);
    }
    sdX = std::sqrt(sxx / n), sdY = std::sqrt(syy / n);
    r = sxy / std::sqrt(sxx * syy);
    slopeYX = sxy / sxx, slopeXY = sxy / syy;
  }
};

Names Items(const QDialog& d, unsigned id) {
  ui::ListBox list;
  list.Attach(ui::GetDlgItem(&d, id));
  Names items;
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
  return items;
}

// "-->" with the field `focus` under the focus and `selected` selected.
void Add(QDialog& d, const std::string& focus, const Names& selected = {}) {
  ui::ListBox list;
  list.Attach(ui::GetDlgItem(&d, S::IDC_FIELDS));
  list.SetSel(-1, false);
  for (const std::string& name : selected) list.SetSel(list.FindStringExact(-1, name), true);
  if (!focus.empty()) list.SetCaretIndex(list.FindStringExact(-1, focus));
  uitest::ClickButton(&d, S::IDC_ADD);
}

Names Column(QDialog& d, int column) {
  auto* pairs = ui::GetDlgItemAs<ui::ListCtrl>(&d, S::IDC_PAIRS);
  Names texts;
  for (int r = 0; r < pairs->GetItemCount(); ++r) texts.push_back(pairs->GetItemText(r, column));
  return texts;
}

bool NextEnabled(QDialog& d) { return ui::GetDlgItem(&d, ui::IDOK)->isEnabled(); }

void ChooseWear(QDialog& d) {
  auto* combo = ui::GetDlgItemAs<QComboBox>(&d, S::IDC_TABLE);
  const int wear = combo->findText("Wear");
  ASSERT_GE(wear, 0);
  combo->setCurrentIndex(wear);
  emit combo->activated(wear);
}

TEST(TwoVariableSelection, BuildsPairsAndStoresTheQueryOfTheirVariables) {
  ShellApp app({WearDatabase()});
  Names firsts, seconds;
  std::string table;
  S dialog(&Database(), Database().GetDaoDatabase(), firsts, seconds, table, kQuery);
  uitest::OnModal act(S::IDD, [&](QDialog& d) {
    ChooseWear(d);
    const Names all{"WorkingAge", "A", "B", "C", "D", "E"};
    EXPECT_EQ(Items(d, S::IDC_FIELDS), all);
    // A waits for its partners, out of the field list; the caret stands in
    // its second cell.
    const int firstCell = dialog.Caret()->geometry().x();
    Add(d, "A");
    EXPECT_TRUE(dialog.Pairs().Pending());
    EXPECT_EQ(Items(d, S::IDC_FIELDS), (Names{"WorkingAge", "B", "C", "D", "E"}));
    EXPECT_FALSE(NextEnabled(d));
    EXPECT_GT(dialog.Caret()->geometry().x(), firstCell);
    const int firstRow = dialog.Caret()->geometry().y();
    // Several partners at once: one pair each; the full list comes back.
    Add(d, "B", {"B", "C", "D"});
    EXPECT_EQ(Column(d, 0), (Names{"A", "A", "A"}));
    EXPECT_EQ(Column(d, 1), (Names{"B", "C", "D"}));
    EXPECT_EQ(Items(d, S::IDC_FIELDS), all);
    EXPECT_TRUE(NextEnabled(d));
    EXPECT_EQ(dialog.Caret()->geometry().x(), firstCell);
    EXPECT_GT(dialog.Caret()->geometry().y(), firstRow);
    // (A, B) listed: B is skipped, (A, E) added.
    Add(d, "A");
    Add(d, "B", {"B", "E"});
    EXPECT_EQ(Column(d, 1), (Names{"B", "C", "D", "E"}));
    // Only a listed partner: the waiting row goes again.
    Add(d, "A");
    Add(d, "C", {"C"});
    EXPECT_EQ(Column(d, 0).size(), 4u);
    EXPECT_FALSE(dialog.Pairs().Pending());
    // (B, A) may stand beside (A, B).
    Add(d, "B");
    Add(d, "A", {"A"});
    EXPECT_EQ(Column(d, 0).back(), "B");
    EXPECT_EQ(Column(d, 1).back(), "A");
    // "<--" on a waiting C takes only C away; Next comes back.
    Add(d, "C");
    EXPECT_FALSE(NextEnabled(d));
    auto* pairs = ui::GetDlgItemAs<ui::ListCtrl>(&d, S::IDC_PAIRS);
    pairs->SetItemState(5, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
    uitest::ClickButton(&d, S::IDC_REMOVE);
    EXPECT_EQ(pairs->GetItemCount(), 5);
    EXPECT_TRUE(NextEnabled(d));
    pairs->SetItemState(1, ui::LVIS_SELECTED, ui::LVIS_SELECTED);  // (A, C)
    uitest::ClickButton(&d, S::IDC_REMOVE);
    ui::SetDlgItemText(&d, S::IDC_CONDITION, "A > 0");
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(firsts, (Names{"A", "A", "A", "B"}));
  EXPECT_EQ(seconds, (Names{"B", "D", "E", "A"}));
  EXPECT_EQ(table, "Wear");
  EXPECT_EQ(dialog.Condition(), "A > 0");
  dao::QueryDef query(*Database().GetDaoDatabase());
  query.Open(kQuery);
  EXPECT_EQ(query.GetSQL(), "Select [Ident], [Date], [WorkingAge], [A], [B], [D], [E] From [Wear] Where A > 0 "
                            "ORDER BY [Ident], [Date], [WorkingAge]");

  // Unselect All and a change of table leave no pair and Next disabled.
  Names none1, none2;
  S again(&Database(), Database().GetDaoDatabase(), none1, none2, table, kQuery);
  uitest::OnModal close(S::IDD, [&](QDialog& d) {
    ChooseWear(d);
    Add(d, "A");
    Add(d, "B", {"B"});
    ASSERT_TRUE(NextEnabled(d));
    uitest::ClickButton(&d, S::IDC_UNSELECT_ALL);
    EXPECT_FALSE(NextEnabled(d));
    EXPECT_EQ(Column(d, 0).size(), 0u);
    Add(d, "A");
    Add(d, "B", {"B"});
    ui::SetDlgItemText(&d, S::IDC_CONDITION, "B > 1");
    auto* combo = ui::GetDlgItemAs<QComboBox>(&d, S::IDC_TABLE);
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    EXPECT_FALSE(NextEnabled(d));
    EXPECT_EQ(Column(d, 0).size(), 0u);
    EXPECT_EQ(Field(&d, S::IDC_CONDITION), "");
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  EXPECT_EQ(again.DoModal(), static_cast<int>(ui::IDCANCEL));
  EXPECT_TRUE(none1.empty());
}

TEST(TwoVariableConditions, ListsThePairAndChecksEachTrimmingInItsOrder) {
  ShellApp app({WearDatabase()});
  C* dialog = OpenConditions({"A", "C"}, {"B", "A"});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), dialog);
  auto* list = dialog->GetDlgItemAs<ui::ListCtrl>(C::IDC_RECORDS);
  ASSERT_EQ(list->GetItemCount(), 5);
  // Ordered by A, its null first: Record No., Ident, Date, WorkingAge, A, B.
  EXPECT_EQ(list->GetItemText(0, 4), "");
  EXPECT_EQ(list->GetItemText(1, 4), "1");
  EXPECT_EQ(list->GetItemText(4, 5), "6");
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "1");
  EXPECT_EQ(Field(dialog, C::IDC_GROUP_1), "Trimming A:");
  EXPECT_EQ(Field(dialog, C::IDC_GROUP_2), "Trimming B:");
  // Default trimming 0 % and 5 % of 4: nothing left out of either.
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_VALUE_1), "1");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_VALUE_1), "5");
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_VALUE_2), "1");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_VALUE_2), "6");

  // Included A: 1 ... 5; included B: 1 ... 6.  The first group checks the
  // bounds before the order, the second the order first, then whether any
  // value lies between the limits.
  const struct {
    int group;
    const char *lower, *upper, *message;
  } refused[] = {
      {0, "", "3", "Lower value must be specified."},
      {0, "2", "", "Upper value must be specified."},
      {0, "0", "-1", "Lower value must be greater than or equal to Min."},
      {1, "0", "-1", "Lower value must be less than Upper value."},
      {1, "0", "3", "Lower value must be greater than or equal to Min."},
      {1, "2", "9", "Upper value must be less than or equal to Max."},
      {1, "3.5", "3.9", "The total of low and upper percentage must be less than 100."},
  };
  const unsigned trimEdit[] = {C::IDC_TRIM_EDIT_1, C::IDC_TRIM_EDIT_2};
  const unsigned byValue[] = {C::IDC_BY_VALUE_1, C::IDC_BY_VALUE_2};
  const unsigned lowerValue[] = {C::IDC_LOWER_VALUE_1, C::IDC_LOWER_VALUE_2};
  const unsigned upperValue[] = {C::IDC_UPPER_VALUE_1, C::IDC_UPPER_VALUE_2};
  for (int g = 0; g < 2; ++g) {
    uitest::ClickButton(dialog, trimEdit[g]);
    uitest::ClickButton(dialog, byValue[g]);
  }
  for (const auto& c : refused) {
    app.prompter.clear();
    ui::SetDlgItemText(dialog, lowerValue[c.group], c.lower);
    ui::SetDlgItemText(dialog, upperValue[c.group], c.upper);
    EXPECT_FALSE(dialog->OnApplyTrimming(c.group)) << c.group << " " << c.lower << " " << c.upper;
    EXPECT_EQ(app.prompter.texts(), Names{c.message}) << c.group << " " << c.lower << " " << c.upper;
  }
  EXPECT_EQ(dialog->Pair(0).second.upperPercent, "5");

  // Y from 2 to 4 keeps B 2 and 3 of 1, 2, 3, 6: a quarter out at each end.
  ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE_2, "2");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE_2, "4");
  ASSERT_TRUE(dialog->OnApplyTrimming(1));
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT_2), "25.00");
  EXPECT_EQ(Field(dialog, C::IDC_UPPER_PERCENT_2), "25.00");
  // X from 2 to 5; then excluding (5, 6) (row 4) checks both again: 5 is
  // above the new Max of A, 4 above that of B.
  ui::SetDlgItemText(dialog, C::IDC_LOWER_VALUE_1, "2");
  ui::SetDlgItemText(dialog, C::IDC_UPPER_VALUE_1, "5");
  ASSERT_TRUE(dialog->OnApplyTrimming(0));
  app.prompter.clear();
  dialog->ClickRecord(4, true, false);
  EXPECT_EQ(Field(dialog, C::IDC_EXCLUDED), "1");
  EXPECT_EQ(app.prompter.texts(), Names(2, "Upper value must be less than or equal to Max."));
  // A click on a row's text or on a missing record's icon changes no mark.
  dialog->ClickRecord(1, false, false);
  dialog->ClickRecord(0, true, false);
  EXPECT_EQ(dialog->Pair(0).records.Excluded(), 1);

  // The graph's ranges hold the limits even where no point lies (5 and 4).
  std::unique_ptr<Vis2Tools> page = dialog->MakeCrossGraph(draw::Size(5000, 4000), 0);
  auto* graph = dynamic_cast<Vis2Graph*>((*page)[0]);
  ASSERT_NE(graph, nullptr);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  graph->GetFloatRect(x0, y0, x1, y1);
  EXPECT_LE(x0, 2 - 0.5);
  EXPECT_GE(x1, 5 + 0.5);
  EXPECT_LE(y0, 1 - 0.5);
  EXPECT_GE(y1, 4 + 0.5);
  // Records kept by both: A 2 .. 5 and B 2 .. 4 of the included (1,1),
  // (2,3), (4,2): (2,3) and (4,2).
  ASSERT_NE(dialog->OnReport(), nullptr);
  EXPECT_EQ(dialog->Pair(0).n, 2);

  // The second pair keeps its own settings; the first gets its back.
  dialog->ChoosePair(1);
  EXPECT_EQ(Field(dialog, C::IDC_GROUP_1), "Trimming C:");
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "2");
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT_2), "0");
  dialog->ChoosePair(0);
  EXPECT_EQ(Field(dialog, C::IDC_LOWER_PERCENT_2), "25.00");
  EXPECT_EQ(Field(dialog, C::IDC_EXCLUDED), "1");
  dialog->OnIncludeAll();
  EXPECT_EQ(Field(dialog, C::IDC_EXCLUDED), "0");
  dialog->DestroyWindow();
  uitest::FlushDeletes();
  uitest::Pump();
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), nullptr);
}

// The tables of a page's column after the text `heading`, in order.
std::vector<Vis2TextTable*> TablesAfter(Vis2Tools& root, const std::string& heading) {
  auto* column = dynamic_cast<Vis2Column*>(root[0]);
  std::vector<Vis2TextTable*> tables;
  bool after = false;
  for (int i = 0; column && i < column->GetCount(); ++i) {
    if (auto* text = dynamic_cast<Vis2Text*>((*column)[i])) after = after || text->GetText() == heading;
    else if (auto* table = dynamic_cast<Vis2TextTable*>((*column)[i]); table && after) tables.push_back(table);
  }
  return tables;
}

Names Row(Vis2TextTable* table, int row, int columns) {
  Names texts;
  for (int c = 0; c < columns; ++c) texts.push_back(table->Cell(c, row)->GetText());
  return texts;
}

bool HasText(Vis2Tools& root, const std::string& text) {
  auto* column = dynamic_cast<Vis2Column*>(root[0]);
  for (int i = 0; column && i < column->GetCount(); ++i)
    if (auto* t = dynamic_cast<Vis2Text*>((*column)[i]); t && t->GetText() == text) return true;
  return false;
}

TEST(TwoVariableReport, PageHoldsTheCorrelationOfAnIndependentComputation) {
  ShellApp app({WearDatabase()});
  C* dialog = OpenConditions({"A", "C", "A"}, {"B", "A", "D"});
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->OnReport(), nullptr);
  // The complete records of (A, B): (1, 1), (2, 3), (4, 2), (5, 6).
  const TwoPass expected({1, 2, 4, 5}, {1, 3, 2, 6});
  const PairStatistics& ab = dialog->Pair(0);
  EXPECT_NEAR(ab.meanX, expected.meanX, 1e-12);
  EXPECT_NEAR(ab.sdY, expected.sdY, 1e-12);
  const PairStatistics::Regression g = ab.Regress();
  EXPECT_NEAR(g.r, expected.r, 1e-12);
  EXPECT_NEAR(g.slopeYX, expected.slopeYX, 1e-12);
  EXPECT_NEAR(g.slopeXY, expected.slopeXY, 1e-12);
  EXPECT_NEAR(g.interceptYX, expected.meanY - expected.slopeYX * expected.meanX, 1e-12);

  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(5000, 4000), 0);
  EXPECT_TRUE(HasText(*page, "Variable Pair: A , B"));
  EXPECT_TRUE(HasText(*page, "There are 4 records after the trimming"));
  EXPECT_TRUE(HasText(*page, "x marks the excluded record"));
  Vis2TextTable* counts = TablesAfter(*page, "Descriptive Statistics: Two Variable Analysis").front();
  EXPECT_EQ(Row(counts, 1, 4), (Names{"4", "0", "1", "80.00"}));
  std::vector<Vis2TextTable*> trimming = TablesAfter(*page, "Trimming");
  ASSERT_GE(trimming.size(), 2u);
  EXPECT_EQ(Row(trimming[1], 1, 5), (Names{"A", "0", "5", "1", "5"}));
  EXPECT_EQ(Row(trimming[1], 2, 5), (Names{"B", "0", "5", "1", "6"}));
  // Means 3 and 3; Sxx 10, Syy 14, Sxy 9 about them: sd sqrt(10/4) and
  // sqrt(14/4); Y on X 0.9 from 3 - 2.7; X on Y 9/14 from 3 - 27/14;
  // r = 9/sqrt(140) = 0.76064, r^2 = 57.857 %.
  Vis2TextTable* summary = TablesAfter(*page, "Summary of Correlation Analysis").front();
  EXPECT_EQ(Row(summary, 1, 6), (Names{"A", "3", "1.58114", "1.071+0.6429*B", "0.7606", "57.86%"}));
  EXPECT_EQ(Row(summary, 2, 6), (Names{"B", "3", "1.87083", "0.3+0.9*A", "0.7606", "57.86%"}));

  // (C, A): (5, 1), (3, 4), (1, 5): a negative slope joins its intercept
  // without a plus: Sxy -8 over Sxx 8 is -1, 10/3 + 3 = 6.333.
  dialog->ChoosePair(1);
  ASSERT_NE(dialog->OnReport(), nullptr);
  page = dialog->MakeReportPage(draw::Size(5000, 4000), 1);
  summary = TablesAfter(*page, "Summary of Correlation Analysis").front();
  EXPECT_EQ(summary->Cell(3, 2)->GetText(), "6.333-1*C");
  // (A, D): D is constant, so r and the line of D's spread are not defined.
  dialog->ChoosePair(2);
  ASSERT_NE(dialog->OnReport(), nullptr);
  page = dialog->MakeReportPage(draw::Size(5000, 4000), 2);
  summary = TablesAfter(*page, "Summary of Correlation Analysis").front();
  EXPECT_EQ(Row(summary, 1, 6), (Names{"A", "3", "1.58114", "Not Defined", "Not Defined", "Not Defined"}));
  EXPECT_EQ(summary->Cell(3, 2)->GetText(), "7+0*A");
  dialog->DestroyWindow();
}

TEST(TwoVariableReport, FarValuesGiveTheirFiguresAndPrint) {
  // X = 1e300 (-1, 0, 1, 2) against Y = 1, 3, 2, 6, and a record whose X
  // is a text.  In units of 1e300 X has mean 0.5 and deviations -1.5 -0.5
  // 0.5 1.5; Y has mean 3 and deviations -2 0 -1 3: Sxx 5, Syy 14, Sxy 7.
  // sd x 1e300 sqrt(5/4), sd y sqrt(14/4), r = 7/sqrt(70) = 0.83666,
  // Y on X 3 - 0.7 + 1.4e-300 X, X on Y -1e300 + 0.5e300 Y.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Far (X DOUBLE, Y DOUBLE);"
                        "INSERT INTO Far VALUES (-1e300, 1); INSERT INTO Far VALUES (0, 3);"
                        "INSERT INTO Far VALUES (1e300, 2); INSERT INTO Far VALUES (2e300, 6);"
                        "INSERT INTO Far VALUES ('worn', 4);");
  ShellApp app({path});
  dao::Database& db = *Database().GetDaoDatabase();
  ASSERT_TRUE(StoreSelectionQuery(db, kQuery, SelectionStatement({}, {"X", "Y"}, "Far", "", "")));
  C* dialog = C::Open(&db, "Far", kQuery, {"X"}, {"Y"}, {}, g_pCurrentDoc->GetCurrentModel(), "");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field(dialog, C::IDC_MISSING), "1");
  EXPECT_EQ(Field(dialog, C::IDC_NOT_NUMBERS), "1 missing record holds no number");
  CVis2ViewMultiReport* view = dialog->OnReport();
  ASSERT_NE(view, nullptr);
  std::unique_ptr<Vis2Tools> page = dialog->MakeReportPage(draw::Size(5000, 4000), 0);
  EXPECT_TRUE(HasText(*page, "1 missing record holds no number"));
  Vis2TextTable* summary = TablesAfter(*page, "Summary of Correlation Analysis").front();
  EXPECT_EQ(Row(summary, 1, 6), (Names{"X", "5e+299", "1.11803e+300", "-1e+300+5e+299*Y", "0.8367", "70%"}));
  EXPECT_EQ(Row(summary, 2, 6), (Names{"Y", "3", "1.87083", "2.3+1.4e-300*X", "0.8367", "70%"}));
  const std::string pdf = NewPdf("two-variable-far-values");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  dialog->DestroyWindow();
}

TEST(TwoVariableReport, CrossGraphDrawsExcludedPointsOnlyWhenAsked) {
  ShellApp app({WearDatabase()});
  C* dialog = OpenConditions({"A"}, {"B"});
  ASSERT_NE(dialog, nullptr);
  dialog->ClickRecord(1, true, false);  // (1, 1)
  const auto pointSets = [&] {
    std::vector<Vis2PointArray*> sets;
    std::unique_ptr<Vis2Tools> page = dialog->MakeCrossGraph(draw::Size(5000, 4000), 0);
    auto* graph = dynamic_cast<Vis2Graph*>((*page)[0]);
    for (int i = 0; graph && i < graph->GetCount(); ++i)
      if (auto* set = dynamic_cast<Vis2PointArray*>((*graph)[i])) sets.push_back(set);
    std::vector<unsigned> sizes;
    for (Vis2PointArray* set : sets) sizes.push_back(set->NPoints());
    return sizes;
  };
  ASSERT_NE(dialog->OnReport(), nullptr);
  EXPECT_EQ(pointSets(), (std::vector<unsigned>{3}));
  ui::CheckDlgButton(dialog, C::IDC_SHOW_EXCLUDED, 1);
  ASSERT_NE(dialog->OnReport(), nullptr);
  EXPECT_EQ(pointSets(), (std::vector<unsigned>{3, 1}));
  dialog->DestroyWindow();
}

TEST(TwoVariableReport, ReportAllOpensEveryPairOrNothing) {
  ShellApp app({WearDatabase()});
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  C* dialog = OpenConditions({"A", "A", "C"}, {"B", "E", "A"});
  ASSERT_NE(dialog, nullptr);
  // (A, E) has one complete record: the message, and no window at all.
  const std::size_t views = model->GetViews().size();
  EXPECT_EQ(dialog->OnReportAll(), nullptr);
  EXPECT_EQ(app.prompter.texts(),
            Names{"Number of points selected by trimming A and E is less than 2,\r\n you should respecify a wider "
                  "trimming range"});
  EXPECT_EQ(model->GetViews().size(), views);
  // The pairs not shown were read with the default trimming.
  EXPECT_EQ(dialog->Pair(2).records.Total(), 5);
  EXPECT_EQ(dialog->Pair(2).first.upperPercent, "5");
  dialog->DestroyWindow();

  C* good = OpenConditions({"A", "C"}, {"B", "A"});
  ASSERT_NE(good, nullptr);
  CVis2ViewMultiReport* view = good->OnReportAll();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetNumberOfPages(), 2);
  EXPECT_EQ(view->GetCaptions().size(), 2u);
  const std::string pdf = NewPdf("two-variable-report-all");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), 2);
  good->DestroyWindow();
}

TEST(TwoVariableCommand, OpensTheConditionsAsTheModelsToolDialog) {
  ShellApp app({WearDatabase()});
  EXPECT_TRUE(app.Enabled(talvo::ID_STATISTICS_TWO_VARIABLES));
  {
    uitest::OnModal cancel(S::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    app.Command(talvo::ID_STATISTICS_TWO_VARIABLES);
  }
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog(), nullptr);
  uitest::OnModal next(S::IDD, [](QDialog& d) {
    ChooseWear(d);
    Add(d, "A");
    Add(d, "WorkingAge", {"WorkingAge"});
    uitest::ClickButton(&d, ui::IDOK);
  });
  app.Command(talvo::ID_STATISTICS_TWO_VARIABLES);
  auto* dialog = dynamic_cast<C*>(g_pCurrentDoc->GetCurrentModel()->GetModelessDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->PairCount(), 1);
  EXPECT_EQ(ui::GetDlgItemText(dialog, C::IDC_TABLE_NAME), "Wear");
  // WorkingAge as the second variable comes from the leading field.
  EXPECT_EQ(dialog->Pair(0).records.Missing(), 1);
  ASSERT_NE(dialog->OnReport(), nullptr);
  const TwoPass expected({1, 2, 4, 5}, {10, 20, 30, 40});
  EXPECT_NEAR(dialog->Pair(0).Regress().r, expected.r, 1e-12);
  dialog->DestroyWindow();
}

}  // namespace
