// The edit and list-box controls of the modelling library and the window
// hooks they stand on.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "corelib/views/CEditHook.h"
#include "corelib/views/CMyListBoxPopTextHook.h"
#include "corelib/views/CNumEdit.h"
#include "corelib/views/CSubclassWnd.h"
#include "corelib/views/CSubclassWndMap.h"
#include "corelib/views/CovarListEdit.h"
#include "corelib/views/CovarValueList.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// Records the key presses it sees, then passes them on or swallows them.
class KeyLog : public CSubclassWnd {
 public:
  KeyLog(std::string name, std::string& log, bool swallow = false) : m_name(std::move(name)), m_log(log), m_swallow(swallow) {}
  bool WindowProc(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      m_log += m_name;
      if (m_swallow) return true;
    }
    return CSubclassWnd::WindowProc(event);
  }

 private:
  std::string m_name;
  std::string& m_log;
  bool m_swallow;
};

TEST(CSubclassWnd, TheLaterHookSeesEachMessageFirstAndTheChainHeals) {
  QLineEdit edit;
  edit.show();
  std::string log;
  KeyLog first("1", log), second("2", log);
  first.AttachToWindow(&edit);
  second.AttachToWindow(&edit);
  EXPECT_EQ(CSubclassWndMap::GetMap().Lookup(&edit), &second);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(log, "21");
  EXPECT_EQ(edit.text(), "a");
  first.AttachToWindow(nullptr);  // the earlier one goes: the later keeps working
  QTest::keyClick(&edit, Qt::Key_B);
  EXPECT_EQ(log, "212");
  second.AttachToWindow(nullptr);
  EXPECT_EQ(CSubclassWndMap::GetMap().Lookup(&edit), nullptr);
  QTest::keyClick(&edit, Qt::Key_C);
  EXPECT_EQ(log, "212");
  EXPECT_EQ(edit.text(), "abc");
  // A hook that does not pass a key on keeps it from the window.
  KeyLog stop("S", log, true);
  stop.AttachToWindow(&edit);
  QTest::keyClick(&edit, Qt::Key_D);
  EXPECT_EQ(edit.text(), "abc");
}

TEST(CSubclassWnd, DestroyingTheWindowDetachesEveryHook) {
  std::string log;
  KeyLog first("1", log), second("2", log);
  auto* edit = new QLineEdit;
  first.AttachToWindow(edit);
  second.AttachToWindow(edit);
  const int windows = CSubclassWndMap::GetMap().GetCount();
  delete edit;
  EXPECT_FALSE(first.IsHooked());
  EXPECT_FALSE(second.IsHooked());
  EXPECT_EQ(CSubclassWndMap::GetMap().GetCount(), windows - 1);
}

// Types `text` into the edit as the user would; returns the beeps it caused.
int Type(QWidget* edit, const std::string& text) {
  const int before = ui::BeepCount();
  for (const char c : text) {
    if (c == '\b') QTest::keyClick(edit, Qt::Key_Backspace);
    else QTest::keyClicks(edit, QString(QChar(c)));
  }
  return ui::BeepCount() - before;
}

TEST(CNumEdit, TakesOnlyTheCharactersOfANumber) {
  const struct {
    bool intOnly, signedInput;
    const char* typed;
    const char* text;
    int beeps;
  } cases[] = {
      {false, false, "12.5", "12.5", 0},
      {false, false, "1.2.5", "1.25", 1},       // a second point
      {false, false, "1.\b.5", "1.5", 0},       // the point again after Backspace took it
      {false, false, "-1e3x", "13", 3},         // no sign without signed input, no letters
      {true, false, "3.7", "37", 1},            // integers only
      {false, true, "-12", "-12", 0},           // a sign in the empty box
      {false, true, "1-2+", "12", 2},           // never after a digit
      {false, true, "+-4", "+4", 1},
  };
  for (const auto& c : cases) {
    QLineEdit box;
    box.show();
    CNumEdit edit;
    edit.Attach(&box);
    edit.SetIntOnly(c.intOnly);
    edit.SetSigned(c.signedInput);
    EXPECT_EQ(Type(&box, c.typed), c.beeps) << c.typed;
    EXPECT_EQ(box.text().toStdString(), c.text) << c.typed;
  }
}

TEST(CNumEdit, APointTakenAwayOtherwiseMayBeTypedAgain) {
  QLineEdit box;
  box.show();
  CNumEdit edit;
  edit.Attach(&box);
  Type(&box, "2.5");
  box.setText("25");  // a paste or a replaced selection took the point
  box.end(false);
  EXPECT_EQ(Type(&box, "."), 0);
  EXPECT_EQ(box.text(), "25.");
  box.setText("7.5");  // a text put in with a point takes no second
  EXPECT_EQ(Type(&box, "."), 1);
}

TEST(CEditHook, FiltersAnExistingEditWindow) {
  const struct {
    bool decimal;
    const char* typed;
    const char* text;
    int beeps;
  } cases[] = {
      {true, "3.25", "3.25", 0},
      {true, "3.2.5", "3.25", 0},  // the second point is dropped without a beep
      {false, "3.25", "325", 1},
      {true, "a-1\b2", "2", 2},
  };
  for (const auto& c : cases) {
    QLineEdit box;
    box.show();
    CEditHook hook;
    EXPECT_EQ(hook.Install(&box, WM_CHAR, c.decimal), 1);
    EXPECT_EQ(Type(&box, c.typed), c.beeps) << c.typed;
    EXPECT_EQ(box.text().toStdString(), c.text) << c.typed;
  }
  // Nothing is filtered before the hook is installed, nor after it left.
  QLineEdit box;
  CEditHook hook;
  hook.Install(&box, WM_CHAR, true);
  hook.Install(nullptr, WM_CHAR, true);
  Type(&box, "x");
  EXPECT_EQ(box.text(), "x");
}

// Five rows of labels and edits over a list of covariates.
struct Rows {
  QWidget window;
  QWidget* labels[CovarValueList::kRows];
  QLineEdit* boxes[CovarValueList::kRows];
  CovarListEdit edits[CovarValueList::kRows];
  std::unique_ptr<CovarValueList> list;

  Rows() {
    for (int r = 0; r < CovarValueList::kRows; ++r) {
      labels[r] = new QLabel(&window);
      boxes[r] = new QLineEdit(&window);
      edits[r].Attach(boxes[r]);
    }
    CovarListEdit* editPointers[CovarValueList::kRows];
    for (int r = 0; r < CovarValueList::kRows; ++r) editPointers[r] = &edits[r];
    list = std::make_unique<CovarValueList>(std::span<QWidget* const, 5>(labels), std::span<CovarListEdit* const, 5>(editPointers));
    window.show();
  }
  std::string Label(int r) const { return static_cast<QLabel*>(labels[r])->text().toStdString(); }
  std::string Text(int r) const { return boxes[r]->text().toStdString(); }
  void Key(int r, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    boxes[r]->setFocus();
    QTest::keyClick(boxes[r], key, modifiers);
  }
};

TEST(CovarValueList, PagesThroughTheCovariatesWithTheKeys) {
  Rows rows;
  std::vector<std::string> names;
  std::vector<double> values;
  for (int i = 1; i <= 12; ++i) {
    names.push_back("Z" + std::to_string(i));
    values.push_back(i / 4.0);
  }
  rows.list->SetNames(names);
  rows.list->SetValues(values.data());
  EXPECT_EQ(rows.Label(0), "Z1");
  EXPECT_EQ(rows.Text(1), "0.5");
  // Control+End in the first row: covariate 12 in the fifth row, 8 to 12 shown.
  rows.Key(0, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(rows.list->GetCurrent(), 11);
  EXPECT_EQ(rows.list->GetTopRow(), 7);
  EXPECT_EQ(rows.Label(0), "Z8");
  EXPECT_EQ(rows.Label(4), "Z12");
  EXPECT_EQ(rows.window.focusWidget(), rows.boxes[4]);
  // An edit made in a row is kept when the rows scroll away and back.
  rows.boxes[4]->setText("7");
  rows.Key(4, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(rows.list->GetTopRow(), 0);
  EXPECT_EQ(rows.list->GetText(11), "7");
  // Page Up in the first rows stops at covariate 1; Up on it changes nothing.
  rows.Key(2, Qt::Key_PageUp);
  EXPECT_EQ(rows.list->GetCurrent(), 0);
  rows.Key(0, Qt::Key_Up);
  EXPECT_EQ(rows.list->GetCurrent(), 0);
  EXPECT_EQ(rows.window.focusWidget(), rows.boxes[0]);
  // Tab and Enter move on, Shift+Tab back, Page Down by five rows.
  rows.Key(0, Qt::Key_Tab);
  rows.Key(1, Qt::Key_Return);
  EXPECT_EQ(rows.list->GetCurrent(), 2);
  rows.Key(2, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(rows.list->GetCurrent(), 1);
  rows.Key(1, Qt::Key_PageDown);
  EXPECT_EQ(rows.list->GetCurrent(), 6);
  EXPECT_EQ(rows.list->GetTopRow(), 2);
  EXPECT_EQ(rows.window.focusWidget(), rows.boxes[4]);
  // Home without Control is the edit's own.
  rows.boxes[4]->setText("123");
  rows.Key(4, Qt::Key_Home);
  EXPECT_EQ(rows.boxes[4]->cursorPosition(), 0);
  EXPECT_EQ(rows.list->GetCurrent(), 6);
}

TEST(CovarValueList, ReadsTheValuesAndNamesTheFirstThatIsNotANumber) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  Rows rows;
  const std::vector<std::string> names{"Iron", "Lead", "Tin"};
  double values[3] = {1, 2, 3};
  rows.list->SetNames(names);
  rows.list->SetValues(values);
  rows.boxes[0]->setText(" 2.5 ");
  rows.boxes[1]->setText("");
  rows.boxes[2]->setText("1e-3");
  EXPECT_TRUE(rows.list->ReadValues());
  EXPECT_DOUBLE_EQ(values[0], 2.5);
  EXPECT_DOUBLE_EQ(values[1], 0);
  EXPECT_DOUBLE_EQ(values[2], 0.001);
  EXPECT_TRUE(prompter.shown().empty());
  rows.boxes[0]->setText("4");
  rows.boxes[1]->setText("7x");
  rows.boxes[2]->setText("9");
  EXPECT_FALSE(rows.list->ReadValues());
  EXPECT_EQ(prompter.last(), "Value '7x' for 'Lead' is not valid.");
  EXPECT_DOUBLE_EQ(values[0], 4);
  EXPECT_DOUBLE_EQ(values[1], 7);  // its own partial value is stored
  EXPECT_DOUBLE_EQ(values[2], 0.001);
}

// Moves the mouse to `point` of the list's viewport.
void MoveTo(QListWidget& list, QPoint point) {
  QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &move);
}

TEST(CDeferScrollHook, ShowsTheTextOfTheItemUnderTheMouseBesideTheList) {
  QListWidget list;
  for (const char* item : {"Default", "Winter", "Summer", "Spring"}) list.addItem(item);
  list.setGeometry(100, 100, 200, 150);
  list.show();
  uitest::Pump();
  CMyListBoxPopTextHook hook;
  hook.m_texts = {"All units", "Cold months  \r\n", "Warm months"};  // the fourth item has none
  hook.Install(&list);
  const auto centre = [&](int item) { return list.visualItemRect(list.item(item)).center(); };
  const auto top = [&](int item) { return list.viewport()->mapToGlobal(list.visualItemRect(list.item(item)).topLeft()).y(); };
  MoveTo(list, centre(1));
  CPopupText* popup = CDeferScrollHook::Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->GetWindowText(), "Cold months");
  const QRect outer(list.mapToGlobal(QPoint(0, 0)), list.size());
  EXPECT_EQ(popup->geometry().left(), outer.right() + 1);
  EXPECT_EQ(popup->geometry().top(), top(1));
  EXPECT_EQ(popup->height(), list.visualItemRect(list.item(1)).height());
  // Within the same item nothing changes; the next item moves the popup to its height.
  MoveTo(list, centre(1) + QPoint(20, 0));
  EXPECT_EQ(CDeferScrollHook::LastShownItem(), 1);
  MoveTo(list, centre(2));
  EXPECT_EQ(popup->GetWindowText(), "Warm months");
  EXPECT_EQ(popup->geometry().top(), top(2));
  // An item without a text changes nothing.
  MoveTo(list, centre(3));
  EXPECT_EQ(CDeferScrollHook::LastShownItem(), 2);
  EXPECT_EQ(CDeferScrollHook::Popup(), popup);
  // The first item lies within 10 pixels of the list's top: the popup goes,
  // and that item shows nothing until another item was under the mouse.
  ASSERT_LT(list.viewport()->mapTo(&list, centre(0)).y(), 10);
  MoveTo(list, centre(0));
  EXPECT_EQ(CDeferScrollHook::Popup(), nullptr);
  MoveTo(list, centre(0) + QPoint(5, 0));
  EXPECT_EQ(CDeferScrollHook::Popup(), nullptr);
  MoveTo(list, centre(1));
  ASSERT_NE(CDeferScrollHook::Popup(), nullptr);
  EXPECT_EQ(CDeferScrollHook::Popup()->GetWindowText(), "Cold months");
  // Below the items the popup goes.
  MoveTo(list, QPoint(50, 140));
  EXPECT_EQ(CDeferScrollHook::Popup(), nullptr);
}

}  // namespace
