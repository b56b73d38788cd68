// The homogeneity and grouping reports of the covariate-band Markov model:
// one page each with the sample, the estimates, the covariate groups, the
// observed transitions per time interval and the chi-square test table.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corelib/stat/ReportTools.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Format.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

using report::Box;
using report::Extent;

int StatModel::AddSummaryOfEstParams(Vis2Tools* tools, Vis2Set* set, const char* timeUnit) {
  const report::StatTools t = report::RegisterStatTools(tools);
  set->Add(Box("Summary of Estimated Parameters", Extent(7000, 300), t.subTitles, 1 | 4));
  std::vector<std::pair<std::string, std::string>> columns = {
      {sys::strprintf("Scale [%s]", timeUnit ? timeUnit : ""), sys::strprintf("%lg", eta)},
      {"Shape", sys::strprintf("%lg", beta)}};
  for (int i = 0; i < covariateCount; ++i)
    columns.push_back({covariates[i].Name(), sys::strprintf("%lg", covariates[i].gamma)});
  // Each column as wide as its texts need, and at least 1000.
  auto* table = new Vis2TextTable(static_cast<int>(columns.size()), 2);
  table->SetNHeaderRows(1);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const auto& [header, value] = columns[c];
    const int width = std::max(1000, report::ColumnNeed(tools, t, header, {value}));
    table->SetStyle(c, c, 0, 0, report::HeaderCell(t, width, 300));
    table->SetStyle(c, c, 1, 1, report::ValueCell(t, width, 300));
    table->Cell(c, 0)->SetTextString(header);
    table->Cell(c, 1)->SetTextString(value);
  }
  set->Add(table);
  return 1;
}

int StatModel::AddSummaryOfGrouping(Vis2Tools* tools, Vis2Set* set) {
  const report::StatTools t = report::RegisterStatTools(tools);
  const int values = report::Register(
      tools, {report::ToolSpec::kFont, "TableValues", 0, 100, false, draw::RGB(0, 0, 0), draw::RGB(0, 0, 0)});
  std::set<int> groups;
  for (int i = 0; i < covariateCount; ++i)
    if (covariates[i].Group() >= 0) groups.insert(covariates[i].Group());
  if (groups.size() == 1) {
    set->Add(Box("Grouping: All covariates in one group", Extent(3000, 300), t.subTitles, 1 | 4));
    return 1;
  }
  set->Add(Box("Grouping", Extent(3000, 300), t.subTitles, 1 | 4));
  const std::string headers[2] = {"Covariate", "Group"};
  std::vector<std::string> columns[2];
  for (int i = 0; i < covariateCount; ++i) {
    columns[0].push_back(covariates[i].Name());
    columns[1].push_back(sys::strprintf("%d", covariates[i].Group()));
  }
  // Each column as wide as its texts need, and at least 1000.
  auto* table = new Vis2TextTable(2, covariateCount + 1);
  table->SetNHeaderRows(1);
  for (int c = 0; c < 2; ++c) {
    const int width = std::max(1000, report::ColumnNeed(tools, t.tableHeadings, values, headers[c], columns[c]));
    table->SetStyle(c, c, 0, 0, report::HeaderCell(t, width, 250));
    table->SetStyle(c, c, 1, covariateCount, Vis2Text("", Extent(width, 250), values, 1 | 4, 0, t.tableLines, -1));
    table->Cell(c, 0)->SetTextString(headers[c]);
    for (int i = 0; i < covariateCount; ++i) table->Cell(c, i + 1)->SetTextString(columns[c][i]);
  }
  set->Add(table);
  return 1;
}

std::unique_ptr<Vis2Tools> StatModel::TransitionTestReport(bool homogeneity, const char* projectTitle,
                                                           const char* modelName, const char* description,
                                                           const char* timeUnit) {
  auto root = std::make_unique<Vis2Tools>();
  auto* page = new Vis2Column();
  root->Add(page);
  const report::StatTools t = report::RegisterStatTools(root.get());
  report::AddStatHeading(page, t, projectTitle ? projectTitle : "",
                         {{"Markov Chain Model Goodness of Fit Test"},
                          {"(Based on Chi Square Test for Transition Rates)", true}},
                         modelName ? modelName : "", description ? description : "", 300, nullptr);
  const auto spacing = [&] { page->Add(Box(" ", Extent(7000, 200), t.subTitles, 1)); };
  spacing();
  AddSampleTable(root.get(), page);
  spacing();
  AddSummaryOfEstParams(root.get(), page, timeUnit);
  spacing();
  AddSummaryOfGrouping(root.get(), page);
  spacing();
  const int k = transitionModel.NIntervals();
  transitionModel.AddNumberOfSamplesTable(root.get(), page, 0, k - 1, timeUnit,
                                          homogeneity ? "Hypothesis: Transition probabilities don't depend on time intervals"
                                                      : "Hypothesis: Covariate groups are independent");
  spacing();
  if (homogeneity)
    transitionModel.AddTestTable(true, root.get(), page, timeUnit, 0, k - 1);
  else
    transitionModel.AddTestTable(false, root.get(), page, timeUnit, 0, 1);
  page->SetSize(draw::Size(0, 0));
  page->Justify(3);
  return root;
}

std::unique_ptr<Vis2Tools> StatModel::ReportOnHomogeneity(const char* projectTitle, const char* modelName,
                                                          const char* description, const char* timeUnit) {
  return TransitionTestReport(true, projectTitle, modelName, description, timeUnit);
}

std::unique_ptr<Vis2Tools> StatModel::ReportOnGrouping(const char* projectTitle, const char* modelName,
                                                       const char* description, const char* timeUnit) {
  return TransitionTestReport(false, projectTitle, modelName, description, timeUnit);
}
