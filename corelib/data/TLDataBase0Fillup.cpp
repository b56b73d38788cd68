// Fill-up of a last-history table: every missing covariate reading of the
// unit's history becomes its expected value given the history.  The
// covariate bands move as the Markov chain of the model's transition
// model; from the last state known, the chain is run forward in
// calculation steps, each weighted by the probability that the unit
// survives it, conditioned on the readings the row does have, and the
// posterior mean of the band representatives replaces each missing one.

#include "TLDataBase0.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "corelib/data/BandStateModel.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr double kMissing = std::numeric_limits<double>::infinity();
bool IsMissing(double x) { return x == kMissing; }

// A probability vector over the joint states, with its sum.
struct Distribution {
  std::vector<double> p;
  double sum = 0;
};

// The forward run of the band-state chain over one history.
class BandStateFilter {
 public:
  BandStateFilter(const BandStateModel& model, std::vector<Covar> covariates)
      : m_model(model),
        m_covariates(std::move(covariates)),
        m_dt(model.GetStepLength()),
        m_bounds(model.GetTimeIntervals()) {
    std::vector<char> sizes;
    for (const Covar& c : m_covariates) sizes.push_back(static_cast<char>(std::max(1, c.NBands())));
    m_dimension = HyperIndex(sizes);
    HyperIndex state = m_dimension;
    for (long n = m_dimension.StateCount(); n > 0; --n, ++state) m_states.push_back(state);
    for (int k = 0; k < static_cast<int>(m_bounds.size()); ++k) m_fullSteps.push_back(model.TransitionMatrix(k, m_dt));
  }

  std::size_t CovariateCount() const { return m_covariates.size(); }
  const std::string& Name(std::size_t k) const { return m_covariates[k].Name(); }

  // More than one state is consistent with the values: some are missing.
  bool HasMissing(const std::vector<double>& values) const {
    return m_model.CountStates(values.data(), m_dimension) > 1;
  }
  // All of the mass on the first state consistent with the values.
  Distribution PointMass(const std::vector<double>& values) const {
    HyperIndex state = m_dimension;
    m_model.FirstMiss(values.data(), state);
    Distribution d{std::vector<double>(m_states.size(), 0.0), 1};
    d.p[Number(state)] = 1;
    return d;
  }

  // The distribution at relative age `to` of the states consistent with
  // `values`, from `prior` at relative age `from` (before `to`), in steps
  // of the calculation step; the last step ends at `to` and may be
  // shorter.  Each step from age s of length h takes state i to j with
  // probability P(i, j) R(i, h, s) / (the sum of the vector before).
  Distribution Propagate(const Distribution& prior, double from, double to, const std::vector<double>& values) const {
    const std::vector<bool> consistent = Consistent(values);
    Distribution previous = prior;
    Distribution current;
    for (double s = from;;) {
      const double remaining = to - s;
      const bool last = remaining <= m_dt * (1 + 1e-9);
      const double h = last ? remaining : m_dt;
      const int interval = IntervalOf(s);
      std::vector<double> fresh;
      const std::vector<double>* P = &m_fullSteps[interval];
      if (std::fabs(h - m_dt) > 1e-9 * m_dt) {
        fresh = m_model.TransitionMatrix(interval, h);
        P = &fresh;
      }
      const std::size_t n = m_states.size();
      std::vector<double> weight(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (previous.p[i] != 0 && previous.sum != 0)
          weight[i] = m_model.StepReliability(m_states[i], h, s) * previous.p[i] / previous.sum;
      current = Distribution{std::vector<double>(n, 0.0), 0};
      for (std::size_t j = 0; j < n; ++j) {
        if (last && !consistent[j]) continue;
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i)
          if (weight[i] != 0) sum += (*P)[i * n + j] * weight[i];
        current.p[j] = sum;
        current.sum += sum;
      }
      if (last) return current;
      previous = std::move(current);
      s += h;
    }
  }

  // The posterior mean of each missing value's band representative; false
  // when the distribution has no mass.
  bool Fill(const Distribution& d, std::vector<double>& values) const {
    if (!(d.sum > 0)) return false;
    std::vector<double> filled(values.size(), 0.0);
    for (std::size_t s = 0; s < m_states.size(); ++s) {
      if (d.p[s] == 0) continue;
      const double p = d.p[s] / d.sum;
      for (std::size_t k = 0; k < values.size(); ++k)
        if (IsMissing(values[k])) filled[k] += p * m_covariates[k].BRep(m_states[s][static_cast<int>(k)]);
    }
    for (std::size_t k = 0; k < values.size(); ++k)
      if (IsMissing(values[k])) values[k] = filled[k];
    return true;
  }

 private:
  std::size_t Number(const HyperIndex& state) const {
    std::size_t number = 0, scale = 1;
    for (int k = 0; k < state.Depth(); ++k) {
      number += static_cast<std::size_t>(state[k]) * scale;
      scale *= static_cast<std::size_t>(state.GetMaxState(static_cast<unsigned char>(k)));
    }
    return number;
  }
  std::vector<bool> Consistent(const std::vector<double>& values) const {
    std::vector<bool> consistent(m_states.size(), false);
    HyperIndex state = m_dimension;
    for (bool more = m_model.FirstMiss(values.data(), state); more; more = m_model.NextMiss(values.data(), state))
      consistent[Number(state)] = true;
    return consistent;
  }
  // The interval whose lower boundary is the largest one not above s; the
  // first when none is.
  int IntervalOf(double s) const {
    int interval = 0;
    for (int k = 0; k < static_cast<int>(m_bounds.size()); ++k)
      if (m_bounds[k] <= s) interval = k;
    return interval;
  }

  const BandStateModel& m_model;
  mutable std::vector<Covar> m_covariates;
  double m_dt;
  std::vector<double> m_bounds;
  HyperIndex m_dimension;
  std::vector<HyperIndex> m_states;
  std::vector<std::vector<double>> m_fullSteps;
};

std::string DecreasingAge(double age, int code) {
  return sys::strprintf(
      "Decreasing Working age at %lg found in data tables.\nCalculation will be canceled for this history. You "
      "have to find\nit and fix the problem, and then start again.(%d)",
      age, code);
}

}  // namespace

bool TLDataBase0::FillupLHtable(const std::string& table) {
  const std::unique_ptr<BandStateModel> model = Model() ? Model()->MakeBandStateModel() : nullptr;
  if (!model) return false;
  dao::Database& db = m_daoDB;
  try {
    const BandStateFilter filter(*model, model->GetCovariates());
    TableBuildTransaction build(db);
    {
      auto rs = db.OpenRecordset(
          "SELECT * FROM " + dao::BracketName(table) + " ORDER BY IDENT,DATE,WorkingAge,Precedence ASC",
          dao::dbOpenDynaset);
      DBField event(rs.get(), "Event"), workingAge(rs.get(), "WorkingAge");
      std::vector<DBField> fields;
      for (std::size_t k = 0; k < filter.CovariateCount(); ++k) {
        fields.emplace_back(rs.get(), filter.Name(k), true);
        if (fields.back().Index() < 0) return false;  // the field has told what is missing
      }
      const auto read = [&] {
        std::vector<double> values;
        for (const DBField& f : fields) values.push_back(f);
        return values;
      };
      const auto write = [&](const std::vector<double>& raw, const std::vector<double>& values) {
        rs->Edit();
        for (std::size_t k = 0; k < values.size(); ++k)
          if (IsMissing(raw[k]) && !IsMissing(values[k])) rs->SetFieldValue(fields[k].Index(), values[k]);
        rs->Update();
      };

      while (!rs->IsEOF() && SameText(static_cast<std::string>(event), "SM")) rs->MoveNext();
      if (rs->IsEOF()) {
        build.Commit();
        return true;
      }
      const double origin = workingAge;
      std::vector<double> start = read(), previousValues = start;
      bool known = false;
      // Relative ages: of the last row that advanced the age, and of the
      // row before it, from which the rows of the current age step.
      double reference = 0, from = 0;
      // The distribution of the last row with missing values, and the one
      // that every row of the current age starts from.
      Distribution current, prior;
      for (rs->MoveNext(); !rs->IsEOF(); rs->MoveNext()) {
        const double age = workingAge;
        const double u = age - origin;
        const double w = u - reference;
        std::vector<double> raw = read();
        if (!known) {
          if (w < 0) {
            sys::MessageBox(DecreasingAge(age, 3));
            return false;
          }
          if (w == 0) {
            // Before any state is known the rows of the first age share
            // their readings.
            std::vector<double> values = raw;
            for (std::size_t k = 0; k < raw.size(); ++k) {
              if (IsMissing(raw[k]))
                values[k] = start[k];
              else
                start[k] = raw[k];
            }
            if (values != raw) write(raw, values);
            previousValues = raw;
            continue;
          }
          known = true;
          current = filter.PointMass(start);
        } else if (w < 0) {
          sys::MessageBox(DecreasingAge(age, 4));
          return false;
        }
        if (w > 0) {
          from = reference;
          reference = u;
          if (from <= 0) previousValues = start;
          // The rows of this age start from the state of the row before
          // when it was fully observed, else from its distribution.
          prior = filter.HasMissing(previousValues) ? current : filter.PointMass(previousValues);
        }
        if (filter.HasMissing(raw)) {
          current = filter.Propagate(prior, from, u, raw);
          std::vector<double> values = raw;
          if (!filter.Fill(current, values)) return false;
          write(raw, values);
        }
        previousValues = raw;
      }
    }
    build.Commit();
  } catch (const std::exception& e) {
    // A database error, or a transition matrix that cannot be computed.
    sys::MessageBox(e.what(), sys::MB_ICONWARNING);
    return false;
  }
  return true;
}
