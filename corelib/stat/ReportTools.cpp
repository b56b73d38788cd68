/*
 * Builds the shared parts of report pages: registering named pens, colours and fonts, formatting
 * the report time, making text boxes and tables, and sizing table columns. RegisterStatTools runs
 * first on a page, since the tool indexes it returns are what HeaderCell, ValueCell, ColumnNeed
 * and AddStatHeading hand to the drawing objects. AddStatHeading stacks its boxes into a page
 * column in a fixed order. Boxes and tables are allocated with new and returned to the caller;
 * AddStatHeading passes its own straight to column->Add.
 */
#include "corelib/stat/ReportTools.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/sys/Format.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace report {

int Register(Vis2Tools* tools, const ToolSpec& spec) {
  // A pen and a colour return from their cases; the font case breaks out to the registration after
  // the switch.
  switch (spec.kind) {
    case ToolSpec::kPen:
      return tools->RegisterPen(spec.name, spec.style, spec.size, spec.screen, spec.print, nullptr);
    case ToolSpec::kColor:
      return tools->RegisterColor(spec.name, spec.screen, spec.print);
    case ToolSpec::kFont:
      break;
  }
  // Bold maps to weight flag 1; the zeros after it are library parameters this code never varies.
  return tools->RegisterFont(spec.name, kFontFace, spec.size, spec.bold ? 1 : 0, 0, 0, 0, spec.screen, spec.print);
}

std::string TimeText(std::time_t t) {
  // Fixed English name tables keep the text the same whatever the locale.
  static const std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // localtime_r fills local in place instead of returning shared static storage.
  localtime_r(&t, &local);
  // Maps the 24-hour clock to 12: hours 0 and 12 become 12, hour 15 becomes 3.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[64];
  // snprintf truncates rather than overruns should the text ever exceed the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d %s %s.,  %s. %02d, %d", hour12, local.tm_min,
                local.tm_hour < 12 ? "AM" : "PM", days[local.tm_wday], months[local.tm_mon], local.tm_mday,
                local.tm_year + 1900);
  return text;
}

std::string NowText() { return TimeText(std::time(nullptr)); }

Vis2Text* Box(const std::string& text, const draw::Rect& box, int font, int format, int background) {
  return new Vis2Text(text.c_str(), box, font, format, 0, -1, background);
}

Vis2TextTable* SoftwareLine(const draw::Rect& cell, int font, int leftFormat) {
  auto* line = new Vis2TextTable(2, 1);
  line->SetStyle(0, 0, 0, 0, Vis2Text("", cell, font, leftFormat));
  // Column 1 uses format 2, right-aligned, so the time ends at the cell's right edge.
  line->SetStyle(1, 1, 0, 0, Vis2Text("", cell, font, 2));
  line->Cell(0, 0)->SetTextString(kSoftwareTitle);
  line->Cell(1, 0)->SetTextString(NowText());
  return line;
}

std::string BandRowHead(const std::vector<double>& limits, int i) {
  // The last limit has no upper neighbour, so it reads "Above"; e.g. limits {0, 10, 20} give "0 to
  // 10" for i = 0 and "Above 20" for i = 2.
  if (i + 1 >= static_cast<int>(limits.size())) return sys::strprintf("Above %lg", limits[i]);
  return sys::strprintf("%lg to %lg", limits[i], limits[i + 1]);
}

std::string BandColumnHead(const std::vector<double>& limits, int i) {
  // Same wording as the row head, with a line feed to keep the column narrow.
  if (i + 1 >= static_cast<int>(limits.size())) return sys::strprintf("Above\n%lg", limits[i]);
  return sys::strprintf("%lg\nto %lg", limits[i], limits[i + 1]);
}

std::vector<std::pair<std::string, std::string>> SampleColumns(const SampleCounts& c, const char* shareHeader,
                                                               const char* shareFormat) {
  // The sample size is failures plus suspensions; the definite and temporary counts are shown as
  // given.
  std::vector<std::pair<std::string, std::string>> columns = {
      {"Sample Size", sys::strprintf("%ld", c.failures + c.suspensions)},
      {"Failed", sys::strprintf("%ld", c.failures)}};
  if (c.oldFormat) {
    columns.push_back({"Censored", sys::strprintf("%ld", c.suspensions)});
  } else {
    columns.push_back({"Censored (Def)", sys::strprintf("%ld", c.definite)});
    columns.push_back({"Censored (Temp)", sys::strprintf("%ld", c.temporary)});
  }
  // The share is the suspensions in percent of the sample: 3 suspensions and 7 failures give 30.
  columns.push_back({shareHeader, sys::strprintf(shareFormat, 100.0 * c.suspensions / (c.suspensions + c.failures))});
  return columns;
}

StatTools RegisterStatTools(Vis2Tools* tools) {
  using K = ToolSpec;
  StatTools t{};
  t.softwareTitle = Register(tools, {K::kFont, "Software Title", 0, 100, false, kBlack, kBlack});
  // The project title and table headings are white because they are drawn on the heading colour.
  t.projectTitle = Register(tools, {K::kFont, "Project Title", 0, 180, true, kWhite, kWhite});
  t.reportTitle = Register(tools, {K::kFont, "Report Title", 0, 140, false, kBlack, kBlack});
  t.subTitles = Register(tools, {K::kFont, "SubTitles", 0, 120, false, kBlack, kBlack});
  t.unit = Register(tools, {K::kFont, "Unit", 0, 120, true, kBlack, kBlack});
  t.tableHeadings = Register(tools, {K::kFont, "Table Headings", 0, 100, true, kWhite, kWhite});
  t.tableValues = Register(tools, {K::kFont, "Table Values", 0, 100, false, kBlack, kBlack});
  t.tableLines = Register(tools, {K::kPen, "Table Lines", 0, 2, false, kGrey, kGrey});
  // The heading colour is given apart for the screen and for paper.
  t.tableHeading = Register(tools, {K::kColor, "Table Heading", 0, 0, false, draw::RGB(96, 96, 128), kGrey});
  return t;
}

int ColumnNeed(Vis2Tools* tools, const StatTools& t, const std::string& header, const std::vector<std::string>& values) {
  return ColumnNeed(tools, t.tableHeadings, t.tableValues, header, values);
}

int ColumnNeed(Vis2Tools* tools, int headerFont, int valueFont, const std::string& header,
               const std::vector<std::string>& values) {
  int widest = MeasureTextWidth(tools->Font(headerFont), header);
  for (const std::string& v : values) widest = std::max(widest, MeasureTextWidth(tools->Font(valueFont), v));
  // The 120 units added, 0.12 inch, are both margins together; e.g. a widest text of 800 needs
  // 920.
  return widest + 120;
}

std::vector<int> FittedWidths(std::vector<int> widths, const std::vector<int>& needs) {
  // deficit sums what the columns in need lack, spare the room the others have over their needs.
  double deficit = 0, spare = 0;
  for (size_t i = 0; i < widths.size(); ++i)
    (needs[i] > widths[i] ? deficit : spare) += std::abs(needs[i] - widths[i]);
  // With nothing to move, or nowhere to take it from, the widths stay as given.
  if (deficit == 0 || spare == 0) return widths;
  const int total = std::accumulate(widths.begin(), widths.end(), 0);
  // given is the share of each lack covered, taken the share of each surplus removed; at most one
  // is below 1. E.g. widths {100, 100} and needs {150, 60}: deficit 50, spare 40, given 0.8, taken
  // 1, giving {140, 60}.
  const double given = std::min(1.0, spare / deficit), taken = std::min(1.0, deficit / spare);
  for (size_t i = 0; i < widths.size(); ++i)
    widths[i] += static_cast<int>(needs[i] > widths[i] ? given * (needs[i] - widths[i])
                                                       : -taken * (widths[i] - needs[i]));
  // What rounding left over goes to the widest column.
  *std::max_element(widths.begin(), widths.end()) += total - std::accumulate(widths.begin(), widths.end(), 0);
  return widths;
}

Vis2Text HeaderCell(const StatTools& t, int width, int height) {
  // Format 1 | 4 centres both ways; header cells fill with the heading colour, while value cells
  // pass -1 as background.
  return Vis2Text("", Extent(width, height), t.tableHeadings, 1 | 4, 0, t.tableLines, t.tableHeading);
}

Vis2Text ValueCell(const StatTools& t, int width, int height) {
  return Vis2Text("", Extent(width, height), t.tableValues, 1 | 4, 0, t.tableLines, -1);
}

Vis2TextTable* HeaderOverValues(const Vis2Text& headerCell, const Vis2Text& valueCell, const std::string& header,
                                const std::vector<std::string>& values) {
  const int rows = 1 + static_cast<int>(values.size());
  // One column: a header row, then one row per value.
  auto* column = new Vis2TextTable(1, rows);
  column->SetNHeaderRows(1);
  column->SetStyle(0, 0, 0, 0, headerCell);
  // The value style covers rows 1 to rows - 1, below the single header row.
  column->SetStyle(0, 0, 1, rows - 1, valueCell);
  column->Cell(0, 0)->SetTextString(header);
  for (int r = 1; r < rows; ++r) column->Cell(0, r)->SetTextString(values[r - 1]);
  return column;
}

void AddStatHeading(Vis2Column* column, const StatTools& t, const std::string& projectTitle,
                    const std::vector<TitleLine>& title, const std::string& modelName,
                    const std::string& description, int boxHeight, Vis2* spacing) {
  // Every box of the heading shares this extent, 7000 units or 7 inches wide.
  const draw::Rect box = Extent(7000, boxHeight);
  column->Add(Box(" " + projectTitle, box, t.projectTitle, 4, t.tableHeading));
  // The two 3500-wide cells together span the width of the boxes.
  column->Add(SoftwareLine(Extent(3500, 240), t.softwareTitle));
  // An empty box in the report title font leaves a gap before the title lines.
  column->Add(Box("", box, t.reportTitle, 0));
  for (const TitleLine& line : title)
    column->Add(Box(line.text, box, line.subTitle ? t.subTitles : t.reportTitle, 1 | 8));
  column->Add(Box(modelName + " (" + description + ") ", box, t.unit, 1 | 8));
  // A null spacing adds nothing.
  if (spacing) column->Add(spacing);
}

}  // namespace report
