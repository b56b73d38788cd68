#pragma once
// What the report pages of the descriptive statistics of one and of two
// variables share: their colours and fonts (registered after each page's
// own pens, so every page of one kind has the same tool indexes), the
// tools looked up by name, and the parts of the page they have in common:
// the heading down to the condition, the counts of the records and the
// section titles.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Geometry.h"
#include "plotlib/Vis2Text.h"

class CVis2ViewMultiReport;
class TALVOModel;
class Vis2Column;
class Vis2Tools;

namespace desstat {

// Text formats of Vis2Text.
inline constexpr int kCentred = 1;
inline constexpr int kLeftMiddle = 4;
inline constexpr int kCentredBoth = 5;
inline constexpr int kCentredBottom = 9;

// Registers the colours, then the fonts, on a drawing of `size`: "Axis
// labels" and "Axis Font" take their heights (120 and 100) at the scale
// min(width / 5000, height / 4000); the other fonts keep theirs.
void RegisterColoursAndFonts(Vis2Tools* tools, const draw::Size& size);

// The tools of a report drawing by their names (-1 for one its kind of
// page does not register).
struct ReportTools {
  explicit ReportTools(Vis2Tools* t);
  int blueDash, linesInside, tableLines, myLine, mxLine, dashDot;
  int preventive, failure, tableHeading, legend;
  int axisLabels, axisFont, softwareTitle, projectTitle, reportTitle, unit, parametersTitles, tableHeadings,
      tableValues;
  int point, xPoint;

  // The cells of the tables: a heading in white bold on the heading
  // colour, a value in plain text; both centred and framed.
  Vis2Text Heading(int width, int height) const;
  Vis2Text Value(int width, int height) const;
};

// The heading of a page: the project banner, the software line, a blank,
// `title`, "Table: " with the table and the database, `subject` (the
// variable or the pair) and the condition, as tall as its lines need.
void AddPageHeading(Vis2Column* column, const ReportTools& t, const TALVOModel* model, const std::string& title,
                    const std::string& tableName, const std::string& subject, const std::string& condition);
// "Sample Size" and the table of included, excluded and missing records
// ("% Included" not defined without records), then the note of the
// missing records that hold no number, when there are any.
void AddCounts(Vis2Column* column, const ReportTools& t, int total, int excluded, int missing, int notNumbers);
// The graphs' elements hold floats: a value beyond a float's range has no
// place on them, so what it would draw is left out rather than drawn
// across the plot.
inline bool Placeable(double x) { return std::isfinite(static_cast<float>(x)); }
// "%d missing records hold no number" (one record: "1 missing record
// holds no number"); empty for none.
std::string NotNumbersText(int notNumbers);
// A blank line and a section title.
void AddSection(Vis2Column* column, const ReportTools& t, const char* title);

// Opens the model's report window over the graph pages and the report
// pages (taken over), titled page by page by what they show: the page's
// variables and the table they come from ("Iron <<Oil>>"); the frame
// shows the first page's title.  The window opens at the size of its
// pages.  Null without a model or a window.
CVis2ViewMultiReport* OpenReportWindow(TALVOModel* model, std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                       std::vector<std::unique_ptr<Vis2Tools>> reports,
                                       const std::vector<std::string>& titles, const std::string& tableName);

}  // namespace desstat
