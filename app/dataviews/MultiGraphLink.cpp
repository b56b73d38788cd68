#include "app/dataviews/MultiGraphLink.h"

namespace eventviews {

// The program has no multi-graph view yet: no sender is one, and no window
// holds one beside the events view.
bool MultiGraphAxis(ui::View*, bool&) { return false; }

void MultiGraphPick(CEventsView&, bool, int) {}

}  // namespace eventviews
