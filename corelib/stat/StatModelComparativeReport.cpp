// The comparative report of a model's submodels: each one against the
// first (the base) by the change of deviance
//   dD = 2 (F(M) - F(B)),  df = p(B) - p(M),  P = Q(df/2, dD/2),
// F the negative log-likelihood and p the number of estimated parameters,
// with its own estimates and Wald tests.  A submodel is "close to" the base
// when P > 0.05.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corelib/data/ModelDocument.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/draw/Geometry.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::Box;
using report::Extent;

namespace {

// Builds the pages of a ten-column comparison table with one block per model: a summary row and
// then a row per estimated parameter. A page takes blocks until the next one would pass size.cy.
// Each page's cell texts and heights are first gathered per column. Only after every page exists
// are the column widths fitted to the widest text on any page. Each page's columns then become
// one-column text tables side by side in a row, followed by the significance note. The first model
// is the base that every other is compared with.
constexpr int kColumns = 10;
constexpr int kWeights[kColumns] = {3, 3, 3, 1, 3, 3, 3, 3, 3, 3};
// The sum of kWeights (nine weights of 3 and one of 1), used to turn each weight into a share of
// the page width.
constexpr int kWeightSum = 28;
constexpr const char* kHeaders[kColumns] = {"Submodel",  "Close to\nBase (*)", "Deviance\nChange", "DF",
                                            "Proba-\nbility", "Parameter", "Estimate", "Standard\nError",
                                            "Wald",      "Proba-\nbility"};
// The height of the header row, which has room for the two-line headers in kHeaders.
constexpr int kHeaderHeight = 480;
// The height of each parameter row (Scale, Shape and one per covariate) in columns 5 to 9.
constexpr int kParameterHeight = 200;

// Counts scale, shape and covariates, less the shape when it is fixed. For example, 3 covariates
// with a free shape give 5 and with a fixed shape give 4. The difference of two such counts is the
// test's degrees of freedom.
int EstimatedParameters(const StatModel& m) { return m.covariateCount + 2 - (m.shapeFixed ? 1 : 0); }
// The vertical space one model's block takes on a page. For example, 2 covariates give 803.
int BlockHeight(const StatModel& m) { return 201 * m.covariateCount + 401; }
// Past the end of the covariance matrix this gives NaN, so the standard error prints as nan
// instead of reading out of range.
double Variance(const StatModel& m, int k) { return k < m.covariance.Size() ? m.covariance[k][k] : std::nan(""); }
std::string SubmodelName(const StatModel& m) { return m.parent ? m.parent->GetSubmodelName() : std::string(); }

}  // namespace

std::vector<std::unique_ptr<Vis2Tools>> StatModel::ComparativeReport(const char* projectTitle, const char* modelName,
                                                                     const char* description,
                                                                     StatModel* const* models, int count,
                                                                     const draw::Size& size) {
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  // An empty array or a non-positive count gives no pages, so models[0] below always exists.
  if (count <= 0 || !models) return pages;
  const StatModel& base = *models[0];
  // The title depends only on the base: with no covariates it is a plain Weibull fit, otherwise a
  // proportional hazards model.
  const std::string title = base.covariateCount == 0 ? "Weibull Distribution Parameter Estimation - Comparison"
                                                      : "PHM Parameter Estimation - Comparison";
  std::vector<int> widths;
  // Each column's default width is its weight's share of size.cx out of kWeightSum. FittedWidths
  // later adjusts these widths.
  for (int c = 0; c < kColumns; ++c) widths.push_back(draw::MulDiv(kWeights[c], size.cx, kWeightSum));

  // The cells are gathered per column and page, and the tables built when
  // every page is complete (a text table has a fixed number of rows, and
  // the columns take the widths all pages' texts need).
  struct Cell {
    int height;
    std::string text;
  };
  struct PageCells {
    // One list of cells per table column. Columns 0 to 4 get one cell per model, and columns 5 to
    // 9 get one cell per parameter row.
    std::vector<Cell> columns[kColumns];
  };
  std::vector<PageCells> pageCells;
  // Each page's outer column, kept so the table row and note can be added after the widths are
  // known.
  std::vector<Vis2Column*> pageColumns;

  int next = 0;
  while (next < count) {
    auto root = std::make_unique<Vis2Tools>();
    auto* column = new Vis2Column();
    root->Add(column);
    const report::StatTools heading = report::RegisterStatTools(root.get());
    // Pages after the first add their number to the title.
    const int pageNumber = static_cast<int>(pages.size()) + 1;
    report::AddStatHeading(column, heading, projectTitle ? projectTitle : "",
                           {{pageNumber > 1 ? title + sys::strprintf(" (page %d)", pageNumber) : title}},
                           modelName ? modelName : "", description ? description : "", 300,
                           Box(" ", Extent(7000, 300), heading.subTitles, 1 | 4));
    PageCells cells;
    // The height of the heading, the header row and the note, then of the
    // blocks placed so far.
    int height = column->Size().cy + kHeaderHeight + 300;
    // The first block on a page is placed even when it alone is taller than the page, so each pass
    // of the outer loop advances `next`.
    bool first = true;
    for (; next < count; ++next) {
      const StatModel& m = *models[next];
      // A size.cy of 0 means no page limit, so every model goes on one page.
      if (size.cy > 0 && !first && height + BlockHeight(m) > size.cy) break;
      first = false;
      height += BlockHeight(m);

      const double deviance = 2 * (m.objective - base.objective);
      const int df = EstimatedParameters(base) - EstimatedParameters(m);
      // The warning is shown only in the unpaged layout, for a negative or positively infinite
      // deviance change.
      if (size.cy == 0 && (deviance < 0 || (std::isinf(deviance) && deviance > 0))) m.ShowWaldFailure(deviance, kWaldDeviance);
      // A negative or NaN change cannot be tested. A positively infinite change still counts as
      // comparable.
      const bool comparable = !(deviance < 0 || std::isnan(deviance));
      double P = 1;
      // With df below 1, including the base against itself (change 0, df 0), P stays 1. Example:
      // df = 2 and a change of 6 give Q(1, 3) = e^-3 ≈ 0.0498. That is not above 0.05, so the
      // submodel is marked "N".
      if (comparable && df >= 1) P = GammaQ(df / 2.0, static_cast<float>(deviance / 2));

      const int block = BlockHeight(m);
      const bool baseRow = next == 0;
      cells.columns[0].push_back({block, baseRow ? "Base\n" + SubmodelName(m) : SubmodelName(m)});
      // The base row's cell is left blank, since it is not compared with itself.
      cells.columns[1].push_back({block, baseRow ? " " : (comparable && P > 0.05 ? "Y" : "N")});
      cells.columns[2].push_back({block, sys::strprintf("%lg", deviance)});
      cells.columns[3].push_back({block, sys::strprintf("%d", df)});
      cells.columns[4].push_back({block, comparable ? sys::strprintf("%.3lg", P) : "Non\ncomparable"});

      // Appends one parameter row across columns 5 to 9, each cell kParameterHeight tall.
      const auto add = [&](const std::string& name, const std::string& estimate, const std::string& error,
                           const std::string& wald, const std::string& probability) {
        const std::string texts[5] = {name, estimate, error, wald, probability};
        for (int c = 0; c < 5; ++c) cells.columns[5 + c].push_back({kParameterHeight, texts[c]});
      };
      // The scale has an estimate and standard error only; no Wald test is shown for it.
      add("Scale", sys::strprintf("%.4lg", m.eta), sys::strprintf("%.4lg", std::sqrt(Variance(m, 0))), " ", " ");
      // The Wald statistic of the hypothesis shape = 1: (beta - 1)^2 over its variance.
      const double wBeta = (m.beta - 1) * (m.beta - 1) / Variance(m, 1);
      if (m.shapeFixed)
        add("Shape", sys::strprintf("%.4lg (Fixed)", m.beta), "", "", "");
      else
        add("Shape", sys::strprintf("%.4lg", m.beta), sys::strprintf("%.4lg", std::sqrt(Variance(m, 1))),
            sys::strprintf("%.4lg", wBeta), sys::strprintf("%.3lg", GammaQ(0.5, static_cast<float>(wBeta / 2))));
      for (int i = 0; i < m.covariateCount; ++i) {
        const double g = m.covariates[i].gamma;
        const double var = Variance(m, 2 + i);
        // The Wald statistic of the hypothesis gamma = 0 for this covariate.
        const double W = g * g / var;
        add(m.covariates[i].Name(), sys::strprintf("%.4lg", g), sys::strprintf("%.4lg", std::sqrt(var)),
            sys::strprintf("%.4lg", W), sys::strprintf("%.4lg", GammaQ(0.5, static_cast<float>(W / 2))));
      }
    }

    pageCells.push_back(std::move(cells));
    pageColumns.push_back(column);
    // The page is kept now, but its table is added only once all pages are known.
    pages.push_back(std::move(root));
  }

  // The columns are as wide on every page: a column whose texts need more
  // than its share of the width takes it from the columns with room to
  // spare.
  const report::StatTools t = report::RegisterStatTools(pages[0].get());
  std::vector<int> needs(kColumns, 0);
  for (const PageCells& cells : pageCells)
    for (int c = 0; c < kColumns; ++c) {
      std::vector<std::string> texts;
      for (const Cell& cell : cells.columns[c]) texts.push_back(cell.text);
      // A column's need is the largest over all pages, so every page uses the same widths.
      needs[c] = std::max(needs[c], report::ColumnNeed(pages[0].get(), t, kHeaders[c], texts));
    }
  // Columns whose texts need more than their share widen, taking width from columns with room to
  // spare.
  const std::vector<int> fitted = report::FittedWidths(widths, needs);
  for (size_t p = 0; p < pages.size(); ++p) {
    auto* row = new Vis2Row();
    for (int c = 0; c < kColumns; ++c) {
      const std::vector<Cell>& values = pageCells[p].columns[c];
      // One column and one row per cell, plus row 0 for the header.
      auto* table = new Vis2TextTable(1, 1 + static_cast<int>(values.size()));
      table->SetNHeaderRows(1);
      table->SetStyle(0, 0, 0, 0, report::HeaderCell(t, fitted[c], kHeaderHeight));
      table->Cell(0, 0)->SetTextString(kHeaders[c]);
      for (size_t r = 0; r < values.size(); ++r) {
        const int at = static_cast<int>(r) + 1;
        // Each value row keeps the height recorded with its cell, so summary cells span their
        // whole block and parameter cells one row.
        table->SetStyle(0, 0, at, at, report::ValueCell(t, fitted[c], values[r].height));
        table->Cell(0, at)->SetTextString(values[r].text);
      }
      row->Add(table);
    }
    pageColumns[p]->Add(row);
    // The note explains the "(*)" in column 1's header and the 0.05 cut-off used there.
    pageColumns[p]->Add(Box("(*) Based on 5% significance level", Extent(4000, 300), t.tableValues, 4));
    pageColumns[p]->Justify(1);
  }
  return pages;
}
