#pragma once
// A square matrix of doubles with the few operations the proportional-
// hazards estimator needs: product, transpose, Cholesky factor and the
// inverse of a lower factor.  It holds the model's second-derivative and
// covariance matrices.
//
// State: 1 never sized; 2 plain storage (just sized, freed, or a Cholesky
// factorisation that met a non-positive pivot); 3 a successful Cholesky
// factor or a result derived from one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace serial {
class Archive;
}

class SquareMatrix {
 public:
  enum State : std::int32_t { kNeverSized = 1, kPlain = 2, kFactor = 3 };

  SquareMatrix() = default;

  int Size() const { return m_size; }
  int GetState() const { return m_state; }
  double* operator[](int i) { return m_elements.data() + static_cast<size_t>(i) * m_size; }
  const double* operator[](int i) const { return m_elements.data() + static_cast<size_t>(i) * m_size; }

  // n x n zeros, state 2.
  void SetSize(int n);
  // Empty, state 2.
  void Free();
  // result = this x other, resized to this size; state the smaller of the two.
  void Product(SquareMatrix& result, const SquareMatrix& other) const;
  // result[i][j] = this[j][i]; state copied.
  void Transpose(SquareMatrix& result) const;
  // The lower Cholesky factor L (A = L Lt) of the symmetric matrix whose
  // upper triangle, diagonal included, this matrix holds.  A pivot <= 0 is
  // replaced by 1 and the factor marked state 2; the factorisation goes on.
  void Cholesky(SquareMatrix& result) const;
  // L^-1 of a lower factor; a factor in state 2 is copied unchanged.
  void InverseLower(SquareMatrix& result) const;
  // True when every element is finite.
  bool IsFinite() const;

  // Archive form: u16 size, u16 state, then size x size doubles row by row
  // (nothing after the state when empty).  Loading leaves state 2.
  void Serialize(serial::Archive& ar);

 private:
  std::int32_t m_size = 0;
  std::vector<double> m_elements;
  std::int32_t m_state = kNeverSized;
};
