/*
 * Builds the text of the "More Iterations?" question and runs it as a loop. DoModal hands the text
 * and the typed field to the prompter, passes each answer to Check, and on a refusal shows the
 * message and asks again. Check writes m_number only when it accepts a value. DoModal sets m_stop
 * to 1 on any answer other than OK and to 0 once a value is accepted.
 */
#include "corelib/views/Askiteration.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/DataExchange.h"

// m_number starts at the maximum, so Number() returns the offered maximum until Check accepts
// something else. For example, done 50 and maximum 100 with showTotal gives the total 150 in the
// text.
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

std::string Askiteration::Check(const std::string& typed) {
  const char* begin = typed.c_str();
  char* end = nullptr;
  // strtol sets errno only on overflow, so a stale ERANGE left over from earlier code would
  // wrongly refuse a valid number.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // Everything after the digits must be whitespace: "12 " is accepted and "12a" is refused. strtol
  // itself skips leading blanks.
  const bool blanksOnly = std::all_of(static_cast<const char*>(end), begin + typed.size(),
                                      [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  // Where long is wider than int, a value can pass strtol and still not fit an int. The
  // INT_MIN/INT_MAX test refuses it before the cast below.
  if (end == begin || !blanksOnly || errno == ERANGE || value < INT_MIN || value > INT_MAX) return ui::kParseInt;
  // For maximum 100, "150" or "-1" gives the range message with the bounds "0" and "100".
  if (value < 0 || value > m_maximum)
    return sys::strprintf(ui::kParseIntRange, "0", std::to_string(m_maximum).c_str());
  m_number = static_cast<int>(value);
  return {};
}

int Askiteration::DoModal() {
  std::string typed = std::to_string(m_maximum);
  for (;;) {
    // typed is passed in and keeps what the user entered, so a repeated question shows that text
    // again.
    if (sys::NumberQuestion(m_text, typed, "More Iterations?") != sys::IDOK) {
      m_stop = 1;
      return sys::IDCANCEL;
    }
    const std::string refusal = Check(typed);
    if (refusal.empty()) break;
    sys::MessageBox(refusal, sys::MB_OK | sys::MB_ICONEXCLAMATION);
  }
  m_stop = 0;
  return sys::IDOK;
}
