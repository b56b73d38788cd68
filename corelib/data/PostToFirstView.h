#pragma once
// Notices for the program's first view (the database tree of the open
// document), which rebuilds a branch when tables, queries or programs
// change.

// Posts `message` (both parameters 0) to the first view of the first
// document of the application's first document template.  Returns 1 when
// it was posted, 0 when there is no application, template, document or
// view (nothing is posted).
int PostToFirstView(unsigned message);
