/*
 * Builds the parts that the report pages of the descriptive statistics share.
 * RegisterColoursAndFonts adds the fixed colour and font tables to a drawing's tools, and rescales
 * two fonts to the drawing's size. ReportTools then looks those tools, and the pens registered
 * elsewhere, up by name once. The Add* functions use those indexes to stack the common boxes and
 * tables onto a page column. OpenReportWindow hands the finished graph and report pages to the
 * model's view, then sizes its frame over two deferred steps.
 */
#include "app/dataviews/DesStatisticsReport.h"

#include <algorithm>

#include <QTimer>

#include "corelib/data/TLDataBase0.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/ui/ChildFrame.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace desstat {

namespace {

using draw::RGB;
using report::Box;
using report::Extent;
using report::ToolSpec;

// Short local names for the report colours, so the rows of the tables below stay readable.
constexpr draw::COLORREF kBlack = report::kBlack;
constexpr draw::COLORREF kWhite = report::kWhite;
constexpr draw::COLORREF kGrey = report::kGrey;

// The base heights of the two fonts that follow the drawing's scale.
constexpr int kAxisLabels = 120;
constexpr int kAxisFont = 100;

// Each entry is registered under its name, and ReportTools finds it again by that exact text.
// Renaming an entry here without renaming its lookup in the constructor below breaks the match.
const ToolSpec kColours[] = {
    {ToolSpec::kColor, "Section Heading", 0, 0, false, RGB(128, 128, 192), kGrey},
    {ToolSpec::kColor, "Preventive cost area", 0, 0, false, RGB(0, 196, 0), kWhite},
    {ToolSpec::kColor, "Failure cost area", 0, 0, false, RGB(196, 0, 0), kGrey},
    {ToolSpec::kColor, "Min Replacement area", 0, 0, false, RGB(53, 255, 53), RGB(200, 255, 200)},
    {ToolSpec::kColor, "Text rectangles", 0, 0, false, RGB(255, 255, 0), kWhite},
    {ToolSpec::kColor, "Legend rectangle", 0, 0, false, kWhite, kWhite},
    {ToolSpec::kColor, "Table Heading", 0, 0, false, RGB(112, 112, 180), kGrey},
    {ToolSpec::kColor, "Graph Background", 0, 0, false, RGB(228, 228, 228), RGB(228, 228, 228)},
};

// For fonts, the fourth field is the height. RegisterColoursAndFonts overwrites it only for "Axis
// labels" and "Axis Font"; every other font keeps the height written here.
const ToolSpec kFonts[] = {
    {ToolSpec::kFont, "SectionHeading", 0, 120, true, kWhite, kWhite},
    {ToolSpec::kFont, "Axis labels", 0, kAxisLabels, true, kBlack, kBlack},
    {ToolSpec::kFont, "Axis Font", 0, kAxisFont, false, kBlack, kBlack},
    {ToolSpec::kFont, "Software Title", 0, 100, false, kBlack, kBlack},
    {ToolSpec::kFont, "Project Title", 0, 180, true, kWhite, kWhite},
    {ToolSpec::kFont, "Report Title", 0, 140, false, kBlack, kBlack},
    {ToolSpec::kFont, "Unit", 0, 120, true, kBlack, kBlack},
    {ToolSpec::kFont, "Parameters Titles", 0, 120, false, kBlack, kBlack},
    {ToolSpec::kFont, "Parameters Values", 0, 120, true, kBlack, kBlack},
    {ToolSpec::kFont, "Table Headings", 0, 100, true, kWhite, kWhite},
    {ToolSpec::kFont, "Table Values", 0, 100, false, kBlack, kBlack},
};

}  // namespace

void RegisterColoursAndFonts(Vis2Tools* tools, const draw::Size& size) {
  // The smaller of the two ratios keeps the scaled fonts within both sides of the page. For
  // example, a 2500 x 4000 drawing gives min(0.5, 1.0) = 0.5, so the axis label font drops to 60
  // and the axis font to 50.
  const float scale = std::min(static_cast<float>(size.cx) / 5000.0f, static_cast<float>(size.cy) / 4000.0f);
  for (const ToolSpec& spec : kColours) report::Register(tools, spec);
  // Each spec is taken by value, so the rescaled height never changes kFonts. The next drawing
  // therefore starts again from 120 and 100.
  for (ToolSpec spec : kFonts) {
    // The name is copied into a std::string so that the comparisons below compare its text.
    const std::string font = spec.name;
    // The cast truncates toward zero. At a scale of 0.333, 120 * 0.333 = 39.96, which becomes a
    // height of 39.
    if (font == "Axis labels") spec.size = static_cast<int>(kAxisLabels * scale);
    if (font == "Axis Font") spec.size = static_cast<int>(kAxisFont * scale);
    report::Register(tools, spec);
  }
}

// Pens such as "Blue Dash" are not in the tables of this file, so they must already be on `t` when
// this runs. Build it only after all of a page's tools have been registered.
ReportTools::ReportTools(Vis2Tools* t)
    : blueDash(t->GetPenIndex("Blue Dash")), linesInside(t->GetPenIndex("Lines inside graphics")),
      tableLines(t->GetPenIndex("Table Lines")), myLine(t->GetPenIndex("My Line")), mxLine(t->GetPenIndex("Mx Line")),
      dashDot(t->GetPenIndex("Dash Dot Line")), preventive(t->GetColorIndex("Preventive cost area")),
      failure(t->GetColorIndex("Failure cost area")), tableHeading(t->GetColorIndex("Table Heading")),
      legend(t->GetColorIndex("Legend rectangle")), axisLabels(t->GetFontIndex("Axis labels")),
      axisFont(t->GetFontIndex("Axis Font")), softwareTitle(t->GetFontIndex("Software Title")),
      projectTitle(t->GetFontIndex("Project Title")), reportTitle(t->GetFontIndex("Report Title")),
      unit(t->GetFontIndex("Unit")), parametersTitles(t->GetFontIndex("Parameters Titles")),
      tableHeadings(t->GetFontIndex("Table Headings")), tableValues(t->GetFontIndex("Table Values")),
      point(t->GetSymbolIndex("Point")), xPoint(t->GetSymbolIndex("XPoint")) {}

Vis2Text ReportTools::Heading(int width, int height) const {
  // The text starts empty and a table's SetText fills it in. This style differs from Value only by
  // the tableHeading fill.
  return Vis2Text("", Extent(width, height), tableHeadings, kCentredBoth, 0, tableLines, tableHeading);
}

Vis2Text ReportTools::Value(int width, int height) const {
  return Vis2Text("", Extent(width, height), tableValues, kCentredBoth, 0, tableLines);
}

void AddPageHeading(Vis2Column* column, const ReportTools& t, const TALVOModel* model, const std::string& title,
                    const std::string& tableName, const std::string& subject, const std::string& condition) {
  // Without a model, the banner shows only its leading space and the table line ends in "()".
  const std::string project = model ? model->projectTitle : std::string();
  const std::string database = model ? model->GetDBName() : std::string();
  column->Add(Box(" " + project, Extent(7000, 250), t.projectTitle, kLeftMiddle, t.tableHeading));
  column->Add(report::SoftwareLine(Extent(3500, 240), t.tableValues));
  column->Add(Box(" ", Extent(7000, 200), t.reportTitle, kCentred));
  column->Add(Box(title, Extent(7000, 200), t.reportTitle, kCentred));
  column->Add(Box("Table: " + tableName + " (" + database + ")", Extent(7000, 200), t.parametersTitles, kCentred));
  column->Add(Box(subject, Extent(7000, 200), t.reportTitle, kCentred));
  // The box grows by 180 per line of the condition. "a\nb" has 2 lines and gets a height of 180 *
  // 2 + 200 = 560; an empty condition still counts as one line.
  const int lines = 1 + static_cast<int>(std::count(condition.begin(), condition.end(), '\n'));
  column->Add(Box(condition.empty() ? "Condition: Not specified" : "Condition: " + condition,
                  Extent(7000, 180 * lines + 200), t.parametersTitles, kCentred));
}

std::string NotNumbersText(int notNumbers) {
  // A negative count is treated the same as none.
  if (notNumbers <= 0) return {};
  if (notNumbers == 1) return "1 missing record holds no number";
  return sys::strprintf("%d missing records hold no number", notNumbers);
}

void AddCounts(Vis2Column* column, const ReportTools& t, int total, int excluded, int missing, int notNumbers) {
  // Included records are derived rather than passed in. With a total of 50, 5 excluded and 3
  // missing, 42 are included, which shows as 84.00%.
  const int included = total - excluded - missing;
  column->Add(Box(sys::strprintf("Sample Size: %d", total), Extent(7000, 200), t.unit, kCentredBoth));
  // Four cells by two rows: the first row holds the headings and the second the values. SetText
  // splits a row's text into cells at the tabs.
  auto* counts = new Vis2TextTable(4, 2);
  counts->SetStyle(0, 3, 0, 0, t.Heading(1200, 250));
  counts->SetStyle(0, 3, 1, 1, t.Value(1, 250));
  // SetText formats like printf, as the next call shows, so "%%" prints a single percent sign.
  counts->SetText(0, 0, "Included\tExcluded\tMissing\t%% Included");
  // With no records the share is not computed, which avoids a division by zero.
  const std::string share = total > 0 ? sys::strprintf("%.2f", included * 100.0 / total) : "Not Defined";
  counts->SetText(0, 1, "%d\t%d\t%d\t%s", included, excluded, missing, share.c_str());
  column->Add(counts);
  if (notNumbers > 0) column->Add(Box(NotNumbersText(notNumbers), Extent(7000, 200), t.parametersTitles, kCentred));
}

void AddSection(Vis2Column* column, const ReportTools& t, const char* title) {
  column->Add(Box("", Extent(7000, 200), t.reportTitle, kCentredBottom));
  column->Add(Box(title, Extent(7000, 200), t.unit, kCentredBoth));
}

CVis2ViewMultiReport* OpenReportWindow(TALVOModel* model, std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                       std::vector<std::unique_ptr<Vis2Tools>> reports,
                                       const std::vector<std::string>& titles, const std::string& tableName) {
  if (!model) return nullptr;
  // Without a database the decision menu is off.
  bool decisionMenu = model->GetDataBase() && model->GetDataBase()->GetDecisionMode();
  // The statistics are of the table's fields, not of the model.
  const std::vector<std::string> subtitles(titles.size(), tableName);
  CVis2ViewMultiReport* view =
      model->MakeVis2View(std::move(graphs), std::move(reports), &titles, decisionMenu, &subtitles);
  // Without a model or a view the pages are not handed on. They are released when the by-value
  // vectors go out of scope.
  if (!view) return nullptr;
  // A new frame has no size of its own yet: it gets room first, and is
  // fitted to the page once laid out at that size.
  QTimer::singleShot(0, view, [view] {
    if (ui::ChildFrame* frame = view->GetParentFrame())
      frame->resize(std::max(frame->width(), 640), std::max(frame->height(), 480));
    // A second deferral lets the resized frame lay out before the view is fitted to its contents.
    QTimer::singleShot(0, view, [view] { view->AdjustSizeToContents(); });
  });
  return view;
}

}  // namespace desstat
