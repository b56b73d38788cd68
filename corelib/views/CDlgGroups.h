#pragma once
// "Covariates Bands and Groups" (dialog 130): the band limits and the
// group of each covariate of a model, with the submodel name and comment
// under which the banded model is stored.
//
// The dialog works on a copy of the covariates; OK (once every covariate
// has acceptable limits, see CovariateBands.h) copies them into the
// model's covariates, and the caller takes the submodel name and comment.
// Problems with the limits or the group show in the message pane, which
// the dialog grows to show.  For an incomplete-data model (model type 3)
// the dialog only shows the bands: OK ends it as Cancel does.

#include <string>
#include <vector>

#include "corelib/data/Covar.h"
#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/Dialog.h"

class IntMaker;
class ModelDocument;

class CDlgGroups : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 130,
    IDC_COVARIATE = 1053,
    IDC_LIMITS = 1054,
    IDC_GROUPS = 1055,
    IDC_SUBMODEL = 1058,
    IDC_COMMENT = 1059,
    IDC_GROUP = 1061,
    IDC_RANGE = 1076,
    IDC_MESSAGES = 1097,
    IDC_DEFAULT = 1099,
    IDC_DEFAULT_ALL = 1101,
  };

  // Over the `count` covariates of a model (written back on OK), the band
  // maker with the proposed limits (may be null) and the model document;
  // none is owned.  A covariate without limits starts with the proposal.
  CDlgGroups(Covar* covariates, int count, const IntMaker* maker, const ModelDocument* document,
             QWidget* parent = nullptr);

  // The working copy of the covariates.
  const std::vector<Covar>& Working() const { return m_work; }
  int Current() const { return m_current; }

  std::string m_submodelName;
  std::string m_comment = " ";

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool ReadOnly() const;
  void ShowCurrent();
  void ShowGroups();
  // Accepts the current covariate's limits and group from the boxes;
  // false (the message pane says why) when they are refused.
  bool Commit();
  void ShowMessages(const std::string& text);
  void HideMessages();
  void OnCovariate();
  void OnGroupDone();
  void OnLimitsDone();
  void OnDefault(bool all);

  Covar* m_modelCovariates;
  std::vector<Covar> m_work;
  const IntMaker* m_maker;
  const ModelDocument* m_document;
  int m_current = -1;
  bool m_closing = false;
  bool m_committing = false;
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
};
