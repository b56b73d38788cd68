#pragma once
// The iteration window of a running estimation (dialog 199, modeless): one
// line per parameter with its previous and current value and derivative,
// the previous and current objective, and the iteration counters.  The
// model hands it every iteration of the minimiser and it repaints at once
// (the estimation does not return to the message loop in between).
//
// With outer-pass number 0 (an ordinary estimation) only the single counter
// 1017 shows, beside "Iteration"; with a non-zero number (the incomplete-
// data estimation) 1017 shows the outer pass and 1014 the iteration in it.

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
  // to "previous" and rebuilt; with `refresh` the window shows them at once.
  void Show(const StatModel& model, int iteration, bool refresh);

  // Whether the local counter 1014 (and its label "Local") shows.
  bool LocalCounterShown() const { return m_localShown; }
  int& OuterPass() { return m_outerPass; }
  int Local() const { return m_local; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  bool m_localShown;
  int m_local = 0;      // 1014
  int m_outerPass = 0;  // 1017
};
