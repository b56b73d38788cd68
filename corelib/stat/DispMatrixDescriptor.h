#pragma once
// The settings of the transition-probability display: which covariate's
// bands form the matrix, where the other covariates start and where they
// may end to be counted, and the observation interval.  The model
// document's "Display Transition Probabilities" dialog fills it.

#include <cstddef>
#include <cstdint>
#include <vector>

class TransitionModel;

struct DispMatrixDescriptor {
  // Binds the model: every covariate ignored, starting in band 0 and ending
  // anywhere (bands 0 to its last).
  void SetModel(TransitionModel* model, const std::vector<int>& bandCounts) {
    transitionModel = model;
    const std::size_t n = bandCounts.size();
    ignored.assign(n, 1);
    startingBand.assign(n, 0);
    lowestEndBand.assign(n, 0);
    highestEndBand.resize(n);
    for (std::size_t i = 0; i < n; ++i) highestEndBand[i] = bandCounts[i] - 1;
  }

  // Binds `model` as above over its covariates' band counts, with
  // covariate 0 displayed.
  void SetModel(TransitionModel* model);

  TransitionModel* transitionModel = nullptr;
  // Per covariate: non-zero when its band is not taken into account.
  std::vector<std::int32_t> ignored;
  // The covariate whose bands form the rows and columns; -1 none.
  std::int32_t displayCovariate = -1;
  // Per covariate: its band at the start, and the range of bands it may
  // end in to be counted.
  std::vector<std::int32_t> startingBand, lowestEndBand, highestEndBand;
  // The time over which transitions are counted (> 0).
  double observationInterval = 0;
};
