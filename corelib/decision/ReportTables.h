#pragma once
// Building blocks of the decision models' text tables (Vis2TextTable).
//
// Numbering: columns and rows count from 0 everywhere in the decision
// models, as Vis2TextTable counts them; row 0 is a table's heading row where
// it has one and column 0 its label column.
//
// Cell texts are printf formats formatted once here ("%%" shows as one
// per-cent sign); the result is then shown as it stands, so texts the user
// typed (units, names) are only ever arguments, never formats.
//
// A figure that cannot be defined (a division by an empty set of usable
// histories, a model without a valid optimum) is never printed as "inf" or
// "nan": its cell stays empty, the writer remembers it, and the table gets
// the note kUndefinedNote below it.

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/sys/Format.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"

class Vis2Tools;
enum DecModelType : unsigned char;

namespace report_tables {

// The note below a table with undefined cells.
extern const char* const kUndefinedNote;

// The index of a report tool on `tools` by name (-1 when it is not there).
int Font(const Vis2Tools* tools, const char* name);
int Pen(const Vis2Tools* tools, const char* name);
int Color(const Vis2Tools* tools, const char* name);

// A prototype cell of width x height in `font` with the format flags of
// Vis2Text, an optional frame pen, background colour and line.
Vis2Text Prototype(int width, int height, int font, int format, int framePen = -1, int background = -1,
                   Vis2Text::Line line = {-1, 0.0f});

// A two-column label/value table of `rows` rows in the parameter fonts,
// labels 4000 and values 2000 wide, 240 high, left-aligned; a tab in a
// row's text moves on to the value.
std::unique_ptr<Vis2TextTable> ParameterTable(Vis2Tools* tools, int rows);
// "Replacement Policy Type:\t" and the objective's name.
const char* ObjectiveRow(DecModelType objective);

template <class T>
bool IsDefined(T value) {
  if constexpr (std::is_floating_point_v<T>)
    return std::isfinite(value);
  else
    return true;
}

// Today's date as the decision reports show it: month/day/year, two
// digits each.
std::string ReportDate();

// A format without arguments, formatted once ("%%" becomes "%").
std::string Text(const char* format);
template <class... A>
std::string Text(const char* format, A... args) {
  return sys::strprintf(format, args...);
}

// Shows `text` (tabs move on to the next cells of the row) from cell
// (column, row) on; an empty text empties the cell.
void Put(Vis2TextTable& table, int column, int row, const std::string& text);

// Writes the cells of one row from a starting column on, one cell per
// call; a cell any of whose numbers is not finite stays empty and marks
// the writer.
class CellWriter {
 public:
  CellWriter(Vis2TextTable& table, int column, int row, bool* undefined = nullptr)
      : m_table(table), m_column(column), m_row(row), m_undefined(undefined) {}

  template <class... A>
  CellWriter& operator()(const char* format, A... args) {
    if ((IsDefined(args) && ...)) {
      Put(m_table, m_column++, m_row, Text(format, args...));
    } else {
      if (m_undefined) *m_undefined = true;
      Put(m_table, m_column++, m_row, std::string());
    }
    return *this;
  }
  // Leaves the next cell as it is.
  CellWriter& Skip() {
    ++m_column;
    return *this;
  }

 private:
  Vis2TextTable& m_table;
  int m_column;
  int m_row;
  bool* m_undefined;
};

}  // namespace report_tables
