#pragma once
// How the system shows an exception that it catches: the standard error
// box with the exception's own text, and the text cut to the length a
// composed message allows.

#include <cstddef>
#include <exception>
#include <string>

// Shows the exception's text in a message box (OK, exclamation icon).
void ReportError(const std::exception& e);

// The exception's text, at most `maxLength` characters.
std::string ErrorText(const std::exception& e, std::size_t maxLength);
