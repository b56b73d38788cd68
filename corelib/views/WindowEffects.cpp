// What the model document's layer sets up when the library is loaded: the
// window framework's versions of the data layer's effects on the program's
// windows (DataLayerUi) and the library's string resources.
#include <memory>
#include <vector>

#include <QApplication>
#include <QMdiArea>
#include <QWidget>

#include "corelib/data/DataLayerUi.h"
#include "corelib/views/CDlgMess.h"
#include "corelib/views/CorelibResources.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Null when there is no application object or it has no main frame.
const ui::MainFrame* MainFrame() {
  const ui::Application* app = ui::AfxGetApp();
  return app != nullptr ? app->GetMainFrame() : nullptr;
}

// Starts at window itself and walks up through its parents to the nearest ChildFrame. Gives null
// if there is none.
ui::ChildFrame* FrameOf(QWidget* window) {
  for (QWidget* w = window; w != nullptr; w = w->parentWidget())
    if (auto* frame = dynamic_cast<ui::ChildFrame*>(w)) return frame;
  return nullptr;
}

class WindowEffects : public DataLayerUi {
 public:
  // Posts to the first view of the first document of the first template. Returns 1 when the
  // message was posted and 0 when any of those is missing.
  int PostToFirstView(unsigned message) override {
    const ui::Application* app = ui::AfxGetApp();
    if (app == nullptr || app->GetDocTemplates().empty()) return 0;
    const std::vector<ui::Document*> documents = app->GetDocTemplates().front()->GetDocuments();
    if (documents.empty()) return 0;
    const std::vector<ui::View*>& views = documents.front()->GetViews();
    if (views.empty()) return 0;
    ui::PostWindowMessage(views.front(), message, 0, 0);
    return 1;
  }

  // Writes pane 0 and repaints right away, so the text shows even while the caller keeps working.
  // Without a main frame or status bar, nothing happens.
  void SetStatusText(const std::string& text) override {
    const ui::MainFrame* main = MainFrame();
    ui::StatusBar* bar = main != nullptr ? main->GetStatusBar() : nullptr;
    if (bar == nullptr) return;
    bar->SetPaneText(0, text);
    bar->repaint();
  }

  void BeginWaitCursor() override { ui::BeginWaitCursor(); }
  void EndWaitCursor() override { ui::EndWaitCursor(); }

  // Each Begin opens one more message dialog and each End destroys the latest one, so nested calls
  // pair up. An End with no dialog open does nothing.
  void BeginPreparingData() override { m_preparing.push_back(std::make_unique<CDlgMess>()); }
  void EndPreparingData() override {
    if (!m_preparing.empty()) m_preparing.pop_back();
  }

  // A missing MDI client or a window with no enclosing ChildFrame is reported in a message box,
  // and the placement is skipped.
  void PlaceFrameInClient(QWidget* window, double left, double top, double right, double bottom) override {
    const ui::MainFrame* main = MainFrame();
    QMdiArea* client = main != nullptr ? main->MdiClient() : nullptr;
    if (client == nullptr) {
      sys::MessageBox("No Pane");
      return;
    }
    ui::ChildFrame* frame = FrameOf(window);
    if (frame == nullptr) {
      sys::MessageBox("No Frame");
      return;
    }
    frame->PlaceInClient(left, top, right, bottom);
    frame->repaint();
  }

  void Beep() override {
    // Beeps only when the running application is a widget QApplication. A core-only application,
    // or none at all, gives no sound.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
  }

 private:
  std::vector<std::unique_ptr<CDlgMess>> m_preparing;
};

const ui::ResourceModule& CorelibResources() {
  // Built by the lambda on the first call and kept for the rest of the program.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB";
    m.strings = {
        {kIdsCreateIntegratedModelField,
         "Please create a field in Decisions table, IntegratedModelName as Field Name,\nset Data Type text,size 50, "
         "And\nset yes for the attribute \"Allow Zero Length\"."},
        {kIdsSubmodelExists, "This Submodel Name already exists.\nDo you want to overwrite it?"},
        {kIdsDowntimesZero,
         "Both Downtime Durations equal 0.\nUse Basic Cost Replacement Strategy\nor enter at least one non-zero "
         "value."},
    };
    return m;
  }();
  return module;
}

// Members are built in order, so the resources are registered before effects exists. The
// destructor body clears the data layer's pointer before effects is destroyed, so the layer is
// never left pointing at a dead object.
struct ViewsStartup {
  const ui::ResourceRegistration resources{CorelibResources()};
  WindowEffects effects;

  ViewsStartup() { SetDataLayerUi(&effects); }
  ~ViewsStartup() { SetDataLayerUi(nullptr); }
};

// A namespace-scope object, so its constructor installs the effects and resources during the
// library's static initialization.
const ViewsStartup g_startup;

}  // namespace
