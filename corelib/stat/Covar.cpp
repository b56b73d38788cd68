#include "corelib/stat/Covar.h"

#include "platform/sys/Prompter.h"

void Covar::SetBands(const double* limits, int n) {
  if (n < 1) return;
  m_limits.assign(limits, limits + n);
  BuildReps();
}

// Band i stands for its midpoint; the top band, open above, for its lower
// limit plus half the width of the band below.  A single band has no width
// to go by and stands for its lower limit.
void Covar::BuildReps() {
  const size_t n = m_limits.size();
  m_reps.assign(n, 0.0);
  for (size_t i = 0; i + 1 < n; ++i) m_reps[i] = (m_limits[i] + m_limits[i + 1]) / 2;
  if (n == 1) m_reps[0] = m_limits[0];
  if (n >= 2) m_reps[n - 1] = m_limits[n - 1] + (m_limits[n - 1] - m_limits[n - 2]) / 2;
}

double& Covar::BRep(int i) {
  if (m_limits.empty()) {
    sys::MessageBox("The number of Bands must be greater than 0 (zero).", sys::MB_OK | sys::MB_ICONWARNING);
    static double none;
    none = 0;
    return none;
  }
  if (m_reps.size() != m_limits.size()) BuildReps();
  if (i < 0 || i >= NBands()) {
    sys::MessageBox("The index is wrong.", sys::MB_OK | sys::MB_ICONWARNING);
    return m_reps[0];
  }
  return m_reps[i];
}
