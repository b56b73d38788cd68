#include "corelib/data/DBHistoryOperator.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "ScriptTestSupport.h"
#include "corelib/data/DBHistoryOperatorBin.h"
#include "corelib/data/DBHistoryOperatorBlend.h"
#include "corelib/data/DBHistoryOperatorScalar.h"
#include "corelib/data/DBHistoryOperatorUn.h"
#include "corelib/data/DBHistoryOperatorDate.h"
#include "corelib/data/OperationCode.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

namespace {

constexpr double M = std::numeric_limits<double>::quiet_NaN();  // a missing row in a case table

// A leaf fed with values in memory, without a database binding.
struct LeafOperator : DBHistoryOperator {
  // Row `row` read with value x (kMissing: not taken).
  void Push(int row, double x) {
    if (TakeRow(row)) Append(x);
  }
};
struct Leaf {
  explicit Leaf(const char* name) { op.SetInputName(name); }
  LeafOperator op;
};

// Adds the rows of `columns` (NaN = row not taken) to their leaves, and
// each row to `root`, which passes it on to every node below.
void Feed(DBHistoryOperator& root, const std::vector<std::pair<Leaf*, std::vector<double>>>& columns) {
  root.Reset();
  const size_t rows = columns.front().second.size();
  for (size_t i = 0; i < rows; ++i) {
    for (const auto& [leaf, values] : columns) {
      leaf->op.Push(static_cast<int>(i), std::isnan(values[i]) ? DBHistoryOperator::kMissing : values[i]);
    }
    root.AddRow(static_cast<int>(i), true);
  }
  root.Compute();
}

std::vector<double> Column(const DBHistoryOperator& op) {
  std::vector<double> out;
  for (int i = 0; i < op.ValueCount(); ++i) out.push_back(op.Get(i));
  return out;
}

}  // namespace

TEST(DBHistoryOperatorBin, RowByRowOperations) {
  const struct {
    int op;
    double a, b, result;
  } cases[] = {
      {opAdd, 2, 3, 5},        {opSub, 2, 3, -1},       {opMul, 2, 3, 6},       {opDiv, 3, 2, 1.5},
      {opDiv, 5, 0, 1e100},    {opDiv, -5, 0, -1e100},  {opDiv, 0, 0, 0},       {opMin, 2, -1, -1},
      {opMax, 2, -1, 2},       {opLess, 1, 2, 1},       {opLessEq, 2, 2, 1},    {opEqual, 2, 3, 0},
      {opNotEqual, 2, 3, 1},   {opGreaterEq, 1, 2, 0},  {opGreater, 3, 2, 1},   {opAnd, 2, -1, 0},
      {opAnd, 2, 0.5, 1},      {opOr, 2, -1, 1},        {opOr, 0, -1, 0},
  };
  for (const auto& c : cases) {
    Leaf a("a"), b("b");
    DBHistoryOperatorBin bin(c.op, &a.op, &b.op);
    Feed(bin, {{&a, {c.a}}, {&b, {c.b}}});
    EXPECT_EQ(Column(bin), std::vector<double>{c.result}) << c.op << " " << c.a << " " << c.b;
  }
}

TEST(DBHistoryOperatorBin, MissingLeftOperandDropsTheRow) {
  Leaf a("a"), b("b");
  DBHistoryOperatorBin sum(opAdd, &a.op, &b.op);
  Feed(sum, {{&a, {1, M, 3}}, {&b, {10, 20, 30}}});
  EXPECT_EQ(Column(sum), (std::vector<double>{11, 33}));
}

TEST(DBHistoryOperatorBin, Rates) {
  const struct {
    int op;
    std::vector<double> x, t, result;
  } cases[] = {
      {opRate, {1, 2, 4}, {0, 1, 3}, {1, 1, 1}},
      {opCumRate, {1, 2, 4}, {0, 1, 3}, {0, 1, 3}},
      {opRateD, {1, 2, 4}, {0, 1, 3}, {2, 2, 2}},
      // CumRate gives back x(i) - x(0) when every value is defined.
      {opCumRate, {1, 3, 4, 10}, {0, 2, 3, 5}, {0, 2, 3, 9}},
      // A missing quantity: row 1 pairs with row 3.
      {opRate, {1, 2, M, 8}, {0, 1, 3, 4}, {1, 2, 2}},
      // ... and with no defined row after it the column ends early.
      {opRate, {1, 2, M}, {0, 1, 3}, {1, 1}},
      // A time that does not grow keeps the previous rate.
      {opRate, {1, 2, 5}, {0, 1, 1}, {1, 1, 1}},
      {opRate, {7}, {0}, {0}},
  };
  for (const auto& c : cases) {
    Leaf x("x"), t("t");
    DBHistoryOperatorBin rate(c.op, &x.op, &t.op);
    Feed(rate, {{&x, c.x}, {&t, c.t}});
    EXPECT_EQ(Column(rate), c.result) << c.op;
  }
}

TEST(DBHistoryOperatorUn, RunningAndRowOperations) {
  const struct {
    int op;
    std::vector<double> x, result;
  } cases[] = {
      {opNot, {0, 0.5, -1}, {1, 0, 1}},
      {opNeg, {1, -2}, {-1, 2}},
      {opAbs, {-3}, {3}},
      {opSqrt, {9}, {3}},
      {opNonDecr, {1, 3, 2, 5}, {1, 3, 3, 5}},
      {opCum, {1, 3, 2, 5}, {1, 4, 6, 11}},
      {opDiff, {1, 3, 2, 5}, {0, 2, -1, 3}},
      // Missing values are passed over; Diff reaches back to the last defined one.
      {opCum, {1, M, 2}, {1, 3}},
      {opDiff, {1, M, 4}, {0, 3}},
  };
  for (const auto& c : cases) {
    Leaf x("x");
    DBHistoryOperatorUn un(c.op, &x.op);
    Feed(un, {{&x, c.x}});
    EXPECT_EQ(Column(un), c.result) << c.op;
  }
}

TEST(DBHistoryOperatorScalar, StatisticsOfAHistory) {
  const struct {
    int op;
    std::vector<double> x;
    double result;
  } cases[] = {
      {opAvg, {2, 4}, 3},       {opNonNull, {2, M, 4}, 2}, {opStdDev, {2, 4}, 1},
      {opCount, {-1, 0, 2}, 1}, {opMinimum, {3, -2, 5}, -2}, {opMaximum, {3, -2, 5}, 5},
      {opFirst, {M, 4, 5}, 4},  {opLast, {4, 5, M}, 5},
      // No defined value: counts are 0, everything else is missing.
      {opNonNull, {M, M}, 0},   {opCount, {M}, 0},
      {opAvg, {M, M}, DBHistoryOperator::kMissing},   {opStdDev, {M}, DBHistoryOperator::kMissing},
      {opSkewness, {M}, DBHistoryOperator::kMissing}, {opMinimum, {M}, DBHistoryOperator::kMissing},
      {opFirst, {M, M}, DBHistoryOperator::kMissing}, {opLast, {M}, DBHistoryOperator::kMissing},
  };
  for (const auto& c : cases) {
    Leaf x("x");
    DBHistoryOperatorScalar s(c.op, &x.op);
    Feed(s, {{&x, c.x}});
    // One value for every row of the history.
    EXPECT_EQ(Column(s), std::vector<double>(c.x.size(), c.result)) << c.op;
  }
}

TEST(DBHistoryOperatorScalar, MomentsMatchTwoPassFormulas) {
  const std::vector<double> x = {1, 2, 3, 10, -4, 7.5};
  double mean = 0;
  for (const double v : x) mean += v / x.size();
  double m2 = 0, m3 = 0, m4 = 0;
  for (const double v : x) {
    m2 += std::pow(v - mean, 2);
    m3 += std::pow(v - mean, 3);
    m4 += std::pow(v - mean, 4);
  }
  const double n = x.size();
  const double sd = std::sqrt(m2 / n);
  const struct {
    int op;
    double expected;
  } cases[] = {{opAvg, mean},
               {opStdDev, sd},
               {opSkewness, (m3 / n) / (sd * sd * sd)},
               {opKurtosis, n * m4 / (m2 * m2)}};
  for (const auto& c : cases) {
    Leaf leaf("x");
    DBHistoryOperatorScalar s(c.op, &leaf.op);
    Feed(s, {{&leaf, x}});
    EXPECT_NEAR(s.Get(0), c.expected, 1e-12) << c.op;
  }
  // A constant history: skewness 0, kurtosis 1.
  Leaf leaf("x");
  DBHistoryOperatorScalar kurtosis(opKurtosis, &leaf.op);
  Feed(kurtosis, {{&leaf, {2, 2, 2}}});
  EXPECT_EQ(kurtosis.Get(0), 1);
}

TEST(DBHistoryOperatorBlend, Smoothing) {
  const std::vector<double> t = {0, 1, 2, 3};
  const struct {
    int op;
    std::vector<double> y, result;
  } cases[] = {
      {opSmoothAve, {1, 2, 3, 4}, {1.5, 2, 3, 3.5}},
      {opSmoothLin, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {opSmoothLWAve, {1, 2, 3, 4}, {4.0 / 3, 2, 3, 11.0 / 3}},
      {opSmoothQWAve, {1, 2, 3, 4}, {1.2, 2, 3, 3.8}},
      // Least squares through (d, y) = (-1, 0), (0, 1), (1, 4) at d = 0 is 5/3.
      {opSmoothLin, {0, 1, 4, 9}, {0, 5.0 / 3, 14.0 / 3, 9}},
  };
  for (const auto& c : cases) {
    Leaf y("y"), time("t");
    DBHistoryOperatorBlend blend(c.op, &y.op, &time.op, 2);
    Feed(blend, {{&y, c.y}, {&time, t}});
    const std::vector<double> got = Column(blend);
    ASSERT_EQ(got.size(), c.result.size()) << c.op;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.result[i], 1e-12) << c.op << " row " << i;
  }
}

TEST(DBHistoryOperatorBlend, RowsWithoutTimeArePassedOver) {
  Leaf y("y"), time("t");
  DBHistoryOperatorBlend blend(opSmoothAve, &y.op, &time.op, 2);
  Feed(blend, {{&y, {1, 100, 3}}, {&time, {0, M, 1}}});
  EXPECT_EQ(Column(blend), (std::vector<double>{2, 2}));
}

TEST(DBHistoryOperator, SharedNodeReceivesEachRowOnce) {
  Leaf x("x");
  DBHistoryOperatorUn twice(opNeg, &x.op);
  DBHistoryOperatorBin sum(opAdd, &x.op, &twice);
  Feed(sum, {{&x, {1, 2, 3}}});
  EXPECT_EQ(x.op.Count(), 3);
  EXPECT_EQ(Column(sum), (std::vector<double>{0, 0, 0}));
  // A synthetic row reaches a shared leaf once too, so a statistic over it
  // counts it once.
  DBHistoryOperatorScalar count(opNonNull, &x.op);
  DBHistoryOperatorBin both(opAdd, &count, &sum);
  both.Reset();
  x.op.Push(0, 5);
  both.AddRow(0, true);
  // The driver adds the synthetic row to every root in turn.
  both.AddValue(7);
  sum.AddValue(7);
  count.AddValue(7);
  both.Compute();
  EXPECT_EQ(x.op.Count(), 2);
  EXPECT_EQ(count.Get(0), 2);
}

TEST(DBHistoryOperator, SyntheticValueOfALeaf) {
  // 0 stands for "no value": a leaf gives its named value, and WorkingAge,
  // Date and HN repeat their last value.
  Leaf fe("Fe"), age("workingage");
  const std::map<std::string, double> beginning = {{"Fe", 4.5}, {"workingage", 99}};
  EXPECT_TRUE(fe.op.Lookup(beginning));
  EXPECT_TRUE(age.op.Lookup(beginning));
  for (Leaf* leaf : {&fe, &age}) {
    leaf->op.Reset();
    leaf->op.Push(0, 12);
    leaf->op.AddValue(0);
  }
  EXPECT_EQ(Column(fe.op), (std::vector<double>{12, 4.5}));
  EXPECT_EQ(Column(age.op), (std::vector<double>{12, 12}));
  Leaf other("Cu");
  EXPECT_FALSE(other.op.Lookup(beginning));
  DBHistoryOperatorScalar constant(3.0);
  EXPECT_TRUE(constant.Lookup(beginning));
}

TEST(DBHistoryOperator, ReadsAndWritesColumnsOfADatabase) {
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "Src", {{"Date", dao::dbDate}, {"x", dao::dbDouble}});
  for (const char* row : {"INSERT INTO Src VALUES (32874, 1)",     // 1/1/1990
                          "INSERT INTO Src VALUES (32875, NULL)",  // 1/2/1990
                          "INSERT INTO Src VALUES (32877, 4)"})    // 1/4/1990
    db->Execute(row);
  // x, Cum(x) and the date, copied into a new table as a history run does.
  DBHistoryOperator x;
  x.SetInputName("x");
  x.SetOutputName("x");
  DBHistoryOperatorUn cum(opCum, &x);
  cum.SetOutputName("c");
  DBHistoryOperatorDate date;
  date.SetInputName("Date");
  date.SetOutputName("Date");
  const std::vector<DBHistoryOperator*> roots = {&x, &cum, &date};

  dao::TableDef table(*db);
  table.Create("Out");
  for (DBHistoryOperator* op : roots) op->CreateOutField(table);
  table.Append();
  auto input = db->OpenRecordset("SELECT * FROM Src", dao::dbOpenSnapshot);
  auto output = db->OpenRecordset("Out", dao::dbOpenTable);
  for (DBHistoryOperator* op : roots) {
    op->DefineInput(*input, true);
    op->DefineOutput(*output, true);
    op->Reset();
  }
  for (int row = 0; !input->IsEOF(); ++row, input->MoveNext()) {
    for (DBHistoryOperator* op : roots) op->AddRow(row, true);
  }
  for (DBHistoryOperator* op : roots) op->Compute();
  EXPECT_EQ(date.Text(1), "01/02/1990");
  EXPECT_EQ(date.Get(2), 3);
  // Null reads as +infinity with the return-null flag (so does its running
  // sum) and +infinity is written back as Null.
  for (int row = 0; row < 3; ++row) {
    output->AddNew();
    for (DBHistoryOperator* op : roots) op->WriteNext();
    output->Update();
  }
  output.reset();
  EXPECT_EQ(script_testing::Rows(*db, "SELECT x, c, Date FROM Out"),
            (std::vector<std::string>{"1;1;1/1/1990", ";;1/2/1990", "4;;1/4/1990"}));
}
