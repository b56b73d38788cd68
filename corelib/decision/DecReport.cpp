// The rows of the multi-unit decision report.
#include "corelib/decision/DecReport.h"

#include <algorithm>
#include <tuple>

#include "corelib/decision/OptModelPH.h"

// Null name pointers become empty strings, and the row type stays kDecision; with no decision held
// yet, CreateDecisionObject always makes a fresh one here.
DecReport::DecReport(const char* integratedModel_, const char* model_, const char* submodel_, const char* ident_,
                     bool calculateTime_, bool plainWeibull_)
    : integratedModel(integratedModel_ ? integratedModel_ : ""),
      model(model_ ? model_ : ""),
      submodel(submodel_ ? submodel_ : ""),
      ident(ident_ ? ident_ : ""),
      calculateTime(calculateTime_) {
  CreateDecisionObject(plainWeibull_);
}

DecReport::DecReport(const char* integratedModel_, const char* model_, const char* submodel_, const char* ident_,
                     bool calculateTime_, ReportType type, bool plainWeibull_, std::shared_ptr<Decision> decision)
    : integratedModel(integratedModel_ ? integratedModel_ : ""),
      model(model_ ? model_ : ""),
      submodel(submodel_ ? submodel_ : ""),
      ident(ident_ ? ident_ : ""),
      calculateTime(calculateTime_),
      plainWeibull(plainWeibull_),
      m_type(type),
      m_decision(std::move(decision)) {
  // The objective is read only when both the decision and its model exist; otherwise it keeps its
  // default of 0.
  if (m_decision && m_decision->GetOptModel()) objective = Strategy(m_decision->GetOptModel());
}

void DecReport::CreateDecisionObject(bool plainWeibull_) {
  plainWeibull = plainWeibull_;
  // An existing decision is kept, so only the flag changes and the decision's kind may no longer
  // match it.
  if (m_decision) return;
  if (plainWeibull)
    m_decision = std::make_shared<DecisionSW>();
  else
    m_decision = std::make_shared<DecisionPHM>();
}

bool DecReport::GroupIdentModel(const DecReport* other) const {
  // std::tie compares the fields lexicographically, so a later field only breaks ties in the
  // earlier ones.
  return std::tie(ident, model, submodel) < std::tie(other->ident, other->model, other->submodel);
}

bool DecReport::GroupIdentHistoryModel(const DecReport* other) const {
  return std::tie(ident, integratedHistoryNumber, model, submodel, historyNumber) <
         std::tie(other->ident, other->integratedHistoryNumber, other->model, other->submodel, other->historyNumber);
}

bool DecReport::SameIdentHistory(const DecReport& other) const {
  if (ident != other.ident) return false;
  // Only this row's integrated number picks the rule, so the test is not symmetric when just one
  // of the two rows has one.
  if (integratedHistoryNumber != kNoIntegratedHistory)
    return integratedHistoryNumber == other.integratedHistoryNumber;
  return historyNumber == other.historyNumber;
}

void DecReport::GetOptModelValue(OptModel* optModel) {
  if (!optModel) return;
  timeUnit = optModel->GettimeUnit();
  objective = Strategy(optModel);
  auto* ph = dynamic_cast<OptModelPH*>(optModel);

  // Distribution and density rows take no cost values; for proportional hazards C holds the
  // maintenance interval, kUnset when none was entered or the model is not OptModelPH.
  if (m_type == kConditionalDistribution || m_type == kConditionalDensity) {
    if (!plainWeibull) {
      C = ph && ph->MaintenanceIntervalEntered() ? ph->GetRegularMaintenanceInterval() : kUnset;
      inspectionInterval = optModel->GetInspInterval();
    }
    return;
  }

  costUnit = optModel->GetCostUnit();
  beta = optModel->GetBeta();
  // Under the cost-and-availability objective C and K hold Tp and Tf instead of costs, and GetCAK
  // fills CFO and CPO.
  if (objective == DMT_COST_AND_AVAILABILITY) {
    C = optModel->GetTp();
    K = optModel->GetTf();
    optModel->GetCAK(&CFO, &CPO, false);
  } else {
    C = optModel->GetReplCost();
    K = optModel->GetFailureCost();
  }

  if (plainWeibull) {
    optimalAge = optModel->GetoptimumArg();
    // An inspection interval set earlier is kept.
    if (inspectionInterval == kUnset) inspectionInterval = optModel->GetInspInterval();
    return;
  }
  const double delta = optModel->GetInspInterval();
  inspectionInterval = delta;
  if (beta < 1 && ph) optimalAge = ph->GetMinPrevTime();
  // Uses the newest history point: age from the last X, covariate from the last Y. With delta 30
  // it appends (30, 1-R(age,z,30)) and (60, 1-R(age,z,60)).
  if (m_decision && !m_decision->GetHistoryX().empty() && !m_decision->GetHistoryY().empty()) {
    const double age = m_decision->GetHistoryX().back();
    const double z = m_decision->GetHistoryY().back();
    failureProbabilities.emplace_back(delta, 1 - optModel->R(age, z, delta));
    failureProbabilities.emplace_back(2 * delta, 1 - optModel->R(age, z, 2 * delta));
  }
}

// Masks 1, 1|2, 1|2|4 and 1|2|4|8 give 1, 2, 3 and 4; 1|8 gives 1, since the density counts only
// with the distribution.
int DecReportEntry::PartsPerUnit(int mask) {
  const bool distribution = (mask & DecReport::kConditionalDistribution) != 0;
  return 1 + ((mask & DecReport::kFailureRisk) != 0) + distribution +
         (distribution && (mask & DecReport::kConditionalDensity) != 0);
}

void DecReportEntry::CountIntegratedPages(int mask) {
  const int n = static_cast<int>(rows.size());
  if (mask == DecReport::kDecision) {
    // Three rows to a page: 7 rows give 3 pages with 1 on the last, 6 give 2 with 3, 0 give 0 and
    // 0.
    pages = n / 3 + (n % 3 != 0);
    lastPageRows = n % 3 != 0 ? n % 3 : (n != 0 ? 3 : 0);
    return;
  }
  const int parts = PartsPerUnit(mask);
  // Four parts take two pages per model: 8 rows of 4 parts give 4 pages, with 1 row on the last.
  pages = (1 + (parts > 3)) * (n / parts);
  lastPageRows = parts == 3 ? 3 : parts % 3;
}

size_t DecReportEntry::DropFailedRows(size_t current, int& totalPages, int mask) {
  const int parts = PartsPerUnit(mask);
  if (current >= rows.size()) return rows.size();
  if (rows[current].submodel.empty()) {
    // A plain model: every page of the pair goes.
    totalPages -= parts;
    pages = 0;
    rows.clear();
    // With rows now empty, returning 0 equals rows.size() and ends the walk.
    return 0;
  }
  if (mask == DecReport::kDecision) {
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(current));
    const int n = static_cast<int>(rows.size());
    lastPageRows = n % 3 != 0 ? n % 3 : (n != 0 ? 3 : 0);
    const int needed = n / 3 + (n % 3 != 0);
    // A page goes only when the count truly shrinks: 4 rows on 2 pages, less one, fit on 1.
    if (needed < pages) {
      pages = needed;
      totalPages -= 1;
    }
    return current;
  }
  // The end is clipped so a short tail is erased without running past the vector.
  const size_t end = std::min(rows.size(), current + static_cast<size_t>(parts));
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(current), rows.begin() + static_cast<std::ptrdiff_t>(end));
  // One page per model for up to three parts and two for four, matching CountIntegratedPages; the
  // entry's count is clamped at 0, the report total is not.
  const int lost = parts <= 3 ? 1 : 2;
  pages = std::max(0, pages - lost);
  totalPages -= lost;
  return current;
}
