/*
 * Checks the numeric routines behind the statistics: LogGamma against std::lgamma, GammaQ as the
 * chi-square upper tail, its cut-off, its single-precision rounding and its warning on negative
 * input, the SquareMatrix route from a Cholesky factor to an inverse and its state flags, and the
 * accuracy of VectorExp in units in the last place. Warnings go to a ScriptedPrompter that
 * ScopedPrompter installs for one scope, so the shown texts and flags can be read back. The
 * inverse of A is formed as M^T M, where M inverts the lower factor L, because A = L L^T gives
 * A^-1 = L^-T L^-1.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "corelib/stat/Gamma.h"
#include "corelib/stat/VectorExp.h"
#include "corelib/stat/SquareMatrix.h"
#include "platform/sys/Prompter.h"

TEST(Gamma, LogGammaAgreesWithTheLibrary) {
  // The bound is 1e-9 relative, with a floor of 1e-9 absolute where lgamma is near zero, as at x =
  // 1 and x = 2.
  for (const double x : {0.1, 0.5, 1.0, 1.5, 2.0, 3.7, 10.0, 55.5, 170.0})
    EXPECT_NEAR(LogGamma(x), std::lgamma(x), 1e-9 * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
}

TEST(Gamma, ChiSquareTailsMatchTheTables) {
  // Upper tail of chi-square with nu degrees of freedom: Q(nu/2, x/2).
  // Quantiles from the standard tables.
  const struct {
    // Degrees of freedom, the quantile, and the upper-tail probability beyond it.
    double nu, x, p;
  } cases[] = {
      {1, 3.841459, 0.05}, {1, 6.634897, 0.01}, {2, 5.991465, 0.05}, {2, 2.0, std::exp(-1.0)},
      {3, 7.814728, 0.05}, {5, 11.070498, 0.05}, {5, 1.610308, 0.90}, {10, 18.307038, 0.05},
      {10, 23.209251, 0.01}, {10, 4.865182, 0.90}, {30, 43.772972, 0.05}, {4, 0.297110, 0.99},
  };
  // GammaQ takes x in float, so x / 2 is narrowed; for nu = 2, x = 2 the tail is Q(1, 1) = e^-1
  // exactly.
  for (const auto& c : cases) EXPECT_NEAR(GammaQ(c.nu / 2, static_cast<float>(c.x / 2)), c.p, 2e-6) << c.nu << " " << c.x;
}

TEST(Gamma, TailBeyondTenDeviationsIsExactlyZero) {
  // For shape a the cut is a + 10 sqrt(a), ten standard deviations above the mean; with a = 0.5
  // that is about 7.57.
  const float cut = static_cast<float>(0.5 + 10 * std::sqrt(0.5));
  // The float just above the cut already gives exactly zero and the float just below does not, so
  // the cut is a sharp comparison.
  EXPECT_EQ(GammaQ(0.5, std::nextafter(cut, 100.0f)), 0.0);
  EXPECT_GT(GammaQ(0.5, std::nextafter(cut, 0.0f)), 0.0);
  EXPECT_EQ(GammaQ(0.5, 1e6f), 0.0);  // the cut-off comes before the fraction
}

TEST(Gamma, SeriesResultsAreRoundedToSinglePrecision) {
  // With x = 1.5 and a + 1 = 3 the series branch is taken; its double result equals its own float
  // rounding.
  const double series = GammaQ(2.0, 1.5f);  // x < a + 1
  EXPECT_EQ(series, static_cast<float>(series));
  EXPECT_NEAR(series, std::exp(-1.5) * 2.5, 1e-7);  // Q(2, x) = e^-x (1 + x)
  // With x = 3.5 past a + 1 the continued fraction is used, and it is only checked as near.
  const double fraction = GammaQ(2.0, 3.5f);
  EXPECT_NEAR(fraction, std::exp(-3.5) * 4.5, 1e-7);  // ln x is taken in single precision
}

TEST(Gamma, NegativeArgumentOfTheSeriesWarnsAndGivesOne) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_EQ(GammaQ(2.0, -1.0f), 1.0);
  EXPECT_EQ(prompter.last(), "Numerical run-time error...\nx less than 0 in routine gser\n");
  // Only the icon bits, masked by MB_ICONMASK, are compared.
  EXPECT_EQ(prompter.shown().at(0).flags & sys::MB_ICONMASK, sys::MB_ICONWARNING);
}

TEST(SquareMatrix, CholeskyAndInverseOfTheLowerFactorGiveTheInverse) {
  // A = [[4, 2, 0.4], [2, 5, 1], [0.4, 1, 3]], upper triangle held only.
  SquareMatrix A;
  A.SetSize(3);
  const double full[3][3] = {{4, 2, 0.4}, {2, 5, 1}, {0.4, 1, 3}};
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) A[i][j] = full[i][j];
  SquareMatrix L, M, Mt, inverse;
  // Only the upper triangle was set; L[0][0] = sqrt(4) = 2, L[1][0] = 2 / 2 = 1, L[1][1] = sqrt(5
  // - 1) = 2, and the factor's upper part is zero.
  A.Cholesky(L);
  EXPECT_EQ(L.GetState(), SquareMatrix::kFactor);
  EXPECT_EQ(L[0][1], 0);
  EXPECT_DOUBLE_EQ(L[0][0], 2);
  EXPECT_DOUBLE_EQ(L[1][0], 1);
  EXPECT_DOUBLE_EQ(L[1][1], 2);
  L.InverseLower(M);
  M.Transpose(Mt);
  Mt.Product(inverse, M);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double identity = 0;
      // The full matrix times the computed inverse should give the identity to 1e-14.
      for (int k = 0; k < 3; ++k) identity += full[i][k] * inverse[k][j];
      EXPECT_NEAR(identity, i == j ? 1 : 0, 1e-14) << i << j;
    }
}

TEST(SquareMatrix, NonPositivePivotIsReplacedAndMarksThePlainState) {
  SquareMatrix A;
  A.SetSize(2);
  // A zero first pivot is not positive, so Cholesky puts 1 in its place and leaves the factor
  // kPlain rather than kFactor.
  A[0][0] = 0;
  A[0][1] = 1;
  A[1][1] = 2;
  SquareMatrix L, M;
  A.Cholesky(L);
  EXPECT_EQ(L.GetState(), SquareMatrix::kPlain);
  EXPECT_EQ(L[0][0], 1);
  L.InverseLower(M);  // no inversion of a failed factor
  // On a kPlain factor InverseLower leaves the entries as they were, and the kPlain state carries
  // on through Product.
  EXPECT_EQ(M[1][0], L[1][0]);
  EXPECT_EQ(M.GetState(), SquareMatrix::kPlain);
  SquareMatrix empty;
  EXPECT_EQ(empty.GetState(), SquareMatrix::kNeverSized);
  SquareMatrix product;
  L.Product(product, A);
  EXPECT_EQ(product.GetState(), SquareMatrix::kPlain);
}

namespace {

// |VectorExp(x) - e^x| in units in the last place of e^x, against e^x in
// extended precision.
double UlpError(double x) {
  const long double exact = std::exp(static_cast<long double>(x));
  const double rounded = static_cast<double>(exact);
  // The ulp is the gap from the rounded double to the next one above; in the subnormal range this
  // is the fixed subnormal spacing.
  const double ulp = std::nextafter(rounded, INFINITY) - rounded;
  return static_cast<double>(std::fabs(static_cast<long double>(VectorExp(x)) - exact) / ulp);
}

}  // namespace

TEST(VectorExp, IsWithinOneUnitInTheLastPlace) {
  // Over the range the likelihood uses and down into subnormal results.
  std::mt19937_64 engine(7);
  // The wide range runs to where exp underflows into subnormals and to just under overflow; the
  // fixed seed makes a failure repeat, and hexfloat prints x exactly.
  std::uniform_real_distribution<double> wide(-745.0, 709.7), narrow(-5.0, 5.0);
  for (int i = 0; i < 200000; ++i) {
    const double x = i % 2 ? wide(engine) : narrow(engine);
    ASSERT_LT(UlpError(x), 1.0) << std::hexfloat << x;
  }
  for (const double x : {1.0, -1.0, 0.5 * M_LN2, -0.5 * M_LN2, 100.0, 709.78, -708.5, -720.0, -745.0})
    EXPECT_LT(UlpError(x), 1.0) << x;
}

TEST(VectorExp, EndsOfTheRangeAndSpecialValues) {
  EXPECT_EQ(VectorExp(0.0), 1.0);
  EXPECT_EQ(VectorExp(-0.0), 1.0);
  // 709.79 lies past ln of the largest double, about 709.78, so the result overflows to infinity.
  EXPECT_EQ(VectorExp(709.79), INFINITY);
  EXPECT_EQ(VectorExp(1e300), INFINITY);
  EXPECT_EQ(VectorExp(INFINITY), INFINITY);
  // e^-745 is about 4.9e-324, the smallest subnormal; at -745.2 the result rounds to zero.
  EXPECT_GT(VectorExp(-745.0), 0.0);  // the smallest subnormal
  EXPECT_EQ(VectorExp(-745.2), 0.0);
  EXPECT_EQ(VectorExp(-1000.0), 0.0);
  EXPECT_EQ(VectorExp(-INFINITY), 0.0);
  EXPECT_TRUE(std::isnan(VectorExp(NAN)));
}
