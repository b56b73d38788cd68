/*
 * Formats the interval-table texts with fixed two-decimal widths ('#' keeps the decimal point).
 */
#include "corelib/decision/IntervalTexts.h"

#include "platform/sys/Format.h"

namespace interval_texts {

std::string Interval(double lower, double upper, int beyond) {
  // A `beyond` of 0 gives a plain interval, 1 marks the upper end, and any other value marks both
  // ends.
  const char* format = beyond == 0 ? "[%-#5.2f, %#5.2f]" : beyond == 1 ? "[%-#5.2f, >%#5.2f]" : "[>%-#5.2f, >%#5.2f]";
  return sys::strprintf(format, lower, upper);
}

std::string MeanPlusMinus(double mean, double k, double sd) {
  // The plus-minus sign of the report texts.
  return sys::strprintf("%#5.2f \u00B1 %-#4.2f*%-#5.2f", mean, k, sd);
}

std::string Probability(double q, bool percent, bool below) {
  // The per cent form is rounded to a whole number: 0.954 gives "95%".
  const std::string text = percent ? sys::strprintf("%2.f%%", 100 * q) : sys::strprintf("%-#5.2f", q);
  return below ? "<" + text : text;
}

}  // namespace interval_texts
