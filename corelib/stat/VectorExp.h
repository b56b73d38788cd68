#pragma once
// e^x written so that a loop over many arguments compiles to vector code
// (no call, no branch, no table): the likelihood passes take two
// exponentials per record, and the library's scalar exp, called once per
// argument, would cost most of a pass.
//
// x = n ln2 + r with |r| <= ln2/2 (Cody and Waite's two-part ln2, so that
// n ln2 is exact to the last bit of r), e^r by its Taylor polynomial of
// degree 13 (truncation below 5e-18 relative), and 2^n applied in two
// exact halves, so that results down in the subnormal range are rounded
// once.  The error is below one unit in the last place; the result is the
// same on every processor (only additions, multiplications and bit
// operations, none fused).  NaN gives NaN, +inf +inf, -inf 0; e^x
// overflows to +inf above 709.78 and underflows to 0 below -745.13.

#include <bit>
#include <cstdint>

inline double VectorExp(double x) {
  constexpr double kLog2e = 0x1.71547652b82fep0;
  constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer
  constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
  constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
  // Beyond these bounds e^x is 0 or +inf: bounding x keeps n in range.
  // NaN passes both comparisons unchanged.
  x = x < -746.0 ? -746.0 : x;
  x = x > 710.0 ? 710.0 : x;
  const double shifted = x * kLog2e + kShift;
  const double n = shifted - kShift;
  const double r = (x - n * kLn2Hi) - n * kLn2Lo;
  double q = 1.0 / 6227020800.0;  // 1/13!
  q = q * r + 1.0 / 479001600.0;
  q = q * r + 1.0 / 39916800.0;
  q = q * r + 1.0 / 3628800.0;
  q = q * r + 1.0 / 362880.0;
  q = q * r + 1.0 / 40320.0;
  q = q * r + 1.0 / 5040.0;
  q = q * r + 1.0 / 720.0;
  q = q * r + 1.0 / 120.0;
  q = q * r + 1.0 / 24.0;
  q = q * r + 1.0 / 6.0;
  q = q * r + 0.5;
  // 1 added last, to r plus the small rest: one rounding of the result.
  const double p = 1.0 + (r + r * r * q);
  // n + 2048 in the low bits of `shifted` (n >= -1077), split into two
  // halves whose powers of 2 are normal numbers.
  const std::uint64_t biased = std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kShift) + 2048;
  const std::uint64_t half = biased >> 1;
  const std::uint64_t rest = biased - half;
  const double scale1 = std::bit_cast<double>((half - 1024 + 1023) << 52);
  const double scale2 = std::bit_cast<double>((rest - 1024 + 1023) << 52);
  return p * scale1 * scale2;
}
