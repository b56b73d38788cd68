#pragma once
// The windows' side of the decision models' hooks: the parameter editor
// (OptModel::EditGeneralData) with the dialogs "Decision Model
// Parameters", and the current-values dialog of the sample decisions.
// Both are installed when the library is loaded.

class OptModel;

// The parameter dialog of the model's kind, and on OK the model updated
// with the values and marked for a new build; false on Cancel or without
// a bound statistical model.
bool EditDecisionParameters(OptModel& model);
