#pragma once
// Test support for windows built on platform/ui (the library ui_testing,
// which every test executable of the program may link):
//   AppFixture     an application object with its main frame, no event loop;
//   TestDocument   a document that opens its windows through templates of
//                  its own, as the model document does;
//   OnModal        acts on a modal dialog of a given template id once it is
//                  up, and never lets a test hang on one;
//   ScriptedFileChooser, TestPrintChooser: the file and print dialogs
//                  answered from the test.
// Tests run offscreen and without the program's event loop: deferred
// deletions and posted messages happen when the test asks for them
// (FlushDeletes, Pump).

class QWidget;

namespace uitest {

// Deletes what waits for the event loop's next turn: windows removed with
// deleteLater (frames, modeless dialogs) and closed documents.  Call it
// from the test's own code, not inside an OnModal action: the code below
// the modal loop may still hold a closed document.
void FlushDeletes();
// Handles the pending events (posted messages, timers that are due, paint)
// for at least `ms` milliseconds, then FlushDeletes.
void Pump(int ms = 0);
// Clicks the push button, check box or radio button `id` below `parent` as
// the user would; a failure of the test when there is no such button.
void ClickButton(QWidget* parent, unsigned id);
// Ends every modal window that is up, the innermost first (dialogs end
// with IDCANCEL, other windows close).  Returns how many it ended.
int CloseAllModals();

}  // namespace uitest
