#pragma once
// The decision-model schemes: CViewDecMdlScheme (dialog 142) for a
// proportional-hazards model with covariates and CSVWDecisionModelS
// (dialog 154) for the simple Weibull model.  They lead through the
// decision model: its parameters (which build and optimise the policy),
// the cost (or availability) function, the optimal replacement policy,
// the sensitivity analyses, the comparison with the current policy and
// the decisions.  Both cache the model's decision model, refreshed on
// every paint and at the start of every command (a new fit replaces the
// decision model); the decision model itself belongs to the model
// document.
//
// The buttons read "Availability ..." for the basic-availability
// objective and "Cost ..." otherwise (also without a decision model).

#include <memory>
#include <string>

#include "corelib/decision/OptModel.h"
#include "corelib/views/CSchemeGeneral.h"

class Vis2Tools;

class CViewDecMdlScheme : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Decision Model"; }
  enum : unsigned {
    IDD = 142,
    IDC_SAMPLE_DECISIONS = 1108,
    IDC_STAT_OVAL = 1127,
    IDC_DECISION_OVAL = 1128,
    IDC_PARAMETERS = 1129,
    IDC_ANALYSIS_PANEL = 1130,
    IDC_ANALYSIS_CAPTION = 1131,
    IDC_COST_FUNCTION = 1132,
    IDC_OPTIMAL_POLICY = 1133,
    IDC_HAZARD_SENSITIVITY = 1134,
    IDC_PANEL_ANCHOR = 1135,
    IDC_COST_SENSITIVITY = 1136,
    IDC_DECISIONS_ANCHOR = 1137,
    IDC_MODEL_ANCHOR = 1138,
    IDC_COST_COMPARISON = 1139,
    IDC_OUTER_FRAME = 1165,
    IDC_SCHEME_CAPTION = 1168,
  };

  CViewDecMdlScheme();

  OptModel* GetCachedOptModel() const { return m_optModel; }

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;

  virtual void OnParameters();
  void OnCostFunction();
  // The optimal policy graph with its report page.
  void OnOptimalPolicy();
  // The policy (hazard) or cost sensitivity graph and page; the
  // cost-and-availability objective asks for the ratio to vary first.
  void OnSensitivity(bool cost);
  // The comparison of the policy with the maintenance done on histories
  // the user picks (the inspection records of the model input table, or
  // the event records of a simple Weibull model).
  void OnCostComparison();

 protected:
  explicit CViewDecMdlScheme(unsigned templateId);
  void RefreshOptModel();
  // The first steps of the parameters: the decision model (made when the
  // model has none) and its parameter dialog; false when either fails.
  bool EditParameters();
  // The captions by objective and the decision buttons' rules that both
  // schemes share.
  void SetObjectiveCaptions();
  bool OptimizedModel() const;
  // The boxes and the ovals of the statistical and the decision model.
  void DrawDecisionFlow(bool statisticalModelDone);
  // The flow from the statistical model's oval on, and the captions.
  void DrawFlowFromStatisticalModel();
  // The ratio the sensitivity analyses vary: asked for on a
  // cost-and-availability model; false when the choice was cancelled.
  virtual bool ChooseRatio(HAZARD_RATIO_TYPE& type);
  // Whether the cost comparison replays inspection records (else events).
  virtual bool ComparesInspections() const { return true; }
  // A graph with its page in a report view fitted to its contents;
  // nothing without the graph.
  // Shows the graph with its page in a report window named `name`.
  void ShowGraph(std::unique_ptr<Vis2Tools> graph, std::unique_ptr<Vis2Tools> page, const std::string& name);

  OptModel* m_optModel = nullptr;

 private:
  void MapCommands();
};

class CSVWDecisionModelS : public CViewDecMdlScheme {
 public:
  enum : unsigned { IDD = 154, IDC_SIMPLE_WEIBULL = 1173 };

  CSVWDecisionModelS();

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;
  void OnParameters() override;

 protected:
  // The simple Weibull model varies the ratio of its costs only.
  bool ChooseRatio(HAZARD_RATIO_TYPE& type) override;
  bool ComparesInspections() const override { return false; }
};
