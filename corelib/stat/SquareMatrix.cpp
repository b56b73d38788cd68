/*
 * Stores an n by n matrix row by row in one vector and tracks in m_state whether it is plain
 * storage or a successful Cholesky factor. Cholesky sets that state, Product and Transpose carry
 * it on, and InverseLower reads it to choose between inverting and copying. Each operation builds
 * its answer in a local matrix and moves it into result only at the end, so result may be the
 * matrix itself or an operand.
 */
#include "corelib/stat/SquareMatrix.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/serial/Archive.h"

void SquareMatrix::SetSize(int n) {
  m_size = n;
  m_elements.assign(static_cast<size_t>(n) * n, 0.0);
  m_state = kPlain;
}

void SquareMatrix::Free() {
  m_size = 0;
  m_elements.clear();
  m_state = kPlain;
}

void SquareMatrix::Product(SquareMatrix& result, const SquareMatrix& other) const {
  const int n = m_size;
  SquareMatrix out;
  out.SetSize(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += (*this)[i][k] * other[k][j];
      out[i][j] = s;
    }
  // kPlain is below kFactor, so a product counts as a factor only when both inputs are.
  out.m_state = std::min(m_state, other.m_state);
  result = std::move(out);
}

void SquareMatrix::Transpose(SquareMatrix& result) const {
  SquareMatrix out;
  out.SetSize(m_size);
  for (int i = 0; i < m_size; ++i)
    for (int j = 0; j < m_size; ++j) out[i][j] = (*this)[j][i];
  out.m_state = m_state;
  result = std::move(out);
}

void SquareMatrix::Cholesky(SquareMatrix& result) const {
  SquareMatrix a = *this;
  a.m_state = kFactor;
  const int n = m_size;
  std::vector<double> diag(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      double s = a[i][j];
      // Subtracts the products of rows i and j of L found so far; L fills the lower triangle while
      // the upper still holds the input.
      for (int k = 0; k < i; ++k) s -= a[i][k] * a[j][k];
      if (i == j) {
        if (s <= 0) {
          // A non-positive pivot becomes 1 so the divisions below stay defined, and the whole
          // result is marked plain.
          diag[i] = 1;
          a.m_state = kPlain;
        } else {
          diag[i] = std::sqrt(s);
        }
      } else {
        a[j][i] = s / diag[i];
      }
    }
  // Places the pivots on the diagonal and clears the upper triangle, which still held the input.
  for (int i = 0; i < n; ++i) {
    a[i][i] = diag[i];
    for (int j = i + 1; j < n; ++j) a[i][j] = 0;
  }
  result = std::move(a);
}

void SquareMatrix::InverseLower(SquareMatrix& result) const {
  SquareMatrix l = *this;
  if (m_state != kPlain) {
    const int n = m_size;
    for (int i = 0; i < n; ++i) {
      // Column by column: the diagonal is inverted first, then each lower entry is formed from the
      // entries of this column already inverted above it.
      l[i][i] = 1 / l[i][i];
      for (int k = i + 1; k < n; ++k) {
        double s = 0;
        for (int m = i; m < k; ++m) s += l[k][m] * l[m][i];
        l[k][i] = -s / l[k][k];
      }
    }
  }
  result = std::move(l);
}

bool SquareMatrix::IsFinite() const {
  return std::all_of(m_elements.begin(), m_elements.end(), [](double v) { return std::isfinite(v); });
}

void SquareMatrix::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint16_t>(m_size) << static_cast<std::uint16_t>(m_state);
    ar.WriteArray(std::span<const double>(m_elements));
    return;
  }
  std::uint16_t size = 0, state = 0;
  ar >> size >> state;
  // An empty matrix keeps the stored state; otherwise SetSize resets it to plain.
  if (size == 0) {
    Free();
    m_state = state;
    return;
  }
  // The elements are read first and moved in after SetSize, which would otherwise leave zeros.
  std::vector<double> elements = ar.ReadArray<double>(static_cast<std::uint64_t>(size) * size);
  SetSize(size);
  m_elements = std::move(elements);
}
