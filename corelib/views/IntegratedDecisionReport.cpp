#include "corelib/views/IntegratedDecisionReport.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/IntegratedHistories.h"
#include "corelib/data/IntegratedModels.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/TransitionSurvival.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "plotlib/Vis2Tools.h"

namespace {

const draw::Size kSummaryGraph(3500, 2800);

// While it lives, `model` (not owned) stands as the facade's current
// model, which the last-history tables read (they take its model type):
// the decisions of a model loaded apart are made from its own tables.  The
// current model comes back after, untouched.
class ModelInUse {
 public:
  ModelInUse(TLDataBase0& db, ModelDocument* model) : m_db(db), m_before(db.StandInModel(model)) {}
  ~ModelInUse() { m_db.StandInModel(m_before); }
  ModelInUse(const ModelInUse&) = delete;
  ModelInUse& operator=(const ModelInUse&) = delete;

 private:
  TLDataBase0& m_db;
  ModelDocument* m_before;
};

// What one decision judges: a unit on its last history, or on the model
// history assigned to an integrated history.
struct Target {
  std::string ident;
  const IntegratedHistory* history = nullptr;
};

class Builder {
 public:
  Builder(TLDataBase0& db, const IntegratedModelItem& item, const IntegratedReportOptions& options)
      : m_db(db), m_item(item), m_options(options) {}

  // The rows of one incorporated model for the targets; the model is
  // loaded once, when the first target comes.
  void AddModel(const IncorporatedModel& pair, const std::vector<Target>& targets);
  std::vector<DecReport>& Rows() { return m_rows; }
  // The decision model of the last decision made; null when none was.
  OptModel* LastDecisionModel() const { return m_lastDecisionModel; }

 private:
  void AddDecision(TALVOModelFromDao& model, const IncorporatedModel& pair, const Target& target);
  // A row of `type` sharing the decision of `row`, with its history fields.
  DecReport OptionRow(const DecReport& row, DecReport::ReportType type) const;
  // Whether the pair has an inspection interval for its failure risk; the
  // user is told once per pair when it has none.
  bool IntervalKnown(const IncorporatedModel& pair);

  TLDataBase0& m_db;
  const IntegratedModelItem& m_item;
  const IntegratedReportOptions& m_options;
  std::vector<DecReport> m_rows;
  // Every model loaded stays until the pages are made: the decisions point
  // into their decision models.
  std::vector<std::unique_ptr<ModelDocument>> m_loaded;
  OptModel* m_lastDecisionModel = nullptr;
  Decision::AgeAndState m_ageAndState;
  double m_horizon = std::numeric_limits<double>::infinity();
  // The pairs whose missing interval was told.
  std::vector<const IncorporatedModel*> m_withoutInterval;
};

void Builder::AddModel(const IncorporatedModel& pair, const std::vector<Target>& targets) {
  if (targets.empty()) return;
  std::unique_ptr<ModelDocument> loaded = m_db.LoadTALVOModel(pair.model.c_str(), pair.submodel.c_str(), "Models", 0, false);
  auto* model = dynamic_cast<TALVOModelFromDao*>(loaded.get());
  if (model == nullptr) return;  // the loader has said why
  m_loaded.push_back(std::move(loaded));
  const ModelInUse inUse(m_db, model);
  for (const Target& target : targets) AddDecision(*model, pair, target);
}

DecReport Builder::OptionRow(const DecReport& row, DecReport::ReportType type) const {
  DecReport copy(row.integratedModel.c_str(), row.model.c_str(), row.submodel.c_str(), row.ident.c_str(),
                 row.calculateTime, type, row.plainWeibull, row.SharedDecision());
  copy.requiredDate = row.requiredDate;
  copy.historyNumber = row.historyNumber;
  copy.integratedHistoryNumber = row.integratedHistoryNumber;
  return copy;
}

bool Builder::IntervalKnown(const IncorporatedModel& pair) {
  if (std::isfinite(pair.inspectionInterval) && pair.inspectionInterval > 0) return true;
  if (std::find(m_withoutInterval.begin(), m_withoutInterval.end(), &pair) == m_withoutInterval.end()) {
    m_withoutInterval.push_back(&pair);
    sys::MessageBox(sys::strprintf("The model %s (%s) has no inspection interval in Models and CostAnalysis, so the "
                                   "failure risk of its units can't be reported.",
                                   pair.model.c_str(), pair.submodel.c_str()),
                    sys::MB_OK | sys::MB_ICONWARNING);
  }
  return false;
}

void Builder::AddDecision(TALVOModelFromDao& model, const IncorporatedModel& pair, const Target& target) {
  // The kind of the decision follows the decision model's policy (a model
  // without covariates has a plain Weibull one).
  const StatModel* stat = model.GetStatModel();
  const OptModel* policy = model.GetOptModel();
  const bool plain = policy ? policy->AgeBasedPolicy() != PHM_POLICY : stat == nullptr || stat->NCov() == 0;
  DecReport row(m_item.name.c_str(), pair.model.c_str(), pair.submodel.c_str(), target.ident.c_str(), !plain, plain);
  std::string filter;
  int historyNumber = -1;
  if (const IntegratedHistory* h = target.history) {
    row.requiredDate = h->reportEndText.c_str();
    row.historyNumber = h->historyNumber;
    row.integratedHistoryNumber = h->integratedNumber;
    historyNumber = h->historyNumber;
    filter = "Date >= #" + h->startText + "# AND Date <= #" + h->reportEndText + "#";
  }
  Decision& decision = *row.GetDecision();
  ModelDecisionDocument document(model);
  // A plain Weibull unit's readings are read when its model has covariate
  // data (type above 1), as for every plain Weibull decision.
  const bool second = plain ? model.GetModelType() > 1 : row.calculateTime;
  const bool made = decision.Create(target.ident, document, true, historyNumber, second,
                                    filter.empty() ? nullptr : filter.c_str(),
                                    m_options.conditionalReliability ? &m_ageAndState : nullptr);
  OptModel* opt = decision.GetOptModel();
  if (opt) {
    row.GetOptModelValue(opt);
    row.firstDrawing = opt->GraphOptimumPolicyWithHistory(kSummaryGraph, decision, true).release();
    row.secondDrawing = opt->GraphOptimumPolicyWithHistory(kSummaryGraph, decision, true).release();
    // A plain Weibull decision writes its remaining time (its expected
    // figure is a failure probability), as outside an integrated model.
    model.UpdateDecisionsTable(target.ident, decision, plain, m_item.name.c_str());
    m_lastDecisionModel = opt;
  }
  const bool usable = target.history ? made : opt != nullptr;
  m_rows.push_back(std::move(row));
  const size_t decisionRow = m_rows.size() - 1;

  if (m_options.failureRisk) {
    DecReport risk = OptionRow(m_rows[decisionRow], DecReport::kFailureRisk);
    if (usable) risk.GetOptModelValue(opt);
    double interval = pair.inspectionInterval;
    // A plain Weibull risk is that of failing within the pair's interval:
    // without one its rows read N/A.
    if (usable && (!plain || IntervalKnown(pair))) {
      if (plain) {
        const double a = decision.GetHistoryAge();
        risk.inspectionInterval = interval;
        risk.failureProbabilities = {{interval, 1 - opt->R(a, 0, interval)}, {2 * interval, 1 - opt->R(a, 0, 2 * interval)}};
        m_rows[decisionRow].failureProbabilities = risk.failureProbabilities;
      }
      const double* plainInterval = plain ? &interval : nullptr;
      risk.firstDrawing = opt->GraphFailureRisk(kSummaryGraph, &decision, plainInterval).release();
      risk.secondDrawing = opt->GraphFailureRisk(kSummaryGraph, &decision, plainInterval).release();
    }
    m_rows.push_back(std::move(risk));
  }
  if (m_options.conditionalReliability) {
    const bool density = m_options.conditionalDensity;
    DecReport distribution = OptionRow(m_rows[decisionRow], DecReport::kConditionalDistribution);
    std::unique_ptr<DecReport> densityRow;
    if (density)
      densityRow = std::make_unique<DecReport>(OptionRow(m_rows[decisionRow], DecReport::kConditionalDensity));
    if (usable) {
      distribution.GetOptModelValue(opt);
      if (densityRow) densityRow->GetOptModelValue(opt);
      FillConditionalRows(model, m_ageAndState, m_horizon, &distribution, densityRow.get());
    }
    m_rows.push_back(std::move(distribution));
    if (densityRow) m_rows.push_back(std::move(*densityRow));
  }
}

}  // namespace

int IntegratedReportOptions::Mask() const {
  int mask = DecReport::kDecision;
  if (failureRisk) mask |= DecReport::kFailureRisk;
  if (conditionalReliability) {
    mask |= DecReport::kConditionalDistribution;
    if (conditionalDensity) mask |= DecReport::kConditionalDensity;
  }
  return mask;
}

void SortIntegratedRows(std::vector<DecReport>& rows, bool byHistory) {
  std::stable_sort(rows.begin(), rows.end(), [byHistory](const DecReport& a, const DecReport& b) {
    return byHistory ? a.GroupIdentHistoryModel(&b) : a.GroupIdentModel(&b);
  });
}

std::vector<IntegratedPage> PlanIntegratedPages(const std::vector<DecReport>& rows, int mask, bool byHistory) {
  std::vector<IntegratedPage> plan;
  // A group of m rows on ceil(m / 3) pages, the last holding the rest.
  const auto group = [&plan](int m) {
    const int pages = (m + 2) / 3;
    for (int j = 1; j <= pages; ++j) plan.push_back({j < pages ? 3 : (m % 3 != 0 ? m % 3 : 3), j, pages});
  };
  if (mask != DecReport::kDecision) {
    const int k = DecReportEntry::PartsPerUnit(mask);
    const auto groups = std::count_if(rows.begin(), rows.end(),
                                      [](const DecReport& r) { return r.IsThisReportType(DecReport::kDecision); });
    for (long g = 0; g < groups; ++g) group(k);
    return plan;
  }
  for (size_t first = 0; first < rows.size();) {
    size_t end = first + 1;
    while (end < rows.size() && (byHistory ? rows[first].SameIdentHistory(rows[end])
                                           : rows[end].IsThisIdent(rows[first].ident.c_str())))
      ++end;
    group(static_cast<int>(end - first));
    first = end;
  }
  return plan;
}

IntegratedReportPages MakeIntegratedDecisionReport(TLDataBase0& db, const IntegratedModelItem& item,
                                                   const std::vector<std::string>& units,
                                                   IntegratedHistoryList* histories, bool groupedByModel,
                                                   const IntegratedReportOptions& options) {
  DataLayerWaitCursor wait;
  IntegratedReportPages pages;
  if (histories) {
    std::vector<std::string> models;
    for (const IncorporatedModel& pair : item.models) models.push_back(pair.model);
    if (!histories->Assign(models)) return pages;
  }
  Builder builder(db, item, options);
  for (const IncorporatedModel& pair : item.models) {
    if (pair.mark == kRowUnavailable) continue;
    std::vector<Target> targets;
    if (histories) {
      for (const IntegratedHistory& h : histories->histories)
        if (h.Assigned() && integrated::SameText(h.model, pair.model)) targets.push_back({h.ident, &h});
    } else {
      for (const std::string& unit : units) targets.push_back({unit, nullptr});
    }
    builder.AddModel(pair, targets);
  }

  std::vector<DecReport>& rows = builder.Rows();
  if (rows.empty()) return pages;
  const bool byHistory = histories != nullptr && !groupedByModel;
  SortIntegratedRows(rows, byHistory);
  const std::vector<IntegratedPage> plan = PlanIntegratedPages(rows, options.Mask(), byHistory);

  std::unique_ptr<OptModelPH> empty;
  OptModel* opt = builder.LastDecisionModel();
  if (opt == nullptr) {
    empty = std::make_unique<OptModelPH>(3);
    opt = empty.get();
  }
  const int total = static_cast<int>(plan.size());
  auto row = rows.begin();
  for (int p = 0; p < total && row != rows.end(); ++p) {
    auto graph = std::make_unique<Vis2Tools>(), report = std::make_unique<Vis2Tools>();
    pages.titles.push_back(row->ident);
    pages.subtitles.push_back(item.name);
    const int number = p + 1;
    opt->PrepareDecReport(row, rows.end(), graph.get(), report.get(), plan[p].rows, &plan[p].pageInGroup,
                          &plan[p].groupPages, &number, &total);
    pages.graphs.push_back(std::move(graph));
    pages.reports.push_back(std::move(report));
  }
  return pages;
}

// --- Parts of the rows ---

double QuarterFailureOffset(double eta, double beta, double t) {
  // The x with 1 - R(t + x) / R(t) = 1/4, R(s) = exp(-(s / eta)^beta).
  return eta * std::pow(std::pow(t / eta, beta) + std::log(4.0 / 3.0), 1 / beta) - t;
}

SurvivalReports::CurveSet DisplayCurves(const StatModel& stat, const DispSurvivalDescriptor& descriptor) {
  return SurvivalReports::CurveSet(static_cast<size_t>(stat.covariates.at(descriptor.displayIndex).NBands()));
}

void TakeBandStates(DispSurvivalDescriptor& descriptor, Decision::AgeAndState& ageAndState) {
  const std::vector<unsigned char>& states = ageAndState.second;
  for (size_t c = 0; c < states.size() && c < descriptor.fromBand.size(); ++c)
    descriptor.fromBand[c] = static_cast<signed char>(states[c]);
  ageAndState.second.clear();
}

void FillConditionalRows(TALVOModelFromDao& model, Decision::AgeAndState& ageAndState, double& horizon,
                         DecReport* distribution, DecReport* density) {
  OptModel& opt = *model.GetOptModel();
  std::unique_ptr<DispSurvivalDescriptor> descriptor = model.GetADispSurvivalDescriptor(horizon);
  const double t = ageAndState.first;  // the unit's working age, set by its decision
  descriptor->workingAge = t;
  const std::string unit = opt.GettimeUnit();
  // Points 5, 10 and 15 and the last of a conditional-probability table;
  // a shorter table gives the points it has.
  const auto pick = [](const std::vector<OptModel::Dim2>& table) {
    std::vector<std::pair<double, double>> points;
    for (size_t i : {size_t{5}, size_t{10}, size_t{15}})
      if (i < table.size()) points.emplace_back(table[i].x, table[i].y);
    if (!table.empty()) points.emplace_back(table.back().x, table.back().y);
    return points;
  };

  if (opt.AgeBasedPolicy() != PHM_POLICY) {
    const double x = QuarterFailureOffset(opt.GetAlpha(), opt.GetBeta(), t);
    if (DecReport* row = distribution) {
      row->firstDrawing = opt.GraphCndDistriFun4SW(kSummaryGraph, t, x, false).release();
      row->secondDrawing = opt.GraphCndDistriFun4SW(kSummaryGraph, t, x, true).release();
      row->failureProbabilities = pick(opt.Cal_CPFtable_Values4SW(t, x));
    }
    if (DecReport* row = density) {
      row->firstDrawing = opt.GraphCndDensity4SW(kSummaryGraph, t, unit.c_str(), false).release();
      row->secondDrawing = opt.GraphCndDensity4SW(kSummaryGraph, t, unit.c_str(), true).release();
      row->equalTails = std::make_unique<DecReport::TextTable>(7);
      row->meanCentred = std::make_unique<DecReport::TextTable>(7);
      opt.ProbabilityIntervals4SW(t, opt.Cal_RULandStdDev4SW(t), *row->equalTails, *row->meanCentred, false);
    }
    return;
  }

  // Proportional hazards: the survival of the unit's band state at t.
  StatModel* stat = model.GetStatModel();
  if (stat == nullptr) return;
  TakeBandStates(*descriptor, ageAndState);
  try {
    SurvivalReports reports(stat->GetTransitionModel());
    if (DecReport* row = distribution) {
      SurvivalReports::CurveSet curves = DisplayCurves(*stat, *descriptor);
      row->firstDrawing = reports.GraphCndDistriFun(kSummaryGraph, *descriptor, curves, unit.c_str(), false).release();
      row->secondDrawing =
          SurvivalReports::GraphOfCndDistriFun(kSummaryGraph, *descriptor, curves, unit.c_str(), true).release();
      std::vector<OptModel::Dim2> table;
      TransitionSurvival::Cal_CPFtable_Values(curves, table, *descriptor);
      row->failureProbabilities = pick(table);
    }
    if (DecReport* row = density) {
      TransitionSurvival survival(stat->GetTransitionModel());
      SurvivalReports::RemainingLifeRecord remainingLife{horizon, {}};
      SurvivalReports::DensityRecord samples;
      survival.RemainingUsefulLife(*descriptor, remainingLife, &samples);
      if (samples.second.size() < 2) return;
      std::vector<float> x(samples.second.size() - 1), y(samples.second.size() - 1);
      TransitionSurvival::CndDensityPoints(samples, x, y);
      row->firstDrawing =
          SurvivalReports::GraphDisCndDensity(kSummaryGraph, samples, x, y, unit.c_str(), false, false).release();
      row->secondDrawing =
          SurvivalReports::GraphDisCndDensity(kSummaryGraph, samples, x, y, unit.c_str(), false, true).release();
      row->equalTails = std::make_unique<DecReport::TextTable>(7);
      row->meanCentred = std::make_unique<DecReport::TextTable>(7);
      TransitionSurvival::ProbabilityIntervals(*descriptor, samples, remainingLife.second, *row->equalTails,
                                               *row->meanCentred, x, y, false);
    }
  } catch (const std::exception& e) {
    // A band state outside the model's curves: the rows stay without
    // drawings and read "Invalid Data".
    sys::MessageBox(e.what());
  }
}
