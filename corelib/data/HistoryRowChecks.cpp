#include "corelib/data/HistoryRowChecks.h"

#include <cmath>
#include <memory>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/sys/Format.h"

namespace {

// At most this many problems are listed; the rest are counted.
constexpr int kListed = 10;

// Collects the lines of a message, the first ones listed.
class Problems {
 public:
  void Add(const std::string& line) {
    if (m_count++ < kListed) m_text += line + "\n";
  }
  std::string Text(const std::string& heading) const {
    if (m_count == 0) return {};
    std::string text = heading + "\n" + m_text;
    if (m_count > kListed) text += sys::strprintf("... and %d more.\n", m_count - kListed);
    return text;
  }

 private:
  std::string m_text;
  int m_count = 0;
};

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

std::string NonDateEventsMessage(dao::Database& db, const std::string& source, const char* filter) {
  std::string select = "SELECT Ident, WorkingAge, Event, Date FROM " + dao::BracketName(source);
  if (filter != nullptr && *filter) select += std::string(" WHERE ") + filter;
  Problems problems;
  const std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(select, dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    bool date = false;
    try {
      const dao::Variant value = rs->GetFieldValue("Date");
      date = value.IsNull() || value.GetType() == dao::Variant::vtDate || value.IsNumeric();
    } catch (const dao::Exception&) {
      // A value that the database cannot read as a date.
    }
    if (date) continue;
    problems.Add(sys::strprintf("Unit %s, WorkingAge %s, Event %s", rs->GetFieldValue("Ident").AsString().c_str(),
                                rs->GetFieldValue("WorkingAge").AsString().c_str(),
                                rs->GetFieldValue("Event").AsString().c_str()));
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

  Problems unusable, conflicting;
  std::string previousUnit;
  double previousHn = -1, previousAge = 0;
  dao::Variant previousDate;
  std::vector<std::optional<double>> previousReadings;
  bool previousInspection = false, started = false, begun = false;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string unit = rs->GetFieldValue(0).AsString();
    const double hn = rs->GetFieldValue(1).AsDouble();
    const dao::Variant date = rs->GetFieldValue(2);
    const std::optional<double> age = NumberIn(rs->GetFieldValue(3));

    std::vector<std::optional<double>> readings;
    for (std::size_t j = 0; j < covariates.size(); ++j)
      readings.push_back(NumberIn(rs->GetFieldValue(first + static_cast<int>(j))));

    // Named only for a row that is reported.
    const auto place = [&] { return Place(unit, hn, date); };
    const bool sameHistory = started && unit == previousUnit && hn == previousHn;
    // Ages are compared from the history's B on: rows before it (of the day
    // of a later B, say) are no part of it.
    const std::string event = rs->GetFieldValue(4).AsString();
    const bool begins = event == "B" || event == "b";
    const bool inspection = event == "*";
    begun = begins || (sameHistory && begun);
    if (age && !std::isfinite(*age)) {
      unusable.Add(place() + ": the working age " + Number(*age) + " is not a usable number.");
    } else if (age && *age < 0) {
      unusable.Add(place() + ": the working age " + Number(*age) + " is negative.");
    } else if (age && begun && !begins && hn > 0 && *age < previousAge) {
      unusable.Add(place() + ": the working age falls from " + Number(previousAge) + " to " + Number(*age) + ".");
    }
    for (std::size_t j = 0; j < readings.size(); ++j)
      if (readings[j] && !Usable(*readings[j]))
        unusable.Add(place() + ": the reading " + Number(*readings[j]) + " of " + covariates[j] +
                     " is not a usable number.");

    if (inspections && inspection && previousInspection && sameHistory && age && *age == previousAge &&
        date == previousDate) {
      std::string differing;
      for (std::size_t j = 0; j < readings.size(); ++j)
        if (readings[j] && previousReadings[j] && *readings[j] != *previousReadings[j])
          differing += sys::strprintf("%s%s %s and %s", differing.empty() ? "" : ", ", covariates[j].c_str(),
                                      Number(*previousReadings[j]).c_str(), Number(*readings[j]).c_str());
      if (!differing.empty()) conflicting.Add("Unit " + unit + ", " + date.AsString() + ", WorkingAge " +
                                              Number(*age) + ": " + differing);
    }

    started = true;
    previousUnit = unit;
    previousHn = hn;
    if (age && std::isfinite(*age)) previousAge = *age;
    previousDate = date;
    previousReadings = std::move(readings);
    previousInspection = inspection;
  }
  // A staging table ("_C_Inspections_") is named as the table it becomes.
  const std::size_t from = table.find_first_not_of('_'), to = table.find_last_not_of('_');
  const std::string name = from == std::string::npos ? table : table.substr(from, to - from + 1);
  std::string text = unusable.Text("The table " + name + " can't be built from these rows:");
  if (text.empty())
    text = conflicting.Text("The table " + name +
                            " can't be built: inspections of one unit on the same date and working age have "
                            "different readings:");
  else
    text += conflicting.Text("\nInspections of one unit on the same date and working age have different readings:");
  return text;
}
