/*
 * Shows each iteration on the form. The model is brought to x, the texts are rebuilt with the
 * objective in "%.6g" and values in "%.5g", and the controls are updated only once they exist.
 */
#include "corelib/views/CIterForm.h"

#include "corelib/stat/StatModel.h"
#include "corelib/views/StatDialogs.h"
#include "platform/sys/Format.h"
#include "platform/ui/DataExchange.h"

CIterForm::CIterForm() : ui::FormView(IDD_ITERATION_FORM) {}

void CIterForm::DoDataExchange(ui::DataExchange* dx) {
  Exchange(dx);
  ui::DDX_Text(dx, IDC_ITER_LOCAL, iteration);
}

void CIterForm::Update(StatModel& model, float F, int n, const float* x, const float* g, int iterationNumber) {
  (void)n;
  (void)g;  // the derivatives shown are the model's, refreshed from x
  model.TransformResults(x);
  // Before the controls exist, Update only keeps the texts.
  const bool built = GetDlgItem(IDC_ITER_NAMES) != nullptr;
  iteration = iterationNumber;
  Take(model, sys::strprintf("%.6g", F), "%.5g");
  if (built) {
    UpdateData(false);
    repaint();
  }
}
