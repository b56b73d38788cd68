#include "corelib/views/Askiteration.h"

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

Askiteration::Askiteration(int done, int maximum, bool showTotal) : m_number(maximum), m_maximum(maximum) {
  if (showTotal)
    m_text = sys::strprintf(
        "Now the calculation has been performed %d iterations. Slow convergence or the incorrect data usually "
        "causes this. Check whether the derivatives approach 0 (zero). If you want to continue the calculation, "
        "enter the addition number of iterations. The maximum is %d. The total number of iterations is %d. IF "
        "CANCEL THE CURRECT VALUE WILL BE UTILIZED.",
        done, maximum, done + maximum);
  else
    m_text = sys::strprintf(
        "Now the calculation has been performed %d iterations. Slow convergence or the incorrect data usually "
        "causes this. Check whether the derivatives approach 0 (zero). If you want to continue the calculation, "
        "enter the addition number of iterations. The maximum is %d. IF CANCEL THE CURRECT VALUE WILL BE UTILIZED.",
        done, maximum);
}

int Askiteration::DoModal() {
  const int answer = sys::MessageBox(m_text, sys::MB_OKCANCEL | sys::MB_ICONQUESTION, "More Iterations?");
  m_stop = answer == sys::IDOK ? 0 : 1;
  m_number = m_stop ? 0 : m_maximum;
  return m_stop ? sys::IDCANCEL : sys::IDOK;
}
