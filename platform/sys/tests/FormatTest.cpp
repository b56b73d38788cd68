#include "platform/sys/Format.h"

#include <string>

TEST(Format, FormatsTheSystemsFormatStrings) {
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
