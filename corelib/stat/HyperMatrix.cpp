/*
 * Implements the block matrix over joint covariate states as a tree. The innermost level is a
 * dense row-major array, and every outer level is a row-major grid of owned sub-blocks in which a
 * null block stands for zeros. Element access walks down one row digit and one column digit per
 * level, creating blocks only where a write needs them. The arithmetic builds new trees
 * recursively; AddInto and MultiplyInto accumulate in place and skip absent blocks, and every
 * failure is recorded in the one static HyperError. Exp is built from Times, Unit and AddInto, and
 * Serialize and Load write and rebuild the tree with shape checks.
 */
#include "corelib/stat/HyperMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "corelib/data/VectorState.h"
#include "platform/serial/Archive.h"

// One code for all matrices; it keeps the last failure until ClearError.
int HyperMatrix::HyperError = HyperMatrix::kNoError;

HyperMatrix::HyperMatrix(const char* colSizes, const char* rowSizes, unsigned char levels) {
  SetDim(colSizes, rowSizes, levels);
}

HyperMatrix::HyperMatrix(const std::vector<char>& colSizes, const std::vector<char>& rowSizes) {
  SetDim(colSizes, rowSizes);
}

// Deep copy: each present block is cloned and absent ones stay null, so the copy shares no storage
// with the original.
HyperMatrix::HyperMatrix(const HyperMatrix& other)
    : m_colSizes(other.m_colSizes), m_rowSizes(other.m_rowSizes), m_levels(other.m_levels), m_dense(other.m_dense) {
  m_blocks.reserve(other.m_blocks.size());
  for (const Ptr& b : other.m_blocks) m_blocks.push_back(Copy(b.get()));
}

HyperMatrix& HyperMatrix::operator=(const HyperMatrix& other) {
  if (this != &other) {
    // The copy is built first and then moved in, so a copy that throws leaves *this unchanged.
    HyperMatrix copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void HyperMatrix::SetDim(const char* colSizes, const char* rowSizes, unsigned char levels) {
  m_colSizes.assign(colSizes, colSizes + levels);
  m_rowSizes.assign(rowSizes, rowSizes + levels);
  m_levels = levels;
  m_dense.clear();
  m_blocks.clear();
  if (levels == 0) return;
  // Only the outermost sizes count here. For example, 3 rows and 2 columns at two levels give six
  // null block slots, each filled later with a matrix over the remaining sizes. std::max keeps a
  // negative size from turning into a huge count.
  const size_t cells = static_cast<size_t>(std::max(0, Rows())) * std::max(0, Cols());
  if (levels == 1)
    m_dense.assign(cells, 0.0);
  else
    m_blocks.resize(cells);
}

void HyperMatrix::SetDim(const std::vector<char>& colSizes, const std::vector<char>& rowSizes) {
  SetDim(colSizes.data(), rowSizes.data(), static_cast<unsigned char>(std::min(colSizes.size(), rowSizes.size())));
}

void HyperMatrix::SetColumnDim(const char* rowSizes, unsigned char levels) {
  if (rowSizes == nullptr || levels == 0) return;
  // Column sizes of 1 at every level make a column vector; SetDim copies the sizes, so the
  // temporary only has to outlive the call.
  const std::vector<char> ones(levels, 1);
  SetDim(ones.data(), rowSizes, levels);
}

void HyperMatrix::SetRowDim(const char* colSizes, unsigned char levels) {
  if (colSizes == nullptr || levels == 0) return;
  const std::vector<char> ones(levels, 1);
  SetDim(colSizes, ones.data(), levels);
}

// Strips the outermost level and expects two or more levels. For example, column sizes {2,3} and
// row sizes {4,5} give a dense block with 5 rows and 3 columns.
HyperMatrix::Ptr HyperMatrix::NewSubBlock() const {
  return std::make_unique<HyperMatrix>(m_colSizes.data() + 1, m_rowSizes.data() + 1,
                                       static_cast<unsigned char>(m_levels - 1));
}

bool HyperMatrix::InRange(const char* row, const char* col) const {
  for (int l = 0; l < m_levels; ++l)
    if (row[l] < 0 || row[l] >= m_rowSizes[l] || col[l] < 0 || col[l] >= m_colSizes[l]) return false;
  // Every digit of both indexes is checked at every level; a matrix with no levels has no
  // elements, so nothing is in range.
  return m_levels > 0;
}

// The element's storage; null in an absent block unless `create`.
double* HyperMatrix::Element(const char* row, const char* col, bool create) {
  // One row digit and one column digit are consumed per level; the last pair indexes the dense
  // array of the innermost block.
  HyperMatrix* m = this;
  while (m->m_levels > 1) {
    Ptr& block = m->Block(*row++, *col++);
    if (!block) {
      if (!create) return nullptr;
      block = m->NewSubBlock();
    }
    m = block.get();
  }
  return &m->Dense(*row, *col);
}

bool HyperMatrix::Set(const char* row, const char* col, double value) {
  if (!InRange(row, col)) {
    HyperError = kRange;
    return false;
  }
  // Writing 0 passes create = false: an absent block already reads as 0, so nothing is allocated,
  // while a 0 written into a present block is stored.
  if (double* e = Element(row, col, value != 0)) *e = value;
  return true;
}

// Unlike Set, this always creates the path of blocks, even when adding 0, so Element never returns
// null here.
bool HyperMatrix::Add(const char* row, const char* col, double value) {
  if (!InRange(row, col)) {
    HyperError = kRange;
    return false;
  }
  *Element(row, col, true) += value;
  return true;
}

double HyperMatrix::Get(const char* row, const char* col) const {
  if (!InRange(row, col)) {
    HyperError = kRange;
    return std::numeric_limits<double>::infinity();
  }
  // With create false, Element allocates nothing, so the const_cast leaves the matrix unchanged.
  const double* e = const_cast<HyperMatrix*>(this)->Element(row, col, false);
  return e ? *e : 0.0;
}

bool HyperMatrix::SetColumn(const char* row, double value) {
  // The all-zero column index addresses the single column of a column vector; it has one digit per
  // level because InRange reads m_levels digits.
  const std::vector<char> zero(m_levels, 0);
  return Set(row, zero.data(), value);
}
bool HyperMatrix::AddColumn(const char* row, double value) {
  const std::vector<char> zero(m_levels, 0);
  return Add(row, zero.data(), value);
}
double HyperMatrix::GetColumn(const char* row) const {
  const std::vector<char> zero(m_levels, 0);
  return Get(row, zero.data());
}
bool HyperMatrix::SetRow(const char* col, double value) {
  const std::vector<char> zero(m_levels, 0);
  return Set(zero.data(), col, value);
}
bool HyperMatrix::AddRow(const char* col, double value) {
  const std::vector<char> zero(m_levels, 0);
  return Add(zero.data(), col, value);
}
double HyperMatrix::GetRow(const char* col) const {
  const std::vector<char> zero(m_levels, 0);
  return Get(zero.data(), col);
}

bool HyperMatrix::SameShape(const HyperMatrix& other) const {
  return m_colSizes == other.m_colSizes && m_rowSizes == other.m_rowSizes;
}

// sum += term, in place; an absent sum becomes a copy of the term.
void HyperMatrix::AddInto(Ptr& sum, const HyperMatrix& term) {
  // An absent sum becomes a deep copy, so later additions never touch the term.
  if (!sum) {
    sum = std::make_unique<HyperMatrix>(term);
    return;
  }
  if (sum->m_levels == 1) {
    // Expects term to have the shape of sum; callers pass operands that passed Conform or were
    // built from one shape, so index i matches in both arrays.
    for (size_t i = 0; i < sum->m_dense.size(); ++i) sum->m_dense[i] += term.m_dense[i];
    return;
  }
  for (size_t i = 0; i < sum->m_blocks.size(); ++i)
    if (term.m_blocks[i]) AddInto(sum->m_blocks[i], *term.m_blocks[i]);
}

// Element-by-element operands must agree in levels (error 2) and sizes
// (error 1); false after setting the error.
bool HyperMatrix::Conform(const HyperMatrix& a, const HyperMatrix& b) {
  if (a.m_levels != b.m_levels) {
    HyperError = kLevels;
    return false;
  }
  if (!a.SameShape(b)) {
    HyperError = kDimensions;
    return false;
  }
  return true;
}

HyperMatrix::Ptr HyperMatrix::Plus(const HyperMatrix* a, const HyperMatrix* b) {
  // A null operand is a zero matrix, so the sum is a copy of the other operand, and null when both
  // are null.
  if (!a) return Copy(b);
  if (!b) return Copy(a);
  // On a mismatch the result is zeros shaped like a, not null, and HyperError tells which check
  // failed.
  if (!Conform(*a, *b)) return ZerosLike(*a);
  Ptr sum = Copy(a);
  AddInto(sum, *b);
  return sum;
}

HyperMatrix::Ptr HyperMatrix::Minus(const HyperMatrix* a, const HyperMatrix* b) {
  // Negating first lets a - b reuse Plus; a null b negates to null, which makes the result a copy
  // of a.
  const Ptr negB = Neg(b);
  if (!a) return Copy(negB.get());
  return Plus(a, negB ? negB.get() : nullptr);
}

HyperMatrix::Ptr HyperMatrix::Scaled(const HyperMatrix* a, double x) {
  if (!a) return nullptr;
  // The result takes the shape of a with zeros or null blocks. Only the array that a uses is
  // filled, and absent blocks stay absent because Scaled of null is null.
  Ptr r = std::make_unique<HyperMatrix>(a->m_colSizes, a->m_rowSizes);
  for (size_t i = 0; i < a->m_dense.size(); ++i) r->m_dense[i] = a->m_dense[i] * x;
  for (size_t i = 0; i < a->m_blocks.size(); ++i) r->m_blocks[i] = Scaled(a->m_blocks[i].get(), x);
  return r;
}

HyperMatrix::Ptr HyperMatrix::Neg(const HyperMatrix* a) { return Scaled(a, -1.0); }

void HyperMatrix::Scale(double x) {
  for (double& e : m_dense) e *= x;
  for (Ptr& b : m_blocks)
    if (b) b->Scale(x);
}

HyperMatrix::Ptr HyperMatrix::Times(const HyperMatrix* a, double x) {
  // Scaling by 0 yields null, the absent zero matrix, instead of a tree of zeros.
  if (!a || x == 0) return nullptr;
  return Scaled(a, x);
}

HyperMatrix::Ptr HyperMatrix::TimesIP(const HyperMatrix* a, const HyperMatrix* b) {
  if (!a || !b) return nullptr;
  if (!Conform(*a, *b)) return ZerosLike(*a);
  Ptr r = ZerosLike(*a);
  for (size_t i = 0; i < a->m_dense.size(); ++i) r->m_dense[i] = a->m_dense[i] * b->m_dense[i];
  // An absent block on either side gives an absent product block, because TimesIP of null is null.
  for (size_t i = 0; i < a->m_blocks.size(); ++i) r->m_blocks[i] = TimesIP(a->m_blocks[i].get(), b->m_blocks[i].get());
  return r;
}

HyperMatrix::Ptr HyperMatrix::Times(const HyperMatrix* a, const HyperMatrix* b) {
  ClearUpperVectorState();
  if (!a || !b) return nullptr;
  if (a->m_levels != b->m_levels) {
    HyperError = kLevels;
    return nullptr;
  }
  // The product has the columns of b and the rows of a; on a size mismatch it is still returned,
  // holding zeros.
  Ptr r = std::make_unique<HyperMatrix>(b->m_colSizes, a->m_rowSizes);
  if (a->m_colSizes != b->m_rowSizes) {
    HyperError = kDimensions;
    return r;
  }
  MultiplyInto(r, *a, *b);
  return r;
}

// sum += a x b, in place; block (i, k) of the sum is created only when some
// a(i, j) x b(j, k) has both blocks present.
void HyperMatrix::MultiplyInto(Ptr& sum, const HyperMatrix& a, const HyperMatrix& b) {
  // A target block is created only when some product term lands in it.
  if (!sum) sum = std::make_unique<HyperMatrix>(b.m_colSizes, a.m_rowSizes);
  const int n = a.Rows(), inner = a.Cols(), m = b.Cols();
  if (a.m_levels == 1) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < inner; ++j) {
        const double aij = a.Dense(i, j);
        // Zero elements of a skip the whole inner loop over the columns of b.
        if (aij == 0) continue;
        for (int k = 0; k < m; ++k) sum->Dense(i, k) += aij * b.Dense(j, k);
      }
    return;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < inner; ++j) {
      const HyperMatrix* aij = a.Block(i, j).get();
      if (!aij) continue;
      // Accumulates a(i,j) x b(j,k) into sum block (i,k) at the next level. For example, with 2 x
      // 2 grids, sum block (0,1) collects a(0,0)b(0,1) and a(0,1)b(1,1).
      for (int k = 0; k < m; ++k)
        if (const HyperMatrix* bjk = b.Block(j, k).get()) MultiplyInto(sum->Block(i, k), *aij, *bjk);
    }
}

// Walks a and v down together level by level: the factor or divisor for row i at this level is
// element or block i of the single column of v.
HyperMatrix::Ptr HyperMatrix::ColOp(const HyperMatrix& a, const HyperMatrix& v, bool divide) {
  Ptr r = ZerosLike(a);
  const int n = a.Rows(), m = a.Cols();
  if (a.m_levels == 1) {
    for (int i = 0; i < n; ++i) {
      const double d = v.Dense(i, 0);
      for (int j = 0; j < m; ++j) {
        const double e = a.Dense(i, j);
        // In a division, 0/0 leaves the zero that ZerosLike put there; a non-zero element over a
        // zero divisor throws.
        if (!divide) {
          r->Dense(i, j) = e * d;
        } else if (d != 0) {
          r->Dense(i, j) = e / d;
        } else if (e != 0) {
          throw HyperMatrixError("Division of a non-zero element by a zero divisor");
        }
      }
    }
    return r;
  }
  for (int i = 0; i < n; ++i) {
    const HyperMatrix* divisor = v.Block(i, 0).get();
    for (int j = 0; j < m; ++j) {
      const HyperMatrix* block = a.Block(i, j).get();
      // An absent block of a stays absent in the result, whatever the divisor.
      if (!block) continue;
      // With no divisor block, a product would be all zeros, which the absent result block already
      // represents.
      if (divisor) {
        r->Block(i, j) = ColOp(*block, *divisor, divide);
      } else if (divide && !IsZero(*block)) {  // an absent divisor block is all zeros
        throw HyperMatrixError("Division of a non-zero element by a zero divisor");
      }
    }
  }
  return r;
}

HyperMatrix::Ptr HyperMatrix::ColMul(const HyperMatrix* a, const HyperMatrix* v) {
  if (!a || !v) return nullptr;
  // v must be a column vector: every column size is 1 at every level, and its rows match the rows
  // of a.
  const bool oneColumn = std::all_of(v->m_colSizes.begin(), v->m_colSizes.end(), [](char c) { return c == 1; });
  if (a->m_levels != v->m_levels || a->m_rowSizes != v->m_rowSizes || !oneColumn) {
    HyperError = kDimensions;
    return nullptr;
  }
  return ColOp(*a, *v, false);
}

HyperMatrix::Ptr HyperMatrix::ColDev(const HyperMatrix* a, const HyperMatrix* v) {
  if (!a) return nullptr;
  // A null divisor sets error 4 and returns zeros instead of throwing.
  if (!v) {
    HyperError = kNoDivisor;
    return ZerosLike(*a);
  }
  const bool oneColumn = std::all_of(v->m_colSizes.begin(), v->m_colSizes.end(), [](char c) { return c == 1; });
  if (a->m_levels != v->m_levels || a->m_rowSizes != v->m_rowSizes || !oneColumn) {
    HyperError = kDimensions;
    return nullptr;
  }
  return ColOp(*a, *v, true);
}

// Builds only the diagonal: block (i,i) is an identity with one level less, and the blocks off the
// diagonal stay absent. For example, sizes {2,3} give two 3 x 3 identity blocks on the diagonal of
// a 2 x 2 grid.
HyperMatrix::Ptr HyperMatrix::Unit(const char* sizes, unsigned char levels) {
  Ptr r = std::make_unique<HyperMatrix>(sizes, sizes, levels);
  if (levels == 0) return r;
  const int n = sizes[0];
  for (int i = 0; i < n; ++i) {
    if (levels == 1)
      r->Dense(i, i) = 1;
    else
      r->Block(i, i) = Unit(sizes + 1, static_cast<unsigned char>(levels - 1));
  }
  return r;
}

HyperMatrix::Ptr HyperMatrix::GroupSumm(const HyperMatrix* a, int g, const char* groups) {
  if (!a) return nullptr;
  // own means the covariate at this level belongs to group g, so its structure is kept; otherwise
  // its blocks are summed over every row and column.
  const bool own = groups[0] == g;
  const int n = a->Rows(), m = a->Cols();
  if (a->m_levels == 1) {
    if (own) return Copy(a);
    Ptr r = ZerosLike(*a);
    double sum = 0;
    for (const double e : a->m_dense) sum += e;
    // At a level of another group, all elements are summed into one value placed on the diagonal;
    // for example, [[1,2],[3,4]] becomes [[10,0],[0,10]].
    for (int i = 0; i < std::min(n, m); ++i) r->Dense(i, i) = sum;
    return r;
  }
  Ptr r = ZerosLike(*a);
  Ptr sum;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      // Lower levels are reduced first, so the sum at this level adds blocks that are already
      // reduced.
      Ptr grouped = GroupSumm(a->Block(i, j).get(), g, groups + 1);
      if (!grouped) continue;
      if (own)
        r->Block(i, j) = std::move(grouped);
      else
        AddInto(sum, *grouped);
    }
  if (!own && sum)
    for (int i = 0; i < std::min(n, m); ++i) r->Block(i, i) = Copy(sum.get());
  return r;
}

HyperMatrix::Ptr HyperMatrix::GroupSummColumn(const HyperMatrix* v, int g, const char* groups) {
  if (!v) return nullptr;
  const bool own = groups[0] == g;
  const int n = v->Rows();
  if (v->m_levels == 1) {
    if (own) return Copy(v);
    Ptr r = ZerosLike(*v);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += v->Dense(i, 0);
    // Every row receives the total; for example, the column (1,2,3) becomes (6,6,6).
    for (int i = 0; i < n; ++i) r->Dense(i, 0) = sum;
    return r;
  }
  Ptr r = ZerosLike(*v);
  Ptr sum;
  for (int i = 0; i < n; ++i) {
    Ptr grouped = GroupSummColumn(v->Block(i, 0).get(), g, groups + 1);
    if (!grouped) continue;
    if (own)
      r->Block(i, 0) = std::move(grouped);
    else
      AddInto(sum, *grouped);
  }
  if (!own && sum)
    for (int i = 0; i < n; ++i) r->Block(i, 0) = Copy(sum.get());
  return r;
}

HyperMatrix::Ptr HyperMatrix::Exp() const {
  ClearUpperVectorState();
  if (m_colSizes != m_rowSizes) throw HyperMatrixError("Matrix exponential of a matrix that is not square");
  double lo = 0, hi = 0;
  DeepMinMax(lo, hi);
  if (!std::isfinite(lo) || !std::isfinite(hi))
    throw HyperMatrixError("Matrix exponential of a matrix with an element that is not finite");
  // Scaling: halve until the largest absolute element is at most 0.5. For example, m = 3 becomes
  // 0.375 after s = 3 halvings, so A is multiplied by 1/8.
  double m = std::max(std::fabs(lo), hi);
  int s = 0;
  while (m > 0.5) {
    m /= 2;
    ++s;
  }
  const Ptr a = Times(this, std::ldexp(1.0, -s));
  Ptr result = Unit(m_colSizes);
  Ptr term = Unit(m_colSizes);
  // The series for the scalar 1 decides the number of terms: until 1/k! no
  // longer changes the sum in double precision (k = 18).
  double c = 1, sum = 1;
  for (int k = 1;; ++k) {
    c /= k;
    const double next = sum + c;
    // Multiplying the previous term by A and then dividing by k makes term equal to A^k/k!; a null
    // term adds nothing.
    term = Times(term.get(), a.get());
    if (term) {
      term->Scale(1.0 / k);
      AddInto(result, *term);
    }
    // The loop ends after adding the term whose scalar 1/k! first failed to change the scalar sum.
    if (!(next > sum)) break;
    sum = next;
  }
  // Undoes the scaling: squaring s times turns exp(A/2^s) into exp(A).
  for (int i = 0; i < s; ++i) result = Times(result.get(), result.get());
  return result;
}

double HyperMatrix::Total(const HyperMatrix* a) {
  if (!a) return 0;
  double sum = 0;
  for (const double e : a->m_dense) sum += e;
  // Absent blocks recurse with null and add 0.
  for (const Ptr& b : a->m_blocks) sum += Total(b.get());
  return sum;
}

bool HyperMatrix::operator==(const HyperMatrix& other) const {
  if (!SameShape(other) || m_levels != other.m_levels || m_blocks.size() != other.m_blocks.size()) return false;
  // Compared as bits: a NaN rate equals itself, so that a model holding one
  // still finds what was made from it.
  if (m_dense.size() != other.m_dense.size() ||
      (!m_dense.empty() && std::memcmp(m_dense.data(), other.m_dense.data(), m_dense.size() * sizeof(double)) != 0))
    return false;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    const Ptr& a = m_blocks[i];
    const Ptr& b = other.m_blocks[i];
    // Presence must match slot by slot, and present blocks compare recursively.
    if (static_cast<bool>(a) != static_cast<bool>(b) || (a && !(*a == *b))) return false;
  }
  return true;
}

bool HyperMatrix::IsZero(const HyperMatrix& a) {
  return std::all_of(a.m_dense.begin(), a.m_dense.end(), [](double e) { return e == 0; }) &&
         std::all_of(a.m_blocks.begin(), a.m_blocks.end(), [](const Ptr& b) { return !b || IsZero(*b); });
}

// A NaN element makes both results NaN.
void HyperMatrix::DeepMinMax(double& min, double& max) const {
  // Starts at +infinity and -infinity so the first element sets both; a matrix with no elements
  // and no blocks returns those two values unchanged.
  min = std::numeric_limits<double>::infinity();
  max = -min;
  bool nan = false;
  for (const double e : m_dense) {
    nan = nan || std::isnan(e);
    min = std::min(min, e);
    max = std::max(max, e);
  }
  for (const Ptr& b : m_blocks) {
    double bmin = 0, bmax = 0;
    // An absent block counts as zeros: bmin and bmax stay 0, so a matrix with an absent block
    // reports a min of at most 0 and a max of at least 0.
    if (b) b->DeepMinMax(bmin, bmax);
    // A block holding NaN reports NaN for both values, so checking bmin carries the NaN up one
    // level.
    nan = nan || std::isnan(bmin);
    min = std::min(min, bmin);
    max = std::max(max, bmax);
  }
  if (nan) min = max = std::numeric_limits<double>::quiet_NaN();
}

bool HyperMatrix::FirstIndex(char* digits, int count) {
  std::fill(digits, digits + count, 0);
  return true;
}

bool HyperMatrix::NextIx(char* digits, const char* sizes, int levels) {
  for (int i = levels - 1; i >= 0; --i) {
    // For example, with sizes {2,3}, digits {0,2} step to {1,0}, and {1,2} wrap to {0,0} and
    // return false.
    if (++digits[i] < sizes[i]) return true;
    digits[i] = 0;
  }
  return false;
}

void HyperMatrix::Serialize(serial::Archive& ar) {
  if (ar.IsLoading()) {
    // The top matrix has no parent shape to check against, so place is null.
    Load(ar, nullptr);
    return;
  }
  ar << static_cast<std::int32_t>(m_levels);
  if (m_levels == 0) return;
  for (const char s : m_colSizes) ar << static_cast<std::int32_t>(s);
  for (const char s : m_rowSizes) ar << static_cast<std::int32_t>(s);
  if (m_levels == 1) {
    ar.WriteArray(std::span<const double>(m_dense));
    return;
  }
  for (Ptr& block : m_blocks) {
    // A presence byte per slot makes an absent block cost one byte and lets Load restore it as
    // null.
    ar << static_cast<std::uint8_t>(block ? 1 : 0);
    if (block) block->Serialize(ar);
  }
}

// Reads the stored form; a block (`place` given) must have the shape its
// place in the matrix above hands down, or the stream is damaged.
void HyperMatrix::Load(serial::Archive& ar, const HyperMatrix* place) {
  using serial::ArchiveException;
  std::int32_t levels = 0;
  ar >> levels;
  if (levels <= 0) return;
  // Caps the count so that it fits the unsigned char level count.
  if (levels > 255) throw ArchiveException(ArchiveException::Cause::kGeneric, "block matrix of " + std::to_string(levels) + " levels");
  const std::vector<std::int32_t> stored = ar.ReadArray<std::int32_t>(2 * static_cast<std::uint64_t>(levels));
  std::vector<char> colSizes(levels), rowSizes(levels);
  for (int l = 0; l < levels; ++l) {
    // Sizes are stored as int32 but held as char; only the low byte is kept, and a byte that reads
    // as negative is rejected.
    colSizes[l] = static_cast<char>(stored[l] & 0xFF);
    rowSizes[l] = static_cast<char>(stored[levels + l] & 0xFF);
    if (colSizes[l] < 0 || rowSizes[l] < 0)
      throw ArchiveException(ArchiveException::Cause::kGeneric, "block matrix with a negative size");
  }
  // A nested block must have exactly the sizes its parent hands down, so the levels of the rebuilt
  // tree cannot disagree.
  if (place && (colSizes != place->m_colSizes || rowSizes != place->m_rowSizes))
    throw ArchiveException(ArchiveException::Cause::kGeneric, "block of a stored matrix that does not fit its place");
  // For example, 3 rows by 4 columns at the outer level means 12 doubles or 12 block slots.
  const size_t cells = static_cast<size_t>(rowSizes[0]) * colSizes[0];
  if (levels == 1) {
    // The array is read before SetDim, so a short stream throws with the matrix unchanged.
    std::vector<double> dense = ar.ReadArray<double>(cells);
    SetDim(colSizes, rowSizes);
    m_dense = std::move(dense);
    return;
  }
  // Every block slot takes at least its presence byte, so fewer remaining bytes than slots means
  // the stream is short; this is checked before SetDim frees the old contents.
  ar.RequireBytes(cells);
  SetDim(colSizes, rowSizes);
  for (Ptr& block : m_blocks) {
    std::uint8_t present = 0;
    ar >> present;
    if (!present) continue;
    // The new block already has the shape its parent expects; passing it as place makes Load check
    // the stored sizes against it.
    block = NewSubBlock();
    block->Load(ar, block.get());
  }
}

serial::Archive& operator<<(serial::Archive& ar, HyperMatrix& m) {
  m.Serialize(ar);
  return ar;
}

serial::Archive& operator>>(serial::Archive& ar, HyperMatrix& m) {
  // Serialize checks the direction of the archive, so both operators share it.
  m.Serialize(ar);
  return ar;
}
