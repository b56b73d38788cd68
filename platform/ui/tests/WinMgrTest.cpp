// The layout manager of resizable dialogs, on the layout of the
// model/submodel selection dialog: two labels over two lists, the OK and
// Cancel buttons at the bottom right.
#include <QPushButton>

#include "platform/sys/MessageBus.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinMgr.h"

namespace {

// These ids tie the template, the layout table and the tests together; each id in g_table must
// name a control of the template.
enum : unsigned { IDD_SELECT = 970, IDC_MODEL_LABEL = 1141, IDC_SUBMODEL_LABEL = 1142, IDC_MODELS = 1036,
                  IDC_SUBMODELS = 1037 };

// Built on first use and then kept; the registration below hands it to the resource lookup by
// which IDD_SELECT is created.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "winmgr";
    using ui::ControlKind;
    // The buttons stand at the top left in the template: the layout moves them.
    m.dialogs[IDD_SELECT] = ui::DialogTemplate{"Select Model/Submodel",
                                               186,
                                               120,
                                               ui::ds::kResizable,
                                               "MS Sans Serif",
                                               8,
                                               {{ControlKind::DefButton, ui::IDOK, "OK", 4, 4, 50, 14},
                                                {ControlKind::Button, ui::IDCANCEL, "Cancel", 60, 4, 50, 14},
                                                {ControlKind::Static, IDC_MODEL_LABEL, "CBM Model", 7, 24, 60, 8},
                                                {ControlKind::Static, IDC_SUBMODEL_LABEL, "Submodel", 95, 24, 40, 8},
                                                {ControlKind::ListBox, IDC_MODELS, "", 7, 34, 80, 60},
                                                {ControlKind::ListBox, IDC_SUBMODELS, "", 95, 34, 80, 60}}};
    return m;
  }();
  return module;
}
// Registered during static initialisation, so the template can be found before any test creates
// the dialog.
const ui::ResourceRegistration g_registration(Module());

using namespace ui;
// Rows: the labels, a gap, the lists (taking all extra height), a gap, the buttons.
WinEntry g_table[] = {
    WinRowsGroup(kWinRest, WinPair(8, 8)),
    /**/ WinRowsGroup(kWinToFit),
    /*    */ WinColsGroup(kWinToFit),
    /*        */ WinControl(IDC_MODEL_LABEL, kWinPercent, 50),
    /*        */ WinSpacer(kWinFixed, -20),
    /*        */ WinControl(IDC_SUBMODEL_LABEL, kWinToFit),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    /**/ WinSpacer(kWinFixed, -4),
    /**/ WinRowsGroup(kWinRest),
    /*    */ WinFiller(kWinRest),
    /*    */ WinColsGroup(kWinRest),
    /*        */ WinControl(IDC_MODELS, kWinPercent, 50),
    /*        */ WinSpacer(kWinFixed, -20),
    /*        */ WinControl(IDC_SUBMODELS, kWinPercent, 50),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    /**/ WinSpacer(kWinFixed, -8),
    /**/ WinColsGroup(kWinToFit),
    /*    */ WinFiller(kWinRest),
    /*    */ WinColsGroup(kWinFixed, 0),
    /*        */ WinControl(ui::IDOK, kWinToFit),
    /*        */ WinSpacer(kWinFixed, -8),
    /*        */ WinControl(ui::IDCANCEL, kWinToFit),
    /*    */ WinEndGroup(),
    /**/ WinEndGroup(),
    WinEndGroup(),
    WinEndTable(),
};

// The dialog as the selection dialog drives its layout: fixed sizes from
// the template, layout at opening and on every size change, the limits
// from the layout, and the buttons' smallest size answered to the query.
class SelectDialog : public ui::Dialog {
 public:
  // The handler answers the layout's size query only for OK and Cancel, filling in m_buttonMin and
  // returning 1. Any other query code or control returns 0 and is left unanswered.
  SelectDialog() : ui::Dialog(IDD_SELECT), m_layout(g_table) {
    OnRegisteredMessage(ui::kWinMgrMessageName, [this](const sys::Message& m) -> std::intptr_t {
      // lParam carries the query to fill in, and wParam the id of the control being asked about.
      auto* query = reinterpret_cast<ui::WinMgrMessage*>(m.lParam);
      if (query->code != ui::kWinMgrSizeQuery || (m.wParam != ui::IDOK && m.wParam != ui::IDCANCEL)) return 0;
      query->size.minWidth = m_buttonMin.width();
      query->size.minHeight = m_buttonMin.height();
      return 1;
    });
  }
  // Exposed so the tests can query the root's size info and compare it with the window's limits.
  ui::WinMgr& Layout() { return m_layout; }

 protected:
  // The order matters. Controls exist only after the base call, so OK's size is read after it.
  // Sizes are fixed from the controls before the first layout. m_ready is set last, so size
  // changes during creation do not lay out too early.
  bool OnInitDialog() override {
    ui::Dialog::OnInitDialog();
    const QSize ok = GetDlgItem(ui::IDOK)->size();
    // Half of OK's width with its full height: a 75x23 button gives a 37x23 minimum, because of
    // integer division.
    m_buttonMin = QSize(ok.width() / 2, ok.height());
    m_layout.FixSizesFromCurrent(this);
    m_layout.Layout(this, width(), height());
    m_ready = true;
    return true;
  }
  void OnSize(int width, int height) override {
    // Size changes before OnInitDialog has finished are ignored.
    if (m_ready) m_layout.Layout(this, width, height);
  }
  // The smallest track size is the layout root's minimum, so the user cannot drag the dialog below
  // it. No maximum is set.
  void OnGetMinMaxInfo(MinMaxInfo& info) override {
    const ui::WinSizeInfo si = m_layout.QuerySizeInfo(m_layout.Root(), this);
    info.minTrackSize = QSize(si.minWidth, si.minHeight);
  }

 private:
  ui::WinMgr m_layout;
  QSize m_buttonMin;
  bool m_ready = false;
};

// Three client sizes are tried, including an odd width of 301. At each size the buttons keep their
// template size and sit 8 in from the right and bottom with 8 between them, and the lists share
// the row.
TEST(WinMgr, ListsTakeTheExtraRoomAndButtonsKeepTheirSizeAtTheBottomRight) {
  SelectDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr, true));
  const QSize button = dialog.GetDlgItem(ui::IDOK)->size();
  int listHeightBefore = -1;
  for (QSize client : {QSize(400, 300), QSize(600, 450), QSize(301, 250)}) {
    dialog.resize(client);
    const QRect ok = dialog.GetControlRect(ui::IDOK), cancel = dialog.GetControlRect(ui::IDCANCEL);
    const QRect models = dialog.GetControlRect(IDC_MODELS), submodels = dialog.GetControlRect(IDC_SUBMODELS);
    EXPECT_EQ(ok.size(), button);
    EXPECT_EQ(cancel.size(), button);
    // QRect's right() is inclusive, hence the +1: a control at x 0 with width 10 has right() 9.
    EXPECT_EQ(cancel.right() + 1, client.width() - 8) << client.width();
    EXPECT_EQ(cancel.bottom() + 1, client.height() - 8);
    EXPECT_EQ(ok.right() + 1 + 8, cancel.left());
    EXPECT_EQ(ok.top(), cancel.top());
    // Across: half the row, a gap of 20, the rest.
    const int row = client.width() - 16;
    EXPECT_EQ(models.left(), 8);
    // At 301 the row is 285, and 285*50/100 gives 142, so rounding down is part of what is
    // checked.
    EXPECT_EQ(models.width(), row * 50 / 100);
    EXPECT_EQ(submodels.left(), models.right() + 1 + 20);
    EXPECT_EQ(submodels.right() + 1, client.width() - 8);
    // Down: the lists end 8 above the buttons and take all extra height.
    EXPECT_EQ(models.bottom() + 1 + 8, ok.top());
    // Only the step from height 300 to 450 is compared: all 150 extra pixels must go to the lists.
    if (listHeightBefore >= 0 && client.height() == 450) {
      EXPECT_EQ(models.height() - listHeightBefore, 150);
    }
    listHeightBefore = models.height();
  }
}

TEST(WinMgr, TheSmallestClientIsButtonOnesSizeWithItsMarginsAndThereIsNoLargest) {
  SelectDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr, true));
  const QSize ok = dialog.GetDlgItem(ui::IDOK)->size();
  // With a 75x23 OK button this expects 37*2+16=90 by 23+16=39.
  EXPECT_EQ(dialog.minimumSize(), QSize(ok.width() / 2 * 2 + 16, ok.height() + 16));
  EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  const ui::WinSizeInfo root = dialog.Layout().QuerySizeInfo(dialog.Layout().Root(), &dialog);
  EXPECT_EQ(root.maxWidth, ui::kWinUnbounded);
  // Smaller than the smallest: the user cannot.
  dialog.resize(10, 10);
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
}

// Builds the layout without any window. Entries of a group are chained by next, and a spacer has
// id -1. Parent climbs to the enclosing group and gives null above the root, and an unknown id
// gives null from FindEntry.
TEST(WinMgr, LinksEachGroupsChildrenAndFindsTheirParent) {
  ui::WinMgr layout(g_table);
  const ui::WinEntry* models = layout.FindEntry(IDC_MODELS);
  ASSERT_NE(models, nullptr);
  const ui::WinEntry* row = layout.Parent(models);
  EXPECT_EQ(row->GroupKind(), ui::kWinCols);
  // models->next is the 20-wide spacer, and the entry after it is the submodels list.
  EXPECT_EQ(models->next->next, layout.FindEntry(IDC_SUBMODELS));
  EXPECT_EQ(models->next->id, -1);
  EXPECT_EQ(layout.Parent(row)->GroupKind(), ui::kWinRows);
  EXPECT_EQ(layout.Parent(layout.Root()), nullptr);
  EXPECT_EQ(layout.FindEntry(4242), nullptr);
}

}  // namespace
