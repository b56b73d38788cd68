#pragma once
// Page 1 of the incomplete-data wizard (dialog 160, "Model Variables"):
// the covariates, chosen from the columns of the working table, the shape
// option and the submodel name and comment.  Moving on defines the model's
// variables (each covariate with its column in the band-state table, 4 for
// the first, 5 for the second, ...) and proposes their bands; with no
// covariate chosen the wizard ends here.

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/PropertySheet.h"

class IncompleteDataWizard;

class CPage1ModVar : public ui::PropertyPage {
 public:
  enum : unsigned {
    IDD = 160,
    IDC_SUBMODEL = 1058,
    IDC_COMMENT = 1059,
    IDC_FIX_SHAPE = 1098,
    IDC_NEXT = 1087,
    IDC_CANCEL = 1089,
  };

  explicit CPage1ModVar(IncompleteDataWizard& wizard);

  std::int32_t m_timeColumn = 1;
  std::int32_t m_eventColumn = 0;
  std::vector<std::int32_t> m_columns;
  std::vector<std::int32_t> m_bandStateColumns;
  int m_fixShape = 0;
  std::string m_submodelName;
  std::string m_comment = " ";

  bool OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  IncompleteDataWizard& m_wizard;
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
  bool m_firstActivation = true;
};
