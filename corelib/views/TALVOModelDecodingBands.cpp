// The reading of a list of numbers typed one per line: band limits and
// the bounds of time intervals.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

int TALVOModel::DecodingBands(const std::string& text, std::vector<double>& values, const std::string& title) {
  // Blanks and tabs are dropped, and consecutive line breaks open only one new line, so "1
  // .5\r\n\r\n2" yields the lines "1.5" and "2".
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (c == '\r' || c == '\n') {
      if (!lines.back().empty()) lines.emplace_back();
      continue;
    }
    lines.back() += c;
  }
  // A trailing break leaves an empty last line, which is removed so it is not counted as a row.
  if (lines.back().empty()) lines.pop_back();

  std::vector<double> read;
  std::string malformed;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    double value = 0;
    // isfinite rejects "inf" and "nan", which sscanf reads as numbers.
    if (std::sscanf(lines[row].c_str(), "%lf", &value) == 1 && std::isfinite(value)) {
      read.push_back(value);
    } else {
      malformed += sys::strprintf("Row %d = '%s': Data format error\r\n", static_cast<int>(row + 1),
                                  lines[row].c_str());
    }
  }
  if (malformed.empty()) {
    values = read;
    return static_cast<int>(values.size());
  }
  sys::MessageBox(title + "\r\n" + malformed + "Row(s) ignored.", sys::MB_OK | sys::MB_ICONWARNING);
  values = read;
  // For lines "1", "x", "3" the values become {1, 3, 0}: the numbers read keep their order at the
  // front and do not stay at their own rows.
  values.resize(lines.size(), 0.0);
  return 0;
}
