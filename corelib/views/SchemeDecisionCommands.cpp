// The decision commands of the scheme views: the last-histories dialog
// and the multi-unit decision report it asks for, the one-unit decision
// report, the sample decision and the comparative report of submodels.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corelib/data/RunWrites.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/SurvivalReports.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgComparison.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/DecisionPageSeries.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/UnitHistories.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/draw/Geometry.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "plotlib/Vis2Report.h"
#include "plotlib/Vis2Tools.h"

namespace {

using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

}  // namespace

// Refreshes first so the list comes from the current model's database; null when there is no model
// or database.
std::unique_ptr<std::vector<std::string>> CSchemeGeneral::GetIdentsList(std::vector<double>* values,
                                                                        bool inspections) {
  RefreshModel();
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  if (!db) return nullptr;
  return unit_histories::IdentsList(*db, values, inspections);
}

void CSchemeGeneral::OnDecisions() {
  RefreshModel();
  TALVOModel* model = m_model;
  if (!model || !model->GetOptModel()) return;
  // PHM is the default. Only an age-based policy with a matching Models row reads the type, where
  // rfind at position 0 tests whether ModelType begins with "PHM".
  bool phm = true;
  double interval = 0;
  bool haveInterval = false;
  if (model->GetOptModel()->AgeBasedPolicy()) {
    TLDataBase0* db = model->GetDataBase();
    if (!db) return;
    const std::unique_ptr<dao::Recordset> rs = db->GetDaoDatabase()->OpenRecordset(
        "SELECT ModelType,InspectionInterval From Models WHERE Model=" + dao::QuoteValue(model->GetModelName()) +
        " AND SubModel=" + dao::QuoteValue(model->GetSubmodelName()));
    if (!rs->IsEOF()) {
      const dao::Variant stored = rs->GetFieldValue("InspectionInterval");
      // A null stored interval counts as 0 yet still counts as given, so the dialog receives a
      // pointer to it.
      interval = stored.IsNull() ? 0 : stored.AsDouble();
      haveInterval = true;
      phm = rs->GetFieldValue("ModelType").AsString().rfind("PHM", 0) == 0;
    }
  }
  // phm is passed as the inspections flag, so the list follows the model type.
  std::unique_ptr<std::vector<std::string>> units = GetIdentsList(nullptr, phm);
  if (!units) return;
  // The dialog is modeless, and its request calls back into ReportOnDecisions on this view. After
  // a successful Create the model keeps it through AddLastHistoriesDialog; it is deleted here only
  // when creation fails.
  auto* dialog = new CDlgIdentForLastHistory(
      phm, std::move(*units), haveInterval ? &interval : nullptr, model,
      [this](const CDlgIdentForLastHistory::Request& request) { ReportOnDecisions(request); }, this);
  if (!dialog->Create(this, true)) {
    sys::MessageBox("Error creating IDD_IDENT_FOR_LAST_HISTORY Dialog", sys::MB_OK);
    delete dialog;
    return;
  }
  model->AddLastHistoriesDialog(dialog);
}

void CSchemeGeneral::OnCompReport() {
  RefreshModel();
  TALVOModel* model = m_model;
  TLDataBase0* db = model ? model->GetDataBase() : nullptr;
  if (!model || !m_statModel || !db) return;
  std::vector<std::string> chosen;
  {
    // Scoped so the dialog is gone before any submodel is loaded.
    CDlgComparison dialog(db, model->GetModelName().c_str());
    if (dialog.DoModal() != ui::IDOK) return;
    chosen = dialog.Result();
  }
  if (chosen.empty()) return;
  std::vector<std::unique_ptr<ModelDocument>> loaded;
  std::vector<StatModel*> models;
  // Each chosen submodel becomes a separate document. Only TALVOModel documents with a stat model
  // join the comparison, but every loaded document stays in loaded because models holds raw
  // pointers into them.
  for (const std::string& submodel : chosen) {
    std::unique_ptr<ModelDocument> copy =
        db->LoadTALVOModel(model->GetModelName().c_str(), submodel.c_str(), "Models", 1, false);
    auto* document = dynamic_cast<TALVOModel*>(copy.get());
    if (document && document->GetStatModel()) models.push_back(document->GetStatModel());
    if (copy) loaded.push_back(std::move(copy));
  }
  // Loading rebuilt the working tables of the last submodel loaded; the
  // current submodel's are made again.
  db->LoadTALVOModel(model->GetModelName().c_str(), model->GetSubmodelName().c_str(), "Models", 1, false);
  const std::string name = model->GetModSubmodName();
  const auto report = [&](const draw::Size& size) {
    return StatModel::ComparativeReport(model->projectTitle.c_str(), name.c_str(), model->description.c_str(),
                                        models.data(), static_cast<int>(models.size()), size);
  };
  // The same report is built at two sizes: height 0 for the screen, and 7000 by 10000 for
  // printing. With no models both stay empty and the warning shows.
  Pages screen = models.empty() ? Pages() : report(draw::Size(7000, 0));
  Pages printed = models.empty() ? Pages() : report(draw::Size(7000, 10000));
  if (screen.empty() || printed.empty() || !screen.front()) {
    sys::MessageBox("Some problems occured in the comparative report", sys::MB_OK | sys::MB_ICONWARNING);
    return;
  }
  // Only the first screen page is shown; all printed pages go to the view.
  model->NameReportWindow(model->MakeVis2View(std::move(screen.front()), std::move(printed)), "Comparative Report");
}

namespace {

// The conditional-reliability page of a unit (and its density page when
// asked): the model's default survival settings at the unit's working age
// and, with covariates, in its band state.
class ReliabilityPages {
 public:
  ReliabilityPages(TALVOModel& model, OptModel& decisionModel, bool density)
      : m_model(model), m_decisionModel(decisionModel), m_density(density) {}

  // Does nothing without survival settings; otherwise it appends pages to graphs and reports in
  // step.
  void Make(const Decision::AgeAndState& unitState, Pages& graphs, Pages& reports) {
    m_settings = m_model.GetADispSurvivalDescriptor(m_displayTime);
    if (!m_settings) return;
    DispSurvivalDescriptor& d = *m_settings;
    d.workingAge = unitState.first;
    const std::string project = m_model.projectTitle, name = m_model.GetModSubmodName();
    const std::string description = m_model.description, unit = m_model.GetTimeUnit();
    const draw::Size size(5000, 4000);
    if (m_model.GetCovariatesFlag() && d.model) {
      // Copies only as many band states as both vectors have.
      for (std::size_t i = 0; i < d.fromBand.size() && i < unitState.second.size(); ++i)
        d.fromBand[i] = static_cast<signed char>(unitState.second[i]);
      // One curve per band of the display covariate, which the survival
      // computations need (a curve per covariate would fall short of a
      // covariate with more bands than there are covariates).
      const int bands = d.model->GetCovariates()[d.displayIndex].NBands();
      SurvivalReports::RemainingLifeRecord life;
      life.first = m_displayTime;
      // Every band's record starts at {0.5, 0}.
      life.second.assign(static_cast<std::size_t>(bands), {{0.5, 0}});
      std::unique_ptr<SurvivalReports::DensityRecord> density;
      if (m_density) {
        density = std::make_unique<SurvivalReports::DensityRecord>();
        density->first.reserve(4);
        density->second.reserve(500);
      }
      const SurvivalReports survival(*d.model);
      SurvivalReports::CurveSet curves;
      reports.push_back(survival.SurvivalReport(d, project.c_str(), name.c_str(), description.c_str(), unit.c_str(),
                                                false, &life, nullptr, nullptr, nullptr, density.get(), &curves));
      graphs.push_back(SurvivalReports::GraphOfCndDistriFun(size, d, curves, unit.c_str(), false));
      if (density) {
        reports.push_back(survival.CndDensityFunReport(project.c_str(), name.c_str(), description.c_str(),
                                                       unit.c_str(), d, *density, life, nullptr, nullptr, nullptr));
        // One element fewer than the density points, or none when there are no points.
        const std::size_t points = density->second.empty() ? 0 : density->second.size() - 1;
        std::vector<float> x(points, 0.0f), y(points, 0.0f);
        graphs.push_back(SurvivalReports::GraphDisCndDensity(size, *density, x, y, unit.c_str(), true, false));
      }
      return;
    }
    // Plain Weibull: the graph runs until the conditional reliability has
    // fallen to 0.75, eta ((a/eta)^beta + ln(4/3))^(1/beta) - a.
    const double a = unitState.first;
    const StatModel* stat = m_model.GetStatModel();
    const double eta = stat ? stat->Eta() : 0, beta = stat ? stat->Beta() : 0;
    // For example, a = 0 gives eta times ln(4/3) to the power 1/beta, which is about 28.8 with eta
    // 100 and beta 1.
    const double horizon = eta * std::pow(std::pow(a / eta, beta) + std::log(4.0 / 3.0), 1 / beta) - a;
    reports.push_back(m_decisionModel.ReportCndReliability4SW(d, m_displayTime, nullptr, nullptr, nullptr));
    graphs.push_back(m_decisionModel.GraphCndDistriFun4SW(size, a, horizon, false));
    if (m_density) {
      reports.push_back(m_decisionModel.ReportCndDensity4SW(a, unit.c_str(), nullptr, nullptr, nullptr));
      graphs.push_back(m_decisionModel.GraphCndDensity4SW(size, a, unit.c_str(), false));
    }
  }

 private:
  TALVOModel& m_model;
  OptModel& m_decisionModel;
  bool m_density;
  double m_displayTime = std::numeric_limits<double>::infinity();
  std::unique_ptr<DispSurvivalDescriptor> m_settings;
};

}  // namespace

void CSchemeGeneral::ReportOnDecisions(const CDlgIdentForLastHistory::Request& request) {
  RefreshModel();
  auto* model = dynamic_cast<TALVOModelFromDao*>(m_model);
  OptModel* decisionModel = m_model ? m_model->GetOptModel() : nullptr;
  // Needs a DAO-backed model and a decision model; otherwise nothing is shown.
  if (!model || !decisionModel) return;
  using F = DecisionPageSeries;
  const int flags = request.flags;
  Decision::AgeAndState unitState;
  // With failure risk asked, one Decision is reused for every unit: DecisionPHM with covariates,
  // else DecisionSW. It is passed into GetOptimumPolicyWithHistory and then read by the risk
  // pages.
  std::unique_ptr<Decision> shared;
  if (flags & F::kFailureRisk) {
    if (model->GetCovariatesFlag()) shared = std::make_unique<DecisionPHM>();
    else shared = std::make_unique<DecisionSW>();
  }
  ReliabilityPages reliability(*model, *decisionModel, (flags & F::kDensity) != 0);
  const double interval = request.interval;
  const draw::Size size(5000, 4000);
  F series(request.units, request.historyNumbers, flags);
  // Every unit's last-history tables and Decisions row in one transaction,
  // kept before the report opens.
  std::optional<RunWrites> writes;
  if (TLDataBase0* db = model->GetDataBase()) writes.emplace(*db).Begin();
  // Returns false for a unit whose optimum policy fails; what then happens to the series is up to
  // DecisionPageSeries.
  const bool made = series.Make([&](const std::string& unit, int history, Pages& graphs, Pages& reports) {
    std::unique_ptr<Vis2Report> graph, report;
    if (!model->GetOptimumPolicyWithHistory(unit, graph, report, history, false, request.timeToReplace, request.phm,
                                            nullptr, nullptr, nullptr, &unitState, shared.get(), &interval))
      return false;
    // Per unit the order is policy, then failure risk, then reliability, so graphs and reports
    // stay paired index by index.
    graphs.push_back(std::move(graph));
    reports.push_back(std::move(report));
    if (flags & F::kFailureRisk) {
      graphs.push_back(decisionModel->GraphFailureRisk(size, shared.get(), &interval));
      reports.push_back(decisionModel->ReportDecision(*shared, history, request.timeToReplace, nullptr, nullptr, true,
                                                      &interval));
    }
    if (flags & F::kReliability) reliability.Make(unitState, graphs, reports);
    return true;
  });
  // The writes end before made is checked, so they end even when a unit failed.
  writes.reset();
  if (!made) return;
  bool decisionMenu = model->GetDataBase() && model->GetDataBase()->GetDecisionMode();
  const std::vector<std::string> titles = series.Titles();
  CVis2ViewMultiReport* view =
      model->MakeVis2View(std::move(series.Graphs()), std::move(series.Reports()), &titles, decisionMenu, nullptr);
  if (!view) return;
  view->AdjustSizeToContents();
  if (ui::ChildFrame* frame = view->GetParentFrame())
    frame->SetWindowText(sys::strprintf("%s <<%s>>", titles.front().c_str(), model->GetModelName().c_str()));
}

void CSchemeGeneral::ReportOnDecision(const char* unit, int historyNumber) {
  RefreshModel();
  auto* model = dynamic_cast<TALVOModelFromDao*>(m_model);
  if (!model || !model->GetOptModel()) return;
  std::unique_ptr<Vis2Report> graph, report;
  // One unit with fixed options and no batch transaction; its window is titled "Decision: " and
  // the unit.
  if (!model->GetOptimumPolicyWithHistory(unit, graph, report, historyNumber, false, true, true, nullptr)) return;
  CVis2View* view = model->MakeVis2View(std::move(graph), std::move(report));
  if (!view) return;
  view->AdjustSizeToContents();
  model->NameReportWindow(view, std::string("Decision: ") + unit);
}

void CSchemeGeneral::OnSampleDecisions() {
  RefreshModel();
  TALVOModel* model = m_model;
  OptModel* decisionModel = model ? model->GetOptModel() : nullptr;
  if (!decisionModel) return;
  const draw::Size size(5000, 4000);
  Pages graphs, reports;
  // The PH sample is used only with covariates. A model that isn't OptModelPH, or has no
  // covariates, goes to the OptModelSW cast, and any other model shows nothing.
  if (auto* ph = dynamic_cast<OptModelPH*>(decisionModel); ph && model->GetCovariatesFlag()) {
    double expected = 0;
    std::string unitText;
    std::pair<bool, bool> options{false, false};
    // A failed or declined decision leaves without a view.
    if (!ph->ReplacementDecision(expected, unitText, options)) return;
    graphs.push_back(ph->GraphOptimumPolicy(size, ph->GetSampleWorkingAge(), ph->GetCurrentZ(),
                                            ph->GetSampleDecisionText().c_str()));
    // A missing policy graph stops before any report is built.
    if (!graphs.front()) return;
    reports.push_back(ph->ReportSampleOptimumPolicy(expected, unitText, options.first, false));
    // The second option adds a failure-risk graph and its report as a second page pair.
    if (options.second) {
      graphs.push_back(ph->GraphFailureRisk(size, nullptr, nullptr));
      reports.push_back(ph->ReportSampleOptimumPolicy(expected, unitText, options.first, true));
    }
  } else if (auto* sw = dynamic_cast<OptModelSW*>(decisionModel)) {
    // Not given: the model asks for the working age and the interval.
    double age = std::numeric_limits<double>::infinity(), interval = age, remaining = 0, probability = 0;
    std::string text, unitText;
    int code = 0;
    std::pair<bool, bool> options{false, false};
    if (!sw->ReplacementDecision(age, interval, remaining, probability, text, code, &unitText, &options)) return;
    // The SW policy graph is drawn with 1.0 where the PH graph takes the current covariates.
    graphs.push_back(sw->GraphOptimumPolicy(size, sw->GetSampleWorkingAge(), 1.0, text.c_str()));
    if (!graphs.front()) return;
    reports.push_back(sw->ReportSampleDecision(interval, remaining, probability, text, unitText, false));
    if (options.second) {
      graphs.push_back(sw->GraphFailureRisk(size, nullptr, &interval));
      reports.push_back(sw->ReportSampleDecision(interval, remaining, probability, text, unitText, true));
    }
  } else {
    return;
  }
  // Every page is titled with the model and submodel name.
  const std::vector<std::string> titles(graphs.size(), model->GetModSubmodName());
  bool decisionMenu = model->GetDataBase() && model->GetDataBase()->GetDecisionMode();
  CVis2ViewMultiReport* view = model->MakeVis2View(std::move(graphs), std::move(reports), &titles, decisionMenu, nullptr);
  if (!view) return;
  view->AdjustSizeToContents();
  if (ui::ChildFrame* frame = view->GetParentFrame()) frame->SetWindowText(model->GetModSubmodName());
}
