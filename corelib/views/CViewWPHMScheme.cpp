/*
 * Builds two estimation-scheme dialog templates, one for the model with covariates and one for the
 * simple Weibull model, each from a shared control list plus its own controls, and registers both
 * in one module. CViewWPHMScheme maps covariate selection, details, four residual graphs, the
 * residual summary and the derived-covariate menu to handlers on the document's statistical model.
 * CSVWParamEstimationNoCovar inherits those mappings and adds shape and scale estimation and its
 * own decision-model command. Estimation calls Optimize and then checks the estimates. On a
 * failure, Reject shows a message and clears the estimated flag; on success the decision model is
 * re-initialised and the details report is shown.
 */
#include <initializer_list>

#include "corelib/views/CViewWPHMScheme.h"

#include <QShowEvent>

#include "corelib/data/HyperIndex.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDGSWModVar.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/EstimateChecks.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/ParameterMessages.h"
#include "corelib/views/SchemeDrawer.h"
#include "corelib/views/TALVOModel.h"
#include "platform/draw/Font.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/PopupMenu.h"
#include "plotlib/Vis2Tools.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using W = CViewWPHMScheme;
using N = CSVWParamEstimationNoCovar;
using S = CSchemeGeneral;

// The style for controls that only give positions to the drawing code: frames, captions, ovals and
// anchors.
constexpr unsigned kAnchor = cs::kHidden;

// The parts of the two templates that are the same: titles, frames, the
// parameters panel with the reports and the residual panel.
std::vector<ui::ControlTemplate> SharedControls(const char* scheme, const char* oval) {
  // The two arguments fill the scheme caption and the model oval; each template appends its own
  // controls after this list.
  return {
      {ControlKind::Static, S::IDC_PROCEDURES, "Procedures", 10, 4, 330, 18, kAnchor | cs::kCenter},
      {ControlKind::Frame, W::IDC_OUTER_FRAME, "", 5, 24, 340, 300, kAnchor},
      {ControlKind::Static, S::IDC_MODELING_CAPTION, "Modeling", 12, 28, 150, 14, kAnchor},
      {ControlKind::Static, W::IDC_SCHEME_CAPTION, scheme, 12, 42, 150, 12, kAnchor},
      {ControlKind::Frame, S::IDC_FRAME, "", 12, 58, 326, 258, kAnchor},
      {ControlKind::Button, S::IDC_DATA_PREPARATION, "Data &Preparation", 20, 64, 110, 16},
      {ControlKind::Static, W::IDC_WORKING_DATA, "Working Data", 30, 92, 90, 14, kAnchor},
      {ControlKind::Static, W::IDC_MODEL_OVAL, oval, 30, 152, 90, 14, kAnchor},
      {ControlKind::Frame, W::IDC_PARAMETERS_PANEL, "", 140, 140, 190, 72, kAnchor},
      {ControlKind::Static, W::IDC_PARAMETERS_CAPTION, "Parameters", 145, 142, 100, 11, kAnchor},
      {ControlKind::Edit, W::IDC_PARAMETERS, "", 145, 155, 180, 34,
       cs::kBorder | cs::kMultiLine | cs::kReadOnly | cs::kVScroll},
      {ControlKind::Button, W::IDC_DETAILS, "Det&ails", 145, 193, 80, 14},
      {ControlKind::Button, W::IDC_COMPARATIVE_REPORT, "Comparat&ive Report", 235, 193, 90, 14},
      {ControlKind::Frame, W::IDC_RESIDUAL_PANEL, "", 140, 224, 190, 86, kAnchor},
      {ControlKind::Static, W::IDC_RESIDUAL_CAPTION, "Residual Analysis", 145, 226, 120, 11, kAnchor},
      {ControlKind::Button, W::IDC_RESIDUALS_IN_ORDER, "In &Order of Appearance", 145, 240, 88, 14},
      {ControlKind::Button, W::IDC_RESIDUALS_AGAINST_EXP, "&Residuals Against Exp", 237, 240, 88, 14},
      {ControlKind::Button, W::IDC_RESIDUALS_TRANSFORMED, "Trans&formed Residuals", 145, 258, 88, 14},
      {ControlKind::Button, W::IDC_RESIDUALS_STABILIZED, "&Variance Stabilized", 237, 258, 88, 14},
      {ControlKind::Button, W::IDC_RESIDUAL_SUMMARY, "&Summary Report", 145, 276, 88, 14},
      {ControlKind::Button, S::IDC_DECISION_MODEL, "Decision &Model", 20, 230, 110, 16},
      {ControlKind::Button, S::IDC_DECISIONS, "&Decisions", 20, 270, 110, 16},
  };
}

ui::DialogTemplate WPHMTemplate() {
  // A child dialog of 350 by 330 units; the covariate controls and the transition-model button are
  // appended after the shared list.
  ui::DialogTemplate t{"", 350, 330, ui::ds::kChild, "MS Sans Serif", 8, SharedControls("Weibull PHM", "Weibull PHM")};
  const std::vector<ui::ControlTemplate> own = {
      {ControlKind::Button, W::IDC_SELECT_COVARIATES, "Select &Covariates", 20, 120, 110, 16},
      {ControlKind::Static, W::IDC_DERIVED_ANCHOR, "", 150, 126, 4, 4, kAnchor},
      {ControlKind::Button, W::IDC_DERIVED_COVARIATES, "Add D&erived Covariates", 180, 120, 110, 16},
      {ControlKind::Static, W::IDC_REPORT_ANCHOR, "", 333, 198, 4, 4, kAnchor},
      {ControlKind::Button, S::IDC_TRANSITION_MODEL, "&Transition Probability Model", 20, 190, 110, 16},
  };
  t.controls.insert(t.controls.end(), own.begin(), own.end());
  return t;
}

ui::DialogTemplate NoCovarTemplate() {
  // Places IDC_REPORT_ANCHOR below the estimate buttons, where the flow to the model oval starts.
  // IDC_REPORT_LINK takes the spot the covariate template uses for its report anchor, beside the
  // comparative-report button.
  ui::DialogTemplate t{"", 350, 330, ui::ds::kChild, "MS Sans Serif", 8,
                       SharedControls("Simple Weibull Model", "Weibull Model")};
  const std::vector<ui::ControlTemplate> own = {
      {ControlKind::Button, N::IDC_ESTIMATE_SHAPE_SCALE, "&Estimate Shape, Scale", 12, 116, 80, 16},
      {ControlKind::Button, N::IDC_SHAPE_ONE, "Set S&hape=1, Estimate Scale", 100, 116, 110, 16},
      {ControlKind::Static, W::IDC_REPORT_ANCHOR, "", 58, 138, 4, 4, kAnchor},
      {ControlKind::Static, N::IDC_REPORT_LINK, "", 333, 198, 4, 4, kAnchor},
      {ControlKind::Button, N::IDC_CONDITIONAL_RELIABILITY, "Conditional Reliabili&ty", 20, 190, 110, 16},
  };
  t.controls.insert(t.controls.end(), own.begin(), own.end());
  return t;
}

const ui::ResourceModule& Module() {
  // Built once on first use; both dialog ids map into the same module.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB estimation schemes";
    m.dialogs[W::IDD] = WPHMTemplate();
    m.dialogs[N::IDD] = NoCovarTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// The size passed to GraphResiduals for each of the four residual graphs.
constexpr draw::Size kResidualGraphSize{5000, 3500};

}  // namespace

CViewWPHMScheme::CViewWPHMScheme() : CViewWPHMScheme(IDD) {}

// The delegating constructor lets the simple Weibull scheme supply its own template id while
// keeping the same command map. The face is mapped through MapFace at size 8 and applied to the
// parameters box in showEvent.
CViewWPHMScheme::CViewWPHMScheme(unsigned templateId)
    : CSchemeGeneral(templateId), m_font(QString::fromStdString(draw::MapFace("MS Sans Serif")), 8) {
  MapCommands();
}

void CViewWPHMScheme::MapCommands() {
  OnCommand(IDC_SELECT_COVARIATES, [this] { OnSelectCovariates(); });
  OnCommand(IDC_DETAILS, [this] { OnDetails(); });
  // Kind runs from 1 to 4 and is added to IDC_RESIDUALS_IN_ORDER, so this relies on the four
  // residual button ids being consecutive. Each lambda captures its own kind, which chooses the
  // graph.
  for (int kind = 1; kind <= 4; ++kind)
    OnCommand(IDC_RESIDUALS_IN_ORDER + static_cast<unsigned>(kind - 1), [this, kind] { OnResidualGraph(kind); });
  OnCommand(IDC_RESIDUAL_SUMMARY, [this] { OnResidualSummary(); });
  OnCommand(IDC_DERIVED_COVARIATES, [this] { OnDerivedCovariates(); });
}

void CViewWPHMScheme::showEvent(QShowEvent* event) {
  // The font is applied on each show, before the base handler runs; if the control is missing, it
  // is skipped.
  if (QWidget* text = GetDlgItem(IDC_PARAMETERS)) text->setFont(m_font);
  CSchemeGeneral::showEvent(event);
}

// --- Estimation ---

void CViewWPHMScheme::OnSelectCovariates() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  // Only types 2 to 6 pass; any other type gets a message and no selection or estimation.
  const unsigned char type = model->GetModelType();
  if (type < 2 || type > 6) {
    sys::MessageBox("Unknown model type found.(3)", sys::MB_OK);
    return;
  }
  // Type 3 goes through SelectVariables4IncompRec, which is given this scheme. For the other
  // types, estimation runs only when SelectVariables returns true.
  if (type == 3)
    stat->SelectVariables4IncompRec(this);
  else if (stat->SelectVariables())
    EstimateParameters();
}

void CViewWPHMScheme::Reject(const EstimateCheck& check) {
  // kPassed returns at once and leaves the estimated flag untouched. Every other failure shows a
  // message and then falls through to the reset below.
  switch (check.failure) {
    case EstimateCheck::kPassed: return;
    case EstimateCheck::kShape:
    case EstimateCheck::kScale:
    case EstimateCheck::kGamma: {
      std::unique_ptr<CParameterMessage> dialog;
      // A shape, scale or gamma failure each gets its own modal dialog carrying the check's text;
      // any other failure gets a warning box.
      if (check.failure == EstimateCheck::kShape)
        dialog = std::make_unique<CDialogBeta>(this);
      else if (check.failure == EstimateCheck::kScale)
        dialog = std::make_unique<CDialogAlpha>(this);
      else
        dialog = std::make_unique<CDialogGamma>(this);
      dialog->m_text = check.text;
      dialog->DoModal();
      break;
    }
    default: sys::MessageBox(check.text, sys::MB_OK | sys::MB_ICONWARNING); break;
  }
  // The estimated flag is set to 0 after every failure message, if a statistical model is present.
  if (StatModel* stat = GetStatModel()) stat->parametersEstimated = 0;
}

// Returns 1 after a fit that passes CheckEstimates and 0 when a model is missing, Optimize gives
// no estimates or the check fails.
int CViewWPHMScheme::EstimateParameters() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return 0;
  stat->Optimize(0);
  if (!stat->ParametersEstimated()) return 0;
  const EstimateCheck check = CheckEstimates(*stat);
  // A rejected fit still updates the views and saves, so the document keeps the cleared flag.
  if (!check.Passed()) {
    Reject(check);
    model->UpdateAllViews(nullptr);
    model->Save();
    return 0;
  }
  model->UpdateAllViews(nullptr);
  // On success the decision model is re-initialised with a default HyperIndex before the details
  // are shown. The residual table name is cleared and the document is saved last.
  model->InitializeOptModel(HyperIndex());
  OnDetails();
  stat->residualTableName.clear();
  model->Save();
  return 1;
}

// --- Reports ---

void CViewWPHMScheme::OnDetails() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  const std::string title = model->GetModSubmodName();
  // Report is called twice so that the drawing and the single page are separate objects. A null
  // first report ends the command before any view is made.
  std::unique_ptr<Vis2Tools> drawing =
      stat->Report(model->projectTitle.c_str(), title.c_str(), model->description.c_str());
  if (!drawing) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(stat->Report(model->projectTitle.c_str(), title.c_str(), model->description.c_str()));
  model->NameReportWindow(model->MakeVis2View(std::move(drawing), std::move(pages)), "Parameter Estimation");
}

void CViewWPHMScheme::OnResidualGraph(int kind) {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  // Needs residuals. KSTest runs before every graph and its report, and a null graph or report
  // ends the command without a window.
  if (!model || !stat || !stat->Residuals()) return;
  stat->KSTest();
  std::unique_ptr<Vis2Tools> graph = stat->GraphResiduals(kResidualGraphSize, kind);
  if (!graph) return;
  const std::string title = model->GetModSubmodName();
  std::unique_ptr<Vis2Tools> report =
      stat->ReportResiduals(kind, model->projectTitle.c_str(), title.c_str(), model->description.c_str());
  if (!report) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(std::move(report));
  CVis2View* view = model->MakeVis2View(std::move(graph), std::move(pages));
  if (!view) return;
  // Only the residual views are resized to their contents here.
  view->AdjustSizeToContents();
  static const char* const kinds[] = {"Residuals in Order of Appearance", "Residuals Against Exponential",
                                      "Transformed Residuals", "Variance Stabilized Residuals"};
  // The title follows kind; for example, kind 2 gives "Residuals Against Exponential". A kind
  // outside 1 to 4 falls back to "Residuals".
  model->NameReportWindow(view, kind >= 1 && kind <= 4 ? kinds[kind - 1] : "Residuals");
}

void CViewWPHMScheme::OnResidualSummary() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat || !stat->Residuals()) return;
  stat->KSTest();
  const std::string title = model->GetModSubmodName();
  // Kind 0 asks ReportResiduals for the summary. The lambda is called twice, for the drawing and
  // the page, and a null from either ends the command.
  const auto summary = [&] {
    return stat->ReportResiduals(0, model->projectTitle.c_str(), title.c_str(), model->description.c_str());
  };
  std::unique_ptr<Vis2Tools> drawing = summary();
  if (!drawing) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(summary());
  if (!pages.back()) return;
  model->NameReportWindow(model->MakeVis2View(std::move(drawing), std::move(pages)), "Residual Analysis Summary");
}

std::vector<ui::MenuItem> CViewWPHMScheme::DerivedCovariatesMenu() const {
  const StatModel* stat = GetStatModel();
  const bool covariates = stat && stat->NCov() > 0;
  // Composite Covariate is greyed when there is no statistical model or NCov is 0; Lags is never
  // greyed.
  return {ui::MenuItem::Command("&Composite Covariate", ID_COMPOSITE_COVARIATE, covariates ? 0 : ui::MenuItem::kGrayed),
          ui::MenuItem::Command("&Lags", ID_LAGS)};
}

void CViewWPHMScheme::OnDerivedCovariates() {
  RefreshModel();
  QWidget* button = GetDlgItem(IDC_DERIVED_COVARIATES);
  if (!button) return;
  // The menu opens at the button's bottom-left corner, converted to screen coordinates.
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  const unsigned command = ui::TrackPopupMenu(DerivedCovariatesMenu(), corner, nullptr, true, this);
  // A zero means the menu was dismissed. Otherwise the chosen command id is passed in the first
  // parameter of WM_ADD_DERIVED_COVARIATES to the main window.
  if (command == 0) return;
  ui::SendWindowMessage(ui::AfxGetMainWnd(), WM_ADD_DERIVED_COVARIATES, static_cast<std::intptr_t>(command), 0);
}

// --- Drawing and rules ---

void CViewWPHMScheme::DrawPanels(bool fitted) {
  // The caller passes fitted so that each scheme picks its own estimate text; the working-data
  // oval lights once a table is selected.
  const StatModel* stat = GetStatModel();
  Box(IDC_OUTER_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_FRAME, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_PARAMETERS_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  Box(IDC_RESIDUAL_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  StepOval(IDC_WORKING_DATA, stat && stat->TableSelected());
  StepOval(IDC_MODEL_OVAL, fitted);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  Caption(IDC_PARAMETERS_CAPTION, kCaptionMedium, Palette::kHighlight);
  Caption(IDC_RESIDUAL_CAPTION, kCaptionMedium, Palette::kHighlight);
  Caption(IDC_MODELING_CAPTION, kCaptionMedium, Palette::kTitle);
  Caption(IDC_SCHEME_CAPTION, kCaptionMedium, Palette::kTitle);
}

void CViewWPHMScheme::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  StatModel* stat = GetStatModel();
  // The parameters text is rewritten on every paint, with argument 0 here and 1 in the simple
  // Weibull scheme.
  if (stat) SetCaption(IDC_PARAMETERS, stat->WeibullParamsString(0));
  DrawPanels(stat && stat->ParametersEstimated());
  for (unsigned id : std::initializer_list<unsigned>{IDC_DATA_PREPARATION, IDC_TRANSITION_MODEL, IDC_DECISION_MODEL, IDC_DECISIONS}) ButtonShadow(id);
  constexpr int kHead = SchemeDrawer::kArrowHead;
  // Side links such as the derived covariates and comparative report have heads at both ends. The
  // main flow has a head only where it enters an oval or the final Decisions button.
  FlowLine(IDC_DERIVED_COVARIATES, IDC_DERIVED_ANCHOR, Palette::kHighlight, kHead, kHead);
  FlowLine(IDC_COMPARATIVE_REPORT, IDC_REPORT_ANCHOR, Palette::kLink, kHead, kHead);
  FlowLine(IDC_PARAMETERS_PANEL, IDC_RESIDUAL_PANEL, Palette::kHighlight, kHead, kHead);
  FlowLine(IDC_DATA_PREPARATION, IDC_WORKING_DATA, Palette::kFlow, 0, kHead);
  FlowLine(IDC_WORKING_DATA, IDC_MODEL_OVAL, Palette::kFlow, 0, kHead);
  FlowLine(IDC_MODEL_OVAL, IDC_TRANSITION_MODEL, Palette::kFlow, 0, 0);
  FlowLine(IDC_TRANSITION_MODEL, IDC_DECISION_MODEL, Palette::kFlow, 0, 0);
  FlowLine(IDC_DECISION_MODEL, IDC_DECISIONS, Palette::kFlow, 0, kHead);
  EndDraw();
}

void CViewWPHMScheme::EnableButtons() {
  // After the base rules, covariate selection needs a selected table, and every report and
  // residual button needs estimated parameters.
  CSchemeGeneral::EnableButtons();
  const StatModel* stat = GetStatModel();
  EnableButton(IDC_SELECT_COVARIATES, stat && stat->TableSelected());
  const bool estimated = stat && stat->ParametersEstimated();
  for (unsigned id : std::initializer_list<unsigned>{IDC_RESIDUALS_IN_ORDER, IDC_RESIDUALS_AGAINST_EXP, IDC_RESIDUALS_TRANSFORMED,
                      IDC_RESIDUALS_STABILIZED, IDC_RESIDUAL_SUMMARY, IDC_DETAILS, IDC_COMPARATIVE_REPORT})
    EnableButton(id, estimated);
}

// --- Without covariates ---

CSVWParamEstimationNoCovar::CSVWParamEstimationNoCovar() : CViewWPHMScheme(IDD) {
  // Both estimate buttons share OnEstimate. IDC_DECISION_MODEL is mapped to the document's
  // GetDecModNoCovarView, and the conditional-reliability button to OnTranProbModelling.
  OnCommand(IDC_ESTIMATE_SHAPE_SCALE, [this] { OnEstimate(false); });
  OnCommand(IDC_SHAPE_ONE, [this] { OnEstimate(true); });
  OnCommand(IDC_DECISION_MODEL, [this] {
    RefreshModel();
    if (TALVOModel* model = GetTalvoModel()) model->GetDecModNoCovarView();
  });
  OnCommand(IDC_CONDITIONAL_RELIABILITY, [this] { OnTranProbModelling(); });
}

void CSVWParamEstimationNoCovar::OnEstimate(bool shapeOne) {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  // The document is saved both before and after estimating. shapeOne fixes the shape through
  // ForceBetaOne; otherwise shapeFixed is cleared so that both shape and scale are estimated.
  model->Save();
  if (shapeOne)
    stat->ForceBetaOne();
  else
    stat->shapeFixed = 0;
  EstimateWithoutCovariates();
  model->Save();
}

void CSVWParamEstimationNoCovar::EstimateWithoutCovariates() {
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  // No null checks here: this relies on OnEstimate, its only caller shown, having already checked
  // both models.
  CDGSWModVar dialog(model, this);
  // Cancelling the submodel dialog ends the command before anything changes; on OK, the name and
  // comment are stored before estimation.
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  model->SetSubmodelName(dialog.m_submodelName.c_str(), dialog.m_comment.c_str());
  // A failed bin-table check or Define stops before Optimize.
  if (!stat->CheckBinTable() || !stat->Define(1, 0, nullptr, 0, nullptr)) return;
  stat->Optimize(0);
  if (!stat->ParametersEstimated()) return;
  // Only shape and scale are checked here. A rejected fit updates the views but does not save
  // here; OnEstimate saves afterwards.
  const EstimateCheck check = CheckShapeAndScale(*stat);
  if (!check.Passed()) {
    Reject(check);
    model->UpdateAllViews(nullptr);
    return;
  }
  // KSTest runs only when residuals exist. The model type is set to 1 if it differs, then the
  // decision model is re-initialised, the views updated and the details shown.
  if (stat->Residuals()) stat->KSTest();
  if (model->GetModelType() != 1) model->SetModelTypePHM(1);
  model->InitializeOptModel(HyperIndex());
  model->UpdateAllViews(nullptr);
  OnDetails();
}

void CSVWParamEstimationNoCovar::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  StatModel* stat = GetStatModel();
  // Argument 1 selects the simple Weibull form of the parameters text.
  if (stat) SetCaption(IDC_PARAMETERS, stat->WeibullParamsString(1));
  DrawPanels(stat && stat->ParametersEstimated());
  for (unsigned id : std::initializer_list<unsigned>{IDC_DATA_PREPARATION, IDC_CONDITIONAL_RELIABILITY, IDC_DECISION_MODEL, IDC_DECISIONS})
    ButtonShadow(id);
  constexpr int kHead = SchemeDrawer::kArrowHead;
  // The report link runs into the comparative-report button. The flow passes from the working data
  // to both estimate buttons and then from the report anchor to the model oval.
  FlowLine(IDC_REPORT_LINK, IDC_COMPARATIVE_REPORT, Palette::kLink, kHead, kHead);
  FlowLine(IDC_PARAMETERS_PANEL, IDC_RESIDUAL_PANEL, Palette::kHighlight, kHead, kHead);
  FlowLine(IDC_DATA_PREPARATION, IDC_WORKING_DATA, Palette::kFlow, 0, kHead);
  FlowLine(IDC_WORKING_DATA, IDC_ESTIMATE_SHAPE_SCALE, Palette::kFlow, 0, kHead);
  FlowLine(IDC_WORKING_DATA, IDC_SHAPE_ONE, Palette::kFlow, 0, kHead);
  FlowLine(IDC_SHAPE_ONE, IDC_ESTIMATE_SHAPE_SCALE, Palette::kFlow, 0, 0);
  FlowLine(IDC_REPORT_ANCHOR, IDC_MODEL_OVAL, Palette::kFlow, 0, kHead);
  FlowLine(IDC_MODEL_OVAL, IDC_DECISION_MODEL, Palette::kFlow, 0, 0);
  FlowLine(IDC_DECISION_MODEL, IDC_DECISIONS, Palette::kFlow, 0, kHead);
  EndDraw();
}

void CSVWParamEstimationNoCovar::EnableButtons() {
  CViewWPHMScheme::EnableButtons();
  const StatModel* stat = GetStatModel();
  // Both estimate buttons need a selected table. Conditional reliability also needs
  // CanOptimizeDecision and an installed survival display.
  const bool selected = stat && stat->TableSelected();
  EnableButton(IDC_ESTIMATE_SHAPE_SCALE, selected);
  EnableButton(IDC_SHAPE_ONE, selected);
  EnableButton(IDC_CONDITIONAL_RELIABILITY,
               stat && stat->CanOptimizeDecision() && SurvivalDisplayInstalled());
}
