#pragma once
// The iteration window of a running estimation (dialog 199, modeless): one
// line per parameter with its previous and current value and derivative,
// the previous and current objective, and the iteration counters.  The
// model hands it every iteration of the minimiser.
//
// Its texts follow every iteration, but it paints at most at the pace of
// the display: the estimation does not return to the message loop between
// iterations, so a paint is synchronous, and a fit of a few milliseconds
// would otherwise spend most of its time painting frames that no screen
// shows.  An iteration that comes within one frame of the last paint (or
// of the window's opening) is painted when the frame is over: by the next
// iteration after it, or by a timer when the message loop runs again (the
// question at the iteration limit, the end of an outer pass), so the window
// always comes to show the last iteration.
//
// With outer-pass number 0 (an ordinary estimation) only the single counter
// 1017 shows, beside "Iteration"; with a non-zero number (the incomplete-
// data estimation) 1017 shows the outer pass and 1014 the iteration in it.

#include <QElapsedTimer>
#include <QTimer>

#include "corelib/views/IterationTexts.h"
#include "platform/ui/Dialog.h"

class StatModel;

class CDlgIter : public ui::Dialog, public IterationTexts {
 public:
  explicit CDlgIter(int outerPass);

  // Takes one iteration: the model's values are first brought to x
  // (StatModel::TransformResults), then shown as by Show.  x and g are in
  // the shape-estimated layout, from index 1.
  void Update(StatModel& model, const float* x, const float* g, int iteration, bool refresh);
  // Takes one iteration whose values the model holds: the texts are moved
  // to "previous" and rebuilt; with `refresh` the window shows them, at
  // once when a frame has passed since it last painted, else when the
  // frame is over.
  void Show(const StatModel& model, int iteration, bool refresh);
  // Creates the window, shows it on top and paints the texts it holds.
  bool Open();
  // Whether an iteration waits to be painted.
  bool PaintPending() const { return m_pending; }
  // One frame of the display the window is on, in milliseconds.
  int FrameMilliseconds() const;

  // Whether the local counter 1014 (and its label "Local") shows.
  bool LocalCounterShown() const { return m_localShown; }
  int& OuterPass() { return m_outerPass; }
  int Local() const { return m_local; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  // The texts to the controls, and the window painted now.
  void Paint();

  QElapsedTimer m_sincePaint;
  QTimer m_frameEnd;
  bool m_pending = false;
  bool m_localShown;
  int m_local = 0;      // 1014
  int m_outerPass = 0;  // 1017
};
