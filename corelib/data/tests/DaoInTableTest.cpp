/*
 * Tests how DaoInTable turns the rows of model input tables into a stream of records. Each test
 * writes C_Events and C_Inspections into a fresh database file, opens a DaoInTable on them (by
 * path, or through a facade that carries a current model), and calls ReadRecord until it returns
 * nonzero. A record's fields are read by position: 0 is the record type, 1 the working age, 3 the
 * Ident, and 4 onward the covariates. Tests that check messages install a ScriptedPrompter, so
 * expected prompts can be compared and stray ones detected.
 */
#include "corelib/data/DaoInTable.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corelib/data/Covar.h"
#include "corelib/data/Progress.h"
#include "corelib/data/tests/DataTestSupport.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Dao.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/sys/Prompter.h"

namespace {

// A database file with model input tables made by hand: C_Events and
// C_Inspections with the columns the model input tables have.
struct ModelTables {
  std::string path;
  // Creates the file, defines both tables with their fixed columns, then runs each INSERT of
  // inserts in order; an empty list leaves both tables empty. In C_Inspections, Fe and Cr are
  // numeric columns and Note is a text one.
  explicit ModelTables(const std::vector<std::string>& inserts) {
    path = data_testing::NewPath();
    dao::Database db;
    db.Create(path);
    dao::TableDef events(db);
    events.Create("C_Events");
    events.CreateField("Ident", dao::dbText, 8);
    events.CreateField("Date", dao::dbDate);
    events.CreateField("WorkingAge", dao::dbDouble);
    events.CreateField("HN", dao::dbDouble);
    events.CreateField("Precedence", dao::dbLong);
    events.CreateField("Event", dao::dbText, 4);
    events.Append();
    dao::TableDef inspections(db);
    inspections.Create("C_Inspections");
    inspections.CreateField("Ident", dao::dbText, 6);
    inspections.CreateField("Date", dao::dbDate);
    inspections.CreateField("WorkingAge", dao::dbDouble);
    inspections.CreateField("HN", dao::dbDouble);
    inspections.CreateField("Precedence", dao::dbLong);
    inspections.CreateField("Error", dao::dbLong);
    inspections.CreateField("Event", dao::dbText, 4);
    inspections.CreateField("Fe", dao::dbDouble);
    inspections.CreateField("Note", dao::dbText, 10);
    inspections.CreateField("Cr", dao::dbLong);
    inspections.Append();
    for (const std::string& sql : inserts) db.Execute(sql);
  }
};

// One inspections row: Ident, day, working age, HN, precedence, event, Fe, Cr.
std::string Inspection(const std::string& ident, int day, double age, int hn, int precedence, const std::string& event,
                       const std::string& fe, int cr = 0) {
  // Every row gets Error 0 and Note 'n', and its date is day `day` of January 2020; fe is spliced
  // in as SQL text, so "Null" stores a Null Fe.
  return "INSERT INTO C_Inspections (Ident, [Date], WorkingAge, HN, Precedence, [Error], Event, Fe, Note, Cr) VALUES ('" +
         ident + "', #1/" + std::to_string(day) + "/2020#, " + std::to_string(age) + ", " + std::to_string(hn) + ", " +
         std::to_string(precedence) + ", 0, '" + event + "', " + fe + ", 'n', " + std::to_string(cr) + ")";
}

// A C_Events row on day `day` of January 2020 with Precedence 0.
std::string Event(const std::string& ident, int day, double age, int hn, const std::string& event) {
  return "INSERT INTO C_Events (Ident, [Date], WorkingAge, HN, Precedence, Event) VALUES ('" + ident + "', #1/" +
         std::to_string(day) + "/2020#, " + std::to_string(age) + ", " + std::to_string(hn) + ", 0, '" + event + "')";
}

// One record as the tests compare it; field 2 of the table is not kept.
struct Record {
  std::string type;
  double age;
  std::string unit;
  std::vector<double> covariates;
  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
  os << r.type << " " << r.age << " " << r.unit;
  for (const double v : r.covariates) os << " " << v;
  return os;
}

// Reads the current record by position: field 0 as text for the type, field 1 as the working age,
// field 3 as the Ident, and every field from 4 up to NFields as a number.
Record Current(DaoInTable& t) {
  Record r{t[0].value.text, t[1].Number(), t[3].value.text, {}};
  for (int i = 4; i < t.NFields(); ++i) r.covariates.push_back(t[i].Number());
  return r;
}

// Reads until ReadRecord returns nonzero; that final value goes to *last when last is given, e.g.
// -1 after the last record in the tests below.
std::vector<Record> ReadAll(DaoInTable& t, int* last = nullptr) {
  Progress progress("test");
  std::vector<Record> records;
  int result = 0;
  while ((result = t.ReadRecord(progress)) == 0) records.push_back(Current(t));
  if (last) *last = result;
  return records;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// A facade on a database file with a current model of the given type.
class FacadeWithModel : public data_testing::TestDataBase {
 public:
  // Registers m_model as the facade's current model, so a DaoInTable built on this facade sees the
  // given model type.
  FacadeWithModel(const std::string& path, unsigned char modelType) : TestDataBase(path) {
    m_model.SetModelType(modelType);
    m_model.SetTALVODBase(this);
    m_pTALVOModel = &m_model;
  }

 private:
  TALVOModelFromDao m_model;
};

}  // namespace

TEST(DaoInTable, ReadsInspectionRowsAsRecords) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const ModelTables db({Inspection("U2", 1, 0, 1, 2, "B", "7"), Inspection("U2", 3, 5, 1, 0, "*", "8"),
                        Inspection("U1", 1, 0, 1, 2, "B", "1", 4), Inspection("U1", 2, 10, 1, 0, "*", "Null"),
                        Inspection("U1", 2, 10, 1, 1, "SM", "2"), Inspection("U1", 4, 20, 1, 3, "EF", "3"),
                        Inspection("U1", 5, 25, 2, 2, "B", "4"), Inspection("U1", 6, 30, 2, 3, "*ES", "5")});
  // U1's records come before U2's below, though U2's rows were inserted first.
  DaoInTable table(db.path, "C_Inspections", "C_Events");
  // Open returns 1 on success and 0 on failure; a null covariate list with count 0 takes every
  // numeric column.
  ASSERT_EQ(table.Open(nullptr, 0), 1);
  // Fe and Cr are covariates; the text column Note and the fixed columns are not.
  EXPECT_EQ(table.NFields(), 6);
  // Without named covariates the columns keep their table order, Fe before Cr.
  EXPECT_EQ(table.FieldName(4), "Fe");
  EXPECT_EQ(table.FieldName(5), "Cr");
  EXPECT_EQ(table.FieldType(4), 1);
  // FieldName of a fixed position is empty even though the field itself is named, as the next
  // check shows.
  EXPECT_EQ(table.FieldName(0), "");
  EXPECT_EQ(table.FieldType(0), 0);
  EXPECT_EQ(table[0].name, "Record Type");
  EXPECT_EQ(table[3].size, 7);  // the Ident column's width and a NUL
  int last = 0;
  // Events map to types as follows: B and * read as I, SM as M, EF as F, *ES as s, and U2's last
  // row, a plain *, as S. The Null Fe of U1's second row reads as +infinity, and a Cr left at its
  // default reads as 0.
  const std::vector<Record> want = {
      {"I", 0, "U1", {1, 4}},   {"I", 10, "U1", {kInf, 0}}, {"M", 10, "U1", {2, 0}}, {"F", 20, "U1", {3, 0}},
      {"I", 25, "U1", {4, 0}},  {"s", 30, "U1", {5, 0}},    {"I", 0, "U2", {7, 0}},  {"S", 5, "U2", {8, 0}}};
  // The progress of the reading: each row's share of all 8.
  std::vector<long> percents;
  sys::MessageBus::Instance().Subscribe(&percents, sys::ProgressMessageId(), [&](const sys::Message& m) {
    if (m.wParam >= 0 && m.wParam <= 100) percents.push_back(static_cast<long>(m.wParam));
    return 1;
  });
  EXPECT_EQ(ReadAll(table, &last), want);
  sys::MessageBus::Instance().UnsubscribeAll(&percents);
  EXPECT_EQ(last, -1);
  ASSERT_GE(percents.size(), 8u);
  // With 8 rows the percentage after row k is k * 100 / 8 with the fraction dropped: 1/8 gives 12
  // and 3/8 gives 37.
  EXPECT_EQ(std::vector<long>(percents.begin(), percents.begin() + 8),
            (std::vector<long>{12, 25, 37, 50, 62, 75, 87, 100}));
  EXPECT_TRUE(prompter.shown().empty());

  // The last record again, and the one before it, through MoveBack.
  ASSERT_EQ(table.MoveBack(0), 1);
  // MoveBack(0) returns to the record read last, want[7], and MoveBack(-1) to the one before it;
  // the next ReadRecord then moves on from there to want[7] again.
  EXPECT_EQ(Current(table), want[7]);
  ASSERT_EQ(table.MoveBack(-1), 1);
  EXPECT_EQ(Current(table), want[6]);
  Progress progress("test");
  ASSERT_EQ(table.ReadRecord(progress), 0);
  EXPECT_EQ(Current(table), want[7]);
}

TEST(DaoInTable, SelectsTheNamedCovariatesThatAreNumbers) {
  const ModelTables db({Inspection("U1", 1, 0, 1, 2, "B", "1", 4), Inspection("U1", 4, 20, 1, 3, "ES", "3", 5)});
  // Covariates named in the order Cr, Note, Fe: Note is a text column and is left out, and the
  // others appear in this order, Cr before Fe, unlike the table's own order.
  std::vector<Covar> covariates(3);
  covariates[0].Name() = "Cr";
  covariates[1].Name() = "Note";
  covariates[2].Name() = "Fe";
  DaoInTable table(db.path, "C_Inspections", "C_Events");
  ASSERT_EQ(table.Open(covariates.data(), 3), 1);
  ASSERT_EQ(table.NFields(), 6);
  EXPECT_EQ(table.FieldName(4), "Cr");
  EXPECT_EQ(table.FieldName(5), "Fe");
  EXPECT_EQ(ReadAll(table), (std::vector<Record>{{"I", 0, "U1", {4, 1}}, {"S", 20, "U1", {5, 3}}}));
}

TEST(DaoInTable, ReadsOneRecordPerHistoryInEventMode) {
  // what labels a case; rows are the C_Events inserts, records the expected records, last the
  // final ReadRecord result, and messages the prompts in the order shown.
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Record> records;
    int last;
    std::vector<std::string> messages;
  } cases[] = {
      {"two histories",
       {Event("U1", 1, 0, 1, "B"), Event("U1", 2, 100, 1, "ES"), Event("U1", 3, 100, 2, "B"),
        Event("U1", 4, 250, 2, "EF")},
       {{"S", 100, "U1", {}}, {"F", 250, "U1", {}}},
       -1,
       {}},
      {"a B row after a B row",
       {Event("U1", 1, 0, 1, "B"), Event("U1", 2, 40, 2, "B"), Event("U1", 3, 100, 2, "EF")},
       {{"F", 60, "U1", {}}},
       -1,
       {"Ident = U1, Working Age = 0 doesn't have end record.\n\nThe history will be ignored.(2)"}},
      {"no end row",
       {Event("U1", 1, 0, 1, "ES"), Event("U2", 1, 0, 1, "B"), Event("U2", 2, 30, 1, "ES"), Event("U3", 1, 5, 1, "B")},
       {{"S", 30, "U2", {}}},
       1,
       {"Ident = U1, Working Age = 0 doesn't have 'B' record.\nThe history will be ignored.(0)",
        "Ident = U3,  Working Age = 5 doesn't have end record.\n\nThe history will be ignored.(1)"}},
      {"no B row",
       {Event("U1", 1, 10, 1, "ES"), Event("U1", 2, 20, 1, "EF")},
       {},
       -1,
       {"Ident = U1, Working Age = 10 doesn't have 'B' record.\nThe history will be ignored.(0)",
        "Ident = U1, Working Age = 20 doesn't have 'B' record.\nThe history will be ignored.(0)"}},
  };
  for (const auto& c : cases) {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    const ModelTables db(c.rows);
    // An empty inspections name reads C_Events alone, one record per history; the Fe covariate
    // asked for is not among its columns, so NFields stays at the four fixed fields.
    DaoInTable table(db.path, "", "C_Events");
    std::vector<Covar> ignored(1);
    ignored[0].Name() = "Fe";
    ASSERT_EQ(table.Open(ignored.data(), 1), 1) << c.what;
    EXPECT_EQ(table.NFields(), 4) << c.what;
    int last = 0;
    EXPECT_EQ(ReadAll(table, &last), c.records) << c.what;
    // The "no end row" case ends with 1 rather than -1; its last history, U3, has a B row and no
    // end row.
    EXPECT_EQ(last, c.last) << c.what;
    // A history without a B row or without an end row is ignored with a prompt naming its Ident
    // and working age, and NErrors stays 0.
    EXPECT_EQ(prompter.texts(), c.messages) << c.what;
    EXPECT_EQ(table.NErrors(), 0) << c.what;
  }
}

TEST(DaoInTable, KeepsQuietAboutMissingNames) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  // An empty database path or an empty events table name makes Open return 0 with one error and a
  // message, but no prompt.
  for (auto& table : {DaoInTable("", "C_Inspections", "C_Events"), DaoInTable("x.dbq", "C_Inspections", ""),
                      DaoInTable("", "", "C_Events")}) {
    // t is a copy because the elements of the initializer list are const.
    DaoInTable t(table);
    EXPECT_EQ(t.Open(nullptr, 0), 0);
    EXPECT_EQ(t.NErrors(), 1);
    EXPECT_EQ(t.Message(), "Input tables not properly defined");
  }
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(DaoInTable, NamesAMissingModelInputTable) {
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  const ModelTables db({});
  // Table names that the file lacks: Open fails with a prompt naming the file and leaves no
  // fields.
  DaoInTable table(db.path, "CM_Inspections", "CM_Events");
  EXPECT_EQ(table.Open(nullptr, 0), 0);
  EXPECT_EQ(prompter.last(), "Can't read input data from database " + db.path +
                                 "\r\nSome model input table is missing.\r\nSelect 'Create Model Input Tables' form "
                                 "the\r\n'Modeling' menu and retry this operation.");
  EXPECT_EQ(table.NFields(), 0);
}

TEST(DaoInTable, ACopyIsAClosedTableOfItsOwn) {
  const ModelTables db({Inspection("U1", 1, 0, 1, 2, "B", "1"), Inspection("U1", 4, 20, 1, 3, "EF", "3")});
  auto source = std::make_unique<DaoInTable>(db.path, "C_Inspections", "C_Events");
  ASSERT_EQ(source->Open(nullptr, 0), 1);
  Progress progress("test");
  ASSERT_EQ(source->ReadRecord(progress), 0);
  // A copy of a table that is open and has read a record starts with no fields, and still reads on
  // its own after the source is closed and destroyed.
  DaoInTable copy(*source);
  EXPECT_EQ(copy.NFields(), 0);
  source->Close();
  source->Close();  // closing twice does nothing
  source.reset();
  EXPECT_EQ(ReadAll(copy).size(), 2u);  // opens itself on the first read
  DaoInTable assigned;
  // Assignment likewise leaves the target closed with no fields, while copy keeps its 6.
  assigned = copy;
  EXPECT_EQ(assigned.NFields(), 0);
  EXPECT_EQ(copy.NFields(), 6);
}

TEST(DaoInTable, ReadsANullCovariateAsMissingUnlessTheDataAreComplete) {
  const ModelTables tables({Inspection("U1", 1, 0, 1, 2, "B", "Null"), Inspection("U1", 4, 20, 1, 3, "EF", "3")});
  // Model type 2 reads the first row's Null Fe as 0; types 3 and 6 read it as +infinity.
  for (const auto& [type, null] : std::vector<std::pair<unsigned char, double>>{{2, 0.0}, {3, kInf}, {6, kInf}}) {
    FacadeWithModel db(tables.path, type);
    // Built on the facade rather than on a path, so the model type applies.
    DaoInTable table(&db, "C_Inspections", "C_Events");
    ASSERT_EQ(table.Open(nullptr, 0), 1);
    const std::vector<Record> records = ReadAll(table);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].covariates[0], null) << int(type);
  }
}
