#pragma once
// The table design check of a modelling database: which of the three data
// layouts it follows (Standard; Combined, with numbered inspection sets
// "Inspections_A_n"; Marginal, with the master tables "_MA" and the
// mapping tables), whether the tables of that layout exist with their key
// fields, and whether every covariate of the inspections is described in
// the variable description and has a column in the covariates-on-event
// table.  The result is one report text: its first line names the layout,
// then one line per problem found, or "No Talvo DataBase design error
// found." when there is none.
//
// The check changes nothing.  A missing table or field, a set stored as a
// query and a table that cannot be read each become a line of the report,
// and the check goes on with the rest.  The covariates of row-wise
// inspections are those of the column-wise Inspections table converted
// from them; that conversion is made for the check and undone at once.

#include <string>

class TLDataBase0;

// The report of the design of the database that `db` has open.
std::string CheckTableDesign(TLDataBase0& db);
