#include "corelib/views/CDlgIter.h"

#include "corelib/stat/StatModel.h"
#include "corelib/views/StatDialogs.h"
#include "platform/sys/Format.h"
#include "platform/ui/DataExchange.h"

CDlgIter::CDlgIter(int outerPass)
    : ui::Dialog(IDD_ITERATIONS), m_localShown(outerPass != 0), m_outerPass(outerPass) {}

bool CDlgIter::OnInitDialog() {
  if (!m_localShown) {
    ui::EnableDlgItem(this, IDC_ITER_LOCAL, false);
    ui::ShowDlgItem(this, IDC_ITER_LOCAL, false);
    ui::ShowDlgItem(this, IDC_ITER_LOCAL_LABEL, false);
    ui::SetDlgItemText(this, IDC_ITER_GLOBAL_LABEL, "");
  }
  return ui::Dialog::OnInitDialog();
}

void CDlgIter::DoDataExchange(ui::DataExchange* dx) {
  Exchange(dx);
  ui::DDX_Text(dx, IDC_ITER_LOCAL, m_local);
  ui::DDX_Text(dx, IDC_ITER_GLOBAL, m_outerPass);
}

void CDlgIter::Update(StatModel& model, const float* x, const float* g, int iteration, bool refresh) {
  (void)g;  // the derivatives shown are the model's, refreshed from x
  model.TransformResults(x);
  Show(model, iteration, refresh);
}

void CDlgIter::Show(const StatModel& model, int iteration, bool refresh) {
  if (m_localShown)
    m_local = iteration;
  else
    m_outerPass = iteration;
  Take(model, sys::strprintf("%.8e", model.objective), "%.5e");
  if (refresh && IsWindowCreated()) {
    UpdateData(false);
    repaint();
  }
}
