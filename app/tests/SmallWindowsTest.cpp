// The small windows of the shell: the ident-table selector, the splitter
// background and the plain child frame.
#include <QListWidget>
#include <QPushButton>

#include "ShellTestSupport.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CDlgIdentTableSelector.h"
#include "app/shell/CSplitterBackground.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TLDataBase.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// An empty vector when the dialog has no list with that id.
std::vector<std::string> Items(QWidget* dialog, unsigned id) {
  std::vector<std::string> items;
  auto* list = ui::GetDlgItemAs<QListWidget>(dialog, id);
  for (int i = 0; list != nullptr && i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// The control must exist; its pointer is used without a check.
bool Enabled(QWidget* dialog, unsigned id) { return ui::GetDlgItem(dialog, id)->isEnabled(); }

void SelectAll(QWidget* dialog, unsigned id) { ui::GetDlgItemAs<QListWidget>(dialog, id)->selectAll(); }

// The database gets tables with and without an ident column, ident lists numbered 2 and 10, and an
// Ident column on TableComputations. Only ordinary tables with an ident column may be offered;
// Plain has none, and the IdentList tables and TableComputations must stay out even though they
// have one.
TEST(CDlgIdentTableSelector, OffersTheTablesWithAnIdentAndNumbersTheNextIdentList) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE Units (IDENT TEXT, Plant TEXT); CREATE TABLE Plain (Value DOUBLE);"
                        "CREATE TABLE IdentList_2 (Ident TEXT); CREATE TABLE IdentList_10 (Ident TEXT);"
                        "ALTER TABLE TableComputations ADD COLUMN Ident TEXT;");
  TLDataBase db;
  ASSERT_TRUE(db.OpenDatabase(path)) << prompter.last();
  // The list starts non-empty so that the test can see OK appends to it rather than replacing it.
  std::vector<std::string> chosen{"before"};
  CDlgIdentTableSelector dialog(&db, chosen);
  ASSERT_TRUE(dialog.Create(nullptr, false));
  EXPECT_EQ(dialog.GetMaxIdentList(), 10);  // by number, not by text
  const std::vector<std::string> offered = Items(&dialog, talvo::IDC_UNSELECTED);
  for (const char* table : {"Units", "Events", "Inspections"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), table), offered.end()) << table;
  for (const char* table : {"Plain", "IdentList_2", "IdentList_10", "TableComputations"})
    EXPECT_EQ(std::find(offered.begin(), offered.end(), table), offered.end()) << table;
  // The offered names must come in sorted order.
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
  // Every table to the right: "-->" goes grey; all back: OK and "<--" go grey.
  SelectAll(&dialog, talvo::IDC_UNSELECTED);
  uitest::ClickButton(&dialog, talvo::IDC_ADD);
  EXPECT_TRUE(Items(&dialog, talvo::IDC_UNSELECTED).empty());
  EXPECT_EQ(Items(&dialog, talvo::IDC_SELECTED), offered);
  EXPECT_FALSE(Enabled(&dialog, talvo::IDC_ADD));
  EXPECT_TRUE(Enabled(&dialog, ui::IDOK));
  SelectAll(&dialog, talvo::IDC_SELECTED);
  uitest::ClickButton(&dialog, talvo::IDC_REMOVE);
  EXPECT_FALSE(Enabled(&dialog, ui::IDOK));
  EXPECT_FALSE(Enabled(&dialog, talvo::IDC_REMOVE));
  EXPECT_TRUE(Enabled(&dialog, talvo::IDC_ADD));
  // One table chosen: OK gives it after what the caller had.
  auto* unselected = ui::GetDlgItemAs<QListWidget>(&dialog, talvo::IDC_UNSELECTED);
  // Clearing the selection left from earlier steps makes Units the only table that moves.
  unselected->clearSelection();
  unselected->findItems("Units", Qt::MatchExactly).front()->setSelected(true);
  uitest::ClickButton(&dialog, talvo::IDC_ADD);
  uitest::ClickButton(&dialog, ui::IDOK);
  EXPECT_EQ(chosen, (std::vector<std::string>{"before", "Units"}));
}

// The child sits 2 pixels beyond each edge, so it is 4 pixels larger both ways: 300 x 200 gives
// 304 x 204 at (-2, -2).
TEST(CSplitterBackground, KeepsItsChildCoveringItWithTwoPixelsToSpare) {
  CSplitterBackground pane;
  auto* child = new QWidget;
  pane.SetChild(child);
  pane.resize(300, 200);
  pane.show();
  uitest::Pump();
  EXPECT_EQ(child->geometry(), QRect(-2, -2, 304, 204));
  // No pump follows, so the child must follow inside the resize itself.
  pane.resize(120, 80);
  EXPECT_EQ(child->geometry(), QRect(-2, -2, 124, 84));
}

TEST(CChildFrame, ShowsItsOwnCaptionNotTheDocumentsName) {
  const CChildFrame frame;
  // The frame must not add the document name to its caption.
  EXPECT_FALSE(frame.GetAddToTitle());
}

}  // namespace
