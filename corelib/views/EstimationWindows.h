#pragma once
// The estimation windows of a model document: the iteration window
// (CDlgIter) from the start of an estimation to its end, the question
// "More Iterations?" (Askiteration) at the iteration limit, and the
// minimiser's messages through the prompter.  The model document installs
// it on its statistical model.  Without a widget application (a run
// without windows) no iteration window is shown.
//
// The iteration window is made when an estimation begins and takes every
// iteration from then on, but it opens on the screen only once the
// estimation has run for a frame of the display (or before a question or
// a message): an estimation that ends sooner is over before any screen
// could show its window, and making and painting one would cost it more
// than its own work.

#include <memory>
#include <string>

#include <QElapsedTimer>

#include "corelib/stat/EstimationObserver.h"
#include "corelib/views/CDlgIter.h"

class EstimationWindows : public EstimationObserver {
 public:
  EstimationWindows();
  ~EstimationWindows() override;
  EstimationWindows(const EstimationWindows&) = delete;
  EstimationWindows& operator=(const EstimationWindows&) = delete;

  // Makes the iteration window with `outerPass` (it opens a frame later);
  // while one exists with a non-zero outer pass, counts the next outer
  // pass in it instead.
  void OuterPassShown(int outerPass) override;
  void IterationShown(const StatModel& model, int iteration, bool refresh) override;
  int AskMoreIterations(int done, int maximum, bool showTotal) override;
  void Message(const std::string& text, unsigned flags) override;
  // An ordinary estimation (outer pass 0) closes the iteration window; an
  // estimation in outer passes keeps it open for the next pass.
  void EstimationEnded(int outerPass) override;
  // Closes the iteration window kept open across the outer passes.
  void OuterPassesEnded() override;

  // The iteration window of the running estimation, open or waiting to
  // open; null when none.
  CDlgIter* IterationWindow() const { return m_iterationWindow.get(); }
  // Opens the iteration window now when it waits to open.
  void OpenIterationWindow();

 private:
  std::unique_ptr<CDlgIter> m_iterationWindow;
  // Since the estimation began.
  QElapsedTimer m_sinceBegun;
};
