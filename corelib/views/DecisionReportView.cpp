// The multi-unit decision report of the database facade
// (TLDataBase0::MakeReportOnDecisionView) and the page members of its view.
//
// The facade lives in the data layer, which knows neither the decision
// models nor the report views; this layer implements the report and
// installs it (DecisionReportMaker) when the library loads.
//
// Each (unit, model) pair of the call is an entry of rows, one row per
// report part.  A plain model's unit gets one page per part: the policy
// graph and the decision page, the failure-risk graph and the risk page.
// An integrated model's unit gets one row per part for each of its models,
// laid out three rows to a summary page (OptModel::PrepareDecReport).
// Every unit's decision is written into its row of Decisions, the rows of
// a report or of a batch of several units in one transaction.  A unit that
// gets no decision keeps its rows; a report names the units that no other
// message named, with the reason, once at its end.  The
// conditional reliability and density parts (report bits 4 and 8) of a
// plain model's unit are pages of their own; an integrated model's summary
// shows, for each of its models, the decision, the failure risk, the
// conditional distribution with its probabilities of failure and the
// conditional density with its probability intervals.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <regex>
#include <string>
#include <unordered_set>
#include <vector>

#include "corelib/data/DataLayerUi.h"
#include "corelib/data/DecisionReportMaker.h"
#include "corelib/data/Progress.h"
#include "corelib/data/RunWrites.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/DecReport.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/SurvivalReports.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/DecisionPageSeries.h"
#include "corelib/views/IntegratedDecisionReport.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "plotlib/Vis2Report.h"
#include "plotlib/Vis2Set.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

constexpr const char* kDecisions = "Decisions";
constexpr const char* kDecModels = "DecModels";
constexpr const char* kDecIntegratedModels = "DecIntegratedModels";
constexpr const char* kIntegratedField = "IntegratedModelName";
const draw::Size kPageGraph(5000, 4000);
const draw::Size kSummaryGraph(3500, 2800);
constexpr DecReport::ReportType kParts[] = {DecReport::kDecision, DecReport::kFailureRisk,
                                            DecReport::kConditionalDistribution, DecReport::kConditionalDensity};

using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

// The answer of InspectionsTableIsReady without row-wise inspections.
constexpr unsigned char kNoRowWiseSource = 255;

// "Field = 'value'" with the value quoted.
std::string Is(const char* field, const std::string& value) {
  return dao::BracketName(field) + " = " + dao::QuoteValue(value);
}

// The condition on a Decisions row's integrated model: none or `name`.
std::string IntegratedIs(const std::string& name) {
  return name.empty() ? dao::BracketName(kIntegratedField) + " IS NULL" : Is(kIntegratedField, name);
}

// The page counters of a heading, "p / n  (Total: k / t)": part p of the
// n parts of the page's unit, page k of t.  The total becomes `total`, and
// the part count `parts` unless that is 0.
void Renumber(Vis2Text& text, int parts, int total) {
  static const std::regex counters(R"((\d+) / (\d+)(\s+\(Total: \d+) / \d+\))");
  const std::string& old = text.GetText();
  if (old.find("(Total: ") == std::string::npos) return;
  const std::string partCount = parts > 0 ? std::to_string(parts) : "$2";
  text.SetTextString(std::regex_replace(old, counters, "$1 / " + partCount + "$3 / " + std::to_string(total) + ")"));
}

// Renumbers every heading of the drawing under `element`.
void Renumber(Vis2* element, int parts, int total) {
  if (auto* text = dynamic_cast<Vis2Text*>(element)) {
    Renumber(*text, parts, total);
  } else if (auto* table = dynamic_cast<Vis2TextTable*>(element)) {
    for (int r = 0; r < table->Rows(); ++r)
      for (int c = 0; c < table->Columns(); ++c)
        if (Vis2Text* cell = table->Cell(c, r)) Renumber(*cell, parts, total);
  } else if (auto* set = dynamic_cast<Vis2Set*>(element)) {
    for (int i = 0; i < set->GetCount(); ++i) Renumber((*set)[i], parts, total);
    if (auto* report = dynamic_cast<Vis2Report*>(set))
      for (Vis2Column* column : report->Columns()) Renumber(column, parts, total);
  }
}
// One report in the making: the pages, their titles and the counters.
class Report {
 public:
  Report(TLDataBase0& db, bool batch, bool timeToReplace, int mask)
      : m_db(db), m_batch(batch), m_timeToReplace(timeToReplace), m_mask(mask),
        m_parts(DecReportEntry::PartsPerUnit(mask)) {}

  // Unit i's plain model is reported within integrated model
  // integratedModels[i] (none when empty or missing).
  int Make(std::vector<std::string>& units, std::vector<std::string>& models,
           const std::vector<std::string>& integratedModels);

 private:
  // The batch of several units (see FleetBatch below).
  int FleetBatch(const std::vector<std::string>& units, const std::vector<std::string>& models);
  // The units among `units` whose checks (CheckGroup) pass without a
  // word once a unit of `model` has passed them, the model loaded: those
  // assigned to the model, with inspections, and without a Decisions row
  // of the model that has no history; none with row-wise inspections
  // (converted at every check) or when that can't be told.
  std::vector<std::string> PassingUnits(const std::vector<std::string>& units, const std::string& model);
  // Why a unit's model group cannot be reported (0: it can); a reason no
  // other message gives is kept for the end of the report.
  int CheckGroup(const DecReport& row);
  // Why the decision model of `row` could not be loaded (the result of
  // LoadDecisionDataForUnit), as the report tells it.
  std::string NoModelReason(const DecReport& row, int loaded);
  // `unit` gets no decision for `reason`.
  void Undecided(const std::string& reason, const std::string& unit);
  // Names the units without a decision, by reason.
  void TellUndecided() const;
  // The model of the facade once the unit's decision model is loaded.
  TALVOModelFromDao* CurrentModel() const { return dynamic_cast<TALVOModelFromDao*>(m_db.Model()); }
  bool HasIntegratedField();
  // Whether the Decisions row of the group has no history (after the
  // question whether to delete it).
  bool DecisionWithoutHistory(const DecReport& row);
  // The pages of a plain model's group from row `r` on; false when the
  // unit's decision failed.
  bool PlainGroup(DecReportEntry& entry, size_t r);
  // The summary rows of one model of an integrated model from row `r` on.
  void IntegratedGroup(DecReportEntry& entry, size_t r);
  struct ConditionalRows;
  // The conditional distribution and density rows of that group at the
  // unit's working age (the age-and-state record its decision filled).
  void IntegratedConditional(TALVOModelFromDao& model, const ConditionalRows& rows);
  void SummaryPages(DecReportEntry& entry);
  // The inspection interval of a plain Weibull model for its failure-risk
  // rows: the one stored with the model, at least MTTF / 200 (written back
  // when it was smaller, so that the interval shown is the one stored).
  double PlainWeibullInterval(const std::string& model, OptModel& opt);
  // Whether the failure risk of a plain Weibull model can be reported with
  // `interval`: not without an interval stored with the model, which the
  // user is told once per model.
  bool RiskIntervalKnown(const std::string& model, double interval);
  void AddPage(std::unique_ptr<Vis2Tools> graph, std::unique_ptr<Vis2Tools> report, const std::string& title,
               const std::string& subtitle);
  // The pages from `first` on are all a unit made of the `counted` parts
  // its headings were numbered with.
  void UnitMade(size_t first, int counted);
  // The headings were numbered with the pages expected; a part that gave
  // no page, or a unit dropped after earlier pages were made, leaves them
  // too high: they are numbered with the pages made.
  void RenumberPagesMade();
  // The conditional reliability page (and, with `density`, the
  // conditional density page) of the unit of `row`, its part numbers
  // from `part` on of `parts`.
  void ConditionalPages(TALVOModelFromDao& model, const DecReport& row, int part, int parts, bool density);

  TLDataBase0& m_db;
  bool m_batch, m_timeToReplace;
  int m_mask, m_parts;
  int m_total = 0;
  Pages m_graphs, m_reports;
  std::vector<std::string> m_titles, m_subtitles;
  // Per page, the parts its unit made when they differ from those counted
  // (else 0).
  std::vector<int> m_partsMade;
  // The plain Weibull models whose missing inspection interval was told.
  std::vector<std::string> m_withoutInterval;
  // The units without a decision that no other message named, by reason
  // in the order met.
  std::vector<std::pair<std::string, std::vector<std::string>>> m_undecided;
  Decision::AgeAndState m_ageAndState;
  // The horizon of the survival displays (+infinity until a model sets it).
  double m_horizon = std::numeric_limits<double>::infinity();
  int m_integratedField = -1;
};

bool Report::HasIntegratedField() {
  if (m_integratedField < 0) {
    m_integratedField = 0;
    try {
      dao::TableDef table(*m_db.GetDaoDatabase());
      table.Open(kDecisions);
      m_integratedField = TLDataBase0::CheckFieldExist(table, kIntegratedField, dao::dbText, true) ? 1 : 0;
    } catch (const std::exception&) {
    }
  }
  return m_integratedField == 1;
}

void Report::AddPage(std::unique_ptr<Vis2Tools> graph, std::unique_ptr<Vis2Tools> report, const std::string& title,
                     const std::string& subtitle) {
  m_graphs.push_back(std::move(graph));
  m_reports.push_back(std::move(report));
  m_titles.push_back(title);
  m_subtitles.push_back(subtitle);
  m_partsMade.push_back(0);
}

void Report::UnitMade(size_t first, int counted) {
  const int made = static_cast<int>(m_graphs.size() - std::min(first, m_graphs.size()));
  if (made != counted)
    std::fill(m_partsMade.begin() + static_cast<std::ptrdiff_t>(first), m_partsMade.end(), made);
}

void Report::RenumberPagesMade() {
  const int total = static_cast<int>(m_graphs.size());
  for (size_t i = 0; i < m_graphs.size(); ++i) {
    Renumber(m_graphs[i].get(), m_partsMade[i], total);
    Renumber(m_reports[i].get(), m_partsMade[i], total);
  }
}

bool Report::DecisionWithoutHistory(const DecReport& row) {
  dao::Database& db = *m_db.GetDaoDatabase();
  const bool field = HasIntegratedField();
  std::string where = Is("UnitName", row.ident) + " AND " + Is("ModelName", row.model);
  if (field) where += " AND " + IntegratedIs(row.integratedModel);
  bool noHistory = false;
  try {
    std::unique_ptr<dao::Recordset> rs =
        db.OpenRecordset("SELECT HistoryWorkingAge FROM " + dao::BracketName(kDecisions) + " WHERE " + where);
    noHistory = !rs->IsEOF() && rs->GetFieldValue("HistoryWorkingAge").AsDouble() == 0;
  } catch (const std::exception&) {
    return false;  // no table Decisions: nothing recorded yet
  }
  if (!noHistory) return false;
  std::string text = sys::strprintf("There is no history for %s of model %s", row.ident.c_str(), row.model.c_str());
  if (!row.integratedModel.empty()) text += " of integrated model " + row.integratedModel;
  text += sys::strprintf(". The record in the %s table will be deleted.\nthe record will be deleted if YES is selected",
                         kDecisions);
  if (sys::MessageBox(text, sys::MB_YESNO) == sys::IDYES)
    m_db.ExecuteSQLSimple("DELETE FROM " + dao::BracketName(kDecisions) + " WHERE " + where);
  return true;
}

std::string Report::NoModelReason(const DecReport& row, int loaded) {
  const char* model = row.model.c_str();
  switch (loaded) {
    case TLDataBase0::DDB_NO_DECMODELS:
      return sys::strprintf("Table %s is missing", kDecModels);
    case TLDataBase0::DDB_NO_DECEVENTSDESCRIPTION:
      return "Table DecEventsDescription is missing";
    case TLDataBase0::DDB_MODEL_NOT_FOUND: {
      // No row of the unit in UnitToModel, or no default row of the model
      // in DecModels, or one that holds no model.
      const auto any = [this](const std::string& sql) {
        try {
          return !m_db.GetDaoDatabase()->OpenRecordset(sql)->IsEOF();
        } catch (const std::exception&) {
          return false;
        }
      };
      std::string allocation = "SELECT * FROM UnitToModel WHERE " + Is("UnitName", row.ident);
      if (!row.model.empty()) allocation += " AND " + Is("ModelName", row.model);
      if (!any(allocation))
        return row.model.empty() ? std::string("Not allocated to any model in UnitToModel")
                                 : sys::strprintf("Not allocated to model %s in UnitToModel", model);
      const std::string rows = "SELECT * FROM " + dao::BracketName(kDecModels) + " WHERE " + Is("Model", row.model);
      if (row.model.empty() || !any(rows)) return sys::strprintf("Model %s is not stored in %s", model, kDecModels);
      if (!any(rows + " AND " + dao::BracketName("Default") + " <> 0"))
        return sys::strprintf("Model %s has no default row in %s", model, kDecModels);
      return sys::strprintf("The default row of model %s in %s holds no model", model, kDecModels);
    }
    case TLDataBase0::DDB_DONE:
    case TLDataBase0::DDB_NO_DECISION_MODEL:
      return sys::strprintf("Model %s has no decision model", model);
    case TLDataBase0::DDB_LOAD_DECLINED:
      return sys::strprintf("Model %s was not loaded, so that the modelling tables of this database stay as they are",
                            model);
    default:
      return sys::strprintf("The decision model %s could not be loaded", model);
  }
}

void Report::Undecided(const std::string& reason, const std::string& unit) {
  auto group = std::find_if(m_undecided.begin(), m_undecided.end(), [&](const auto& g) { return g.first == reason; });
  if (group == m_undecided.end()) group = m_undecided.insert(m_undecided.end(), {reason, {}});
  if (std::find(group->second.begin(), group->second.end(), unit) == group->second.end()) group->second.push_back(unit);
}

void Report::TellUndecided() const {
  if (m_undecided.empty()) return;
  // A few names of each reason: a fleet without its model would fill the
  // screen.
  constexpr size_t kNamed = 10;
  std::string text = "No decision was made for these units, which keep their rows of Decisions:";
  for (const auto& [reason, units] : m_undecided) {
    text += "\n" + reason + ": ";
    for (size_t i = 0; i < units.size() && i < kNamed; ++i) text += (i > 0 ? ", " : "") + units[i];
    if (units.size() > kNamed) text += sys::strprintf(" and %zu more", units.size() - kNamed);
  }
  sys::MessageBox(text, sys::MB_OK | sys::MB_ICONWARNING);
}

int Report::CheckGroup(const DecReport& row) {
  const int loaded = m_db.LoadDecisionDataForUnit(row.ident, row.model, false);
  if (loaded != TLDataBase0::DDB_DONE || !CurrentModel() || !CurrentModel()->GetOptModel()) {
    // The user who declined the load knows why there is no decision.
    if (m_batch && loaded == TLDataBase0::DDB_LOAD_DECLINED) return TLDataBase0::kNoDecisionModel;
    if (m_batch)
      sys::MessageBox(sys::strprintf("Thers is no decision model (%s) for the %s", row.model.c_str(), row.ident.c_str()));
    else
      Undecided(NoModelReason(row, loaded), row.ident);
    return TLDataBase0::kNoDecisionModel;
  }
  // A plain Weibull model of events alone decides without inspections.
  TALVOModelFromDao& model = *CurrentModel();
  const bool needsInspections =
      model.GetOptModel()->AgeBasedPolicy() == PHM_POLICY || model.GetModelType() > kSimpleWeibull;
  bool ready = false;
  if (!m_db.GetInspectionsAttached().empty()) {
    ready = m_db.MultiToOne();
  } else {
    unsigned char form = 0;
    ready = m_db.InspectionsTableIsReady(form, true);
  }
  if (!ready) return 1;  // stop the whole report

  bool inspected = !needsInspections;
  if (needsInspections) {
    try {
      std::unique_ptr<dao::Recordset> rs =
          m_db.GetDaoDatabase()->OpenRecordset("SELECT * FROM Inspections WHERE " + Is("Ident", row.ident));
      inspected = !rs->IsEOF();
    } catch (const std::exception& e) {
      sys::MessageBox(e.what());
    }
  }
  if (!inspected) {
    // The unit keeps the decision it had.
    if (!m_batch) Undecided(sys::strprintf("No inspections, which model %s needs", row.model.c_str()), row.ident);
    return TLDataBase0::kNoInspections;
  }
  if (DecisionWithoutHistory(row)) return TLDataBase0::kNoHistory;
  return 0;
}

double Report::PlainWeibullInterval(const std::string& model, OptModel& opt) {
  double stored = std::numeric_limits<double>::infinity();
  const std::string where = " WHERE " + Is("Model", model);
  try {
    std::unique_ptr<dao::Recordset> rs = m_db.GetDaoDatabase()->OpenRecordset(
        "SELECT InspectionInterval FROM " + dao::BracketName(kDecModels) + where);
    if (!rs->IsEOF() && !rs->GetFieldValue("InspectionInterval").IsNull())
      stored = rs->GetFieldValue("InspectionInterval").AsDouble();
  } catch (const std::exception& e) {
    sys::MessageBox(e.what());
  }
  const double x =
      opt.GetAlpha() * std::tgamma(static_cast<float>(1 + 1 / opt.GetBeta())) / 200;
  if (!(x > stored)) return stored;
  m_db.ExecuteSQLSimple("UPDATE " + dao::BracketName(kDecModels) + " SET InspectionInterval = " +
                        sys::strprintf("%.17g", x) + where);
  return x;
}

bool Report::RiskIntervalKnown(const std::string& model, double interval) {
  if (std::isfinite(interval)) return true;
  if (std::find(m_withoutInterval.begin(), m_withoutInterval.end(), model) == m_withoutInterval.end()) {
    m_withoutInterval.push_back(model);
    sys::MessageBox(sys::strprintf("The decision model %s has no inspection interval stored in %s, so the failure "
                                   "risk of its units can't be reported.",
                                   model.c_str(), kDecModels),
                    sys::MB_OK | sys::MB_ICONWARNING);
  }
  return false;
}

bool Report::PlainGroup(DecReportEntry& entry, size_t r) {
  TALVOModelFromDao& model = *CurrentModel();
  OptModel& opt = *model.GetOptModel();
  const bool plainWeibull = opt.AgeBasedPolicy() != PHM_POLICY;
  DecReport& row = entry.rows[r];
  const int n = static_cast<int>(entry.rows.size());
  double interval = std::numeric_limits<double>::infinity();
  const bool risk = (m_mask & DecReport::kFailureRisk) != 0;
  if (risk) {
    row.CreateDecisionObject(plainWeibull);
    if (plainWeibull) interval = PlainWeibullInterval(row.model, opt);
    row.inspectionInterval = interval;
    if (r + 1 < entry.rows.size()) entry.rows[r + 1].inspectionInterval = interval;
  }
  const double* intervalArg = plainWeibull && std::isfinite(interval) ? &interval : nullptr;

  const size_t firstPage = m_graphs.size();
  int part = 1;
  std::unique_ptr<Vis2Report> graph, report;
  const OptModel::PagePair parts{part, n};
  const OptModel::PagePair page{static_cast<int>(m_graphs.size()) + 1, m_total};
  const std::string integrated = row.integratedModel;
  if (!model.GetOptimumPolicyWithHistory(row.ident, graph, report, -1, m_db.GetReportFlag(), m_timeToReplace,
                                         model.GetModelType() > 1, integrated.empty() ? nullptr : integrated.c_str(),
                                         &parts, &page,
                                         (m_mask & DecReport::kConditionalDistribution) ? &m_ageAndState : nullptr,
                                         row.GetDecision(), intervalArg))
    return false;
  AddPage(std::move(graph), std::move(report), row.ident, row.model);

  if (risk && r + 1 < entry.rows.size() && entry.rows[r + 1].IsThisReportType(DecReport::kFailureRisk) &&
      (!plainWeibull || RiskIntervalKnown(row.model, interval))) {
    DecReport& next = entry.rows[r + 1];
    next.ShareDecision(row.SharedDecision());
    Decision& decision = *row.GetDecision();
    const OptModel::PagePair riskPart{++part, n};
    const OptModel::PagePair riskPage{static_cast<int>(m_graphs.size()) + 1, m_total};
    AddPage(opt.GraphFailureRisk(kPageGraph, &decision, intervalArg),
            opt.ReportDecision(decision, -1, m_timeToReplace, &riskPart, &riskPage, true, intervalArg), row.ident,
            row.model);
  }
  if (m_mask & DecReport::kConditionalDistribution)
    ConditionalPages(model, row, part + 1, n, (m_mask & DecReport::kConditionalDensity) != 0);
  UnitMade(firstPage, n);
  return true;
}

void Report::ConditionalPages(TALVOModelFromDao& model, const DecReport& row, int part, int parts, bool density) {
  OptModel& opt = *model.GetOptModel();
  std::unique_ptr<DispSurvivalDescriptor> descriptor = model.GetADispSurvivalDescriptor(m_horizon);
  const double t = m_ageAndState.first;
  descriptor->workingAge = t;
  const std::string unit = opt.GettimeUnit();
  const char* timeUnit = unit.c_str();
  const OptModel::PagePair distributionPart{part, parts};
  const OptModel::PagePair distributionPage{static_cast<int>(m_graphs.size()) + 1, m_total};
  const OptModel::PagePair densityPart{part + 1, parts};
  const OptModel::PagePair densityPage{static_cast<int>(m_graphs.size()) + 2, m_total};

  if (opt.AgeBasedPolicy() != PHM_POLICY) {
    // The time after t within which the unit fails with probability 1/4.
    const double x = QuarterFailureOffset(opt.GetAlpha(), opt.GetBeta(), t);
    AddPage(opt.GraphCndDistriFun4SW(kPageGraph, t, x, false),
            opt.ReportCndReliability4SW(*descriptor, m_horizon, &distributionPart, &distributionPage,
                                        row.ident.c_str()),
            row.ident, row.model);
    if (density)
      AddPage(opt.GraphCndDensity4SW(kPageGraph, t, timeUnit, false),
              opt.ReportCndDensity4SW(t, timeUnit, &densityPart, &densityPage, row.ident.c_str()), row.ident,
              row.model);
    return;
  }

  // Proportional hazards: the survival of the unit's band state at t.
  StatModel* stat = model.GetStatModel();
  if (stat == nullptr) return;
  TakeBandStates(*descriptor, m_ageAndState);
  SurvivalReports reports(stat->GetTransitionModel());
  SurvivalReports::RemainingLifeRecord remainingLife{m_horizon, {}};
  SurvivalReports::DensityRecord samples;
  SurvivalReports::CurveSet curves;
  const std::string project = opt.GetProjectTitle(), title = opt.ModSubmodName(), description = opt.GetDescription();
  std::unique_ptr<Vis2Tools> report =
      reports.SurvivalReport(*descriptor, project.c_str(), title.c_str(), description.c_str(), timeUnit, false,
                             &remainingLife, &distributionPart, &distributionPage, row.ident.c_str(),
                             density ? &samples : nullptr, &curves);
  const int band = descriptor->CurrentBand();
  if (band >= 0 && band < static_cast<int>(remainingLife.second.size()) && !remainingLife.second[band].empty()) {
    const OptModel::Dim2 rul = remainingLife.second[band].front();
    model.saveRULnStdDev(row.ident, rul.x, rul.y);
  }
  AddPage(SurvivalReports::GraphOfCndDistriFun(kPageGraph, *descriptor, curves, timeUnit, false), std::move(report),
          row.ident, row.model);
  if (!density || samples.second.size() < 2) return;
  std::vector<float> x(samples.second.size() - 1), y(samples.second.size() - 1);
  AddPage(SurvivalReports::GraphDisCndDensity(kPageGraph, samples, x, y, timeUnit, true, false),
          reports.CndDensityFunReport(project.c_str(), title.c_str(), description.c_str(), timeUnit, *descriptor,
                                      samples, remainingLife, &densityPart, &densityPage, row.ident.c_str()),
          row.ident, row.model);
}

// The conditional rows of one model of an integrated model: the drawings,
// the probabilities of failure and the probability intervals of the unit
// at its working age t.
struct Report::ConditionalRows {
  DecReport* distribution = nullptr;
  DecReport* density = nullptr;
};

void Report::IntegratedConditional(TALVOModelFromDao& model, const ConditionalRows& rows) {
  FillConditionalRows(model, m_ageAndState, m_horizon, rows.distribution, rows.density);
}

void Report::IntegratedGroup(DecReportEntry& entry, size_t r) {
  TALVOModelFromDao& model = *CurrentModel();
  OptModel& opt = *model.GetOptModel();
  const bool plainWeibull = opt.AgeBasedPolicy() != PHM_POLICY;
  DecReport& first = entry.rows[r];
  first.CreateDecisionObject(plainWeibull);
  Decision& decision = *first.GetDecision();
  // The group goes on whatever the decision gives: the rows of a decision
  // that could not be made get no drawings (they read "Invalid Data") and
  // write no Decisions row.
  const bool conditional = (m_mask & DecReport::kConditionalDistribution) != 0;
  const bool made = model.MakeUnitDecision(decision, first.ident, true, -1,
                                           plainWeibull ? model.GetModelType() > 1 : m_timeToReplace,
                                           plainWeibull && !conditional ? nullptr : &m_ageAndState);
  ConditionalRows rows;
  for (size_t i = r; i < entry.rows.size() && i < r + static_cast<size_t>(m_parts); ++i) {
    DecReport& row = entry.rows[i];
    if (row.model != first.model || row.submodel != first.submodel) break;
    if (i != r) row.ShareDecision(first.SharedDecision());
    row.CreateDecisionObject(plainWeibull);
    row.GetOptModelValue(&opt);
    if (!made) continue;
    if (row.IsThisReportType(DecReport::kDecision)) {
      row.firstDrawing = opt.GraphOptimumPolicyWithHistory(kSummaryGraph, decision, true).release();
      row.secondDrawing = opt.GraphOptimumPolicyWithHistory(kSummaryGraph, decision, true).release();
      // A plain Weibull decision keeps its failure probability where a
      // proportional-hazards one keeps the expected time: it writes its
      // remaining time, as outside an integrated model.
      model.UpdateDecisionsTable(row.ident, decision, plainWeibull, row.integratedModel.c_str());
    } else if (row.IsThisReportType(DecReport::kFailureRisk)) {
      double h = row.inspectionInterval;
      if (plainWeibull) {
        // A plain Weibull model has no inspection interval of its own (the
        // copied value is 0): the one stored with the model is used.
        if (!(h > 0) || !std::isfinite(h)) h = PlainWeibullInterval(row.model, opt);
        if (!RiskIntervalKnown(row.model, h)) continue;  // its rows read N/A
        const double a = decision.GetHistoryAge();
        row.inspectionInterval = h;
        row.failureProbabilities = {{h, 1 - opt.R(a, 0, h)}, {2 * h, 1 - opt.R(a, 0, 2 * h)}};
      }
      const double* interval = plainWeibull ? &h : nullptr;
      row.firstDrawing = opt.GraphFailureRisk(kSummaryGraph, &decision, interval).release();
      row.secondDrawing = opt.GraphFailureRisk(kSummaryGraph, &decision, interval).release();
    } else if (row.IsThisReportType(DecReport::kConditionalDistribution)) {
      rows.distribution = &row;
    } else if (row.IsThisReportType(DecReport::kConditionalDensity)) {
      rows.density = &row;
    }
  }
  if (rows.distribution || rows.density) IntegratedConditional(model, rows);
}

void Report::SummaryPages(DecReportEntry& entry) {
  std::stable_sort(entry.rows.begin(), entry.rows.end(), [](const DecReport& a, const DecReport& b) {
    return a.GroupIdentModel(&b);
  });
  auto it = entry.rows.begin();
  const size_t firstPage = m_graphs.size();
  for (int j = 1; j <= entry.pages && it != entry.rows.end(); ++j) {
    int count = entry.lastPageRows;
    if (m_mask == DecReport::kDecision)
      count = j == entry.pages ? entry.lastPageRows : 3;
    else if (m_parts > 3 && j % 2 == 1)
      count = 3;
    const std::string title = it->ident, subtitle = "((" + it->integratedModel + "))";
    OptModel* opt = CurrentModel() ? CurrentModel()->GetOptModel() : nullptr;
    if (!opt) return;
    auto graph = std::make_unique<Vis2Tools>(), report = std::make_unique<Vis2Tools>();
    const int number = static_cast<int>(m_graphs.size()) + 1;
    opt->PrepareDecReport(it, entry.rows.end(), graph.get(), report.get(), count, &j, &entry.pages, &number,
                          &m_total);
    AddPage(std::move(graph), std::move(report), title, subtitle);
  }
  UnitMade(firstPage, entry.pages);
}

int Report::Make(std::vector<std::string>& units, std::vector<std::string>& models,
                  const std::vector<std::string>& integratedModels) {
  DataLayerWaitCursor wait;
  m_db.SetReportFlag(m_batch);
  const auto within = [&](size_t i) { return i < integratedModels.size() ? integratedModels[i] : std::string(); };
  const bool plainOnly = std::all_of(integratedModels.begin(), integratedModels.end(),
                                     [](const std::string& name) { return name.empty(); });
  if (m_batch && plainOnly && std::min(units.size(), models.size()) > 1) return FleetBatch(units, models);

  // The entries and the pages they take.
  std::vector<DecReportEntry> entries;
  const size_t count = std::min(units.size(), models.size());
  for (size_t i = 0; i < count; ++i) {
    DecReportEntry entry;
    const std::string& name = models[i];
    if (name.starts_with("((")) {
      const size_t begin = name.find_first_not_of('(');
      const size_t end = name.find_last_not_of(')');
      const std::string integrated = begin == std::string::npos ? std::string() : name.substr(begin, end - begin + 1);
      std::vector<std::pair<std::string, std::string>> members;
      try {
        std::unique_ptr<dao::Recordset> rs = m_db.GetDaoDatabase()->OpenRecordset(
            "SELECT ModelName, SubModelName FROM " + dao::BracketName(kDecIntegratedModels) + " WHERE " +
            Is(kIntegratedField, integrated));
        for (; !rs->IsEOF(); rs->MoveNext())
          members.emplace_back(rs->GetFieldValue("ModelName").AsString(), rs->GetFieldValue("SubModelName").AsString());
      } catch (const std::exception&) {
        members.clear();
      }
      if (members.empty()) {
        sys::MessageBox(sys::strprintf("There is no any model infomation about integrated model named '%s' in %s table",
                                       integrated.c_str(), kDecIntegratedModels));
        return TLDataBase0::kNoIntegratedModels;
      }
      for (const auto& [model, submodel] : members)
        for (DecReport::ReportType part : kParts)
          if (m_mask & part)
            entry.rows.emplace_back(integrated.c_str(), model.c_str(), submodel.c_str(), units[i].c_str(),
                                    m_timeToReplace, part, false, nullptr);
      entry.CountIntegratedPages(m_mask);
      m_total += entry.pages;
    } else {
      for (DecReport::ReportType part : kParts)
        if (m_mask & part)
          entry.rows.emplace_back(within(i).c_str(), name.c_str(), "", units[i].c_str(), m_timeToReplace, part,
                                  false, nullptr);
      entry.pages = 1;
      entry.lastPageRows = 1;
      m_total += static_cast<int>(entry.rows.size());
    }
    entries.push_back(std::move(entry));
  }

  // The arrays receive the pages' titles and subtitles.
  units.clear();
  models.clear();
  RunWrites writes(m_db);
  {
    // The progress ends with the units, before their report opens.
    UnitsProgress progress(DecisionPageSeries::kProgressLabel, static_cast<int>(entries.size()));
    int unit = 0;
    for (DecReportEntry& entry : entries) {
      progress.Unit(++unit);
      size_t r = 0;
      const bool integrated = !entry.rows.empty() && !entry.rows.front().submodel.empty();
      while (r < entry.rows.size()) {
        const DecReport& row = entry.rows[r];
        writes.BeforeUnit(row.model);
        const int problem = CheckGroup(row);
        if (problem == 1) {
          sys::MessageBox("The inspection tables could not be made ready, so no decision report was made.");
          return TLDataBase0::kInspectionsNotReady;
        }
        if (problem != 0) {
          if (m_batch) return problem;
          r = entry.DropFailedRows(r, m_total, m_mask);
          if (!integrated) break;
          continue;
        }
        if (m_batch) {
          std::unique_ptr<Vis2Report> graph, report;
          TALVOModelFromDao& model = *CurrentModel();
          return model.GetOptimumPolicyWithHistory(row.ident, graph, report, -1, true, m_timeToReplace,
                                                   model.GetModelType() > 1, nullptr)
                     ? TLDataBase0::kReportDone
                     : TLDataBase0::kDecisionFailed;
        }
        writes.Begin();
        if (!integrated) {
          if (!PlainGroup(entry, r)) entry.DropFailedRows(r, m_total, m_mask);
          break;
        }
        IntegratedGroup(entry, r);
        const std::string model = row.model, submodel = row.submodel;
        while (r < entry.rows.size() && entry.rows[r].model == model && entry.rows[r].submodel == submodel) ++r;
      }
      if (integrated && entry.pages > 0 && !entry.rows.empty()) SummaryPages(entry);
    }
  }
  writes.Keep();
  entries.clear();
  units = m_titles;
  models = m_subtitles;
  TellUndecided();
  if (m_graphs.empty()) return TLDataBase0::kNoReportPage;
  RenumberPagesMade();

  TALVOModelFromDao* model = CurrentModel();
  if (model == nullptr) return TLDataBase0::kNoReportPage;
  bool decisionMenu = m_db.GetDecisionMode();
  CVis2ViewMultiReport* view =
      model->MakeVis2View(std::move(m_graphs), std::move(m_reports), &m_titles, decisionMenu, &m_subtitles);
  if (view == nullptr) return TLDataBase0::kNoReportPage;
  view->AdjustSizeToContents();
  const std::string& subtitle = m_subtitles.front();
  const std::string caption = subtitle.starts_with("((") ? m_titles.front() + " " + subtitle
                                                         : m_titles.front() + " <<" + subtitle + ">>";
  if (ui::ChildFrame* frame = view->GetParentFrame()) frame->SetWindowText(caption);
  return TLDataBase0::kReportDone;
}

std::vector<std::string> Report::PassingUnits(const std::vector<std::string>& units, const std::string& model) {
  // Row-wise inspections are converted again at every check.
  unsigned char form = 0;
  if (!m_db.InspectionsTableIsReady(form, false) || form != kNoRowWiseSource) return {};
  const std::string unit = "[_LH_Units_].Unit", name = dao::QuoteValue(model);
  std::string noHistory = "SELECT * FROM " + dao::BracketName(kDecisions) + " WHERE UnitName = " + unit +
                          " AND ModelName = " + name;
  if (HasIntegratedField()) noHistory += " AND " + IntegratedIs("");
  noHistory += " AND (HistoryWorkingAge = 0 OR HistoryWorkingAge IS NULL)";
  const std::string condition = "EXISTS (SELECT * FROM UnitToModel WHERE UnitName = " + unit +
                                " AND ModelName = " + name + ") AND EXISTS (SELECT * FROM Inspections WHERE Ident = " +
                                unit + ") AND NOT EXISTS (" + noHistory + ")";
  return m_db.UnitsWhere(units, condition).value_or(std::vector<std::string>());
}

// The batch of several units: each unit's decision, checked, made and
// written to Decisions as the batch of that unit alone makes it, all in one
// transaction.  A unit without a decision goes as it goes alone and the
// others go on; the result is that of the first unit that got no
// decision, 0 when every unit got one.
int Report::FleetBatch(const std::vector<std::string>& units, const std::vector<std::string>& models) {
  int result = TLDataBase0::kReportDone;
  const auto failed = [&](int code) {
    if (result == TLDataBase0::kReportDone) result = code;
  };
  RunWrites writes(m_db);
  const size_t count = std::min(units.size(), models.size());
  // The last histories of the units of one model, built together for the
  // units from the first of them on, and the model they were built for
  // (none when they could only be built unit by unit).
  std::unique_ptr<BatchDecisionDocument> histories;
  const TALVOModelFromDao* historiesModel = nullptr;
  bool together = false, withInspections = false;
  std::string lastHeld;
  // The units of that model whose checks pass as they passed for the
  // first of them (see PassingUnits), in lower case.
  std::unordered_set<std::string> passing;
  // The covariate names are read once per model (HoldCovariateNames).
  struct HeldNames {
    TLDataBase0& db;
    ~HeldNames() { db.HoldCovariateNames(false); }
  } heldNames{m_db};
  // The writer of the Decisions rows of that model; it goes before the
  // database may be reopened (another model loaded, attached inspection
  // tables merged).
  std::unique_ptr<DecisionsWriter> writer;
  for (size_t i = 0; i < count; ++i) {
    writes.BeforeUnit(models[i]);
    const DecReport row("", models[i].c_str(), "", units[i].c_str(), m_timeToReplace, DecReport::kDecision, false,
                        nullptr);
    const bool sameModel = historiesModel != nullptr && CurrentModel() == historiesModel &&
                           historiesModel->GetModelName() == models[i] && m_db.GetInspectionsAttached().empty();
    if (!sameModel) writer.reset();
    const bool passes = sameModel && passing.contains(BatchDecisionDocument::UnitKey(units[i]));
    const int problem = passes ? 0 : CheckGroup(row);
    if (problem == 1) {
      sys::MessageBox("The inspection tables could not be made ready, so no decision report was made.");
      return TLDataBase0::kInspectionsNotReady;
    }
    if (problem != 0) {
      failed(problem);
      continue;
    }
    writes.Begin();
    TALVOModelFromDao& model = *CurrentModel();
    const bool covariates = model.GetOptModel()->AgeBasedPolicy() == PHM_POLICY;
    const bool readings = model.GetModelType() > 1, inspections = covariates || readings;
    if (historiesModel != &model || (together && histories->Stale())) {
      std::vector<std::string> rest;
      for (size_t j = i; j < count; ++j)
        if (models[j] == models[i]) rest.push_back(units[j]);
      const auto built = m_db.CreateLastHistoryTablesOfUnits(rest, true, inspections);
      together = built.has_value();
      histories = std::make_unique<BatchDecisionDocument>(model, inspections,
                                                          together ? *built : std::vector<std::string>());
      historiesModel = &model;
      withInspections = inspections;
      m_db.HoldCovariateNames(true);
      passing.clear();
      for (const std::string& unit : PassingUnits(rest, models[i]))
        passing.insert(BatchDecisionDocument::UnitKey(unit));
    }
    const bool held = histories->Holds(row.ident, inspections);
    if (!writer || !m_db.GetInspectionsAttached().empty()) writer = std::make_unique<DecisionsWriter>(model, nullptr);
    if (!model.WriteUnitDecision(row.ident, *histories, -1, m_timeToReplace, readings, *writer))
      failed(TLDataBase0::kDecisionFailed);
    if (held) lastHeld = row.ident;
  }
  writer.reset();
  // The tables are left as the last unit's own build leaves them.
  if (histories && together && !histories->Stale() && !lastHeld.empty()) {
    try {
      for (const char* table : {"LH_Events", "LH_Inspections"})
        if (withInspections || std::string(table) == "LH_Events")
          m_db.GetDaoDatabase()->Execute("DELETE FROM " + dao::BracketName(table) + " WHERE NOT (" +
                                         Is("Ident", lastHeld) + ")");
    } catch (const std::exception& e) {
      sys::MessageBox(e.what());
    }
  }
  writes.Keep();
  return result;
}

class ViewsDecisionReport : public DecisionReportMaker {
 public:
  int MakeReport(TLDataBase0& db, std::vector<std::string>& units, std::vector<std::string>& models,
                 const std::vector<std::string>& integratedModels, bool batch, bool timeToReplace,
                 int parts) override {
    // The density is a part only together with the conditional reliability.
    if ((parts & DecReport::kConditionalDistribution) == 0) parts &= ~DecReport::kConditionalDensity;
    Report report(db, batch, timeToReplace, parts | DecReport::kDecision);
    return report.Make(units, models, integratedModels);
  }
  CVis2ViewMultiReport* MultiReportView(const TLDataBase0& db) const override {
    auto* model = dynamic_cast<TALVOModel*>(db.Model());
    if (model == nullptr) return nullptr;
    for (ui::View* view : model->GetViews())
      if (auto* report = dynamic_cast<CVis2ViewMultiReport*>(view)) return report;
    return nullptr;
  }
  void GoToPage(CVis2ViewMultiReport& view, PageCommand command, int page) override {
    switch (command) {
      case PageCommand::kGoTo:
        view.GoToPage(page);
        break;
      case PageCommand::kFirst:
        view.GoToFirstPage();
        break;
      case PageCommand::kLast:
        view.GoToLastPage();
        break;
      case PageCommand::kNext:
        view.GoToNextPage();
        break;
      case PageCommand::kPrevious:
        view.GoToPrevPage();
        break;
    }
  }
  int PageNumber(const CVis2ViewMultiReport& view) const override { return view.GetPageNumber(); }
  int PageCount(const CVis2ViewMultiReport& view) const override { return view.GetNumberOfPages(); }
};

struct Installation {
  ViewsDecisionReport maker;
  Installation() { SetDecisionReportMaker(&maker); }
  ~Installation() { SetDecisionReportMaker(nullptr); }
};

const Installation g_installation;

}  // namespace
