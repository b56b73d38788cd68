/*
 * Registers the "Data Setup" dialog template and implements its scheme view on top of
 * CSchemeGeneral. The constructor wires the buttons to commands. OnDraw uses the base class's
 * drawing helpers, which work only between BeginDraw and EndDraw.
 */
#include "corelib/views/CSCHDBSetup.h"

#include <initializer_list>
#include "corelib/views/TALVOModel.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CSCHDBSetup;

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB data setup scheme";
    // The caption and frame are hidden statics; OnDraw uses their rectangles and text to paint the
    // heading and the framed area.
    m.dialogs[V::IDD] = {"Data Setup", 250, 200, ui::ds::kChild, "MS Sans Serif", 8,
                         {
                             {ControlKind::Static, V::IDC_CAPTION, "Data Setup", 20, 8, 210, 16, cs::kHidden},
                             {ControlKind::Static, V::IDC_SETUP_FRAME, "", 10, 30, 230, 160, cs::kHidden},
                             {ControlKind::Button, V::IDC_ATTACH_INPUT_DB, "Attach To Input DB", 25, 45, 85, 16},
                             {ControlKind::Button, V::IDC_USE_LOCAL_TABLES, "Use Local Tables", 140, 45, 85, 16},
                             {ControlKind::Button, V::IDC_PREPROCESSING, "Preprocessing", 82, 100, 85, 16},
                             {ControlKind::Button, V::IDC_SETUP_MODELING, "Modeling", 82, 155, 85, 16},
                         }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

// "Modeling" uses the base handler, which opens a view only once a table is selected. The two
// data-source buttons get empty handlers, so they still count as handled ids.
CSCHDBSetup::CSCHDBSetup() : CSchemeGeneral(IDD) {
  OnCommand(IDC_PREPROCESSING, [this] { OnPreprocessing(); });
  OnCommand(IDC_SETUP_MODELING, [this] { OnModelling(); });
  OnCommand(IDC_ATTACH_INPUT_DB, [] {});
  OnCommand(IDC_USE_LOCAL_TABLES, [] {});
}

void CSCHDBSetup::OnPreprocessing() {
  // The model is taken from the document again before the preprocessing view is requested, because
  // the document may have changed since the last refresh.
  RefreshModel();
  if (TALVOModel* model = GetTalvoModel()) model->GetPreprocessingView();
}

void CSCHDBSetup::OnDraw(draw::DC* dc) {
  // The drawing order is: background (in BeginDraw), frame, button shadows, the arrows from both
  // data sources into Preprocessing and on to Modeling, and the caption last, so it sits on top.
  // EndDraw then frees the drawer and updates the title and buttons.
  BeginDraw(dc);
  Box(IDC_SETUP_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_ATTACH_INPUT_DB, IDC_USE_LOCAL_TABLES, IDC_PREPROCESSING, IDC_SETUP_MODELING})
    ButtonShadow(id);
  Arrow(IDC_ATTACH_INPUT_DB, IDC_PREPROCESSING, Palette::kFlow, kLineWidth);
  Arrow(IDC_USE_LOCAL_TABLES, IDC_PREPROCESSING, Palette::kFlow, kLineWidth);
  Arrow(IDC_PREPROCESSING, IDC_SETUP_MODELING, Palette::kFlow, kLineWidth);
  Caption(IDC_CAPTION, kCaptionLarge, Palette::kTitle);
  EndDraw();
}
