#pragma once
// The statement that a grid window of a stored table or query shows, and
// whether that window carries the unit combo box.
//
// A stored query shows its own SQL; one without an order clause is ordered
// by the key fields it has (SampleId, Ident, HN, Date, InspDate,
// WorkingAge, Precedence, in this order, names compared exactly), and the
// query Inspections gets the extended input variables.  A table shows all
// its columns ordered by its key fields; the inspections, the "Residuals: "
// tables and Integrated_Histories have their own forms.  Names reach the
// SQL bracketed: a name that cannot be bracketed throws dao::Exception.

#include <string>
#include <vector>

class TLDataBase0;

// The key fields among `fields`, in key order, comma-separated; empty when
// none.
std::string TableKeyOrder(const std::vector<std::string>& fields);
// The statement for table or query `name` of `db`.
std::string TableViewSql(TLDataBase0& db, const std::string& name);
// Whether the grid of `name` gets the unit combo box.
bool TableViewHasUnitSelector(const std::string& name);
