#pragma once
// Texts of numbers and dates as Jet's functions write them (CStr, Str,
// Format), in the program's US conventions: "." decimal point, ","
// thousands separator, "$" currency, month/day/year dates.

#include <string>
#include <string_view>

namespace dao::jet {

// CStr of a number: up to 15 significant digits, an exponent outside
// 1E-5 .. 1E+15 ("0.5", "-3", "1E+20", "1.5E-07").
std::string NumberText(double value);
// Str of a number: a leading blank for a number that is not negative and
// no zero before the decimal point (" 5", "-3", " .5").
std::string StrText(double value);

// True when a Format format text formats dates: a named date or time
// format, or a custom format with date parts and no digit placeholders.
bool IsDateFormat(std::string_view format);
// Format of a date number; an empty format is "General Date".  Empty
// outside the valid years.
std::string FormatDate(double value, std::string_view format);
// Format of a number with a named or custom numeric format (sections for
// positive, negative, zero; "0", "#", ".", ",", "%", "E+", literals).  An
// empty format gives NumberText.
std::string FormatNumber(double value, std::string_view format);
// The fourth section of a custom format, the text of Null, or false when
// the format has none.
bool NullSectionText(std::string_view format, std::string& text);

}  // namespace dao::jet
