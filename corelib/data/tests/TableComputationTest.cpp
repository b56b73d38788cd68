/*
 * Exercises TableComputation's two entry points: TableIterate writes one output row per selected
 * input row, and GroupIterate writes one row per group with its aggregates. Each test builds
 * expression trees in a Computation, which owns every node and output. It passes the outputs' raw
 * pointers to the entry point and reads the output table back with script_testing::Rows, which
 * gives each row as its column texts joined by ';', with null as an empty field. The shared table
 * R holds nulls, a negative, a zero and Idents that differ only in case, so null handling, value
 * domains and grouping all show in the results.
 */
#include "corelib/data/TableComputation.h"

#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "corelib/data/CVSAgregate.h"
#include "corelib/data/CVSBinOp.h"
#include "corelib/data/CVSDouble.h"
#include "corelib/data/CVSField.h"
#include "corelib/data/CVSUnOp.h"
#include "corelib/data/DBOutField.h"
#include "corelib/data/OperationCode.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

namespace {

// Expression nodes and outputs of one computation, as the interpreter keeps them.
struct Computation {
  // Owns every expression node. The pointers that Add hands out stay valid as the vector grows,
  // because each node lives on the heap.
  std::vector<std::unique_ptr<CVS>> nodes;
  // Owns the output fields, each built from a pointer into nodes, so a Computation must outlive
  // any use of its outputs.
  std::vector<std::unique_ptr<DBOutField>> outputs;

  CVS* Field(const char* column) { return Add(std::make_unique<CVSField>(column)); }
  CVS* Number(double x) { return Add(std::make_unique<CVSDouble>(x)); }
  CVS* Bin(int code, CVS* a, CVS* b) { return Add(std::make_unique<CVSBinOp>(code, a, b)); }
  CVS* Un(int code, CVS* a) { return Add(std::make_unique<CVSUnOp>(code, a)); }
  CVS* Aggregate(int code, CVS* a) { return Add(std::make_unique<CVSAgregate>(code, a)); }
  void Output(const char* name, CVS* e) { outputs.push_back(std::make_unique<DBOutField>(name, e)); }
  // Non-owning pointers in the order the outputs were added, the form TableIterate and
  // GroupIterate take.
  std::vector<DBOutField*> Outputs() const {
    std::vector<DBOutField*> out;
    for (const auto& o : outputs) out.push_back(o.get());
    return out;
  }

 private:
  // Stores the node and returns its address, so builder calls can nest, as in Bin(opAdd, x,
  // Number(1)).
  CVS* Add(std::unique_ptr<CVS> n) {
    nodes.push_back(std::move(n));
    return nodes.back().get();
  }
};

// Table R has seven rows over the Idents A, b, B and C, with x and y holding nulls, a negative and
// a zero.
std::unique_ptr<dao::Database> Readings() {
  auto db = script_testing::NewDatabase({});
  script_testing::MakeTable(*db, "R", {{"Ident", dao::dbText, 20}, {"K", dao::dbLong}, {"x", dao::dbDouble}, {"y", dao::dbDouble}});
  for (const char* row : {
      "INSERT INTO R VALUES ('A', 1, 2, 1)",
      "INSERT INTO R VALUES ('A', 2, NULL, 0)",
      "INSERT INTO R VALUES ('A', 3, 4, 2)",
      "INSERT INTO R VALUES ('b', 1, -1, 2)",
      "INSERT INTO R VALUES ('b', 2, 0, NULL)",
      "INSERT INTO R VALUES ('B', 3, 2, 3)",
      "INSERT INTO R VALUES ('C', 1, NULL, 1)"})
    db->Execute(row);
  return db;
}

}  // namespace

TEST(TableComputation, RowWiseOutputsLeaveUndefinedValuesNull) {
  auto db = Readings();
  Computation c;
  CVS* x = c.Field("x");
  CVS* y = c.Field("y");
  c.Output("q", c.Bin(opDiv, x, y));
  c.Output("andxy", c.Bin(opAnd, x, y));
  c.Output("orxy", c.Bin(opOr, x, y));
  c.Output("ne", c.Bin(opNotEqual, x, y));
  c.Output("lg", c.Un(opLog, x));
  c.Output("neg", c.Un(opNeg, c.Bin(opAdd, x, c.Number(1))));
  // TableIterate returns 1 on success.
  ASSERT_EQ(TableComputation::TableIterate(*db, "R", "", c.Outputs(), "Out"), 1);
  // x, y:   2,1   Null,0   4,2   -1,2   0,Null   2,3   Null,1
  const std::vector<std::string> expected = {
      "2;1;1;1;0.693147180559945;-3",
      ";0;;;;",
      "2;1;1;1;1.38629436111989;-5",
      "-0.5;0;1;1;;0",
      ";0;;;;-1",
      "0.666666666666667;1;1;1;0.693147180559945;-3",
      ";;1;;;",
  };
  // Undefined results stay null: x/y and log(x) with a null operand, and the log of -1 and of 0.
  // The logic is three-valued: null AND 0 gives 0, 0 OR null stays null, and null OR 1 gives 1.
  // Also -1 AND 2 gives 0 while -1 OR 2 gives 1, so -1 counts as false.
  EXPECT_EQ(script_testing::Rows(*db, "SELECT q, andxy, orxy, ne, lg, neg FROM Out"), expected);
}

TEST(TableComputation, WhereTextSelectsTheRowsAndShortTextsAreIgnored) {
  auto db = Readings();
  Computation c;
  c.Output("k", c.Field("K"));
  // An SQL condition text limits the rows to Ident C, whose K is 1.
  TableComputation::TableIterate(*db, "R", "(Ident)=(\"C\")", c.Outputs(), "Out");
  EXPECT_EQ(script_testing::Rows(*db, "SELECT k FROM Out"), std::vector<std::string>{"1"});
  // A condition as short as "x" yields all 7 rows, so it is ignored rather than applied, and the
  // second call replaces Out instead of adding to it.
  TableComputation::TableIterate(*db, "R", "x", c.Outputs(), "Out");
  EXPECT_EQ(script_testing::Rows(*db, "SELECT COUNT(*) FROM Out"), std::vector<std::string>{"7"});
}

TEST(TableComputation, GroupsGiveOneRowEachWithTheirAggregates) {
  auto db = Readings();
  Computation c;
  CVS* x = c.Field("x");
  // mean is kept so that the output twice can reuse the same node.
  CVS* mean = c.Aggregate(opAvg, x);
  c.Output("m", mean);
  c.Output("n", c.Aggregate(opNonNull, x));
  c.Output("sd", c.Aggregate(opStdDev, x));
  c.Output("pos", c.Aggregate(opCount, x));
  // An aggregate that two outputs share counts each row once.
  c.Output("twice", c.Bin(opMul, mean, c.Number(2)));
  c.Output("n2", c.Bin(opAdd, c.Aggregate(opNonNull, x), c.Number(0)));
  // Group A has x values 2, null and 4, giving average 3, 2 non-null, a population standard
  // deviation of 1 (the sample form would give 1.414) and a count of 2. Group b (b, b, B) has -1,
  // 0 and 2, giving mean 1/3, sd sqrt(14/9) = 1.247 and a count of 1, so opCount counts only
  // positive values. Group C has a single null x, and every aggregate, opNonNull included, is
  // null.
  ASSERT_EQ(TableComputation::GroupIterate(*db, "R", "", {"Ident"}, c.Outputs(), "G"), 1);
  // Texts group as the database orders them, without regard to case.
  const std::vector<std::string> expected = {
      "A;3;2;1;2;6;2",
      "b;0.333333333333333;3;1.24721912892465;1;0.666666666666667;3",
      "C;;;;;;",
  };
  EXPECT_EQ(script_testing::Rows(*db, "SELECT Ident, m, n, sd, pos, twice, n2 FROM G ORDER BY Ident"), expected);
  // The group column keeps the input column's type; the index is there.
  auto rs = db->OpenRecordset("G", dao::dbOpenTable);
  EXPECT_EQ(rs->GetFieldInfo("Ident").type, dao::dbText);
  EXPECT_EQ(rs->GetFieldInfo("Ident").size, 20);
  // TableDef reads index metadata; PrimIndex covers the single group column.
  dao::TableDef g(*db);
  g.Open("G");
  EXPECT_EQ(g.GetIndexInfo("PrimIndex").fields.size(), 1u);
}

TEST(TableComputation, GroupKeysAreTuplesOfValues) {
  // Joined as texts with "|" both keys would read "a|b|c|".
  auto db = script_testing::NewDatabase({
      "CREATE TABLE T (A TEXT(10), B TEXT(10), x DOUBLE)",
      "INSERT INTO T VALUES ('a|b', 'c', 1)",
      "INSERT INTO T VALUES ('a', 'b|c', 2)",
  });
  Computation c;
  c.Output("s", c.Aggregate(opNonNull, c.Field("x")));
  // Each row forms its own group because the key compares A and B separately.
  TableComputation::GroupIterate(*db, "T", "", {"A", "B"}, c.Outputs(), "G");
  EXPECT_EQ(script_testing::Rows(*db, "SELECT A, B, s FROM G ORDER BY A"), (std::vector<std::string>{"a;b|c;1", "a|b;c;1"}));
}

TEST(TableComputation, EmptyGroupListMakesOneGroupAndEmptyInputNone) {
  auto db = Readings();
  Computation c;
  c.Output("n", c.Aggregate(opNonNull, c.Field("x")));
  // With no group columns the whole table is one group, and 5 of the 7 x values are non-null.
  TableComputation::GroupIterate(*db, "R", "", {}, c.Outputs(), "G");
  EXPECT_EQ(script_testing::Rows(*db, "SELECT n FROM G"), std::vector<std::string>{"5"});
  // The output table is replaced.
  TableComputation::GroupIterate(*db, "R", "(K)>(9)", {}, c.Outputs(), "G");
  EXPECT_TRUE(script_testing::Rows(*db, "SELECT n FROM G").empty());
}

TEST(TableComputation, DatabaseErrorsReachTheCaller) {
  auto db = Readings();
  Computation c;
  c.Output("n", c.Field("x"));
  // A missing input table raises dao::Exception, which propagates out of TableIterate.
  EXPECT_THROW(TableComputation::TableIterate(*db, "Nowhere", "", c.Outputs(), "Out"), dao::Exception);
}
