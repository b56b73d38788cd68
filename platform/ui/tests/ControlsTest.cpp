// Controls and their adapters: list and combo boxes, edits and window
// hooks, tree and list controls with their notifications, up-down and
// progress controls, image lists.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTreeView>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/SimpleComboBox.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/WaitCursor.h"

namespace {

// A window that records the notifications and commands of its controls.
class Owner : public QWidget, public ui::CmdTarget {
 public:
  // Clicks of buttons are left to the command map.
  bool OnNotifyMsg(ui::NotifyInfo& info) override {
    // Returning false here lets a button's click go on as a command, which is how the button test
    // below finds its id in commands rather than a BN_CLICKED entry in seen.
    if (info.code == ui::BN_CLICKED) return false;
    // The test's answer runs before the entry is copied into seen, so anything it writes into info
    // (result, image, text colour) reaches the control and shows in the recorded copy too.
    if (answer) answer(info);
    // The questions a list asks while it draws are answered, not kept.
    if (info.code == ui::NM_CUSTOMDRAW || info.code == ui::LVN_GETDISPINFO) ++drawQuestions;
    else seen.push_back(info);
    return true;
  }
  // A non-null cmdUI is an update query, not a command; refusing it leaves the command unhandled,
  // and only executed commands are recorded.
  bool OnCmdMsg(unsigned id, ui::CmdUI* cmdUI) override {
    if (cmdUI) return false;
    commands.push_back(id);
    return true;
  }
  // Flattens seen to its codes, so a test can compare a whole sequence of notifications in one
  // check.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const ui::NotifyInfo& i : seen) codes.push_back(i.code);
    return codes;
  }
  std::vector<ui::NotifyInfo> seen;
  int drawQuestions = 0;
  std::vector<unsigned> commands;
  std::function<void(ui::NotifyInfo&)> answer;
};

TEST(ListBox, SortedInsertSearchAndSelectionWithoutNotifications) {
  Owner owner;
  auto* widget = new QListWidget(&owner);
  ui::SetControlId(widget, 1010);
  ui::ListBox box;
  box.Attach(widget);
  // Sorting compares without case: "beta", "Alpha", "gamma", "alpha2" come out as Alpha, alpha2,
  // beta, gamma.
  box.SetSorted(true);
  for (const char* s : {"beta", "Alpha", "gamma", "alpha2"}) box.AddString(s);
  const std::vector<std::string> expected{"Alpha", "alpha2", "beta", "gamma"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box.GetText(i), expected[static_cast<size_t>(i)]);
  const struct { int start; const char* text; int found; } prefix[] = {
      {-1, "ALP", 0}, {0, "alp", 1}, {1, "alp", 0}, {-1, "G", 3}, {-1, "delta", -1}};
  // The search starts after the start index, ignores case and wraps round: from 0 "alp" finds
  // alpha2 at 1, from 1 it wraps back to Alpha at 0, and -1 searches from the top.
  for (const auto& c : prefix) EXPECT_EQ(box.FindString(c.start, c.text), c.found) << c.text << c.start;
  EXPECT_EQ(box.FindStringExact(-1, "ALPHA"), 0);
  EXPECT_EQ(box.SelectString(-1, "bet"), 2);
  EXPECT_EQ(box.GetCurSel(), 2);
  // A failed SelectString returns -1 and leaves the earlier selection, still 2, in place.
  EXPECT_EQ(box.SelectString(-1, "zzz"), -1);
  EXPECT_EQ(box.GetCurSel(), 2);
  // A single-selection box has no selection count and answers -1.
  EXPECT_EQ(box.GetSelCount(), -1);
  // None of the calls above are announced; only a change made in the widget itself is.
  EXPECT_TRUE(owner.seen.empty());
  // A user's choice is announced.
  widget->setCurrentRow(3);
  EXPECT_EQ(owner.Codes(), std::vector<int>{ui::LBN_SELCHANGE});
}

TEST(ListBox, MultipleSelection) {
  QListWidget widget;
  widget.setSelectionMode(QAbstractItemView::ExtendedSelection);
  ui::ListBox box;
  box.Attach(&widget);
  for (const char* s : {"a", "b", "c", "d"}) box.AddString(s);
  // The range is inclusive, so 1 to 2 selects two items, and SetSel(3) adds a third without
  // clearing them.
  EXPECT_TRUE(box.SelItemRange(true, 1, 2));
  EXPECT_TRUE(box.SetSel(3));
  EXPECT_EQ(box.GetSelItems(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(box.GetSelCount(), 3);
  // Index -1 applies the state to every item, here clearing all of them.
  EXPECT_TRUE(box.SetSel(-1, false));
  EXPECT_EQ(box.GetSelCount(), 0);
  // Index 4 is past the last item, so the call fails.
  EXPECT_FALSE(box.SetSel(4));
}

TEST(ComboBox, ItemsDataAndSelection) {
  QComboBox widget;
  ui::ComboBox box;
  box.Attach(&widget);
  EXPECT_EQ(box.AddString("one"), 0);
  EXPECT_EQ(box.AddString("two"), 1);
  // Inserting at 0 shifts the others down, so "two" is now at index 2, where its data is set.
  EXPECT_EQ(box.InsertString(0, "zero"), 0);
  EXPECT_TRUE(box.SetItemData(2, 42));
  EXPECT_EQ(box.GetItemData(2), 42);
  // An index past the end selects nothing and returns -1, and afterwards no item is current.
  EXPECT_EQ(box.SetCurSel(5), -1);
  EXPECT_EQ(box.GetCurSel(), -1);
  // Prefix match without case: "T" finds "two".
  EXPECT_EQ(box.SelectString(-1, "T"), 2);
  EXPECT_EQ(box.GetLBText(box.GetCurSel()), "two");
  // DeleteString returns the count of items left, 3 minus 1.
  EXPECT_EQ(box.DeleteString(0), 2);
  EXPECT_EQ(box.FindStringExact(-1, "ONE"), 0);
}

TEST(Edit, LinesUndoAndLineBreaks) {
  QPlainTextEdit widget;
  ui::Edit edit;
  edit.Attach(&widget);
  // CRLF line breaks become bare LF in the widget and are turned back into CRLF when the text is
  // read.
  edit.SetWindowText("first\r\nsecond line\r\nthird");
  EXPECT_EQ(widget.toPlainText().toStdString(), "first\nsecond line\nthird");
  EXPECT_EQ(edit.GetWindowText(), "first\r\nsecond line\r\nthird");
  EXPECT_EQ(edit.GetLineCount(), 3);
  EXPECT_EQ(edit.GetLine(1, 6), "second");
  // Character offsets count the widget's LF text: "first\n" is 6 and "second line\n" is 12, so the
  // third line starts at 18, and offset 20 falls inside it.
  EXPECT_EQ(edit.LineIndex(2), 18);
  EXPECT_EQ(edit.LineFromChar(20), 2);

  QLineEdit line;
  ui::Edit single;
  single.Attach(&line);
  QTest::keyClicks(&line, "12");
  EXPECT_TRUE(single.CanUndo());
  // Both typed characters go in one undo step, so a single Undo empties the field.
  EXPECT_TRUE(single.Undo());
  EXPECT_EQ(single.GetWindowText(), "");
  QTest::keyClicks(&line, "34");
  // Emptying the undo buffer drops the history but keeps the text.
  single.EmptyUndoBuffer();
  EXPECT_FALSE(single.CanUndo());
  EXPECT_EQ(single.GetWindowText(), "34");
  single.SetSel(0, 1);
  int start = 0, end = 0;
  single.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
}

// Lets digits through and answers anything else with the warning beep.
class DigitsOnly : public ui::Edit {
 protected:
  void OnChar(unsigned ch) override {
    // Default hands the character to the widget's own handling; any other character is swallowed
    // and only counted as a beep.
    if (ch >= '0' && ch <= '9') Default();
    else ui::MessageBeep(0x30);
  }
};

// Sees the characters first and records them.
class Recorder : public ui::Wnd {
 public:
  std::string seen;

 protected:
  void OnChar(unsigned ch) override {
    // Recording first and then calling Default passes the character on to the next hook, here
    // DigitsOnly.
    seen += static_cast<char>(ch);
    Default();
  }
};

TEST(Wnd, HooksFilterTypedCharactersLastAttachedFirst) {
  QLineEdit line;
  DigitsOnly digits;
  digits.Attach(&line);
  Recorder recorder;
  recorder.Attach(&line);
  // BeepCount only grows, so the test compares against its value before typing.
  const int beeps = ui::BeepCount();
  QTest::keyClicks(&line, "1a2.");
  EXPECT_EQ(line.text().toStdString(), "12");
  // The recorder, attached last, sees all four characters before DigitsOnly drops "a" and ".",
  // which gives the two beeps.
  EXPECT_EQ(recorder.seen, "1a2.");
  EXPECT_EQ(ui::BeepCount() - beeps, 2);
  recorder.Detach();
  digits.Detach();
  // With both hooks detached the line edit takes any character again.
  QTest::keyClicks(&line, "x");
  EXPECT_EQ(line.text().toStdString(), "12x");
}

struct Tree {
  Tree() {
    tree = new ui::TreeCtrl(&owner);
    ui::SetControlId(tree, 1200);
    owner.resize(300, 300);
    tree->resize(300, 300);
    // The owner is shown with a sized tree so item rectangles are real and mouse clicks land on
    // items.
    owner.show();
  }
  Owner owner;
  ui::TreeCtrl* tree;
};

TEST(TreeCtrl, InsertsInOrderAndKeepsItemData) {
  Tree t;
  ui::HTREEITEM root = t.tree->InsertItem("Tables");
  // TVI_SORT places each new child in case-insensitive order, so b, C, a end up as a, b, C;
  // "first" is then forced to the front.
  for (const char* name : {"b", "C", "a"}) t.tree->InsertItem(name, root, ui::TVI_SORT);
  t.tree->InsertItem("first", root, ui::TVI_FIRST);
  std::vector<std::string> order;
  // Children are walked from the first child through next siblings until a null handle.
  for (ui::HTREEITEM i = t.tree->GetChildItem(root); i; i = t.tree->GetNextSiblingItem(i))
    order.push_back(t.tree->GetItemText(i));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b", "C"}));
  ui::HTREEITEM a = t.tree->GetChildItem(root);
  // The second child is "a", after "first".
  a = t.tree->GetNextSiblingItem(a);
  EXPECT_TRUE(t.tree->SetItemData(a, 77));
  EXPECT_EQ(t.tree->GetItemData(a), 77);
  EXPECT_EQ(t.tree->GetParentItem(a), root);
  // The count covers the root as well as its four children.
  EXPECT_EQ(t.tree->GetCount(), 5);
  // Sorting without case puts "first" after C, so "a" becomes the first child.
  t.tree->SortChildren(root);
  EXPECT_EQ(t.tree->GetItemText(t.tree->GetChildItem(root)), "a");
}

TEST(TreeCtrl, ClickIsReportedBeforeTheSelectionMoves) {
  Tree t;
  ui::HTREEITEM first = t.tree->InsertItem("first");
  ui::HTREEITEM second = t.tree->InsertItem("second");
  t.tree->SelectItem(first);
  t.owner.seen.clear();
  ui::HTREEITEM selectedAtClick = nullptr;
  t.owner.answer = [&](ui::NotifyInfo& info) {
    // The answer reads the selection while NM_CLICK is being sent, which shows the click is
    // reported before the selection moves.
    if (info.code == ui::NM_CLICK) selectedAtClick = t.tree->GetSelectedItem();
  };
  const QPoint at = t.tree->visualItemRect(second).center();
  QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(selectedAtClick, first);
  EXPECT_EQ(t.tree->GetSelectedItem(), second);
  ASSERT_GE(t.owner.seen.size(), 2u);
  EXPECT_EQ(t.owner.seen[0].code, ui::NM_CLICK);
  EXPECT_EQ(t.owner.seen[1].code, ui::TVN_SELCHANGED);
  // Item and old item carry the tree's item handles as integers.
  EXPECT_EQ(t.owner.seen[1].item, reinterpret_cast<std::intptr_t>(second));
  EXPECT_EQ(t.owner.seen[1].oldItem, reinterpret_cast<std::intptr_t>(first));
  // A right click does not move the selection.
  QTest::mouseClick(t.tree->viewport(), Qt::RightButton, {}, t.tree->visualItemRect(first).center());
  EXPECT_EQ(t.tree->GetSelectedItem(), second);
  EXPECT_EQ(t.owner.seen.back().code, ui::NM_RCLICK);
}

TEST(TreeCtrl, DoubleClickTogglesUnlessTheOwnerAnswers) {
  Tree t;
  ui::HTREEITEM root = t.tree->InsertItem("root");
  t.tree->InsertItem("child", root);
  const QPoint at = t.tree->visualItemRect(root).center();
  // Without an answer, a double click expands the root.
  QTest::mouseDClick(t.tree->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(root->isExpanded());
  t.owner.answer = [](ui::NotifyInfo& info) {
    // A nonzero result to NM_DBLCLK stops the toggle, so the second double click leaves the root
    // expanded instead of collapsing it.
    if (info.code == ui::NM_DBLCLK) info.result = 1;
  };
  QTest::mouseDClick(t.tree->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(root->isExpanded());
}

TEST(TreeCtrl, LabelEditsAskTheOwner) {
  Tree t;
  t.tree->SetEditLabels(true);
  ui::HTREEITEM item = t.tree->InsertItem("old");
  bool allow = false, take = false;
  t.owner.answer = [&](ui::NotifyInfo& info) {
    // A nonzero result to TVN_BEGINLABELEDIT refuses the edit; for TVN_ENDLABELEDIT a nonzero
    // result accepts the new text and zero keeps the old.
    if (info.code == ui::TVN_BEGINLABELEDIT) info.result = allow ? 0 : 1;
    if (info.code == ui::TVN_ENDLABELEDIT) info.result = take ? 1 : 0;
  };
  // A refused edit returns no editor.
  EXPECT_EQ(t.tree->EditLabel(item), nullptr);
  allow = true;
  QLineEdit* editor = t.tree->EditLabel(item);
  ASSERT_NE(editor, nullptr);
  editor->setText("refused");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();  // the view ends an edit after the key
  EXPECT_EQ(t.tree->GetItemText(item), "old");
  take = true;
  editor = t.tree->EditLabel(item);
  ASSERT_NE(editor, nullptr);
  editor->setText("new");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(t.tree->GetItemText(item), "new");
  const ui::NotifyInfo& end = t.owner.seen.back();
  EXPECT_EQ(end.code, ui::TVN_ENDLABELEDIT);
  // The end notification carries the edited text and flags that it has some.
  EXPECT_TRUE(end.hasText);
  EXPECT_EQ(end.text, "new");
}

TEST(TreeCtrl, DeletingAnItemAnnouncesItsBranch) {
  Tree t;
  ui::HTREEITEM root = t.tree->InsertItem("root");
  ui::HTREEITEM child = t.tree->InsertItem("child", root);
  t.tree->InsertItem("grandchild", child);
  t.owner.seen.clear();
  EXPECT_TRUE(t.tree->DeleteItem(child));
  // Deleting the child also announces its grandchild, so one deletion gives two TVN_DELETEITEM
  // codes.
  EXPECT_EQ(t.owner.Codes(), (std::vector<int>{ui::TVN_DELETEITEM, ui::TVN_DELETEITEM}));
  EXPECT_FALSE(t.tree->ItemHasChildren(root));
}

TEST(ImageList, MaskColourBecomesTransparent) {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  strip.setPixel(3, 3, qRgb(10, 20, 30));
  strip.setPixel(20, 5, qRgb(0, 0, 0));
  ui::ImageList images;
  ASSERT_TRUE(images.Create(16, 16));
  // A 32-wide strip in 16-wide cells gives two images; Add returns the index of the first one, and
  // pixels of the mask colour lose their alpha.
  EXPECT_EQ(images.Add(strip, draw::RGB(255, 0, 255)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);
  const QImage first = images.GetIcon(0).pixmap(16, 16).toImage();
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
  EXPECT_EQ(first.pixel(3, 3), qRgba(10, 20, 30, 255));
  const QImage second = images.GetIcon(1).pixmap(16, 16).toImage();
  // Strip pixel (20, 5) lies in the second cell at (4, 5), and black stays opaque there.
  EXPECT_EQ(second.pixel(4, 5), qRgba(0, 0, 0, 255));
  // An index past the last image gives a null icon.
  EXPECT_TRUE(images.GetIcon(2).isNull());
}

struct List {
  List() {
    list = new ui::ListCtrl(&owner);
    ui::SetControlId(list, 1179);
    list->resize(400, 300);
    owner.resize(400, 300);
    list->SetView(ui::LVS_REPORT);
    list->SetExtendedStyle(ui::LVS_EX_CHECKBOXES | ui::LVS_EX_GRIDLINES);
    list->InsertColumn(0, "Covariate Name", ui::LVCFMT_LEFT, 200);
    list->InsertColumn(1, "Lag", ui::LVCFMT_RIGHT, 60);
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    images.Create(16, 16);
    images.Add(icon);
    list->SetImageList(&images, ui::LVSIL_SMALL);
    for (int i = 0; i < 3; ++i) {
      list->InsertItem(i, "cov" + std::to_string(i), 0);
      list->SetItemText(i, 1, std::to_string(i));
      // Item data runs 10, 9, 8, the reverse of the text order, which the sort test relies on.
      list->SetItemData(i, 10 - i);
    }
    owner.show();
  }
  Owner owner;
  ui::ImageList images;
  ui::ListCtrl* list;
};

TEST(ListCtrl, ChecksAndSelectionsAnnounceTheirStates) {
  List l;
  l.owner.seen.clear();
  EXPECT_TRUE(l.list->SetCheck(1));
  EXPECT_TRUE(l.list->GetCheck(1));
  ASSERT_EQ(l.owner.seen.size(), 1u);
  EXPECT_EQ(l.owner.seen[0].code, ui::LVN_ITEMCHANGED);
  EXPECT_EQ(l.owner.seen[0].index, 1);
  // The check shows in the state image bits, from unchecked to checked, in exactly one
  // LVN_ITEMCHANGED.
  EXPECT_EQ(l.owner.seen[0].oldState & ui::LVIS_STATEIMAGEMASK, ui::kStateUnchecked);
  EXPECT_EQ(l.owner.seen[0].newState & ui::LVIS_STATEIMAGEMASK, ui::kStateChecked);
  l.list->SetItemState(2, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
  EXPECT_EQ(l.list->GetSelectedItems(), std::vector<int>{2});
  // Searching from -1 starts before the first item and finds the only selected one.
  EXPECT_EQ(l.list->GetNextItem(-1, ui::LVNI_SELECTED), 2);
  EXPECT_EQ(l.owner.seen.back().index, 2);
  EXPECT_TRUE(l.owner.seen.back().newState & ui::LVIS_SELECTED);
}

TEST(ListCtrl, HitTestTellsTheIconFromTheLabel) {
  List l;
  const QRect icon = l.list->GetItemRect(1, ui::LVIR_ICON);
  const QRect label = l.list->GetItemRect(1, ui::LVIR_LABEL);
  ASSERT_FALSE(icon.isEmpty());
  unsigned flags = 0;
  int sub = -1;
  // Sub comes back 0 because the icon is in the first column.
  EXPECT_EQ(l.list->HitTest(icon.center(), &flags, &sub), 1);
  EXPECT_EQ(flags, ui::LVHT_ONITEMICON);
  EXPECT_EQ(sub, 0);
  EXPECT_EQ(l.list->HitTest(label.center(), &flags), 1);
  EXPECT_EQ(flags, ui::LVHT_ONITEMLABEL);
  // The point lies below the three rows, so no item is hit.
  EXPECT_EQ(l.list->HitTest(QPoint(5, 290), &flags), -1);
  EXPECT_EQ(flags, ui::LVHT_NOWHERE);
}

TEST(ListCtrl, ClicksHeadersSortingAndColumnOrder) {
  List l;
  l.owner.seen.clear();
  const QRect label = l.list->GetItemRect(0, ui::LVIR_LABEL);
  // Clicks must go to the list's inner viewport, found at the label's centre and given a point
  // mapped into its own coordinates.
  QWidget* viewport = l.list->childAt(label.center());
  ASSERT_NE(viewport, nullptr);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(l.list, label.center()));
  ASSERT_FALSE(l.owner.seen.empty());
  EXPECT_EQ(l.owner.seen.back().code, ui::NM_CLICK);
  EXPECT_EQ(l.owner.seen.back().index, 0);
  // Emitting the header's signal directly stands for a click on the second column header.
  l.list->GetHeaderCtrl()->sectionClicked(1);
  EXPECT_EQ(l.owner.seen.back().code, ui::LVN_COLUMNCLICK);
  EXPECT_EQ(l.owner.seen.back().subItem, 1);
  // The comparator orders by item data: 8, 9, 10 puts cov2, cov1, cov0 in rows 0 to 2, and each
  // row's sub-item text moves with it.
  l.list->SortItems([](std::intptr_t a, std::intptr_t b) { return static_cast<int>(a - b); });
  EXPECT_EQ(l.list->GetItemText(0, 0), "cov2");
  EXPECT_EQ(l.list->GetItemText(0, 1), "2");
  EXPECT_TRUE(l.list->SetColumnOrder({1, 0}));
  EXPECT_EQ(l.list->GetColumnOrder(), (std::vector<int>{1, 0}));
  // Search ignores case, and after the sort cov1 is at row 1.
  EXPECT_EQ(l.list->FindItem("COV1"), 1);
}

TEST(SpinButtonCtrl, StepsWithinTheRangeAndWritesItsBuddy) {
  Owner owner;
  auto* buddy = new QLineEdit(&owner);
  auto* spin = new ui::SpinButtonCtrl(&owner);
  ui::SetControlId(spin, 1183);
  spin->SetBuddyInt(true);
  spin->SetBuddy(buddy);
  spin->SetRange(2, 50);
  spin->SetPos(49);
  // With integer buddy mode on, setting the position writes the number into the buddy's text.
  EXPECT_EQ(buddy->text().toStdString(), "49");
  spin->Step(+1);
  spin->Step(+1);
  // Stepping stops at the top of the range: 49 plus two steps is 50.
  EXPECT_EQ(spin->GetPos(), 50);
  EXPECT_EQ(buddy->text().toStdString(), "50");
  // SetPos returns the old position and clamps 0 up to the minimum, 2.
  EXPECT_EQ(spin->SetPos(0), 50);
  EXPECT_EQ(spin->GetPos(), 2);
  owner.answer = [](ui::NotifyInfo& info) {
    // A nonzero result to UDN_DELTAPOS cancels the step, so the position stays at 2.
    if (info.code == ui::UDN_DELTAPOS) info.result = 1;
  };
  spin->Step(+1);
  EXPECT_EQ(spin->GetPos(), 2);
  buddy->setText("17");
  // The position is read back from the buddy's text, so a typed 17 is the position.
  EXPECT_EQ(spin->GetPos(), 17);
}

TEST(ProgressCtrl, PositionStaysInRangeAndStepsWrap) {
  QProgressBar bar;
  ui::ProgressCtrl progress;
  progress.Attach(&bar);
  progress.SetRange(0, 100);
  // SetPos returns the old position, 0, and clamps 150 to the top of the range.
  EXPECT_EQ(progress.SetPos(150), 0);
  EXPECT_EQ(progress.GetPos(), 100);
  progress.SetPos(95);
  // Stepping past the top wraps to the bottom of the range.
  progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 0);
}

TEST(Controls, ButtonClicksAreCommandsOfTheOwner) {
  Owner owner;
  auto* button = new QPushButton("Go", &owner);
  ui::SetControlId(button, 1101);
  button->click();
  EXPECT_EQ(owner.commands, std::vector<unsigned>{1101});
  EXPECT_EQ(ui::GetDlgItem(&owner, 1101), button);
  EXPECT_EQ(ui::GetDlgCtrlID(button), 1101u);
  // SetControlId records the id in the widget's object name, "id" followed by the number, which is
  // also what GetDlgItem finds it by.
  EXPECT_EQ(button->objectName().toStdString(), "id1101");
}


// The top-left dark pixel column of the first item's text, in a grab of the list.
int FirstInkColumn(QListWidget* list) {
  // Layout is forced first so the item rectangle and the grab agree.
  list->doItemsLayout();
  const QImage image = list->viewport()->grab().toImage();
  const QRect row = list->visualItemRect(list->item(0));
  // Columns are scanned left to right within the first row, so the first gray value under 100 is
  // the left edge of the text; -1 means no ink was found.
  for (int x = 0; x < image.width(); ++x)
    for (int y = row.top(); y <= row.bottom() && y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 100) return x;
  return -1;
}

TEST(ListBox, TabsGoToTheTabStopsInDialogUnits) {
  Owner owner;
  auto* box = new ui::ListBoxControl(&owner);
  box->resize(300, 100);
  owner.resize(300, 100);
  owner.show();
  box->addItem("\tW");
  // Tab stops are refused until the box is set to use them.
  EXPECT_FALSE(box->SetTabStops({20}));  // a box that does not use tab stops
  box->SetUseTabStops(true);
  const ui::DialogUnits units(box->font());
  ASSERT_TRUE(box->SetTabStops({20}));
  const int at20 = FirstInkColumn(box);
  ASSERT_TRUE(box->SetTabStops({60}));
  const int at60 = FirstInkColumn(box);
  // Moving the stop from 20 to 60 dialog units shifts the W by 40 units' worth of pixels, within
  // one pixel.
  EXPECT_NEAR(at60 - at20, units.X(40), 1);
  // Up to a width of 100 units, a stop at 60 gives one position.
  EXPECT_EQ(box->TabPositions(units.X(100)), (std::vector<int>{units.X(60)}));
  ASSERT_TRUE(box->SetTabStops({}));
  // With no stops given, tabs fall every 32 units: 32 and 64 lie within 70.
  EXPECT_EQ(box->TabPositions(units.X(70)), (std::vector<int>{units.X(32), units.X(64)}));
}

TEST(ListBox, ScrollsSidewaysOverItsHorizontalExtentOnly) {
  Owner owner;
  auto* widget = new ui::ListBoxControl(&owner);
  widget->resize(100, 80);
  owner.show();
  ui::ListBox box;
  box.Attach(widget);
  box.AddString(std::string(60, 'x'));  // far wider than the box
  QCoreApplication::sendPostedEvents();
  // A long item alone gives no sideways scrolling; only the set extent does.
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);
  box.SetHorizontalExtent(250);
  EXPECT_EQ(box.GetHorizontalExtent(), 250);
  // The scroll range is the extent minus the viewport width.
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 250 - widget->viewport()->width());
  box.SetHorizontalExtent(50);  // narrower than the box: nothing to scroll
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);
}

TEST(ListBox, AMultiColumnBoxFillsColumnsOfOneWidthAndScrollsSideways) {
  Owner owner;
  auto* widget = new ui::ListBoxControl(&owner);
  widget->SetMultiColumn(true);
  // The height fits five rows of font height plus 2, plus the frame on both sides, so 12 items
  // need at least three columns.
  widget->resize(200, 5 * (widget->fontMetrics().height() + 2) + 2 * widget->frameWidth());
  owner.show();
  ui::ListBox box;
  box.Attach(widget);
  box.SetColumnWidth(70);
  for (int i = 0; i < 12; ++i) box.AddString("unit " + std::to_string(i));
  widget->doItemsLayout();
  // Down the first column, then on into the next one.
  const int firstLeft = box.GetItemRect(0).left();
  EXPECT_EQ(box.GetItemRect(1).left(), firstLeft);
  std::vector<int> lefts;
  // Collects each distinct left edge; consecutive columns must sit one column width, 70, apart.
  for (int i = 0; i < 12; ++i)
    if (const int left = box.GetItemRect(i).left(); std::find(lefts.begin(), lefts.end(), left) == lefts.end())
      lefts.push_back(left);
  ASSERT_GE(lefts.size(), 3u);
  EXPECT_EQ(lefts[1] - lefts[0], 70);
  EXPECT_EQ(lefts[2] - lefts[1], 70);
  EXPECT_GT(widget->horizontalScrollBar()->maximum(), 0);
}

// A list box shows whole rows only: at any height, scrolled or not, the
// last row it shows ends within its viewport, and scrolled to the end it
// shows the last item whole.
TEST(ListBox, ShowsWholeRowsOnly) {
  Owner owner;
  owner.resize(300, 400);
  auto* widget = new ui::ListBoxControl(&owner);
  owner.show();
  ui::ListBox box;
  box.Attach(widget);
  for (int i = 0; i < 40; ++i) box.AddString("U0" + std::to_string(i / 8) + "[" + std::to_string(i % 8) + "]");
  const int row = widget->sizeHintForRow(0);
  ASSERT_GT(row, 0);
  // The step of row/3+1 makes most heights fall between whole rows, which the box must round to
  // whole rows.
  for (int height = 5 * row; height < 7 * row; height += row / 3 + 1) {
    widget->resize(120, height);
    QCoreApplication::sendPostedEvents();
    const int shown = widget->viewport()->height();
    EXPECT_EQ(shown % row, 0) << "height " << height;
    // The rows end at the viewport's bottom edge or above it.
    const int bottom = widget->viewport()->rect().bottom();
    const QModelIndex lowest = widget->indexAt(QPoint(2, bottom));
    ASSERT_TRUE(lowest.isValid()) << "height " << height;
    EXPECT_LE(widget->visualRect(lowest).bottom(), bottom) << "height " << height;
    widget->scrollToBottom();
    // Scrolled to the end, the last of the 40 items must end within the viewport.
    EXPECT_LE(widget->visualRect(widget->model()->index(39, 0)).bottom(), bottom) << "height " << height;
    widget->scrollToTop();
  }
}

TEST(Edit, TabStopsAreInDialogUnitsOfItsFont) {
  Owner owner;
  auto* text = new QPlainTextEdit(&owner);
  text->resize(400, 100);
  owner.show();
  ui::Edit edit;
  edit.Attach(text);
  const ui::DialogUnits units(text->font());
  text->setPlainText("a\tb\tc");
  const auto columnOf = [text](int position) {
    QTextCursor cursor(text->document());
    cursor.setPosition(position);
    // A position's column is measured from the cursor at the start of the text.
    return text->cursorRect(cursor).left() - text->cursorRect(QTextCursor(text->document())).left();
  };
  const struct { std::vector<int> stops; int b, c; } cases[] = {
      {{}, units.X(32), units.X(64)}, {{48}, units.X(48), units.X(96)}, {{10, 70}, units.X(10), units.X(70)}};
  for (const auto& c : cases) {
    ASSERT_TRUE(edit.SetTabStops(c.stops));
    // Positions 2 and 4 are the b and c after each tab.
    EXPECT_NEAR(columnOf(2), c.b, 1) << c.stops.size();
    EXPECT_NEAR(columnOf(4), c.c, 1) << c.stops.size();
  }
  ui::Edit line;
  line.Attach(new QLineEdit(&owner));
  // A single-line edit takes no tab stops.
  EXPECT_FALSE(line.SetTabStops(20));
}

TEST(ComboBox, TheSimpleStyleHasAnAlwaysOpenListUnderItsField) {
  Owner owner;
  auto* combo = new ui::SimpleComboBox(&owner);
  ui::SetControlId(combo, 1073);
  combo->setGeometry(0, 0, 180, 150);
  owner.resize(200, 200);
  owner.show();
  ui::ComboBox box;
  box.Attach(combo);
  for (const char* name : {"Pumps", "Gearboxes", "Fans"}) box.AddString(name);
  box.SetCurSel(1);
  EXPECT_EQ(box.GetWindowText(), "Gearboxes");
  QListView* list = combo->ListView();
  EXPECT_TRUE(list->isVisible());
  // The list sits directly under the edit field, starting at the field's height.
  EXPECT_EQ(list->geometry().top(), combo->EditHeight());
  EXPECT_EQ(list->currentIndex().row(), 1);
  combo->showPopup();  // the list never drops down
  // The list never opens as a popup, and the calls so far announce nothing.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(owner.seen.empty());

  const QRect fans = list->visualRect(list->model()->index(2, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fans.center());
  EXPECT_EQ(box.GetCurSel(), 2);
  EXPECT_EQ(box.GetWindowText(), "Fans");
  // Clicking a row selects it and sends only CBN_SELCHANGE.
  ASSERT_EQ(owner.Codes(), std::vector<int>{ui::CBN_SELCHANGE});
  owner.seen.clear();
  QTest::keyClicks(combo->lineEdit(), "New");
  // Each typed character sends CBN_EDITCHANGE, three in all, and the selection stays at 2.
  EXPECT_EQ(owner.Codes(), std::vector<int>(3, ui::CBN_EDITCHANGE));
  EXPECT_EQ(box.GetCurSel(), 2);
  owner.seen.clear();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  ASSERT_FALSE(owner.seen.empty());
  // A double click selects the row and ends with CBN_DBLCLK.
  EXPECT_EQ(owner.Codes().back(), ui::CBN_DBLCLK);
  EXPECT_EQ(box.GetCurSel(), 0);
  box.SetCurSel(-1);
  // Clearing the selection also empties the field and the list's current row.
  EXPECT_EQ(box.GetWindowText(), "");
  EXPECT_FALSE(list->currentIndex().isValid());
}

TEST(ListCtrl, TheOwnerAnswersImagesAndTextColoursWhileItemsAreDrawn) {
  Owner owner;
  auto* list = new ui::ListCtrl(&owner);
  ui::SetControlId(list, 1162);
  list->resize(300, 200);
  list->SetView(ui::LVS_REPORT);
  list->InsertColumn(0, "Submodel", ui::LVCFMT_LEFT, 200);
  ui::ImageList images;
  images.Create(16, 16);
  for (QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(Qt::gray)}) {
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(colour);
    images.Add(icon);
  }
  list->SetImageList(&images, ui::LVSIL_SMALL);
  const std::vector<int> marks{0, 1, 2};
  // I_IMAGECALLBACK makes each item ask the owner for its image through LVN_GETDISPINFO while it
  // is drawn.
  for (int i = 0; i < 3; ++i) list->InsertItem(i, "sub" + std::to_string(i), ui::I_IMAGECALLBACK);
  owner.answer = [&](ui::NotifyInfo& info) {
    if (info.code == ui::LVN_GETDISPINFO) info.image = marks[static_cast<size_t>(info.index)];
    // Only the row marked 2 gets a red text colour during custom draw; the others are left as they
    // are.
    if (info.code == ui::NM_CUSTOMDRAW && marks[static_cast<size_t>(info.index)] == 2) info.textColor = draw::RGB(255, 0, 0);
  };
  owner.show();
  // Grabbing paints the list, which is when the draw questions are asked; Owner counts them
  // instead of keeping them in seen.
  list->grab();  // drawing asks
  EXPECT_GT(owner.drawQuestions, 0);
  const QAbstractItemModel* model = list->findChild<QTreeView*>()->model();
  for (int row = 0; row < 3; ++row) {
    const QIcon icon = model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull()) << row;
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), images.GetIcon(marks[static_cast<size_t>(row)]).pixmap(16, 16).toImage().pixelColor(8, 8));
  }
  // Row 0 got no colour answer, so it has no foreground role at all.
  EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model->data(model->index(2, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  // Answers are used for drawing only; the item's stored image stays the callback value.
  EXPECT_EQ(list->GetItemImage(1), ui::I_IMAGECALLBACK);
}

}  // namespace
