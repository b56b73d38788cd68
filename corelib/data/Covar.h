#pragma once
// One covariate of a proportional-hazards model: its name and column in the
// working table, its band lower limits with one representative value per
// band, its group and its coefficient with the statistics the fit needs.
//
// Bands: band i covers [limit i, limit i+1); the last band is open above.
// The representative value of band i is its midpoint, and of the last band
// its lower limit plus half the width of the band below.
// Invariant: whenever limits exist, there are as many representative values
// as limits, or none yet (they are then built on first use).

#include <cstdint>
#include <string>
#include <vector>

namespace serial {
class Archive;
}

class Covar {
 public:
  Covar() = default;

  std::string& Name() { return m_name; }
  const std::string& Name() const { return m_name; }
  // Reference to lower limit i.  Requires 0 <= i < NBands().
  double& Band(int i) { return m_limits[i]; }
  double& operator[](int i) { return m_limits[i]; }
  std::vector<double>& Bands() { return m_limits; }
  const std::vector<double>& Bands() const { return m_limits; }
  int NBands() const { return static_cast<int>(m_limits.size()); }
  std::int32_t& Group() { return m_group; }
  std::int32_t Group() const { return m_group; }

  // Replaces the limits by the n values given and rebuilds the
  // representative values; does nothing when n < 1.
  void SetBands(const double* limits, int n);
  // The representative value of band i, built first when there are none.
  // Without limits shows "The number of Bands must be greater than 0
  // (zero)." (the value is then 0); with i outside the bands shows "The
  // index is wrong." and gives the first representative value.
  double& BRep(int i);
  const std::vector<double>& Reps() const { return m_reps; }

  // Reads or writes the archive form: column, limit count, group, gamma,
  // working gamma, mean, standard deviation, gradient, working gradient,
  // largest value, name, then the limits and the representative values.
  void Serialize(serial::Archive& ar);

  // Column of the covariate in the working table.
  std::int32_t column = 0;
  // Column in the band-state working table; -1 when none.  Not archived.
  std::int32_t bandStateColumn = -1;
  // Coefficient on the covariate's own scale and of the standardised covariate.
  double gamma = 0;
  double workingGamma = 0;
  // Standardisation: z' = (z - mean) / sd.
  double mean = 0;
  double sd = 1;
  // dF/dgamma and dF/dgamma' (F = -ln L).
  double gradient = 0;
  double workingGradient = 0;
  // Largest value over the working table (not below 0; missing readings ignored).
  double largestValue = 0;

 private:
  void BuildReps();

  std::string m_name;
  std::vector<double> m_limits;
  std::vector<double> m_reps;
  std::int32_t m_group = 0;
};
