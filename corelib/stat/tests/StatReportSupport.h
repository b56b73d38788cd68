#pragma once
// Models and tree readers for the tests of the statistical reports.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corelib/stat/StatModel.h"
#include "corelib/stat/tests/WorkingTable.h"
#include "platform/draw/DeviceCaps.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Format.h"
#include "platform/ui/testing/TextLayout.h"
#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Row.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace report_testing {

struct Coefficient {
  std::string name;
  double gamma;
};

// An estimated model: eta, beta, the covariates and the standard errors of
// (eta, beta, gamma_1 ..) on the covariance's diagonal; 5 failures and 2
// suspensions (1 definite, 1 temporary).
inline void SetEstimates(StatModel* model, double eta, double beta, const std::vector<Coefficient>& coefficients,
                         const std::vector<double>& errors) {
  model->eta = eta;
  model->beta = beta;
  model->covariateCount = static_cast<int>(coefficients.size());
  model->covariates.resize(coefficients.size());
  for (size_t i = 0; i < coefficients.size(); ++i) {
    model->covariates[i].Name() = coefficients[i].name;
    model->covariates[i].gamma = coefficients[i].gamma;
  }
  model->covariance.SetSize(static_cast<int>(errors.size()));
  for (size_t k = 0; k < errors.size(); ++k) model->covariance[k][k] = errors[k] * errors[k];
  model->failureCount = 5;
  model->suspensionCount = 2;
  model->esRecordCount = 1;
  model->tmpEsRecordCount = 1;
}

inline std::unique_ptr<StatModel> EstimatedModel(double eta, double beta, const std::vector<Coefficient>& coefficients,
                                                 const std::vector<double>& errors) {
  auto model = std::make_unique<StatModel>();
  SetEstimates(model.get(), eta, beta, coefficients, errors);
  return model;
}

// The same with a working table of the covariates.
inline std::unique_ptr<StatModel> FittedModel(double eta, double beta, const std::vector<Coefficient>& coefficients,
                                              const std::vector<double>& errors) {
  auto model = std::make_unique<StatModel>();
  std::vector<std::string> names;
  for (const Coefficient& c : coefficients) names.push_back(c.name);
  model->UseBinTable(WriteWorkingTable(names, {{100, 10, std::vector<double>(names.size(), 1.0)}}));
  SetEstimates(model.get(), eta, beta, coefficients, errors);
  return model;
}

template <class T>
T& As(Vis2Set& set, int i) {
  return dynamic_cast<T&>(*set[i]);
}
inline Vis2Column& PageColumn(Vis2Tools& root) { return As<Vis2Column>(root, 0); }
inline std::string TextOf(Vis2Set& set, int i) { return As<Vis2Text>(set, i).GetText(); }
// The texts of a one-column text table, top to bottom.
inline std::vector<std::string> ColumnTexts(Vis2Set& set, int i) {
  auto& table = As<Vis2TextTable>(set, i);
  std::vector<std::string> texts;
  for (int r = 0; r < table.Rows(); ++r) texts.push_back(table.Cell(0, r) ? table.Cell(0, r)->GetText() : "<none>");
  return texts;
}
// The texts of a row of one-column tables, column after column.
inline std::vector<std::string> RowTexts(Vis2Set& set, int i) {
  auto& row = As<Vis2Set>(set, i);
  std::vector<std::string> texts;
  for (int c = 0; c < row.GetCount(); ++c)
    for (std::string& text : ColumnTexts(row, c)) texts.push_back(std::move(text));
  return texts;
}
// All texts of a text table, row by row.
inline std::vector<std::vector<std::string>> TableTexts(Vis2TextTable& table) {
  std::vector<std::vector<std::string>> rows(table.Rows());
  for (int r = 0; r < table.Rows(); ++r)
    for (int c = 0; c < table.Columns(); ++c)
      rows[r].push_back(table.Cell(c, r) ? table.Cell(c, r)->GetText() : "<none>");
  return rows;
}
inline std::string Near4(double x) { return sys::strprintf("%.4lg", x); }
// The colour the tables' heading cells are filled with (on the screen and
// on a colour printer).
inline constexpr draw::COLORREF kHeadingFill = draw::RGB(96, 96, 128);
// The layout faults of a page drawn on the screen and on a 600-dpi colour
// printer (see uitest::TextLayoutFaults and uitest::TextsBeyondTheirFills),
// those of the print marked "print: ": none when its texts are whole and
// apart and every heading stays inside its cell.
inline std::vector<std::string> DrawnLayoutFaults(Vis2Main& root) {
  const auto faults = [](const draw::Recording& drawn, const std::string& mark, std::vector<std::string>& into) {
    for (const std::string& f : uitest::TextLayoutFaults(uitest::TextRuns(drawn))) into.push_back(mark + f);
    for (const std::string& f : uitest::TextsBeyondTheirFills(drawn, kHeadingFill)) into.push_back(mark + f);
  };
  std::vector<std::string> found;
  faults(root.CreateMF(nullptr), "", found);
  draw::RecordingDC printer(draw::DeviceCaps::Printer(600, draw::Size(5100, 6600), draw::Rect(0, 0, 5100, 6600)));
  root.PrepareMappingFor(&printer, nullptr, 0, 0);
  root.Draw(&printer);
  faults(printer.TakeRecording(), "print: ", found);
  return found;
}
inline std::vector<std::string> DrawnLayoutFaults(std::unique_ptr<Vis2Tools> page) {
  Vis2Main root;
  root.Add(page.release());
  return DrawnLayoutFaults(root);
}

}  // namespace report_testing
