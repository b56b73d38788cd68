/*
 * Registers the "Preprocessing" dialog template and implements its scheme view on CSchemeGeneral.
 * Only the data-preparation button opens anything, through the base class's OnDataprep; the other
 * buttons are given empty handlers. OnDraw paints the frame, two group boxes, button shadows, one
 * flow arrow and the captions between BeginDraw and EndDraw.
 */
#include "corelib/views/CSCHPreproccesing.h"

#include <initializer_list>
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CSCHPreproccesing;

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB preprocessing scheme";
    // The hidden statics supply the rectangles and texts for the frame, the "Tables" and "Views"
    // boxes and the captions; only the buttons are visible controls.
    m.dialogs[V::IDD] = {
        "Preprocessing", 290, 235, ui::ds::kChild, "MS Sans Serif", 8,
        {
            {ControlKind::Static, V::IDC_PROCEDURES, "Procedures", 20, 6, 250, 16, cs::kHidden},
            {ControlKind::Static, V::IDC_FRAME, "", 10, 28, 270, 160, cs::kHidden},
            {ControlKind::Static, V::IDC_TITLE, "Preprocessing ", 20, 32, 250, 12, cs::kHidden},
            {ControlKind::Static, V::IDC_TABLES_BOX, "", 20, 50, 120, 128, cs::kHidden},
            {ControlKind::Static, V::IDC_TABLES_CAPTION, "Tables", 30, 54, 100, 12, cs::kHidden},
            {ControlKind::Button, V::IDC_COVARIATE_DESCRIPTIONS, "Covariate Descriptions", 30, 76, 100, 16},
            {ControlKind::Button, V::IDC_EVENT_DESCRIPTIONS, "Event Descriptions", 30, 108, 100, 16},
            {ControlKind::Button, V::IDC_COVARIATES_ON_EVENTS, "Covariates on Events", 30, 140, 100, 16},
            {ControlKind::Static, V::IDC_VIEWS_BOX, "", 150, 50, 120, 128, cs::kHidden},
            {ControlKind::Static, V::IDC_VIEWS_CAPTION, "Views", 160, 54, 100, 12, cs::kHidden},
            {ControlKind::Button, V::IDC_INSPECTIONS, "Inspections", 160, 72, 100, 16},
            {ControlKind::Button, V::IDC_EVENTS, "Events", 160, 96, 100, 16},
            {ControlKind::Button, V::IDC_CROSS_GRAPHS, "Cross Graphs", 160, 120, 100, 16},
            {ControlKind::Button, V::IDC_COMMAND, "TALVO Command/Script", 160, 144, 100, 16},
            {ControlKind::Button, V::IDC_DATA_PREPARATION_STEP, "Data Preparation for Modeling", 80, 205, 130, 16},
        }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CSCHPreproccesing::CSCHPreproccesing() : CSchemeGeneral(IDD) {
  // The data-preparation step is handled by the base class, which asks the model for its
  // data-preparation view.
  OnCommand(IDC_DATA_PREPARATION_STEP, [this] { OnDataprep(); });
  for (const unsigned id : std::initializer_list<unsigned>{IDC_COVARIATE_DESCRIPTIONS, IDC_EVENT_DESCRIPTIONS, IDC_COVARIATES_ON_EVENTS,
                            IDC_INSPECTIONS, IDC_EVENTS, IDC_CROSS_GRAPHS, IDC_COMMAND})
    OnCommand(id, [] {});
}

void CSCHPreproccesing::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  // The frame is painted first and the two group boxes on top of it; the button shadows follow, so
  // they lie over the boxes.
  Box(IDC_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_TABLES_BOX, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_VIEWS_BOX, Palette::kGroupTop, Palette::kGroupBottom);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_COVARIATE_DESCRIPTIONS, IDC_EVENT_DESCRIPTIONS, IDC_COVARIATES_ON_EVENTS,
                            IDC_INSPECTIONS, IDC_EVENTS, IDC_CROSS_GRAPHS, IDC_COMMAND, IDC_DATA_PREPARATION_STEP})
    ButtonShadow(id);
  // The frame's bottom (28 + 160 = 188) is above the button's top (205), so Line draws a vertical
  // arrow. Its x is the middle of the overlap of their horizontal spans: (min(280, 210) + max(10,
  // 80)) / 2 = 145, in template units before they are mapped to pixels.
  Arrow(IDC_FRAME, IDC_DATA_PREPARATION_STEP, Palette::kFlow, kLineWidth);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  // The page title and both group captions are drawn medium-sized in the highlight colour;
  // "Procedures" above them is large, in the title colour.
  for (const unsigned id : std::initializer_list<unsigned>{IDC_TITLE, IDC_VIEWS_CAPTION, IDC_TABLES_CAPTION})
    Caption(id, kCaptionMedium, Palette::kHighlight);
  EndDraw();
}
