// The drawing tools, sizes and standard headings of the decision models'
// reports, the text of the composite covariate and the cost-analysis page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "corelib/data/ModelDocument.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::ToolSpec;
using report::kBlack;
using report::kGrey;
using report::kWhite;

namespace {


// Text formats: 1 centred, 2 right; 4 middle, 8 bottom.
constexpr int kLeftMiddle = 4;
// The formats add their flags. 6 is right (2) plus middle (4), 9 is centred (1) plus bottom (8),
// and 1 has neither vertical flag.
constexpr int kRightMiddle = 6;
constexpr int kCentreBottom = 9;
constexpr int kCentreTop = 1;

// The leading space sets this bar text off from the cell's edge in the same way the other heading
// prefixes the project title with a space.
constexpr const char* kIntegratedBar = " Integrated Model Cost Analysis";
constexpr const char* kDecisionReportTitle = "Condition-Based Replacement Policy - Decision Report";
// Searched for from the name's second character on, so a name that merely starts with the marker
// is its own base name.
constexpr const char* kIntegratedMarker = "_CMOD_";

// A 2 x 1 bar on the heading colour: `left` in the project-title font,
// `right` in the small section font, right-aligned.
Vis2TextTable* TitleBar(const std::string& left, const std::string& right, const draw::Rect& leftCell,
                        const draw::Rect& rightCell, int leftFont, int rightFont, int fill) {
  // Two columns by one row. Each cell gets its own rectangle, font, left- or right-middle format
  // and the shared fill with empty text, and its string is set only after its style.
  auto* bar = new Vis2TextTable(2, 1);
  bar->SetStyle(0, 0, 0, 0, Vis2Text("", leftCell, leftFont, kLeftMiddle, 0, -1, fill));
  bar->SetStyle(1, 1, 0, 0, Vis2Text("", rightCell, rightFont, kRightMiddle, 0, -1, fill));
  bar->Cell(0, 0)->SetTextString(left);
  bar->Cell(1, 0)->SetTextString(right);
  return bar;
}

}  // namespace

// Scales the page against a 5000 x 4000 reference and keeps the smaller factor, so only the base
// unit and axis-label size follow the page. For example, a 2500 x 4000 page gives factors 0.5 and
// 1, so the scale is 0.5, the base unit 50 and the axis-label size 60; the other sizes stay fixed
// whatever the page.
void OptModel::RegisterGraphTools(Vis2Tools* tools, const draw::Size& size) {
  m_scaleX = static_cast<float>(size.cx) / 5000.0f;
  m_scaleY = static_cast<float>(size.cy) / 4000.0f;
  m_scale = std::min(m_scaleX, m_scaleY);
  m_reportSizes[kBaseUnit] = static_cast<std::int32_t>(100.0f * m_scale);
  m_reportSizes[kAxisLabelSize] = static_cast<std::int32_t>(120.0f * m_scale);
  m_reportSizes[kProjectTitleSize] = 180;
  m_reportSizes[kReportTitleSize] = 140;
  m_reportSizes[kUnitLineSize] = 120;
  m_reportSizes[kParameterSize] = 120;
  m_reportSizes[kTableSize] = 100;
  m_reportSizes[kNoteSize] = 90;

  // The "_s" font variants below are 40 smaller than these sizes, so the section size of 120 gives
  // 80.
  const int section = m_reportSizes[kParameterSize];
  const int table = m_reportSizes[kTableSize];
  using K = ToolSpec;
  // The position of an entry is the key it is looked up by later. If kReportToolCount exceeds the
  // entries listed, the remaining elements are value-initialised and still registered by the loop
  // below.
  const ToolSpec specs[kReportToolCount] = {
      {K::kPen, "Blue Dash", 1, 4, false, draw::RGB(0, 0, 255), draw::RGB(0, 0, 255)},
      {K::kPen, "Red Line 1", 0, 4, false, draw::RGB(255, 0, 0), kBlack},
      {K::kPen, "Lines inside graphics", 0, 1, false, kBlack, kBlack},
      {K::kPen, "Dash Dot Line", 3, 1, false, kBlack, kBlack},
      {K::kPen, "Dash Line with 4 units thickness", 1, 3, false, kBlack, kBlack},
      {K::kPen, "Table Lines", 0, 2, false, kGrey, kGrey},
      {K::kColor, "Section Heading", 0, 0, false, draw::RGB(128, 128, 192), kGrey},
      {K::kColor, "Preventive cost area", 0, 0, false, draw::RGB(0, 196, 0), draw::RGB(196, 196, 196)},
      {K::kColor, "Failure cost area", 0, 0, false, draw::RGB(196, 0, 0), kGrey},
      {K::kColor, "Min Replacement area", 0, 0, false, draw::RGB(53, 255, 53), draw::RGB(200, 255, 200)},
      {K::kColor, "Text rectangles", 0, 0, false, draw::RGB(255, 255, 0), kWhite},
      {K::kColor, "Legend rectangle", 0, 0, false, kWhite, kWhite},
      {K::kColor, "Table Heading", 0, 0, false, draw::RGB(112, 112, 180), kGrey},
      {K::kFont, "SectionHeading", 0, section, true, kWhite, kWhite},
      {K::kFont, "SectionHeading_s", 0, section - 40, true, kWhite, kWhite},
      {K::kFont, "Axis labels", 0, m_reportSizes[kAxisLabelSize], true, kBlack, kBlack},
      {K::kFont, "Software Title", 0, 100, false, kBlack, kBlack},
      {K::kFont, "Project Title", 0, m_reportSizes[kProjectTitleSize], true, kWhite, kWhite},
      {K::kFont, "Report Title", 0, m_reportSizes[kReportTitleSize], false, kBlack, kBlack},
      {K::kFont, "Unit", 0, m_reportSizes[kUnitLineSize], true, kBlack, kBlack},
      {K::kFont, "Parameters Titles", 0, section, false, kBlack, kBlack},
      {K::kFont, "Parameters Titles_s", 0, section - 40, false, kBlack, kBlack},
      {K::kFont, "Parameters Values", 0, section, true, kBlack, kBlack},
      {K::kFont, "Parameters Values_s", 0, section - 40, true, kBlack, kBlack},
      {K::kFont, "Table Headings", 0, table, true, kWhite, kWhite},
      {K::kFont, "Table Values", 0, table, false, kBlack, kBlack},
      {K::kFont, "Note Font", 0, m_reportSizes[kNoteSize], false, kBlack, kBlack},
  };
  // Each index that Register returns is stored at the spec's own position in m_tools.
  for (int i = 0; i < kReportToolCount; ++i) m_tools[i] = report::Register(tools, specs[i]);
}

// Takes the names from the stat model's parent first, then from the document, and falls back to
// m_modelName with no submodel. A submodel that is empty or a single space is left out, so "Pump"
// and "A" give "Pump (A)" but "Pump" and " " give "Pump".
std::string OptModel::ModSubmodName() const {
  std::string model = m_modelName, submodel;
  if (m_statModel && m_statModel->GetParentTALVO()) {
    model = m_statModel->GetParentTALVO()->GetModelName();
    submodel = m_statModel->GetParentTALVO()->GetSubmodelName();
  } else if (m_document) {
    model = m_document->GetModelName();
    submodel = m_document->GetSubmodelName();
  }
  if (submodel.empty() || submodel == " ") return model;
  return model + " (" + submodel + ")";
}

void OptModel::AddStandardReportHeading(Vis2Tools* tools, Vis2Column* column, const char* title,
                                        const PagePair* page, const PagePair* total) {
  (void)tools;  // the tools were registered on it before
  // A null title is treated as an empty one, which gives an empty label and a single title line.
  const std::string fullTitle = title ? title : "";
  const std::string banner = " " + m_projectTitle;
  // The label is the title's text before its first ": ", or empty if there is none. For example,
  // title "Cost: Pump" with page {2, 5} and total {7, 20} gives " Cost: 2 / 5  (Total: 7 / 20)  ".
  if (page && total) {
    const size_t colon = fullTitle.find(": ");
    const std::string label = colon == std::string::npos ? std::string() : fullTitle.substr(0, colon);
    const std::string barText = sys::strprintf(" %s: %d / %d  (Total: %d / %d)  ", label.c_str(), page->first,
                                               page->second, total->first, total->second);
    // The two halves are 3000 wide each, matching the single 6000-wide box of the unpaged heading.
    column->Add(TitleBar(banner, barText, report::Extent(3000, 300), report::Extent(3000, 300), Tool(kFontProjectTitle),
                         Tool(kFontSectionHeadingS), Tool(kColorTableHeading)));
  } else {
    column->Add(report::Box(banner, report::Extent(6000, 300), Tool(kFontProjectTitle), kLeftMiddle,
                            Tool(kColorTableHeading)));
  }
  column->Add(report::SoftwareLine(report::Extent(3000, 2 * m_reportSizes[kUnitLineSize]), Tool(kFontTableValues)));

  // Newlines are counted from the second character on, so a leading newline adds no line; the
  // empty check keeps begin() + 1 off an empty string. For example, "A\nB" gives 2 lines and a
  // height of 1.25 * 140 * 2 + 200 = 550 at the fixed report-title size.
  const int lines = 1 + (fullTitle.empty() ? 0 : static_cast<int>(std::count(fullTitle.begin() + 1, fullTitle.end(), '\n')));
  const int titleHeight = static_cast<int>(1.25 * m_reportSizes[kReportTitleSize] * lines + 200);
  column->Add(report::Box(fullTitle, report::Extent(7000, titleHeight), Tool(kFontReportTitle), kCentreBottom));
  column->Add(report::Box(ModSubmodName() + " (" + m_description + ") ", report::Extent(6000, 300), Tool(kFontUnit),
                          kCentreTop));
  column->SetSize(draw::Size(0, 0));
}

void OptModel::AddStandardReportHeading(const std::string& integratedModel, const std::string& modelName,
                                        Vis2Tools* tools, Vis2Column* column, bool paged, const int* unitNo,
                                        const int* unitCount, const int* totalNo, const int* totalCount,
                                        const char* label) {
  (void)tools;
  // An unset or non-positive page width falls back to 8000, so the paged heading's boxes are then
  // 4000 wide.
  const int pageWidth = m_reportPageWidth > 0 ? m_reportPageWidth : 8000;
  const int width = paged ? pageWidth / 2 : 7000;
  if (paged) {
    std::string barText;
    // Without all five pointers the numbers cell stays empty, and the measuring below then never
    // finds the totals.
    if (unitNo && unitCount && totalNo && totalCount && label)
      barText = sys::strprintf("%s: %d / %d  (Total: %d / %d)  ", label, *unitNo, *unitCount, *totalNo, *totalCount);
    // The title takes five eighths of the bar: in half of it, it would run
    // under the page numbers' cell.  Page numbers too long for the rest (a
    // long unit name) take what the title leaves, and where even that is
    // too little, the totals go on a second line, or, for a unit name that
    // fills the first line alone, the numbers with them.
    int titleWidth = pageWidth * 5 / 8;
    const int numbersFont = Tool(kFontSectionHeadingS);
    // Adds a twentieth to the measured width as margin, so 2000 becomes 2100.
    const auto room = [column](int font, const std::string& text) {
      const int measured = MeasureTextWidth(column->Font(font), text);
      return measured + measured / 20;
    };
    // With the default 8000 width the title starts at 5000 and the numbers get 3000. If they need
    // more, the title shrinks to its own measured room plus 100, but never below half the page and
    // never above 5000.
    if (room(numbersFont, barText) > pageWidth - titleWidth) {
      titleWidth = std::max(pageWidth / 2, std::min(titleWidth, room(Tool(kFontProjectTitle), kIntegratedBar) + 100));
      // The bar text can only contain this marker when it was built from all five pointers, so
      // label is not null below.
      const size_t totals = barText.find("  (Total:");
      if (room(numbersFont, barText) > pageWidth - titleWidth && totals != std::string::npos) {
        // Index just past the colon: for label "Pump" this is 5, giving "Pump:" then a newline,
        // and the +1 drops the space after the colon.
        const size_t numbers = std::strlen(label) + 1;  // past "label:" (a bar text has its label)
        barText = room(numbersFont, barText.substr(0, totals)) <= pageWidth - titleWidth
                      ? barText.substr(0, totals) + "\n" + barText.substr(totals + 2)
                      : barText.substr(0, numbers) + "\n" + barText.substr(numbers + 1);
      }
    }
    column->Add(TitleBar(kIntegratedBar, barText, report::Extent(titleWidth, 300),
                         report::Extent(pageWidth - titleWidth, 300), Tool(kFontProjectTitle),
                         Tool(kFontSectionHeadingS), Tool(kColorTableHeading)));
    column->Add(report::SoftwareLine(report::Extent(4000, 2 * m_reportSizes[kUnitLineSize]), Tool(kFontTableValues)));
    // A blank 100-high spacer across the full page width between the software line and the report
    // title.
    column->Add(report::Box(" ", report::Extent(pageWidth, 100), Tool(kFontReportTitle), kCentreTop));
  } else {
    column->Add(report::Box(kIntegratedBar, report::Extent(7000, 300), Tool(kFontProjectTitle), kLeftMiddle,
                            Tool(kColorTableHeading)));
    column->Add(report::SoftwareLine(report::Extent(3500, 2 * m_reportSizes[kUnitLineSize]), Tool(kFontTableValues)));
    column->Add(report::Box(" ", report::Extent(7000, 300), Tool(kFontReportTitle), kCentreTop));
  }
  column->Add(report::Box(kDecisionReportTitle, report::Extent(width, 300), Tool(kFontReportTitle), kCentreTop));
  // The base model's name ends with the marker of an integrated model; a
  // name without it is its own base.
  const size_t marker = modelName.empty() ? std::string::npos : modelName.find(kIntegratedMarker, 1);
  // For example, "Pump_CMOD_X" gives the base name "Pump_CMOD_", which keeps the marker itself.
  const std::string baseName =
      marker == std::string::npos ? modelName : modelName.substr(0, marker + std::char_traits<char>::length(kIntegratedMarker));
  column->Add(report::Box("Integrated Model: " + integratedModel + " (BaseName: " + baseName + ")",
                          report::Extent(width, 300), Tool(kFontUnit), kCentreTop));
}

// The first coefficient keeps its own sign, and later ones are written as " + " or " - " with
// their absolute value; a coefficient of exactly 1 is omitted. For example, gammas 0.5 on "Iron"
// and -1 on "Lead" give "Z = 0.5*Iron - Lead", but a first gamma of -1 prints "-1*".
std::string OptModel::CompoundCovariateFormula() const {
  std::string text = "Z = ";
  if (m_statModel) {
    for (int j = 0; j < m_statModel->NCov(); ++j) {
      const Covar& covariate = m_statModel->covariates[j];
      double b = covariate.gamma;
      if (j > 0) {
        text += b >= 0 ? " + " : " - ";
        b = std::fabs(b);
      }
      // Checked after the sign is appended, so the operator ends the old line and the next term
      // starts the new one once the text passes 50 characters.
      if (text.size() > 50) text += "\n";
      if (b != 1) text += sys::strprintf("%.5lg*", b);
      text += covariate.Name();
    }
  }
  if (m_beta == 1) text += "   (Shape = 1)";
  return text;
}

void OptModel::AddReportFITable1(Vis2Tools*, Vis2Column*) {}
void OptModel::AddSummaryOfCostAnalysis(Vis2Tools*, Vis2Column*) {}

std::unique_ptr<Vis2Tools> OptModel::ReportFI(const draw::Size& size) {
  // An invalid model yields no page at all, so callers must handle null.
  if (!m_valid) return nullptr;
  auto page = std::make_unique<Vis2Tools>();
  RegisterGraphTools(page.get(), size);
  // The column is handed to the page with Add, right after the tools are registered on the page.
  auto* column = new Vis2Column();
  page->Add(column);

  // The policy picks between condition-based and age-based wording; an objective not listed gets
  // no heading, but the rest of the page is still built.
  const bool ph = m_policy == PHM_POLICY;
  const char* title = nullptr;
  switch (m_objective) {
    case DMT_BASIC_COST:
      title = ph ? "Condition-Based Replacement Policy - Cost Analysis" : "Age-Based Replacement Policy - Cost Analysis";
      break;
    case DMT_BASIC_AVAILABILITY:
      title = ph ? "Condition-Based Replacement Policy - Availability Analysis"
                 : "Age-Based Replacement Policy - Availability Analysis";
      break;
    case DMT_COST_AND_AVAILABILITY:
      title = ph ? "Condition-Based Replacement Policy - Cost and Availability Analysis"
                 : "Age-Based Replacement Policy - Cost and Availability Analysis";
      break;
    default:
      break;
  }
  if (title) AddStandardReportHeading(page.get(), column, title);

  AddReportFITable1(page.get(), column);
  // A 250-high spacer rectangle on either side of the graph; the graph is moved into the column
  // only when GraphFI returns one.
  column->Add(new Vis2Rect(report::Extent(1, 250), -1, -1));
  if (std::unique_ptr<Vis2Tools> graph = GraphFI(size)) column->Add(graph.release());
  column->Add(new Vis2Rect(report::Extent(1, 250), -1, -1));
  AddSummaryOfCostAnalysis(page.get(), column);
  column->SetSize(draw::Size(9000, 11000));
  column->Justify(3);
  return page;
}
