/*
 * Builds a unit's replacement decision from the last history stored in its database and keeps it
 * for the report. OpenLastHistory runs each query. DecisionPHM::Create walks the inspections,
 * giving each one its age since the first record, a covariate sum and a band state, and asks the
 * PH model for a decision at the last one. DecisionSW::Create uses only the first and last
 * records' working ages. Both creators reject histories whose ages are negative or run backwards,
 * read the input covariates of the last record, and end with ReadStatus, which derives the current
 * status from the history's events.
 */
#include "corelib/decision/Decision.h"

#include <strings.h>

#include <exception>
#include <limits>
#include <stdexcept>

#include "common/DBField.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/db/Dao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Marks a reading that is missing or empty, and an expected time that does not exist.
constexpr double kInf = std::numeric_limits<double>::infinity();

void ShowError(const std::exception& e) { sys::MessageBox(e.what(), sys::MB_ICONERROR); }

// A history whose working ages are negative or run backwards (in the order
// of date) gives no decision: false after a message naming the unit and
// the history.
bool AgesRunForward(const std::string& ident, int history, const std::vector<double>& ages) {
  for (std::size_t i = 0; i < ages.size(); ++i) {
    // The negated comparison also rejects a NaN age.
    if (!(ages[i] >= 0)) {
      sys::MessageBox(sys::strprintf("Unit %s, history %d: the working age %lg is negative; no decision can be made.",
                                     ident.c_str(), history, ages[i]),
                      sys::MB_ICONWARNING);
      return false;
    }
    // Equal ages pass; 5, 5, 4 fails at the 4.
    if (i > 0 && ages[i] < ages[i - 1]) {
      sys::MessageBox(sys::strprintf("Unit %s, history %d: the working age falls from %lg to %lg; no decision can "
                                     "be made.",
                                     ident.c_str(), history, ages[i - 1], ages[i]),
                      sys::MB_ICONWARNING);
      return false;
    }
  }
  return true;
}

}  // namespace

// The ident is not used. With table LH_Events, filter "HN=3" and order "Date", the query is
// "Select * from LH_Events WHERE HN=3 ORDER BY Date"; a null or empty filter adds no WHERE. A
// missing database throws dao::Error.
std::unique_ptr<dao::Recordset> DecisionDocument::OpenLastHistory(const std::string&, const char* table,
                                                                  const char* filter, const char* order) {
  // The filter is the caller's condition, run as written.
  std::string sql = std::string("Select * from ") + table;
  if (filter && *filter) sql += std::string(" WHERE ") + filter;
  TLDataBase0* db = GetDataBase();
  if (!db) throw dao::Error(dao::kErrObjectInvalid);
  return db->GetDaoDatabase()->OpenRecordset(sql + " ORDER BY " + order);
}

// Copies by assignment, so every member listed there is first default-constructed.
Decision::Decision(const Decision& other) { *this = other; }

Decision& Decision::operator=(const Decision& other) {
  if (this == &other) return *this;
  m_ident = other.m_ident;
  m_historyNumber = other.m_historyNumber;
  m_database = other.m_database;
  m_model = other.m_model;
  m_historyX = other.m_historyX;
  m_historyY = other.m_historyY;
  m_text = other.m_text;
  m_code = other.m_code;
  m_unitAge = other.m_unitAge;
  m_sampleDate = other.m_sampleDate;
  m_historyStarts = other.m_historyStarts;
  m_lastEvent = other.m_lastEvent;
  m_timeRest = other.m_timeRest;
  m_expected = other.m_expected;
  // A deep copy, so each decision owns its own name list; a null list stays null.
  m_inputNames = other.m_inputNames ? std::make_unique<std::vector<std::string>>(*other.m_inputNames) : nullptr;
  m_inputCount = other.m_inputCount;
  m_readings = other.m_readings;
  return *this;
}

// The checks go in order: immediate intervention gives 0, "Replace after" gives the remaining
// time, and an infinite expected time gives no value. Only after these does the flag choose
// between the remaining and the expected time.
std::optional<double> Decision::TimeToReplace(bool remainingTime) const {
  // The text of "Replace after" states the remaining time, with the
  // expected times asked for or not.
  if (m_code == kInterveneImmediately) return 0.0;
  if (m_code == kReplaceAfter) return m_timeRest;
  if (m_expected == kInf) return std::nullopt;
  return remainingTime ? m_timeRest : m_expected;
}

const std::string& Decision::GetInputCovarName(int i) const {
  // Throws also when no names have been read.
  if (!m_inputNames || i < 0 || i >= static_cast<int>(m_inputNames->size()))
    throw std::invalid_argument("input covariate index out of range");
  return (*m_inputNames)[i];
}

// Always leaves a list, empty when there is no database, with m_inputCount equal to its size.
void Decision::ReadInputCovariateNames() {
  if (!m_inputNames) m_inputNames = std::make_unique<std::vector<std::string>>();
  m_inputNames->clear();
  if (m_database) {
    m_database->GetCovariates(m_database->GetDaoDatabase());
    *m_inputNames = m_database->GetCovariateNames();
  }
  m_inputCount = static_cast<std::int32_t>(m_inputNames->size());
}

// Gives one reading per input name, in name order; a missing field, a null value or an empty value
// reads as kInf. When no names were read, there are no readings.
void Decision::ReadInputCovariates(dao::Recordset& rs) {
  m_readings.clear();
  if (!m_inputNames) return;
  for (const std::string& name : *m_inputNames) {
    if (rs.FindField(name) < 0) {
      m_readings.push_back(kInf);
      continue;
    }
    const dao::Variant v = rs.GetFieldValue(name);
    m_readings.push_back(v.IsNull() || v.IsEmpty() ? kInf : DBField(&rs, name));
  }
}

// The status starts as "In operation" and stays so when the query returns no rows. A database
// error shows its message, leaves the status empty and returns false.
bool Decision::ReadStatus(DecisionDocument& document, const char* filter) {
  try {
    const std::unique_ptr<dao::Recordset> rs =
        document.OpenLastHistory(m_ident, "LH_Events", filter, "Date,WorkingAge,HN ASC");
    m_lastEvent = "In operation";
    if (rs->IsEOF()) return true;
    rs->MoveLast();
    // The last row's HN, truncated to a whole number, picks the history; a row matches only when
    // its HN equals it exactly.
    const double hn = static_cast<double>(static_cast<long>(static_cast<double>(DBField(rs.get(), "HN"))));
    // The history's end: an EF, else an ES, among the rows of the last
    // row's history (events compare without regard to case, as the
    // database compares them).
    const int hnField = rs->FindField("HN"), eventField = rs->FindField("Event");
    bool failed = false, suspended = false;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      const dao::Variant h = rs->GetFieldValue(hnField), event = rs->GetFieldValue(eventField);
      if (h.IsNull() || event.IsNull() || !h.IsNumeric() || h.AsDouble() != hn) continue;
      const std::string code = event.AsString();
      failed = failed || strcasecmp(code.c_str(), "EF") == 0;
      suspended = suspended || strcasecmp(code.c_str(), "ES") == 0;
    }
    // A failure wins over a suspension found in the same history.
    if (failed)
      m_lastEvent = "Failed";
    else if (suspended)
      m_lastEvent = "Suspended";
    return true;
  } catch (const std::exception& e) {
    ShowError(e);
    m_lastEvent.clear();
    return false;
  }
}

// Reads the inspections in date order, filling the history with one point per row: x is the
// working age since the first row, and y is the sum of gamma times the covariate value. It then
// asks the PH model for a decision at the last row.
bool DecisionPHM::Create(const std::string& ident, DecisionDocument& document, bool announce, int historyNumber,
                         bool wantTimes, const char* filter, AgeAndState* out) {
  m_database = document.GetDataBase();
  m_ident = ident;
  m_historyX.clear();
  m_historyY.clear();
  m_readings.clear();
  if (!m_database || !document.CreateLastHistoryTables(ident, announce, historyNumber, true)) return false;
  ReadInputCovariateNames();
  m_model = document.GetOptModel();
  OptModelPH* model = dynamic_cast<OptModelPH*>(m_model);
  if (!model || !model->GetStatModel() || !Valid(model)) {
    sys::MessageBox(sys::strprintf("Unit %s: the model has no built decision model.", ident.c_str()),
                    sys::MB_ICONWARNING);
    return false;
  }
  StatModel& stat = *model->GetStatModel();
  // Starts from the model's own index; each covariate's slot is set to its band at every row.
  HyperIndex state = model->GetHyperIndex();
  double age = 0, z = 0;
  try {
    const std::unique_ptr<dao::Recordset> rs =
        document.OpenLastHistory(ident, "LH_Inspections", filter, "Date,WorkingAge,Precedence");
    // Every covariate of the model must have its column: a missing one would
    // read as 0 and give a decision computed from nothing.
    for (int i = 0; i < stat.NCov(); ++i) {
      const std::string& name = stat.Covariates()[i].Name();
      if (rs->FindField(name) < 0) {
        sys::MessageBox(sys::strprintf("Unit %s: covariate '%s' is not a field of LH_Inspections. Possibly\nthe "
                                       "inspections table structure has been modified since the model was built.",
                                       ident.c_str(), name.c_str()),
                        sys::MB_ICONWARNING);
        return false;
      }
    }
    // No rows leaves the readings as one kInf per input name.
    if (rs->IsEOF()) {
      m_readings.assign(m_inputCount, kInf);
      sys::MessageBox(sys::strprintf("Unit %s: its last history has no inspections; no decision can be made.",
                                     ident.c_str()),
                      sys::MB_ICONWARNING);
      return false;
    }
    DBField hn(rs.get(), "HN"), workingAge(rs.get(), "WorkingAge"), date(rs.get(), "Date"), event(rs.get(), "Event");
    std::vector<DBField> covariates;
    for (int i = 0; i < stat.NCov(); ++i) covariates.emplace_back(rs.get(), stat.Covariates()[i].Name());
    // Ages are measured from the first row: with a first age of 100, a row at 250 gets x = 150.
    const double start = workingAge;
    rs->MoveLast();
    // The input readings come from the last row, and the walk then starts again at the first.
    ReadInputCovariates(*rs);
    rs->MoveFirst();
    std::vector<double> ages;
    // Each row overwrites the history number, last event, unit age and sample date, so after the
    // loop they hold the last row's values; the history start comes from the last row whose event
    // is "B".
    for (; !rs->IsEOF(); rs->MoveNext()) {
      ages.push_back(workingAge);
      m_historyNumber = static_cast<std::int32_t>(static_cast<double>(hn));
      m_lastEvent = static_cast<std::string>(event);
      if (m_lastEvent == "B") m_historyStarts = static_cast<std::string>(date);
      m_unitAge = workingAge;
      m_sampleDate = static_cast<std::string>(date);
      age = m_unitAge - start;
      z = 0;
      for (int i = 0; i < stat.NCov(); ++i) {
        Covar& c = stat.Covariates()[i];
        const double v = covariates[i];
        z += c.gamma * v;
        state[i] = static_cast<char>(TransitionModel::FindIx(c.Bands(), v));
      }
      // The caller gets the last row's age and band state.
      if (out) {
        out->first = age;
        out->second.assign(state.GetIndexArray(), state.GetIndexArray() + state.Depth());
      }
      m_historyX.push_back(age);
      m_historyY.push_back(z);
    }
    // On a failed check the history points are cleared, but the last row's other values stay.
    if (!AgesRunForward(ident, m_historyNumber, ages)) {
      m_historyX.clear();
      m_historyY.clear();
      return false;
    }
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
  // The count of whole intervals goes into the model and comes back updated.
  int intervals = m_wholeIntervals;
  m_code = model->ReplacementDecision(age, z, m_timeRest, intervals, m_expected, state, wantTimes);
  m_wholeIntervals = intervals;
  m_text = model->GetSampleDecisionText();
  m_code = model->GetSampleDecisionCode();
  return ReadStatus(document, filter);
}

// The failure cost over the replacement cost, plus 1: a failure cost of 300 and a replacement cost
// of 100 give 4. Without a model the ratio is 0.
double DecisionSW::GetCostRatio() const { return m_model ? m_model->GetFailureCost() / m_model->GetReplCost() + 1 : 0; }
double DecisionSW::GetFailCost() const { return m_model ? m_model->GetFailureCost() : 0; }
double DecisionSW::GetReplCost() const { return m_model ? m_model->GetReplCost() : 0; }

// `readings` selects LH_Inspections with input covariates, or LH_Events without them. The history
// becomes two points at height 1: the start, and the last row's age since the first.
bool DecisionSW::Create(const std::string& ident, DecisionDocument& document, bool announce, int historyNumber,
                        bool readings, const char* filter, AgeAndState* out) {
  m_database = document.GetDataBase();
  m_ident = ident;
  m_historyX.clear();
  m_historyY.clear();
  if (!m_database || !document.CreateLastHistoryTables(ident, announce, historyNumber, readings)) return false;
  m_model = document.GetOptModel();
  OptModelSW* model = dynamic_cast<OptModelSW*>(m_model);
  // No model, a policy of 0 or a model that is not an OptModelSW ends here without a message.
  m_policy = m_model ? m_model->AgeBasedPolicy() : 0;
  if (m_policy == 0 || !model) return false;
  try {
    std::unique_ptr<dao::Recordset> rs;
    if (readings) {
      rs = document.OpenLastHistory(ident, "LH_Inspections", filter, "Date,WorkingAge");
      ReadInputCovariateNames();
    } else {
      m_inputNames.reset();
      // Without readings there are no input names, and the count is -1.
      m_inputCount = -1;
      rs = document.OpenLastHistory(ident, "LH_Events", filter, "Date,WorkingAge");
    }
    if (rs->IsEOF()) {
      if (readings) m_readings.assign(m_inputCount, kInf);
      sys::MessageBox(sys::strprintf("Unit %s: its last history has no records; no decision can be made.",
                                     ident.c_str()),
                      sys::MB_ICONWARNING);
      return false;
    }
    DBField hn(rs.get(), "HN"), workingAge(rs.get(), "WorkingAge"), date(rs.get(), "Date"), event(rs.get(), "Event");
    const double start = workingAge;
    // Only a history whose first row is a "B" event gets a start date.
    if (static_cast<std::string>(event) == "B") m_historyStarts = static_cast<std::string>(date);
    std::vector<double> ages;
    for (; !rs->IsEOF(); rs->MoveNext()) ages.push_back(workingAge);
    rs->MoveLast();
    // The history number checked is the one on the last row.
    if (!AgesRunForward(ident, static_cast<int>(static_cast<double>(hn)), ages)) return false;
    // A first age of 100 and a last age of 400 give the points (0, 1) and (300, 1).
    m_historyX = {0, static_cast<double>(workingAge) - start};
    m_historyY = {1, 1};
    ReadInputCovariates(*rs);
    m_historyNumber = static_cast<std::int32_t>(static_cast<double>(hn));
    m_unitAge = workingAge;
    m_sampleDate = static_cast<std::string>(date);
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
  double age = m_historyX[1], value = m_historyY[1];
  int code = 0;
  // The decision is made at the elapsed age, with the value 1.
  model->ReplacementDecision(age, value, m_timeRest, m_expected, m_text, code);
  m_code = code;
  // Only the age is given back; the state is left as the caller set it.
  if (out) out->first = m_historyX[1];
  return ReadStatus(document, filter);
}
