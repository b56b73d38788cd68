#pragma once
// The windows' side of the decision models' hooks: the parameter editor
// (OptModel::EditGeneralData) with the dialogs "Decision Model
// Parameters", the current-values dialog of the sample decisions, and the
// history editor in which the user reviews the histories of a comparison
// with current practice.  All are installed when the library is loaded.

#include <string>

class OptModel;

// The parameter dialog of the model's kind, and on OK the model updated
// with the values and marked for a new build; false on Cancel or without
// a bound statistical model.
bool EditDecisionParameters(OptModel& model);

// The history editor on `table`: on OK `table` becomes the table the
// dialog last worked on (Apply may have made a new one); false on Cancel.
bool ReviewComparisonHistories(OptModel& model, std::string& table);
