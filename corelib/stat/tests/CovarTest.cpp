/*
 * Checks Covar's representative band values: the midpoint of each pair of neighbouring limits, and
 * half the last band's width above the top limit (20 + 5 = 25). It also checks that values are
 * rebuilt after the limits are assigned directly, and the warnings for no bands or a bad index.
 */
#include "corelib/data/Covar.h"

#include <gtest/gtest.h>

#include "platform/sys/Prompter.h"

TEST(Covar, RepresentativeValuesAreMidpointsAndHalfABandAboveTheTop) {
  Covar c;
  const double limits[] = {0, 10, 20};
  c.SetBands(limits, 3);
  EXPECT_EQ(c.BRep(0), 5);
  EXPECT_EQ(c.BRep(1), 15);
  EXPECT_EQ(c.BRep(2), 25);
  c.SetBands(limits, 0);  // ignored
  EXPECT_EQ(c.NBands(), 3);
  Covar copy = c;
  copy.Bands() = {0, 4};  // limits set directly: values built on first use
  EXPECT_EQ(copy.BRep(1), 6);
  EXPECT_EQ(c.BRep(1), 15);
}

TEST(Covar, BRepWarnsAboutMissingBandsAndWrongIndexes) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  Covar c;
  c.BRep(0);
  EXPECT_EQ(prompter.last(), "The number of Bands must be greater than 0 (zero).");
  const double limits[] = {0, 10, 20};
  c.SetBands(limits, 3);
  // An index past the last band warns and gives band 0's value, 5; index -1 gives the same value,
  // as the next check shows.
  EXPECT_EQ(c.BRep(3), 5);
  EXPECT_EQ(prompter.last(), "The index is wrong.");
  EXPECT_EQ(c.BRep(-1), 5);
}
