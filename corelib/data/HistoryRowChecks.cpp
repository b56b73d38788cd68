#include "corelib/data/HistoryRowChecks.h"

#include <cmath>
#include <memory>
#include <optional>

#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/sys/Format.h"

namespace {

// At most this many problems are listed; the rest are counted.
constexpr int kListed = 10;

std::string Number(double x) { return sys::strprintf("%lg", x); }

// "Unit U1, history 2, 1/15/2000", or "before its first history" for the
// rows before a unit's first B.
std::string Place(const std::string& unit, double hn, const dao::Variant& date) {
  const std::string history =
      hn > 0 ? sys::strprintf("history %d", static_cast<int>(hn)) : std::string("before its first history");
  return "Unit " + unit + ", " + history + ", " + date.AsString();
}

// The number in `value`; none when it is Null (a missing value); NaN when
// it is no number at all.
std::optional<double> NumberIn(const dao::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return std::nullopt;
  if (!value.IsNumeric()) return std::nan("");
  return value.AsDouble();
}

bool Usable(double x) { return std::isfinite(x) && std::fabs(x) <= kLargestReading; }

}  // namespace

bool IsTextInNumberColumn(const dao::Variant& value) { return value.GetType() == dao::Variant::vtString; }

std::string QuotedText(const std::string& text) {
  constexpr std::size_t kShown = 40;
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < kShown; ++characters) {
    ++end;
    // The continuation bytes of a UTF-8 character go with it.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return "\"" + text.substr(0, end) + (end < text.size() ? "...\"" : "\"");
}

std::string NonDateEventsMessage(dao::Database& db, const std::string& source, const char* filter, bool* missing) {
  std::string select = "SELECT Ident, WorkingAge, Event, Date FROM " + dao::BracketName(source);
  if (filter != nullptr && *filter) select += std::string(" WHERE ") + filter;
  ListedLines problems;
  const std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(select, dao::dbOpenSnapshot);
  if (missing) *missing = false;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    bool date = false, known = true;
    try {
      const dao::Variant value = rs->GetFieldValue(3);
      date = value.IsNull() || value.GetType() == dao::Variant::vtDate || value.IsNumeric();
      known = !value.IsNull();
    } catch (const dao::Exception&) {
      // A value that the database cannot read as a date.
    }
    if (missing && !*missing)
      *missing = !known || rs->GetFieldValue(0).IsNull() || rs->GetFieldValue(1).IsNull() ||
                 rs->GetFieldValue(2).IsNull();
    if (date) continue;
    problems.Add(sys::strprintf("Unit %s, WorkingAge %s, Event %s", rs->GetFieldValue(0).AsString().c_str(),
                                rs->GetFieldValue(1).AsString().c_str(), rs->GetFieldValue(2).AsString().c_str()));
  }
  return problems.Text("In Events table, Date can't be anything but a date. These rows have something else:");
}

std::string UnusableRowsMessage(dao::Database& db, const std::string& table, const std::vector<std::string>& covariates,
                                bool inspections) {
  std::string select = "SELECT Ident, HN, Date, WorkingAge, Event";
  for (const std::string& name : covariates) select += ", " + dao::BracketName(name);
  // Rows of one place come in the order of their readings, so that what
  // is reported does not depend on how they were entered.
  select += " FROM " + dao::BracketName(table) + " ORDER BY Ident, HN, Date, WorkingAge, Precedence";
  for (const std::string& name : covariates) select += ", " + dao::BracketName(name);
  const std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(select, dao::dbOpenSnapshot);
  const int first = 5;  // the first covariate's column

  UnusableRows rows(covariates, inspections);
  std::vector<dao::Variant> readings(covariates.size());
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string unit = rs->GetFieldValue(0).AsString();
    const double hn = rs->GetFieldValue(1).AsDouble();
    for (std::size_t j = 0; j < covariates.size(); ++j) readings[j] = rs->GetFieldValue(first + static_cast<int>(j));
    rows.Add(unit, hn, rs->GetFieldValue(2), rs->GetFieldValue(3), rs->GetFieldValue(4).AsString(), readings.data());
  }
  return rows.Message(table);
}

void ListedLines::Add(const std::string& line) {
  if (m_count++ < kListed) m_text += line + "\n";
}

std::string ListedLines::Text(const std::string& heading) const {
  if (m_count == 0) return {};
  std::string text = heading + "\n" + m_text;
  if (m_count > kListed) text += sys::strprintf("... and %d more.\n", m_count - kListed);
  return text;
}

UnusableRows::UnusableRows(const std::vector<std::string>& covariates, bool inspections)
    : m_covariates(covariates), m_inspections(inspections) {}

void UnusableRows::Add(const std::string& unit, double hn, const dao::Variant& date, const dao::Variant& workingAge,
                       const std::string& event, const dao::Variant* readings) {
  const std::optional<double> age = NumberIn(workingAge);
  m_readings.clear();
  for (std::size_t j = 0; j < m_covariates.size(); ++j) m_readings.push_back(NumberIn(readings[j]));

  // Named only for a row that is reported.
  const auto place = [&] { return Place(unit, hn, date); };
  // Units are told apart as the database orders them and the builds
  // number them: without regard to case.
  const bool sameHistory = m_started && SameText(unit, m_previousUnit) && hn == m_previousHn;
  // Ages are compared from the history's B on: rows before it (of the day
  // of a later B, say) are no part of it.
  const bool begins = event == "B" || event == "b";
  const bool inspection = event == "*";
  m_begun = begins || (sameHistory && m_begun);
  if (IsTextInNumberColumn(workingAge)) {
    m_unusable.Add(place() + ": the working age " + QuotedText(workingAge.GetString()) + " is not a number.");
  } else if (!age) {
    m_unusable.Add(place() + ": the working age is missing.");
  } else if (!std::isfinite(*age)) {
    m_unusable.Add(place() + ": the working age " + Number(*age) + " is not a usable number.");
  } else if (*age < 0) {
    m_unusable.Add(place() + ": the working age " + Number(*age) + " is negative.");
  } else if (m_begun && !begins && hn > 0 && *age < m_previousAge) {
    m_unusable.Add(place() + ": the working age falls from " + Number(m_previousAge) + " to " + Number(*age) + ".");
  }
  for (std::size_t j = 0; j < m_readings.size(); ++j) {
    if (IsTextInNumberColumn(readings[j]))
      m_unusable.Add(place() + ": the reading " + QuotedText(readings[j].GetString()) + " of " + m_covariates[j] +
                     " is not a number.");
    else if (m_readings[j] && !Usable(*m_readings[j]))
      m_unusable.Add(place() + ": the reading " + Number(*m_readings[j]) + " of " + m_covariates[j] +
                     " is not a usable number.");
  }

  if (m_inspections && inspection && m_previousInspection && sameHistory && age && *age == m_previousAge &&
      date == m_previousDate) {
    std::string differing;
    for (std::size_t j = 0; j < m_readings.size(); ++j)
      if (m_readings[j] && m_previousReadings[j] && *m_readings[j] != *m_previousReadings[j])
        differing += sys::strprintf("%s%s %s and %s", differing.empty() ? "" : ", ", m_covariates[j].c_str(),
                                    Number(*m_previousReadings[j]).c_str(), Number(*m_readings[j]).c_str());
    if (!differing.empty())
      m_conflicting.Add("Unit " + unit + ", " + date.AsString() + ", WorkingAge " + Number(*age) + ": " + differing);
  }

  m_started = true;
  if (!sameHistory) m_previousUnit = unit;
  m_previousHn = hn;
  if (age && std::isfinite(*age)) m_previousAge = *age;
  m_previousDate = date;
  std::swap(m_previousReadings, m_readings);
  m_previousInspection = inspection;
}

std::string UnusableRows::Message(const std::string& table) const {
  // A staging table ("_C_Inspections_") is named as the table it becomes.
  const std::size_t from = table.find_first_not_of('_'), to = table.find_last_not_of('_');
  const std::string name = from == std::string::npos ? table : table.substr(from, to - from + 1);
  std::string text = m_unusable.Text("The table " + name + " can't be built from these rows:");
  if (text.empty())
    text = m_conflicting.Text("The table " + name +
                              " can't be built: inspections of one unit on the same date and working age have "
                              "different readings:");
  else
    text += m_conflicting.Text("\nInspections of one unit on the same date and working age have different readings:");
  return text;
}
