/*
 * Builds the shared cells of the decision reports: tool lookups that tolerate a missing tool set,
 * prototype cells, the parameter table with its objective row, one-shot formatting, cell writes
 * and the report date.
 */
#include "corelib/decision/ReportTables.h"

#include <ctime>

#include "corelib/decision/OptModel.h"
#include "plotlib/Vis2Tools.h"

namespace report_tables {

const char* const kUndefinedNote = "Empty cells: not defined for these histories or this model.";

// Without a tool set each lookup gives -1, which Prototype and Vis2Text take as no tool.
int Font(const Vis2Tools* tools, const char* name) { return tools ? tools->GetFontIndex(name) : -1; }
int Pen(const Vis2Tools* tools, const char* name) { return tools ? tools->GetPenIndex(name) : -1; }
int Color(const Vis2Tools* tools, const char* name) { return tools ? tools->GetColorIndex(name) : -1; }

Vis2Text Prototype(int width, int height, int font, int format, int framePen, int background, Vis2Text::Line line) {
  // The rectangle runs from 0 to width-1 and height-1, so the cell covers exactly width by height
  // units.
  return Vis2Text("", draw::Rect(0, 0, width - 1, height - 1), font, format, 0, framePen, background, line);
}

std::unique_ptr<Vis2TextTable> ParameterTable(Vis2Tools* tools, int rows) {
  auto table = std::make_unique<Vis2TextTable>(2, rows);
  table->SetStyle(0, 0, 0, rows - 1, Prototype(4000, 240, Font(tools, "Parameters Titles"), 4));
  table->SetStyle(1, 1, 0, rows - 1, Prototype(2000, 240, Font(tools, "Parameters Values"), 4));
  return table;
}

const char* ObjectiveRow(DecModelType objective) {
  switch (objective) {
    case DMT_BASIC_COST:
      return "Replacement Policy Type:\tBasic Cost";
    case DMT_BASIC_AVAILABILITY:
      return "Replacement Policy Type:\tBasic Availability";
    default:
      return "Replacement Policy Type:\tCost and Availability";
  }
}

std::string Text(const char* format) {
  // The texts without arguments hold no conversion but "%%".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
  return sys::strprintf(format);
#pragma GCC diagnostic pop
}

void Put(Vis2TextTable& table, int column, int row, const std::string& text) {
  if (text.empty()) {
    // An empty text is set on the cell directly instead of going through SetText; a cell the table
    // does not return is left alone.
    if (Vis2Text* cell = table.Cell(column, row)) cell->SetTextString(text);
    return;
  }
  // The text is only the "%s" argument, so its per-cent signs show as they are.
  table.SetText(column, row, "%s", text.c_str());
}

std::string ReportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // "%m/%d/%y" gives eight characters and the terminator, well inside the 16-byte buffer.
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

}  // namespace report_tables
