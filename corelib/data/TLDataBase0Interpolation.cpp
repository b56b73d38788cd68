// Covariate values of the model input inspection tables completed before
// estimation: the end event of each history takes the values of the last
// inspection before it; for the interpolated models every event that
// advances the working age gets an inspection row, and every missing value
// is interpolated, carried forward, replaced by the covariate's mean or,
// at the start of a history, by its beginning value.

#include "TLDataBase0.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr double kMissing = std::numeric_limits<double>::infinity();
bool IsMissing(double x) { return x == kMissing; }

std::string SortedSelect(const std::string& table) {
  return "SELECT * FROM " + dao::BracketName(table) + " ORDER BY Ident,Date,WorkingAge,HN,Precedence";
}

bool IsLastHistoryTable(const std::string& table) {
  return SameText(table, "LH_Inspections") || SameText(table, "_LH_Inspections_");
}

bool IsEndOrInspection(const std::string& event) {
  return event == "*" || SameText(event, "EF") || SameText(event, "ES") || SameText(event, "*ES");
}

// Count, mean and standard deviation of a series of numbers.
struct Moments {
  double count = 0, sum = 0, squares = 0;
  void Add(double x) {
    count += 1;
    sum += x;
    squares += x * x;
  }
  double Mean() const { return count > 0 ? sum / count : 0; }
  // sqrt(max(0, E[x^2] - E[x]^2))
  double StdDev() const {
    if (count == 0) return 0;
    const double mean = Mean();
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
  }
};

// One row of a history as the interpolation sees it.
struct Row {
  dao::Variant bookmark;
  double workingAge = 0;
  std::string event;
  std::vector<double> values;
  std::vector<bool> changed;
};

// The interpolation of one table: the gap and covariate statistics and
// the beginning values.
class Interpolation {
 public:
  Interpolation(std::vector<double> defaults, std::vector<double> means, double meanGap, double gapStdDev)
      : m_defaults(std::move(defaults)), m_means(std::move(means)), m_reach(meanGap + 2 * gapStdDev) {}

  // Fills the missing values of one history (its first row starts it).
  void Fill(std::vector<Row>& rows) const {
    for (std::size_t j = 0; j < m_defaults.size(); ++j) FillCovariate(rows, j);
  }

 private:
  // A reading carried forward over a gap no longer than the usual one;
  // over a longer gap the covariate's mean.
  double Carried(double last, double lastAge, double age, std::size_t j) const {
    return m_reach >= age - lastAge ? last : m_means[j];
  }

  void FillCovariate(std::vector<Row>& rows, std::size_t j) const {
    double last = 0, lastAge = 0, next = kMissing, nextAge = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& row = rows[i];
      const double value = row.values[j];
      if (!IsMissing(value)) {
        lastAge = row.workingAge;
        if (i == 0 || row.event == "*") last = value;
        next = kMissing;
        continue;
      }
      if (i == 0) {
        last = m_defaults[j];
        lastAge = row.workingAge;
        next = kMissing;
        Set(row, j, last);
        continue;
      }
      if (row.event != "*") {
        next = Carried(last, lastAge, row.workingAge, j);
        nextAge = row.workingAge;
      } else if (IsMissing(next)) {
        LookAhead(rows, i, j, last, lastAge, next, nextAge);
      }
      // (1 - r) * last + r * next,  r = (age - lastAge) / (nextAge - lastAge)
      const double r = lastAge < nextAge ? (row.workingAge - lastAge) / (nextAge - lastAge) : 0.5;
      Set(row, j, (1 - r) * last + r * next);
    }
  }

  // The next reading after row i: the next inspection's (or "*ES" row's)
  // reading, or at the next other row the last reading carried or the mean.
  void LookAhead(const std::vector<Row>& rows, std::size_t i, std::size_t j, double last, double lastAge,
                 double& next, double& nextAge) const {
    double age = rows[i].workingAge;
    for (std::size_t k = i + 1; k < rows.size(); ++k) {
      age = rows[k].workingAge;
      if (rows[k].event == "*" || SameText(rows[k].event, "*ES")) {
        if (IsMissing(rows[k].values[j])) continue;
        next = rows[k].values[j];
        nextAge = age;
        return;
      }
      break;
    }
    next = Carried(last, lastAge, age, j);
    nextAge = age;
  }

  static void Set(Row& row, std::size_t j, double value) {
    row.values[j] = value;
    row.changed[j] = true;
  }

  std::vector<double> m_defaults, m_means;
  double m_reach;
};

// The bound columns of an inspection table.
struct InspectionFields {
  DBField ident, workingAge, event, hn, precedence, date;
  std::vector<DBField> covariates;

  InspectionFields(dao::Recordset* rs, const std::vector<std::string>& names, bool returnNull) {
    ident.Define(rs, "Ident");
    workingAge.Define(rs, "WorkingAge");
    event.Define(rs, "Event");
    hn.Define(rs, "HN");
    precedence.Define(rs, "Precedence");
    date.Define(rs, "Date");
    for (const std::string& name : names) covariates.emplace_back(rs, name, returnNull);
  }
};

// Whether the current row begins a history after a row of unit `ident`
// and history `hn`.
bool StartsHistory(InspectionFields& f, const std::string& ident, double hn) {
  return static_cast<double>(f.hn) != hn || SameText(static_cast<std::string>(f.event), "B") ||
         !SameText(static_cast<std::string>(f.ident), ident);
}

// The statistics pass: positive gaps between rows of a history, and the
// readings of each covariate.
void GatherStatistics(dao::Recordset& rs, InspectionFields& f, Moments& gaps, std::vector<Moments>& covariates) {
  bool afterEnd = true;
  double previousAge = 0;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const std::string event = f.event;
    const double age = f.workingAge;
    const bool sm = SameText(event, "SM");
    if (!(afterEnd && sm)) {
      if ((!afterEnd || sm) && age > previousAge) gaps.Add(age - previousAge);
      afterEnd = SameText(event, "EF") || SameText(event, "ES");
    }
    previousAge = age;
    for (std::size_t j = 0; j < f.covariates.size(); ++j) {
      const double value = f.covariates[j];
      if (!IsMissing(value)) covariates[j].Add(value);
    }
  }
}

// Adds an inspection row (Event *, Precedence -100) at every event that
// advances the working age within its history.
void AddEventInspections(dao::Database& db, const std::string& table, dao::Recordset& rs, InspectionFields& f) {
  struct Added {
    std::string ident;
    dao::Variant date;
    double workingAge, hn;
  };
  std::vector<Added> added;
  rs.MoveFirst();
  std::string ident = f.ident;
  double hn = f.hn, age = f.workingAge;
  for (rs.MoveNext(); !rs.IsEOF(); rs.MoveNext()) {
    const std::string event = f.event;
    const double rowAge = f.workingAge;
    if (!StartsHistory(f, ident, hn) && !IsEndOrInspection(event) && rowAge > age)
      added.push_back({f.ident, rs.GetFieldValue(f.date.Index()), rowAge, f.hn});
    ident = static_cast<std::string>(f.ident);
    hn = f.hn;
    age = rowAge;
  }
  auto out = db.OpenRecordset(table, dao::dbOpenTable);
  InspectionFields o(out.get(), {}, true);
  for (const Added& a : added) {
    out->AddNew();
    o.ident = a.ident;
    out->SetFieldValue(o.date.Index(), a.date);
    o.workingAge = a.workingAge;
    o.event = "*";
    o.hn = a.hn;
    o.precedence = -100;
    out->Update();
  }
}

void WriteHistory(dao::Recordset& rs, InspectionFields& f, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    bool any = false;
    for (bool c : row.changed) any = any || c;
    if (!any) continue;
    rs.SetBookmark(row.bookmark);
    rs.Edit();
    for (std::size_t j = 0; j < row.values.size(); ++j)
      if (row.changed[j]) f.covariates[j] = row.values[j];
    rs.Update();
  }
}

// The interpolation pass: history by history, read, filled, written back.
void InterpolateHistories(dao::Recordset& rs, InspectionFields& f, const Interpolation& interpolation) {
  const std::size_t n = f.covariates.size();
  std::vector<Row> history;
  std::string ident;
  double hn = 0;
  auto flush = [&] {
    if (history.empty()) return;
    interpolation.Fill(history);
    WriteHistory(rs, f, history);
    history.clear();
  };
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    if (history.empty() || StartsHistory(f, ident, hn)) {
      const dao::Variant here = rs.GetBookmark();
      flush();
      rs.SetBookmark(here);
    }
    ident = static_cast<std::string>(f.ident);
    hn = f.hn;
    Row row{rs.GetBookmark(), f.workingAge, f.event, std::vector<double>(n), std::vector<bool>(n, false)};
    for (std::size_t j = 0; j < n; ++j) row.values[j] = f.covariates[j];
    history.push_back(std::move(row));
  }
  flush();
}

}  // namespace

bool TLDataBase0::AssignValuesToEndOfHistory(const std::string& table, unsigned char modelType) {
  try {
    std::vector<std::string> names;
    GetCovariates(names, 2);
    auto rs = GetDaoDatabase()->OpenRecordset(SortedSelect(table), dao::dbOpenDynaset);
    DBField event(rs.get(), "Event"), workingAge(rs.get(), "WorkingAge"), precedence(rs.get(), "Precedence");
    std::vector<DBField> covariates;
    for (const std::string& name : names) covariates.emplace_back(rs.get(), name, modelType != kPHMComplete);
    return AssignValuesToEndOfHistory(*rs, event, workingAge, precedence, covariates, modelType);
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
}

bool TLDataBase0::AssignValuesToEndOfHistory(dao::Recordset& rs, DBField& event, DBField& workingAge,
                                             DBField& precedence, std::span<DBField> covariates,
                                             unsigned char modelType) {
  if (rs.IsBOF() && rs.IsEOF()) return true;
  // The rows are read in one forward pass, each row for what the walk
  // below takes of it; only the rows that change are visited again.
  struct Row {
    bool closes = false;     // ES, EF, or *ES of a precedence other than 0
    bool inspection = false;
    bool begins = false;
    bool end = false;        // ES, EF or *ES as stored, without regard to case
    double age = 0;          // of an inspection, a beginning or an end row
    std::size_t at = 0;      // its first value (an inspection or a beginning) or its bookmark (an end row)
  };
  std::vector<Row> rows;
  std::vector<double> values;
  std::vector<dao::Variant> bookmarks;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    Row row;
    const std::string e = event;
    const dao::Variant stored = rs.GetFieldValue(event.Index());
    if (!stored.IsNull() && !stored.IsEmpty()) {
      const std::string code = stored.AsString();
      row.end = SameText(code, "ES") || SameText(code, "EF") || SameText(code, "*ES");
    }
    row.closes = e == "ES" || e == "EF" || (e == "*ES" && static_cast<int>(static_cast<double>(precedence)) != 0);
    row.inspection = e == "*";
    row.begins = SameText(e, "B");
    if (row.inspection || row.begins || row.end) row.age = workingAge;
    if (row.inspection || row.begins) {
      row.at = values.size();
      for (DBField& covariate : covariates) values.push_back(covariate);
    } else if (row.end) {
      row.at = bookmarks.size();
      bookmarks.push_back(rs.GetBookmark());
    }
    rows.push_back(row);
  }
  // Walking back from the last row: each history's end row takes the values
  // of the last inspection before it, or of its beginning when it has none.
  bool seekingEnd = true;
  for (std::size_t i = rows.size(); i-- > 0;) {
    const Row& row = rows[i];
    if (seekingEnd) {
      seekingEnd = !row.closes;
      continue;
    }
    if (!row.inspection && !row.begins) continue;
    // The first end row after it.
    std::size_t next = i + 1;
    while (next < rows.size() && !rows[next].end) ++next;
    if (next < rows.size()) {
      const Row& end = rows[next];
      const bool sameAge = end.age == row.age;
      const auto assign = [&](const auto& value) {
        rs.SetBookmark(bookmarks[end.at]);
        rs.Edit();
        for (std::size_t j = 0; j < covariates.size(); ++j) covariates[j] = value(row.at + j);
        rs.Update();
      };
      if (row.inspection) {
        if (modelType < kPHMComplete || modelType > kPHMMarginal) {
          sys::MessageBox("Unknown model type found.(5)");
          return false;
        }
        assign([&](std::size_t k) { return modelType == kPHMComplete || sameAge ? values[k] : kMissing; });
      } else if (modelType == kPHMComplete) {
        // A history without inspections ends with the values it began with,
        // the last ones known.
        assign([&](std::size_t k) { return values[k]; });
      } else if (!sameAge) {
        assign([](std::size_t) { return kMissing; });
      }
    }
    seekingEnd = true;
  }
  return true;
}

void TLDataBase0::InterplateCInspectionsTable(const std::string& table, const BeginningValues& defaults,
                                              const std::vector<std::string>& covariates, unsigned char modelType) {
  if (covariates.empty()) return;
  dao::Database& db = *GetDaoDatabase();
  try {
    auto rs = db.OpenRecordset(SortedSelect(table), dao::dbOpenDynaset);
    if (rs->IsEOF()) return;
    InspectionFields f(rs.get(), covariates, true);
    AssignValuesToEndOfHistory(*rs, f.event, f.workingAge, f.precedence, f.covariates, modelType);

    Moments gaps;
    std::vector<Moments> readings(covariates.size());
    GatherStatistics(*rs, f, gaps, readings);
    const bool lastHistory = IsLastHistoryTable(table);
    if (gaps.count == 0) {
      if (!lastHistory) sys::MessageBox("All inspection intervals have duration = 0 (2)", sys::MB_OK | sys::MB_ICONERROR);
      return;
    }
    std::vector<double> means, starts;
    std::string constant;
    for (std::size_t j = 0; j < covariates.size(); ++j) {
      means.push_back(readings[j].Mean());
      if (readings[j].StdDev() == 0) constant += covariates[j] + "\n";
      const auto start = defaults.find(covariates[j]);
      starts.push_back(start == defaults.end() ? 0.0 : start->second);
    }
    if (!constant.empty() && !lastHistory)
      sys::MessageBox("The following covariate(s) have constant value:  \n" + constant +
                          "Check inspections table.These covariate(s)\ncannot be selected to build PH model.",
                      sys::MB_OK | sys::MB_ICONERROR);

    AddEventInspections(db, table, *rs, f);
    rs = db.OpenRecordset(SortedSelect(table), dao::dbOpenDynaset);
    InspectionFields g(rs.get(), covariates, true);
    InterpolateHistories(*rs, g, Interpolation(starts, means, gaps.Mean(), gaps.StdDev()));
  } catch (const dao::Exception& e) {
    ReportError(e);
  }
}
