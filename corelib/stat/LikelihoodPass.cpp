#include "corelib/stat/LikelihoodPass.h"

#include <algorithm>
#include <cmath>

#include "corelib/data/BinaryTable.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/VectorExp.h"

// The exponentials of a block are computed by a function compiled twice on
// x86-64, for every processor and for AVX2, and chosen when the library is
// loaded.  Both compute the same IEEE operations element by element, so
// they give the same bits.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define TALVO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define TALVO_VECTOR_CLONES
#endif

namespace {

// Intervals per block: the block's exponents, factors and powers stay in
// the first-level cache.
constexpr std::size_t kBlock = 512;

// Per interval i of a block: c_i = sum_k gamma'_k zBar_k,i, the factor
// f_i = e^min(c_i, 100) and the power P_i = u_i^beta (0 when u_i <= 0).
TALVO_VECTOR_CLONES
void Factors(std::size_t count, int n, const double* const* zBar, const double* gammas, const double* lnU,
             const std::uint8_t* positive, double beta, double* __restrict c, double* __restrict f,
             double* __restrict P) {
  for (std::size_t i = 0; i < count; ++i) c[i] = 0.0;
  for (int k = 0; k < n; ++k) {
    const double g = gammas[k];
    const double* z = zBar[k];
    for (std::size_t i = 0; i < count; ++i) c[i] += g * z[i];
  }
  for (std::size_t i = 0; i < count; ++i) f[i] = VectorExp(c[i] > 100.0 ? 100.0 : c[i]);
  for (std::size_t i = 0; i < count; ++i) {
    const double power = VectorExp(beta * lnU[i]);
    P[i] = positive[i] ? power : 0.0;
  }
}

}  // namespace

void LikelihoodPass::Prepare(const WorkingRecords& records, double tbar, const std::vector<double>& means,
                             const std::vector<double>& sds) {
  ClearUpperVectorState();
  m_n = records.ValueCount();
  const int n = m_n;
  const std::size_t size = records.Size();
  m_lnU.clear();
  m_positive.clear();
  m_first.clear();
  m_zBar.assign(n, {});
  for (std::vector<double>* v : {&m_lnU}) v->reserve(size);
  m_positive.reserve(size);
  m_first.reserve(size);
  for (std::vector<double>& z : m_zBar) z.reserve(size);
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
    m_lnU.push_back(lnU);
    m_positive.push_back(positive ? 1 : 0);
    m_first.push_back(first ? 1 : 0);
    first = false;
    for (int k = 0; k < n; ++k) m_zBar[k].push_back((zPrevious[k] + z[k]) / 2);
    if (code == kRecordFailure && positive) {
      ++m_failures;
      m_sLn += lnU;
      for (int k = 0; k < n; ++k) m_S[k] += z[k];
    }
    zPrevious.swap(z);
    if (EndsHistory(code)) started = false;
  }
  m_c.assign(kBlock, 0.0);
  m_f.assign(kBlock, 0.0);
  m_P.assign(kBlock, 0.0);
}

// Adds the terms of intervals from .. from + count - 1, whose factors and
// powers are in the block, to the sums in record order.  N is the number of
// covariates when it is small (the coefficient sums then stay in
// registers), else -1.
template <int N>
void LikelihoodPass::Accumulate(int level, bool shape, std::size_t from, std::size_t count, Sums& s) {
  const int n = N >= 0 ? N : m_n;
  double local[N > 0 ? N : 1] = {};
  double* B = N >= 0 ? local : s.B.data();
  for (int k = 0; k < N; ++k) local[k] = s.B[k];
  const double* zBar[N > 0 ? N : 1] = {};
  std::vector<const double*> zBarMany;
  if (N < 0) {
    zBarMany.resize(n);
    for (int k = 0; k < n; ++k) zBarMany[k] = m_zBar[k].data();
  } else {
    for (int k = 0; k < N; ++k) zBar[k] = m_zBar[k].data();
  }
  const double* const* z = N >= 0 ? zBar : zBarMany.data();

  double A = s.A, bBeta = s.bBeta;
  double pPrevious = m_pPrevious, lPrevious = m_lPrevious;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t r = from + i;
    const double f = m_f[i], P = m_P[i], L = m_lnU[r];
    if (m_first[r]) pPrevious = lPrevious = 0;
    const double dP = P - pPrevious;
    A += f * dP;
    if (m_positive[r]) {
      const double dLP = L * P - lPrevious * pPrevious;
      if (shape) bBeta += f * dLP;
      for (int k = 0; k < n; ++k) B[k] += f * dP * z[k][r];
      if (level >= 2) {
        if (shape) {
          s.cBetaBeta += f * (L * L * P - lPrevious * lPrevious * pPrevious);
          for (int k = 0; k < n; ++k) s.cBeta[k] += f * dLP * z[k][r];
        }
        for (int j = 0; j < n; ++j)
          for (int k = j; k < n; ++k) s.C[j * n + k] += f * dP * z[j][r] * z[k][r];
      }
    }
    pPrevious = P;
    lPrevious = L;
  }
  s.A = A;
  s.bBeta = bBeta;
  for (int k = 0; k < N; ++k) s.B[k] = local[k];
  m_pPrevious = pPrevious;
  m_lPrevious = lPrevious;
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
  m_pPrevious = m_lPrevious = 0;

  std::vector<const double*> zBar(n);
  const std::size_t intervals = Intervals();
  for (std::size_t from = 0; from < intervals; from += kBlock) {
    const std::size_t count = std::min(kBlock, intervals - from);
    for (int k = 0; k < n; ++k) zBar[k] = m_zBar[k].data() + from;
    Factors(count, n, zBar.data(), gammas, m_lnU.data() + from, m_positive.data() + from, beta, m_c.data(),
            m_f.data(), m_P.data());
    switch (n) {
      case 0: Accumulate<0>(level, shapeEstimated, from, count, sums); break;
      case 1: Accumulate<1>(level, shapeEstimated, from, count, sums); break;
      case 2: Accumulate<2>(level, shapeEstimated, from, count, sums); break;
      case 3: Accumulate<3>(level, shapeEstimated, from, count, sums); break;
      case 4: Accumulate<4>(level, shapeEstimated, from, count, sums); break;
      case 5: Accumulate<5>(level, shapeEstimated, from, count, sums); break;
      case 6: Accumulate<6>(level, shapeEstimated, from, count, sums); break;
      default: Accumulate<-1>(level, shapeEstimated, from, count, sums); break;
    }
  }
}
