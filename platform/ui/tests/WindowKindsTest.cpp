// A window of every kind the program builds (form view, report view,
// modeless tool dialog, modal dialog with a nested one, wizard, splitter
// frame), opened, driven and closed through the shared window-test
// support alone; and that support itself.
#include <QPointer>
#include <gtest/gtest-spi.h>

#include "platform/draw/DC.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/TestDocument.h"
#include "platform/ui/testing/TestPrintChooser.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// The dialog ids count up from 1200, so IDD_ASK is 1202: the number the OnModal failure messages
// below expect.
enum : unsigned {
  IDD_FORM = 1200, IDD_TOOL, IDD_ASK, IDD_CONFIRM, IDD_STEP1, IDD_STEP2,
  IDC_VALUE = 1001, IDC_APPLY = 1002, IDC_MORE = 1003,
  ID_WHICH_PANE = 32900,
};

// Every dialog here shares the same 180x90 size and font; only the caption, style and controls
// differ.
ui::DialogTemplate Template(const char* caption, unsigned style, std::vector<ui::ControlTemplate> controls) {
  return ui::DialogTemplate{caption, 180, 90, style, "MS Sans Serif", 8, std::move(controls)};
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    using ui::ControlKind;
    // These templates are copied into several dialogs, so every dialog that uses them has the same
    // ids at the same places.
    const ui::ControlTemplate value{ControlKind::Edit, IDC_VALUE, "", 10, 10, 60, 12};
    const ui::ControlTemplate ok{ControlKind::DefButton, ui::IDOK, "OK", 60, 70, 50, 14};
    const ui::ControlTemplate cancel{ControlKind::Button, ui::IDCANCEL, "Cancel", 120, 70, 50, 14};
    ui::ResourceModule m;
    m.name = "window kinds";
    // The form and the wizard steps use the child style because they are embedded in a frame or a
    // sheet, not shown alone.
    m.dialogs[IDD_FORM] = Template("", ui::ds::kChild, {value, {ControlKind::Button, IDC_APPLY, "&Apply", 80, 10, 50, 14}});
    // The tool dialog shows the value in a static rather than an edit, since it only displays the
    // document.
    m.dialogs[IDD_TOOL] = Template("Tool", 0, {{ControlKind::Static, IDC_VALUE, "", 10, 10, 60, 12},
                                               {ControlKind::Button, IDC_APPLY, "&Refresh", 80, 10, 50, 14}, cancel});
    m.dialogs[IDD_ASK] = Template("Ask", 0, {value, {ControlKind::Button, IDC_MORE, "&More...", 80, 10, 50, 14}, ok, cancel});
    m.dialogs[IDD_CONFIRM] = Template("Confirm", 0, {ok, cancel});
    m.dialogs[IDD_STEP1] = Template("Step 1", ui::ds::kChild, {value});
    m.dialogs[IDD_STEP2] = Template("Step 2", ui::ds::kChild, {value});
    return m;
  }();
  return module;
}
const ui::ResourceRegistration g_registration(Module());

// value is exchanged by the form, drawn by the report and shown by the tool. log gathers the names
// of the panes that handled ID_WHICH_PANE.
class KindsDoc : public uitest::TestDocument {
 public:
  int value = 0;
  std::vector<std::string> log;
};

// Every view in these tests is opened on a KindsDoc, so the cast's result is used directly.
KindsDoc* DocOf(ui::View* view) { return dynamic_cast<KindsDoc*>(view->GetDocument()); }

class FormKind : public ui::FormView {
 public:
  FormKind() : ui::FormView(IDD_FORM) {
    // Apply runs the exchange in the save direction, parsing the edit's text into the document's
    // value.
    OnCommand(IDC_APPLY, [this] { UpdateData(true); });
  }

 protected:
  // On first update the document's value fills the edit; on Apply the edit's text is written back
  // to it.
  void DoDataExchange(ui::DataExchange* dx) override { ui::DDX_Text(dx, IDC_VALUE, DocOf(this)->value); }
};

class ReportKind : public ui::ScrollView {
 public:
  ReportKind() {
    EnableStandardPrinting();
    // Each pane appends its object name, which the splitter test compares with the pane control
    // names.
    OnCommand(ID_WHICH_PANE, [this] { DocOf(this)->log.push_back(objectName().toStdString()); });
  }
  void OnInitialUpdate() override {
    // The scroll size is set before the base initial update; ResizeParentToFit later sizes the
    // frame to this 300x200.
    SetScrollSizes(draw::MM_TEXT, draw::Size(300, 200));
    ui::ScrollView::OnInitialUpdate();
  }
  void OnDraw(draw::DC* dc) override { dc->TextOut(10, 10, "Value " + std::to_string(DocOf(this)->value)); }
  bool OnPreparePrinting(ui::PrintInfo& info) override {
    // Three pages are declared before DoPreparePrinting asks the print chooser, which the test
    // answers with a range.
    info.SetMaxPage(3);
    return DoPreparePrinting(info);
  }
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override {
    // Records each printed page number, so the test sees the chosen range and then the preview's
    // pages.
    pages.push_back(info.m_nCurPage);
    OnDraw(dc);
  }
  std::vector<unsigned> pages;
};

class ToolKind : public ui::Dialog {
 public:
  explicit ToolKind(KindsDoc* doc) : ui::Dialog(IDD_TOOL), m_doc(doc) {
    // The dialog deletes itself once closed, which the test sees as its QPointer turning null
    // after FlushDeletes.
    SetAutoDelete(true);
    OnCommand(IDC_APPLY, [this] { ui::SetDlgItemText(this, IDC_VALUE, std::to_string(m_doc->value)); });
  }

 private:
  KindsDoc* m_doc;
};

class AskKind : public ui::Dialog {
 public:
  explicit AskKind(QWidget* parent) : ui::Dialog(IDD_ASK, parent) {
    OnCommand(IDC_MORE, [this] {
      ui::Dialog confirm(IDD_CONFIRM, this);
      // The nested dialog is modal on this stack; only whether it ended with OK is kept.
      confirmed = confirm.DoModal() == static_cast<int>(ui::IDOK);
    });
  }
  int value = 0;
  bool confirmed = false;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override { ui::DDX_Text(dx, IDC_VALUE, value); }
};

class StepKind : public ui::PropertyPage {
 public:
  explicit StepKind(unsigned id) : ui::PropertyPage(id) {}
  bool OnSetActive() override {
    // Step 1 enables only Next; any other page enables Back and Finish.
    GetSheet()->SetWizardButtons(GetTemplateId() == IDD_STEP1 ? ui::PSWIZB_NEXT : ui::PSWIZB_BACK | ui::PSWIZB_FINISH);
    return true;
  }
  int value = 0;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override { ui::DDX_Text(dx, IDC_VALUE, value); }
};

class SplitKind : public ui::ChildFrame {
 public:
  bool OnCreateClient(ui::CreateContext& context) override {
    auto* splitter = new ui::Splitter(this);
    setWidget(splitter);
    // The static splitter has one row and two columns, with a view of the document's view class in
    // each pane. The && chain stops at the first step that fails and reports false.
    return splitter->CreateStatic(1, 2) && splitter->CreateView(0, 0, context.newView, QSize(200, 100), &context) &&
           splitter->CreateView(0, 1, context.newView, QSize(200, 100), &context);
  }
};

// Puts 3 into the edit from the document, types 7 and applies it. It then closes the frame and
// checks that no view or child frame remains.
TEST(WindowKinds, AFormViewExchangesWithItsDocumentAndCloses) {
  uitest::AppFixture app;
  ASSERT_TRUE(app.Started());
  KindsDoc doc;
  doc.value = 3;
  ui::ChildFrame* frame = doc.Open<FormKind>();
  ASSERT_NE(frame, nullptr);
  auto* form = uitest::TestDocument::ViewIn<FormKind>(frame);
  EXPECT_EQ(ui::GetDlgItemText(form->GetForm(), IDC_VALUE), "3");
  ui::SetDlgItemText(form->GetForm(), IDC_VALUE, "7");
  uitest::ClickButton(form->GetForm(), IDC_APPLY);
  EXPECT_EQ(doc.value, 7);
  frame->RequestClose();
  // Closing defers deletion; without the flush the views would still be listed.
  uitest::FlushDeletes();
  EXPECT_TRUE(doc.GetViews().empty());
  EXPECT_TRUE(app.Frame().GetChildFrames().empty());
}

TEST(WindowKinds, AReportViewFitsItsFramePrintsAPageRangeAndPreviews) {
  uitest::AppFixture app;
  uitest::TestPrintChooser printers;
  KindsDoc doc;
  ui::ChildFrame* frame = doc.Open<ReportKind>();
  ASSERT_NE(frame, nullptr);
  auto* report = uitest::TestDocument::ViewIn<ReportKind>(frame);
  // The frame is resized so its client matches the view's 300x200 scroll size.
  EXPECT_TRUE(report->ResizeParentToFit());
  EXPECT_EQ(report->GetClientSize(), QSize(300, 200));
  // The chooser answers with pages 2 to 3, so printing gives 2 and 3. The preview then appends all
  // three declared pages.
  printers.AnswerPrint(true, 2, 3);
  app.Frame().SendCommand(ui::ID_FILE_PRINT);
  EXPECT_EQ(report->pages, (std::vector<unsigned>{2, 3}));
  app.Frame().SendCommand(ui::ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(printers.Previews(), 1);
  EXPECT_EQ(report->pages, (std::vector<unsigned>{2, 3, 1, 2, 3}));
  // A maximised frame keeps its size.
  frame->showMaximized();
  const QRect maximised = frame->geometry();
  // A maximised frame is not resized: the call returns false and the geometry stays as it was.
  EXPECT_FALSE(report->ResizeParentToFit());
  EXPECT_EQ(frame->geometry(), maximised);
  frame->RequestClose();
  uitest::FlushDeletes();
  EXPECT_TRUE(doc.GetViews().empty());
}

TEST(WindowKinds, AModelessToolDialogIsDrivenAndClosesWithItsDocument) {
  uitest::AppFixture app;
  KindsDoc doc;
  ASSERT_NE(doc.Open<ReportKind>(), nullptr);
  QPointer<ToolKind> tool = new ToolKind(&doc);
  ASSERT_TRUE(tool->Create(&app.Frame()));
  // This ties the tool's life to the document: OnCloseDocument hides it, and auto-delete removes
  // it at the next flush.
  doc.AddToolDialog(tool);
  doc.value = 9;
  uitest::ClickButton(tool, IDC_APPLY);
  EXPECT_EQ(ui::GetDlgItemText(tool, IDC_VALUE), "9");
  doc.OnCloseDocument();
  EXPECT_FALSE(tool->isVisible());
  uitest::FlushDeletes();
  EXPECT_TRUE(tool.isNull());
}

TEST(WindowKinds, AModalDialogAndOneNestedInItAreDrivenToTheEnd) {
  uitest::AppFixture app;
  AskKind ask(&app.Frame());
  ask.value = 1;
  // The watchers are set up before DoModal because DoModal blocks. Confirm's watcher fires while
  // fill's action is still inside the click on More.
  uitest::OnModal confirm(IDD_CONFIRM, [](QDialog& dialog) { uitest::ClickButton(&dialog, ui::IDOK); });
  uitest::OnModal fill(IDD_ASK, [](QDialog& dialog) {
    ui::SetDlgItemText(&dialog, IDC_VALUE, "5");
    uitest::ClickButton(&dialog, IDC_MORE);  // runs the nested dialog to its end
    uitest::ClickButton(&dialog, ui::IDOK);
  });
  // OK runs the exchange, so the 5 typed into the edit ends up in ask.value.
  EXPECT_EQ(ask.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(ask.value, 5);
  EXPECT_TRUE(ask.confirmed);
}

TEST(WindowKinds, AWizardGoesThroughItsPagesToFinish) {
  uitest::AppFixture app;
  ui::PropertySheet sheet("Steps", &app.Frame());
  StepKind first(IDD_STEP1), second(IDD_STEP2);
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  // Each action is keyed by its page's template: step 1's action fills in 11 and presses Next, and
  // step 2's action runs once that page is up.
  uitest::OnModal two(IDD_STEP2, [&](QDialog&) {
    ui::SetDlgItemText(&second, IDC_VALUE, "22");
    sheet.PressButton(ui::PSBTN_FINISH);
  });
  uitest::OnModal one(IDD_STEP1, [&](QDialog&) {
    ui::SetDlgItemText(&first, IDC_VALUE, "11");
    sheet.PressButton(ui::PSBTN_NEXT);
  });
  // Finish ends the sheet with ID_WIZFINISH and saves both pages' values.
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::ID_WIZFINISH));
  EXPECT_EQ(first.value, 11);
  EXPECT_EQ(second.value, 22);
}

TEST(WindowKinds, ASplitterFrameRoutesCommandsToItsActivePaneAndCloses) {
  uitest::AppFixture app;
  KindsDoc doc;
  ui::ChildFrame* frame = doc.Open<ReportKind, SplitKind>();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(doc.GetViews().size(), 2u);
  auto* splitter = static_cast<ui::Splitter*>(frame->widget());
  // The first command reaches the pane active at open, row 0 column 0; the second reaches pane
  // (0,1) after it is activated.
  app.Frame().SendCommand(ID_WHICH_PANE);
  ASSERT_TRUE(splitter->SetActivePane(0, 1));
  app.Frame().SendCommand(ID_WHICH_PANE);
  EXPECT_EQ(doc.log, (std::vector<std::string>{ui::ControlName(splitter->IdFromRowCol(0, 0)),
                                               ui::ControlName(splitter->IdFromRowCol(0, 1))}));
  frame->RequestClose();
  uitest::FlushDeletes();
  EXPECT_TRUE(doc.GetViews().empty());
}

// The awaited dialog never shows. At 100 ms the watch reports a non-fatal failure naming 1202 and
// ends the modal that is up, so DoModal returns IDCANCEL instead of blocking.
TEST(OnModal, ADialogThatIsNotUpByTheDeadlineFailsTheTestInsteadOfHangingIt) {
  uitest::AppFixture app;
  ui::Dialog other(IDD_CONFIRM);
  int result = 0;
  EXPECT_NONFATAL_FAILURE(
      {
        uitest::OnModal awaited(IDD_ASK, [](QDialog&) {}, 100);
        result = other.DoModal();  // another dialog: every modal is ended at the deadline
      },
      "dialog 1202 did not come up within 100 ms");
  EXPECT_EQ(result, static_cast<int>(ui::IDCANCEL));
}

// The action does nothing, so the dialog stays up; 100 ms after the action the watch fails and
// ends it with IDCANCEL.
TEST(OnModal, ADialogItsActionLeftOpenIsEndedAtTheDeadline) {
  uitest::AppFixture app;
  ui::Dialog left(IDD_CONFIRM);
  EXPECT_NONFATAL_FAILURE(
      {
        uitest::OnModal idle(IDD_CONFIRM, [](QDialog&) {}, 100);
        EXPECT_EQ(left.DoModal(), static_cast<int>(ui::IDCANCEL));
      },
      "was still up 100 ms after the action");
}

TEST(OnModal, AnAwaitedDialogThatNeverOpensFailsWhenTheWatchGoes) {
  // No modal runs at all; the watch reports its failure when it goes out of scope at the end of
  // the block.
  EXPECT_NONFATAL_FAILURE({ uitest::OnModal never(IDD_ASK, [](QDialog&) {}); }, "dialog 1202 never came up");
}

}  // namespace
