#pragma once
// The modelling road through the model's schemes, offscreen, as the user
// clicks it: the data preparation with the project's general data, the
// fit of the proportional-hazards model with one covariate, the
// transition model of its bands and the decision model with its costs.
#include <string>

#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/testing/WindowTesting.h"

namespace modelling {

// Paints a scheme, which runs its enable pass.
void Paint(CSchemeGeneral* scheme);

// Opens a scheme of class V through the button `id` of the scheme `from`,
// as a click does once the scheme's paint has enabled its buttons.
template <class V>
V* OpenThrough(TALVOModel& model, CSchemeGeneral* from, unsigned id) {
  Paint(from);
  uitest::ClickButton(from, id);
  return model.GetViews().empty() ? nullptr : dynamic_cast<V*>(model.GetViews().back());
}

// The scheme of class V among the model's views (the last one), or null.
template <class V>
V* FindView(TALVOModel& model) {
  V* found = nullptr;
  for (ui::View* view : model.GetViews())
    if (auto* v = dynamic_cast<V*>(view)) found = v;
  return found;
}

// The model of complete data from the overview's data preparation (with
// the project's general data first when `modelName` is given, time unit
// "days"), then the fit with the one covariate `covariate`, stored as
// `submodel`.  Requires the overview among the model's views.
void FitOneCovariate(TALVOModel& model, const char* modelName, const std::string& covariate,
                     const std::string& submodel);

// From the fitted model's estimation scheme: the transition model with the
// bands proposed, then the decision model of the cost objective with the
// costs and inspection interval given.
void BuildDecisionModel(TALVOModel& model, double replacementCost, double failureCost, double inspectionInterval);

}  // namespace modelling
