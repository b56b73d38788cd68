/*
 * Keeps one iteration window for an estimation, or across its outer passes, and shows it on screen
 * only when needed; while no window exists, each call does nothing.
 */
#include "corelib/views/EstimationWindows.h"

#include <QApplication>

#include "corelib/views/Askiteration.h"
#include "platform/sys/Prompter.h"

EstimationWindows::EstimationWindows() = default;

EstimationWindows::~EstimationWindows() = default;

void EstimationWindows::OuterPassShown(int outerPass) {
  if (!m_iterationWindow) {
    // The window needs the user interface; a run without one goes without it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    m_iterationWindow = std::make_unique<CDlgIter>(outerPass);
    // IterationShown compares this timer against the window's frame time.
    m_sinceBegun.start();
  } else if (m_iterationWindow->OuterPass() != 0) {
    ++m_iterationWindow->OuterPass();
  }
}

void EstimationWindows::OpenIterationWindow() {
  if (m_iterationWindow && !m_iterationWindow->IsWindowCreated()) m_iterationWindow->Open();
}

void EstimationWindows::IterationShown(const StatModel& model, int iteration, bool refresh) {
  if (!m_iterationWindow) return;
  m_iterationWindow->Show(model, iteration, refresh);
  // Only refreshing iterations can open the window.
  if (refresh && !m_iterationWindow->IsWindowCreated() &&
      m_sinceBegun.elapsed() >= m_iterationWindow->FrameMilliseconds())
    m_iterationWindow->Open();
}

int EstimationWindows::AskMoreIterations(int done, int maximum, bool showTotal) {
  // Opening the window first places it behind the question.
  OpenIterationWindow();
  Askiteration ask(done, maximum, showTotal);
  ask.DoModal();
  return ask.Stopped() ? kStop : ask.Number();
}

void EstimationWindows::Message(const std::string& text, unsigned flags) {
  OpenIterationWindow();
  sys::MessageBox(text, flags);
}

void EstimationWindows::EstimationEnded(int outerPass) {
  if (outerPass == 0) m_iterationWindow.reset();
}

void EstimationWindows::OuterPassesEnded() { m_iterationWindow.reset(); }
