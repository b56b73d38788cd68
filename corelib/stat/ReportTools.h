#pragma once
// What every report page of the models is made of, shared by the
// statistical reports and those of the decision models: drawing tools
// registered by name on the page's root (the first registration of a name
// keeps its settings), the software line with the time of the report, and
// the heading of the statistical reports.
//
// Rectangles are in the drawing units of the graphics library (1/1000
// inch); the text format flags are Vis2Text's (1 centred, 2 right; 4
// middle, 8 bottom).  Colours are Windows colour values, red in the low
// byte, one for the screen and one for paper.

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"
#include "plotlib/Vis2Text.h"

class Vis2Column;
class Vis2TextTable;
class Vis2Tools;

namespace report {

inline constexpr draw::COLORREF kBlack = draw::RGB(0, 0, 0);
inline constexpr draw::COLORREF kWhite = draw::RGB(255, 255, 255);
inline constexpr draw::COLORREF kGrey = draw::RGB(128, 128, 128);

inline constexpr const char* kSoftwareTitle = "TALVO, Condition - Based Maintenance Software";
inline constexpr const char* kFontFace = "Arial";

// One drawing tool offered to a page: a pen (style 0 solid, 1 dash, 2 dot,
// 3 dash-dot; `size` its width), a colour, or a font of face "Arial"
// (`size` its height).
struct ToolSpec {
  enum Kind { kPen, kColor, kFont };
  Kind kind;
  const char* name;
  int style;
  int size;
  bool bold;
  draw::COLORREF screen;
  draw::COLORREF print;
};

// Registers the tool on the page's root and returns its index there (the
// index of the tool already registered under that name, if any).
int Register(Vis2Tools* tools, const ToolSpec& spec);

// The local time t as the reports show it: "%I:%M %p %a.,  %b. %d, %Y"
// ("03:07 PM Tue.,  Dec. 15, 2026"), with English names whatever the
// locale.
std::string TimeText(std::time_t t);
// TimeText of the present moment.
std::string NowText();

// A text in `box` (its left, top, right and bottom edges) with no frame.
Vis2Text* Box(const std::string& text, const draw::Rect& box, int font, int format, int background = -1);
// A rectangle of width x height from the origin (right and bottom are the
// last unit inside).
inline draw::Rect Extent(int width, int height) { return draw::Rect(0, 0, width - 1, height - 1); }

// The software line: a table of 2 x 1 cells, each of rectangle `cell` in
// `font`: the software title on the left (format `leftFormat`), the
// present time on the right (right-aligned).
Vis2TextTable* SoftwareLine(const draw::Rect& cell, int font, int leftFormat = 0);

// The tools of the statistical reports, by their index on one page.
struct StatTools {
  int softwareTitle, projectTitle, reportTitle, subTitles, unit;
  int tableHeadings, tableValues, tableLines, tableHeading;
};
// Registers the nine tools of the statistical reports on the page.
StatTools RegisterStatTools(Vis2Tools* tools);

// The cells of the statistical tables: a header cell is white bold text on
// the heading colour, a value cell plain text; both centred both ways and
// framed with the table lines.
// The width a table column's header lines and values take, as their fonts
// write them, with a margin on either side.
int ColumnNeed(Vis2Tools* tools, const StatTools& t, const std::string& header, const std::vector<std::string>& values);
// The same for a header written in font `headerFont` over values in font
// `valueFont` (indexes of the page's tools).
int ColumnNeed(Vis2Tools* tools, int headerFont, int valueFont, const std::string& header,
               const std::vector<std::string>& values);
// The widths of a row's columns: each as given where its texts fit, and a
// column whose texts need more takes it from the columns with room to
// spare, in proportion to their room, so that the row keeps its width.
// (When the room is short, the columns in need share what there is.)
std::vector<int> FittedWidths(std::vector<int> widths, const std::vector<int>& needs);
Vis2Text HeaderCell(const StatTools& t, int width, int height);
Vis2Text ValueCell(const StatTools& t, int width, int height);

// A one-column table: a header cell over value cells, styled after the
// two prototypes.
Vis2TextTable* HeaderOverValues(const Vis2Text& headerCell, const Vis2Text& valueCell, const std::string& header,
                                const std::vector<std::string>& values);

// The heads of band i of a covariate with lower limits `limits`: as a row
// "lower to upper" ("Above lower" for the last band), as a column
// "lower\nto upper" ("Above\nlower").
std::string BandRowHead(const std::vector<double>& limits, int i);
std::string BandColumnHead(const std::vector<double>& limits, int i);

// The summary of a sample as (header, value) pairs: sample size, failures,
// then the suspensions (one "Censored" column for a model stored in the
// old format, else the definite and the temporary ones), then their share
// under `shareHeader` in `shareFormat`.
struct SampleCounts {
  long failures, suspensions, definite, temporary;
  bool oldFormat;
};
std::vector<std::pair<std::string, std::string>> SampleColumns(const SampleCounts& counts, const char* shareHeader,
                                                               const char* shareFormat);

// One line of a report title: its text (it may hold line feeds) and
// whether it is a sub-title (font "SubTitles" instead of "Report Title").
struct TitleLine {
  std::string text;
  bool subTitle = false;
};

// The heading that begins the page column of a statistical report: the
// project banner, the software line, a spacing box, the title lines, the
// model line (modelName + " (" + description + ") ") and `spacing` (taken;
// null: nothing).  Boxes are 7000 wide and `boxHeight` high.
void AddStatHeading(Vis2Column* column, const StatTools& t, const std::string& projectTitle,
                    const std::vector<TitleLine>& title, const std::string& modelName,
                    const std::string& description, int boxHeight, Vis2* spacing);

}  // namespace report
