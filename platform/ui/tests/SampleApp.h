#pragma once
// The small sample application of the framework's tests: a document of
// shapes shown in an MDI child by a zoomable drawing view, a dialog that
// edits the document's settings, a menu, a toolbar and accelerators.  It is
// built only for the tests.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/OleDate.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"

namespace sample {

// Resource numbers.
enum : unsigned {
  IDR_MAINFRAME = 128,
  IDR_SAMPLETYPE = 129,
  IDD_SETTINGS = 200,
  ID_ZOOM_IN = 32771,
  ID_EDIT_GROW = 32772,
  ID_WHICH = 32773,
  ID_SETTINGS = 32774,
  ID_TOGGLE_GRID = 32775,
  ID_NOBODY = 32776,
  ID_FRAME_ONLY = 32777,
  ID_APP_ONLY = 32778,
  // Settings dialog controls.
  IDC_NAME = 1000,
  IDC_COUNT = 1001,
  IDC_SIZE = 1002,
  IDC_FILLED = 1003,
  IDC_RED = 1004,
  IDC_GREEN = 1005,
  IDC_BLUE = 1006,
  IDC_KIND = 1007,
  IDC_UNIT = 1008,
  IDC_DATE = 1009,
};

// The hint of a change of the shape count.
struct CountHint : ui::Hint {
  int count = 0;
};

struct Settings {
  std::string name = "Shapes";
  int count = 3;
  double size = 500;
  int filled = 1;
  int colour = 0;
  std::string kind = "Square";
  std::string unit = "inch";
  dao::OleDate date{2024, 3, 5};
};

class SampleDoc : public ui::Document {
 public:
  SampleDoc();
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  Settings settings;
  std::vector<std::string> log;  // which object handled the shared command
  static bool s_failNextNew;     // the next OnNewDocument fails (as a cancelled file dialog)
  static bool s_failNextOpen;    // the next OnOpenDocument fails (as a missing file)
};

class SampleFrame : public ui::ChildFrame {
 public:
  SampleFrame();
  int frameCommands = 0;
};

class SettingsDialog : public ui::Dialog {
 public:
  explicit SettingsDialog(Settings& settings, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  Settings& m_settings;
};

class SampleView : public ui::ScrollView {
 public:
  SampleView();
  SampleDoc* GetDoc() const;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  void OnDraw(draw::DC* dc) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;

 protected:
  void OnLButtonDown(unsigned flags, QPoint point) override {
    lastDown = point;
    lastDownFlags = flags;
  }

 public:
  int updates = 0;
  int lastCountHint = -1;
  QPoint lastDown{-1, -1};
  unsigned lastDownFlags = 0;
  bool grid = false;
  std::vector<unsigned> printedPages;
};

class SampleApp : public ui::Application {
 public:
  SampleApp();
  ~SampleApp() override;
  bool InitInstance() override;
  bool OnIdle(long count) override;
  bool PreTranslateMessage(ui::Msg& msg) override;
  bool AllowOpen(OpenRequest how) override;

  ui::MainFrame* Frame() const { return m_frame.get(); }
  SampleDoc* ActiveDoc() const;
  SampleView* ActiveView() const;

  long idleCalls = 0;
  std::vector<unsigned> preTranslated;
  bool swallowKeys = false;
  std::vector<OpenRequest> openRequests;
  bool allowOpen = true;

 private:
  std::unique_ptr<ui::MainFrame> m_frame;
};

}  // namespace sample
