#pragma once
// A small modelling database of a few units drawn from a known Weibull
// proportional-hazards model with one covariate, Fe, that moves in steps
// seen at regular inspections.  The draw is deterministic (its own
// generator and inversions), so the histories are the same on every
// machine; the test reads them back to compute the likelihood itself.
#include <string>
#include <vector>

namespace mainroad {

// The model the histories are drawn from:
//   h(t | z) = (beta/eta) (t/eta)^(beta-1) exp(gamma z).
struct TrueModel {
  double beta = 2.5;
  double eta = 100;
  double gamma = 0.8;
};

// A reading of Fe at an age since the history began.
struct Reading {
  double age;
  double fe;
};

// One history of a unit: its readings from the start (age 0, Fe 0) to the
// end (the last reading carried to the end's age), and how it ended.
struct History {
  std::string unit;
  std::vector<Reading> readings;  // the first at age 0, the last at the end
  bool failed = false;
  // Still running: its unit's last history, seen up to its last inspection.
  bool running = false;
  double Length() const { return readings.back().age; }
  double LastFe() const { return readings.back().fe; }
};

struct Fixture {
  TrueModel truth;
  double inspectionInterval = 20;
  std::vector<History> histories;
  // The SQL that writes the histories into a new modelling database: the
  // covariate's columns and description, Events, Inspections and the value
  // of Fe when a history begins.
  std::string Sql() const;
  // The same fleet as the CSV files that the README's recipe loads, written
  // into `folder`, the covariate named `covariate` (with the warning limit
  // `warnLimit`): events.csv, readings.csv, covariates-on-event.csv,
  // events-description.csv and var-description.csv.
  void WriteCsvFiles(const std::string& folder, const std::string& covariate, const std::string& warnLimit) const;
};

// `units` units of `perUnit` consecutive histories each.
Fixture MakeFixture(int units, int perUnit);

}  // namespace mainroad
