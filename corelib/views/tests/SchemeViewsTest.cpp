// The scheme views, offscreen: the drawer's geometry on a recording
// context, the placing of shapes over controls, and the enable and caption
// rules of each scheme against the state of the model.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CViewTPScheme.h"
#include "corelib/views/SchemeDrawer.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/SchemeTesting.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Resources.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using draw::Recording;
using Palette = CSchemeGeneral::Palette;
using namespace scheme_testing;

constexpr draw::COLORREF kBlack = draw::RGB(0, 0, 0);
constexpr draw::COLORREF kRed = draw::RGB(255, 0, 0);

// ---- SchemeDrawer

TEST(SchemeDrawer, AGradientCoversItsRectangleWithBandsFromTheTopColourDown) {
  draw::RecordingDC dc;
  const SchemeDrawer drawer(&dc);
  drawer.HorizontalGradient(draw::Rect(5, 10, 25, 20), draw::RGB(0, 0, 0), draw::RGB(255, 128, 64), 0);
  EXPECT_TRUE(Calls(dc, Recording::Op::FillRect).empty());  // no steps, no bands

  // 32 steps over 10 pixels: bands of 0 or 1 pixel that follow on each other.
  drawer.HorizontalGradient(draw::Rect(5, 10, 25, 20), draw::RGB(0, 0, 0), draw::RGB(255, 128, 64), 32);
  const auto bands = Calls(dc, Recording::Op::FillRect);
  ASSERT_EQ(bands.size(), 32u);
  int edge = 10;
  for (std::size_t k = 0; k < bands.size(); ++k) {
    const auto& a = bands[k].args;
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a[2], 25);
    EXPECT_EQ(a[1], edge) << k;
    EXPECT_GE(a[3] - a[1], 0);
    EXPECT_LE(a[3] - a[1], 1);
    edge = a[3];
  }
  EXPECT_EQ(edge, 20);
  // Band k has the colour k/32 of the way down (rounded per channel).
  EXPECT_EQ(static_cast<draw::COLORREF>(bands[0].args[5]), draw::RGB(0, 0, 0));
  EXPECT_EQ(static_cast<draw::COLORREF>(bands[16].args[5]), draw::RGB(128, 64, 32));
  EXPECT_EQ(static_cast<draw::COLORREF>(bands[31].args[5]), draw::RGB(247, 124, 62));  // 255*31/32 = 247.03
}

// An oval too narrow for its text, as the font writes it, widens about its
// centre so that the text stays inside it; one wide enough keeps its place.
TEST(SchemeDrawer, AnOvalWidensToHoldItsText) {
  const std::string text = "Full Statistical Model";
  for (const int right : {160, 1000}) {
    draw::RecordingDC dc;
    const SchemeDrawer drawer(&dc);
    const int width = dc.GetTextExtent(text).cx;
    drawer.Oval(draw::Rect(100, 10, right, 30), text, kRed, kBlack, kBlack, 0);
    const auto ovals = Calls(dc, Recording::Op::RoundRect);
    ASSERT_EQ(ovals.size(), 1u);
    const auto& a = ovals[0].args;
    EXPECT_GE(a[2] - a[0], std::max(width + 20, right - 100)) << right;
    EXPECT_NEAR(a[0] + a[2], 100 + right, 1) << right;
    if (right == 1000) {
      EXPECT_EQ(a[0], 100);
    }
  }
}

TEST(SchemeDrawer, APaintRampsTheFourCornerColours) {
  draw::RecordingDC dc;
  const SchemeDrawer drawer(&dc);
  const draw::COLORREF topLeft = draw::RGB(0, 0, 0), bottomLeft = draw::RGB(200, 0, 0),
                       bottomRight = draw::RGB(200, 200, 0), topRight = draw::RGB(0, 200, 0);
  drawer.Paint(draw::Rect(0, 0, 4, 4), topLeft, bottomLeft, bottomRight, topRight, 2, 2);
  const auto cells = Calls(dc, Recording::Op::FillRect);
  ASSERT_EQ(cells.size(), 4u);
  // Column 0 from the left colours, column 1 half way to the right ones.
  EXPECT_EQ(cells[0].args, (std::vector<std::int32_t>{0, 0, 2, 2, 0, static_cast<std::int32_t>(topLeft), 0}));
  EXPECT_EQ(static_cast<draw::COLORREF>(cells[1].args[5]), draw::RGB(100, 0, 0));  // half way down column 0
  EXPECT_EQ(cells[2].args[0], 2);
  EXPECT_EQ(static_cast<draw::COLORREF>(cells[2].args[5]), draw::RGB(0, 100, 0));
  EXPECT_EQ(static_cast<draw::COLORREF>(cells[3].args[5]), draw::RGB(100, 100, 0));
  drawer.Paint(draw::Rect(0, 0, 4, 4), topLeft, bottomLeft, bottomRight, topRight, 0, 2);
  EXPECT_EQ(Calls(dc, Recording::Op::FillRect).size(), 4u);
}

TEST(SchemeDrawer, ABoxWithAShadowAddsStripsAlongTheRightAndBottomEdges) {
  draw::RecordingDC dc;
  SchemeDrawer(&dc).Rectangle(draw::Rect(10, 20, 110, 60), kBlack, kBlack, draw::RGB(1, 2, 3), 6, 4);
  const auto fills = Calls(dc, Recording::Op::FillRect);
  ASSERT_EQ(fills.size(), 6u);
  const std::int32_t shadow = static_cast<std::int32_t>(draw::RGB(1, 2, 3));
  EXPECT_EQ(fills[4].args, (std::vector<std::int32_t>{110, 26, 116, 66, 0, shadow, 0}));
  EXPECT_EQ(fills[5].args, (std::vector<std::int32_t>{16, 60, 116, 66, 0, shadow, 0}));
}

TEST(SchemeDrawer, AnOvalPaintsItsShadowFirstAndCentresItsText) {
  draw::RecordingDC dc;
  SchemeDrawer(&dc).Oval(draw::Rect(0, 0, 160, 20), "Working Data", Palette::kPending, kBlack, kBlack, 6);
  const auto boxes = Calls(dc, Recording::Op::RoundRect);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].args, (std::vector<std::int32_t>{6, 6, 166, 26, 40, 20}));
  EXPECT_EQ(boxes[1].args, (std::vector<std::int32_t>{0, 0, 160, 20, 40, 20}));
  const auto texts = Calls(dc, Recording::Op::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Working Data");
  // The state of the context is as it was.
  EXPECT_EQ(dc.GetBkMode(), draw::OPAQUE);
  EXPECT_EQ(dc.CurrentPen().style, draw::PenData{}.style);

  draw::RecordingDC plain;
  SchemeDrawer(&plain).Oval(draw::Rect(0, 0, 100, 20), "", Palette::kPending, kBlack, kBlack, 0);
  EXPECT_EQ(Calls(plain, Recording::Op::RoundRect).size(), 1u);
  EXPECT_TRUE(Calls(plain, Recording::Op::DrawText).empty());
}

// The polygon of one Line call.
std::vector<std::int32_t> LinePolygon(int x1, int y1, int x2, int y2, int start, int end, int width) {
  draw::RecordingDC dc;
  SchemeDrawer(&dc).Line(x1, y1, x2, y2, start, end, width, kRed);
  const auto polygons = Calls(dc, Recording::Op::Polygon);
  return polygons.size() == 1 ? polygons[0].args : std::vector<std::int32_t>{};
}

TEST(SchemeDrawer, LinesAreShaftsTwiceTheWidthWithHeadsThreeWidthsWide) {
  using P = std::vector<std::int32_t>;
  const int w = 8;
  // Rightwards from (100, 50) to (200, 50): along (8, 0), across (0, 8).
  EXPECT_EQ(LinePolygon(100, 50, 200, 50, 0, 0, w), (P{100, 58, 100, 42, 200, 42, 200, 58}));
  // Head at the end: C = (192, 50); C - n, C - 1.5n, E, C + 1.5n, C + n.
  EXPECT_EQ(LinePolygon(100, 50, 200, 50, 0, 2, w), (P{100, 58, 100, 42, 192, 42, 192, 38, 200, 50, 192, 62, 192, 58}));
  // Heads at both ends; the start's B = (108, 50).
  EXPECT_EQ(LinePolygon(100, 50, 200, 50, 2, 2, w),
            (P{108, 58, 108, 62, 100, 50, 108, 38, 108, 42, 192, 42, 192, 38, 200, 50, 192, 62, 192, 58}));
  // Style 1 shortens the shaft by the width at both ends.
  EXPECT_EQ(LinePolygon(100, 50, 200, 50, 1, 1, w), (P{108, 58, 108, 42, 192, 42, 192, 58}));
  // Style 3 shortens and adds the head: the tip moves in to 192.
  EXPECT_EQ(LinePolygon(100, 50, 200, 50, 0, 3, w), (P{100, 58, 100, 42, 184, 42, 184, 38, 192, 50, 184, 62, 184, 58}));
  // Downwards from (50, 10) to (50, 90): along (0, 8), across (-8, 0).
  EXPECT_EQ(LinePolygon(50, 10, 50, 90, 0, 2, w), (P{42, 10, 58, 10, 58, 82, 62, 82, 50, 90, 38, 82, 42, 82}));
  // An odd width truncates 1.5 times the width: 3 * 5 / 2 = 7.
  EXPECT_EQ(LinePolygon(0, 0, 100, 0, 0, 2, 5), (P{0, 5, 0, -5, 95, -5, 95, -7, 100, 0, 95, 7, 95, 5}));
}

// ---- Shapes over controls

// A scheme of its own template: A and B side by side (B taller), C below A.
enum : unsigned { kGeometryTemplate = 9301, kA = 10, kB = 11, kC = 12, kMissing = 13 };

const ui::ResourceModule& GeometryModule() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "scheme geometry test";
    ui::DialogTemplate t{"", 300, 300, ui::ds::kChild, "MS Sans Serif", 8, {}};
    t.controls = {
        {ui::ControlKind::Button, kA, "A", 10, 20, 60, 14},
        {ui::ControlKind::Static, kB, "B", 120, 10, 60, 40, ui::cs::kHidden},
        {ui::ControlKind::Static, kC, "C caption", 20, 120, 80, 20, ui::cs::kHidden},
    };
    m.dialogs[kGeometryTemplate] = t;
    return m;
  }();
  return module;
}
const ui::ResourceRegistration g_geometry(GeometryModule());

class GeometryScheme : public CSchemeGeneral {
 public:
  GeometryScheme() : CSchemeGeneral(kGeometryTemplate) {}
  std::vector<std::pair<unsigned, unsigned>> arrows;
  void OnDraw(draw::DC* dc) override {
    BeginDraw(dc);
    for (const auto& [from, to] : arrows) Arrow(from, to, Palette::kFlow, kLineWidth);
    Caption(kC, kCaptionLarge, Palette::kTitle);
    Caption(kMissing, kCaptionLarge, Palette::kTitle);
    EndDraw();
  }
  draw::Rect Place(unsigned id) const {
    draw::Rect r;
    ControlRect(id, r);
    return r;
  }
};

TEST(CSchemeGeneral, ArrowsJoinTheFacingEdgesOfTwoControls) {
  SchemeFixture f;
  auto* view = f.Open<GeometryScheme>();
  ASSERT_NE(view, nullptr);
  const draw::Rect a = view->Place(kA), b = view->Place(kB), c = view->Place(kC);
  ASSERT_LT(a.right, b.left);
  ASSERT_LT(b.top, a.top);
  ASSERT_GT(b.bottom, a.bottom);
  ASSERT_LT(a.bottom, c.top);

  view->arrows = {{kA, kB}, {kB, kA}, {kA, kC}, {kC, kA}, {kA, kMissing}};
  const auto polygons = Calls(Paint(*view), Recording::Op::Polygon);
  ASSERT_EQ(polygons.size(), 4u);  // the missing control is passed over
  // Side by side: horizontal at the vertical middle of the first control,
  // from its right edge to the second's left edge (and back).
  const int ya = (a.top + a.bottom) / 2, yb = (b.top + b.bottom) / 2;
  EXPECT_EQ(polygons[0].args[0], a.right);
  EXPECT_EQ(polygons[0].args[1], ya + 8);
  EXPECT_EQ(polygons[0].args[8], b.left);  // the tip
  EXPECT_EQ(polygons[0].args[9], ya);
  EXPECT_EQ(polygons[1].args[0], b.left);
  EXPECT_EQ(polygons[1].args[1], yb - 8);  // leftwards: across is (0, -8)
  EXPECT_EQ(polygons[1].args[8], a.right);
  // One above the other: vertical through the middle of the common span.
  const int x = (std::min(a.right, c.right) + std::max(a.left, c.left)) / 2;
  EXPECT_EQ(polygons[2].args[0], x - 8);
  EXPECT_EQ(polygons[2].args[1], a.bottom);
  EXPECT_EQ(polygons[2].args[8], x);
  EXPECT_EQ(polygons[2].args[9], c.top);
  EXPECT_EQ(polygons[3].args[1], c.top);
  EXPECT_EQ(polygons[3].args[9], a.bottom);
}

TEST(CSchemeGeneral, ACaptionIsBoldArialOfTheControlsHeightInItsRectangle) {
  SchemeFixture f;
  auto* view = f.Open<GeometryScheme>();
  ASSERT_NE(view, nullptr);
  const draw::Rect c = view->Place(kC);
  const Recording recording = Paint(*view);
  const auto fonts = Calls(recording, Recording::Op::SelectFont);
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].args[0], c.bottom - c.top);  // height
  EXPECT_EQ(fonts[0].args[4], 700);               // weight
  EXPECT_EQ(fonts[0].args[5], 1);                 // italic
  EXPECT_EQ(fonts[0].text, "Arial");
  const auto texts = Calls(recording, Recording::Op::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "C caption");
  EXPECT_EQ(std::vector<std::int32_t>(texts[0].args.begin(), texts[0].args.begin() + 4),
            (std::vector<std::int32_t>{c.left, c.top, c.right, c.bottom}));
}

TEST(CSchemeGeneral, AButtonWhoseCommandNobodyHandlesStaysDisabled) {
  SchemeFixture f;
  auto* view = f.Open<GeometryScheme>();
  ASSERT_NE(view, nullptr);
  view->EnableButton(kA, true);
  EXPECT_FALSE(Enabled(view, kA));
  view->EnableButton(kMissing, true);  // nothing to enable
}

TEST(CSchemeGeneral, TheBackgroundCoversTheWholeScrollArea) {
  SchemeFixture f;
  auto* view = f.Open<GeometryScheme>();
  ASSERT_NE(view, nullptr);
  const auto fills = Calls(Paint(*view), Recording::Op::FillRect);
  ASSERT_GE(fills.size(), 32u);
  const draw::Size total = view->GetTotalSize();
  EXPECT_EQ(fills[0].args[1], 0);
  EXPECT_EQ(fills[0].args[2], total.cx);
  EXPECT_EQ(static_cast<draw::COLORREF>(fills[0].args[5]), Palette::kBackgroundTop);
  EXPECT_EQ(fills[31].args[3], total.cy);
}

// ---- The modelling scheme

TEST(CSVWModellingCovar, CaptionsFollowTheModelType) {
  const struct {
    unsigned char type;
    bool covariates;
    const char* wphm;
    const char* transition;
    const char* modeling;
  } cases[] = {
      {1, false, "&Simple Weibull Model", "Conditional Reliabili&ty", "Modeling"},
      {2, false, "Weibull PHM (Without Covariates)", "Conditional Reliabili&ty", "Modeling"},
      {2, true, "&Weibull PHM", "&Transition Probability Model", "Modeling"},
      {3, true, "&Weibull PHM", "&Transition Probability Model", "Modeling (MD)"},
      {4, true, "&Weibull PHM", "&Transition Probability Model", "Modeling (MDI)"},
      {6, false, "&Weibull PHM", "&Transition Probability Model", "Modeling (MDI)"},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.model.SetModelType(c.type);
    f.model.SetCovariatesFlag(c.covariates);
    f.model.GetStatPHMView();
    auto* view = f.Last<CSVWModellingCovar>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(view, CSchemeGeneral::IDC_WEIBULL_PHM), c.wphm) << int(c.type);
    EXPECT_EQ(Text(view, CSchemeGeneral::IDC_TRANSITION_MODEL), c.transition) << int(c.type);
    EXPECT_EQ(Text(view, CSchemeGeneral::IDC_MODELING_CAPTION), c.modeling) << int(c.type);
  }
}

TEST(CSVWModellingCovar, AnUnknownModelTypeIsReported) {
  SchemeFixture f;
  f.model.SetModelType(7);
  f.model.GetStatPHMView();
  ASSERT_EQ(f.prompter.shown().size(), 1u);
  EXPECT_EQ(f.prompter.shown()[0].text, "Unknown model type found.(2)");
  EXPECT_EQ(f.prompter.shown()[0].flags, sys::MB_OK);
}

// The modelling scheme with a handler of the Decisions command, which the
// decision commands give every scheme.
class ModellingScheme : public CSVWModellingCovar {
 public:
  ModellingScheme() { OnCommand(IDC_DECISIONS, [] {}); }
};

TEST(CSVWModellingCovar, ButtonsFollowTheStateOfTheModel) {
  enum State { kNoStat, kSelected, kEstimatedPH, kEstimatedPlain, kOptimizedPlain };
  using B = CSchemeGeneral;
  const unsigned ids[] = {B::IDC_DATA_PREPARATION, B::IDC_WEIBULL_PHM, B::IDC_TRANSITION_MODEL, B::IDC_DECISION_MODEL,
                          B::IDC_DECISIONS};
  const struct {
    State state;
    bool survivalDisplay;
    std::vector<bool> enabled;  // in the order of ids
  } cases[] = {
      {kNoStat, true, {true, false, false, false, false}},
      {kSelected, true, {true, true, false, false, false}},
      // With covariates the transition model opens once the parameters are
      // estimated, before bands or transitions exist.
      {kEstimatedPH, false, {true, true, true, false, false}},
      // Without covariates the button opens the conditional-reliability
      // display, which needs a model that can be optimised.
      {kEstimatedPlain, true, {true, true, true, true, false}},
      {kEstimatedPlain, false, {true, true, false, true, false}},
      {kOptimizedPlain, true, {true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SchemeFixture f;
    f.SetSurvivalDisplay(c.survivalDisplay);
    switch (c.state) {
      case kNoStat: break;
      case kSelected: f.Stat(2, 1, false); break;
      case kEstimatedPH: f.Stat(2, 1, true); break;
      case kEstimatedPlain: f.Stat(1, 0, true); break;
      case kOptimizedPlain:
        f.Stat(1, 0, true);
        f.OptimizedPlainDecisionModel();
        break;
    }
    auto* view = f.Open<ModellingScheme>();
    ASSERT_NE(view, nullptr);
    Paint(*view);
    for (std::size_t i = 0; i < std::size(ids); ++i)
      EXPECT_EQ(Enabled(view, ids[i]), c.enabled[i]) << "state " << c.state << " id " << ids[i];
  }
}

TEST(CSVWModellingCovar, AnOpenToolDialogDisablesEveryButtonAndAsksForTheFocus) {
  SchemeFixture f;
  f.SetSurvivalDisplay(true);
  f.Stat(1, 0, true);
  f.OptimizedPlainDecisionModel();
  auto* view = f.Open<ModellingScheme>();
  ASSERT_NE(view, nullptr);
  ui::Dialog tool;
  f.model.SetModelessDialog(&tool);
  Paint(*view);
  for (unsigned id : {1101u, 1103u, 1104u, 1105u, 1106u}) EXPECT_FALSE(Enabled(view, id)) << id;
  uitest::Pump();
  EXPECT_GE(f.dialogActivePosts, 1);
  // The dialog goes: the next update enables the buttons again.
  f.model.SetModelessDialog(nullptr);
  f.model.UpdateAllViews(nullptr);
  for (unsigned id : {1101u, 1103u, 1104u, 1105u, 1106u}) EXPECT_TRUE(Enabled(view, id)) << id;
}

TEST(CSVWModellingCovar, ProcedureButtonsOpenTheSchemeOfTheModelType) {
  SchemeFixture f;
  f.Stat(2, 1, true);
  f.model.SetCovariatesFlag(true);
  auto* view = f.Open<CSVWModellingCovar>();
  ASSERT_NE(view, nullptr);
  f.FillSlots();
  for (unsigned id : {1101u, 1103u, 1104u, 1105u}) view->OnCmdMsg(id, nullptr);
  EXPECT_EQ(f.OpenedSlots(), (std::vector<std::string>{"data preparation", "wphm", "transition", "decision"}));

  // A simple Weibull model: its own schemes, and the conditional-reliability
  // display in place of the transition model.
  f.model.SetModelType(1);
  f.model.SetCovariatesFlag(false);
  f.SetSurvivalDisplay(true);
  for (unsigned id : {1103u, 1104u, 1105u}) view->OnCmdMsg(id, nullptr);
  EXPECT_EQ(f.OpenedSlots(), (std::vector<std::string>{"data preparation", "wphm", "transition", "decision",
                                                       "estimation without covariates", "decision without covariates"}));
  EXPECT_EQ(SchemeFixture::survivalDisplays, 1);
}

// A scheme's window is titled by the scheme and its model, never by a
// window number ("Untitled:2"); a model named while the scheme is open
// retitles it.
TEST(CSchemeGeneral, FramesAreTitledByTheSchemeAndTheModel) {
  SchemeFixture f;
  f.Stat(2, 1, true);
  f.model.SetTitle("");
  auto* modelling = f.Open<CSVWModellingCovar>();
  ASSERT_NE(modelling, nullptr);
  auto* transition = f.Open<CViewTPScheme>();
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(modelling->GetParentFrame()->GetWindowText(), "Modeling");
  EXPECT_EQ(transition->GetParentFrame()->GetWindowText(), "Transition Probability Model");
  f.model.SetModelName("Pumps");
  f.model.SetSubmodelName("Fe", "");
  Paint(*modelling);
  Paint(*transition);
  EXPECT_EQ(modelling->GetParentFrame()->GetWindowText(), "Modeling - Pumps (Fe)");
  EXPECT_EQ(transition->GetParentFrame()->GetWindowText(), "Transition Probability Model - Pumps (Fe)");
}

// The buttons of the decision schemes stand inside the group they belong
// to, none drawn over its edge.
TEST(DecisionSchemes, ButtonsStandInsideTheirGroup) {
  for (const unsigned id : {static_cast<unsigned>(CViewDecMdlScheme::IDD), static_cast<unsigned>(CSVWDecisionModelS::IDD)}) {
    const ui::DialogTemplate* t = ui::Resources::FindDialog(id);
    ASSERT_NE(t, nullptr) << id;
    const auto group = std::find_if(t->controls.begin(), t->controls.end(),
                                    [](const ui::ControlTemplate& c) { return c.id == CSchemeGeneral::IDC_FRAME; });
    ASSERT_NE(group, t->controls.end());
    const QRect inside(group->x, group->y, group->cx, group->cy);
    for (const ui::ControlTemplate& c : t->controls)
      if (c.kind == ui::ControlKind::Button) EXPECT_TRUE(inside.contains(QRect(c.x, c.y, c.cx, c.cy))) << c.text;
  }
}

}  // namespace
