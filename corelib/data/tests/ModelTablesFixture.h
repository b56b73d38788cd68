#pragma once
// A database facade over a copy of the modelling template that holds a
// small fleet's record, for the tests of the histories and the model
// input tables.

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"

namespace histtest {

// The facade with the state the tests set.
class HistDataBase : public data_testing::TestDataBase {
 public:
  using TestDataBase::TestDataBase;
  void SetModel(ModelDocument* model) { m_pTALVOModel = model; }
  void SetDecisionDataLoaded(int loaded) { m_DecisionDataLoaded = loaded; }
  void SetInspectionsAttached(std::vector<std::string> names) { m_InspectionsAttached = std::move(names); }
};

// A facade on a new copy of the modelling template whose Inspections and
// CovariatesOnEvent have one Double column per covariate; then the Jet
// statements run in it.  EventsDescription holds B 1, EF 3, ES 3.
std::unique_ptr<HistDataBase> NewFacade(const std::vector<std::string>& statements,
                                        const std::vector<std::string>& covariates = {"Fe", "Cu"});

// The rows of a Jet SELECT, each value as text ("" for Null), columns
// separated by ";".
std::vector<std::string> Rows(TLDataBase0& facade, const std::string& select);

// Runs Jet statements.
void Execute(TLDataBase0& facade, const std::vector<std::string>& statements);

struct Column {
  std::string name;
  int type;
  long size = 0;
};
// Makes a table through a table definition.
void MakeTable(TLDataBase0& facade, const std::string& name, const std::vector<Column>& columns);

// The fleet most tests use, from 1 January 2000 on: unit U1 with a failed
// and an open history and one inspection filed under "u1", U2 with an
// inspection before its first B and a suspension, U3 with a lone "b".
std::vector<std::string> Fleet();

// The statements that read a model event table and a model inspection
// table (with the covariates Fe and Cu) in their order.
std::string EventsOf(const std::string& table);
std::string InspectionsOf(const std::string& table);

// An EventsDescription row.
std::string Describe(const std::string& event, int precedence);

}  // namespace histtest
