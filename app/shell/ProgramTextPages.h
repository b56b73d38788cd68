#pragma once
// The printed pages of a program text.  The text is cut at line feeds:
// the first page's lines start at `firstTop`, the others' at `laterTop`,
// each line `lineHeight` high.  A line that ends in a line feed fits when
// its bottom stays above `bottom`; the text's last line may end on it.  A
// line that does not fit begins the next page.  A line that fits on no
// page (taller than the room of an empty page) is put on its own page,
// cut at the bottom, so that every text ends in a finite number of pages.

#include <cstddef>
#include <string>
#include <vector>

// The text as it is printed: every tab as four spaces, carriage returns
// left out.
std::string PrintableProgramText(const std::string& text);

// The offset of each page's first character, followed by the text's
// length: n pages give n + 1 entries (one page for an empty text).
std::vector<std::size_t> CutIntoPages(const std::string& text, int lineHeight, int firstTop, int laterTop,
                                      int bottom);
