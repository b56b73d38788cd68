#include "corelib/stat/LikelihoodPass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/VectorExp.h"

// The vector code of a pass is compiled three times on x86-64, for every
// processor, for AVX2 and for AVX-512, and the version the processor can
// run is chosen when the library is loaded.  All of them compute the same
// IEEE operations element by element and lane by lane (nothing is fused or
// reassociated), so they give the same bits.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define TALVO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TALVO_VECTOR_CLONES
#endif

namespace {

constexpr std::size_t kBlock = LikelihoodPass::Block::kSize;

// u^beta of each distinct ln u.
TALVO_VECTOR_CLONES
void Powers(std::size_t count, const double* lnU, double beta, double* __restrict powers) {
  for (std::size_t j = 0; j < count; ++j) powers[j] = VectorExp(beta * lnU[j]);
}

// f_i = e^min(c_i, 100), c_i = sum_k gamma'_k z_k,i, of `count` covariate
// vectors, with c as room for the sums.
inline void CovariateFactors(std::size_t count, int n, const double* const* z, const double* gammas,
                             double* __restrict c, double* __restrict f) {
  if (n == 0) {
    for (std::size_t i = 0; i < count; ++i) c[i] = 0.0;
  } else {
    const double g = gammas[0];
    const double* zk = z[0];
    for (std::size_t i = 0; i < count; ++i) c[i] = g * zk[i];
  }
  for (int k = 1; k < n; ++k) {
    const double g = gammas[k];
    const double* zk = z[k];
    for (std::size_t i = 0; i < count; ++i) c[i] += g * zk[i];
  }
  for (std::size_t i = 0; i < count; ++i) f[i] = VectorExp(c[i] > 100.0 ? 100.0 : c[i]);
}

// The covariate factors of the distinct covariate vectors, a block at a
// time.
TALVO_VECTOR_CLONES
void DistinctFactors(std::size_t count, int n, const std::vector<std::vector<double>>& z, const double* gammas,
                     LikelihoodPass::Block& b, double* factors) {
  std::vector<const double*> at(n);
  for (std::size_t from = 0; from < count; from += LikelihoodPass::Block::kSize) {
    const std::size_t size = std::min(LikelihoodPass::Block::kSize, count - from);
    for (int k = 0; k < n; ++k) at[k] = z[k].data() + from;
    CovariateFactors(size, n, at.data(), gammas, b.c, factors + from);
  }
}

// Per interval i of a block (padded to whole lanes): the covariate factor
// f_i = e^min(c_i, 100) with c_i = sum_k gamma'_k zBar_k,i, the power P_i =
// u_i^beta (0 when u_i <= 0), and the terms of the sums:
//   dA_i = f_i (P_i - P_prev),  dB_i = dA_i when u_i > 0 (else 0),
//   dBeta_i = f_i (L_i P_i - L_prev P_prev) when u_i > 0 (else 0),
// P_prev and L_prev those of the interval before in its history (0 for
// the first), L = ln u.  Then adds the terms to the lane sums: lane j
// takes the intervals i = j mod kLanes.

// With `factorOf`, f_i is factors[factorOf[i]], worked out before for each
// distinct covariate vector in the same way.
TALVO_VECTOR_CLONES
void Terms(std::size_t count, int n, const double* const* zBar, const double* gammas,
           const std::uint32_t* __restrict factorOf, const double* __restrict factors, const double* lnU,
           const std::uint32_t* __restrict powerOf, const double* __restrict powers, const std::uint8_t* positive,
           const std::uint8_t* first, double pBefore, double lBefore, LikelihoodPass::Block& b,
           double* __restrict laneA, double* __restrict laneBeta, double* __restrict laneB) {
  double* __restrict c = b.c;
  double* __restrict f = b.f;
  double* __restrict P = b.P;
  double* __restrict pPrev = b.pPrev;
  double* __restrict lPrev = b.lPrev;
  double* __restrict dA = b.dA;
  double* __restrict dB = b.dB;
  double* __restrict dBeta = b.dBeta;
  if (factorOf != nullptr) {
    for (std::size_t i = 0; i < count; ++i) f[i] = factors[factorOf[i]];
  } else {
    CovariateFactors(count, n, zBar, gammas, c, f);
  }
  for (std::size_t i = 0; i < count; ++i) P[i] = powers[powerOf[i]];
  pPrev[0] = first[0] ? 0.0 : pBefore;
  lPrev[0] = first[0] ? 0.0 : lBefore;
  for (std::size_t i = 1; i < count; ++i) {
    pPrev[i] = first[i] ? 0.0 : P[i - 1];
    lPrev[i] = first[i] ? 0.0 : lnU[i - 1];
  }
  for (std::size_t i = 0; i < count; ++i) {
    const double a = f[i] * (P[i] - pPrev[i]);
    const double l = f[i] * (lnU[i] * P[i] - lPrev[i] * pPrev[i]);
    dA[i] = a;
    dB[i] = positive[i] ? a : 0.0;
    dBeta[i] = positive[i] ? l : 0.0;
  }
  for (std::size_t i = 0; i < count; i += LikelihoodPass::kLanes)
    for (std::size_t j = 0; j < LikelihoodPass::kLanes; ++j) {
      laneA[j] += dA[i + j];
      laneBeta[j] += dBeta[i + j];
    }
  for (int k = 0; k < n; ++k) {
    const double* z = zBar[k];
    double* __restrict lane = laneB + k * LikelihoodPass::kLanes;
    for (std::size_t i = 0; i < count; i += LikelihoodPass::kLanes)
      for (std::size_t j = 0; j < LikelihoodPass::kLanes; ++j) lane[j] += dB[i + j] * z[i + j];
  }
}

// The second-derivative terms of the block that Terms has just worked out,
// added to their lane sums as Terms adds its own: per interval with u > 0
//   cBetaBeta: f (L^2 P - L_prev^2 P_prev),  cBeta_k: dBeta z_k,
//   C_jk (j <= k): dB z_j z_k,
// with dB = f (P - P_prev) and dBeta = f (L P - L_prev P_prev) as Terms
// left them (0 where u <= 0).
TALVO_VECTOR_CLONES
void SecondTerms(std::size_t count, int n, const double* const* zBar, const double* lnU, const std::uint8_t* positive,
                 bool shapeEstimated, const LikelihoodPass::Block& b, double* __restrict laneBetaBeta,
                 double* __restrict laneCBeta, double* __restrict laneC) {
  constexpr std::size_t lanes = LikelihoodPass::kLanes;
  if (shapeEstimated) {
    for (std::size_t i = 0; i < count; i += lanes)
      for (std::size_t j = 0; j < lanes; ++j) {
        const std::size_t r = i + j;
        const double L = lnU[r], lPrevious = b.lPrev[r];
        const double t = b.f[r] * (L * L * b.P[r] - lPrevious * lPrevious * b.pPrev[r]);
        laneBetaBeta[j] += positive[r] ? t : 0.0;
      }
    for (int k = 0; k < n; ++k) {
      const double* z = zBar[k];
      double* __restrict lane = laneCBeta + k * lanes;
      for (std::size_t i = 0; i < count; i += lanes)
        for (std::size_t j = 0; j < lanes; ++j) lane[j] += b.dBeta[i + j] * z[i + j];
    }
  }
  for (int j = 0; j < n; ++j)
    for (int k = j; k < n; ++k) {
      const double* zj = zBar[j];
      const double* zk = zBar[k];
      double* __restrict lane = laneC + (j * n + k) * lanes;
      for (std::size_t i = 0; i < count; i += lanes)
        for (std::size_t l = 0; l < lanes; ++l) lane[l] += b.dB[i + l] * zj[i + l] * zk[i + l];
    }
}

// The sum of the lanes, in a fixed order.
double SumOfLanes(const double* lane) {
  double s = 0;
  for (std::size_t j = 0; j < LikelihoodPass::kLanes; ++j) s += lane[j];
  return s;
}

}  // namespace

void LikelihoodPass::Prepare(const WorkingRecords& records, double tbar, const std::vector<double>& means,
                             const std::vector<double>& sds) {
  ClearUpperVectorState();
  m_n = records.ValueCount();
  const int n = m_n;
  const std::size_t size = records.Size();
  // At most one interval per record, and whole lanes.
  const std::size_t room = (size + kLanes - 1) / kLanes * kLanes;
  m_lnU.assign(room, 0.0);
  m_positive.assign(room, 0);
  m_first.assign(room, 1);
  m_zBar.assign(n, std::vector<double>(room, 0.0));
  m_failures = 0;
  m_sLn = 0;
  m_S.assign(n, 0.0);

  const std::vector<std::int32_t>& codes = records.Codes();
  const std::vector<double>& times = records.Times();
  std::vector<const double*> values(n);
  for (int k = 0; k < n; ++k) values[k] = records.Values(k).data();
  std::vector<double> z(n), zPrevious(n);
  bool started = false, first = false;
  double uStart = 0;
  std::size_t i = 0;  // intervals so far
  for (std::size_t r = 0; r < size; ++r) {
    const double uRecord = times[r] / tbar;
    const int code = codes[r];
    for (int k = 0; k < n; ++k) z[k] = (values[k][r] - means[k]) / sds[k];
    if (!started) {
      if (code == kRecordNoInterval) continue;
      started = !EndsHistory(code);
      uStart = uRecord;
      zPrevious.swap(z);
      first = true;
      continue;
    }
    const double u = uRecord - uStart;
    const bool positive = u > 0;
    const double lnU = positive ? std::log(u) : 0.0;
    m_lnU[i] = lnU;
    m_positive[i] = positive ? 1 : 0;
    m_first[i] = first ? 1 : 0;
    first = false;
    for (int k = 0; k < n; ++k) m_zBar[k][i] = (zPrevious[k] + z[k]) / 2;
    ++i;
    if (code == kRecordFailure && positive) {
      ++m_failures;
      m_sLn += lnU;
      for (int k = 0; k < n; ++k) m_S[k] += z[k];
    }
    zPrevious.swap(z);
    if (EndsHistory(code)) started = false;
  }
  m_intervals = i;
  const std::size_t padded = (i + kLanes - 1) / kLanes * kLanes;
  m_lnU.resize(padded);
  m_positive.resize(padded);
  m_first.resize(padded);
  for (std::vector<double>& zb : m_zBar) zb.resize(padded);
  // The distinct values of ln u: where inspections follow a grid, many
  // intervals end at the same time since the start of their history, and
  // their power u^beta is worked out once.  Power 0 is u^beta = 0 (u <= 0).
  std::unordered_map<std::uint64_t, std::uint32_t> slot;
  slot.reserve(m_intervals);
  m_distinctLnU.assign(1, 0.0);
  m_powerOf.assign(m_lnU.size(), 0);
  for (std::size_t i = 0; i < m_intervals; ++i) {
    if (!m_positive[i]) continue;
    const auto [at, added] = slot.try_emplace(std::bit_cast<std::uint64_t>(m_lnU[i]),
                                              static_cast<std::uint32_t>(m_distinctLnU.size()));
    if (added) m_distinctLnU.push_back(m_lnU[i]);
    m_powerOf[i] = at->second;
  }
  m_powers.assign(m_distinctLnU.size(), 0.0);
  FindDistinctCovariates();
}

// Where readings repeat (counts, readings on a coarse scale), many intervals
// share their covariate vector zBar, and a pass works out its factor once.
// Kept only where they are at most a quarter of the intervals: otherwise
// every interval's factor is worked out in the pass.
void LikelihoodPass::FindDistinctCovariates() {
  const int n = m_n;
  m_factorOf.clear();
  m_distinctZ.assign(n, {});
  m_factors.clear();
  const std::size_t padded = m_lnU.size();
  if (n == 0 || padded == 0) return;
  const std::size_t most = padded / 4;
  std::size_t capacity = 64;
  while (capacity < 2 * most + 2) capacity *= 2;
  int shift = 64;
  for (std::size_t c = capacity; c > 1; c >>= 1) --shift;
  constexpr std::uint32_t kEmpty = 0xffffffffu;
  std::vector<std::uint32_t> slots(capacity, kEmpty);
  std::vector<std::uint32_t> factorOf(padded);
  std::vector<std::vector<double>> distinct(n);
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  for (std::size_t i = 0; i < padded; ++i) {
    std::uint64_t h = 0;
    for (int k = 0; k < n; ++k) h = (h ^ bits(m_zBar[k][i])) * 0x9e3779b97f4a7c15ULL;
    std::size_t slot = static_cast<std::size_t>(h >> shift);
    for (;;) {
      const std::uint32_t d = slots[slot];
      if (d == kEmpty) {
        if (distinct[0].size() >= most) return;  // too many: no sharing
        slots[slot] = static_cast<std::uint32_t>(distinct[0].size());
        factorOf[i] = slots[slot];
        for (int k = 0; k < n; ++k) distinct[k].push_back(m_zBar[k][i]);
        break;
      }
      bool same = true;
      for (int k = 0; k < n && same; ++k) same = bits(distinct[k][d]) == bits(m_zBar[k][i]);
      if (same) {
        factorOf[i] = d;
        break;
      }
      slot = (slot + 1) & (capacity - 1);
    }
  }
  m_factorOf = std::move(factorOf);
  m_distinctZ = std::move(distinct);
  m_factors.assign(m_distinctZ[0].size(), 0.0);
}

void LikelihoodPass::Run(int level, double beta, bool shapeEstimated, const double* gammas, Sums& sums) {
  ClearUpperVectorState();
  const int n = m_n;
  sums.failures = m_failures;
  sums.sLn = m_sLn;
  sums.S = m_S;
  sums.A = sums.bBeta = sums.cBetaBeta = 0;
  sums.B.assign(n, 0.0);
  sums.cBeta.assign(n, 0.0);
  sums.C.assign(static_cast<std::size_t>(n) * n, 0.0);

  double laneA[kLanes] = {}, laneBeta[kLanes] = {}, laneBetaBeta[kLanes] = {};
  m_laneB.assign(static_cast<std::size_t>(n) * kLanes, 0.0);
  m_laneCBeta.assign(static_cast<std::size_t>(n) * kLanes, 0.0);
  m_laneC.assign(static_cast<std::size_t>(n) * n * kLanes, 0.0);
  std::vector<const double*> zBar(n);
  double pBefore = 0, lBefore = 0;
  const std::size_t padded = m_lnU.size();
  if (m_powers.empty()) return;  // nothing prepared: no records
  Powers(m_powers.size() - 1, m_distinctLnU.data() + 1, beta, m_powers.data() + 1);
  if (!m_factorOf.empty()) DistinctFactors(m_factors.size(), n, m_distinctZ, gammas, m_block, m_factors.data());
  for (std::size_t from = 0; from < padded; from += kBlock) {
    const std::size_t count = std::min(kBlock, padded - from);
    for (int k = 0; k < n; ++k) zBar[k] = m_zBar[k].data() + from;
    Terms(count, n, zBar.data(), gammas, m_factorOf.empty() ? nullptr : m_factorOf.data() + from, m_factors.data(),
          m_lnU.data() + from, m_powerOf.data() + from, m_powers.data(),
          m_positive.data() + from, m_first.data() + from, pBefore, lBefore, m_block, laneA, laneBeta,
          m_laneB.data());
    pBefore = m_block.P[count - 1];
    lBefore = m_lnU[from + count - 1];
    if (level >= 2)
      SecondTerms(count, n, zBar.data(), m_lnU.data() + from, m_positive.data() + from, shapeEstimated, m_block,
                  laneBetaBeta, m_laneCBeta.data(), m_laneC.data());
  }
  sums.A = SumOfLanes(laneA);
  if (shapeEstimated) sums.bBeta = SumOfLanes(laneBeta);
  for (int k = 0; k < n; ++k) sums.B[k] = SumOfLanes(&m_laneB[k * kLanes]);
  if (level < 2) return;
  sums.cBetaBeta = SumOfLanes(laneBetaBeta);
  for (int k = 0; k < n; ++k) sums.cBeta[k] = SumOfLanes(&m_laneCBeta[k * kLanes]);
  for (int j = 0; j < n; ++j)
    for (int k = j; k < n; ++k) sums.C[j * n + k] = SumOfLanes(&m_laneC[(j * n + k) * kLanes]);
}
