// The archive form of the transition model, inside the statistical model's:
//   int32 initialised, intervals chosen, intervals set, estimated,
//         probabilities computed; double minimum step, maximum step;
//   int32 n (interval bounds), number of records; n doubles, the bounds;
//   n int32, the steps per interval; double longest elapsed time;
//   then eleven matrix sequences (counts, visits, rate counts, exposure,
//   empirical probabilities, rates, grouped rates, four optional ones),
//   each a byte, 0 when empty, else 1 followed by n block matrices.
// Neither the covariates nor the parent are part of it; the changed flag
// is not stored.
#include <span>
#include <string>

#include "corelib/stat/TransitionModel.h"
#include "platform/serial/Archive.h"

namespace {

void WriteSequence(serial::Archive& ar, TransitionModel::Matrices& sequence, int n) {
  const bool present = !sequence.empty();
  ar << static_cast<std::uint8_t>(present ? 1 : 0);
  if (!present) return;
  for (int i = 0; i < n; ++i) {
    HyperMatrix* m = i < static_cast<int>(sequence.size()) ? sequence[i].get() : nullptr;
    if (m)
      m->Serialize(ar);
    else
      ar << static_cast<std::int32_t>(0);  // an absent matrix: no levels
  }
}

// A stored matrix without levels is an absent one.
void ReadSequence(serial::Archive& ar, TransitionModel::Matrices& sequence, int n) {
  std::uint8_t present = 0;
  ar >> present;
  if (!present) return;
  ar.RequireBytes(n, sizeof(std::int32_t));
  sequence.clear();
  for (int i = 0; i < n; ++i) {
    auto m = std::make_unique<HyperMatrix>();
    m->Serialize(ar);
    sequence.push_back(m->Levels() > 0 ? std::move(m) : nullptr);
  }
}

}  // namespace

void TransitionModel::Serialize(serial::Archive& ar) {
  Matrices* sequences[] = {&transitionCounts, &visits,     &rateCounts,  &exposure,    &empiricalProbabilities, &rates,
                           &groupedRates,     &optional[0], &optional[1], &optional[2], &optional[3]};
  if (ar.IsStoring()) {
    const int n = NIntervals();
    ar << m_initialised << m_intervalsChosen << m_intervalsSet << m_estimated << m_probabilitiesComputed;
    ar << m_minStep << m_maxStep << static_cast<std::int32_t>(n) << m_records;
    ar.WriteArray(std::span<const double>(m_bounds));
    ar.WriteArray(std::span<const std::int32_t>(m_steps));
    ar << m_longestElapsed;
    for (Matrices* s : sequences) WriteSequence(ar, *s, n);
    m_changed = 0;
    return;
  }
  Clear(true);
  std::int32_t n = 0;
  ar >> m_initialised >> m_intervalsChosen >> m_intervalsSet >> m_estimated >> m_probabilitiesComputed;
  ar >> m_minStep >> m_maxStep >> n >> m_records;
  if (n < 0)
    throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric,
                                   "transition model with " + std::to_string(n) + " time intervals");
  ar.RequireBytes(static_cast<std::uint64_t>(n) * (sizeof(double) + sizeof(std::int32_t)) + sizeof(double));
  m_bounds = ar.ReadArray<double>(n);
  m_steps = ar.ReadArray<std::int32_t>(n);
  ar >> m_longestElapsed;
  for (Matrices* s : sequences) ReadSequence(ar, *s, n);
  if (m_bounds.empty()) {
    m_bounds = {0.0};
    m_steps = {0};
  }
  m_changed = 0;
}
