/*
 * Builds and registers the transition-model dialog template and wires its buttons to handlers that
 * work on the document's statistical model. OnDraw paints frames, two step ovals and flow lines.
 * The ovals light once the parameters or the frequency matrix are estimated, and EnableButtons
 * gates each command on those same two states. Every handler first calls RefreshModel, then
 * fetches the document and statistical model and returns if either is missing. Selecting bands
 * feeds the transition-rate step, which computes the frequencies, re-initialises the decision
 * model from the transition model's hyper index and then updates every view.
 */
#include "corelib/views/CViewTPScheme.h"

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/HyperIndex.h"
#include "corelib/data/ModelType.h"
#include "corelib/stat/DispMatrixDescriptor.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/views/CDlgDispMatrix.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/SchemeDrawer.h"
#include "corelib/views/TALVOModel.h"
#include "platform/draw/Geometry.h"
#include "platform/ui/Resources.h"
#include "plotlib/Vis2Tools.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CViewTPScheme;

ui::DialogTemplate TransitionTemplate() {
  // A child dialog of 330 by 300 units. Frames, captions, ovals and the thin anchor are hidden
  // controls whose ids OnDraw passes to Box, StepOval, Caption and FlowLine.
  ui::DialogTemplate t{"", 330, 300, ui::ds::kChild, "MS Sans Serif", 8, {}};
  constexpr unsigned kHidden = cs::kHidden;
  t.controls = {
      {ControlKind::Frame, V::IDC_OUTER_FRAME, "", 10, 26, 310, 268, kHidden},
      {ControlKind::Static, V::IDC_PROCEDURES, "Procedures", 10, 4, 310, 20, kHidden | cs::kCenter},
      {ControlKind::Static, V::IDC_MODELING_CAPTION, "Modeling", 20, 30, 120, 14, kHidden},
      {ControlKind::Button, V::IDC_DATA_PREPARATION, "Data &Preparation", 30, 50, 100, 16},
      {ControlKind::Button, V::IDC_TP_WEIBULL_PHM, "Weibull PHM", 30, 80, 100, 16},
      {ControlKind::Static, V::IDC_OVAL_WEIBULL, "Weibull PHM", 30, 108, 100, 16, kHidden | cs::kCenter},
      {ControlKind::Frame, V::IDC_FRAME, "", 150, 36, 160, 84, kHidden},
      {ControlKind::Static, V::IDC_TRANSITION_CAPTION, "Transition ", 160, 40, 140, 12, kHidden},
      {ControlKind::Static, V::IDC_PROBABILITY_CAPTION, "Probability Model", 160, 52, 140, 12, kHidden},
      {ControlKind::Button, V::IDC_COVARIATE_BANDS, "Covariate Bands", 160, 72, 65, 16},
      {ControlKind::Button, V::IDC_TIME_INTERVALS, "Time Intervals", 237, 72, 65, 16},
      {ControlKind::Button, V::IDC_TRANSITION_RATES, "Transition Rates", 30, 136, 100, 16},
      {ControlKind::Static, V::IDC_OVAL_FULL_MODEL, "Full Statistical Model", 30, 164, 100, 16,
       kHidden | cs::kCenter},
      {ControlKind::Static, V::IDC_THIN_ANCHOR, "", 130, 172, 2, 2, kHidden},
      {ControlKind::Frame, V::IDC_ANALYSIS_PANEL, "", 150, 128, 160, 110, kHidden},
      {ControlKind::Static, V::IDC_ANALYSIS_CAPTION, "Analysis", 160, 132, 140, 12, kHidden},
      {ControlKind::Button, V::IDC_DISPLAY_MATRIX, "Display Matrix", 160, 150, 140, 16},
      {ControlKind::Button, V::IDC_DISPLAY_SURVIVAL, "Display Survival", 160, 170, 140, 16},
      {ControlKind::Button, V::IDC_TEST_HOMOGENEITY, "Test Homogeneity", 160, 190, 140, 16},
      {ControlKind::Button, V::IDC_TEST_GROUPING, "Test Grouping", 160, 210, 140, 16},
      {ControlKind::Button, V::IDC_DECISION_MODEL, "Decision &Model", 30, 200, 100, 16},
      {ControlKind::Button, V::IDC_DECISIONS, "&Decisions", 30, 240, 100, 16},
  };
  return t;
}

const ui::ResourceModule& Module() {
  // Built once on first use and kept for the program's life; both the dialog id and the template
  // come from this file.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB transition-model scheme";
    m.dialogs[V::IDD] = TransitionTemplate();
    return m;
  }();
  return module;
}

// Registers the module during this file's static initialisation.
const ui::ResourceRegistration g_registration(Module());

using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

}  // namespace

// Each button gets a lambda that calls its handler; homogeneity and grouping share OnTestReport
// and differ only in the flag.
CViewTPScheme::CViewTPScheme() : CSchemeGeneral(IDD) {
  OnCommand(IDC_COVARIATE_BANDS, [this] { OnCovariateBands(); });
  OnCommand(IDC_TIME_INTERVALS, [this] { OnTimeIntervals(); });
  OnCommand(IDC_TRANSITION_RATES, [this] { OnTransitionRates(); });
  OnCommand(IDC_DISPLAY_MATRIX, [this] { OnDisplayMatrix(); });
  OnCommand(IDC_DISPLAY_SURVIVAL, [this] { OpenSurvivalDisplay(); });
  OnCommand(IDC_TEST_HOMOGENEITY, [this] { OnTestReport(true); });
  // Replaces the shared "Modeling" command of the same id.
  OnCommand(IDC_TEST_GROUPING, [this] { OnTestReport(false); });
}

void CViewTPScheme::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  // May be null, in which case both step ovals are drawn as not done.
  const StatModel* stat = GetStatModel();
  Box(IDC_OUTER_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_FRAME, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_ANALYSIS_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  // The Weibull oval tracks estimated parameters and the full-model oval tracks the estimated
  // frequency matrix, so the second can lag behind the first.
  StepOval(IDC_OVAL_WEIBULL, stat && stat->ParametersEstimated());
  StepOval(IDC_OVAL_FULL_MODEL, stat && stat->FqMatrixEstimated());
  for (const unsigned id : {unsigned{IDC_DATA_PREPARATION}, unsigned{IDC_TP_WEIBULL_PHM}, unsigned{IDC_DECISION_MODEL},
                            unsigned{IDC_DECISIONS}})
    ButtonShadow(id);
  // Link lines have a head at both ends. The main flow lines have a head only where they enter an
  // oval or the final Decisions button; a zero means no head.
  FlowLine(IDC_TIME_INTERVALS, IDC_COVARIATE_BANDS, Palette::kLink, SchemeDrawer::kArrowHead, SchemeDrawer::kArrowHead);
  FlowLine(IDC_ANALYSIS_PANEL, IDC_THIN_ANCHOR, Palette::kLink, SchemeDrawer::kArrowHead, SchemeDrawer::kArrowHead);
  FlowLine(IDC_DATA_PREPARATION, IDC_TP_WEIBULL_PHM, Palette::kFlow, 0, 0);
  FlowLine(IDC_TP_WEIBULL_PHM, IDC_OVAL_WEIBULL, Palette::kFlow, 0, SchemeDrawer::kArrowHead);
  FlowLine(IDC_OVAL_WEIBULL, IDC_TRANSITION_RATES, Palette::kFlow, 0, 0);
  FlowLine(IDC_TRANSITION_RATES, IDC_OVAL_FULL_MODEL, Palette::kFlow, 0, SchemeDrawer::kArrowHead);
  FlowLine(IDC_OVAL_FULL_MODEL, IDC_DECISION_MODEL, Palette::kFlow, 0, 0);
  FlowLine(IDC_DECISION_MODEL, IDC_DECISIONS, Palette::kFlow, 0, SchemeDrawer::kArrowHead);
  Caption(IDC_ANALYSIS_CAPTION, kCaptionMedium, Palette::kHighlight);
  for (const unsigned id : {unsigned{IDC_MODELING_CAPTION}, unsigned{IDC_TRANSITION_CAPTION},
                            unsigned{IDC_PROBABILITY_CAPTION}})
    Caption(id, kCaptionMedium, Palette::kTitle);
  EndDraw();
}

void CViewTPScheme::EnableButtons() {
  // The base rules run first, and this scheme's own buttons are then set on top of them.
  CSchemeGeneral::EnableButtons();
  const TALVOModel* model = GetTalvoModel();
  const StatModel* stat = GetStatModel();
  const bool estimated = stat && stat->ParametersEstimated();
  const bool matrix = stat && stat->FqMatrixEstimated();
  // With no document, the model counts as not incomplete.
  const bool incomplete = model && model->GetModelType() == kPHMIncomplete;
  EnableButton(IDC_COVARIATE_BANDS, estimated);
  EnableButton(IDC_TIME_INTERVALS, estimated);
  // An incomplete-data model estimates its rates together with the model.
  EnableButton(IDC_TRANSITION_RATES, !incomplete && estimated);
  EnableButton(IDC_DISPLAY_MATRIX, matrix);
  EnableButton(IDC_DISPLAY_SURVIVAL, matrix);
  // The stat pointer is dereferenced only when matrix is true, which already proves it is
  // non-null. Homogeneity needs at least two time intervals and grouping at least two groups,
  // since with one there is nothing to compare.
  EnableButton(IDC_TEST_HOMOGENEITY, matrix && stat->transitionModel.NIntervals() > 1);
  EnableButton(IDC_TEST_GROUPING, matrix && stat->NGroups() > 1);
}

void CViewTPScheme::OnCovariateBands() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  // SelectBands gets 1 for an incomplete-data model and 0 otherwise; the buttons are refreshed
  // only when it returns true.
  if (stat->SelectBands(model->GetModelType() == kPHMIncomplete ? 1 : 0)) EnableButtons();
}

void CViewTPScheme::OnTimeIntervals() {
  RefreshModel();
  StatModel* stat = GetStatModel();
  if (stat && stat->SelectTimeIntervals()) EnableButtons();
}

void CViewTPScheme::OnTransitionRates() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  // If no bands exist yet, the user is asked for them first. If they are still undefined
  // afterwards, for example because the selection was cancelled, nothing is computed.
  if (!stat->BandsDefined() && stat->SelectBands(model->GetModelType() == kPHMIncomplete ? 1 : 0)) EnableButtons();
  if (!stat->BandsDefined()) return;
  // The frequencies must exist before the decision model is re-initialised from the transition
  // model's hyper index. All views are then updated so the full-model oval and the analysis
  // buttons follow.
  stat->ComputeTranFrequences();
  model->InitializeOptModel(stat->GetTransitionModel().GetHyperIndex());
  model->UpdateAllViews(nullptr);
}

void CViewTPScheme::OnDisplayMatrix() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  TransitionModel& transitions = stat->GetTransitionModel();
  // The settings are bound to the transition model before the dialog edits them; cancelling the
  // dialog ends the command without a report.
  DispMatrixDescriptor settings;
  settings.SetModel(&transitions);
  if (!CDlgDispMatrix::Edit(settings)) return;
  const std::string name = model->GetModSubmodName();
  // The report is built twice, with 7000 by 12000 for the screen and 7000 by 10000 for print. Only
  // the first screen page becomes the view's drawing and the other screen pages are destroyed;
  // every printed page goes to the view.
  Pages screen = transitions.MatrixReport(settings, model->projectTitle.c_str(), name.c_str(),
                                          model->description.c_str(), model->GetTimeUnit().c_str(),
                                          draw::Size(7000, 12000));
  Pages printed = transitions.MatrixReport(settings, model->projectTitle.c_str(), name.c_str(),
                                           model->description.c_str(), model->GetTimeUnit().c_str(),
                                           draw::Size(7000, 10000));
  // An empty screen report gives a null drawing instead of reading an empty vector.
  std::unique_ptr<Vis2Tools> drawing = screen.empty() ? nullptr : std::move(screen.front());
  model->NameReportWindow(model->MakeVis2View(std::move(drawing), std::move(printed)), "Transition Probability Matrix");
}

void CViewTPScheme::OnTestReport(bool homogeneity) {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  StatModel* stat = GetStatModel();
  if (!model || !stat) return;
  const std::string name = model->GetModSubmodName();
  // Called twice to get two separate report objects: the first becomes the view's drawing and the
  // second its single page. The flag chooses between ReportOnHomogeneity and ReportOnGrouping with
  // the same four strings.
  const auto report = [&] {
    return homogeneity ? stat->ReportOnHomogeneity(model->projectTitle.c_str(), name.c_str(),
                                                   model->description.c_str(), model->GetTimeUnit().c_str())
                       : stat->ReportOnGrouping(model->projectTitle.c_str(), name.c_str(), model->description.c_str(),
                                                model->GetTimeUnit().c_str());
  };
  std::unique_ptr<Vis2Tools> drawing = report();
  Pages page;
  page.push_back(report());
  // The window title follows the same flag as the report.
  model->NameReportWindow(model->MakeVis2View(std::move(drawing), std::move(page)),
                          homogeneity ? "Test of Homogeneity" : "Test of Grouping");
}
