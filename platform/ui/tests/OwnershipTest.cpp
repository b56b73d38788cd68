// Lifetimes: documents outlive their windows, tool dialogs close with
// their document, modal dialogs survive their parent, and nothing keeps
// pointing at an object that went.
#include <new>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "platform/sys/MessageBus.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Notify.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Splitter.h"

namespace sample {
namespace {

// A view whose control cannot be made.
class FailingView : public SampleView {
 public:
  bool OnCreate() override { return false; }
};

// A frame of two panes whose second view fails.
class HalfFrame : public SampleFrame {
 public:
  bool OnCreateClient(ui::CreateContext& context) override {
    auto* splitter = new ui::Splitter(this);
    splitter->CreateStatic(1, 2);
    setWidget(splitter);
    return splitter->CreateView(0, 0, context.newView, QSize(100, 100), &context) &&
           splitter->CreateView(0, 1, [] { return new FailingView; }, QSize(100, 100), &context);
  }
};

TEST(DocumentLifetime, AFrameThatFailsHalfMadeLeavesItsDocumentOpen) {
  Started s;
  ui::DocTemplate* registered = s.app->GetDocTemplates().front().get();
  ui::Document* doc = registered->CreateNewDocument();  // auto-delete, no view yet
  doc->SetTitle("Fresh");
  ui::DocTemplate half(IDR_SAMPLETYPE, nullptr, [] { return new HalfFrame; }, [] { return new SampleView; });
  EXPECT_EQ(half.OpenFrame(doc), nullptr);
  // The caller goes on with its document.
  EXPECT_EQ(doc->GetTitle(), "Fresh");
  EXPECT_TRUE(doc->GetViews().empty());
  FlushDeletes();
  EXPECT_EQ(registered->GetDocuments().size(), 2u);
}

// A document whose deletion the test can see.
class WatchedDoc : public SampleDoc {
 public:
  ~WatchedDoc() override { ++deleted; }
  static int deleted;
};
int WatchedDoc::deleted = 0;

TEST(DocumentLifetime, AClosedDocumentLeavesItsTemplateAndIsDeletedOutsideModalLoops) {
  Started s;
  ui::DocTemplate* t =
      s.app->AddDocTemplate(ui::DocTemplate::Make<WatchedDoc, SampleFrame, SampleView>(IDR_SAMPLETYPE));
  WatchedDoc::deleted = 0;
  ui::Document* doc = t->OpenDocumentFile({});
  ASSERT_NE(doc, nullptr);
  Settings settings;
  SettingsDialog dialog(settings);
  uitest::OnModal closing(IDD_SETTINGS, [&](QDialog& modal) {
    doc->OnCloseDocument();
    QTest::qWait(80);  // turns of the modal loop: the code below it may still hold the document
    EXPECT_EQ(WatchedDoc::deleted, 0);
    modal.reject();
  });
  dialog.DoModal();
  EXPECT_TRUE(t->GetDocuments().empty());
  EXPECT_EQ(doc->GetTitle(), "Sample1");  // still readable after its windows went
  FlushDeletes();
  EXPECT_EQ(WatchedDoc::deleted, 1);
}

// A modeless tool dialog that reads its document on a timer.
class DocWatcher : public ui::Dialog {
 public:
  explicit DocWatcher(SampleDoc* doc) : ui::Dialog(IDD_SETTINGS), m_doc(doc) { SetAutoDelete(true); }
  int seen = 0;

 protected:
  void OnTimer(unsigned) override { seen = m_doc->settings.count; }

 private:
  SampleDoc* m_doc;
};

TEST(DocumentLifetime, ClosingTheDocumentClosesItsToolDialogs) {
  Started s;
  SampleDoc* doc = s.app->ActiveDoc();
  QPointer<DocWatcher> inView = new DocWatcher(doc);
  ASSERT_TRUE(inView->Create(s.app->ActiveView()));  // made inside a view: registered by itself
  QPointer<DocWatcher> inFrame = new DocWatcher(doc);
  ASSERT_TRUE(inFrame->Create(&s.frame()));
  doc->AddToolDialog(inFrame);
  for (DocWatcher* d : {inView.data(), inFrame.data()}) d->SetTimer(1, 1);
  s.frame().MDIGetActive()->RequestClose();  // the last frame closes the document
  for (const QPointer<DocWatcher>& d : {inView, inFrame}) EXPECT_TRUE(d.isNull() || !d->isVisible());
  uitest::Pump(30);
  EXPECT_TRUE(inView.isNull());
  EXPECT_TRUE(inFrame.isNull());
}

class Page : public ui::PropertyPage {
 public:
  Page() : ui::PropertyPage(IDD_SETTINGS) {}
};

TEST(ModalDialogs, AParentThatGoesDuringTheLoopEndsTheDialogAsCancelled) {
  Started s;
  const auto closeTheFrame = [&s](QDialog&) {
    s.app->ActiveDoc()->OnCloseDocument();  // the frame goes, and with it the view
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  {
    Settings settings;
    SettingsDialog dialog(settings, s.app->ActiveView());
    uitest::OnModal closing(IDD_SETTINGS, closeTheFrame);
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDCANCEL));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
  }
  s.frame().SendCommand(ui::ID_FILE_NEW);
  ui::PropertySheet sheet("Wizard", s.app->ActiveView());
  Page page;
  sheet.AddPage(&page);
  uitest::OnModal closing(IDD_SETTINGS, closeTheFrame);
  EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::IDCANCEL));
}

TEST(ModalDialogs, ADialogWhoseParentStaysBelongsToItAgainAfterTheLoop) {
  Started s;
  Settings settings;
  SettingsDialog dialog(settings, s.app->ActiveView());
  uitest::OnModal ok(IDD_SETTINGS, [](QDialog& modal) {
    EXPECT_EQ(modal.parentWidget(), nullptr);
    uitest::ClickButton(&modal, ui::IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(dialog.parentWidget(), s.app->ActiveView());
}

// Long work often follows a dialog's OK: the window under the dialog is
// painted before the dialog returns, so no picture of it stays behind.
TEST(ModalDialogs, TheWindowUnderADialogIsPaintedBeforeTheDialogReturns) {
  Started s;
  QWidget* view = s.app->ActiveView();
  ASSERT_TRUE(view->isVisible());
  // Paints of the main window or of anything in it.
  struct PaintCount : QObject {
    explicit PaintCount(QWidget* w) : window(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (auto* w = qobject_cast<QWidget*>(o); w && e->type() == QEvent::Paint && w->window() == window) ++paints;
      return false;
    }
    QWidget* window;
    int paints = 0;
  } count(view->window());
  QCoreApplication::processEvents();
  qApp->installEventFilter(&count);
  Settings settings;
  SettingsDialog dialog(settings, view);
  uitest::OnModal ok(IDD_SETTINGS, [&count](QDialog& modal) {
    QCoreApplication::processEvents();
    count.paints = 0;
    uitest::ClickButton(&modal, ui::IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_GT(count.paints, 0);
}

TEST(Notifications, AReflectorThatGoesIsNoLongerAsked) {
  struct Reflector : ui::NotifyReflector {
    bool OnNotifyReflect(ui::NotifyInfo&) override { return ++seen > 0; }  // keeps it from the owner
    int seen = 0;
  };
  struct Owner : ui::Dialog {
    Owner() : ui::Dialog(IDD_SETTINGS) {
      OnCommand(ui::IDCANCEL, [this] { ++cancels; });
    }
    int cancels = 0;
  } owner;
  ASSERT_TRUE(owner.Create(nullptr, false));
  auto* button = ui::GetDlgItemAs<QPushButton>(&owner, ui::IDCANCEL);
  auto reflector = std::make_unique<Reflector>();
  ui::SetReflector(button, reflector.get());
  button->click();
  EXPECT_EQ(reflector->seen, 1);
  EXPECT_EQ(owner.cancels, 0);
  reflector.reset();
  button->click();
  EXPECT_EQ(owner.cancels, 1);
}

TEST(Notifications, APostedMessageNeverReachesAnotherObjectMadeAtTheSameAddress) {
  struct Listener : ui::CmdTarget {
    Listener() {
      OnRegisteredMessage("TALVO Update DataView:Queries", [this](const sys::Message& m) {
        seen.push_back(m.wParam);
        return 1;
      });
    }
    std::vector<std::intptr_t> seen;
  };
  const unsigned id = sys::RegisterMessage("TALVO Update DataView:Queries");
  alignas(Listener) unsigned char place[sizeof(Listener)];
  auto* first = new (place) Listener;
  sys::PostMessage({id, 1, 0, {}, first});
  first->~Listener();
  auto* second = new (place) Listener;
  sys::MessageBus::Instance().DrainPosted();
  EXPECT_TRUE(second->seen.empty());
  second->~Listener();
}

}  // namespace
}  // namespace sample
