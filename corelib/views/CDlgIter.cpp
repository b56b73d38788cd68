/*
 * Shows the progress of an iterative fit and repaints at most once per display frame. A nonzero
 * outerPass shows both counters and puts the iteration in the local one; zero hides the local
 * counter and puts the iteration in the global one. Show records the values, then either paints at
 * once or starts a single-shot timer for the rest of the frame, whose timeout paints whatever is
 * still pending. Paint pushes the values to the controls and restarts the frame clock.
 */
#include "corelib/views/CDlgIter.h"

#include <cmath>

#include <QScreen>

#include "corelib/stat/StatModel.h"
#include "corelib/views/StatDialogs.h"
#include "platform/sys/Format.h"
#include "platform/ui/DataExchange.h"

CDlgIter::CDlgIter(int outerPass)
    : ui::Dialog(IDD_ITERATIONS), m_localShown(outerPass != 0), m_outerPass(outerPass) {
  m_frameEnd.setSingleShot(true);
  QObject::connect(&m_frameEnd, &QTimer::timeout, this, [this] {
    if (m_pending) Paint();
  });
}

int CDlgIter::FrameMilliseconds() const {
  const QScreen* s = screen();
  const double hertz = s != nullptr ? s->refreshRate() : 0.0;
  // Example: 144 Hz gives ceil(6.94) = 7 ms; an unknown rate or one below 1 Hz counts as 60 Hz,
  // which gives 17 ms.
  return static_cast<int>(std::ceil(1000.0 / (hertz >= 1.0 ? hertz : 60.0)));
}

bool CDlgIter::OnInitDialog() {
  m_sincePaint.start();  // the window paints itself as it opens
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
  if (!refresh || !IsWindowCreated()) return;
  m_pending = true;
  const qint64 frame = FrameMilliseconds();
  const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : frame;
  // Example: 5 ms after a paint with 17 ms frames, the timer is started for 12 ms; later calls in
  // that time only update the values and leave the timer running.
  if (since >= frame)
    Paint();
  else if (!m_frameEnd.isActive())
    m_frameEnd.start(static_cast<int>(frame - since));
}

bool CDlgIter::Open() {
  if (!IsWindowCreated() && !Create(nullptr, true)) return false;
  raise();
  Paint();
  return true;
}

void CDlgIter::Paint() {
  m_frameEnd.stop();
  m_pending = false;
  UpdateData(false);
  repaint();
  m_sincePaint.restart();
}
