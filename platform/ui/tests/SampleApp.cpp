/*
 * Defines the resources and behaviour of a small test application, and records what each object
 * receives in public counters and vectors for the tests to read. An anonymous-namespace resource
 * module holds strings, two menu sets, a toolbar, accelerators, a toolbar image and a settings
 * dialog template, and it is registered when the program's statics are initialized. Document,
 * child frame, view and application register command handlers in their constructors. ID_WHICH has
 * a handler on both the document and the view, so the log shows which one received it.
 * InitInstance ties SampleDoc, SampleFrame and SampleView to IDR_SAMPLETYPE and then builds the
 * main frame from IDR_MAINFRAME.
 */
#include "SampleApp.h"

#include <QImage>

#include "platform/draw/DC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"

namespace sample {

using ui::ControlKind;
using ui::MenuItem;

namespace {

// With a document the menu has ten entries (New, Open, Close, separator, Print, Preview,
// separator, Recent, separator, Exit); without one it has six. The text after "\t" is the shortcut
// label.
std::vector<MenuItem> FileMenu(bool withDocument) {
  std::vector<MenuItem> items{MenuItem::Command("&New\tCtrl+N", ui::ID_FILE_NEW),
                              MenuItem::Command("&Open...\tCtrl+O", ui::ID_FILE_OPEN)};
  if (withDocument) {
    items.push_back(MenuItem::Command("&Close", ui::ID_FILE_CLOSE));
    items.push_back(MenuItem::Separator());
    items.push_back(MenuItem::Command("&Print...\tCtrl+P", ui::ID_FILE_PRINT));
    items.push_back(MenuItem::Command("Print Pre&view", ui::ID_FILE_PRINT_PREVIEW));
  }
  items.push_back(MenuItem::Separator());
  // The recent-file entry starts grayed.
  items.push_back(MenuItem::Command("Recent File", ui::ID_FILE_MRU_FILE1, MenuItem::kGrayed));
  items.push_back(MenuItem::Separator());
  items.push_back(MenuItem::Command("E&xit", ui::ID_APP_EXIT));
  return items;
}

// Four 16x15 cells side by side, matching the 16x15 button size given in the IDR_MAINFRAME
// toolbar, all plain grey.
QImage Strip() {
  QImage image(16 * 4, 15, QImage::Format_RGB32);
  image.fill(QColor(192, 192, 192));
  return image;
}

const ui::ResourceModule& Module() {
  // The immediately invoked lambda runs once, on the first call. Because the module is built on
  // demand, g_registration can call Module() during static initialization without depending on
  // initialization order.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "sample";
    // Command strings hold "prompt\ntooltip". The document-type string carries newline-separated
    // fields, including the filter and the ".smp" extension. ID_NOBODY has text here but no
    // handler anywhere in this file.
    m.strings = {
        {ui::AFX_IDS_APP_TITLE, "Sample"},
        {ui::AFX_IDS_IDLEMESSAGE, "Ready"},
        {IDR_MAINFRAME, "Sample Frame"},
        {IDR_SAMPLETYPE, "\nSample\nSample\nSample Files (*.smp)\n.smp\n\n"},
        {ui::ID_FILE_NEW, "Create a new document\nNew"},
        {ID_ZOOM_IN, "Enlarge the drawing\nZoom In"},
        {ID_EDIT_GROW, "Add a shape\nGrow"},
        {ID_NOBODY, "A command nobody handles\nNobody"},
        {ui::ID_INDICATOR_CAPS, "CAP"},
        {ui::ID_INDICATOR_NUM, "NUM"},
        {ui::ID_INDICATOR_SCRL, "SCRL"},
    };
    // Menus, toolbars and accelerators are keyed by the same ids that LoadFrame and the document
    // template receive in InitInstance.
    m.menus[IDR_MAINFRAME] = {MenuItem::Popup("&File", FileMenu(false)),
                              MenuItem::Popup("&View", {MenuItem::Command("&Toolbar", ui::ID_VIEW_TOOLBAR),
                                                        MenuItem::Command("&Status Bar", ui::ID_VIEW_STATUS_BAR)})};
    m.menus[IDR_SAMPLETYPE] = {
        MenuItem::Popup("&File", FileMenu(true)),
        MenuItem::Popup("&Edit", {MenuItem::Command("&Grow", ID_EDIT_GROW), MenuItem::Command("&Which", ID_WHICH),
                                  MenuItem::Command("&Settings...", ID_SETTINGS),
                                  MenuItem::Command("&Nobody", ID_NOBODY)}),
        MenuItem::Popup("&View", {MenuItem::Command("Zoom &In", ID_ZOOM_IN), MenuItem::Command("&Grid", ID_TOGGLE_GRID),
                                  MenuItem::Command("&Frame", ID_FRAME_ONLY), MenuItem::Command("&App", ID_APP_ONLY)}),
        MenuItem::Popup("&Window", {MenuItem::Command("&New Window", ui::ID_WINDOW_NEW),
                                    MenuItem::Command("&Cascade", ui::ID_WINDOW_CASCADE)}),
    };
    m.toolbars[IDR_MAINFRAME] = {16, 15, {ui::ID_FILE_NEW, 0, ID_ZOOM_IN, ID_EDIT_GROW, ID_NOBODY}};
    // Ctrl+G exists only in the document's table, so Grow has a shortcut only while a document
    // frame is active.
    m.accelerators[IDR_SAMPLETYPE] = {{"Ctrl+N", ui::ID_FILE_NEW}, {"Ctrl+G", ID_EDIT_GROW}};
    m.accelerators[IDR_MAINFRAME] = {{"Ctrl+N", ui::ID_FILE_NEW}};
    // Stores the function itself, not an image, so the strip is drawn only when it is asked for.
    m.images[IDR_MAINFRAME] = Strip;
    // Control geometry is in dialog units, which the form test maps through DialogUnits. kGroup on
    // IDC_RED and again on IDC_KIND brackets the three radios that DDX_Radio reads starting from
    // IDC_RED.
    m.dialogs[IDD_SETTINGS] = ui::DialogTemplate{
        "Settings",
        200,
        160,
        0,
        "MS Sans Serif",
        8,
        {
            {ControlKind::Static, ui::IDC_STATIC, "&Name", 7, 7, 40, 8},
            {ControlKind::Edit, IDC_NAME, "", 50, 5, 100, 12},
            {ControlKind::Edit, IDC_COUNT, "", 50, 20, 40, 12},
            {ControlKind::Edit, IDC_SIZE, "", 50, 35, 40, 12},
            {ControlKind::CheckBox, IDC_FILLED, "&Filled", 100, 20, 50, 10},
            {ControlKind::GroupBox, ui::IDC_STATIC, "Colour", 5, 50, 90, 50},
            {ControlKind::Radio, IDC_RED, "&Red", 10, 60, 50, 10, ui::cs::kGroup},
            {ControlKind::Radio, IDC_GREEN, "&Green", 10, 72, 50, 10},
            {ControlKind::Radio, IDC_BLUE, "&Blue", 10, 84, 50, 10},
            {ControlKind::ListBox, IDC_KIND, "", 100, 50, 60, 40, ui::cs::kSort | ui::cs::kGroup},
            {ControlKind::ComboBox, IDC_UNIT, "", 100, 95, 60, 60, ui::cs::kDropDownList},
            {ControlKind::Edit, IDC_DATE, "", 10, 105, 60, 12},
            {ControlKind::DefButton, ui::IDOK, "OK", 40, 135, 50, 14},
            {ControlKind::Button, ui::IDCANCEL, "Cancel", 100, 135, 50, 14},
        }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module(), true);

}  // namespace

bool SampleDoc::s_failNextNew = false;
bool SampleDoc::s_failNextOpen = false;

SampleDoc::SampleDoc() {
  // Example: count 3 becomes 4, the document is marked modified, and every view receives hint 1
  // with a CountHint of 4. The nullptr sender means no view is excluded.
  OnCommand(ID_EDIT_GROW, [this] {
    ++settings.count;
    SetModifiedFlag();
    CountHint hint;
    hint.count = settings.count;
    UpdateAllViews(nullptr, 1, &hint);
  });
  // From the default count of 3, two Grows reach 5 and disable the command.
  OnUpdateCommand(ID_EDIT_GROW, [this](ui::CmdUI& ui) { ui.Enable(settings.count < 5); });
  OnCommand(ID_WHICH, [this] { log.push_back("document"); });
  // The dialog edits the document's settings through a reference. Views are refreshed only when
  // the dialog returns IDOK.
  OnCommand(ID_SETTINGS, [this] {
    SettingsDialog dialog(settings);
    if (dialog.DoModal() == static_cast<int>(ui::IDOK)) UpdateAllViews(nullptr);
  });
}

// Each flag fails exactly one call and then clears itself, so the next attempt reaches the base
// class.
bool SampleDoc::OnNewDocument() {
  if (s_failNextNew) {
    s_failNextNew = false;
    return false;
  }
  return ui::Document::OnNewDocument();
}

bool SampleDoc::OnOpenDocument(const std::string& path) {
  if (s_failNextOpen) {
    s_failNextOpen = false;
    return false;
  }
  return ui::Document::OnOpenDocument(path);
}

SampleFrame::SampleFrame() {
  OnCommand(ID_FRAME_ONLY, [this] { ++frameCommands; });
}

SettingsDialog::SettingsDialog(Settings& settings, QWidget* parent)
    : ui::Dialog(IDD_SETTINGS, parent), m_settings(settings) {}

// The lists are filled only while empty, so running initialization again adds no duplicates. They
// are filled before the base call, so they already hold their choices when the base runs.
bool SettingsDialog::OnInitDialog() {
  ui::ListBox kinds;
  kinds.Attach(GetDlgItem(IDC_KIND));
  if (kinds.GetCount() == 0)
    for (const char* k : {"Square", "circle", "Triangle"}) kinds.AddString(k);
  ui::ComboBox units;
  units.Attach(GetDlgItem(IDC_UNIT));
  if (units.GetCount() == 0)
    for (const char* u : {"inch", "mm"}) units.AddString(u);
  return ui::Dialog::OnInitDialog();
}

// Each DDV check follows the DDX of its field: name at most 20 characters, count 0 to 100, size
// 0.5 to 1000. colour is the index of the chosen radio, counting from IDC_RED.
void SettingsDialog::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_NAME, m_settings.name);
  ui::DDV_MaxChars(dx, m_settings.name, 20);
  ui::DDX_Text(dx, IDC_COUNT, m_settings.count);
  ui::DDV_MinMaxInt(dx, m_settings.count, 0, 100);
  ui::DDX_Text(dx, IDC_SIZE, m_settings.size);
  ui::DDV_MinMaxDouble(dx, m_settings.size, 0.5, 1000);
  ui::DDX_Check(dx, IDC_FILLED, m_settings.filled);
  ui::DDX_Radio(dx, IDC_RED, m_settings.colour);
  ui::DDX_LBString(dx, IDC_KIND, m_settings.kind);
  ui::DDX_CBString(dx, IDC_UNIT, m_settings.unit);
  ui::DDX_Text(dx, IDC_DATE, m_settings.date);
}

SampleView::SampleView() {
  EnableStandardPrinting();
  // Zoom 1000 is the normal size, so one Zoom In gives 2000; SetZoom clamps to kMinZoom and
  // kMaxZoom.
  OnCommand(ID_ZOOM_IN, [this] { SetZoom(GetZoom() * 2); });
  OnCommand(ID_WHICH, [this] { GetDoc()->log.push_back("view"); });
  OnCommand(ID_TOGGLE_GRID, [this] { grid = !grid; });
  OnUpdateCommand(ID_TOGGLE_GRID, [this](ui::CmdUI& ui) {
    ui.SetCheck(grid);
    ui.SetText(grid ? "Hide &Grid" : "Show &Grid");
  });
}

// Assumes the view's document is a SampleDoc, as the template in InitInstance arranges.
SampleDoc* SampleView::GetDoc() const { return static_cast<SampleDoc*>(GetDocument()); }

void SampleView::OnInitialUpdate() {
  // MM_HIENGLISH units are thousandths of an inch, so the page is 8.5 x 11 inches. The sizes are
  // set before the base initial update runs.
  SetScrollSizes(draw::MM_HIENGLISH, draw::Size(8500, 11000));
  ui::ScrollView::OnInitialUpdate();
}

void SampleView::OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) {
  ++updates;
  // updates counts every call, including the one at opening. The hinted count is kept only for
  // hint 1 carrying a CountHint.
  if (auto* count = dynamic_cast<CountHint*>(hintObject); count && hint == 1) lastCountHint = count->count;
  ui::ScrollView::OnUpdate(sender, hint, hintObject);
}

void SampleView::OnDraw(draw::DC* dc) {
  const Settings& s = GetDoc()->settings;
  const int side = static_cast<int>(s.size);
  // Squares sit 1 inch apart, starting 1 inch down; y is negative downward. Example: count 3 and
  // size 500 give half-inch squares at x 0, 1000 and 2000.
  for (int i = 0; i < s.count; ++i) dc->Rectangle(1000 * i, -1000, 1000 * i + side, -1000 - side);
}

bool SampleView::OnPreparePrinting(ui::PrintInfo& info) {
  // Without a maximum page the view prints a single page, as OnePageView in the scroll view tests
  // shows.
  info.SetMaxPage(2);
  return DoPreparePrinting(info);
}

void SampleView::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  // Each page records its number, labels itself and then repeats the whole drawing.
  printedPages.push_back(info.m_nCurPage);
  dc->TextOut(1000, -1000, "Page " + std::to_string(info.m_nCurPage));
  OnDraw(dc);
}

SampleApp::SampleApp() : ui::Application("Sample") {
  OnCommand(ID_APP_ONLY, [] {});
}

// Destroys the main frame inside the destructor body, while the other members and the Application
// base still exist.
SampleApp::~SampleApp() { m_frame.reset(); }

bool SampleApp::InitInstance() {
  SetRegistryKey("TALVO Software");
  LoadStdProfileSettings(ui::kMaxRecentFiles);
  AddDocTemplate(ui::DocTemplate::Make<SampleDoc, SampleFrame, SampleView>(IDR_SAMPLETYPE));
  m_frame = std::make_unique<ui::MainFrame>();
  // A failed LoadFrame returns before any toolbar or status bar is created.
  if (!m_frame->LoadFrame(IDR_MAINFRAME)) return false;
  m_frame->CreateToolBar(IDR_MAINFRAME);
  // The first pane is ID_SEPARATOR, followed by the three key-state indicators whose texts are in
  // the string table.
  m_frame->CreateStatusBar({ui::ID_SEPARATOR, ui::ID_INDICATOR_CAPS, ui::ID_INDICATOR_NUM, ui::ID_INDICATOR_SCRL});
  SetMainWnd(m_frame.get());
  m_frame->resize(1000, 800);
  m_frame->show();
  return true;
}

bool SampleApp::OnIdle(long count) {
  ++idleCalls;
  return ui::Application::OnIdle(count);
}

bool SampleApp::PreTranslateMessage(ui::Msg& msg) {
  preTranslated.push_back(msg.message);
  // Every message is recorded; true is returned only for key-down messages while swallowKeys is
  // set.
  return swallowKeys && msg.message == ui::WM_KEYDOWN;
}

bool SampleApp::AllowOpen(OpenRequest how) {
  openRequests.push_back(how);
  return allowOpen;
}

// Yields null when there is no active document or it is not a SampleDoc. m_frame must already
// exist, so this is valid only after InitInstance.
SampleDoc* SampleApp::ActiveDoc() const { return dynamic_cast<SampleDoc*>(m_frame->GetActiveDocument()); }

SampleView* SampleApp::ActiveView() const { return dynamic_cast<SampleView*>(m_frame->GetActiveView()); }

}  // namespace sample
