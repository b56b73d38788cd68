// The pair list of the two-variable selection: pending first variables,
// partners offered one or several at a time, repeated pairs skipped with
// the two arrays kept in step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/dataviews/VariablePairList.h"

namespace {

using Names = std::vector<std::string>;

TEST(VariablePairList, PartnersCompleteOnePairEachAndRepeatsAreSkipped) {
  VariablePairList pairs;
  pairs.Choose("A");
  EXPECT_TRUE(pairs.Pending());
  pairs.Offer({"B", "C", "D"});
  EXPECT_FALSE(pairs.Pending());
  EXPECT_EQ(pairs.Firsts(), (Names{"A", "A", "A"}));
  EXPECT_EQ(pairs.Seconds(), (Names{"B", "C", "D"}));

  // (A, B) listed: B is skipped and (A, E) added.
  pairs.Choose("A");
  pairs.Offer({"B", "E"});
  EXPECT_EQ(pairs.Seconds(), (Names{"B", "C", "D", "E"}));
  EXPECT_EQ(pairs.RowCount(), 4);
  // Only a listed partner: the waiting row goes.
  pairs.Choose("A");
  pairs.Offer({"C"});
  EXPECT_EQ(pairs.RowCount(), 4);
  EXPECT_FALSE(pairs.Pending());
  // A new partner first and a listed one last: the row opened for it goes.
  pairs.Choose("A");
  pairs.Offer({"F", "D"});
  EXPECT_EQ(pairs.Firsts().size(), pairs.Seconds().size());
  EXPECT_EQ(pairs.Seconds().back(), "F");
  // (B, A) may stand beside (A, B).
  pairs.Choose("B");
  pairs.Offer({"A"});
  EXPECT_TRUE(pairs.Has("B", "A"));
  EXPECT_EQ(pairs.Distinct(), (Names{"A", "B", "C", "D", "E", "F"}));
}

TEST(VariablePairList, RemovingRowsKeepsTheArraysInStep) {
  VariablePairList pairs;
  pairs.Choose("A");
  pairs.Offer({"B"});
  pairs.Choose("C");
  pairs.Offer({"A"});
  pairs.Choose("D");
  pairs.Remove(0);  // (A, B) while D waits
  EXPECT_EQ(pairs.Firsts(), (Names{"C", "D"}));
  EXPECT_EQ(pairs.Seconds(), (Names{"A"}));
  EXPECT_TRUE(pairs.Pending());
  pairs.Remove(1);  // the waiting D
  EXPECT_FALSE(pairs.Pending());
  EXPECT_EQ(pairs.PairCount(), 1);
  pairs.Clear();
  EXPECT_EQ(pairs.RowCount(), 0);
}

}  // namespace
