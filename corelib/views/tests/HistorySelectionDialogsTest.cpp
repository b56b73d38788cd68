// The history exclusion dialog and the choice of a combined model's
// inspection tables: what each hands back to its opener on OK and Cancel.

#include <string>
#include <vector>

#include <QCheckBox>

#include "DialogTestSupport.h"
#include "corelib/views/CSelectHistories.h"
#include "corelib/views/SelectInspectionTables.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"

using dialog_testing::Enabled;
using dialog_testing::Items;
using dialog_testing::SelectRow;
using dialog_testing::WithDialog;

namespace {

// Six histories of two units, with a marker age that OK must not touch
// for the histories left out.
struct Histories {
  std::vector<std::string> labels{"P1[1]", "P1[2]", "P1[3]", "P2[1]", "P2[2]", "P2[3]"};
  std::vector<double> ages = std::vector<double>(6, -1.0);
  std::vector<unsigned char> keep = std::vector<unsigned char>(6, 1);
};

ui::ListCtrl* ListOf(CSelectHistories& d) { return d.GetDlgItemAs<ui::ListCtrl>(CSelectHistories::IDC_HISTORIES); }

// A click on the icon of row `row`, or on the rest of its history cell.
void ClickIcon(CSelectHistories& d, int row, bool shift = false) {
  const QRect cell = ListOf(d)->GetSubItemRect(row, CSelectHistories::kHistoryColumn, ui::LVIR_BOUNDS);
  d.Click(row, CSelectHistories::kHistoryColumn, cell.topLeft() + QPoint(3, 3), shift);
}

// The user ends editing the age of row `row` with `text`.
void EndEdit(CSelectHistories& d, int row, const std::string& text) {
  ui::NotifyInfo info;
  info.code = ui::LVN_ENDLABELEDIT;
  info.index = row;
  info.subItem = 0;
  info.text = text;
  info.hasText = true;
  ui::NotifyOwner(ListOf(d), info);
}

std::string Marks(CSelectHistories& d) {
  std::string marks;
  for (int row = 0; row < 6; ++row) marks += d.IsMarked(row) ? 'x' : '.';
  return marks;
}

// Marks rows with icon clicks and Shift-clicks, and edits ages.
void MarkAndEdit(CSelectHistories& d) {
  ClickIcon(d, 4);  // marks 4 and anchors there
  EXPECT_EQ(Marks(d), "....x.");
  ClickIcon(d, 1, true);  // upwards from just above the anchor
  EXPECT_EQ(Marks(d), ".xxxx.");
  ClickIcon(d, 2);  // an excluded history comes back and the anchor goes
  EXPECT_EQ(Marks(d), ".x.xx.");
  ClickIcon(d, 5, true);  // no anchor: a single marking
  EXPECT_EQ(Marks(d), ".x.xxx");
  ClickIcon(d, 0, true);  // from the new anchor 5 upwards
  EXPECT_EQ(Marks(d), "xxxxxx");
  ClickIcon(d, 0);
  ClickIcon(d, 2);
  EXPECT_EQ(Marks(d), ".x.xxx");

  // An empty age is 0.00, given to every row with "Apply to All".
  d.GetDlgItemAs<QCheckBox>(CSelectHistories::IDC_APPLY_TO_ALL)->setChecked(true);
  EndEdit(d, 0, "");
  for (int row = 0; row < 6; ++row) EXPECT_EQ(ListOf(d)->GetItemText(row, 0), "0.00") << row;
  d.GetDlgItemAs<QCheckBox>(CSelectHistories::IDC_APPLY_TO_ALL)->setChecked(false);
  EndEdit(d, 2, "7.5");
  EndEdit(d, 3, "9");
  EXPECT_EQ(ListOf(d)->GetItemText(2, 0), "7.5");
  EXPECT_EQ(ListOf(d)->GetItemText(0, 0), "0.00");
}

TEST(SelectHistories, OkHandsBackTheMarksAndTheAgesOfTheKeptHistories) {
  Histories h;
  CSelectHistories dialog(h.labels, h.ages, h.keep);
  const int result = WithDialog<CSelectHistories>(
      CSelectHistories::IDD,
      [&](CSelectHistories& d) {
        ui::ListCtrl* list = ListOf(d);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 6);
        EXPECT_EQ(list->GetItemText(3, CSelectHistories::kHistoryColumn), "P2[1]");
        EXPECT_EQ(list->GetItemText(3, 0), "-1.00");  // the first age passed
        EXPECT_EQ(list->GetColumnOrder(), (std::vector<int>{1, 0}));
        MarkAndEdit(d);
        // Nothing reaches the opener before OK.
        EXPECT_EQ(h.keep, std::vector<unsigned char>(6, 1));
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(h.keep, (std::vector<unsigned char>{1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(h.ages, (std::vector<double>{0.0, -1, 7.5, -1, -1, -1}));
}

TEST(SelectHistories, CancelLeavesTheOpenersArrays) {
  Histories h;
  CSelectHistories dialog(h.labels, h.ages, h.keep);
  const int result = WithDialog<CSelectHistories>(
      CSelectHistories::IDD,
      [&](CSelectHistories& d) {
        MarkAndEdit(d);
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(h.keep, std::vector<unsigned char>(6, 1));
  EXPECT_EQ(h.ages, std::vector<double>(6, -1.0));
}

TEST(SelectHistories, AClickBesideTheIconEditsTheAge) {
  Histories h;
  CSelectHistories dialog(h.labels, h.ages, h.keep);
  WithDialog<CSelectHistories>(
      CSelectHistories::IDD,
      [&](CSelectHistories& d) {
        const QRect cell = ListOf(d)->GetSubItemRect(1, CSelectHistories::kHistoryColumn, ui::LVIR_BOUNDS);
        d.Click(1, CSelectHistories::kHistoryColumn, QPoint(cell.left() + 60, cell.center().y()), false);
        EXPECT_EQ(Marks(d), "......");
        EXPECT_NE(ListOf(d)->GetEditControl(), nullptr);
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return dialog.DoModal(); });
}

TEST(SelectHistories, NoHistoriesShowAnEmptyList) {
  std::vector<std::string> labels;
  std::vector<double> ages;
  std::vector<unsigned char> keep;
  CSelectHistories dialog(labels, ages, keep);
  const int result = WithDialog<CSelectHistories>(
      CSelectHistories::IDD,
      [&](CSelectHistories& d) {
        EXPECT_EQ(ListOf(d)->GetItemCount(), 0);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_TRUE(ages.empty());
  EXPECT_TRUE(keep.empty());
}

using S = SelectInspectionTables;

// A database with two inspection tables and one query of the combined
// kind, and names that only look like them.
struct CombinedTables {
  CombinedTables() {
    for (const char* table : {"Inspections_A_2", "Inspections_A_1", "inspections_A_3", "Inspections_B_1"})
      data_testing::Exec(facade, std::string("CREATE TABLE \"") + table + "\" (Ident TEXT, Date DATETIME)");
    facade.AddQuery("Inspections_A_Q", "SELECT * FROM Inspections_A_1");
    facade.SetInspectionsAttached({"Before"});
  }
  data_testing::TestDataBase facade{data_testing::NewTemplateCopy()};
};

TEST(SelectInspectionTables, OkStoresTheSelectedTablesInListOrder) {
  CombinedTables db;
  S dialog(&db.facade);
  const int result = WithDialog<S>(
      S::IDD,
      [&](S& d) {
        EXPECT_EQ(Items(&d, S::IDC_UNSELECTED),
                  (std::vector<std::string>{"Inspections_A_1", "Inspections_A_2", "Inspections_A_Q"}));
        EXPECT_FALSE(Enabled(&d, ui::IDOK));
        // Nothing current: nothing moves.
        uitest::ClickButton(&d, S::IDC_SELECT);
        EXPECT_TRUE(Items(&d, S::IDC_SELECTED).empty());
        SelectRow(&d, S::IDC_UNSELECTED, 2);
        uitest::ClickButton(&d, S::IDC_SELECT);
        EXPECT_TRUE(Enabled(&d, ui::IDOK));
        // The last item went: the one before it becomes current.
        EXPECT_EQ(dialog_testing::Selected(&d, S::IDC_UNSELECTED), 1);
        uitest::ClickButton(&d, S::IDC_SELECT);
        // The sorted target: the item moved is not the current one.
        EXPECT_EQ(Items(&d, S::IDC_SELECTED), (std::vector<std::string>{"Inspections_A_2", "Inspections_A_Q"}));
        EXPECT_EQ(dialog_testing::Selected(&d, S::IDC_SELECTED), 1);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(db.facade.GetInspectionsAttached(), (std::vector<std::string>{"Inspections_A_2", "Inspections_A_Q"}));
}

TEST(SelectInspectionTables, MovingTheLastSelectedBackDisablesOkAndCancelKeepsTheList) {
  CombinedTables db;
  S dialog(&db.facade);
  const int result = WithDialog<S>(
      S::IDD,
      [&](S& d) {
        SelectRow(&d, S::IDC_UNSELECTED, 0);
        uitest::ClickButton(&d, S::IDC_SELECT);
        EXPECT_TRUE(Enabled(&d, ui::IDOK));
        uitest::ClickButton(&d, S::IDC_UNSELECT);
        EXPECT_FALSE(Enabled(&d, ui::IDOK));
        EXPECT_EQ(Items(&d, S::IDC_UNSELECTED).size(), 3u);
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(db.facade.GetInspectionsAttached(), std::vector<std::string>{"Before"});
}

TEST(SelectInspectionTables, WithoutCombinedTablesTheButtonsAreDisabled) {
  data_testing::TestDataBase facade{data_testing::NewTemplateCopy()};
  S dialog(&facade);
  WithDialog<S>(
      S::IDD,
      [&](S& d) {
        EXPECT_TRUE(Items(&d, S::IDC_UNSELECTED).empty());
        for (unsigned id : {static_cast<unsigned>(S::IDC_SELECT), static_cast<unsigned>(S::IDC_UNSELECT), static_cast<unsigned>(ui::IDOK)})
          EXPECT_FALSE(Enabled(&d, id)) << id;
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return dialog.DoModal(); });
}

}  // namespace
