/*
 * Tests the item tree built from CTvItem and CTreeCtrlX, plus CDaoTreeCtrl, on real shown Qt
 * widgets. The Tree fixture creates a control inside an owner widget, and Build hangs a fixed
 * five-item tree on it. Items are allocated with new and never deleted by the tests: they go with
 * their branch or with the control. Target records every event routed to an item, runs an optional
 * action, then returns its answer. A test registers it per class or per item before sending clicks
 * or keys.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "treelib/CDaoTreeCtrl.h"
#include "treelib/CTreeCtrlX.h"
#include "treelib/CTvItem.h"

namespace {

using Events = std::vector<std::pair<std::string, unsigned>>;

}  // namespace

// Counts the live objects of its class.
class CountedItem : public CTvItem {
  // The runtime-class record lets RUNTIME_CLASS(CountedItem) key class-wide images and handlers.
  DECLARE_DYNAMIC(CountedItem)

 public:
  // Rises in Init and falls in the destructor, so tests compare it against a snapshot taken before
  // they start.
  static int live;
  CountedItem(CTreeCtrlX* control, const char* text) : CTvItem(control, kLast) { Init(text); }
  // Position defaults to kLast; the insertion test shows that any value other than kFirst or
  // kSorted also appends.
  CountedItem(CTvItem* parent, const char* text, unsigned position = kLast) : CTvItem(parent, position) {
    Init(text);
  }
  ~CountedItem() override { --live; }

 private:
  // The text is set only after the base constructor has inserted the item, which is why a kSorted
  // insert sorts by an empty text.
  void Init(const char* text) {
    SetText(text);
    ++live;
  }
};
int CountedItem::live = 0;
IMPLEMENT_DYNAMIC(CountedItem, CTvItem)

// An item whose label may be edited.
class RenamableItem : public CountedItem {
  DECLARE_DYNAMIC(RenamableItem)

 public:
  using CountedItem::CountedItem;
  // The label test needs this answer of 0 to get an editor; a plain CountedItem, which does not
  // override it, gets none.
  int OnBeginLabelEdit() override { return 0; }
};
IMPLEMENT_DYNAMIC(RenamableItem, CountedItem)

namespace {

// Records the events it is given and answers `answer`; `act` runs first.
struct Target {
  Events seen;
  long answer = 0;
  std::function<void(CTvItem*, unsigned)> act;
  // The event is logged before `act` runs, so a handler that deletes items still leaves a record,
  // and `answer` is what the control sees.
  long OnEvent(CTvItem* item, unsigned code) {
    seen.emplace_back(item->GetText(), code);
    if (act) act(item, code);
    return answer;
  }
};

struct Tree {
  // Sizing and showing both widgets gives items real rectangles, which At and the mouse events
  // depend on.
  Tree() {
    tree = new CTreeCtrlX(&owner);
    owner.resize(300, 300);
    tree->resize(300, 300);
    owner.show();
  }
  // root with children a, b, c; b has child b1.
  void Build() {
    // The fixture never deletes these; the branch test shows they are destroyed with the control
    // when `owner` goes out of scope.
    root = new CountedItem(tree, "root");
    a = new CountedItem(root, "a");
    b = new CountedItem(root, "b");
    b1 = new CountedItem(b, "b1");
    c = new CountedItem(root, "c");
    // Only root is expanded, so a, b and c are visible and clickable while b1 stays hidden under a
    // collapsed b.
    root->Expand();
  }
  std::vector<std::string> Children(const CTvItem* item) const {
    std::vector<std::string> out;
    for (CTvItem* i = item->GetFirstChild(); i; i = i->GetNextSibling()) out.push_back(i->GetText());
    return out;
  }
  // Centre of the item's row in viewport coordinates, used both as the click position and for the
  // hand-built double-click.
  QPoint At(const CTvItem* item) const { return tree->visualItemRect(item->GetHandle()).center(); }
  // The double-click message alone, without the presses around it (which
  // would move the selection first).
  void DoubleClick(const CTvItem* item, Qt::MouseButton button) {
    const QPointF at = At(item);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), button, button, {});
    // sendEvent delivers synchronously, so the test can check the result on the next line.
    QCoreApplication::sendEvent(tree->viewport(), &event);
  }
  // Registered for CTvItem, the handler also reaches every derived class, CountedItem included.
  void Handle(Target& target) { tree->SetClassEventHandler(RUNTIME_CLASS(CTvItem), &target, &Target::OnEvent); }

  QWidget owner;
  CTreeCtrlX* tree;
  CTvItem *root = nullptr, *a = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr;
};

TEST(CTvItem, InsertsFirstSortedLastOrAfterASibling) {
  Tree t;
  t.Build();
  new CountedItem(t.root, "0", CTvItem::kFirst);
  // Trace: "0" goes first, "z" with position 7 goes last, and the unnamed item goes right after a,
  // giving 0, a, "", b, c, z.
  new CountedItem(t.root, "z", 7);  // any other place is last
  new CTvItem(t.root, t.a);
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"0", "a", "", "b", "c", "z"}));
  EXPECT_EQ(t.b->GetPrevSibling()->GetPrevSibling(), t.a);
  // An item is sorted by the text it has when it is inserted: none yet.
  new CountedItem(t.root, "bb", CTvItem::kSorted);
  EXPECT_EQ(t.Children(t.root).front(), "bb");
  // Now sorted by current text, the empty label comes before "0".
  EXPECT_TRUE(t.root->SortChildren());
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"", "0", "a", "b", "bb", "c", "z"}));
  EXPECT_EQ(t.a->GetParent(), t.root);
  EXPECT_EQ(t.root->GetParent(), nullptr);
  EXPECT_EQ(t.tree->GetFirstItem(), t.root);
  EXPECT_EQ(CTvItem::FromHandle(t.tree, t.b1->GetHandle()), t.b1);
}

TEST(CTvItem, DeletingAnObjectDeletesItsBranch) {
  const int before = CountedItem::live;
  {
    Tree t;
    t.Build();
    EXPECT_EQ(CountedItem::live - before, 5);
    delete t.b;
    EXPECT_EQ(CountedItem::live - before, 3);
    EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a", "c"}));
    // root, a and c remain: b1 went with b.
    EXPECT_EQ(t.tree->GetCount(), 3);
  }
  // The control's window went: no object remains.
  EXPECT_EQ(CountedItem::live, before);
}

TEST(CTvItem, DelChildByIndexAndTextChangesNothingWithoutAMatch) {
  Tree t;
  t.Build();
  const struct {
    long n;
    int result;
  } byIndex[] = {{-1, 0}, {3, 0}, {1, 1}};
  for (const auto& c : byIndex) EXPECT_EQ(t.root->DelChild(c.n), c.result) << c.n;
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(t.root->DelChild(std::string("C")), 0);  // texts keep case
  EXPECT_EQ(t.root->DelChild(std::string("c")), 1);
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a"}));
  EXPECT_EQ(t.root->DelChildren(), 1);
  EXPECT_EQ(t.root->GetFirstChild(), nullptr);
}

// Update drops the two existing children and calls Populate once, which adds one, so the control
// holds branch plus one item.
TEST(CTvItem, UpdateRebuildsThroughPopulate) {
  struct Branch : CTvItem {
    int builds = 0;
    explicit Branch(CTreeCtrlX* control) : CTvItem(control, kLast) {}
    void Populate() override {
      ++builds;
      new CTvItem(this, kLast);
    }
  };
  Tree t;
  auto* branch = new Branch(t.tree);
  new CTvItem(branch, CTvItem::kLast);
  new CTvItem(branch, CTvItem::kLast);
  branch->Update();
  EXPECT_EQ(branch->builds, 1);
  EXPECT_EQ(t.tree->GetCount(), 2);
}

TEST(CTvItem, ClassWideImagesAndHandlersReachDerivedClasses) {
  Tree t;
  t.Build();
  auto* renamable = new RenamableItem(t.b, "r");
  t.tree->SetClassImageIndex(RUNTIME_CLASS(CountedItem), 3, 4);
  int image = 0, selected = 0;
  ASSERT_EQ(renamable->GetImage(image, selected), 1);
  EXPECT_EQ(std::make_pair(image, selected), std::make_pair(3, 4));
  // An image set for the derived class afterwards leaves b1, a plain CountedItem, on the
  // CountedItem images.
  t.tree->SetClassImageIndex(RUNTIME_CLASS(RenamableItem), 5, 6);
  t.b1->GetImage(image, selected);
  EXPECT_EQ(std::make_pair(image, selected), std::make_pair(3, 4));

  Target target;
  // Called through an item, yet it registers for every RenamableItem, so b gets nothing.
  t.root->SetClassEventHandler(RUNTIME_CLASS(RenamableItem), &target, &Target::OnEvent);
  EXPECT_TRUE(renamable->HasEventHandler());
  EXPECT_FALSE(t.b->HasEventHandler());
  t.tree->SetClassEventHandler(RUNTIME_CLASS(CTvItem), nullptr, nullptr);
  EXPECT_FALSE(renamable->HasEventHandler());
}

TEST(CTreeCtrlX, MouseEventsGoToTheItemSelectedWhenTheyArrive) {
  Tree t;
  t.Build();
  Target target;
  t.Handle(target);
  t.a->Select();
  // The left click reports a, selected before it, and then moves the selection to c; the right
  // click on a therefore reports c.
  QTest::mouseClick(t.tree->viewport(), Qt::LeftButton, {}, t.At(t.c));
  QTest::mouseClick(t.tree->viewport(), Qt::RightButton, {}, t.At(t.a));
  EXPECT_EQ(target.seen, (Events{{"a", CTvItem::kLMouseDown}, {"c", CTvItem::kRMouseDown}}));
  EXPECT_EQ(t.tree->SelectedItem(), t.c);
}

TEST(CTreeCtrlX, DoubleClickOnAnObjectNeitherExpandsNorCollapses) {
  Tree t;
  t.Build();
  Target target;
  t.Handle(target);
  t.b->Select();
  QTest::mouseDClick(t.tree->viewport(), Qt::LeftButton, {}, t.At(t.b));
  EXPECT_EQ(target.seen.back(), std::make_pair(std::string("b"), unsigned{CTvItem::kLMouseDblClick}));
  // On the selected item a double-click is reported and b stays collapsed.
  EXPECT_FALSE(t.b->GetState(ui::TVIS_EXPANDED));
  // With nothing selected the tree toggles the item as usual.
  t.tree->SelectItem(nullptr);
  target.seen.clear();
  t.DoubleClick(t.b, Qt::LeftButton);
  EXPECT_TRUE(target.seen.empty());
  EXPECT_TRUE(t.b->GetState(ui::TVIS_EXPANDED));
}

TEST(CTreeCtrlX, ReturnAndRightDoubleClickReportSelection) {
  Tree t;
  t.Build();
  Target target;
  t.Handle(target);
  t.a->Select();
  QTest::keyClick(t.tree, Qt::Key_Return);
  t.DoubleClick(t.a, Qt::RightButton);
  t.c->Select();
  t.DoubleClick(t.c, Qt::RightButton);
  // Selecting c and right double-clicking tells a, the previous last-selected item, kUnselected
  // before c gets kSelected.
  EXPECT_EQ(target.seen, (Events{{"a", CTvItem::kSelected},
                                 {"a", CTvItem::kSelected},
                                 {"a", CTvItem::kUnselected},
                                 {"c", CTvItem::kSelected}}));
  EXPECT_EQ(t.tree->LastSelectedItem(), t.c);
  // Return leaves the last selected item alone.
  t.a->Select();
  QTest::keyClick(t.tree, Qt::Key_Return);
  EXPECT_EQ(t.tree->LastSelectedItem(), t.c);
}

TEST(CTreeCtrlX, ADeletedLastSelectedItemIsNeverReportedTo) {
  Tree t;
  t.Build();
  Target target;
  t.Handle(target);
  t.b->Expand();
  t.b1->Select();
  t.DoubleClick(t.b1, Qt::RightButton);
  // b has no Populate override, so Update leaves it without children and the control forgets b1 as
  // last selected.
  t.b->Update();  // the branch is rebuilt: b1 goes
  EXPECT_EQ(t.tree->LastSelectedItem(), nullptr);
  t.a->Select();
  target.seen.clear();
  t.DoubleClick(t.a, Qt::RightButton);
  // No kUnselected is sent because nothing is last selected.
  EXPECT_EQ(target.seen, (Events{{"a", CTvItem::kSelected}}));
}

TEST(CTreeCtrlX, DeleteKeyRemovesTheItemOnlyWhenItsHandlerAgrees) {
  Tree t;
  t.Build();
  t.b->Select();
  QTest::keyClick(t.tree, Qt::Key_Delete);  // no handler
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a", "b", "c"}));
  Target target;
  t.Handle(target);
  // An answer of 0 refuses the deletion, as does having no handler at all.
  QTest::keyClick(t.tree, Qt::Key_Delete);  // the handler answers 0
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a", "b", "c"}));
  target.answer = 1;
  QTest::keyClick(t.tree, Qt::Key_Delete);
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(target.seen.back(), std::make_pair(std::string("b"), unsigned{CTvItem::kDeleteRequest}));
  // A root item has no parent to remove it.
  EXPECT_EQ(t.root->Delete(), 0);
  EXPECT_EQ(t.tree->GetFirstItem(), t.root);
}

TEST(CTreeCtrlX, ADeleteHandlerMayRebuildTheBranchItself) {
  Tree t;
  t.Build();
  Target target;
  target.answer = 1;
  // The handler removes a itself and answers 1; Delete returns 0 and a is gone exactly once, so
  // t.a must not be used after this.
  target.act = [&](CTvItem*, unsigned) { t.root->DelChild(std::string("a")); };
  t.Handle(target);
  EXPECT_EQ(t.a->Delete(), 0);
  EXPECT_EQ(t.Children(t.root), (std::vector<std::string>{"b", "c"}));
}

TEST(CTreeCtrlX, LabelsAreEditedOnlyWhereTheItemAllows) {
  Tree t;
  t.tree->SetEditLabels(true);
  auto* plain = new CountedItem(t.tree, "plain");
  auto* renamable = new RenamableItem(t.tree, "old");
  EXPECT_EQ(t.tree->EditLabel(plain->GetHandle()), nullptr);
  const struct {
    Qt::Key key;
    const char* label;
  } cases[] = {{Qt::Key_Escape, "old"}, {Qt::Key_Return, "new"}};
  for (const auto& c : cases) {
    QLineEdit* editor = t.tree->EditLabel(renamable->GetHandle());
    ASSERT_NE(editor, nullptr);
    editor->setText("new");
    QTest::keyClick(editor, c.key);
    // Flushes posted events so the commit or cancel reaches the item before its text is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(renamable->GetText(), c.label);
  }
}

TEST(CDaoTreeCtrl, RoutesLikeItsBase) {
  QWidget owner;
  auto* tree = new CDaoTreeCtrl(&owner);
  owner.resize(200, 200);
  tree->resize(200, 200);
  owner.show();
  auto* item = new CountedItem(tree, "x");
  Target target;
  // A handler set on the single item, not on a class, is enough for Return to reach it through
  // this control.
  item->SetEventHandler(&target, &Target::OnEvent);
  item->Select();
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(target.seen, (Events{{"x", CTvItem::kSelected}}));
  item->SetEventHandler(nullptr, nullptr);
  EXPECT_FALSE(item->HasEventHandler());
}

}  // namespace
