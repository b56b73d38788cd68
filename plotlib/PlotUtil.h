#pragma once
// Helpers of the graphics library: truncation of computed coordinates,
// splitting text into lines and characters, and the message-insert
// formatter of the element texts.

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace serial {
class Archive;
}

// Stores or loads int fields in order, each as a little-endian int32, by
// the archive's direction.
void SerializeInts(serial::Archive& ar, std::initializer_list<int*> fields);

// x truncated towards zero; values beyond the int range are held at its
// ends and NaN gives 0, so a degenerate computation gives a degenerate
// coordinate instead of undefined behaviour.
int TruncToInt(double x);

// The lines of a text split at line feeds; a carriage return that ends a
// line is dropped.
std::vector<std::string> SplitLines(std::string_view text);

// The byte offsets at which the UTF-8 characters of a text start.
std::vector<std::size_t> CharacterStarts(std::string_view text);

// Formats with message inserts: %1 to %99 insert the arguments in any
// order, each with an optional printf conversion between exclamation marks
// (%1!d!, %2!5.2f!; !s! when none is given); %% gives %, %n a line break
// (CR LF), %r a carriage return, %t a tab, %0 ends the text; "%" before a
// space, a period or an exclamation mark gives that character.  The
// arguments are read in order; an argument that no insert names is taken
// as a pointer-sized integer.  A width or precision of * is not supported
// (the insert is written as it stands).
std::string FormatMessageV(const char* format, std::va_list args);
std::string FormatMessage(const char* format, ...);
