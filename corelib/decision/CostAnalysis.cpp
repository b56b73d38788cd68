// The decision models' database services: the CostAnalysis table with one
// row of results per model and submodel, and the warning limits of the
// covariates from VarDescription.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/Gamma.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kCostAnalysis = "CostAnalysis";

// The fields of CostAnalysis after Model, Submodel and EditDate.
constexpr const char* kDoubleFields[] = {"MinPrevTime", "MaintIntvl", "AC",    "ACP",   "PerACP",           "ACF",
                                         "PerACF",      "PerPR",      "PerFR", "ETBR",  "SW_MinInspIntervl"};

}  // namespace

// Returns true when the CostAnalysis table already exists. Otherwise it creates the table with
// Model and Submodel as 50-character text fields, EditDate as a date, and a double field for each
// name in kDoubleFields. It returns false without a database, or when creation throws, after the
// error is shown.
bool OptModel::IsCostAnalysisReadly() {
  TLDataBase0* base = m_document ? m_document->GetDataBase() : nullptr;
  if (!base) return false;
  dao::Database& db = *base->GetDaoDatabase();
  try {
    // The lookup throwing is the test for existence; any dao::Exception here is taken as "table
    // missing".
    db.GetTableDefInfo(kCostAnalysis);
    return true;
  } catch (const dao::Exception&) {
    // Not there yet: made below.
  }
  try {
    dao::TableDef table(db);
    table.Create(kCostAnalysis);
    table.CreateField("Model", dao::dbText, 50);
    table.CreateField("Submodel", dao::dbText, 50);
    table.CreateField("EditDate", dao::dbDate);
    for (const char* name : kDoubleFields) table.CreateField(name, dao::dbDouble);
    table.Append();
    table.Close();
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
  // Only a newly created table announces a change to the document's tables.
  PostTablesChanged();
  return true;
}

// Saves the current model's results as one row keyed by model and submodel name. If no row
// matches, a new one is added with both key fields; otherwise the existing row is edited. Every
// save restamps EditDate with the current time. Nothing is written when the document has no
// database.
void OptModel::UpDateCostAnalysisTable() {
  TLDataBase0* base = m_document ? m_document->GetDataBase() : nullptr;
  if (!base) return;
  const std::string model = m_document->GetModelName(), submodel = m_document->GetSubmodelName();
  const CostAnalysisRow values = GetCostAnalysisRow();
  std::unique_ptr<dao::Recordset> rs = base->GetDaoDatabase()->OpenRecordset(
      "SELECT * FROM " + dao::BracketName(kCostAnalysis) + " WHERE Model=" + dao::QuoteValue(model) +
      " AND Submodel=" + dao::QuoteValue(submodel));
  if (rs->IsEOF()) {
    rs->AddNew();
    rs->SetFieldValue("Model", dao::Variant(model));
    rs->SetFieldValue("Submodel", dao::Variant(submodel));
  } else {
    rs->Edit();
  }
  rs->SetFieldValue("EditDate", dao::Variant(dao::OleDate::Now()));
  // The order must match kDoubleFields, because the loop pairs the two arrays by index. A NaN
  // result is stored as Null rather than as a number.
  const double numbers[] = {values.minPrevTime, values.maintIntvl, values.AC,     values.ACP,
                            values.PerACP,      values.ACF,        values.PerACF, values.PerPR,
                            values.PerFR,       values.ETBR,       values.swMinInspIntervl};
  for (size_t i = 0; i < std::size(kDoubleFields); ++i) {
    if (std::isnan(numbers[i]))
      rs->SetFieldValueNull(kDoubleFields[i]);
    else
      rs->SetFieldValue(kDoubleFields[i], dao::Variant(numbers[i]));
  }
  rs->Update();
  rs->Close();
}

OptModel::CostAnalysisRow OptModelPH::GetCostAnalysisRow() {
  CostAnalysisRow row;
  row.minPrevTime = m_minPrev;
  // Without an entered maintenance interval the field holds minus infinity.
  row.maintIntvl = MaintenanceIntervalEntered() ? m_maintInterval : -kInf;
  // For cost and availability, K' comes from GetCAK; otherwise the model's m_K is used. W and Q
  // are then evaluated at the policy value with that K'.
  const double kPrime = m_objective == DMT_COST_AND_AVAILABILITY ? GetCAK(nullptr, nullptr, true) : m_K;
  const double w = W(m_policyValue, kPrime), q = Q(m_policyValue, kPrime);
  row.AC = m_optimumFi;
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    CostPartsCA(w, q, row.ACP, row.ACF);
  } else {
    row.ACP = CostPrev(m_policyValue);
    row.ACF = CostFail(m_policyValue);
  }
  row.Complete(w, q);
  return row;
}

OptModel::CostAnalysisRow OptModelSW::GetCostAnalysisRow() {
  CostAnalysisRow row;
  // Equals eta times Gamma(1 + 1/beta), the Weibull mean, divided by 200. The Gamma value is
  // computed as exp of LogGamma.
  row.swMinInspIntervl = m_eta * std::exp(LogGamma(static_cast<float>(1 + 1 / m_beta))) / 200;
  if (!HasOptimalReplacement()) {
    // With no optimal replacement, minPrevTime holds -2 for block replacement and -1 otherwise.
    // All cost then comes from failures, so AC and ACF both take the limiting rate, and the
    // failure shares are 1.
    row.minPrevTime = m_policy == BLOCK_REPLACEMENT ? -2 : -1;
    row.AC = row.ACF = m_limesFI;
    row.PerACF = row.PerFR = 1;
    row.ETBR = m_mttf;
    return row;
  }
  // The figures of the optimal age or block interval itself.
  const double t = m_optimumArg;
  const double w = WOfTime(t), q = QOfTime(t);
  row.minPrevTime = t;
  if (m_objective == DMT_COST_AND_AVAILABILITY) {
    CostPartsCA(w, q, row.ACP, row.ACF);
    row.AC = row.ACP + row.ACF;
  } else {
    row.AC = m_policyValue;
    row.ACP = CostPrev(t);
    row.ACF = CostFail(t);
  }
  row.Complete(w, q);
  return row;
}

// q is the share of cycles ending in failure, so the preventive share of replacements is 1 - q.
// Both cost shares are divided by the total AC.
void OptModel::CostAnalysisRow::Complete(double w, double q) {
  PerACP = ACP / AC;
  PerACF = ACF / AC;
  PerPR = 1 - q;
  PerFR = q;
  ETBR = w;
}

// The cycle length is the mean operating time plus the expected downtime: Tp with probability 1 -
// q, or Tf with probability q. For example, w=100, Tp=2, Tf=10 and q=0.25 give a cycle of 100+2+2
// = 104, so preventive = 0.75·cpo/104.
void OptModel::CostPartsCA(double w, double q, double& preventive, double& failure) const {
  double cfo = 0, cpo = 0;
  GetCAK(&cfo, &cpo, false);
  const double cycle = w + m_Tp + (m_Tf - m_Tp) * q;
  preventive = (1 - q) * cpo / cycle;
  failure = q * cfo / cycle;
}

// Fills limits[i] for each input covariate, in order, from that covariate's WarnLimit cells in
// VarDescription. The caller's array must hold at least GetNumberOfInputCovar entries.
bool OptModel::GetLimits(Decision* decision, structLimits* limits) {
  dao::Database& db = *decision->GetTLDataBase()->GetDaoDatabase();
  int n = 0;
  {
    dao::TableDef table(db);
    table.Open("VarDescription");
    std::vector<std::string> names;
    for (int i = 0; i < table.GetFieldCount(); ++i) names.push_back(table.GetFieldInfo(i).name);
    // Counts WarnLimit1, WarnLimit2, … consecutively and stops at the first missing number. With
    // WarnLimit1, WarnLimit2 and WarnLimit4, n is 2.
    while (std::any_of(names.begin(), names.end(),
                       [&](const std::string& f) { return SameText(f, sys::strprintf("WarnLimit%d", n + 1)); }))
      ++n;
    table.Close();
  }
  const int m = decision->GetNumberOfInputCovar();
  std::string list;
  for (int i = 0; i < m; ++i) list += (i ? "," : "") + dao::QuoteValue(decision->GetInputCovarName(i));
  std::unique_ptr<dao::Recordset> rs =
      db.OpenRecordset("SELECT * FROM VarDescription WHERE VariableName In (" + list + ")");
  for (int i = 0; i < m; ++i) {
    structLimits& out = limits[i];
    out.limits.clear();
    out.labels.clear();
    // An empty result leaves every covariate with empty lists, as does a covariate that has no
    // row.
    if (rs->IsEOF() && rs->IsBOF()) continue;
    if (!rs->FindFirst("VariableName=" + dao::QuoteValue(decision->GetInputCovarName(i)))) continue;
    for (int j = 1; j <= n; ++j) {
      const std::string cell = rs->GetFieldValue(sys::strprintf("WarnLimit%d", j)).AsString();
      std::string number = cell, label;
      // "12.5 [High]" splits into number "12.5 " and label "[High]"; the label keeps its bracket.
      if (const size_t bracket = cell.find('['); bracket != std::string::npos) {
        label = cell.substr(bracket);
        number = cell.substr(0, bracket);
      }
      const size_t first = number.find_first_not_of(' '), last = number.find_last_not_of(' ');
      number = first == std::string::npos ? std::string() : number.substr(first, last - first + 1);
      // An empty cell stands for infinity. Text that strtod cannot read becomes 0.
      out.limits.push_back(number.empty() ? kInf : std::strtod(number.c_str(), nullptr));
      out.labels.push_back(label);
    }
    // Ascending; among cells without a number, labelled ones first.
    for (int j = 0; j < n; ++j) {
      int c = j;
      for (int k = j + 1; k < n; ++k) {
        if (out.limits[k] < out.limits[c] ||
            (std::isinf(out.limits[c]) && out.labels[c].empty() && !out.labels[k].empty()))
          c = k;
      }
      std::swap(out.limits[c], out.limits[j]);
      std::swap(out.labels[c], out.labels[j]);
    }
  }
  rs->Close();
  return true;
}
