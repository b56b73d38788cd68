#pragma once
// Page 2 of the incomplete-data wizard (dialog 163, "Covariates Bands and
// Groups"): the band limits and the group of each covariate, on the page's
// own copy of the model's covariates, checked as the bands-and-groups
// dialog checks them (CovariateBands.h); problems show in a message box.
// Moving on writes the bands and groups into the model.

#include <string>
#include <vector>

#include "corelib/data/Covar.h"
#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/PropertySheet.h"

class IncompleteDataWizard;

class CPage2Groups : public ui::PropertyPage {
 public:
  enum : unsigned {
    IDD = 163,
    IDC_COVARIATE = 1053,
    IDC_LIMITS = 1054,
    IDC_GROUPS = 1055,
    IDC_SUBMODEL = 1058,
    IDC_COMMENT = 1059,
    IDC_GROUP = 1061,
    IDC_RANGE = 1076,
    IDC_NEXT = 1087,
    IDC_BACK = 1088,
    IDC_CANCEL = 1089,
    IDC_DEFAULT = 1099,
    IDC_DEFAULT_ALL = 1101,
  };

  explicit CPage2Groups(IncompleteDataWizard& wizard);

  // Page 1 moved on: a fresh copy of the model's covariates, with the name
  // and comment chosen; the page is filled again when it was shown before.
  void Receive(const std::string& name, const std::string& comment);
  // A fresh copy of the model's covariates (page 3 went back).
  void Renew();
  const std::vector<Covar>& Working() const { return m_work; }
  int Current() const { return m_current; }
  bool Done() const { return m_done; }

  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;

 private:
  void Fill();
  void ShowCurrent();
  void ShowGroups();
  // Accepts the current covariate's limits and group; false after the
  // message that says why not.
  bool AcceptCurrent();
  void OnCovariate();
  void OnDefault(bool all);
  void OnOwnNext();

  IncompleteDataWizard& m_wizard;
  std::vector<Covar> m_work;
  int m_current = -1;
  bool m_done = false;
  std::string m_name, m_comment = " ";
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
};
