/*
 * Puts the statistical model's choice dialogs behind the `StatModelDialogs` interface. Each
 * override copies the model's current choices into a concrete dialog or wizard, runs it modally,
 * and copies the results back only when it ends with OK. `StatModelWindows` hands out a single
 * `Windows` object, created on its first call, for the whole process.
 */
#include "corelib/views/StatModelWindows.h"

#include <vector>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/StatModelDialogs.h"
#include "corelib/views/CDGModVar.h"
#include "corelib/views/CDlgGroups.h"
#include "corelib/views/CDlgTimeInt.h"
#include "corelib/views/IncompleteDataWizard.h"
#include "platform/ui/CommandIds.h"

namespace {

class Windows : public StatModelDialogs {
 public:
  // The choice is copied into the dialog first, so the dialog opens on the current selection; on
  // Cancel, `choice` is left unchanged.
  bool ModelVariables(StatModel& model, VariableChoice& choice) override {
    CDGModVar dialog(model.workingTable.get(), model.GetParentTALVO());
    dialog.m_timeColumn = choice.timeColumn;
    dialog.m_eventColumn = choice.eventColumn;
    dialog.m_covariateColumns = choice.covariateColumns;
    dialog.m_fixShape = choice.fixShape;
    if (dialog.DoModal() != ui::IDOK) return false;
    choice.timeColumn = dialog.m_timeColumn;
    choice.eventColumn = dialog.m_eventColumn;
    choice.covariateColumns = dialog.m_covariateColumns;
    choice.fixShape = dialog.m_fixShape;
    // The submodel name and comment are only read out of the dialog and never passed in.
    choice.submodelName = dialog.m_submodelName;
    choice.comment = dialog.m_comment;
    return true;
  }

  // Shown only, the bands go to a copy: the model never changes.
  bool BandsAndGroups(StatModel& model, bool displayOnly, std::string& submodelName,
                      std::string& comment) override {
    std::vector<Covar> shown;
    if (displayOnly) shown = model.covariates;
    Covar* target = displayOnly ? shown.data() : model.Covariates();
    // The dialog edits the covariate array in place through `target`; the count comes from
    // model.NCov() in both cases.
    CDlgGroups dialog(target, model.NCov(), model.bandMaker.get(), model.GetParentTALVO());
    if (dialog.DoModal() != ui::IDOK) return false;
    // The name and comment are written only on OK.
    submodelName = dialog.m_submodelName;
    comment = dialog.m_comment;
    return true;
  }

  bool TimeIntervals(TransitionModel& model, double meanHistoryLength) override {
    const StatModel* parent = model.GetParent();
    // A model with no parent passes a null TALVO to the dialog.
    CDlgTimeInt dialog(model, meanHistoryLength, parent ? parent->GetParentTALVO() : nullptr);
    return dialog.DoModal() == ui::IDOK;
  }

  int SelectVariables4IncompRec(StatModel& model, OrdinaryEstimation* view) override {
    IncompleteDataWizard wizard(model);
    // The wizard's integer result is returned unchanged.
    return wizard.Run(view);
  }
};

}  // namespace

// A function-local static is built on the first call, and every caller shares it.
StatModelDialogs& StatModelWindows() {
  static Windows windows;
  return windows;
}
