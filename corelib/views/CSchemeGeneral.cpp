/*
 * Base form view for the scheme diagrams. It registers the modelling template and wires the shared
 * commands. Before each command, paint, update or focus change it re-reads m_model and m_statModel
 * from the document. Buttons are enabled from the model's state, and every button is disabled
 * while the model has a modeless dialog open. Painting runs BeginDraw, then the helpers, then
 * EndDraw; the helpers turn control ids into scroll-adjusted rectangles and draw only while the
 * SchemeDrawer exists. The command handlers ask the TALVOModel to open its views.
 */
#include "corelib/views/CSchemeGeneral.h"

#include <QFocusEvent>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CorelibResources.h"
#include "corelib/views/SchemeDrawer.h"
#include "corelib/views/TALVOModel.h"
#include "platform/draw/DC.h"
#include "platform/draw/Font.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using S = CSchemeGeneral;

ui::DialogTemplate ModellingTemplate() {
  // The frame and captions are hidden statics that only supply rectangles and text for OnDraw; the
  // five buttons run from top to bottom in the order the arrows join them.
  ui::DialogTemplate t{"", 260, 250, ui::ds::kChild, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Frame, S::IDC_FRAME, "", 40, 36, 180, 200, cs::kHidden},
      {ControlKind::Static, S::IDC_PROCEDURES, "Procedures", 10, 4, 240, 20, cs::kHidden | cs::kCenter},
      {ControlKind::Static, S::IDC_MODELING_CAPTION, "Modeling", 50, 40, 160, 14, cs::kHidden | cs::kCenter},
      {ControlKind::Button, S::IDC_DATA_PREPARATION, "Data &Preparation", 70, 62, 120, 18},
      {ControlKind::Button, S::IDC_WEIBULL_PHM, "&Weibull PHM", 70, 98, 120, 18},
      {ControlKind::Button, S::IDC_TRANSITION_MODEL, "&Transition Probability Model", 70, 134, 120, 18},
      {ControlKind::Button, S::IDC_DECISION_MODEL, "Decision &Model", 70, 170, 120, 18},
      {ControlKind::Button, S::IDC_DECISIONS, "&Decisions", 70, 206, 120, 18},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB modelling scheme";
    // The template is registered under CSVWModellingCovar's IDD, and that class's constructor
    // (below) passes the same id.
    m.dialogs[CSVWModellingCovar::IDD] = ModellingTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// Model types 1 to 6 are accepted; OnInitialUpdate stops with a message on any other value.
bool KnownModelType(unsigned char type) { return type >= 1 && type <= 6; }

// A process-wide opener, null until SetSurvivalDisplayOpener sets it. While it is null,
// OpenSurvivalDisplay does nothing, and the transition button can be enabled only through the
// covariate branch.
CSchemeGeneral::SurvivalDisplayOpener g_survivalDisplay = nullptr;

}  // namespace

CSchemeGeneral::CSchemeGeneral(unsigned templateId) : ui::FormView(templateId) {
  OnCommand(IDC_DATA_PREPARATION, [this] { OnDataprep(); });
  OnCommand(IDC_MODELING, [this] { OnModelling(); });
  OnCommand(IDC_WEIBULL_PHM, [this] { OnWPHM(); });
  OnCommand(IDC_TRANSITION_MODEL, [this] { OnTranProbModelling(); });
  OnCommand(IDC_DECISION_MODEL, [this] { OnDecModelling(); });
  OnCommand(ID_WINDOW_MOVE_LEFT, [this] { OnWindowMoveLeft(); });
  OnCommand(ID_WINDOW_MOVE_RIGHT, [this] { OnWindowMoveRight(); });
  OnCommand(ID_SET_DEFAULT_SUBMODEL, [this] { OnSetDefault(); });
  OnCommand(IDC_DECISIONS, [this] { OnDecisions(); });
  OnCommand(ID_SAMPLE_DECISIONS, [this] { OnSampleDecisions(); });
  // Handlers are registered whether or not a given template has the button. EnableButton requires
  // a handler, so an id without one, such as IDC_ENTRY_DECISION here, stays disabled unless a
  // subclass registers a handler.
  OnCommand(ID_COMPARATIVE_REPORT, [this] { OnCompReport(); });
  // A scheme has one window only.
  OnUpdateCommand(ui::ID_WINDOW_NEW, [](ui::CmdUI& cmdUI) { cmdUI.Enable(false); });
}

CSchemeGeneral::~CSchemeGeneral() {
  // The view owns the drawer, which is normally already null after EndDraw.
  delete m_drawer;
}

void CSchemeGeneral::RefreshModel() {
  // The cast gives null when the document is not a TALVOModel, and the stat model is then null as
  // well.
  m_model = dynamic_cast<TALVOModel*>(GetDocument());
  m_statModel = m_model ? m_model->GetStatModel() : nullptr;
}

void CSchemeGeneral::UpdateFrameTitle() {
  ui::ChildFrame* frame = GetParentFrame();
  if (!frame) return;
  std::string title = SchemeTitle();
  // For example, scheme "Data Setup" with model title "Pump" gives "Data Setup - Pump"; an empty
  // model title leaves just "Data Setup".
  if (m_model && !m_model->GetTitle().empty()) title += " - " + m_model->GetTitle();
  // The add-to-title flag is handled once: it is cleared, the window number is reset to 0 and the
  // model's frame counts are updated.
  if (frame->GetAddToTitle()) {
    frame->SetAddToTitle(false);
    frame->SetWindowNumber(0);
    if (m_model) m_model->UpdateFrameCounts();
  }
  // This runs on every paint through EndDraw, so the frame text is set only when it differs.
  if (frame->GetWindowText() != title) frame->SetWindowText(title);
}

bool CSchemeGeneral::DialogOpen() const { return m_model && m_model->GetModelessDialog(); }

void CSchemeGeneral::PostDialogActive() {
  // The message is posted rather than sent, so it is handled after the current event; nothing is
  // posted while no dialog is open.
  if (DialogOpen()) ui::PostWindowMessage(this, DialogActiveMessage());
}

void CSchemeGeneral::SetCaption(unsigned id, const std::string& text) {
  // Only a change: the texts are set again on every paint.
  QWidget* control = GetDlgItem(id);
  if (control && ui::GetWindowText(control) != text) ui::SetWindowText(control, text);
}

void CSchemeGeneral::OnInitialUpdate() {
  RefreshModel();
  // Only templates that have the modelling caption get their captions adjusted to the model type.
  if (m_model && GetDlgItem(IDC_MODELING_CAPTION)) {
    const unsigned char type = m_model->GetModelType();
    if (!KnownModelType(type)) {
      // On an unknown type the method returns before the base OnInitialUpdate and the title
      // update. Type 2 with the covariates flag set matches no branch and keeps the template's
      // texts; types 4 to 6 show "Modeling (MDI)".
      sys::MessageBox("Unknown model type found.(2)", sys::MB_OK);
      return;
    }
    if (type == 1) {
      SetCaption(IDC_WEIBULL_PHM, "&Simple Weibull Model");
      SetCaption(IDC_TRANSITION_MODEL, "Conditional Reliabili&ty");
    } else if (type == 2 && !m_model->GetCovariatesFlag()) {
      SetCaption(IDC_WEIBULL_PHM, "Weibull PHM (Without Covariates)");
      SetCaption(IDC_TRANSITION_MODEL, "Conditional Reliabili&ty");
    } else if (type == 3) {
      SetCaption(IDC_MODELING_CAPTION, "Modeling (MD)");
    } else if (type >= 4) {
      SetCaption(IDC_MODELING_CAPTION, "Modeling (MDI)");
    }
  }
  ui::FormView::OnInitialUpdate();
  UpdateFrameTitle();
}

void CSchemeGeneral::OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) {
  ui::FormView::OnUpdate(sender, hint, hintObject);
  RefreshModel();
  UpdateFrameTitle();
  EnableButtons();
}

void CSchemeGeneral::EnableButton(unsigned id, bool enable) {
  QWidget* control = GetDlgItem(id);
  if (!control) return;
  // A button is enabled only if the caller asks for it, no modeless dialog is open and the id has
  // a handler; for example, enable = true with a dialog open still disables it.
  control->setEnabled(enable && !DialogOpen() && HasCommandHandler(id));
}

void CSchemeGeneral::EnableButtons() {
  const StatModel* stat = m_statModel;
  // With no stat model, all three flags are false and only Data Preparation can be enabled.
  const bool tableSelected = stat && stat->TableSelected();
  const bool canOptimize = stat && stat->CanOptimizeDecision();
  const bool estimated = stat && stat->ParametersEstimated();
  const unsigned char type = m_model ? m_model->GetModelType() : 0;
  const OptModel* decision = m_model ? m_model->GetOptModel() : nullptr;

  EnableButton(IDC_DATA_PREPARATION, true);
  EnableButton(IDC_MODELING, tableSelected);
  EnableButton(IDC_WEIBULL_PHM, tableSelected);
  // The type is above 1 only when m_model exists (it is 0 otherwise), so the m_model dereference
  // in the else branch is reached only with a model. For example, type 1 with canOptimize and an
  // opener installed enables the button; without an opener it stays disabled. This matches
  // OnTranProbModelling, which opens the TP view only for type > 1 with covariates.
  if (type > 1 && stat && stat->NCov() > 0)
    EnableButton(IDC_TRANSITION_MODEL, estimated);
  else
    // Without covariates the button opens the conditional-reliability display.
    EnableButton(IDC_TRANSITION_MODEL,
                 canOptimize && ((type > 1 && m_model->GetCovariatesFlag()) || SurvivalDisplayInstalled()));
  EnableButton(IDC_DECISION_MODEL, canOptimize);
  const bool decisions = canOptimize && estimated && Optimized(decision);
  EnableButton(IDC_DECISIONS, decisions);
  EnableButton(IDC_ENTRY_DECISION, decisions);
  // After enabling, the active-dialog message is posted if a tool dialog is open.
  PostDialogActive();
}

void CSchemeGeneral::BeginDraw(draw::DC* dc) {
  RefreshModel();
  // Any previous drawer is deleted first, so a BeginDraw that was never followed by EndDraw does
  // not leak one. The background gradient covers the whole scrolled size, not only the visible
  // part.
  delete m_drawer;
  m_drawer = new SchemeDrawer(dc);
  const draw::Size total = GetTotalSize();
  m_drawer->Rectangle(draw::Rect(0, 0, total.cx, total.cy), Palette::kBackgroundTop, Palette::kBackgroundBottom,
                      kShadow, kShadowWidth, kBoxSteps);
}

void CSchemeGeneral::EndDraw() {
  delete m_drawer;
  // Resetting to null makes the drawing helpers do nothing outside a paint.
  m_drawer = nullptr;
  UpdateFrameTitle();
  EnableButtons();
}

void CSchemeGeneral::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  Box(IDC_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  Caption(IDC_MODELING_CAPTION, kCaptionMedium, Palette::kTitle);
  for (unsigned id : {IDC_DATA_PREPARATION, IDC_WEIBULL_PHM, IDC_TRANSITION_MODEL, IDC_DECISION_MODEL, IDC_DECISIONS})
    ButtonShadow(id);
  Arrow(IDC_DATA_PREPARATION, IDC_WEIBULL_PHM, Palette::kFlow, kLineWidth);
  Arrow(IDC_WEIBULL_PHM, IDC_TRANSITION_MODEL, Palette::kFlow, kLineWidth);
  Arrow(IDC_TRANSITION_MODEL, IDC_DECISION_MODEL, Palette::kFlow, kLineWidth);
  Arrow(IDC_DECISION_MODEL, IDC_DECISIONS, Palette::kFlow, kLineWidth);
  // EndDraw's enable pass posts the focus message when a tool dialog is open.
  EndDraw();
}

// --- Geometry ---

void CSchemeGeneral::MoveScroll(draw::Rect& r) const {
  // Control rectangles are client-relative, so the scroll offset is added. A control at (70, 62)
  // with the view scrolled by (0, 40) becomes (70, 102).
  const QPoint scroll = GetDeviceScrollPosition();
  if (scroll.x() == 0 && scroll.y() == 0) return;
  r = draw::Rect(r.left + scroll.x(), r.top + scroll.y(), r.right + scroll.x(), r.bottom + scroll.y());
}

bool CSchemeGeneral::ControlRect(unsigned id, draw::Rect& r) const {
  // A missing control returns false, so helpers skip ids the current template does not have.
  if (!GetDlgItem(id)) return false;
  const QRect client = GetControlRect(id);
  r = draw::Rect(client.left(), client.top(), client.left() + client.width(), client.top() + client.height());
  MoveScroll(r);
  return true;
}

void CSchemeGeneral::Rectangle(unsigned id, draw::COLORREF top, draw::COLORREF bottom, draw::COLORREF shadow,
                               int shadowWidth) {
  draw::Rect r;
  if (!m_drawer || !ControlRect(id, r)) return;
  m_drawer->Rectangle(r, top, bottom, shadow, shadowWidth, kBoxSteps);
}

void CSchemeGeneral::Oval(unsigned id, draw::COLORREF fill, draw::COLORREF text, draw::COLORREF shadow,
                          int shadowOffset) {
  draw::Rect r;
  if (!m_drawer || !ControlRect(id, r)) return;
  m_drawer->Oval(r, ui::GetWindowText(GetDlgItem(id)), fill, text, shadow, shadowOffset);
}

void CSchemeGeneral::Text(unsigned id, int style, draw::COLORREF color, draw::DC* dc, long format) {
  draw::Rect r;
  if (!dc || !ControlRect(id, r)) return;
  const std::string text = ui::GetWindowText(GetDlgItem(id));
  const int height = r.bottom - r.top;
  int fontHeight = 0;
  // The font height follows the control's height: for a 20-pixel control, large gives 20, medium
  // 15 and small 10. Other styles keep the DC's current font.
  switch (style) {
    case kCaptionLarge: fontHeight = height; break;
    case kCaptionMedium: fontHeight = height * 3 / 4; break;
    case kCaptionSmall: fontHeight = height / 2; break;
    default: break;
  }
  // The DC state is restored before the font is destroyed at the end of scope, so a deleted font
  // never stays selected.
  const int saved = dc->SaveDC();
  std::unique_ptr<draw::Font> font;
  if (fontHeight != 0) {
    font = std::make_unique<draw::Font>(fontHeight, 0, 0, 0, draw::FW_BOLD, style == kCaptionLarge, false, false,
                                        draw::ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc->SelectObject(font.get());
  }
  // A temporary drawer lets Text work with any DC, even outside BeginDraw and EndDraw.
  SchemeDrawer(dc).Text(r, text, color, format);
  dc->RestoreDC(saved);
}

void CSchemeGeneral::Line(unsigned from, unsigned to, draw::COLORREF color, int startStyle, int endStyle,
                          int width) {
  draw::Rect r1, r2;
  if (!m_drawer || !ControlRect(from, r1) || !ControlRect(to, r2)) return;
  int x1, y1, x2, y2;
  // Boxes that do not overlap vertically get a vertical line at the middle of their shared
  // horizontal span. For example, (70,62,190,80) to (70,98,190,116) gives x = (190 + 70) / 2 =
  // 130, from y 80 to 98. Otherwise the line is horizontal at the middle of the first box's
  // height.
  if (r1.bottom < r2.top || r2.bottom < r1.top) {
    x1 = x2 = (std::min(r1.right, r2.right) + std::max(r1.left, r2.left)) / 2;
    if (r1.bottom < r2.top) {
      y1 = r1.bottom;
      y2 = r2.top;
    } else {
      y1 = r1.top;
      y2 = r2.bottom;
    }
  } else {
    y1 = y2 = (r1.top + r1.bottom) / 2;
    if (r1.right < r2.left) {
      x1 = r1.right;
      x2 = r2.left;
    } else {
      x1 = r1.left;
      x2 = r2.right;
    }
  }
  m_drawer->Line(x1, y1, x2, y2, startStyle, endStyle, width, color);
}

void CSchemeGeneral::Arrow(unsigned from, unsigned to, draw::COLORREF color, int width) {
  // The start and end style arguments place the head: Arrow puts it at the end, DoubleArrow at
  // both ends, BackArrow at the start.
  Line(from, to, color, 0, SchemeDrawer::kArrowHead, width);
}

void CSchemeGeneral::DoubleArrow(unsigned from, unsigned to, draw::COLORREF color, int width) {
  Line(from, to, color, SchemeDrawer::kArrowHead, SchemeDrawer::kArrowHead, width);
}

void CSchemeGeneral::BackArrow(unsigned from, unsigned to, draw::COLORREF color, int width) {
  Line(from, to, color, SchemeDrawer::kArrowHead, 0, width);
}

// The top, bottom and shadow all use the shadow colour, giving a flat block behind the button.
void CSchemeGeneral::ButtonShadow(unsigned id) { Rectangle(id, kShadow, kShadow, kShadow, kShadowWidth); }

void CSchemeGeneral::Box(unsigned id, draw::COLORREF top, draw::COLORREF bottom) {
  Rectangle(id, top, bottom, kShadow, kShadowWidth);
}

void CSchemeGeneral::StepOval(unsigned id, bool completed) {
  // A completed step uses highlight fill with flow-coloured text; a pending step uses the pending
  // fill with dark text.
  if (completed)
    Oval(id, Palette::kHighlight, Palette::kFlow, kShadow, kShadowWidth);
  else
    Oval(id, Palette::kPending, Palette::kDark, kShadow, kShadowWidth);
}

void CSchemeGeneral::Caption(unsigned id, int style, draw::COLORREF color) {
  // The DC comes from the drawer, so outside a paint Text receives null and draws nothing.
  Text(id, style, color, m_drawer ? m_drawer->GetDC() : nullptr, draw::DT_VCENTER);
}

void CSchemeGeneral::FlowLine(unsigned from, unsigned to, draw::COLORREF color, int startStyle, int endStyle) {
  Line(from, to, color, startStyle, endStyle, kLineWidth);
}

// --- Commands ---

void CSchemeGeneral::OnDataprep() {
  RefreshModel();
  if (m_model) m_model->GetDataPreparationView();
}

void CSchemeGeneral::OnModelling() {
  RefreshModel();
  // The statistics view opens only once a table is selected, the same condition that enables the
  // button.
  if (m_model && m_statModel && m_statModel->TableSelected()) m_model->GetStatPHMView();
}

void CSchemeGeneral::OnWPHM() {
  RefreshModel();
  if (!m_model) return;
  // Types below 2 get the parameter-estimation view without covariates; all other types get the
  // Weibull PHM view.
  if (m_model->GetModelType() < 2)
    m_model->GetEstimateParamNoCovarView();
  else
    m_model->GetWPHMView();
}

void CSchemeGeneral::OnTranProbModelling() {
  RefreshModel();
  if (!m_model) return;
  // The TP view needs type > 1 and covariates; otherwise the installed survival-display opener, if
  // any, is used.
  if (m_model->GetModelType() > 1 && m_model->GetCovariatesFlag())
    m_model->GetTPView();
  else
    OpenSurvivalDisplay();
}

void CSchemeGeneral::OnDecModelling() {
  RefreshModel();
  if (!m_model) return;
  // The decision-model view is chosen by type the same way as in OnWPHM.
  if (m_model->GetModelType() < 2)
    m_model->GetDecModNoCovarView();
  else
    m_model->GetDecModView();
}

void CSchemeGeneral::SetSurvivalDisplayOpener(SurvivalDisplayOpener opener) { g_survivalDisplay = opener; }

bool CSchemeGeneral::SurvivalDisplayInstalled() { return g_survivalDisplay != nullptr; }

void CSchemeGeneral::OpenSurvivalDisplay() {
  if (g_survivalDisplay) g_survivalDisplay(*this);
}

// The frame is placed in the left third of the client area at full height; OnWindowMoveRight fills
// the remaining two thirds.
void CSchemeGeneral::OnWindowMoveLeft() { GetDataLayerUi().PlaceFrameInClient(GetParentFrame(), 0, 0, 0.33333, 1); }

void CSchemeGeneral::OnWindowMoveRight() { GetDataLayerUi().PlaceFrameInClient(GetParentFrame(), 0.33333, 0, 1, 1); }

void CSchemeGeneral::OnSetDefault() {
  RefreshModel();
  // The current state is saved through the model's Save with argument 1.
  if (m_model) m_model->Save(1);
}

void CSchemeGeneral::focusInEvent(QFocusEvent* event) {
  ui::FormView::focusInEvent(event);
  RefreshModel();
  // Regaining focus re-reads the model and re-posts the active-dialog message, so an open tool
  // dialog gets the message again.
  PostDialogActive();
}

// Uses the modelling template registered above, and the base class's default OnDraw and
// EnableButtons.
CSVWModellingCovar::CSVWModellingCovar() : CSchemeGeneral(IDD) {}
