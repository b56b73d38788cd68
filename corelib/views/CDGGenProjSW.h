#pragma once
// "Decision Model Parameters" of a plain Weibull decision model (dialog
// 149): the report texts, the submodel, the objective and its costs, and
// the age-based policy (age replacement; block replacement is not offered).

#include "corelib/views/DecisionParametersDialog.h"

class CDGGenProjSW : public DecisionParametersDialog {
 public:
  enum : unsigned {
    IDD = 149,
    IDC_AGE = 1019,
    IDC_BLOCK = 1027,
    IDC_BASIC_COST = 1154,
    IDC_BASIC_AVAILABILITY = 1174,
    IDC_COST_AND_AVAILABILITY = 1175,
  };
  // The age-based policies (AGE_BASED_POLICY).
  static constexpr unsigned char kAgePolicy = 4;
  static constexpr unsigned char kBlockPolicy = 8;

  explicit CDGGenProjSW(const ModelDocument* document, QWidget* parent = nullptr);

  unsigned char m_policy = kAgePolicy;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetPolicy(unsigned char policy);
};
