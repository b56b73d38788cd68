// Property sheets in wizard mode: moving between pages, validation, pages
// that refuse activation, pages' own buttons, finishing and cancelling.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Resources.h"

namespace sample {
namespace {

// IDD_A to IDD_D are 410 to 413. Page id 999 used below has no template in the module.
enum : unsigned { IDD_A = 410, IDD_B, IDD_C, IDD_D, IDC_VALUE = 1000, IDC_OWN_NEXT = 1087, IDC_OWN_CANCEL = 1089 };

// Each page has the value edit and its own Next and Cancel buttons, which press the sheet's
// matching buttons.
ui::DialogTemplate PageTemplate(const char* caption) {
  return ui::DialogTemplate{caption,
                            200,
                            80,
                            ui::ds::kChild,
                            "",
                            8,
                            {{ui::ControlKind::Edit, IDC_VALUE, "", 10, 10, 60, 12},
                             {ui::ControlKind::Button, IDC_OWN_NEXT, "&Next >", 100, 60, 40, 14},
                             {ui::ControlKind::Button, IDC_OWN_CANCEL, "Cancel", 150, 60, 40, 14}}};
}

const ui::ResourceModule& WizardModule() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "wizard";
    m.dialogs[IDD_A] = PageTemplate("A");
    m.dialogs[IDD_B] = PageTemplate("B");
    m.dialogs[IDD_C] = PageTemplate("C");
    m.dialogs[IDD_D] = PageTemplate("D");
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_wizard(WizardModule());

// The public fields set the page's answers. accept lets it refuse activation, and stay keeps the
// sheet on it. jump is a template id to go to (0 moves on normally). allowFinish and allowCancel
// can veto those buttons. inits and activations count calls.
class Page : public ui::PropertyPage {
 public:
  explicit Page(unsigned id, unsigned buttons) : ui::PropertyPage(id), m_buttons(buttons) {
    OnCommand(IDC_OWN_NEXT, [this] { GetSheet()->PressButton(ui::PSBTN_NEXT); });
    OnCommand(IDC_OWN_CANCEL, [this] { GetSheet()->PressButton(ui::PSBTN_CANCEL); });
  }
  bool OnSetActive() override {
    ++activations;
    // A refused page sets no buttons; the test shows the sheet skips it in the direction of
    // travel.
    if (!accept) return false;
    GetSheet()->SetWizardButtons(m_buttons);
    return true;
  }
  // -1 keeps the sheet on this page, 0 moves to the next one, and a template id jumps to that
  // page.
  int OnWizardNext() override { return stay ? -1 : jump; }
  bool OnWizardFinish() override { return allowFinish; }
  bool OnQueryCancel() override { return allowCancel; }
  void OnCancel() override { cancelled = true; }
  void type(const std::string& text) { GetDlgItemAs<QLineEdit>(IDC_VALUE)->setText(QString::fromStdString(text)); }
  void click(unsigned id) { GetDlgItemAs<QPushButton>(id)->click(); }

  int value = 1, inits = 0, activations = 0, jump = 0;
  bool accept = true, stay = false, allowFinish = true, allowCancel = true, cancelled = false;

 protected:
  bool OnInitDialog() override {
    ++inits;
    return ui::PropertyPage::OnInitDialog();
  }
  void DoDataExchange(ui::DataExchange* dx) override {
    ui::DDX_Text(dx, IDC_VALUE, value);
    // Text that is not an integer fails the exchange with the prompt "Please enter an integer."; a
    // value outside 1 to 10 fails the range check.
    ui::DDV_MinMaxInt(dx, value, 1, 10);
  }

 private:
  unsigned m_buttons;
};

void ClickSheet(ui::PropertySheet& sheet, unsigned id) { sheet.GetSheetButton(id)->click(); }

TEST(Wizard, MovesValidatesForwardSkipsRefusingPagesAndFinishes) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  ui::PropertySheet sheet("Select Variables");
  Page a(IDD_A, ui::PSWIZB_NEXT), b(IDD_B, ui::PSWIZB_BACK | ui::PSWIZB_NEXT), c(IDD_C, ui::PSWIZB_BACK | ui::PSWIZB_NEXT),
      d(IDD_D, ui::PSWIZB_BACK | ui::PSWIZB_FINISH);
  for (Page* p : {&a, &b, &c, &d}) sheet.AddPage(p);
  std::vector<int> path;
  bool finishRefusedKeptItOpen = false, shrunk = false;
  QSize full;
  // The whole run happens inside page A's watcher, because DoModal blocks until the sheet ends.
  uitest::OnModal running(IDD_A, [&](QDialog&) {
    auto at = [&] { path.push_back(sheet.GetActiveIndex()); };
    at();
    EXPECT_FALSE(sheet.GetSheetButton(ui::ID_WIZBACK)->isEnabled());
    EXPECT_TRUE(sheet.GetSheetButton(ui::ID_WIZNEXT)->isEnabled());
    EXPECT_FALSE(sheet.GetSheetButton(ui::ID_WIZFINISH)->isVisibleTo(&sheet));
    // A page may cut the sheet's own buttons off.
    full = sheet.size();
    // The check expects the sheet to accept a size of 165x70 less than its full size.
    sheet.resize(full - QSize(165, 70));
    shrunk = sheet.size() == full - QSize(165, 70);

    // "abc" fails the integer exchange, so the only prompt is shown and the sheet stays at index
    // 0.
    a.type("abc");
    a.click(IDC_OWN_NEXT);  // refused: stays
    at();
    a.type("4");
    a.click(IDC_OWN_NEXT);
    at();
    b.stay = true;
    ClickSheet(sheet, ui::ID_WIZNEXT);  // the page keeps the sheet here
    at();
    b.stay = false;
    b.type("bad");
    // Back does not run the exchange, so "bad" raises no second prompt.
    ClickSheet(sheet, ui::ID_WIZBACK);  // going back does not validate
    at();
    ClickSheet(sheet, ui::ID_WIZNEXT);
    b.type("2");
    c.accept = false;
    // c refuses activation, so Next lands on d at index 3.
    ClickSheet(sheet, ui::ID_WIZNEXT);  // c refuses: d
    at();
    EXPECT_TRUE(sheet.GetSheetButton(ui::ID_WIZFINISH)->isEnabled());
    d.allowFinish = false;
    sheet.PressButton(ui::PSBTN_FINISH);
    finishRefusedKeptItOpen = sheet.isVisible();
    // Back from d skips c again and lands on b; c has now been asked twice but initialised once.
    ClickSheet(sheet, ui::ID_WIZBACK);  // c refuses again: b
    at();
    b.jump = IDD_D;  // b sends the user straight to d
    ClickSheet(sheet, ui::ID_WIZNEXT);
    at();
    d.allowFinish = true;
    ClickSheet(sheet, ui::ID_WIZFINISH);
  });
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::ID_WIZFINISH));
  // The recorded path: 0 at start, 0 after "abc", 1 after "4", 1 while b stays, 0 after Back, 3
  // after skipping c, 1 after skipping back, 3 by b's jump. The Next at 608 is not recorded.
  EXPECT_EQ(path, (std::vector<int>{0, 0, 1, 1, 0, 3, 1, 3}));
  EXPECT_TRUE(shrunk);
  EXPECT_TRUE(finishRefusedKeptItOpen);
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Please enter an integer."});
  EXPECT_EQ(a.value, 4);
  EXPECT_EQ(b.value, 2);
  EXPECT_EQ(a.inits, 1);  // once, however often the page shows
  EXPECT_EQ(a.activations, 2);
  EXPECT_EQ(c.inits, 1);
  EXPECT_EQ(c.activations, 2);
  EXPECT_FALSE(a.cancelled || d.cancelled);
}

TEST(Wizard, CancelAsksThePageAndAMissingPageCannotRun) {
  ui::PropertySheet sheet("Cancel");
  Page a(IDD_A, ui::PSWIZB_NEXT);
  sheet.AddPage(&a);
  bool keptOpen = false;
  uitest::OnModal cancelling(IDD_A, [&](QDialog&) {
    a.allowCancel = false;
    // With cancel vetoed, the page's own Cancel leaves the sheet open and OnCancel unrun; Escape
    // then cancels once allowed.
    a.click(IDC_OWN_CANCEL);
    keptOpen = sheet.isVisible() && !a.cancelled;
    a.allowCancel = true;
    QTest::keyClick(&sheet, Qt::Key_Escape);
  });
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::IDCANCEL));
  EXPECT_TRUE(keptOpen);
  EXPECT_TRUE(a.cancelled);

  ui::PropertySheet empty("Empty");
  // A sheet with no pages returns -1, and so does one whose only page (999) has no template.
  EXPECT_EQ(empty.DoModal(), -1);
  ui::PropertySheet missing("Missing");
  Page ghost(999, ui::PSWIZB_NEXT);
  missing.AddPage(&ghost);
  EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
}  // namespace sample
