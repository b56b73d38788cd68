#include "MainRoadFixture.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace mainroad {

namespace {

// A uniform number in (0, 1) from a 64-bit linear congruential generator
// (Knuth's MMIX constants), the same on every platform.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : m_state(seed) {}
  double operator()() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (static_cast<double>(m_state >> 11) + 0.5) / 9007199254740992.0;
  }

 private:
  std::uint64_t m_state;
};

// One history: Fe moves at an inspection, up by 1 with probability 0.4
// and down by 1 (not below 0) with probability 0.3; the
// hazard holds the value last read.  With `open` the history is still
// running at the unit's last inspection; otherwise it ends by a failure or
// by a suspension at a planned age, whichever comes first.
History Draw(const TrueModel& m, double interval, bool open, Uniform& u, const std::string& unit) {
  History h;
  h.unit = unit;
  h.running = open;
  h.readings.push_back({0, 0});
  // A running history is seen only while it runs.
  const double target = open ? 1e300 : -std::log(u());  // cumulative hazard at failure
  const double planned = open ? 1e300 : 70 + 110 * u();
  const double openEnd = open ? interval * (1 + std::floor(4 * u())) : 1e300;
  double cumulative = 0, s = 0, z = 0;
  for (;;) {
    const double t = s + interval;
    const double scale = std::exp(m.gamma * z);
    const double step = scale * (std::pow(t / m.eta, m.beta) - std::pow(s / m.eta, m.beta));
    double failure = 1e300;
    if (cumulative + step >= target)
      failure = m.eta * std::pow(std::pow(s / m.eta, m.beta) + (target - cumulative) / scale, 1 / m.beta);
    if (planned < failure && planned <= t) {
      h.readings.push_back({planned, z});
      return h;
    }
    if (failure <= t) {
      h.readings.push_back({failure, z});
      h.failed = true;
      return h;
    }
    cumulative += step;
    s = t;
    const double move = u();
    if (move < 0.4)
      z += 1;
    else if (move > 0.7 && z > 0)
      z -= 1;
    h.readings.push_back({t, z});
    if (t >= openEnd) return h;
  }
}

}  // namespace

Fixture MakeFixture(int units, int perUnit) {
  Fixture f;
  Uniform u(20261215);
  for (int i = 0; i < units; ++i)
    for (int k = 0; k < perUnit; ++k)
      f.histories.push_back(Draw(f.truth, f.inspectionInterval, k == perUnit - 1, u, "P" + std::to_string(i + 1)));
  return f;
}

namespace {

// A row of Events (with its code) or of Inspections (with its reading).
struct Row {
  std::string unit;
  double date = 0;  // days since 30 December 1899
  double age = 0;
  const char* event = nullptr;
  double fe = 0;
};

// The rows of the histories.  Working age runs on over a unit's histories;
// a day of work is a day of the calendar from 1 January 2000.
std::vector<Row> Rows(const std::vector<History>& histories) {
  std::vector<Row> rows;
  std::string unit;
  double start = 0;
  for (const History& h : histories) {
    if (h.unit != unit) {
      unit = h.unit;
      start = 0;
    }
    const auto row = [&](double age) { return Row{h.unit, 36526 + start + age, start + age}; };
    rows.push_back(row(0));
    rows.back().event = "B";
    for (std::size_t i = 1; i + 1 < h.readings.size(); ++i) {
      rows.push_back(row(h.readings[i].age));
      rows.back().fe = h.readings[i].fe;
    }
    const Reading& last = h.readings.back();
    rows.push_back(row(last.age));
    if (h.running)
      rows.back().fe = last.fe;
    else
      rows.back().event = h.failed ? "EF" : "ES";
    start += last.age + 1;
  }
  return rows;
}

// A date as the CSV files give it: "yyyy-mm-dd hh:mm:ss".
std::string DateText(double date) {
  const long long seconds = std::llround(date * 86400);
  // Days since 1 March 0000 (of the proleptic calendar), then its civil date.
  const long long days = seconds / 86400 + 693899;
  const long long era = days / 146097, dayOfEra = days % 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2);
  const long long second = seconds % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, second / 3600,
                second / 60 % 60, second % 60);
  return text;
}

}  // namespace

std::string Fixture::Sql() const {
  std::ostringstream sql;
  sql.precision(17);
  sql << "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
         "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
         "INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES ('Fe', "
         "'ppm');"
         "INSERT INTO CovariatesOnEvent VALUES ('B', 0, 100000, 0);";
  for (const Row& r : Rows(histories)) {
    sql << "INSERT INTO " << (r.event ? "Events" : "Inspections") << " VALUES ('" << r.unit << "', " << r.date << ", "
        << r.age << ", ";
    if (r.event)
      sql << "'" << r.event << "');";
    else
      sql << r.fe << ");";
  }
  return sql.str();
}

void Fixture::WriteCsvFiles(const std::string& folder, const std::string& covariate,
                            const std::string& warnLimit) const {
  std::ofstream events(folder + "/events.csv"), readings(folder + "/readings.csv");
  events.precision(17);
  readings.precision(17);
  events << "Ident,Date,WorkingAge,Event\n";
  readings << "Ident,Date,WorkingAge," << covariate << "\n";
  for (const Row& r : Rows(histories)) {
    std::ofstream& file = r.event ? events : readings;
    file << r.unit << "," << DateText(r.date) << "," << r.age << ",";
    if (r.event)
      events << r.event << "\n";
    else
      readings << r.fe << "\n";
  }
  std::ofstream(folder + "/covariates-on-event.csv") << "Event,StartingDate,EndingDate," << covariate
                                                     << "\nB,1990-01-01,2100-01-01,0\n";
  std::ofstream(folder + "/events-description.csv")
      << "EventName,Precedence,Description\nB,1,Beginning of a history\nEF,3,End by failure\n"
         "ES,3,End by suspension\n";
  std::ofstream(folder + "/var-description.csv")
      << "VariableName,Comment,MeasureUnit,WarnLimit1\n" << covariate << ",Oil analysis,ppm," << warnLimit << "\n";
}

}  // namespace mainroad
