#include "corelib/data/Covar.h"

#include <span>

#include "platform/serial/Archive.h"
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

void Covar::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << column << static_cast<std::int32_t>(m_limits.size()) << m_group;
    ar << gamma << workingGamma << mean << sd << gradient << workingGradient << largestValue;
    ar << m_name;
    if (!m_limits.empty()) {
      if (m_reps.size() != m_limits.size()) BuildReps();
      ar.WriteArray(std::span<const double>(m_limits));
      ar.WriteArray(std::span<const double>(m_reps));
    }
    return;
  }
  std::int32_t n = 0;
  ar >> column >> n >> m_group;
  ar >> gamma >> workingGamma >> mean >> sd >> gradient >> workingGradient >> largestValue;
  ar >> m_name;
  if (n > 0) {
    ar.RequireBytes(2 * static_cast<std::uint64_t>(n), sizeof(double));
    m_limits = ar.ReadArray<double>(n);
    m_reps = ar.ReadArray<double>(n);
  }
}
