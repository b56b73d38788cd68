/*
 * Helpers shared by the history and model-table tests. NewFacade builds a facade on a fresh
 * template copy, widens Inspections and CovariatesOnEvent with covariate columns and then runs the
 * given statements. Execute and Rows write and read through that facade's DAO database, and the
 * remaining functions supply the standard fleet, ordered queries and EventsDescription rows.
 */
#include "ModelTablesFixture.h"

#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"

namespace histtest {

// The columns are added before the statements run, so INSERTs that carry Fe and Cu values find
// them. Names are bracketed so that Jet accepts any name.
std::unique_ptr<HistDataBase> NewFacade(const std::vector<std::string>& statements,
                                        const std::vector<std::string>& covariates) {
  auto facade = std::make_unique<HistDataBase>(data_testing::NewTemplateCopy());
  for (const std::string& name : covariates)
    Execute(*facade, {"ALTER TABLE Inspections ADD COLUMN " + dao::BracketName(name) + " DOUBLE",
                      "ALTER TABLE CovariatesOnEvent ADD COLUMN " + dao::BracketName(name) + " DOUBLE"});
  Execute(*facade, statements);
  return facade;
}

std::vector<std::string> Rows(TLDataBase0& facade, const std::string& select) {
  std::vector<std::string> rows;
  // Reads a snapshot; each row's values are joined with ';'. A Null reads as empty text and so
  // shows as adjacent separators, as in u1;…;2; with the last value missing.
  for (auto rs = facade.GetDaoDatabase()->OpenRecordset(select, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i) row += (i ? ";" : "") + rs->GetFieldValue(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

// Statements run in the given order, so a later one may use a table that an earlier one made.
void Execute(TLDataBase0& facade, const std::vector<std::string>& statements) {
  for (const std::string& s : statements) facade.GetDaoDatabase()->Execute(s);
}

void MakeTable(TLDataBase0& facade, const std::string& name, const std::vector<Column>& columns) {
  dao::TableDef table(*facade.GetDaoDatabase());
  // The fields must be created before Append adds the definition to the database.
  table.Create(name);
  for (const Column& c : columns) table.CreateField(c.name, c.type, c.size);
  table.Append();
}

// The inspection rows give Fe and Cu after Ident, Date and WorkingAge, so they need NewFacade's
// default covariates. The CovariatesOnEvent row gives B's values 0.5 and 0.7.
std::vector<std::string> Fleet() {
  return {
      "INSERT INTO Events VALUES ('U1', #1/1/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('U1', #1/15/2000#, 30, 'EF')",
      "INSERT INTO Events VALUES ('U1', #1/16/2000#, 0, 'B')",
      "INSERT INTO Events VALUES ('U2', #1/3/2000#, 5, 'B')",
      "INSERT INTO Events VALUES ('U2', #1/30/2000#, 50, 'ES')",
      "INSERT INTO Events VALUES ('U3', #1/4/2000#, 0, 'b')",
      "INSERT INTO Inspections VALUES ('U1', #1/5/2000#, 10, 1, 2)",
      "INSERT INTO Inspections VALUES ('u1', #1/10/2000#, 20, 2, Null)",
      "INSERT INTO Inspections VALUES ('U1', #1/20/2000#, 5, 3, 4)",
      "INSERT INTO Inspections VALUES ('U2', #1/2/2000#, 3, 9, 9)",
      "INSERT INTO CovariatesOnEvent VALUES ('B', #1/1/1990#, #1/1/2050#, 0.5, 0.7)",
  };
}

std::string EventsOf(const std::string& table) {
  // Precedence breaks ties between events of the same unit, date and working age.
  return "SELECT Ident, Date, WorkingAge, HN, Precedence, Event FROM " + table +
         " ORDER BY Ident, Date, WorkingAge, Precedence";
}

std::string InspectionsOf(const std::string& table) {
  return "SELECT Ident, Date, WorkingAge, HN, Precedence, Error, Event, Fe, Cu FROM " + table +
         " ORDER BY Ident, Date, WorkingAge, HN, Precedence";
}

std::string Describe(const std::string& event, int precedence) {
  return "INSERT INTO EventsDescription (EventName, Precedence) VALUES (" + dao::QuoteValue(event) + ", " +
         std::to_string(precedence) + ")";
}

}  // namespace histtest
