#pragma once
// Fitted models for the decision-model tests, set up by hand: a Weibull
// proportional-hazards model with banded covariates and a transition model
// whose generator is given over the joint states.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PolGraph.h"
#include "plotlib/Vis2Set.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace decision_testing {

struct CovariateSpec {
  std::string name;
  std::vector<double> limits;  // band lower limits
  double gamma = 0;
};

// eta, beta, the covariates and the mean history length; `generator` is the
// rate matrix over the joint states in HyperIndex order (digit 0 fastest),
// empty for no movement.
std::unique_ptr<StatModel> MakeStatModel(double eta, double beta, const std::vector<CovariateSpec>& covariates,
                                         double meanHistoryLength,
                                         const std::vector<std::vector<double>>& generator = {});

// A proportional-hazards decision model bound to `stat`: basic cost C, K,
// inspection interval, regular maintenance (not entered: 100 x Tbar),
// initial and maintenance states all digits 0.
std::unique_ptr<OptModelPH> MakeDecisionModel(StatModel& stat, double C, double K, double inspection,
                                              double maintenance = 0);

// Binds `model` to a plain Weibull `stat`: age replacement, basic cost C, K.
void SetUpAgePolicy(OptModelSW& model, StatModel& stat, double C, double K);

// A model document over a test database: model "M", submodel "S" (both
// may be changed); the last-history tables are made by the test itself, so
// their requests are only recorded.
class TestDocument : public DecisionDocument {
 public:
  TestDocument(TLDataBase0& db, OptModel* model) : m_db(db), m_model(model) {}
  TLDataBase0* GetDataBase() const override { return &m_db; }
  std::string GetModelName() const override { return modelName; }
  std::string GetSubmodelName() const override { return submodelName; }
  OptModel* GetOptModel() const override { return m_model; }
  void Save() override {}
  bool CreateLastHistoryTables(const std::string& ident, bool, int historyNumber, bool inspections) override {
    requests.push_back(ident + "/" + std::to_string(historyNumber) + (inspections ? "/I" : "/E"));
    return succeed;
  }
  std::string modelName = "M", submodelName = "S";
  std::vector<std::string> requests;
  bool succeed = true;

 private:
  TLDataBase0& m_db;
  OptModel* m_model;
};

// The Weibull survival function exp(-(t / eta)^beta).
inline double Survival(double eta, double beta, double t) { return std::exp(-std::pow(t / eta, beta)); }

// The renewal function M(t) of Weibull(eta, beta), solved from the renewal
// equation M(t) = F(t) + integral of M(t - u) f(u) over (0, t] by the
// trapezoid rule on n steps.
double RenewalFunction(double eta, double beta, double t, int n);

// Every element of type T in the tree under `root`, depth first.
template <class T>
std::vector<T*> FindAll(Vis2* root) {
  std::vector<T*> found;
  if (T* t = dynamic_cast<T*>(root)) found.push_back(t);
  if (auto* set = dynamic_cast<Vis2Set*>(root))
    for (int i = 0; i < set->GetCount(); ++i)
      for (T* t : FindAll<T>((*set)[i])) found.push_back(t);
  return found;
}
// The text of a table cell ("<none>" for a cell without style).
inline std::string CellText(const Vis2TextTable& table, int column, int row) {
  const Vis2Text* cell = table.Cell(column, row);
  return cell ? cell->GetText() : "<none>";
}
// A drawing of one graph, as the decision graphs are made, read back: its
// final ranges, the polylines in its plot area and over it, its texts.
struct GraphDrawing {
  std::unique_ptr<Vis2Tools> root;
  Vis2Graph* graph = nullptr;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  explicit GraphDrawing(std::unique_ptr<Vis2Tools> r) : root(std::move(r)) {
    graph = &dynamic_cast<Vis2Graph&>(*(*root)[0]);
    graph->GetFloatRect(x0, y0, x1, y1);
  }
  std::vector<Vis2PolGraph*> Plotted() { return FindAll<Vis2PolGraph>(&graph->PlotArea()); }
  std::vector<Vis2PolGraph*> Lines() { return Own<Vis2PolGraph>(); }
  // The first text that holds `part`, or null.
  Vis2Text* TextWith(const std::string& part) {
    for (Vis2Text* t : Own<Vis2Text>())
      if (t->GetText().find(part) != std::string::npos) return t;
    return nullptr;
  }
  bool Has(const std::string& text) {
    for (Vis2Text* t : Own<Vis2Text>())
      if (t->GetText() == text) return true;
    return false;
  }
  // The graph's own children of type T.
  template <class T>
  std::vector<T*> Own() {
    std::vector<T*> found;
    for (int i = 0; i < graph->GetCount(); ++i)
      if (auto* t = dynamic_cast<T*>((*graph)[i])) found.push_back(t);
    return found;
  }
};

// The layout faults of `page` (or of a graph) drawn alone on the screen
// and on a 600 dpi printer, each after the device's name: texts that
// overlap or leave the drawing (uitest::TextLayoutFaults) and texts that
// leave the note boxes, heading bars and section bars they are written on
// (uitest::TextsBeyondTheirFills).  None when its texts are whole and apart
// on both.  The page stays where it was.
std::vector<std::string> PageLayoutFaults(Vis2Tools& page);

// The numbers in a text, in order (as strtod reads them).
std::vector<double> Numbers(const std::string& text);

// Numerical integral of f over [a, b] (adaptive Simpson).
template <class F>
double Integrate(F f, double a, double b, double tolerance = 1e-10);

// The plain Weibull quantities of an age policy T: the probability of
// failing before T, the expected cycle length W(T), the cost rate of
// preventive cost C and extra failure cost K, the hazard and the mean
// time to failure.
struct AgePolicy {
  double eta, beta;
  double F(double t) const { return -std::expm1(-std::pow(t / eta, beta)); }
  double W(double T) const {
    return Integrate([&](double u) { return std::exp(-std::pow(u / eta, beta)); }, 0, T);
  }
  double Rate(double T, double C, double K) const { return (C + K * F(T)) / W(T); }
  double Hazard(double t) const { return beta / eta * std::pow(t / eta, beta - 1); }
  double Mttf() const { return eta * std::tgamma(1 + 1 / beta); }
};

// The minimum of f over [a, b] by golden-section search (f unimodal).
template <class F>
double Minimise(F f, double a, double b, double tolerance = 1e-10);

}  // namespace decision_testing

#include "corelib/decision/tests/DecisionFixture.inl"
