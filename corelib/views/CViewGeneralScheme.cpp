/*
 * Registers the overview scheme's dialog template in a resource module and draws its three buttons
 * as a flow. OnDraw shadows each button, paints the large title caption, then draws arrows from
 * data preparation to modelling and from modelling to decisions, all between BeginDraw and
 * EndDraw.
 */
#include <initializer_list>

#include "corelib/views/CViewGeneralScheme.h"

#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
using S = CSchemeGeneral;

ui::DialogTemplate OverviewTemplate() {
  // A child dialog of 200 by 170 units; the title static is hidden, and OnDraw paints its caption
  // itself.
  ui::DialogTemplate t{"", 200, 170, ui::ds::kChild, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, S::IDC_PROCEDURES, "Procedures", 10, 6, 180, 20, ui::cs::kHidden | ui::cs::kCenter},
      {ControlKind::Button, S::IDC_DATA_PREPARATION, "Data Preparation", 50, 40, 100, 18},
      {ControlKind::Button, S::IDC_MODELING, "Modeling", 50, 85, 100, 18},
      {ControlKind::Button, S::IDC_DECISIONS, "Decisions", 50, 130, 100, 18},
  };
  return t;
}

const ui::ResourceModule& Module() {
  // The lambda runs once, on the first call, and the module lives for the rest of the program, so
  // the registration below always refers to a live object.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB overview scheme";
    m.dialogs[CViewGeneralScheme::IDD] = OverviewTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CViewGeneralScheme::CViewGeneralScheme() : CSchemeGeneral(IDD) {}

void CViewGeneralScheme::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  for (unsigned id : std::initializer_list<unsigned>{IDC_DATA_PREPARATION, IDC_MODELING, IDC_DECISIONS}) ButtonShadow(id);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  Arrow(IDC_DATA_PREPARATION, IDC_MODELING, Palette::kFlow, kLineWidth);
  Arrow(IDC_MODELING, IDC_DECISIONS, Palette::kFlow, kLineWidth);
  EndDraw();
}
