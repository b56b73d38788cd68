#pragma once
// The dialogs in which the user chooses a model's variables, its bands and
// groups and the time intervals of its transition model.  The statistics
// know no window: the model document (corelib/views) gives its statistical
// model its dialogs (StatModel::SetDialogs).  A model without them takes
// every dialog as cancelled.

#include <string>

#include "corelib/stat/StatModel.h"

// The window that opens the incomplete-data wizard: it estimates a model
// for which no covariate was chosen in its ordinary way.
class OrdinaryEstimation {
 public:
  virtual ~OrdinaryEstimation() = default;
  // 1 when the estimate was accepted.
  virtual int EstimateParameters() = 0;
};

class StatModelDialogs {
 public:
  virtual ~StatModelDialogs() = default;

  // "Model Variables" over the model's working table and its document.
  // On entry `choice` holds the current time, event and covariate columns
  // (none when the model has no covariates yet) and the fix-shape flag; on
  // OK the chosen ones, with the submodel name and comment.  False on
  // Cancel.
  virtual bool ModelVariables(StatModel& model, VariableChoice& choice) = 0;
  // The bands-and-groups dialog over the model's covariates and its band
  // maker (the proposal).  With `displayOnly` it shows the current bands
  // and takes nothing.  On OK it has written the accepted limits and
  // groups into the covariates and gives the submodel name and comment.
  virtual bool BandsAndGroups(StatModel& model, bool displayOnly, std::string& submodelName,
                              std::string& comment) = 0;
  // The time-interval dialog on the transition model's interval bounds,
  // showing the mean history length.  On OK it has replaced the bounds.
  virtual bool TimeIntervals(TransitionModel& model, double meanHistoryLength) = 0;
  // The incomplete-data wizard over the model and, after Finish, the
  // estimation (see StatModel::SelectVariables4IncompRec).
  virtual int SelectVariables4IncompRec(StatModel& model, OrdinaryEstimation* view) {
    static_cast<void>(model);
    static_cast<void>(view);
    return 0;
  }
};
