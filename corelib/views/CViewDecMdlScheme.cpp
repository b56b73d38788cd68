/*
 * Implements two decision-model schemes that share drawing and command handling: the full scheme,
 * whose statistical model comes from the Weibull PHM and the transition model, and
 * CSVWDecisionModelS, which has a single Simple Weibull step. Both dialog templates come from one
 * builder and are registered in one module. Every command first calls RefreshOptModel, which
 * re-reads the document's decision model into m_optModel; the analysis commands then build a graph
 * and a report and pass them to ShowGraph, which opens a report view. The subclass overrides the
 * parameter editing, the ratio choice, the drawing and the enable rules.
 */
#include <initializer_list>

#include "corelib/views/CViewDecMdlScheme.h"

#include "corelib/data/HyperIndex.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgHazardRatio.h"
#include "corelib/views/CostComparisonWithHistories.h"
#include "corelib/views/UnitHistories.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/SchemeDrawer.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"
#include "plotlib/Vis2Tools.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CViewDecMdlScheme;
using S = CSchemeGeneral;

// Controls carrying this style are hidden; they serve only as positions for frames, ovals and line
// ends.
constexpr unsigned kAnchor = cs::kHidden;
constexpr draw::Size kGraphSize{5000, 3500};
constexpr draw::Size kPolicyGraphSize{5000, 4000};

// Both templates; the simple Weibull one has one button for the
// statistical model in place of two.
ui::DialogTemplate DecisionTemplate(bool simpleWeibull) {
  // The template has an empty title; its controls are listed in the order the flow is drawn.
  ui::DialogTemplate t{"", 350, 320, ui::ds::kChild, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, S::IDC_PROCEDURES, "Procedures", 10, 4, 330, 18, kAnchor | cs::kCenter},
      {ControlKind::Frame, D::IDC_OUTER_FRAME, "", 5, 24, 340, 290, kAnchor},
      {ControlKind::Static, S::IDC_MODELING_CAPTION, "Modeling", 12, 28, 150, 14, kAnchor},
      {ControlKind::Static, D::IDC_SCHEME_CAPTION, "Decision Model", 12, 42, 150, 12, kAnchor},
      {ControlKind::Frame, S::IDC_FRAME, "", 12, 58, 326, 248, kAnchor},
      {ControlKind::Button, S::IDC_DATA_PREPARATION, "Data &Preparation", 20, 64, 110, 16},
      {ControlKind::Static, D::IDC_STAT_OVAL, "Full Statistical Model", 20, 142, 110, 14, kAnchor},
      {ControlKind::Button, D::IDC_PARAMETERS, "Decision &Model Parameters", 20, 170, 110, 16},
      {ControlKind::Static, D::IDC_DECISION_OVAL, "Decision Model", 20, 200, 110, 14, kAnchor},
      {ControlKind::Static, D::IDC_MODEL_ANCHOR, "", 73, 232, 4, 4, kAnchor},
      {ControlKind::Static, D::IDC_PANEL_ANCHOR, "", 120, 204, 4, 4, kAnchor},
      {ControlKind::Static, D::IDC_DECISIONS_ANCHOR, "", 20, 240, 110, 4, kAnchor},
      {ControlKind::Button, S::IDC_DECISIONS, "&Decisions", 20, 260, 60, 16},
      {ControlKind::Button, D::IDC_SAMPLE_DECISIONS, "Samp&le Decisions", 90, 260, 60, 16},
      {ControlKind::Frame, D::IDC_ANALYSIS_PANEL, "", 170, 110, 160, 150, kAnchor},
      {ControlKind::Static, D::IDC_ANALYSIS_CAPTION, "Analysis", 178, 113, 100, 12, kAnchor},
      {ControlKind::Button, D::IDC_COST_FUNCTION, "Cost &Function", 190, 130, 120, 16},
      {ControlKind::Button, D::IDC_OPTIMAL_POLICY, "&Opt Replacement Policy", 190, 154, 120, 16},
      {ControlKind::Button, D::IDC_HAZARD_SENSITIVITY, "&Hazard Sensitivity", 190, 178, 120, 16},
      {ControlKind::Button, D::IDC_COST_SENSITIVITY, "Cost S&ensitivity", 190, 202, 120, 16},
      {ControlKind::Button, D::IDC_COST_COMPARISON, "Cost Comp&arison", 190, 226, 120, 16},
  };
  // The single button sits at y 100, midway between the Weibull PHM button (88) and the Transition
  // button (112) that it replaces.
  if (simpleWeibull) {
    t.controls.push_back({ControlKind::Button, CSVWDecisionModelS::IDC_SIMPLE_WEIBULL, "&Simple Weibull Model", 20,
                          100, 110, 16});
  } else {
    t.controls.push_back({ControlKind::Button, S::IDC_WEIBULL_PHM, "&Weibull PHM", 20, 88, 110, 16});
    t.controls.push_back(
        {ControlKind::Button, S::IDC_TRANSITION_MODEL, "&Transition Probability Model", 20, 112, 110, 16});
  }
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB decision schemes";
    // Both templates live in one module and are registered once, during static initialisation.
    m.dialogs[D::IDD] = DecisionTemplate(false);
    m.dialogs[CSVWDecisionModelS::IDD] = DecisionTemplate(true);
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CViewDecMdlScheme::CViewDecMdlScheme() : CViewDecMdlScheme(IDD) {}

// Commands are mapped here for both schemes; the lambdas make virtual calls at click time, after
// construction, so the subclass's overrides run.
CViewDecMdlScheme::CViewDecMdlScheme(unsigned templateId) : CSchemeGeneral(templateId) { MapCommands(); }

void CViewDecMdlScheme::MapCommands() {
  // Virtual calls: each scheme runs its own form.
  OnCommand(IDC_PARAMETERS, [this] { OnParameters(); });
  OnCommand(IDC_COST_FUNCTION, [this] { OnCostFunction(); });
  OnCommand(IDC_OPTIMAL_POLICY, [this] { OnOptimalPolicy(); });
  OnCommand(IDC_HAZARD_SENSITIVITY, [this] { OnSensitivity(false); });
  OnCommand(IDC_COST_SENSITIVITY, [this] { OnSensitivity(true); });
  OnCommand(IDC_COST_COMPARISON, [this] { OnCostComparison(); });
}

void CViewDecMdlScheme::RefreshOptModel() {
  RefreshModel();
  m_optModel = GetTalvoModel() ? GetTalvoModel()->GetOptModel() : nullptr;
}

bool CViewDecMdlScheme::OptimizedModel() const { return Optimized(m_optModel); }

// --- Commands ---

bool CViewDecMdlScheme::EditParameters() {
  RefreshOptModel();
  TALVOModel* model = GetTalvoModel();
  if (!model) return false;
  // A missing decision model is initialised with a default HyperIndex; if that fails, the command
  // stops.
  if (!m_optModel && !model->InitializeOptModel(HyperIndex())) return false;
  // The pointer is read again, because initialisation has just created the decision model.
  m_optModel = model->GetOptModel();
  return m_optModel && m_optModel->EditGeneralData();
}

void CViewDecMdlScheme::OnParameters() {
  if (!EditParameters()) return;
  TALVOModel* model = GetTalvoModel();
  // The cost-analysis row is the document's: the decision model reaches it
  // through its model while it is built and stored.
  const BoundDecisionDocument bound(*model);
  m_optModel->Create();
  // If the cost analysis is not ready, the command ends here without a graph or a view update.
  if (!m_optModel->IsCostAnalysisReadly()) return;
  m_optModel->UpDateCostAnalysisTable();
  // A successful build opens the cost-function graph right away, before the other views update.
  OnCostFunction();
  model->UpdateAllViews(nullptr);
}

void CViewDecMdlScheme::ShowGraph(std::unique_ptr<Vis2Tools> graph, std::unique_ptr<Vis2Tools> page,
                                  const std::string& name) {
  TALVOModel* model = GetTalvoModel();
  // A missing graph opens nothing; the report becomes the view's only page.
  if (!model || !graph) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(std::move(page));
  CVis2View* view = model->MakeVis2View(std::move(graph), std::move(pages));
  if (!view) return;
  // The view is fitted to its contents before being named for the report list.
  view->AdjustSizeToContents();
  model->NameReportWindow(view, name);
}

void CViewDecMdlScheme::OnCostFunction() {
  RefreshOptModel();
  // The cost function needs an optimised model, not just an existing decision model.
  if (!OptimizedModel()) return;
  std::unique_ptr<Vis2Tools> graph = m_optModel->GraphFI(kGraphSize);
  if (!graph) return;
  ShowGraph(std::move(graph), m_optModel->ReportFI(kGraphSize), "Cost Function");
}

void CViewDecMdlScheme::OnOptimalPolicy() {
  RefreshOptModel();
  // The optimal policy needs only a decision model, not an optimised one.
  if (!m_optModel) return;
  std::unique_ptr<Vis2Tools> graph = m_optModel->GraphOptimumPolicy(kPolicyGraphSize, 0, 0, nullptr);
  if (!graph) return;
  ShowGraph(std::move(graph), m_optModel->ReportOptimumPolicy(), "Optimal Replacement Policy");
}

bool CViewDecMdlScheme::ChooseRatio(HAZARD_RATIO_TYPE& type) {
  type = HRT_NONE;
  // Only the cost-and-availability strategy asks the user for a ratio; every other strategy uses
  // HRT_NONE without a dialog.
  if (Strategy(m_optModel) != DMT_COST_AND_AVAILABILITY) return true;
  CDlgHazardRatio dialog(m_optModel, this);
  // Cancel returns false, and the caller then draws nothing.
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return false;
  type = dialog.m_type;
  return true;
}

void CViewDecMdlScheme::OnSensitivity(bool cost) {
  RefreshOptModel();
  HAZARD_RATIO_TYPE type = HRT_NONE;
  if (!m_optModel || !ChooseRatio(type)) return;
  double xmax = 0;  // the end of the ratio axis, not used here
  std::unique_ptr<Vis2Tools> graph = cost ? m_optModel->GraphSensitivityCost(kGraphSize, xmax, type)
                                          : m_optModel->GraphSensitivity(kGraphSize, xmax, type);
  if (!graph) return;
  ShowGraph(std::move(graph), cost ? m_optModel->ReportSensitivityCost(type) : m_optModel->ReportSensitivity(type),
            cost ? "Cost Sensitivity" : "Hazard Sensitivity");
}

void CViewDecMdlScheme::OnCostComparison() {
  RefreshOptModel();
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = model ? model->GetDataBase() : nullptr;
  if (!db) return;
  std::vector<double> counts;
  // The counts are filled alongside the unit idents; a null list ends the command.
  const std::unique_ptr<std::vector<std::string>> units = unit_histories::IdentsList(*db, &counts, true);
  if (!units) return;
  costcomparison::Run(*model, ComparesInspections(), *units, counts);
}

// --- Drawing and rules ---

void CViewDecMdlScheme::DrawDecisionFlow(bool statisticalModelDone) {
  Box(IDC_OUTER_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_FRAME, Palette::kGroupTop, Palette::kGroupBottom);
  Box(IDC_ANALYSIS_PANEL, Palette::kPanelTop, Palette::kPanelBottom);
  // The statistical oval is marked done as the caller decides; the decision oval is marked done
  // when the model is optimised.
  StepOval(IDC_STAT_OVAL, statisticalModelDone);
  StepOval(IDC_DECISION_OVAL, OptimizedModel());
}

void CViewDecMdlScheme::DrawFlowFromStatisticalModel() {
  constexpr int kHead = SchemeDrawer::kArrowHead;
  FlowLine(IDC_PANEL_ANCHOR, IDC_ANALYSIS_PANEL, Palette::kLink, 0, kHead);
  FlowLine(IDC_STAT_OVAL, IDC_PARAMETERS, Palette::kFlow, 0, 0);
  FlowLine(IDC_PARAMETERS, IDC_DECISION_OVAL, Palette::kFlow, 0, kHead);
  FlowLine(IDC_DECISION_OVAL, IDC_MODEL_ANCHOR, Palette::kFlow, 0, 0);
  FlowLine(IDC_DECISIONS_ANCHOR, IDC_DECISIONS, Palette::kFlow, 0, kHead);
  FlowLine(IDC_DECISIONS_ANCHOR, IDC_SAMPLE_DECISIONS, Palette::kFlow, 0, kHead);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  Caption(IDC_ANALYSIS_CAPTION, kCaptionMedium, Palette::kHighlight);
  Caption(IDC_MODELING_CAPTION, kCaptionMedium, Palette::kTitle);
  Caption(IDC_SCHEME_CAPTION, kCaptionMedium, Palette::kTitle);
}

void CViewDecMdlScheme::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  RefreshOptModel();
  const StatModel* stat = GetStatModel();
  // The statistical model counts as done when its frequency matrix is estimated, or when it has no
  // covariates at all.
  DrawDecisionFlow(stat && (stat->FqMatrixEstimated() || stat->NCov() == 0));
  for (unsigned id : std::initializer_list<unsigned>{IDC_DATA_PREPARATION, IDC_WEIBULL_PHM, IDC_TRANSITION_MODEL, IDC_DECISIONS, IDC_SAMPLE_DECISIONS})
    ButtonShadow(id);
  constexpr int kHead = SchemeDrawer::kArrowHead;
  FlowLine(IDC_DATA_PREPARATION, IDC_WEIBULL_PHM, Palette::kFlow, 0, 0);
  FlowLine(IDC_WEIBULL_PHM, IDC_TRANSITION_MODEL, Palette::kFlow, 0, 0);
  FlowLine(IDC_TRANSITION_MODEL, IDC_STAT_OVAL, Palette::kFlow, 0, kHead);
  DrawFlowFromStatisticalModel();
  EndDraw();
}

void CViewDecMdlScheme::SetObjectiveCaptions() {
  // With the basic-availability strategy, the three objective buttons are captioned for
  // availability instead of cost.
  const bool availability = Strategy(m_optModel) == DMT_BASIC_AVAILABILITY;
  SetCaption(IDC_COST_FUNCTION, availability ? "Availability &Function" : "Cost &Function");
  SetCaption(IDC_COST_SENSITIVITY, availability ? "Availability S&ensitivity" : "Cost S&ensitivity");
  SetCaption(IDC_COST_COMPARISON, availability ? "Availability Comp&arison" : "Cost Comp&arison");
}

void CViewDecMdlScheme::EnableButtons() {
  CSchemeGeneral::EnableButtons();
  SetObjectiveCaptions();
  const StatModel* stat = GetStatModel();
  const bool optimized = OptimizedModel();
  // Parameters follows the same rule as the statistical oval, so the button is enabled exactly
  // when the oval is drawn done.
  EnableButton(IDC_PARAMETERS, stat && (stat->FqMatrixEstimated() || stat->NCov() == 0));
  for (unsigned id : std::initializer_list<unsigned>{IDC_COST_FUNCTION, IDC_OPTIMAL_POLICY, IDC_HAZARD_SENSITIVITY, IDC_COST_SENSITIVITY})
    EnableButton(id, optimized);
  const TALVOModel* model = GetTalvoModel();
  // Sample decisions checks the document's current decision model, not the cached m_optModel.
  EnableButton(IDC_SAMPLE_DECISIONS,
               stat && stat->ParametersEstimated() && model && Optimized(model->GetOptModel()));
  // Without a decision model the policy is -1, which keeps Cost Comparison disabled; it is enabled
  // only for policy values 0 and 4.
  const int policy = m_optModel ? static_cast<int>(m_optModel->AgeBasedPolicy()) : -1;
  EnableButton(IDC_COST_COMPARISON, optimized && (policy == 0 || policy == 4));
}

// --- Simple Weibull ---

CSVWDecisionModelS::CSVWDecisionModelS() : CViewDecMdlScheme(IDD) {
  OnCommand(IDC_SIMPLE_WEIBULL, [this] {
    RefreshModel();
    // The button opens the view that estimates parameters without covariates; with no model it
    // does nothing.
    if (TALVOModel* model = GetTalvoModel()) model->GetEstimateParamNoCovarView();
  });
}

void CSVWDecisionModelS::OnParameters() {
  if (!EditParameters()) return;
  TALVOModel* model = GetTalvoModel();
  // Unlike the full scheme, a failed Create stops the command here, and the model is saved after
  // the views are updated.
  if (!m_optModel->Create() || !m_optModel->IsCostAnalysisReadly()) return;
  m_optModel->UpDateCostAnalysisTable();
  OnCostFunction();
  model->UpdateAllViews(nullptr);
  model->Save();
}

bool CSVWDecisionModelS::ChooseRatio(HAZARD_RATIO_TYPE& type) {
  // The simple scheme never asks for a ratio, whatever the decision strategy.
  type = HRT_NONE;
  return true;
}

void CSVWDecisionModelS::OnDraw(draw::DC* dc) {
  BeginDraw(dc);
  RefreshOptModel();
  // The statistical oval is always drawn as done in this scheme.
  DrawDecisionFlow(true);
  for (unsigned id : std::initializer_list<unsigned>{IDC_DATA_PREPARATION, IDC_SIMPLE_WEIBULL, IDC_DECISIONS, IDC_SAMPLE_DECISIONS})
    ButtonShadow(id);
  constexpr int kHead = SchemeDrawer::kArrowHead;
  FlowLine(IDC_DATA_PREPARATION, IDC_SIMPLE_WEIBULL, Palette::kFlow, 0, 0);
  FlowLine(IDC_SIMPLE_WEIBULL, IDC_STAT_OVAL, Palette::kFlow, 0, kHead);
  DrawFlowFromStatisticalModel();
  EndDraw();
}

void CSVWDecisionModelS::EnableButtons() {
  // m_optModel is refreshed before the rules below read it.
  RefreshOptModel();
  CSchemeGeneral::EnableButtons();
  SetObjectiveCaptions();
  const StatModel* stat = GetStatModel();
  const bool optimized = OptimizedModel() && stat;
  for (unsigned id : std::initializer_list<unsigned>{IDC_OPTIMAL_POLICY, IDC_HAZARD_SENSITIVITY, IDC_COST_SENSITIVITY}) EnableButton(id, optimized);
  // Cost Function depends on a non-zero replacement cost, not on optimisation.
  EnableButton(IDC_COST_FUNCTION, m_optModel && m_optModel->GetReplCost() != 0);
  // Here Cost Comparison is enabled only for policy value 4.
  EnableButton(IDC_COST_COMPARISON, optimized && static_cast<int>(m_optModel->AgeBasedPolicy()) == 4);
  EnableButton(IDC_SAMPLE_DECISIONS, optimized && stat->ParametersEstimated());
  // Parameters and Simple Weibull Model follow no rule: they stay enabled.
  EnableButton(IDC_PARAMETERS, true);
  EnableButton(IDC_SIMPLE_WEIBULL, true);
}
