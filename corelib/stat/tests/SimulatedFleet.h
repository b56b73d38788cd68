#pragma once
// A simulated fleet for the incomplete-data estimation: one covariate that
// moves between two bands as a Markov chain, failures by the Weibull
// proportional-hazards model of its band, inspections that lose readings;
// as the model input table, as the data working table and as the events
// and inspections of a modelling database.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "WorkingTable.h"
#include "corelib/data/tests/ScriptedInTable.h"
#include "platform/sys/Format.h"

namespace fleet_testing {

inline constexpr double kNotRead = std::numeric_limits<double>::infinity();

// A fleet whose one covariate moves between band 0 (reading 5) and band 1
// (reading 15) as a Markov chain with rates up and down, and which fails by
// the Weibull proportional-hazards model of its band.  Each history starts
// read in band 0, is inspected every 10 time units (the reading lost with
// probability 0.3) and is censored uniformly on (30, 150).
struct Fleet {
  std::vector<InRecord> input;  // the model input table
  std::vector<Rec> data;        // the data working table
};

inline Fleet Simulate(int histories, const std::vector<double>& theta  /* eta, beta, gamma */, double up, double down, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  const auto uniform = [&] { return ((engine() >> 11) + 0.5) * 0x1.0p-53; };
  const double eta = theta[0], beta = theta[1], gamma = theta[2];
  const double reading[] = {5, 15};
  const auto power = [&](double t) { return std::pow(t / eta, beta); };
  Fleet fleet;
  const auto add = [&](const char* type, double age, double value) {
    fleet.input.push_back({type, age, {value}});
    fleet.data.push_back({std::string(type) == "F" ? 100.0 : std::string(type) == "S" ? 1.0 : 0.0, age, {value}});
  };
  for (int h = 0; h < histories; ++h) {
    int band = 0;
    double t = 0, H = 0, inspection = 10;
    const double target = -std::log(uniform()), censor = 30 + 120 * uniform();
    double jump = -std::log(uniform()) / up;
    add("I", 0, reading[0]);
    for (;;) {
      const double risk = std::exp(gamma * reading[band]);
      const double failure = eta * std::pow(power(t) + (target - H) / risk, 1 / beta);
      const double next = std::min({jump, inspection, failure, censor});
      H += risk * (power(next) - power(t));
      t = next;
      const double value = uniform() < 0.3 ? kNotRead : reading[band];
      if (next == failure) {
        add("F", t, value);
        break;
      }
      if (next == censor) {
        add("S", t, value);
        break;
      }
      if (next == inspection) {
        add("I", t, value);
        inspection += 10;
      }
      if (next == jump) {
        band = 1 - band;
        jump = t - std::log(uniform()) / (band ? down : up);
      }
    }
  }
  return fleet;
}



// "#m/d/yyyy#" of the day `days` after 1 January 2000.
inline std::string DateOf(long days) {
  long z = days + 10957 + 719468;  // days since 1 March of year 0
  const long era = z / 146097, doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return "#" + std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y) + "#";
}

// The simulated fleet as events and inspections of a modelling database,
// one unit per history, ages in whole days (an end on the day after its
// time); every history starts at the covariate's start value 5.
inline std::vector<std::string> Statements(const Fleet& fleet) {
  std::vector<std::string> statements = {"INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 5)"};
  int unit = 0;
  std::string ident;
  for (const InRecord& r : fleet.input) {
    const std::string value = r.values[0] == kNotRead ? "Null" : sys::strprintf("%g", r.values[0]);
    if (r.age == 0) {
      ident = sys::strprintf("'U%03d'", ++unit);
      statements.push_back("INSERT INTO Events VALUES (" + ident + ", " + DateOf(0) + ", 0, 'B')");
    } else if (r.type == "I") {
      statements.push_back("INSERT INTO Inspections VALUES (" + ident + ", " + DateOf(std::lround(r.age)) + ", " +
                           std::to_string(std::lround(r.age)) + ", " + value + ")");
    } else {
      const long day = static_cast<long>(std::ceil(r.age));
      statements.push_back("INSERT INTO Events VALUES (" + ident + ", " + DateOf(day) + ", " + std::to_string(day) +
                           ", '" + (r.type == "F" ? "EF" : "ES") + "')");
    }
  }
  return statements;
}


}  // namespace fleet_testing
