/*
 * Links the events view to the multi-graph view in the same frame. It reads the axis of a sending
 * multi-graph view and hands a unit or axis choice to the first multi-graph view found in the
 * frame.
 */
#include "app/dataviews/MultiGraphLink.h"

#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "platform/ui/ChildFrame.h"

namespace eventviews {

bool MultiGraphAxis(ui::View* sender, bool& workingAge) {
  const auto* graphs = dynamic_cast<const CMultiGraphView*>(sender);
  // Returns false and leaves `workingAge` untouched when the sender is not a multi-graph view.
  if (graphs == nullptr) return false;
  workingAge = graphs->WorkingAgeAxis();
  return true;
}

void MultiGraphPick(CEventsView& view, bool unit, int index) {
  ui::ChildFrame* frame = view.GetParentFrame();
  if (frame == nullptr) return;
  // Only the first multi-graph view of the frame gets the choice. Nothing happens without a frame
  // or such a view.
  for (ui::View* other : frame->GetViews()) {
    auto* graphs = dynamic_cast<CMultiGraphView*>(other);
    if (graphs == nullptr) continue;
    if (unit) graphs->OnUnitChosen(index);
    else graphs->OnAxisChosen(index);
    return;
  }
}

}  // namespace eventviews
