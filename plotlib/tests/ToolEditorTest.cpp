// The tool-table editors and the colour picker, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Notify.h"
#include "plotlib/CColorTableDlg.h"
#include "plotlib/CXColorDialog.h"
#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/FontTblDlg.h"
#include "plotlib/PenTabDlg.h"
#include "plotlib/PlotResources.h"

namespace {

// Each Picking editor returns this value from its picker, so a picked colour cannot be confused
// with any value the tables were given.
constexpr draw::COLORREF kPicked = 0x123456;

// An editor whose colour picker answers kPicked and notes its titles.
template <class Editor>
struct Picking : Editor {
  using Editor::Editor;
  // This stands in for the real colour dialog: it records the title it was asked with and answers
  // kPicked as an accepted choice, so no window waits for input.
  bool PickColor(const std::string& title, draw::COLORREF& c) override {
    titles.push_back(title);
    c = kPicked;
    return true;
  }
  std::vector<std::string> titles;
};

// Each entry has distinct screen and printer values, so a change to any one of the four slots
// shows.
DrawColorTable Colors() {
  DrawColorTable t;
  t.RegisterColor("Frame", 0x111111, 0x222222);
  t.RegisterColor("Fill", 0x333333, 0x444444);
  return t;
}

TEST(CColorTableDlg, OkWritesTheChangedColoursCancelNothing) {
  DrawColorTable table = Colors();
  {
    Picking<CColorTableDlg> dialog(table);
    // The dialog is created and then driven by direct calls instead of user input; entry 0 is
    // selected at first.
    ASSERT_TRUE(dialog.Create(nullptr, false));
    EXPECT_EQ(ui::GetDlgItemText(&dialog, 1001), "Frame");
    dialog.Select(1);
    EXPECT_EQ(ui::GetDlgItemText(&dialog, 1001), "Fill");
    // With entry 1 selected, command 1007 picks that entry's printer colour, and the title is the
    // name plus " (Printer)".
    dialog.OnCmdMsg(1007, nullptr);
    EXPECT_EQ(dialog.titles, std::vector<std::string>{"Fill (Printer)"});
    EXPECT_EQ(dialog.PrintColor(1), kPicked);
    dialog.OnCmdMsg(ui::IDCANCEL, nullptr);
  }
  // Cancel discards the dialog's edits: the dialog showed kPicked for entry 1, yet the table keeps
  // 0x444444.
  EXPECT_EQ(table(1)->PrnColor(), 0x444444u);
  {
    Picking<CColorTableDlg> dialog(table);
    ASSERT_TRUE(dialog.Create(nullptr, false));
    dialog.OnCmdMsg(1002, nullptr);  // the first colour's screen colour
    EXPECT_EQ(dialog.titles, std::vector<std::string>{"Frame (Screen)"});
    dialog.OnCmdMsg(ui::IDOK, nullptr);
  }
  // On OK only the one picked slot changes, and the other three colours keep their registered
  // values.
  EXPECT_EQ(table(0)->ScrColor(), kPicked);
  EXPECT_EQ(table(0)->PrnColor(), 0x222222u);
  EXPECT_EQ(table(1)->ScrColor(), 0x333333u);
  EXPECT_EQ(table(1)->PrnColor(), 0x444444u);
}

TEST(CColorTableDlg, TheTableOpensItsEditorAndAnswersOk) {
  // This registers the dialog as the colour table's editor, so Edit opens it.
  plotlib::InstallEditors();  // as loading the library did
  DrawColorTable table = Colors();
  for (const unsigned button : {ui::IDCANCEL, ui::IDOK}) {
    // Edit runs the dialog modally, so this zero-delay timer, queued before the call, fires inside
    // the modal loop and clicks the button with that id. Edit then returns 1 for OK and 0 for
    // Cancel.
    QTimer::singleShot(0, [button] {
      if (QWidget* modal = QApplication::activeModalWidget())
        static_cast<QPushButton*>(ui::GetDlgItem(modal, button))->click();
    });
    EXPECT_EQ(table.Edit(), button == ui::IDOK ? 1 : 0);
  }
}

TEST(PenTabDlg, RunTextsAreReadIntoTwentyLengths) {
  const struct {
    std::string text;
    int count;
    std::vector<int> runs;  // the first entries; the rest are 0
  } cases[] = {
      {"10, 5, 2 , 5", 4, {10, 5, 2, 5}},
      {"  7 8,9", 3, {7, 8, 9}},
      {"12345, 4", 2, {12345, 4}},  // 1234 < 3000 takes one more digit
      {"30001", 1, {3000}},         // 3000 takes no further digit
      {"5, x, 6", 20, {5}},         // x ends the reading: zeros to the end
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    DrawPen::PatternArray runs;
    // Every slot is first set to -1, so the comparison proves that every slot past the values read
    // is written to 0.
    runs.fill(-1);
    // For the "x" case the returned count is 20, not the number of values read, while the slots
    // after 5 are still zeros.
    EXPECT_EQ(PenTabDlg::ParseRuns(c.text, runs), c.count) << c.text;
    DrawPen::PatternArray expected{};
    for (std::size_t i = 0; i < c.runs.size(); ++i) expected[i] = c.runs[i];
    EXPECT_EQ(runs, expected) << c.text;
  }
}

// The fixture creates a pen editor on a two-pen table with the picker stubbed. Choose changes the
// style combo box and sends CBN_SELCHANGE, as a user selection would. Type sets an edit's text and
// sends EN_KILLFOCUS, the notification on which the dialog reads the field.
struct PenEditor {
  PenEditor() {
    table.RegisterPen("Axis", DrawPen::kSolid, 3, 0x0000FF, 0x000000, nullptr);
    table.RegisterPen("Grid", DrawPen::kDot, 1, 0xC0C0C0, 0xC0C0C0, nullptr);
    dialog = std::make_unique<Picking<PenTabDlg>>(table);
    EXPECT_TRUE(dialog->Create(nullptr, false));
  }
  void Choose(int position) {
    auto* box = dialog->GetDlgItemAs<QComboBox>(1017);
    box->setCurrentIndex(position);
    ui::NotifyOwner(box, ui::CBN_SELCHANGE);
  }
  void Type(unsigned id, const std::string& text) {
    ui::SetDlgItemText(dialog.get(), id, text);
    ui::NotifyOwner(dialog->GetDlgItem(id), ui::EN_KILLFOCUS);
  }
  DrawPenTable table;
  std::unique_ptr<Picking<PenTabDlg>> dialog;
};

TEST(PenTabDlg, PatternsAndRunsOfThePen) {
  PenEditor e;
  EXPECT_EQ(ui::GetDlgItemText(e.dialog.get(), 1008), "Axis");
  EXPECT_EQ(ui::GetDlgItemText(e.dialog.get(), 1015), "3");
  e.Choose(1);  // "Dash"
  EXPECT_EQ(e.dialog->Current()->Style(), DrawPen::kDash);
  // Choosing "Dash" fills the pattern with the dash runs, 15 and 5.
  EXPECT_EQ(e.dialog->Current()->Pattern()[0], 15);
  EXPECT_EQ(e.dialog->Current()->Pattern()[1], 5);
  e.Choose(PenTabDlg::kUserDefined);
  e.Type(1014, "10, 5, 2 , 5");
  const DrawPen::PatternArray& pattern = e.dialog->Current()->Pattern();
  EXPECT_EQ(std::vector<int>(pattern.begin(), pattern.begin() + 5), (std::vector<int>{10, 5, 2, 5, 0}));
  // The runs field is rewritten from the parsed pattern, so the spaces typed around the commas are
  // gone.
  EXPECT_EQ(ui::GetDlgItemText(e.dialog.get(), 1014), "10,5,2,5");
  // The second pen shows its own style; the first is unchanged in the
  // table until OK.
  e.dialog->Select(1);
  // The combo box position equals the pen's style value, so kDot is both the index and the style.
  EXPECT_EQ(e.dialog->GetDlgItemAs<QComboBox>(1017)->currentIndex(), DrawPen::kDot);
  EXPECT_EQ(e.table.Pen(0)->Style(), DrawPen::kSolid);
  e.dialog->OnCmdMsg(ui::IDOK, nullptr);
  // OK writes the edited first pen back to the table, with its user-defined style and runs.
  EXPECT_EQ(e.table.Pen(0)->Style(), DrawPen::kUserDefined);
  EXPECT_EQ(e.table.Pen(0)->Pattern()[2], 2);
}

TEST(PenTabDlg, WidthsAreHeldWithinZeroToAHundred) {
  PenEditor e;
  sys::ScriptedPrompter prompter;
  // The scripted prompter takes the messages while the scope lives, so the negative-width warning
  // is recorded instead of shown.
  const sys::ScopedPrompter scope(prompter);
  const struct {
    std::string text;
    int width;
  } cases[] = {{"250", 100}, {"abc", 0}, {"42", 42}, {"-3", 42}};
  for (const auto& c : cases) {
    e.Type(1015, c.text);
    EXPECT_EQ(e.dialog->Current()->Width(), c.width) << c.text;
  }
  ASSERT_FALSE(prompter.texts().empty());
  for (const std::string& text : prompter.texts()) EXPECT_EQ(text, PenTabDlg::kNegativeWidth);
  // Command 4 picks the current pen's screen colour, with the title "name: Screen Color".
  e.dialog->OnCmdMsg(4, nullptr);
  EXPECT_EQ(e.dialog->titles, std::vector<std::string>{"Axis: Screen Color"});
  EXPECT_EQ(e.dialog->Current()->ScrColor(), kPicked);
  e.dialog->OnCmdMsg(ui::IDCANCEL, nullptr);
  // Cancel leaves the table's pen at its registered width 3 and screen colour, despite the edits
  // above.
  EXPECT_EQ(e.table.Pen(0)->Width(), 3);
  EXPECT_EQ(e.table.Pen(0)->ScrColor(), 0x0000FFu);
}

TEST(FontTblDlg, ThePrinterColourComesFromThePicker) {
  DrawFontTable table;
  table.RegisterFont("Axis Font", "Arial", 100, 0, 0, 0, 0, 0, 0);
  Picking<FontTblDlg> dialog(table);
  ASSERT_TRUE(dialog.Create(nullptr, false));
  EXPECT_EQ(ui::GetDlgItemText(&dialog, 1008), "Axis Font");
  dialog.OnCmdMsg(3, nullptr);
  EXPECT_EQ(dialog.titles, std::vector<std::string>{"Axis Font: Print Color"});
  // The picked printer colour is already in the table, without OK being pressed.
  EXPECT_EQ(table(0)->PrnColor(), kPicked);
}

TEST(CXColorDialog, PicturesAndEditsSetTheColour) {
  draw::COLORREF color = draw::RGB(10, 20, 30);
  CXColorDialog dialog(nullptr, "Axis (Screen)", &color);
  ASSERT_TRUE(dialog.Create(nullptr, false));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Axis (Screen)");
  EXPECT_EQ(ui::GetDlgItemText(&dialog, 1013), "10");
  // The far right of the constant colours: the last cell.
  const QRect strip = dialog.GetControlRect(1011).adjusted(1, 1, -1, -1);
  dialog.MouseTo(QPoint(strip.right(), strip.center().y()));
  // The rightmost constant colour is grey 196, which also sets the dialog's other fields.
  EXPECT_EQ(dialog.Color(), draw::RGB(196, 196, 196));
  EXPECT_EQ(ui::GetDlgItemText(&dialog, 1014), "196");
  // The left edge of the red slide is red 0; half-way along is 128.
  const QRect red = dialog.GetControlRect(1006).adjusted(1, 1, -1, -1);
  dialog.MouseTo(QPoint(red.left(), red.center().y()));
  EXPECT_EQ(dialog.Red(), 0);
  const int h = red.height(), w = red.width();
  // The slide's usable length is w - h, starting h / 2 in from the left, and MulDiv maps the
  // offset onto 0 to 256. For example, with w - h = 200 the middle offset 100 gives 100 x 256 /
  // 200 = 128.
  dialog.MouseTo(QPoint(red.left() + h / 2 + (w - h) / 2, red.center().y()));
  EXPECT_EQ(dialog.Red(), draw::MulDiv((w - h) / 2, 256, w - h));
  // The red-green field's top left corner (inside its margin of 3) is 0, 0.
  const QRect field = dialog.GetControlRect(1002).adjusted(1, 1, -1, -1);
  dialog.MouseTo(field.topLeft() + QPoint(2, 2));
  EXPECT_EQ(dialog.Red(), 0);
  EXPECT_EQ(dialog.Green(), 0);
  // Moving in the red-green field sets only red and green, so blue keeps the 196 of the grey
  // picked earlier.
  EXPECT_EQ(dialog.Blue(), 196);
  // Typed values beyond 255 are held there and shown so.
  ui::SetDlgItemText(&dialog, 1013, "300");
  EXPECT_EQ(dialog.Red(), 255);
  EXPECT_EQ(ui::GetDlgItemText(&dialog, 1013), "255");
  dialog.OnCmdMsg(ui::IDOK, nullptr);
  // OK writes the final colour through the pointer given to the constructor.
  EXPECT_EQ(color, draw::RGB(255, 0, 196));
}

}  // namespace
