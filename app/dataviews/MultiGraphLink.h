#pragma once
// The events view's ties to the multi-graph view it serves in the
// four-pane inspections window.

namespace ui {
class View;
}
class CEventsView;

namespace eventviews {

// Whether `sender` is a multi-graph view; its axis (working age or not).
bool MultiGraphAxis(ui::View* sender, bool& workingAge);
// A unit (`unit`) or axis picked for the events view without a toolbar:
// the multi-graph view of the same window handles it.
void MultiGraphPick(CEventsView& view, bool unit, int index);

}  // namespace eventviews
