/*
 * Shows a caught exception's text in a warning box, or returns that text cut short.
 */
#include "ExceptionReport.h"

#include "platform/sys/Prompter.h"

void ReportError(const std::exception& e) { sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION); }

std::string ErrorText(const std::exception& e, std::size_t maxLength) {
  return std::string(e.what()).substr(0, maxLength);
}
