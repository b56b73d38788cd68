#pragma once
// The dialogs of the statistical model's choices (StatModelDialogs): the
// model variables, the bands and groups, the time intervals and the
// incomplete-data wizard.  The model document installs them on its
// statistical model.

class StatModelDialogs;

// The one set of dialogs of the process.
StatModelDialogs& StatModelWindows();
