#pragma once
// Notices for the program's first view (the database tree of the open
// document), which rebuilds a branch when tables, queries or programs
// change.  Posted messages are queued on the message bus; a burst of the
// same notice is delivered once.

// Posts `message` (both parameters 0) to the first view of the first
// document of the application's first document template.  Returns 1 when
// it was posted, 0 when there is no such view (nothing is posted).
int PostToFirstView(unsigned message);

// The first view: the receiver that the posts are addressed to, named by
// the document that owns it (null: there is none).  The document clears
// it when the view goes.
void SetFirstView(const void* view);
const void* GetFirstView();
