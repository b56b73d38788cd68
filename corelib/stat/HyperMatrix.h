#pragma once
// A block matrix over the joint states of several covariates: the rates,
// counts and transition probabilities of the transition model (square), or
// a column vector over the states (exposure times, distributions).
//
// It is stored one level per covariate: the outermost level is a grid of
// blocks, each a HyperMatrix of one level less, and the innermost level a
// dense array of doubles.  Element (r, c), with one digit per level in r and
// c: digit 0 picks the block at the outermost level, digit 1 the next level,
// and so on (digit 0 of a HyperIndex addresses the outermost level).
//
// An absent block (a null pointer) stands for a block of zeros: Set of 0
// creates nothing, sums and products of absent blocks stay absent.  Every
// arithmetic result is a new matrix owned by the caller, and every
// operation takes an absent (null) operand as a zero matrix.  Failures set
// the class-wide error code (1 dimensions differ, 2 numbers of levels
// differ, 3 index out of range, 4 divisor vector absent); no operation shows
// a message.  The matrix exponential of a matrix with an element that is not
// finite, and a division of a non-zero element by a zero divisor, throw
// HyperMatrixError instead of looping or returning a partial result.

#include <memory>
#include <stdexcept>
#include <vector>

#include "corelib/data/HyperIndex.h"

namespace serial {
class Archive;
}

class HyperMatrixError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HyperMatrix {
 public:
  using Ptr = std::unique_ptr<HyperMatrix>;
  enum Error { kNoError = 0, kDimensions = 1, kLevels = 2, kRange = 3, kNoDivisor = 4 };

  HyperMatrix() = default;
  HyperMatrix(const char* colSizes, const char* rowSizes, unsigned char levels);
  HyperMatrix(const std::vector<char>& colSizes, const std::vector<char>& rowSizes);
  HyperMatrix(const HyperMatrix& other);
  HyperMatrix& operator=(const HyperMatrix& other);
  HyperMatrix(HyperMatrix&&) noexcept = default;
  HyperMatrix& operator=(HyperMatrix&&) noexcept = default;
  ~HyperMatrix() = default;

  // --- Shape and access ---

  // Frees everything and takes the new sizes: zeros at one level, an
  // all-absent grid at more.
  void SetDim(const char* colSizes, const char* rowSizes, unsigned char levels);
  void SetDim(const std::vector<char>& colSizes, const std::vector<char>& rowSizes);
  // A column vector over `rowSizes` (every column size 1); nothing when no
  // sizes are given or levels is 0.
  void SetColumnDim(const char* rowSizes, unsigned char levels);
  // A row vector over `colSizes` (every row size 1).
  void SetRowDim(const char* colSizes, unsigned char levels);
  unsigned char Levels() const { return m_levels; }
  const std::vector<char>& ColSizes() const { return m_colSizes; }
  const std::vector<char>& RowSizes() const { return m_rowSizes; }
  // Index over the rows (columns), digits 0.
  HyperIndex GetRowIndex() const { return HyperIndex(m_rowSizes); }
  HyperIndex GetColIndex() const { return HyperIndex(m_colSizes); }

  // Stores the element; creates missing blocks (none for a 0).  A digit out
  // of range sets error 3, changes nothing and returns false.
  bool Set(const char* row, const char* col, double value);
  bool Set(const HyperIndex& row, const HyperIndex& col, double value) {
    return Set(row.GetIndexArray(), col.GetIndexArray(), value);
  }
  // Adds to the element; missing blocks are created.
  bool Add(const char* row, const char* col, double value);
  bool Add(const HyperIndex& row, const HyperIndex& col, double value) {
    return Add(row.GetIndexArray(), col.GetIndexArray(), value);
  }
  // The element: 0 in an absent block; +infinity with error 3 out of range.
  double Get(const char* row, const char* col) const;
  double Get(const HyperIndex& row, const HyperIndex& col) const {
    return Get(row.GetIndexArray(), col.GetIndexArray());
  }
  double operator()(const char* row, const char* col) const { return Get(row, col); }
  double operator()(const HyperIndex& row, const HyperIndex& col) const { return Get(row, col); }
  // The element in column all-zeros (row all-zeros).
  bool SetColumn(const char* row, double value);
  bool AddColumn(const char* row, double value);
  double GetColumn(const char* row) const;
  bool SetRow(const char* col, double value);
  bool AddRow(const char* col, double value);
  double GetRow(const char* col) const;

  // --- Arithmetic: new matrices; a null operand is a zero matrix ---

  // a + b; sizes or levels that differ give errors 1 or 2 and zeros shaped like a.
  static Ptr Plus(const HyperMatrix* a, const HyperMatrix* b);
  // a - b.
  static Ptr Minus(const HyperMatrix* a, const HyperMatrix* b);
  static Ptr Neg(const HyperMatrix* a);
  // Element-by-element product.
  static Ptr TimesIP(const HyperMatrix* a, const HyperMatrix* b);
  // Matrix product a x b.  Levels that differ: error 2, absent; columns of a
  // that differ from the rows of b: error 1, zeros with b's columns and a's rows.
  static Ptr Times(const HyperMatrix* a, const HyperMatrix* b);
  // Every element times x; absent when x = 0.
  static Ptr Times(const HyperMatrix* a, double x);
  // Row i of a times element i of the column vector v.
  static Ptr ColMul(const HyperMatrix* a, const HyperMatrix* v);
  // Row i of a divided by element i of v; 0/0 gives 0.  v absent: error 4
  // and zeros shaped like a.  Throws HyperMatrixError on a non-zero element
  // over a zero divisor.
  static Ptr ColDev(const HyperMatrix* a, const HyperMatrix* v);
  // The identity over `sizes` (rows and columns).
  static Ptr Unit(const char* sizes, unsigned char levels);
  static Ptr Unit(const std::vector<char>& sizes) { return Unit(sizes.data(), static_cast<unsigned char>(sizes.size())); }
  // Sums every level whose group number (groups[0] for the outermost level)
  // is not g out of the matrix and puts an identity over its states in its
  // place: the result depends only on the covariates of group g.
  static Ptr GroupSumm(const HyperMatrix* a, int g, const char* groups);
  // The same for a column vector: the rows of another group receive the sum.
  static Ptr GroupSummColumn(const HyperMatrix* v, int g, const char* groups);
  // The matrix exponential by scaling and squaring with a Taylor series
  // (terms up to A^18/18!).  Throws HyperMatrixError when an element is not
  // finite or the matrix is not square.
  Ptr Exp() const;
  // Sum of all elements (absent blocks count 0).
  static double Total(const HyperMatrix* a);
  // Smallest and largest element, absent blocks counting as zeros.
  void DeepMinMax(double& min, double& max) const;

  Ptr Plus(const HyperMatrix* b) const { return Plus(this, b); }
  Ptr Minus(const HyperMatrix* b) const { return Minus(this, b); }
  Ptr Times(const HyperMatrix* b) const { return Times(this, b); }
  Ptr Times(double x) const { return Times(this, x); }
  double Total() const { return Total(this); }

  // The same shape, the same blocks present and the same elements, bit for
  // bit (a present block of zeros differs from an absent one).
  bool operator==(const HyperMatrix& other) const;

  // --- Digit walking (the matrix holds no cursor) ---

  // Sets `count` digits to 0; true.
  static bool FirstIndex(char* digits, int count);
  // Steps the digits as an odometer whose last digit moves fastest; false
  // after the last combination.
  static bool NextIx(char* digits, const char* sizes, int levels);
  bool NextIx1(char* digits) const { return NextIx(digits, m_colSizes.data(), m_levels); }
  bool NextIx2(char* digits) const { return NextIx(digits, m_rowSizes.data(), m_levels); }

  // The code of the last failure (not cleared by later successes).
  static int GetError() { return HyperError; }
  static void ClearError() { HyperError = kNoError; }

  // Archive form: int32 levels L (0 ends the matrix), L int32 column sizes,
  // L int32 row sizes; at one level the rows of doubles; at more, for each
  // block row by row a byte 1 followed by the block's own form, or 0 when
  // the block is absent.  Loading checks every count and size against the
  // bytes that remain and every block's shape against its place
  // (serial::ArchiveException otherwise); a stored level count of 0 or less
  // leaves the matrix as it was.
  void Serialize(serial::Archive& ar);

 private:
  static int HyperError;

  int Rows() const { return m_rowSizes.empty() ? 0 : m_rowSizes[0]; }
  int Cols() const { return m_colSizes.empty() ? 0 : m_colSizes[0]; }
  double& Dense(int i, int j) { return m_dense[static_cast<size_t>(i) * Cols() + j]; }
  double Dense(int i, int j) const { return m_dense[static_cast<size_t>(i) * Cols() + j]; }
  Ptr& Block(int i, int j) { return m_blocks[static_cast<size_t>(i) * Cols() + j]; }
  const Ptr& Block(int i, int j) const { return m_blocks[static_cast<size_t>(i) * Cols() + j]; }
  // A zero matrix shaped like the sizes of the level below this one.
  Ptr NewSubBlock() const;
  bool InRange(const char* row, const char* col) const;
  double* Element(const char* row, const char* col, bool create);
  bool SameShape(const HyperMatrix& other) const;
  static bool Conform(const HyperMatrix& a, const HyperMatrix& b);
  static Ptr Copy(const HyperMatrix* a) { return a ? std::make_unique<HyperMatrix>(*a) : nullptr; }
  static Ptr Scaled(const HyperMatrix* a, double x);
  void Scale(double x);
  static void MultiplyInto(Ptr& sum, const HyperMatrix& a, const HyperMatrix& b);
  static void AddInto(Ptr& sum, const HyperMatrix& term);
  static Ptr ZerosLike(const HyperMatrix& a) { return std::make_unique<HyperMatrix>(a.m_colSizes, a.m_rowSizes); }
  static Ptr ColOp(const HyperMatrix& a, const HyperMatrix& v, bool divide);
  static bool IsZero(const HyperMatrix& a);
  void Load(serial::Archive& ar, const HyperMatrix* place);

  std::vector<char> m_colSizes;
  std::vector<char> m_rowSizes;
  unsigned char m_levels = 0;
  std::vector<double> m_dense;  // one level: rows x columns, row by row
  std::vector<Ptr> m_blocks;    // more levels: rows x columns, row by row
};

// Both archive operators call HyperMatrix::Serialize.
serial::Archive& operator<<(serial::Archive& ar, HyperMatrix& m);
serial::Archive& operator>>(serial::Archive& ar, HyperMatrix& m);
