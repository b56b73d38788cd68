#pragma once
// What the two decision-parameter dialogs share ("Decision Model
// Parameters", dialog 118, and its plain Weibull form, dialog 149): the
// report texts, the submodel name and comment, the objective with its
// radio buttons, and the costs: C and C + K for the basic objectives (K is
// derived on OK), the fixed costs, downtimes and downtime costs of the
// cost-and-availability objective.  The cost group changes with the
// objective (Layout).

#include <string>
#include <vector>

#include "corelib/views/CNumEdit.h"
#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"

class ModelDocument;

class DecisionParametersDialog : public ui::Dialog {
 public:
  enum : unsigned {
    IDC_REPLACEMENT_COST = 1012,
    IDC_FAILURE_COST = 1013,
    IDC_COST_UNIT = 1014,
    IDC_TIME_UNIT = 1025,
    IDC_PROJECT_TITLE = 1046,
    IDC_MODEL_NAME = 1047,
    IDC_CURRENT_SUBMODEL = 1048,
    IDC_DESCRIPTION = 1049,
    IDC_SUBMODEL = 1058,
    IDC_COMMENT = 1059,
    IDC_FIXED_COST_P = 1128,
    IDC_COST_GROUP = 1155,
    IDC_C_LABEL = 1156,
    IDC_CK_LABEL = 1157,
    IDC_OPTIMIZE_COST = 1160,
    IDC_OPTIMIZE_AVAILABILITY = 1161,
    IDC_DOWNTIME_GROUP = 1163,
    IDC_FIXED_COST_F = 1164,
    IDC_FIXED_COST_LABEL = 1165,
    IDC_REPLACEMENT_LABEL = 1166,
    IDC_FAILURE_LABEL = 1167,
    IDC_DOWNTIME_P = 1168,
    IDC_DOWNTIME_F = 1169,
    IDC_DURATION_LABEL = 1170,
    IDC_DOWNTIME_COST_P = 1171,
    IDC_DOWNTIME_COST_F = 1172,
    IDC_DOWNTIME_COST_LABEL = 1173,
  };

  // The texts and values the caller fills before DoModal and reads after OK.
  std::string m_projectTitle, m_modelName, m_description, m_costUnit, m_timeUnit;
  // The document's submodel name (shown), and the one chosen.
  std::string m_currentSubmodel;
  std::string m_submodelName;
  std::string m_comment = " ";
  int m_submodelChanged = 0;
  double m_C = 0, m_CK = 0, m_K = 0;
  double m_Cp = 0, m_Cf = 0, m_Tp = 0, m_Tf = 0, m_Ap = 0, m_Af = 0;
  unsigned char m_objective = 0;

  // The controls both templates share (texts, submodel, objective with
  // the radio buttons given, costs), from the top.
  static std::vector<ui::ControlTemplate> UpperTemplate(unsigned cost, unsigned availability, unsigned both);

 protected:
  // `strategyRadios`: the radio buttons of objectives 1, 2 and 5.
  DecisionParametersDialog(unsigned templateId, const ModelDocument* document, const unsigned (&strategyRadios)[3],
                           QWidget* parent);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  // Sets the objective (and, with `layout`, the cost group for it).
  void SetObjective(unsigned char objective, bool layout);
  void Layout();
  bool BasicObjective() const { return m_objective == 1 || m_objective == 2; }

  // Steps 1 to 3 of OK: the name and comment, then the values; false when
  // the dialog stays.
  bool TakeValues();
  // The objective's checks.  Texts: the dialog's own three for the basic
  // objectives.  False when the dialog stays at once (both downtimes 0).
  struct CostTexts {
    const char* noReplacementCost;
    const char* failureNotAboveReplacement;
  };
  bool CheckCosts(const CostTexts& texts, std::string& message);
  // Shows a non-empty message as a warning (the dialog stays) or ends the
  // dialog with OK.
  void Finish(const std::string& message);

  const ModelDocument* m_document;

 private:
  unsigned m_strategyRadios[3];
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
  CNumEdit m_numberEdits[8];
};
