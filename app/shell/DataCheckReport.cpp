// The report "Summary of Data Check": the row-wise inspections, the basic
// data analysis (records per event code, invalid records, problems) and
// the basic statistical analysis of the histories.
#include <string>
#include <utility>
#include <vector>

#include "app/shell/DataCheck.h"
#include "corelib/stat/ReportTools.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

using report::Box;
using report::Extent;

// This is the page width. Each table's column widths add up to it: 3500+3500, 5000+2000, and
// 2000+700+4×1075.
constexpr int kWidth = 7000;
constexpr int kRow = 300;

// A cell text shows "%" only doubled.
std::string Literal(const std::string& text) {
  // For example, "10% load" becomes "10%% load".
  std::string out;
  for (char c : text) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

// Four significant digits, and # keeps trailing zeros: 0.5 prints as "0.5000".
std::string Number(double x) { return sys::strprintf("%#0.4lg", x); }

const char* FormText(unsigned char form) {
  // The default branch takes 255 and any other value not listed.
  switch (form) {
    case 0: return "Row-wise (Inspections_RW with InspectionsSummary_RW)";
    case 1: return "Row-wise with WorkingAge";
    case 2: return "Row-wise with WorkingAge and SampleId";
    default: return "Column-wise (Inspections)";
  }
}

const char* StatisticName(int i) {
  static const char* const names[] = {"Inspection interval",   "Inspections per history", "History length",
                                      "Failure history length", "Suspension history length", "Histories per unit",
                                      "Inspections per unit"};
  // The names follow the order of the Statistic enum; i must be below kStatisticCount, which is
  // seven.
  return names[i];
}

// A table with a heading row over value rows, `widths` per column.
Vis2TextTable* Table(const report::StatTools& t, const std::vector<int>& widths, int rows) {
  // One extra row holds the heading. Row 0 gets the header style and rows 1 to `rows` get the
  // value style.
  auto* table = new Vis2TextTable(static_cast<int>(widths.size()), rows + 1);
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    table->SetStyle(c, c, 0, 0, report::HeaderCell(t, widths[c], kRow));
    table->SetStyle(c, c, 1, rows, report::ValueCell(t, widths[c], kRow));
  }
  table->SetNHeaderRows(1);
  return table;
}

std::unique_ptr<Vis2Tools> Page(const DataCheckSummary& s) {
  auto page = std::make_unique<Vis2Tools>();
  auto* column = new Vis2Column(0);
  page->Add(column);
  const report::StatTools t = report::RegisterStatTools(page.get());
  // Every line spans kWidth, and its text goes through Literal, so a % in the database name shows
  // as it is.
  const auto line = [&](const std::string& text, int font, int format = 4) {
    column->Add(Box(Literal(text), Extent(kWidth, kRow), font, format));
  };
  // A section is a blank subtitle line followed by its heading, which is styled with
  // t.tableHeading.
  const auto section = [&](const std::string& text) {
    line(" ", t.subTitles);
    column->Add(Box(" " + Literal(text), Extent(kWidth, kRow), t.projectTitle, 4, t.tableHeading));
  };

  column->Add(report::SoftwareLine(Extent(kWidth / 2, 240), t.tableValues));
  line(kDataCheckReportName, t.reportTitle, 5);
  line(s.database, t.subTitles, 5);

  if (s.rowWise) {
    section("Row-wise Inspections");
    line(std::string("Inspections form: ") + FormText(s.form), t.subTitles);
    line(sys::strprintf("Problems recorded in the DataCheck_RW table: %ld", s.rowWiseProblems), t.subTitles);
    if (!s.differences.empty()) {
      line("Covariates left out of the Inspections table:", t.subTitles);
      Vis2TextTable* table = Table(t, {3500, 3500}, static_cast<int>(s.differences.size()));
      table->SetText(0, 0, "Covariate\tFound in");
      for (int i = 0; i < static_cast<int>(s.differences.size()); ++i) {
        const auto& [name, mark] = s.differences[i];
        // One star marks described only and two stars recorded only, as the note under the table
        // explains.
        const bool described = mark == DataCheckSummary::Difference::kDescribedOnly;
        table->SetText(0, i + 1, "%s%s\t%s", Literal(name).c_str(), described ? " *" : " **",
                       described ? "VarDescription only" : "Inspections_RW only");
      }
      column->Add(table);
      line("* described but never recorded;  ** recorded but not described", t.subTitles);
    }
  }

  section("Basic Data Analysis");
  {
    Vis2TextTable* table = Table(t, {3500, 3500}, static_cast<int>(s.eventCounts.size()));
    table->SetText(0, 0, "Event\tRecords in Histories");
    for (int i = 0; i < static_cast<int>(s.eventCounts.size()); ++i)
      table->SetText(0, i + 1, "%s\t%ld", Literal(s.eventCounts[i].first.empty() ? "(empty)" : s.eventCounts[i].first).c_str(),
                     s.eventCounts[i].second);
    column->Add(table);
  }
  const std::pair<const char*, long> counts[] = {
      {"Units", s.units},
      {"History records", s.records},
      {"Invalid records", s.invalidRecords},
      {"Problems recorded in the DataCheck table", s.problems},
      {"Inspections with a missing reading (query Incomplete_Records)", s.incompleteRecords},
      {"Readings that are not numbers (in the DataCheck table)", s.textReadings}};
  {
    Vis2TextTable* table = Table(t, {5000, 2000}, static_cast<int>(std::size(counts)));
    table->SetText(0, 0, "Count\tValue");
    for (int i = 0; i < static_cast<int>(std::size(counts)); ++i)
      table->SetText(0, i + 1, "%s\t%ld", counts[i].first, counts[i].second);
    column->Add(table);
  }
  if (s.suspendedAnimation) line("Suspended periods (BSA, ESA) are in use.", t.subTitles);

  section("Basic Statistical Analysis");
  {
    Vis2TextTable* table = Table(t, {2000, 700, 1075, 1075, 1075, 1075}, DataCheckSummary::kStatisticCount);
    table->SetText(0, 0, "Statistic\tN\tMean\tStd. Dev.\tMinimum\tMaximum");
    for (int i = 0; i < DataCheckSummary::kStatisticCount; ++i) {
      const RunningMoments& m = s.statistics[i];
      std::string values = sys::strprintf("%s\t%d", StatisticName(i), m.Count());
      // A statistic with no values shows N as 0 and "Not Defined" in its other four cells.
      if (m.Count() > 0) {
        for (const double x : {m.Mean(), m.StdDev(), m.Minimum(), m.Maximum()}) values += "\t" + Number(x);
      } else {
        for (int k = 0; k < 4; ++k) values += "\tNot Defined";
      }
      table->SetText(0, i + 1, "%s", values.c_str());
    }
    column->Add(table);
  }
  return page;
}

}  // namespace

std::vector<std::unique_ptr<Vis2Tools>> DataCheckReport(const DataCheckSummary& summary) {
  // The shown drawing and the page of its full report.
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  // The two pages come from separate Page calls on the same summary, so each page owns its own
  // drawing objects.
  pages.push_back(Page(summary));
  pages.push_back(Page(summary));
  return pages;
}
