#pragma once
// A band-state model written out for the tests of the fill-up: two
// covariates, Fe (bands from 0 and 10, standing for 5 and 15) and Cu
// (bands from 0 and 2, standing for 1 and 3), each moving up a band with
// probability rate x step length and never down; state number
// fe + 2 cu; state s survives a step [a, a + h] with probability
// exp(-kappa_s ((a + h)^2 - a^2)).  A model document that hands it out.

#include <cmath>
#include <memory>
#include <vector>

#include "corelib/data/BandStateModel.h"
#include "corelib/views/TALVOModelFromDao.h"

namespace filltest {

inline constexpr double kKappa[4] = {0.01, 0.02, 0.03, 0.04};
// Up rates [interval][covariate] per unit of length.
inline constexpr double kRates[2][2] = {{0.5, 0.2}, {0.4, 0.6}};

class ScriptedBandStates : public BandStateModel {
 public:
  explicit ScriptedBandStates(double step = 1) : m_step(step) {}

  std::vector<Covar> GetCovariates() const override {
    std::vector<Covar> covariates(2);
    const double fe[] = {0, 10}, cu[] = {0, 2};
    covariates[0].Name() = "Fe";
    covariates[0].SetBands(fe, 2);
    covariates[1].Name() = "Cu";
    covariates[1].SetBands(cu, 2);
    return covariates;
  }
  double GetStepLength() const override { return m_step; }
  std::vector<double> GetTimeIntervals() const override { return {0, 1.5}; }
  std::vector<double> TransitionMatrix(int interval, double length) const override {
    std::vector<double> p(16, 0.0);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double q = 1;
        for (int k = 0; k < 2; ++k) {
          const int from = (i >> k) & 1, to = (j >> k) & 1;
          const double up = kRates[interval][k] * length;
          q *= from == 1 ? (to == 1 ? 1 : 0) : (to == 1 ? up : 1 - up);
        }
        p[i * 4 + j] = q;
      }
    return p;
  }
  double StepReliability(const HyperIndex& state, double length, double age) const override {
    const int s = state[0] + 2 * state[1];
    return std::exp(-kKappa[s] * ((age + length) * (age + length) - age * age));
  }
  bool FirstMiss(const double* values, HyperIndex& state) const override {
    for (int k = 0; k < 2; ++k) state[k] = Missing(values[k]) ? 0 : Band(k, values[k]);
    return true;
  }
  bool NextMiss(const double* values, HyperIndex& state) const override {
    for (int k = 0; k < 2; ++k) {
      if (!Missing(values[k])) continue;
      if (++state[k] < 2) return true;
      state[k] = 0;
    }
    return false;
  }
  long CountStates(const double* values, const HyperIndex&) const override {
    return (Missing(values[0]) ? 2 : 1) * (Missing(values[1]) ? 2 : 1);
  }

  static bool Missing(double x) { return std::isinf(x); }
  static char Band(int k, double x) { return x >= (k == 0 ? 10 : 2) ? 1 : 0; }

 private:
  double m_step;
};

// A model document whose band-state model is the scripted one (none with
// a step of 0).
class FillModel : public TALVOModelFromDao {
 public:
  explicit FillModel(double step = 1) : m_step(step) {}
  std::unique_ptr<BandStateModel> MakeBandStateModel() const override {
    if (m_step <= 0) return nullptr;
    return std::make_unique<ScriptedBandStates>(m_step);
  }

 private:
  double m_step;
};

}  // namespace filltest
