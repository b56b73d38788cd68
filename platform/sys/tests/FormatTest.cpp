/*
 * Checks that strprintf follows the C printf rules for widths, precision, zero padding, %lg and %%
 * with doubles, integers and strings, that a 5000-character argument comes back whole, and that
 * AsciiUpper and AsciiLower change only ASCII letters.
 */
#include "platform/sys/Format.h"

#include <string>

TEST(Format, FormatsTheSystemsFormatStrings) {
  // 0.1 has no exact binary form, so 20 significant digits show its stored value, while 1234.5 is
  // exact and %g drops the trailing zeros.
  EXPECT_EQ(sys::strprintf("%0.20g", 0.1), "0.10000000000000000555");
  EXPECT_EQ(sys::strprintf("%0.20g", 1234.5), "1234.5");
  EXPECT_EQ(sys::strprintf("%lg", 2.5), "2.5");
  EXPECT_EQ(sys::strprintf("%lg", 1e-7), "1e-07");
  EXPECT_EQ(sys::strprintf("%-10s|", "abc"), "abc       |");
  EXPECT_EQ(sys::strprintf("%10s|", "abc"), "       abc|");
  EXPECT_EQ(sys::strprintf("%d/%d/%04d", 3, 15, 2001), "3/15/2001");
  EXPECT_EQ(sys::strprintf("%02d", 7), "07");
  EXPECT_EQ(sys::strprintf("%.4f", 2.0 / 3.0), "0.6667");
  EXPECT_EQ(sys::strprintf("%5.1f%%", 12.34), " 12.3%");
  EXPECT_EQ(sys::strprintf("%s", ""), "");
}

TEST(Format, LongOutputIsNotTruncated) {
  const std::string big(5000, 'x');
  EXPECT_EQ(sys::strprintf("<%s>", big.c_str()), "<" + big + ">");
}

TEST(Format, AsciiCaseLeavesOtherBytesAlone) {
  EXPECT_EQ(sys::AsciiUpper("Fe_ppm [x]"), "FE_PPM [X]");
  EXPECT_EQ(sys::AsciiLower("Times New Roman"), "times new roman");
  EXPECT_EQ(sys::AsciiUpper("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9");  // UTF-8 é unchanged
  EXPECT_EQ(sys::AsciiLower(""), "");
}
