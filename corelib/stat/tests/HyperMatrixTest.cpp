/*
 * Tests HyperIndex, a counter of digits with one size per level, and HyperMatrix, whose rows and
 * columns are addressed by such digit arrays. The tests cover counting order and the out-of-limits
 * flag, storage of set elements only, arithmetic with null operands, the static error codes,
 * column division and multiplication, and group sums. They also check the matrix exponential
 * against scalar exponentials, the two-state closed form and a product of exponentials.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "corelib/data/HyperIndex.h"
#include "corelib/stat/HyperMatrix.h"

namespace {

// Takes the index by value, so the caller's index keeps its position. The result lists the digit
// pairs in the order that ++ visits them until InLimits fails.
std::vector<std::vector<int>> Visit(HyperIndex index) {
  std::vector<std::vector<int>> seen;
  for (index = 0L; index.InLimits(); ++index) seen.push_back({index[0], index[1]});
  return seen;
}

// Passes the column count m as the first size and the row count n as the second. Sizes are chars,
// so each dimension must fit in a char.
HyperMatrix Dense(const std::vector<std::vector<double>>& rows) {
  const char n = static_cast<char>(rows.size()), m = static_cast<char>(rows[0].size());
  HyperMatrix a(&m, &n, 1);
  for (char i = 0; i < n; ++i)
    for (char j = 0; j < m; ++j) a.Set(&i, &j, rows[i][j]);
  return a;
}

// Element (r0 r1, c0 c1) of a two-level matrix.
double At(const HyperMatrix& a, int r0, int r1, int c0, int c1) {
  const char r[] = {static_cast<char>(r0), static_cast<char>(r1)}, c[] = {static_cast<char>(c0), static_cast<char>(c1)};
  return a.Get(r, c);
}

}  // namespace

// With sizes {2, 3}, digit 0 runs fastest, so linear index 5 is digits (1, 2), the final one. One
// step past it sets the flag and wraps the digits to 0.
TEST(HyperIndex, CountsWithTheFirstDigitFastest) {
  const char sizes[] = {2, 3};
  HyperIndex index(sizes, 2);
  const std::vector<std::vector<int>> want = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
  EXPECT_EQ(Visit(index), want);
  index = 5L;
  EXPECT_EQ(index[0], 1);
  EXPECT_EQ(index[1], 2);
  EXPECT_TRUE(index.InLimits());
  EXPECT_TRUE(index.IsFinal());
  ++index;
  EXPECT_FALSE(index.InLimits());
  EXPECT_TRUE(index.IsInitial());
  ++index;  // nothing happens while the flag is set
  EXPECT_TRUE(index.IsInitial());
  // Linear 6 is one past the 6 states, so it sets the flag as well, with digits (0, 0).
  index = 6L;
  EXPECT_FALSE(index.InLimits());
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 0);
}

TEST(HyperIndex, ComparesDigitsAndFlags) {
  const char sizes[] = {2, 3};
  HyperIndex a(sizes, 2), b(sizes, 2);
  b = 6L;  // digits 0, 0 with the flag set
  EXPECT_FALSE(a == b);
  b = 0L;
  EXPECT_TRUE(a == b);
  a[1] = 1;
  b[0] = 1;
  EXPECT_TRUE(b > a);  // digit 0 decides first
  EXPECT_FALSE(a > b);
  EXPECT_FALSE(a > a);
  EXPECT_FALSE(HyperIndex().IsInitial());
  EXPECT_FALSE(HyperIndex() > HyperIndex());
}

TEST(HyperMatrix, SetCreatesOnlyTheBlockItNeeds) {
  const char sizes[] = {2, 3};
  HyperMatrix a(sizes, sizes, 2);
  const char row[] = {1, 2}, col[] = {0, 1};
  EXPECT_TRUE(a.Set(row, col, 7));
  EXPECT_EQ(a.Get(row, col), 7);
  // Unset elements read 0, both in the block that holds the 7 and outside it.
  EXPECT_EQ(At(a, 0, 0, 0, 0), 0);
  EXPECT_EQ(At(a, 1, 2, 0, 2), 0);
  // Plus with a null operand adds nothing, so the total stays 7.
  HyperMatrix::Ptr total = a.Plus(nullptr);
  EXPECT_EQ(total->Total(), 7);
  // Digit 2 is outside level 0's size of 2, so Set fails and records kRange. Get at that index
  // returns infinity.
  const char bad[] = {2, 0};
  HyperMatrix::ClearError();
  EXPECT_FALSE(a.Set(bad, col, 1));
  EXPECT_EQ(HyperMatrix::GetError(), HyperMatrix::kRange);
  EXPECT_TRUE(std::isinf(a.Get(bad, col)));
  EXPECT_TRUE(a.Set(sizes, col, 0) == false);
  const char zeroRow[] = {0, 0};
  EXPECT_TRUE(a.Set(zeroRow, col, 0));  // a 0 in an absent block stores nothing
  EXPECT_EQ(HyperMatrix::Total(&a), 7);
}

TEST(HyperMatrix, ArithmeticTreatsAbsentOperandsAsZero) {
  const HyperMatrix a = Dense({{1, 2}, {3, 4}});
  const HyperMatrix b = Dense({{5, 6}, {7, 8}});
  const char i0 = 0, i1 = 1;
  // Times is the ordinary product: row 1 of a (3, 4) times column 0 of b (5, 7) gives 43.
  EXPECT_EQ(HyperMatrix::Times(&a, &b)->Get(&i1, &i0), 3 * 5 + 4 * 7);
  EXPECT_EQ(HyperMatrix::Minus(nullptr, &b)->Get(&i0, &i1), -6);
  // TimesIP multiplies element by element: 4 * 8 = 32.
  EXPECT_EQ(HyperMatrix::TimesIP(&a, &b)->Get(&i1, &i1), 32);
  // A null result comes from a null factor, from scaling by 0.0, or from two null summands.
  EXPECT_EQ(HyperMatrix::Times(&a, nullptr), nullptr);
  EXPECT_EQ(HyperMatrix::Times(&a, 0.0), nullptr);
  EXPECT_EQ(HyperMatrix::Plus(nullptr, nullptr), nullptr);

  const char two[] = {2, 2}, three[] = {2, 2, 2};
  const HyperMatrix deep(three, three, 3), flat(two, two, 2);
  HyperMatrix::ClearError();
  // Operands of 2 and 3 levels set kLevels. The sum keeps the first operand's 2 levels and is all
  // zero.
  HyperMatrix::Ptr sum = HyperMatrix::Plus(&flat, &deep);
  EXPECT_EQ(HyperMatrix::GetError(), HyperMatrix::kLevels);
  EXPECT_EQ(sum->Levels(), 2);
  EXPECT_EQ(sum->Total(), 0);
}

TEST(HyperMatrix, ColumnDivisionAndMultiplication) {
  const HyperMatrix a = Dense({{1, 3}, {0, 0}});
  // v is a column over 2 rows; only row 0 is set, to 4, so row 1 stays 0.
  const char rows[] = {2};
  HyperMatrix v;
  v.SetColumnDim(rows, 1);
  const char i0 = 0, i1 = 1;
  v.SetColumn(&i0, 4);
  // Each row of a is divided by v's entry for that row: 3 / 4 = 0.75.
  const HyperMatrix::Ptr q = HyperMatrix::ColDev(&a, &v);
  EXPECT_EQ(q->Get(&i0, &i1), 0.75);
  EXPECT_EQ(q->Get(&i1, &i1), 0);  // 0 / 0
  EXPECT_EQ(HyperMatrix::ColMul(&a, &v)->Get(&i0, &i0), 4);
  HyperMatrix::ClearError();
  // A null divisor gives an all-zero result and records kNoDivisor.
  EXPECT_EQ(HyperMatrix::ColDev(&a, nullptr)->Total(), 0);
  EXPECT_EQ(HyperMatrix::GetError(), HyperMatrix::kNoDivisor);
  const HyperMatrix b = Dense({{1, 3}, {2, 0}});
  // Row 1 of b holds 2 where v is 0, so ColDev throws.
  EXPECT_THROW(HyperMatrix::ColDev(&b, &v), HyperMatrixError);
}

TEST(HyperMatrix, GroupSummReplacesOtherGroupsByTheirSum) {
  const HyperMatrix a = Dense({{1, 2}, {3, 4}});
  const char own = 0, other = 1;
  // Covariate 0 lies in group 1, not the requested group 0, so its moves are summed out. The total
  // 10 lands on each diagonal element and off-diagonal elements are 0.
  const HyperMatrix::Ptr g = HyperMatrix::GroupSumm(&a, 0, &other);
  const char i0 = 0, i1 = 1;
  EXPECT_EQ(g->Get(&i0, &i0), 10);
  EXPECT_EQ(g->Get(&i1, &i1), 10);
  EXPECT_EQ(g->Get(&i0, &i1), 0);
  EXPECT_EQ(HyperMatrix::GroupSumm(&a, 0, &own)->Get(&i0, &i1), 2);

  // Two levels in groups (0, 1): grouping for 1 sums the outer level out.
  const char sizes[] = {2, 2}, groups[] = {0, 1};
  HyperMatrix b(sizes, sizes, 2);
  const char r[] = {0, 1}, c[] = {1, 0};
  b.Set(r, c, 3);  // both covariates move
  const char r2[] = {1, 1}, c2[] = {1, 0};
  b.Set(r2, c2, 5);  // only the second moves
  // Both stored moves take level 1 from 1 to 0. Grouping for group 1 adds them (3 + 5 = 8) at each
  // outer digit, with the outer digit unchanged.
  const HyperMatrix::Ptr g1 = HyperMatrix::GroupSumm(&b, 1, groups);
  for (int outer = 0; outer < 2; ++outer) {
    EXPECT_EQ(At(*g1, outer, 1, outer, 0), 8);
    EXPECT_EQ(At(*g1, outer, 1, 1 - outer, 0), 0);
  }
  HyperMatrix v;
  v.SetColumnDim(sizes, 2);
  v.SetColumn(r, 2);
  v.SetColumn(r2, 3);
  // Column entries 2 and 3 share level-1 digit 1, so each such row gets 5; rows with digit 0 get
  // 0.
  const HyperMatrix::Ptr e1 = HyperMatrix::GroupSummColumn(&v, 1, groups);
  const char r0[] = {0, 1}, r1[] = {1, 1}, z[] = {1, 0};
  EXPECT_EQ(e1->GetColumn(r0), 5);
  EXPECT_EQ(e1->GetColumn(r1), 5);
  EXPECT_EQ(e1->GetColumn(z), 0);
}

TEST(HyperMatrix, ExpOfScalarsIsTheExponential) {
  // The values reach magnitude 100, so the check is relative: 1e-12 of exp(x).
  for (const double x : {-100.0, -3.0, -0.5, 0.0, 0.51, 2.0, 37.0, 100.0}) {
    const HyperMatrix a = Dense({{x}});
    const char i0 = 0;
    EXPECT_NEAR(a.Exp()->Get(&i0, &i0) / std::exp(x), 1.0, 1e-12) << x;
  }
  const char sizes[] = {2, 3};
  const HyperMatrix zero(sizes, sizes, 2);
  // The exponential of the zero matrix is the identity: 6 ones over the 6 states.
  const HyperMatrix::Ptr identity = zero.Exp();
  EXPECT_EQ(At(*identity, 1, 2, 1, 2), 1);
  EXPECT_EQ(At(*identity, 1, 2, 1, 1), 0);
  EXPECT_EQ(identity->Total(), 6);
}

TEST(HyperMatrix, ExpOfATwoStateGeneratorIsTheClosedForm) {
  // P(t) = exp(Qt), Q = [[-a, a], [b, -b]]:
  // P00 = (b + a e^-(a+b)t)/(a+b),  P01 = a (1 - e^-(a+b)t)/(a+b), ...
  const double a = 0.3, b = 1.7;
  // Small t checks near the identity; t = 25 checks near the stationary rows b/(a+b) and a/(a+b).
  for (const double t : {0.1, 1.0, 4.0, 25.0}) {
    const HyperMatrix q = Dense({{-a * t, a * t}, {b * t, -b * t}});
    const HyperMatrix::Ptr p = q.Exp();
    const double e = std::exp(-(a + b) * t);
    const char i0 = 0, i1 = 1;
    EXPECT_NEAR(p->Get(&i0, &i0), (b + a * e) / (a + b), 1e-13) << t;
    EXPECT_NEAR(p->Get(&i0, &i1), a * (1 - e) / (a + b), 1e-13) << t;
    EXPECT_NEAR(p->Get(&i1, &i0), b * (1 - e) / (a + b), 1e-13) << t;
    EXPECT_NEAR(p->Get(&i1, &i1), (a + b * e) / (a + b), 1e-13) << t;
  }
}

TEST(HyperMatrix, ExpOfIndependentLevelsIsTheProductOfTheirExponentials) {
  // Q = A (+) B over two levels: exp(Q) = exp(A) (x) exp(B).
  const double A[2][2] = {{-0.4, 0.4}, {0.9, -0.9}};
  const double B[3][3] = {{-1.0, 0.7, 0.3}, {0.2, -0.5, 0.3}, {0.0, 1.5, -1.5}};
  const char sizes[] = {2, 3};
  HyperMatrix q(sizes, sizes, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
          // Builds the Kronecker sum: A applies on level 0 where the level-1 digits match, and B
          // on level 1 where the level-0 digits match.
          const double v = (k == l ? A[i][j] : 0) + (i == j ? B[k][l] : 0);
          const char r[] = {static_cast<char>(i), static_cast<char>(k)}, c[] = {static_cast<char>(j), static_cast<char>(l)};
          q.Set(r, c, v);
        }
  const HyperMatrix::Ptr p = q.Exp();
  const HyperMatrix::Ptr pa = Dense({{A[0][0], A[0][1]}, {A[1][0], A[1][1]}}).Exp();
  const HyperMatrix::Ptr pb = Dense({{B[0][0], B[0][1], B[0][2]}, {B[1][0], B[1][1], B[1][2]}, {B[2][0], B[2][1], B[2][2]}}).Exp();
  for (char i = 0; i < 2; ++i)
    for (char j = 0; j < 2; ++j)
      for (char k = 0; k < 3; ++k)
        for (char l = 0; l < 3; ++l) EXPECT_NEAR(At(*p, i, k, j, l), pa->Get(&i, &j) * pb->Get(&k, &l), 1e-13);
}

TEST(HyperMatrix, ExpRefusesElementsThatAreNotFinite) {
  // Infinity and NaN entries throw, and so does a 1x2 matrix, which is not square.
  EXPECT_THROW(Dense({{0, INFINITY}, {0, 0}}).Exp(), HyperMatrixError);
  EXPECT_THROW(Dense({{NAN, 0}, {0, 0}}).Exp(), HyperMatrixError);
  EXPECT_THROW(Dense({{0, 1}}).Exp(), HyperMatrixError);
}

TEST(HyperMatrix, UnitAndDigitWalking) {
  const char sizes[] = {2, 3};
  const HyperMatrix::Ptr u = HyperMatrix::Unit(sizes, 2);
  EXPECT_EQ(At(*u, 1, 2, 1, 2), 1);
  EXPECT_EQ(u->Total(), 6);
  char digits[2];
  // FirstIndex zeros the digits. Unlike HyperIndex, NextIx1 advances the last digit fastest, as
  // the expected order (0,0), (0,1), (0,2), ... shows.
  HyperMatrix::FirstIndex(digits, 2);
  std::vector<std::pair<int, int>> seen = {{digits[0], digits[1]}};
  while (u->NextIx1(digits)) seen.emplace_back(digits[0], digits[1]);
  const std::vector<std::pair<int, int>> want = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
  EXPECT_EQ(seen, want);
}
