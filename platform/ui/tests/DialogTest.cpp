// Dialogs: data exchange both ways, validation with the standard messages,
// modal and modeless use.
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include "TestSupport.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ListBox.h"

namespace sample {
namespace {

// Fixture that builds a SettingsDialog over its own Settings and creates it with no parent. The
// controls then exist and already show the member values. Tests check created before touching the
// dialog.
struct OpenSettings {
  OpenSettings() {
    dialog = std::make_unique<SettingsDialog>(settings);
    created = dialog->Create(nullptr, false);
  }
  // Looks up a control by its template id. The result is a plain QWidget, so tests cast it to the
  // concrete control type they expect.
  QWidget* item(unsigned id) const { return dialog->GetDlgItem(id); }
  // Declared before dialog, so it is built before the dialog that exchanges with it and destroyed
  // after it. Tests write to this member and read it back through UpdateData.
  Settings settings;
  std::unique_ptr<SettingsDialog> dialog;
  bool created = false;
};

// Creating the dialog has already run the exchange into the controls, so each control shows a
// default of Settings with no further call.
TEST(DataExchange, MovesMembersIntoTheControls) {
  OpenSettings s;
  ASSERT_TRUE(s.created);
  EXPECT_EQ(ui::GetWindowText(s.item(IDC_NAME)), "Shapes");
  EXPECT_EQ(ui::GetWindowText(s.item(IDC_COUNT)), "3");
  EXPECT_EQ(ui::GetWindowText(s.item(IDC_SIZE)), "500");
  EXPECT_EQ(ui::GetWindowText(s.item(IDC_DATE)), "3/5/2024");
  EXPECT_EQ(ui::IsDlgButtonChecked(s.dialog.get(), IDC_FILLED), 1);
  EXPECT_EQ(ui::IsDlgButtonChecked(s.dialog.get(), IDC_RED), 1);
  EXPECT_EQ(ui::IsDlgButtonChecked(s.dialog.get(), IDC_GREEN), 0);
  EXPECT_EQ(ui::GetWindowText(s.item(IDC_UNIT)), "inch");
  ui::ListBox kinds;
  // Attach wraps the existing list widget, so the ListBox calls below read the dialog's own
  // control.
  kinds.Attach(s.item(IDC_KIND));
  // A sorted list box orders without regard to case.
  EXPECT_EQ(kinds.GetText(0), "circle");
  EXPECT_EQ(kinds.GetText(kinds.GetCurSel()), "Square");
}

TEST(DataExchange, ListBoxSelectsByPrefixWithoutCase) {
  OpenSettings s;
  ui::ListBox kinds;
  kinds.Attach(s.item(IDC_KIND));
  // The order of the cases matters. "zzz" matches no entry, so it leaves the selection the "CIR"
  // case made.
  const struct { const char* wanted; const char* selected; } cases[] = {
      {"tri", "Triangle"}, {"CIR", "circle"}, {"zzz", "circle"}};  // no match keeps the selection
  for (const auto& c : cases) {
    s.settings.kind = c.wanted;
    // UpdateData(false) moves the members into the controls. Here it selects the first entry whose
    // text starts with kind, ignoring case.
    s.dialog->UpdateData(false);
    EXPECT_EQ(kinds.GetText(kinds.GetCurSel()), c.selected) << c.wanted;
  }
}

TEST(DataExchange, ReadsTheControlsBack) {
  OpenSettings s;
  ui::SetDlgItemText(s.dialog.get(), IDC_NAME, "Disks");
  // Surrounding spaces are accepted for the integer, and "2.5e2" is read as 250. The date text
  // carries a time, which ends up as 18:30.
  ui::SetDlgItemText(s.dialog.get(), IDC_COUNT, " 12 ");
  ui::SetDlgItemText(s.dialog.get(), IDC_SIZE, "2.5e2");
  ui::SetDlgItemText(s.dialog.get(), IDC_DATE, "12/31/1999 6:30:00 PM");
  // click() rather than CheckDlgButton, so the group's exclusion runs; the last check shows red is
  // cleared.
  static_cast<QRadioButton*>(s.item(IDC_BLUE))->click();
  ui::CheckDlgButton(s.dialog.get(), IDC_FILLED, 0);
  // Row 2 of the sorted list (circle, Square, Triangle) is Triangle.
  static_cast<QListWidget*>(s.item(IDC_KIND))->setCurrentRow(2);
  ui::ComboBox units;
  units.Attach(s.item(IDC_UNIT));
  units.SetCurSel(1);
  // UpdateData(true) returns true only when every control's value passes its check.
  ASSERT_TRUE(s.dialog->UpdateData(true));
  EXPECT_EQ(s.settings.name, "Disks");
  EXPECT_EQ(s.settings.count, 12);
  EXPECT_EQ(s.settings.size, 250);
  EXPECT_EQ(s.settings.colour, 2);
  EXPECT_EQ(s.settings.filled, 0);
  EXPECT_EQ(s.settings.kind, "Triangle");
  EXPECT_EQ(s.settings.unit, "mm");
  EXPECT_EQ(s.settings.date, dao::OleDate(1999, 12, 31, 18, 30, 0));
  // Radio buttons of one group exclude each other; other controls are not in it.
  EXPECT_EQ(ui::IsDlgButtonChecked(s.dialog.get(), IDC_RED), 0);
}

TEST(DataExchange, ALongerTextStaysWholeAndIsRefused) {
  Settings settings;
  settings.name = std::string(25, 'n');
  SettingsDialog dialog(settings);
  ASSERT_TRUE(dialog.Create(nullptr, false));
  // The 25-character name goes into the control whole, even though the exchange allows only 20 on
  // the way back.
  EXPECT_EQ(ui::GetDlgItemText(&dialog, IDC_NAME), settings.name);
  // The scripted prompter records message boxes instead of showing them. The scope installs it
  // until the end of the block, so it must exist before UpdateData runs.
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  EXPECT_FALSE(dialog.UpdateData(true));
  EXPECT_EQ(prompter.last(), "Please enter no more than 20 characters.");
}

TEST(DataExchange, RefusedValuesShowTheStandardMessageAndKeepTheFocus) {
  // Each case puts one text into one control. The empty text, and an 11-digit value too large for
  // an int, get the plain integer message; only parsable integers outside 0..100 get the range
  // message. A comma is not taken as a decimal point, and "inf" is not a number.
  const struct { unsigned id; std::string text, message; } cases[] = {
      {IDC_COUNT, "abc", "Please enter an integer."},
      {IDC_COUNT, "", "Please enter an integer."},
      {IDC_COUNT, "99999999999", "Please enter an integer."},
      {IDC_COUNT, "101", "Please enter an integer between 0 and 100."},
      {IDC_COUNT, "-1", "Please enter an integer between 0 and 100."},
      {IDC_SIZE, "1,5", "Please enter a number."},
      {IDC_SIZE, "inf", "Please enter a number."},
      {IDC_SIZE, "0.25", "Please enter a number between 0.5 and 1000."},
      {IDC_DATE, "13/45/2024", "Please enter a valid date and/or time."},
  };
  for (const auto& c : cases) {
    // A fresh dialog and prompter each time. An earlier refused value then cannot affect this
    // case, and shown() holds exactly this case's message.
    OpenSettings s;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    ui::SetDlgItemText(s.dialog.get(), c.id, c.text);
    EXPECT_FALSE(s.dialog->UpdateData(true)) << c.text;
    ASSERT_EQ(prompter.shown().size(), 1u) << c.text;
    EXPECT_EQ(prompter.last(), c.message);
    EXPECT_EQ(prompter.shown()[0].flags, sys::MB_OK | sys::MB_ICONEXCLAMATION);
    auto* edit = static_cast<QLineEdit*>(s.item(c.id));
    // After a refusal the failing edit has the focus and all of its text selected. For the empty
    // case the selection is empty too.
    EXPECT_EQ(s.dialog->focusWidget(), edit) << c.text;
    EXPECT_EQ(edit->selectedText().toStdString(), c.text);
  }
}

// The exchange stops at the first refusal. Name and count, which come before size, are stored;
// date, which comes after, keeps its default of 2024-03-05.
TEST(DataExchange, ValuesBeforeTheRefusedOneAreTaken) {
  OpenSettings s;
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  ui::SetDlgItemText(s.dialog.get(), IDC_NAME, "Kept");
  ui::SetDlgItemText(s.dialog.get(), IDC_COUNT, "7");
  ui::SetDlgItemText(s.dialog.get(), IDC_SIZE, "x");
  ui::SetDlgItemText(s.dialog.get(), IDC_DATE, "1/1/2000");
  EXPECT_FALSE(s.dialog->UpdateData(true));
  EXPECT_EQ(s.settings.name, "Kept");
  EXPECT_EQ(s.settings.count, 7);
  EXPECT_EQ(s.settings.size, 500);
  EXPECT_EQ(s.settings.date, dao::OleDate(2024, 3, 5));
  // The range check follows its exchange: the refused number is stored.
  ui::SetDlgItemText(s.dialog.get(), IDC_COUNT, "101");
  EXPECT_FALSE(s.dialog->UpdateData(true));
  // 101 is stored even though UpdateData fails: the range check runs after the value has been
  // exchanged.
  EXPECT_EQ(s.settings.count, 101);
}

TEST(Dialog, ModalOkStaysOpenOnARefusedValue) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  Settings settings;
  SettingsDialog dialog(settings);
  bool stayedOpen = false;
  // OnModal runs this callback once the IDD_SETTINGS dialog is showing modally. OK with an
  // out-of-range count must show one message and leave the dialog visible. Cancel then ends
  // DoModal with IDCANCEL.
  uitest::OnModal refusing(IDD_SETTINGS, [&](QDialog& modal) {
    ui::SetDlgItemText(&modal, IDC_COUNT, "500");
    uitest::ClickButton(&modal, ui::IDOK);
    stayedOpen = modal.isVisible();
    uitest::ClickButton(&modal, ui::IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDCANCEL));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Please enter an integer between 0 and 100."});
}

TEST(Dialog, GrowsAndShrinksToShowAGroup) {
  OpenSettings s;
  const QRect date = s.dialog->GetControlRect(IDC_DATE);
  // FitHeightTo makes the height the control's bottom edge plus the margin. QRect::bottom() is one
  // less than top + height, hence the + 1. The second call shows it shrinks as well as grows.
  s.dialog->FitHeightTo(IDC_DATE, 12);
  EXPECT_EQ(s.dialog->height(), date.bottom() + 1 + 12);
  s.dialog->FitHeightTo(IDC_NAME, 0);
  EXPECT_EQ(s.dialog->height(), s.dialog->GetControlRect(IDC_NAME).bottom() + 1);
}

// Shared by ToolDialog's close notice and the frame's handler; the two must agree.
constexpr unsigned kClosedMessage = 0x501;

// Auto-delete means instances must be created with new. The close notice is posted under
// kClosedMessage.
class ToolDialog : public ui::Dialog {
 public:
  ToolDialog() : ui::Dialog(IDD_SETTINGS) {
    SetAutoDelete(true);
    SetCloseNotify(kClosedMessage);
  }
};

// The frame of a model that keeps its tool dialog: the close notice makes
// it forget the dialog, and it looks at the dialog it kept as it does so.
class NotifiedFrame : public ui::MainFrame {
 public:
  NotifiedFrame() {
    // Counts the notices and keeps lParam, which the test compares with the dialog's address. kept
    // is then cleared, as a model forgetting its tool would.
    OnMessage(kClosedMessage, [this](const sys::Message& m) {
      ++closed;
      sender = m.lParam;
      // While base destructors run, the object's dynamic type is no longer ToolDialog, so the cast
      // fails. A still-set kept that fails the cast therefore means the handler saw a dialog
      // partly destroyed.
      if (kept && !dynamic_cast<ToolDialog*>(kept.data())) ++halfDestroyed;
      kept = nullptr;
      return 1;
    });
  }
  int closed = 0;
  int halfDestroyed = 0;
  std::intptr_t sender = 0;  // the address the notice names
  // QPointer turns null once the dialog object is deleted, so a notice handled after full deletion
  // skips the check above.
  QPointer<QDialog> kept;
};

TEST(Dialog, ModelessDialogDeletesItselfAndPostsItsCloseNotice) {
  SampleApp app;
  NotifiedFrame frame;
  app.SetMainWnd(&frame);
  QPointer<ToolDialog> tool = new ToolDialog;
  // The address is taken now, because tool.data() is null once the dialog has deleted itself.
  const auto toolAddress = reinterpret_cast<std::intptr_t>(tool.data());
  frame.kept = tool.data();
  ASSERT_TRUE(tool->Create(&frame));
  EXPECT_TRUE(tool->isVisible());
  uitest::ClickButton(tool, ui::IDCANCEL);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(frame.closed, 0);  // posted: the handler runs on the next turn
  // Pump runs the posted notice. Afterwards the null QPointer shows the dialog deleted itself.
  uitest::Pump();
  EXPECT_EQ(frame.closed, 1);
  EXPECT_EQ(frame.sender, toolAddress);
  EXPECT_TRUE(tool.isNull());
  // A modeless dialog that goes with its parent posts it too, from its
  // destructor: the handler never sees the dialog half destroyed.
  auto* owner = new QWidget;
  // Created as a child of owner. Deleting owner destroys this dialog through Qt's parent
  // ownership, without any Cancel.
  auto* second = new ToolDialog;
  frame.kept = second;
  second->Create(owner, false);
  delete owner;
  uitest::Pump();
  EXPECT_EQ(frame.closed, 2);
  EXPECT_EQ(frame.halfDestroyed, 0);
  // frame was declared after app and is destroyed first, so the main window is cleared before
  // then.
  app.SetMainWnd(nullptr);
}

TEST(Dialog, ClosingAModelessDialogEndsItAndLetsTheCloseGoOn) {
  SampleApp app;
  // Quitting the program closes every window: one that ends on Cancel goes.
  ui::Dialog ends(IDD_SETTINGS);
  ASSERT_TRUE(ends.Create(nullptr));
  // close() returns whether the window actually closed. Here the default OnCancel ends the dialog.
  EXPECT_TRUE(ends.close());
  EXPECT_FALSE(ends.isVisible());
  struct Stays : ui::Dialog {
    using ui::Dialog::Dialog;
    // An OnCancel that does nothing makes close() refuse, so the window stays until DestroyWindow.
    void OnCancel() override {}
  };
  Stays stays(IDD_SETTINGS);
  ASSERT_TRUE(stays.Create(nullptr));
  EXPECT_FALSE(stays.close());
  EXPECT_TRUE(stays.isVisible());
  stays.DestroyWindow();
}

TEST(Dialog, TemplateWithAnUnknownControlClassCannotBeCreated) {
  static ui::ResourceModule module;
  // The template's control uses a class name that no factory has registered yet.
  module.dialogs[901] = ui::DialogTemplate{"Grid", 100, 50, 0, "", 8,
                                           {{ui::ControlKind::Custom, 1058, "", 0, 0, 100, 50, 0, "RecSheet"}}};
  const ui::ResourceRegistration registration(module);
  ui::Dialog missing(901);
  // With no factory for "RecSheet", building the template fails and DoModal returns -1.
  EXPECT_EQ(missing.DoModal(), -1);
  ui::RegisterControlClass("RecSheet", [](QWidget* parent) { return new QWidget(parent); });
  ui::Dialog present(901);
  EXPECT_TRUE(present.Create(nullptr, false));
  EXPECT_NE(present.GetDlgItem(1058), nullptr);
  // Unregistering keeps the class registry from carrying this factory into other tests.
  ui::UnregisterControlClass("RecSheet");
}

// A multi-line edit of a template shows whole lines only, at any height.
TEST(Dialog, AMultiLineEditShowsWholeLinesOnly) {
  const ui::DialogTemplate t{"Edit", 100, 50, 0, "", 8,
                             {{ui::ControlKind::Edit, 1001, "", 0, 0, 100, 50,
                               ui::cs::kMultiLine | ui::cs::kReadOnly | ui::cs::kVScroll}}};
  QWidget host;
  host.resize(400, 400);
  // Builds the template's controls into host, with sizes converted through default dialog units.
  ASSERT_TRUE(ui::BuildControls(&host, t, ui::DialogUnits()));
  auto* edit = host.findChild<QPlainTextEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setPlainText("Scale = 653.829\nShape = 2.98245 (S)\nGamma\n  Iron = 0.0402921 (NS)\nLead\nCopper\nTin");
  host.show();
  const int line = edit->fontMetrics().lineSpacing();
  // Steps through heights between whole lines; the + 1 keeps the step above zero for small fonts.
  // For a 16-pixel line the step is 5: heights 48, 53, 58, 63, 68, 73 and 78.
  for (int height = 3 * line; height < 5 * line; height += line / 4 + 1) {
    edit->resize(200, height);
    // Delivers the posted layout events from the resize before the viewport is measured.
    QCoreApplication::sendPostedEvents();
    // The lowest line that shows at all shows whole.
    const QRect shown = edit->viewport()->rect();
    // The cursor at the viewport's bottom pixel row lies on the lowest line that shows at all.
    // That line's rectangle must end inside the viewport.
    const QTextCursor lowest = edit->cursorForPosition(QPoint(2, shown.bottom()));
    EXPECT_LE(edit->cursorRect(lowest).bottom(), shown.bottom()) << "height " << height;
  }
}

TEST(Dialog, ACustomControlFactoryMayReadItsStoredProperties) {
  ui::DialogTemplate t{"Grid", 100, 50, 0, "", 8, {{ui::ControlKind::Custom, 1058, "", 0, 0, 100, 50, 0, "Stored"}}};
  t.controls[0].properties = {{"AllowInsert", "0"}};
  // This factory form also receives the ControlTemplate, so it can read the template's stored
  // properties. at() throws if "AllowInsert" is missing.
  ui::RegisterControlClass("Stored", [](QWidget* parent, const ui::ControlTemplate& c) {
    auto* w = new QWidget(parent);
    w->setProperty("allowInsert", QString::fromStdString(c.properties.at("AllowInsert")));
    return w;
  });
  QWidget host;
  ASSERT_TRUE(ui::BuildControls(&host, t, ui::DialogUnits()));
  QWidget* made = host.findChild<QWidget*>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->property("allowInsert").toString(), "0");
  ui::UnregisterControlClass("Stored");
}

}  // namespace
}  // namespace sample
