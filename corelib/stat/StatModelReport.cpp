// The estimation report of the statistical model and its sample table.
//
// Standard errors are the square roots of the covariance's diagonal (order
// eta, beta, gamma_1 .. gamma_n); a Wald statistic W = (estimate - tested
// value)^2 / SE^2 has 1 degree of freedom, p = Q(0.5, W/2), and an estimate
// is significant when p <= 0.05.  (The chi-square tests of the transition
// model instead reject when p < 0.05; each report keeps its own rule.)
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "corelib/data/ModelDocument.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/draw/Geometry.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/TextMeasure.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::Box;
using report::Extent;

namespace {

constexpr double kSignificance = 0.05;
constexpr int kCentred = 1 | 4;
constexpr int kCentreBottom = 1 | 8;

// Takes the square root of diagonal entry k of the covariance, in the order eta, beta,
// gamma_1..gamma_n. It gives NaN when the matrix has fewer than k + 1 rows, so a missing or short
// covariance prints as NaN instead of reading out of range.
double StandardError(const SquareMatrix& covariance, int k) {
  return k < covariance.Size() ? std::sqrt(covariance[k][k]) : std::nan("");
}

// Gamma(x) with its argument first rounded to single precision.
double GammaFunction(double x) { return std::exp(LogGamma(static_cast<float>(x))); }

// A lower confidence limit of the scale or shape: never below 0 (nor NaN).
double NonNegative(double x) { return x > 0 ? x : 0; }

// A column of one header cell over value cells, all `width` wide.
Vis2TextTable* TextColumn(const report::StatTools& t, int width, int headerHeight, int valueHeight,
                          const std::string& header, const std::vector<std::string>& values) {
  // The header cell is headerHeight tall and each value cell is valueHeight tall. Both take the
  // same width, so columns placed side by side line up.
  return report::HeaderOverValues(report::HeaderCell(t, width, headerHeight), report::ValueCell(t, width, valueHeight),
                                  header, values);
}

// Fills a printf-style format that expects exactly one double.
std::string Format(const char* format, double x) { return sys::strprintf(format, x); }

}  // namespace

// Formats e^x with `digits` significant digits. When |x| > 100, x is split into a decimal exponent
// d and a mantissa e^(x - d ln 10), and d is written as literal text after the number. For
// example, x = 240 gives d = 104 and a mantissa of about 1.70, so the result is "1.7e104".
std::string StatModel::StrOfExp(double x, int digits) {
  if (x > 100 || x < -100) {
    int d = static_cast<int>(x / std::log(10.0));
    // Integer conversion truncates toward zero, so a negative d is one step too high; lowering it
    // keeps the mantissa at least 1. For example, x = -240 truncates to -104, becomes -105, and
    // prints about "5.87e-105".
    if (x < 0) d -= 1;
    // The doubled %% leaves a literal %, so with digits = 4 and d = 104 the format becomes
    // "%.4lge104".
    const std::string format = sys::strprintf("%%.%dlge%d", digits, d);
    return sys::strprintf(format.c_str(), std::exp(x - d * std::log(10.0)));
  }
  const std::string format = sys::strprintf("%%.%dlg", digits);
  return sys::strprintf(format.c_str(), std::exp(x));
}

std::vector<std::pair<std::string, std::string>> StatModel::SampleSummaryColumns(const char* caller,
                                                                                const char* shareHeader,
                                                                                const char* shareFormat) const {
  // Models whose stored version is below 2 produce a warning that names the caller. The same flag
  // is passed on to the column builder.
  const bool oldFormat = parent && parent->GetStatModelVersion() < 2;
  if (oldFormat)
    sys::MessageBox(sys::strprintf("This is an old version of the model(%s)", caller), sys::MB_OK | sys::MB_ICONWARNING);
  return report::SampleColumns({failureCount, suspensionCount, esRecordCount, tmpEsRecordCount, oldFormat}, shareHeader,
                               shareFormat);
}

// Adds a title box, then one row in which each summary column is a header over its single value.
// Every column starts at 1150 wide before being fitted to the width its text needs.
int StatModel::AddSampleTable(Vis2Tools* tools, Vis2Set* set) {
  const report::StatTools t = report::RegisterStatTools(tools);
  set->Add(Box("Summary of Events and Censored Values", Extent(7000, 300), t.subTitles, kCentred));
  auto* row = new Vis2Row();
  const auto columns = SampleSummaryColumns("AddSampleTable", "% Censored", "%.1lf");
  std::vector<int> needs;
  for (const auto& [header, value] : columns) needs.push_back(report::ColumnNeed(tools, t, header, {value}));
  const std::vector<int> widths = report::FittedWidths(std::vector<int>(columns.size(), 1150), needs);
  for (size_t c = 0; c < columns.size(); ++c)
    row->Add(TextColumn(t, widths[c], 240, 240, columns[c].first, {columns[c].second}));
  set->Add(row);
  return 1;
}

std::unique_ptr<Vis2Tools> StatModel::Report(const char* projectTitle, const char* modelName,
                                             const char* description) {
  // Without a binary table there is nothing to report, so the function returns null.
  if (!workingTable && !SetBinTable()) return nullptr;
  auto root = std::make_unique<Vis2Tools>();
  auto* page = new Vis2Column();
  root->Add(page);
  const report::StatTools t = report::RegisterStatTools(root.get());

  // A model of type 3 gets the "(Incomplete Data)" title.
  const bool incomplete = parent && parent->GetModelType() == 3;
  const std::string title = std::string(covariateCount == 0 ? "Weibull Distribution" : "PHM") +
                            (incomplete ? " Parameter Estimation\n(Incomplete Data)" : " Parameter Estimation");
  report::AddStatHeading(page, t, projectTitle ? projectTitle : "", {{title}}, modelName ? modelName : "",
                         description ? description : "", 300, Box(" ", Extent(7000, 300), t.subTitles, 1));
  AddSampleTable(root.get(), page);
  page->Add(Box(" ", Extent(7000, 300), t.subTitles, 1));
  page->Add(Box("Summary of Estimated Parameters (based on ML method)", Extent(7000, 300), t.subTitles, kCentred));

  const double seEta = StandardError(covariance, 0);
  const double seBeta = StandardError(covariance, 1);
  if (covariateCount == 0) {
    // Life statistics of the Weibull distribution.
    const double g1 = GammaFunction(1 + 1 / beta);
    const double g2 = GammaFunction(1 + 2 / beta);
    // Cell and SetText take the column first, then the row. Row 0 holds the headers, row 1 the
    // estimates and row 2 the standard errors.
    auto* table = new Vis2TextTable(7, 3);
    table->SetStyle(1, 6, 1, 2, report::ValueCell(t, 856, 400));
    table->SetStyle(0, 6, 0, 0, report::HeaderCell(t, 856, 400));
    table->SetStyle(0, 0, 1, 2, report::HeaderCell(t, 856, 400));
    table->SetText(0, 0, "Parameter\tScale\tShape\tMean Life\tMed. Life\tChar. Life\tStd. Dev.");
    table->SetText(0, 1, "Estimate");
    table->Cell(1, 1)->SetTextString(Format("%.6lg", eta));
    table->Cell(2, 1)->SetTextString(Format(shapeFixed ? "%.4lg (Fixed)" : "%.4lg", beta));
    table->Cell(3, 1)->SetTextString(Format("%.6lg", eta * g1));
    table->Cell(4, 1)->SetTextString(Format("%.6lg", eta * std::pow(std::log(2.0), 1 / beta)));
    table->Cell(5, 1)->SetTextString(Format("%.6lg", eta));
    table->Cell(6, 1)->SetTextString(Format("%.5lg", eta * std::sqrt(g2 - g1 * g1)));
    table->SetText(0, 2, "Std. Error");
    table->Cell(1, 2)->SetTextString(Format("%.4lg", seEta));
    table->Cell(2, 2)->SetTextString(shapeFixed ? "-" : Format("%.4lg", seBeta));
    // The four life statistics have no standard error here, so their cells show "-".
    for (int c = 3; c < 7; ++c) table->Cell(c, 2)->SetTextString("-");
    page->Add(table);
    page->Add(Box("(-) Not applied", Extent(6000, 250), t.tableValues, 8));
    if (!shapeFixed) {
      // This tests shape = 1. For example, β = 1.5 with SE = 0.25 gives W = 4 and p = Q(0.5, 2) ≈
      // 0.0455. That p is not above 0.05, so the text says "rejected".
      const double W = (beta - 1) * (beta - 1) / (seBeta * seBeta);
      const double p = GammaQ(0.5, static_cast<float>(W / 2));
      const std::string text =
          std::string("Hypothesis: shape parameter = 1 - ") + (p > kSignificance ? "not " : "") +
          sys::strprintf("rejected,\r\nbased on Wald test observed value = %lg, p-value = %lg,\r\nand 5%% significance level.",
                         W, p);
      page->Add(Box(text, Extent(7000, 800), t.subTitles, 8));
    }
  } else {
    const int n = covariateCount;
    const double wBeta = (beta - 1) * (beta - 1) / (seBeta * seBeta);
    // The shape statistic is checked only when the shape is estimated. A zero standard error makes
    // W infinite, and the report is then abandoned after ShowWaldFailure.
    if (!shapeFixed && (wBeta < 0 || std::isinf(wBeta))) {
      ShowWaldFailure(wBeta, kWaldBeta);
      return nullptr;
    }
    std::vector<double> se(n), wald(n);
    for (int i = 0; i < n; ++i) {
      se[i] = StandardError(covariance, 2 + i);
      // Each gamma is tested against 0, so its statistic is gamma² / SE². An infinite value stops
      // the report and passes the covariate's index to ShowWaldFailure.
      wald[i] = covariates[i].gamma * covariates[i].gamma / (se[i] * se[i]);
      if (wald[i] < 0 || std::isinf(wald[i])) {
        ShowWaldFailure(wald[i], i);
        return nullptr;
      }
    }
    const double pBeta = GammaQ(0.5, static_cast<float>(wBeta / 2));
    // When the shape is fixed, its test and error cells show "-".
    const auto fixedOr = [&](const std::string& text) { return shapeFixed ? std::string("-") : text; };
    const auto sign = [](double p) { return std::string(p <= kSignificance ? "Y" : "N"); };

    // Columns: one header over the rows scale, shape, gamma_1 .. gamma_n.
    std::vector<std::vector<std::string>> columns(10);
    // Columns run: parameter, estimate, significance, standard error, Wald, DF, p-value, exp of
    // estimate, lower limit, upper limit. Row 0 is the scale, which gets no test, and row 1 is the
    // shape.
    columns[0] = {"Scale", "Shape"};
    columns[1] = {Format("%.4lg", eta), Format("%.4lg", beta) + (shapeFixed ? " (Fixed)" : "")};
    columns[2] = {"-", fixedOr(sign(pBeta))};
    columns[3] = {Format("%.4lg", seEta), fixedOr(Format("%.4lg", seBeta))};
    columns[4] = {"-", fixedOr(Format("%.4lg", wBeta))};
    columns[5] = {"-", fixedOr("1")};
    columns[6] = {"-", fixedOr(Format("%.4lg", pBeta))};
    columns[7] = {"-", "-"};
    // Limits are ±1.96 SE. For the scale and shape only, the lower limit is clamped at 0: eta =
    // 100 with SE = 60 shows 0, not −17.6. Gammas keep negative limits.
    columns[8] = {Format("%.4lg", NonNegative(eta - 1.96 * seEta)), fixedOr(Format("%.4lg", NonNegative(beta - 1.96 * seBeta)))};
    columns[9] = {Format("%.4lg", eta + 1.96 * seEta), fixedOr(Format("%.4lg", beta + 1.96 * seBeta))};
    for (int i = 0; i < n; ++i) {
      const double g = covariates[i].gamma;
      const double p = GammaQ(0.5, static_cast<float>(wald[i] / 2));
      columns[0].push_back(covariates[i].Name());
      columns[1].push_back(Format("%.4lg", g));
      columns[2].push_back(sign(p));
      columns[3].push_back(Format("%.4lg", se[i]));
      columns[4].push_back(Format("%.4lg", wald[i]));
      columns[5].push_back("1");
      columns[6].push_back(Format("%.4lg", p));
      // A gamma's exponential is printed through StrOfExp so that large estimates stay readable.
      columns[7].push_back(StrOfExp(g, 4));
      columns[8].push_back(Format("%.4lg", g - 1.96 * se[i]));
      columns[9].push_back(Format("%.4lg", g + 1.96 * se[i]));
    }
    static const char* const headers[8] = {"Parameter", "Estimate",  "Sign.\n(*)", "Standard\nError",
                                           "Wald",      "DF",        "p - Value",  "Exp of\nEstimate"};
    // The weights sum to 38, so widths split 7000 in proportion; for example, weight 7 gives
    // MulDiv(7, 7000, 38) = 1289. FittedWidths then adjusts these widths to the measured needs.
    static const int weights[10] = {7, 4, 2, 4, 4, 1, 4, 4, 4, 4};
    std::vector<int> widths, needs;
    for (int c = 0; c < 10; ++c) {
      widths.push_back(draw::MulDiv(weights[c], 7000, 38));
      // The two limit columns are measured against their "Lower" and "Upper" labels, because they
      // have no entry in headers.
      needs.push_back(report::ColumnNeed(root.get(), t, c < 8 ? headers[c] : c == 8 ? "Lower" : "Upper", columns[c]));
    }
    widths = report::FittedWidths(widths, needs);
    auto* row = new Vis2Row();
    // The first eight headers are 480 tall. The interval column stacks a 240-tall "95 % CI" cell,
    // spanning both limit widths, over 240-tall Lower and Upper headers, so all header rows end at
    // the same height.
    for (int c = 0; c < 8; ++c) row->Add(TextColumn(t, widths[c], 480, 240, headers[c], columns[c]));
    auto* interval = new Vis2Column();
    interval->Add(TextColumn(t, widths[8] + widths[9], 240, 240, "95 % CI", {}));
    auto* limits = new Vis2Row();
    limits->Add(TextColumn(t, widths[8], 240, 240, "Lower", columns[8]));
    limits->Add(TextColumn(t, widths[9], 240, 240, "Upper", columns[9]));
    interval->Add(limits);
    row->Add(interval);
    page->Add(row);
    page->Add(Box("(-) Not applied", Extent(7000, 300), t.tableValues, 4));
    page->Add(Box(shapeFixed ? "(*) Based on 5% significance level. Gamma (Cov) = 0 tested"
                             : "(*) Based on 5% significance level. Shape = 1 tested, Gamma (Cov) = 0 tested",
                  Extent(7000, 150), t.tableValues, 4));
  }
  page->SetSize(draw::Size(7000, 11000));
  page->Justify(3);
  return root;
}
