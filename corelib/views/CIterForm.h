#pragma once
// A form view (dialog 104) that shows the iterations of an estimation like
// the iteration window, with shorter numbers.  The library offers it for
// views of its users; the estimation itself uses the window.

#include "corelib/views/IterationTexts.h"
#include "platform/ui/FormView.h"

class StatModel;

class CIterForm : public ui::FormView, public IterationTexts {
 public:
  CIterForm();

  // Takes one iteration: the model's values are first brought to x
  // (StatModel::TransformResults, shape-estimated layout from index 1),
  // then the texts are moved to "previous", rebuilt and shown.
  void Update(StatModel& model, float F, int n, const float* x, const float* g, int iteration);

  int iteration = 0;  // 1014

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
};
