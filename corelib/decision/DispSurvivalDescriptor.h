#pragma once
// The settings of one survival or conditional-reliability display of a
// transition model: which covariate the curves and tables are drawn for,
// what is known of the others, the window shown and regular maintenance.
// The model document owns one per display; the survival computations
// (TransitionSurvival) read it.

#include <cstdint>
#include <limits>
#include <vector>

#include "corelib/data/HyperIndex.h"

class TransitionModel;

class DispSurvivalDescriptor {
 public:
  DispSurvivalDescriptor() = default;
  virtual ~DispSurvivalDescriptor() = default;
  DispSurvivalDescriptor(const DispSurvivalDescriptor&) = default;
  DispSurvivalDescriptor& operator=(const DispSurvivalDescriptor&) = default;

  // Binds the transition model: display covariate 0, every covariate
  // ignored, start and lowest band 0, highest band the last of each
  // covariate, initial and maintenance states all digits 0.
  void SetModel(TransitionModel* transitions);

  // Whether covariate c counts as ignored (the display covariate never does).
  bool IsIgnored(int c) const { return c != displayIndex && c < static_cast<int>(ignored.size()) && ignored[c]; }
  // The band the curves and the probability-of-failure table are drawn for:
  // 0 when the display covariate is marked ignored, else its start band.
  int CurveBand() const;
  // The band of the remaining useful life: always the start band.
  int CurrentBand() const { return fromBand.at(displayIndex); }

  TransitionModel* model = nullptr;
  std::int32_t displayIndex = -1;
  std::vector<bool> ignored;
  // Per covariate: the band at the working age, and the lowest and highest
  // end band counted as a displayed transition.
  std::vector<signed char> fromBand;
  std::vector<signed char> lowBand;
  std::vector<signed char> highBand;
  double observationInterval = 0;
  double workingAge = std::numeric_limits<double>::max();
  // The largest finite double: not used.
  double initialAge = std::numeric_limits<double>::max();
  double maintenanceInterval = std::numeric_limits<double>::max();
  bool maintenanceOn = false;
  bool allCovariatesUsed = true;
  HyperIndex initialState;
  HyperIndex maintenanceState;
};
