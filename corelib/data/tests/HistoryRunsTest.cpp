/*
 * Checks three facade queries built on the saved input- and output-variable scripts:
 * GetInspectionsSQLString builds the inspections select, CheckSQLString reports undefined fields,
 * and GetCovariates lists the names offered as covariates. Each test saves the scripts it needs
 * with SaveProgram and watches the messages through a scoped prompter.
 */
#include <string>
#include <vector>

#include "ModelTablesFixture.h"
#include "platform/sys/Prompter.h"

using histtest::Execute;
using histtest::NewFacade;

TEST(GetInspectionsSQLString, ExtendsTheSelectByTheInputVariables) {
  auto facade = NewFacade({});
  facade->SaveProgram("InputVarScript", "X = Fe*2; Y = -Fe + 1", XINP, 0);
  // Mode 0 appends each variable's rewritten expression to the ordered select as a bracketed
  // column, mode 1 gives only that column list, and modes 2 and 4 leave the variables out; -Fe + 1
  // comes back as (-(Fe)+1).
  struct Case {
    char mode;
    const char* statement;
  } const cases[] = {
      {0, "SELECT *,(Fe*2) AS [X],(-(Fe)+1) AS [Y] FROM Inspections ORDER BY Ident,Date,WorkingAge"},
      {1, "(Fe*2) AS [X],(-(Fe)+1) AS [Y]"},
      {2, "SELECT * FROM Inspections ORDER BY Ident,Date,WorkingAge"},
      {4, "SELECT * FROM Inspections ORDER BY Ident,Date,WorkingAge"},
  };
  for (const Case& c : cases) EXPECT_EQ(facade->GetInspectionsSQLString(c.mode), c.statement) << int(c.mode);

  facade->SaveProgram("InputVarScript", "", XINP, 0);
  EXPECT_EQ(facade->GetInspectionsSQLString(0), "SELECT * FROM Inspections ORDER BY Ident,Date,WorkingAge");
  EXPECT_EQ(facade->GetInspectionsSQLString(1), "");

  // An incomplete expression yields an empty statement and one message that quotes the script and
  // says the extended variables won't be shown.
  facade->SaveProgram("InputVarScript", "X = Fe *", XINP, 0);
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  EXPECT_EQ(facade->GetInspectionsSQLString(0), "");
  ASSERT_EQ(prompter.texts().size(), 1u);
  EXPECT_EQ(prompter.texts()[0].rfind("Extended input variables script:\r\n", 0), 0u);
  EXPECT_NE(prompter.texts()[0].find("\r\nExtended input variables won't be shown."), std::string::npos);
}

TEST(CheckSQLString, NamesTheUndefinedFields) {
  auto facade = NewFacade({});
  sys::ScriptedPrompter prompter;
  sys::ScopedPrompter scope(prompter);
  std::string statement = "SELECT Fe, Cu FROM Inspections";
  // The result is 1 when every field exists. Otherwise it is 0, the statement is replaced by the
  // first undefined name, and the message lists all of them.
  EXPECT_EQ(facade->CheckSQLString(statement), 1);
  statement = "SELECT Fe, Foo, Bar FROM Inspections";
  EXPECT_EQ(facade->CheckSQLString(statement), 0);
  EXPECT_EQ(statement, "Foo");
  EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Undefined input fields:\r\n   Foo\r\n   Bar"});
}

TEST(GetCovariates, OffersTheNumericColumnsAndTheVariables) {
  auto facade = NewFacade({"ALTER TABLE Inspections ADD COLUMN N LONG", "ALTER TABLE Inspections ADD COLUMN S SINGLE",
                           "ALTER TABLE Inspections ADD COLUMN Small BYTE", "ALTER TABLE Inspections ADD COLUMN T TEXT(5)",
                           "ALTER TABLE Inspections ADD COLUMN sampleid LONG"});
  facade->SaveProgram("InputVarScript", "X = Fe*2", XINP, 0);
  std::vector<std::string> names;
  // Mode 4 offers Fe, Cu and the added LONG and SINGLE columns; the BYTE and TEXT columns and
  // sampleid are left out.
  facade->GetCovariates(names, 4);
  EXPECT_EQ(names, (std::vector<std::string>{"Fe", "Cu", "N", "S"}));
  names.clear();
  facade->GetCovariates(names, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"Fe", "Cu", "N", "S", "X"}));
  // Mode 2 created the missing output-variable script, empty.
  std::string script = "?";
  TalvoProgtype kind = UNKN;
  EXPECT_EQ(facade->LoadProgram("OutputVarScript", script, &kind), 1);
  EXPECT_EQ(kind, XOUTP);

  facade->SaveProgram("OutputVarScript", "Z = Cum(Fe); W = X", XOUTP, 0);
  names = {"first"};
  // Names are appended after what the vector already holds, and mode 2 adds the input variables,
  // then the output variables.
  facade->GetCovariates(names, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "Fe", "Cu", "N", "S", "X", "Z", "W"}));
}
