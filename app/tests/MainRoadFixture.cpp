#include "MainRoadFixture.h"

#include <cmath>
#include <cstdint>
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

std::string Fixture::Sql() const {
  std::ostringstream sql;
  sql.precision(17);
  sql << "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
         "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
         "INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES ('Fe', "
         "'ppm');"
         "INSERT INTO CovariatesOnEvent VALUES ('B', 0, 100000, 0);";
  // Working age runs on over a unit's histories; a day of work is a day
  // of the calendar from 1 January 2000.
  std::string unit;
  double start = 0;
  for (const History& h : histories) {
    if (h.unit != unit) {
      unit = h.unit;
      start = 0;
    }
    const auto row = [&](const char* table, double age) {
      sql << "INSERT INTO " << table << " VALUES ('" << h.unit << "', " << 36526 + start + age << ", " << start + age
          << ", ";
    };
    row("Events", 0);
    sql << "'B');";
    for (std::size_t i = 1; i + 1 < h.readings.size(); ++i) {
      row("Inspections", h.readings[i].age);
      sql << h.readings[i].fe << ");";
    }
    const Reading& last = h.readings.back();
    if (h.running) {
      row("Inspections", last.age);
      sql << last.fe << ");";
    } else {
      row("Events", last.age);
      sql << (h.failed ? "'EF');" : "'ES');");
    }
    start += last.age + 1;
  }
  return sql.str();
}

}  // namespace mainroad
