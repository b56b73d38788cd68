#include "app/shell/ProgramTextPages.h"

std::string PrintableProgramText(const std::string& text) {
  std::string printable;
  printable.reserve(text.size());
  for (const char c : text) {
    if (c == '\t') printable += "    ";
    else if (c != '\r') printable += c;
  }
  return printable;
}

std::vector<std::size_t> CutIntoPages(const std::string& text, int lineHeight, int firstTop, int laterTop,
                                      int bottom) {
  std::vector<std::size_t> starts{0};
  int y = firstTop;
  bool pageEmpty = true;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t feed = text.find('\n', begin);
    const bool last = feed == std::string::npos;
    const std::size_t next = last ? text.size() : feed + 1;
    const auto fits = [&](int top) { return last ? top + lineHeight <= bottom : top + lineHeight < bottom; };
    // A new page helps only a line that the page holds no line before, or
    // one that a later page (starting higher) can take.
    if (!fits(y) && (!pageEmpty || (y != laterTop && fits(laterTop)))) {
      starts.push_back(begin);
      y = laterTop;
      pageEmpty = true;
    }
    y += lineHeight;
    pageEmpty = false;
    begin = next;
  }
  starts.push_back(text.size());
  return starts;
}
