// Archive forms of the matrices, covariates, state indexes and the
// transition model.
#include <cstring>

#include <gtest/gtest.h>

#include "WorkingTable.h"
#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/stat/HyperMatrix.h"
#include "corelib/stat/SquareMatrix.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/serial/Archive.h"

namespace {

// Builds the expected bytes by hand.
struct Bytes {
  // The expected archive bytes in the order they are appended.
  std::vector<std::uint8_t> data;
  template <typename T>
  Bytes& put(T v) {
    // Appends the object bytes of v in host byte order, as many as the chosen type has: two for
    // std::uint16_t, eight for a double, one for a char.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    data.insert(data.end(), p, p + sizeof v);
    return *this;
  }
};

template <typename T>
std::vector<std::uint8_t> Store(T& object) {
  serial::Archive ar;
  // Serialize writes here because the archive was built empty.
  object.Serialize(ar);
  return ar.TakeBytes();
}

template <typename T>
void LoadInto(T& object, const std::vector<std::uint8_t>& bytes) {
  serial::Archive ar(bytes);
  // Built over bytes, the archive makes Serialize read, and Remaining() == 0 checks that every
  // stored byte was consumed.
  object.Serialize(ar);
  EXPECT_EQ(ar.Remaining(), 0u);
}

bool SameMatrix(const HyperMatrix* a, const HyperMatrix* b) {
  // Two null pointers count as equal; one null pointer does not.
  if (!a || !b) return a == b;
  if (a->ColSizes() != b->ColSizes() || a->RowSizes() != b->RowSizes()) return false;
  // The indexes copy a's shapes; assigning 0L restarts them and InLimits turns false past the last
  // state, so every cell is visited.
  HyperIndex r = a->GetRowIndex(), c = a->GetColIndex();
  for (r = 0L; r.InLimits(); ++r)
    for (c = 0L; c.InLimits(); ++c)
      if (a->Get(r, c) != b->Get(r, c)) return false;
  return true;
}

}  // namespace

TEST(SquareMatrixStorage, SizeStateAndRows) {
  SquareMatrix m;
  m.SetSize(2);
  m[0][0] = 1;
  m[0][1] = 2;
  m[1][0] = 3;
  m[1][1] = 5;
  SquareMatrix factor;
  m.Cholesky(factor);  // state 3
  ASSERT_EQ(factor.GetState(), SquareMatrix::kFactor);
  const std::vector<std::uint8_t> bytes = Store(factor);
  Bytes want;
  // Stored as a 16-bit size 2, a 16-bit state 3, then the four entries row by row, with the zero
  // above the diagonal written out.
  want.put<std::uint16_t>(2).put<std::uint16_t>(3).put(factor[0][0]).put(0.0).put(factor[1][0]).put(factor[1][1]);
  EXPECT_EQ(bytes, want.data);
  SquareMatrix back;
  LoadInto(back, bytes);
  // The stored state is not restored; a loaded matrix is always plain.
  EXPECT_EQ(back.GetState(), SquareMatrix::kPlain);
  EXPECT_EQ(back[1][0], factor[1][0]);
  SquareMatrix empty;
  EXPECT_EQ(Store(empty), (Bytes().put<std::uint16_t>(0).put<std::uint16_t>(1).data));
  // Dropping the last byte cuts the final double, and the read must throw.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  serial::Archive ar(cut);
  EXPECT_THROW(back.Serialize(ar), serial::ArchiveException);
}

TEST(CovarStorage, FieldsInOrderThenLimitsAndRepresentativeValues) {
  Covar c;
  c.column = 5;
  c.Group() = 2;
  c.gamma = 0.5;
  c.workingGamma = 1.5;
  c.mean = 3;
  c.sd = 2;
  c.gradient = -1;
  c.workingGradient = -2;
  c.largestValue = 9;
  c.Name() = "Fe";
  const double limits[] = {0, 10};
  c.SetBands(limits, 2);
  c.bandStateColumn = 7;
  Bytes want;
  // Column 5 and group 2 lead, then the count 2 of band limits.
  want.put<std::int32_t>(5).put<std::int32_t>(2).put<std::int32_t>(2);
  for (const double v : {0.5, 1.5, 3.0, 2.0, -1.0, -2.0, 9.0}) want.put(v);
  // The name is one length byte followed by its characters, with no terminator.
  want.put<std::uint8_t>(2).put('F').put('e');
  // The limits 0 and 10 are followed by the representative values 5 and 15 that SetBands derived;
  // BRep(1) reads the 15.
  for (const double v : {0.0, 10.0, 5.0, 15.0}) want.put(v);
  EXPECT_EQ(Store(c), want.data);
  Covar back;
  LoadInto(back, want.data);
  EXPECT_EQ(back.Name(), "Fe");
  EXPECT_EQ(back.Bands(), c.Bands());
  EXPECT_EQ(back.BRep(1), 15);
  EXPECT_EQ(back.Group(), 2);
  EXPECT_EQ(back.bandStateColumn, -1);  // not archived
  // A damaged limit count is refused before anything is allocated.
  std::vector<std::uint8_t> damaged = want.data;
  const std::int32_t huge = 1 << 28;
  // Writes 2^28 over the 32-bit field at byte offset 4.
  std::memcpy(damaged.data() + 4, &huge, 4);
  serial::Archive ar(damaged);
  EXPECT_THROW(back.Serialize(ar), serial::ArchiveException);
}

TEST(HyperIndexStorage, DepthFlagDigitsAndSizes) {
  HyperIndex empty;
  // An empty index stores only a zero depth.
  EXPECT_EQ(Store(empty), (std::vector<std::uint8_t>(4, 0)));
  HyperIndex back(3);
  LoadInto(back, std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(back.Depth(), 0);

  const char sizes[] = {2, 3};
  HyperIndex index(sizes, 2);
  index = 6L;  // overflow, digits 0 0
  index[1] = 2;
  Bytes want;
  // Depth 2, overflow flag 1, digits 0 and 2, then the sizes 2 and 3.
  for (const std::int32_t v : {2, 1, 0, 2, 2, 3}) want.put(v);
  EXPECT_EQ(Store(index), want.data);
  LoadInto(back, want.data);
  EXPECT_TRUE(back == index);
  EXPECT_EQ(back.GetMaxState(1), 3);
  // A depth of 1000 must be refused.
  const std::vector<std::uint8_t> deep = Bytes().put<std::int32_t>(1000).data;
  serial::Archive ar(deep);
  EXPECT_THROW(back.Serialize(ar), serial::ArchiveException);
}

TEST(HyperMatrixStorage, BlocksPresentAndAbsentReadBack) {
  const char sizes[] = {2, 3};
  HyperMatrix m(sizes, sizes, 2);
  const char r[] = {1, 2}, c[] = {0, 1};
  m.Set(r, c, 7.5);
  const std::vector<std::uint8_t> bytes = Store(m);
  Bytes want;
  // Depth 2, then the row sizes 2, 3 and the column sizes 2, 3; the first digit picks one of 2 x 2
  // blocks.
  for (const std::int32_t v : {2, 2, 3, 2, 3}) want.put(v);
  want.put<std::uint8_t>(0).put<std::uint8_t>(0).put<std::uint8_t>(1);  // blocks (0,0), (0,1), (1,0)
  // The present block stores depth 1, its shape 3 x 3, then nine doubles row by row; r = {1, 2}
  // and c = {0, 1} put 7.5 at row 2, column 1, index 7.
  for (const std::int32_t v : {1, 3, 3}) want.put(v);
  for (int i = 0; i < 9; ++i) want.put(i == 2 * 3 + 1 ? 7.5 : 0.0);
  want.put<std::uint8_t>(0);  // block (1,1)
  EXPECT_EQ(bytes, want.data);
  HyperMatrix back;
  LoadInto(back, bytes);
  EXPECT_TRUE(SameMatrix(&back, &m));
  // Times by 1 keeps the only non-zero entry, so the total is 7.5.
  EXPECT_EQ(HyperMatrix::Times(&back, 1.0)->Total(), 7.5);

  // A block whose stored shape does not fit its place, a truncated stream
  // and an impossible count are refused.
  std::vector<std::uint8_t> misfit = bytes;
  const std::int32_t four = 4;
  // Past the 20-byte header, the three presence bytes and the block depth, this replaces the
  // block's first size 3 with 4.
  std::memcpy(misfit.data() + 20 + 3 + 4, &four, 4);
  // Cutting nine bytes removes the last marker and the last double.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 9);
  for (const auto& damaged : {misfit, cut, Bytes().put<std::int32_t>(1).put<std::int32_t>(100).put<std::int32_t>(100).data}) {
    HyperMatrix target;
    serial::Archive ar(damaged);
    EXPECT_THROW(target.Serialize(ar), serial::ArchiveException);
  }
}

TEST(TransitionModelStorage, AnUnestimatedModel) {
  TransitionModel model;
  Bytes want;
  // The fields of a model that was never estimated, in archive order.
  for (const std::int32_t v : {1, 0, 0, 0, 0}) want.put(v);
  want.put(0.0).put(0.0).put<std::int32_t>(1).put<std::int32_t>(0).put(0.0).put<std::int32_t>(0).put(0.0);
  // Eleven zero bytes end the stream.
  for (int i = 0; i < 11; ++i) want.put<std::uint8_t>(0);
  EXPECT_EQ(Store(model), want.data);
}

TEST(TransitionModelStorage, AnEstimatedModelReadsBackEqual) {
  TwoCovariateModel two({0, 4.5});
  TransitionModel& model = two.model;
  ASSERT_TRUE(model.Changed());
  const std::vector<std::uint8_t> bytes = Store(model);
  // Storing clears the changed flag.
  EXPECT_FALSE(model.Changed());

  TransitionModel back;
  back.SetChanged(1);
  LoadInto(back, bytes);
  // Loading clears the flag even when it was set before.
  EXPECT_FALSE(back.Changed());
  EXPECT_TRUE(back.Estimated());
  EXPECT_EQ(back.GetTimeIntervals(), model.GetTimeIntervals());
  EXPECT_EQ(back.StepsPerInterval(), model.StepsPerInterval());
  EXPECT_EQ(back.LongestElapsedTime(), 6);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(SameMatrix(back.transitionCounts[i].get(), model.transitionCounts[i].get())) << i;
    EXPECT_TRUE(SameMatrix(back.exposure[i].get(), model.exposure[i].get())) << i;
    EXPECT_TRUE(SameMatrix(back.rates[i].get(), model.rates[i].get())) << i;
    EXPECT_TRUE(SameMatrix(back.groupedRates[i].get(), model.groupedRates[i].get())) << i;
  }
  EXPECT_TRUE(back.optional[0].empty());
  // Storing again gives the same bytes.
  EXPECT_EQ(Store(back), bytes);  // absent blocks stayed absent

  // Truncation at the last byte, at 30 and at 60 bytes must throw, each read into a new model.
  for (size_t cut : {bytes.size() - 1, size_t{30}, size_t{60}}) {
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + cut);
    serial::Archive ar(shorter);
    TransitionModel target;
    EXPECT_THROW(target.Serialize(ar), serial::ArchiveException) << cut;
  }
}
