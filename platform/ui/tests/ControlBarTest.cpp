// Toolbars and dialog bars in child frames: a view that makes its bars
// while it is created, as the drawing and table views do.
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

#include "TestSupport.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolBar.h"

namespace sample {
namespace {

enum : unsigned {
  IDR_VIEWBAR = 131,
  IDD_BAR = 133,
  IDC_TABLE = 1017,
  IDC_CONDITION = 1020,
  IDC_SHOW = 1021,
  IDC_UNHANDLED = 1022,
  IDC_UNIT_COMBO = 6,
};

// Each piece of the toolbar strip has its own colour.
const QColor kPieces[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

QImage BarStrip() {
  QImage image(16 * 4, 15, QImage::Format_RGB32);
  for (int i = 0; i < 4; ++i)
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 15; ++y) image.setPixelColor(16 * i + x, y, kPieces[i]);
  return image;
}

// A library's resources, found after the program's own.
const ui::ResourceModule& BarModule() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "bars";
    m.toolbars[IDR_VIEWBAR] = {16, 15, {ID_ZOOM_IN, ID_EDIT_GROW, ID_NOBODY, ID_WHICH}};
    m.images[IDR_VIEWBAR] = BarStrip;
    m.dialogs[IDD_BAR] = ui::DialogTemplate{
        "",
        335,
        30,
        ui::ds::kChild,
        "",
        8,
        {
            {ui::ControlKind::ComboBox, IDC_TABLE, "", 5, 5, 80, 60, ui::cs::kDropDownList},
            {ui::ControlKind::Edit, IDC_CONDITION, "", 90, 5, 120, 12},
            {ui::ControlKind::Button, IDC_SHOW, "Show", 215, 5, 40, 14},
            {ui::ControlKind::Button, ID_WHICH, "Which", 260, 5, 30, 14},
            {ui::ControlKind::Button, IDC_UNHANDLED, "Later", 295, 5, 30, 14},
        }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_bars(BarModule());

class ShowBar : public ui::DialogBar {
 public:
  ShowBar() {
    OnCommand(IDC_SHOW, [this] {
      if (UpdateData(true)) shown.push_back(table + ": " + condition);
    });
    OnNotify(IDC_TABLE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { ++tableChanges; });
  }
  std::string table, condition;
  std::vector<std::string> shown;
  int tableChanges = 0;

 protected:
  bool OnInitDialog() override {
    auto* box = GetDlgItemAs<QComboBox>(IDC_TABLE);
    box->addItems({"Events", "Histories"});
    table = "Histories";
    return ui::DialogBar::OnInitDialog();
  }
  void DoDataExchange(ui::DataExchange* dx) override {
    ui::DDX_CBString(dx, IDC_TABLE, table);
    ui::DDX_Text(dx, IDC_CONDITION, condition);
  }
};

class BarView : public SampleView {
 public:
  BarView() {
    OnNotify(IDC_UNIT_COMBO, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { ++unitChanges; });
  }
  bool OnCreate() override {
    ui::ChildFrame* frame = GetParentFrame();
    toolBar = new ui::ToolBar;
    if (!toolBar->Create(frame) || !toolBar->LoadToolBar(IDR_VIEWBAR)) return false;
    toolBar->SetButtons({ID_ZOOM_IN, 0, ID_EDIT_GROW, ID_NOBODY, 0, 0});
    toolBar->SetButtonInfo(5, IDC_UNIT_COMBO, ui::TBBS_SEPARATOR, 150);
    combo = static_cast<QComboBox*>(ui::SetControlId(new QComboBox, IDC_UNIT_COMBO));
    combo->addItems({"P-101", "P-102"});
    toolBar->SetSlotControl(5, combo);
    bar = new ShowBar;
    return bar->Create(frame, IDD_BAR, IDD_BAR);
  }
  QPointer<ui::ToolBar> toolBar;
  QPointer<ShowBar> bar;
  QComboBox* combo = nullptr;
  int unitChanges = 0;
};

int TopIn(QWidget* w, QWidget* frame) { return w->mapTo(frame, QPoint(0, 0)).y(); }

QColor IconColour(QAction* a) { return a->icon().pixmap(16, 15).toImage().pixelColor(8, 7); }

TEST(ControlBars, AViewsBarsSitAboveItAndTheirCommandsTravelItsFramesRoute) {
  Started s;
  ASSERT_TRUE(s.started);
  ui::ChildFrame* first = s.frame().MDIGetActive();
  SampleView* firstView = s.app->ActiveView();
  auto withBars = ui::DocTemplate::Make<SampleDoc, SampleFrame, BarView>(IDR_SAMPLETYPE);
  ui::ChildFrame* frame = withBars->OpenFrame(s.app->ActiveDoc());
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<BarView*>(frame->GetActiveView());
  ASSERT_TRUE(view && view->toolBar && view->bar);
  ui::ToolBar& tools = *view->toolBar;
  ShowBar& bar = *view->bar;

  // Docked in order above the view, all shown.
  frame->PlaceInClient(0, 0, 0.8, 0.8);
  EXPECT_EQ(frame->GetControlBars(), (std::vector<QWidget*>{&tools, &bar}));
  EXPECT_EQ(frame->GetControlBar(IDD_BAR), &bar);
  EXPECT_TRUE(tools.isVisible() && bar.isVisible() && view->isVisible());
  EXPECT_LE(TopIn(&tools, frame) + tools.height(), TopIn(&bar, frame));
  EXPECT_LE(TopIn(&bar, frame) + bar.height(), TopIn(view, frame));

  // Items: buttons take the strip's images in order; the slot holds the combo box.
  EXPECT_EQ(tools.GetCount(), 6);
  EXPECT_EQ(tools.GetItemID(1), 0u);
  EXPECT_EQ(tools.CommandToIndex(IDC_UNIT_COMBO), 5);
  EXPECT_EQ(IconColour(tools.GetButton(0)), kPieces[0]);
  EXPECT_EQ(IconColour(tools.GetButton(3)), kPieces[2]);
  EXPECT_EQ(tools.GetItemRect(5).width(), 150);
  EXPECT_EQ(tools.GetSlotControl(5), view->combo);
  EXPECT_EQ(tools.GetSlotControl(0), nullptr);

  // With the other frame active, the bar's commands still reach its own view.
  s.frame().MDIActivate(first);
  ASSERT_EQ(s.frame().MDIGetActive(), first);
  tools.GetButton(0)->trigger();
  EXPECT_EQ(view->GetZoom(), 2000);
  EXPECT_EQ(firstView->GetZoom(), 1000);

  // Idle updates: a command nobody handles is disabled, so is a bar button.
  s.app->RunIdle();
  EXPECT_FALSE(tools.GetButton(3)->isEnabled());
  EXPECT_TRUE(tools.GetButton(2)->isEnabled());
  EXPECT_FALSE(bar.GetDlgItem(IDC_UNHANDLED)->isEnabled());
  EXPECT_TRUE(bar.GetDlgItem(IDC_SHOW)->isEnabled());
  EXPECT_TRUE(bar.GetDlgItem(ID_WHICH)->isEnabled());

  // The slot's combo box is the view's control; the dialog bar's combo box its own.
  emit view->combo->activated(1);
  EXPECT_EQ(view->unitChanges, 1);
  emit bar.GetDlgItemAs<QComboBox>(IDC_TABLE)->activated(0);
  EXPECT_EQ(bar.tableChanges, 1);
  EXPECT_EQ(view->unitChanges, 1);

  // The bar's button runs the bar's handler with its data; another goes on to the view.
  EXPECT_EQ(bar.GetDlgItemAs<QComboBox>(IDC_TABLE)->currentText().toStdString(), "Histories");
  bar.GetDlgItemAs<QLineEdit>(IDC_CONDITION)->setText("Age > 5");
  bar.GetDlgItemAs<QPushButton>(IDC_SHOW)->click();
  EXPECT_EQ(bar.shown, std::vector<std::string>{"Histories: Age > 5"});
  bar.GetDlgItemAs<QPushButton>(ID_WHICH)->click();
  EXPECT_EQ(s.app->ActiveDoc()->log, std::vector<std::string>{"view"});

  // A bar added to a shown frame shows at once, below the others.
  auto* late = new ui::ToolBar;
  ASSERT_TRUE(late->Create(frame, ui::AFX_IDW_TOOLBAR + 1));
  late->SetButtons({ID_WHICH});
  frame->RecalcLayout();
  EXPECT_TRUE(late->isVisible() && view->isVisible());
  EXPECT_LE(TopIn(&bar, frame) + bar.height(), TopIn(late, frame));
  EXPECT_LE(TopIn(late, frame) + late->height(), TopIn(view, frame));
  frame->DestroyWindow();
}

TEST(ControlBars, MissingResourcesAndNonFramesAreRefused) {
  Started s;
  ui::ChildFrame* frame = s.frame().MDIGetActive();
  ASSERT_NE(frame, nullptr);
  ui::ToolBar tools;
  EXPECT_FALSE(tools.LoadToolBar(999));
  EXPECT_FALSE(tools.SetButtonInfo(0, 1, ui::TBBS_SEPARATOR, 10));
  QWidget plain;
  EXPECT_FALSE(tools.Create(&plain));
  auto* bar = new ShowBar;
  EXPECT_FALSE(bar->Create(frame, 999, 999));
  EXPECT_FALSE(bar->Create(&plain, IDD_BAR, IDD_BAR));
  EXPECT_TRUE(frame->GetControlBars().empty());
  delete bar;
}

}  // namespace
}  // namespace sample
