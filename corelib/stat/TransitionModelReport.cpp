// What the transition model shows about itself: the transition probability
// matrix of one covariate over an observation interval, the number of
// samples per time interval, and the tables of the homogeneity and
// grouping tests.
//
// The matrix of interval k: with Q the sum over the groups v of the rate
// matrices of the counts and exposure grouped with v (an ignored covariate
// other than the display covariate summed out everywhere), P = exp(Q t);
// cell (i, j) sums P(a, b) over the start states a in display band i with
// the other known covariates in their starting bands and the end states b
// in display band j with the other known covariates within their end
// ranges.
#include <algorithm>
#include <cmath>
#include <string>

#include "corelib/stat/DispMatrixDescriptor.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/draw/Geometry.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::Box;
using report::Extent;
using report::ToolSpec;
using report::kBlack;
using report::kGrey;
using report::kWhite;

namespace {

// Builds the transition model's report pages and tables. DisplayMatrix turns the stored
// per-interval rate counts and exposure into a probability table over the bands of one covariate.
// MatrixReport lays out one such table per interval and starts a new page when the current one is
// full. AddNumberOfSamplesTable and AddTestTable add the samples table and the chi-square test
// table to a parent the caller supplies. Every table takes its fonts, pens and colours from tools
// registered on one Vis2Tools and kept by index in MatrixTools. kIgnoredCode is the group code
// that DisplayMatrix gives to ignored covariates other than the displayed one.
constexpr char kIgnoredCode = 127;

// The tools of the transition model's tables, by index on one page.
struct MatrixTools {
  // Each index stays -1 until a builder registers that tool. An index is valid only for the
  // Vis2Tools it was registered on. RegisterPageTools leaves rValues, hypothesis and titles at -1.
  int softwareTitle = -1, projectTitle = -1, reportTitle = -1, subTitles = -1, unit = -1;
  int headings = -1, corner = -1, values = -1, rValues = -1, hypothesis = -1, titles = -1;
  int lines = -1, heading = -1;
};

using K = ToolSpec;
// Headings, Values, Lines and Heading are shared so that every table builder registers these four
// tools with the same specification.
int Headings(Vis2Tools* t) { return report::Register(t, {K::kFont, "Table Headings", 0, 80, true, kWhite, kWhite}); }
int Values(Vis2Tools* t) { return report::Register(t, {K::kFont, "Table Values", 0, 80, false, kBlack, kBlack}); }
int Lines(Vis2Tools* t) { return report::Register(t, {K::kPen, "Table Lines", 0, 2, false, kGrey, kGrey}); }
int Heading(Vis2Tools* t) {
  return report::Register(t, {K::kColor, "Table Heading", 0, 0, false, draw::RGB(0x60, 0x60, 0x80), kGrey});
}

// Registers the tools of one page on a fresh root. MatrixReport calls it again for each new page
// and replaces m, so later tables use indices from their own page.
MatrixTools RegisterPageTools(Vis2Tools* t) {
  MatrixTools m;
  m.softwareTitle = report::Register(t, {K::kFont, "Software Title", 0, 100, false, kBlack, kBlack});
  m.projectTitle = report::Register(t, {K::kFont, "Project Title", 0, 180, true, kWhite, kWhite});
  m.reportTitle = report::Register(t, {K::kFont, "Report Title", 0, 140, false, kBlack, kBlack});
  m.subTitles = report::Register(t, {K::kFont, "SubTitles", 0, 120, false, kBlack, kBlack});
  m.unit = report::Register(t, {K::kFont, "Unit", 0, 120, true, kBlack, kBlack});
  m.headings = Headings(t);
  m.corner = report::Register(t, {K::kFont, "Table Top Left Corner", 0, 80, true, kBlack, kBlack});
  m.values = Values(t);
  m.lines = Lines(t);
  m.heading = Heading(t);
  return m;
}

// Head and Value differ in their font and in the last argument: Head passes the page's heading
// colour, Value passes -1.
Vis2Text Head(const MatrixTools& m, int width, int height) {
  return Vis2Text("", Extent(width, height), m.headings, 5, 0, m.lines, m.heading);
}
// A negative font means the page's values font; AddTestTable passes rValues for its verdict
// column.
Vis2Text Value(const MatrixTools& m, int width, int height, int font = -1) {
  return Vis2Text("", Extent(width, height), font >= 0 ? font : m.values, 5, 0, m.lines, -1);
}

// A one-column table of a head over values.
Vis2TextTable* HeadOverValues(const MatrixTools& m, int width, int headHeight, int valueHeight,
                              const std::string& head, const std::vector<std::string>& values, int font = -1) {
  return report::HeaderOverValues(Head(m, width, headHeight), Value(m, width, valueHeight, font), head, values);
}

}  // namespace

// Records the band count of each covariate, or none for a null model, and then shows the first
// covariate.
void DispMatrixDescriptor::SetModel(TransitionModel* model) {
  std::vector<int> bandCounts;
  if (model)
    for (int i = 0; i < model->GetCovariateCount(); ++i) bandCounts.push_back(model->GetCovariates()[i].NBands());
  SetModel(model, bandCounts);
  displayCovariate = 0;
}

// The last interval has no upper bound. With three intervals and m_bounds {0, 5, 10}, k = 0 gives
// "0 -\n5" and k = 2 gives "Above\n10".
std::string TransitionModel::IntervalHead(int k) const {
  if (k + 1 >= NIntervals()) return sys::strprintf("Above\n%lg", m_bounds[k]);
  return sys::strprintf("%lg -\n%lg", m_bounds[k], m_bounds[k + 1]);
}

std::vector<std::vector<double>> TransitionModel::DisplayMatrix(const DispMatrixDescriptor& d, int interval) const {
  const int n = m_covariateCount;
  const int shown = d.displayCovariate;
  // The displayed covariate always keeps its own group, even when it is flagged as ignored.
  std::vector<char> codes(n);
  for (int i = 0; i < n; ++i)
    codes[i] = i != shown && d.ignored[i] ? kIgnoredCode : static_cast<char>(m_covariates[i].Group());
  // Collects each non-negative code once, in first-seen order. kIgnoredCode is 127, so it is
  // collected too and then skipped in the loop below.
  std::vector<int> distinct;
  for (const char c : codes)
    if (c >= 0 && std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);

  // An interval past the stored matrices passes null to the grouping calls.
  const HyperMatrix* counts = interval < static_cast<int>(rateCounts.size()) ? rateCounts[interval].get() : nullptr;
  const HyperMatrix* exposed = interval < static_cast<int>(exposure.size()) ? exposure[interval].get() : nullptr;
  HyperMatrix::Ptr Q;
  for (const int v : distinct) {
    if (v == kIgnoredCode) continue;
    const HyperMatrix::Ptr Nv = HyperMatrix::GroupSumm(counts, v, codes.data());
    const HyperMatrix::Ptr Ev = HyperMatrix::GroupSummColumn(exposed, v, codes.data());
    HyperMatrix::Ptr Qv = ComputeDensity(Nv.get(), Ev.get());
    // The first group's rate matrix is moved in; each later group is added to the sum.
    Q = Q ? HyperMatrix::Plus(Q.get(), Qv.get()) : std::move(Qv);
  }
  const std::vector<char> sizes = Sizes();
  // If no group contributes (every code ignored or negative), P is the unit matrix over the joint
  // states.
  const HyperMatrix::Ptr P =
      Q ? HyperMatrix::Times(Q.get(), d.observationInterval)->Exp() : HyperMatrix::Unit(sizes);

  const int bands = m_covariates[shown].NBands();
  std::vector<std::vector<double>> cells(bands, std::vector<double>(bands, 0.0));
  // Ignored covariates other than the displayed one count only at band 0, in both the start state
  // and the end state.
  const auto ignoredOther = [&](int i) { return i != shown && d.ignored[i]; };
  HyperIndex a(sizes), b(sizes);
  // Example with the displayed covariate 0 and one other covariate with starting band 1 and end
  // range 1..2: cell (i, j) = P((i,1),(j,1)) + P((i,1),(j,2)).
  for (a = 0L; a.InLimits(); ++a) {
    bool starts = true;
    for (int i = 0; i < n && starts; ++i)
      if (i != shown) starts = a[i] == (ignoredOther(i) ? 0 : d.startingBand[i]);
    if (!starts) continue;
    for (b = 0L; b.InLimits(); ++b) {
      bool ends = true;
      for (int i = 0; i < n && ends; ++i)
        if (ignoredOther(i))
          ends = b[i] == 0;
        else if (i != shown)
          ends = b[i] >= d.lowestEndBand[i] && b[i] <= d.highestEndBand[i];
      if (ends) cells[a[shown]][b[shown]] += P->Get(a, b);
    }
  }
  return cells;
}

// Returns no pages when the display covariate is out of range. Each page is its own Vis2Tools root
// holding one column.
std::vector<std::unique_ptr<Vis2Tools>> TransitionModel::MatrixReport(DispMatrixDescriptor& d, const char* project,
                                                                      const char* model, const char* description,
                                                                      const char* timeUnit, const draw::Size& page) {
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  const int shown = d.displayCovariate;
  if (shown < 0 || shown >= m_covariateCount) return pages;
  const std::string unitText = timeUnit ? timeUnit : "";
  const Covar& covariate = m_covariates[shown];
  const int bands = covariate.NBands();
  const int titleWidth = page.cx - 500;

  Vis2Column* column = nullptr;
  MatrixTools m;
  int lastTableHeight = 0;
  for (int k = 0; k < NIntervals(); ++k) {
    // The height of the previous table estimates the next one. A page is started when the column
    // plus that height reaches the page height, or before the first table.
    if (!column || column->Size().cy + lastTableHeight >= page.cy) {
      auto root = std::make_unique<Vis2Tools>();
      column = new Vis2Column();
      root->Add(column);
      m = RegisterPageTools(root.get());
      const int pageNumber = static_cast<int>(pages.size()) + 1;
      column->Add(Box(std::string(" ") + (project ? project : ""), Extent(7000, 300), m.projectTitle, 4, m.heading));
      column->Add(report::SoftwareLine(Extent(3500, 240), m.values));
      column->Add(Box("", Extent(titleWidth, 140), m.reportTitle, 0));
      std::string title = "Markov Chain Model Transition Probability Matrix\r\n(Based on Transition Rates)\r\nCovariate: " +
                          covariate.Name();
      if (m_covariateCount > 1) title += sys::strprintf(" (Group %d)", covariate.Group());
      if (pageNumber > 1) title += sys::strprintf("\r\n(page %d)", pageNumber);
      // Sizes the title box by its line count. A title with two "\r\n" has 3 lines and gets height
      // 140 * 4 = 560.
      int lines = 1;
      for (size_t at = title.find("\r\n"); at != std::string::npos; at = title.find("\r\n", at + 2)) ++lines;
      column->Add(Box(title, Extent(titleWidth, 140 * (lines + 1)), m.reportTitle, 1));
      column->Add(Box(std::string(model ? model : "") + " (" + (description ? description : "") + ") ",
                      Extent(titleWidth, 300), m.unit, 9));
      column->Add(Box(sys::strprintf("Number of samples = %ld", NRecords()), Extent(4800, 360), m.subTitles, 4));
      column->Add(Box(sys::strprintf("Observation interval = %lg [%s]", d.observationInterval, unitText.c_str()),
                      Extent(4800, 360), m.subTitles, 4));
      // The table of the other covariates' settings appears only on the first page.
      if (pageNumber == 1 && m_covariateCount > 1) {
        column->Add(Box("", Extent(titleWidth, 140), m.reportTitle, 0));
        auto* others = new Vis2TextTable(3, m_covariateCount);
        others->SetNHeaderRows(1);
        const int widths[3] = {1200, 600, 2800};
        for (int c = 0; c < 3; ++c) {
          others->SetStyle(c, c, 0, 0, Head(m, widths[c], 240));
          others->SetStyle(c, c, 1, m_covariateCount - 1, Value(m, widths[c], 240));
        }
        others->SetText(0, 0, "Other Covariate(s)\tGroup\tTransition Values");
        // A band's upper limit is the next band's limit, so the last band has none.
        const auto upper = [](const Covar& c, int band) {
          return band + 1 < c.NBands() ? sys::strprintf("%lg", c.Bands()[band + 1]) : std::string("Unlimited");
        };
        int row = 1;
        for (int i = 0; i < m_covariateCount; ++i) {
          if (i == shown) continue;
          const Covar& c = m_covariates[i];
          std::string values = "Ignored";
          // Shows the range from the starting band to the span between the lowest end band's limit
          // and the highest end band's upper limit.
          if (!d.ignored[i])
            values = sys::strprintf("From interval [%lg,", c.Bands()[d.startingBand[i]]) + upper(c, d.startingBand[i]) +
                     sys::strprintf("] to [%lg,", c.Bands()[d.lowestEndBand[i]]) + upper(c, d.highestEndBand[i]) + "]";
          others->Cell(0, row)->SetTextString(c.Name());
          others->Cell(1, row)->SetTextString(sys::strprintf("%d", c.Group()));
          others->Cell(2, row)->SetTextString(values);
          ++row;
        }
        column->Add(others);
      }
      column->Justify(3);
      pages.push_back(std::move(root));
    }

    column->Add(Box("", Extent(titleWidth, 140), m.reportTitle, 0));
    const std::vector<std::vector<double>> P = DisplayMatrix(d, k);
    // Row 0 and column 0 hold the band heads. Cell takes (column, row), so rows are start bands
    // and columns are end bands, as P[i][j] is placed.
    auto* matrix = new Vis2TextTable(bands + 1, bands + 1);
    matrix->SetNHeaderRows(1);
    matrix->SetStyle(0, 0, 0, 0, Vis2Text("", Extent(1500, 320), m.corner, 5, 0, m.lines, -1));
    matrix->SetStyle(1, bands, 0, 0, Head(m, 800, 320));
    matrix->SetStyle(0, 0, 1, bands, Head(m, 1500, 240));
    matrix->SetStyle(1, bands, 1, bands, Value(m, 800, 240));
    std::string corner = covariate.Name();
    if (NIntervals() > 1)
      corner += k + 1 < NIntervals()
                    ? sys::strprintf("\nAge %lg to %lg [%s]", m_bounds[k], m_bounds[k + 1], unitText.c_str())
                    : sys::strprintf("\nAge above %lg [%s]", m_bounds[k], unitText.c_str());
    matrix->Cell(0, 0)->SetTextString(corner);
    const std::vector<double>& limits = covariate.Bands();
    for (int i = 0; i < bands; ++i) {
      matrix->Cell(0, i + 1)->SetTextString(report::BandRowHead(limits, i));
      matrix->Cell(i + 1, 0)->SetTextString(report::BandColumnHead(limits, i));
      for (int j = 0; j < bands; ++j) matrix->Cell(j + 1, i + 1)->SetTextString(sys::strprintf("%lg", P[i][j]));
    }
    column->Add(matrix);
    // Kept for the page-break test of the next interval.
    lastTableHeight = matrix->Size().cy;
    column->Justify(3);
  }
  return pages;
}

// Clamps the range to the model's intervals. A range of fewer than two intervals adds nothing and
// returns 0. Tools are registered on the caller's Vis2Tools.
int TransitionModel::AddNumberOfSamplesTable(Vis2Tools* tools, Vis2Set* parent, int first, int last,
                                             const char* timeUnit, const char* hypothesis) {
  first = std::max(first, 0);
  last = std::min(last, NIntervals() - 1);
  const int n = last - first + 1;
  if (n <= 1) return 0;
  MatrixTools m;
  m.hypothesis = report::Register(tools, {K::kFont, "Hypotesis", 0, 120, true, kBlack, kBlack});
  m.titles = report::Register(tools, {K::kFont, "Table Titles", 0, 100, false, kBlack, kBlack});
  m.headings = Headings(tools);
  m.values = Values(tools);
  m.lines = Lines(tools);
  m.heading = Heading(tools);

  auto* block = new Vis2Column();
  block->Add(Box(hypothesis ? hypothesis : "", Extent(6000, 200), m.hypothesis, 0));
  block->Add(Box("", Extent(6000, 50), m.values, 0));
  // The texts column by column (the first column's are both heads), each
  // column as wide as its texts need in the fonts of the page.
  long total = 0;
  // Steps per interval, as counted by the estimation. With 30 and 10 steps the cells read "30
  // (75.0%)" and "10 (25.0%)".
  for (int k = first; k <= last; ++k) total += m_steps[k];
  std::vector<std::pair<std::string, std::string>> columns = {
      {"Time Intervals [" + std::string(timeUnit ? timeUnit : "") + "]", "Inspections"}};
  // A range without inspections has no shares: its cells stay empty.
  for (int k = first; k <= last; ++k)
    columns.push_back({IntervalHead(k), total > 0 ? sys::strprintf("%ld (%.1lf%%)", long{m_steps[k]},
                                                                   100.0 * m_steps[k] / total)
                                                  : std::string()});
  columns.push_back({"Total", sys::strprintf("%ld", total)});
  columns.push_back({"Max Time", sys::strprintf("%lg", m_longestElapsed)});
  // Holds n + 3 columns (the head column, n intervals, Total and Max Time) and two rows.
  auto* table = new Vis2TextTable(n + 3, 2);
  table->SetNHeaderRows(1);
  for (int c = 0; c < n + 3; ++c) {
    const auto& [head, value] = columns[c];
    // The first column is at least 1500 wide and the others at least 1000.
    const int width = std::max(c == 0 ? 1500 : 1000,
                               report::ColumnNeed(tools, m.headings, c == 0 ? m.headings : m.values, head, {value}));
    // The first column's head style covers both rows, so "Inspections" is drawn as a head.
    table->SetStyle(c, c, 0, c == 0 ? 1 : 0, Head(m, width, 320));
    if (c > 0) table->SetStyle(c, c, 1, 1, Value(m, width, 320));
    table->Cell(c, 0)->SetTextString(head);
    table->Cell(c, 1)->SetTextString(value);
  }
  block->Add(table);
  parent->Add(block);
  return 1;
}

// The grouping test always covers every interval and ignores first and last. The homogeneity test
// needs at least two intervals in the clamped range, or it returns false without adding anything.
bool TransitionModel::AddTestTable(bool homogeneity, Vis2Tools* tools, Vis2Set* parent, const char* timeUnit,
                                   int first, int last) {
  std::vector<double> s1, s2, s3, statistics;
  double df1 = 0, df2 = 0, df3 = 0, total = 0, p1 = 0, p2 = 0, p3 = 0;
  if (homogeneity) {
    first = std::max(first, 0);
    last = std::min(last, NIntervals() - 1);
    if (last - first + 1 < 2) return false;
    TestHomogen(first, last, s1, s2, s3, df1, df2, df3, statistics, total, p1, p2, p3);
  } else {
    first = 0;
    last = NIntervals() - 1;
    TestGrouping(s1, s2, s3, df1, df2, df3, statistics, total, p1, p2, p3);
  }
  MatrixTools m;
  m.headings = Headings(tools);
  m.values = Values(tools);
  m.rValues = report::Register(tools, {K::kFont, "Table RValues", 0, 80, true, kBlack, kBlack});
  m.lines = Lines(tools);
  m.heading = Heading(tools);

  // The texts column by column.
  const std::vector<std::string> rowHeads = {"Observed\nChi Square", "DF+", "DF(Avg)", "DF-"};
  const std::string intervalsHead = "Time Intervals\n[" + std::string(timeUnit ? timeUnit : "") + "]";
  std::vector<std::vector<std::string>> intervalValues;
  for (int k = first; k <= last; ++k) {
    const size_t i = static_cast<size_t>(k - first);
    // A statistic missing for an interval is shown as 0. The rows read s1 as DF+, s3 as DF(Avg)
    // and s2 as DF-.
    const auto at = [](const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    intervalValues.push_back({sys::strprintf("%lg", at(statistics, i)), sys::strprintf("%lg", at(s1, i)),
                              sys::strprintf("%.2lf", at(s3, i)), sys::strprintf("%lg", at(s2, i))});
  }
  const std::vector<std::string> totals = {sys::strprintf("%lg", total), sys::strprintf("%lg", df1),
                                           sys::strprintf("%.2lf", df3), sys::strprintf("%lg", df2)};
  // A negative p is shown as "Undefined".
  const auto pText = [](double p) { return p < 0 ? std::string("Undefined") : sys::strprintf("%.5lf", p); };
  const std::vector<std::string> pValues = {"", pText(p1), pText(p3), pText(p2)};
  // A chi-square test rejects when p < 0.05 (the estimation reports call an
  // estimate significant when p <= 0.05).
  const auto verdict = [total](double p, double df) {
    // With a positive total statistic but zero degrees of freedom, the test has no verdict.
    if (total > 0 && df == 0) return std::string("Undetermined");
    return std::string(p < 0.05 ? "Rejected (*)" : "Not Rejected (*)");
  };
  const std::vector<std::string> verdicts = {"", verdict(p1, df1), verdict(p3, df3), verdict(p2, df2)};

  // Every column is as wide as its texts need in the fonts of the page, and
  // at least as wide as its standard cells; the intervals share one width,
  // together as wide as their heading needs.
  const auto fit = [&](int least, const std::string& head, const std::vector<std::string>& values, int font) {
    return std::max(least, report::ColumnNeed(tools, m.headings, font, head, values));
  };
  const int intervalCount = last - first + 1;
  // Spreads the heading's need over the intervals, rounding up. A need of 2500 over 3 intervals
  // gives (2500 + 2) / 3 = 834, which is then raised to any interval's own need, at least 800.
  int intervalWidth = (fit(800, intervalsHead, {}, m.values) + intervalCount - 1) / intervalCount;
  for (int k = first; k <= last; ++k)
    intervalWidth = std::max(intervalWidth, fit(800, IntervalHead(k), intervalValues[k - first], m.values));

  auto* block = new Vis2Column();
  auto* row = new Vis2Row();
  // The top cell is 640 high so the row heads line up with the 320 heading plus the 320 interval
  // heads beside them.
  auto* heads = new Vis2TextTable(1, 5);
  const int headWidth = fit(800, "", rowHeads, m.headings);
  heads->SetStyle(0, 0, 0, 0, Head(m, headWidth, 640));
  heads->SetStyle(0, 0, 1, 4, Head(m, headWidth, 320));
  for (int r = 1; r <= 4; ++r) heads->Cell(0, r)->SetTextString(rowHeads[r - 1]);
  row->Add(heads);

  auto* intervals = new Vis2Column();
  // A header with no values, used only as the heading that spans all interval columns.
  intervals->Add(report::HeaderOverValues(Head(m, intervalCount * intervalWidth, 320), Value(m, 800, 320),
                                          intervalsHead, {}));
  auto* intervalRow = new Vis2Row();
  for (int k = first; k <= last; ++k)
    intervalRow->Add(HeadOverValues(m, intervalWidth, 320, 320, IntervalHead(k), intervalValues[k - first]));
  intervals->Add(intervalRow);
  intervals->Justify(1);
  row->Add(intervals);

  row->Add(HeadOverValues(m, fit(800, "Total", totals, m.values), 640, 320, "Total", totals));
  row->Add(HeadOverValues(m, fit(800, "p\n- value", pValues, m.values), 640, 320, "p\n- value", pValues));
  // The verdict column is at least 1066 wide and uses the rValues font.
  row->Add(HeadOverValues(m, fit(1066, "MCM\nFits Data", verdicts, m.rValues), 640, 320, "MCM\nFits Data", verdicts,
                          m.rValues));
  block->Add(row);
  block->Add(Box("(*) based on 5% significance level", Extent(5000, 400), m.values, 0));
  parent->Add(block);
  return true;
}

// Returns 1 when a table was added and 0 otherwise.
int TransitionModel::AddHomoTable(Vis2Tools* tools, Vis2Set* parent, int first, int last, const char* timeUnit) {
  return AddTestTable(true, tools, parent, timeUnit, first, last) ? 1 : 0;
}

// The 0 and 1 passed as the range are ignored, because the grouping test covers all intervals.
int TransitionModel::AddGroupTable(Vis2Tools* tools, Vis2Set* parent, const char* timeUnit) {
  return AddTestTable(false, tools, parent, timeUnit, 0, 1) ? 1 : 0;
}
