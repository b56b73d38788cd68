#pragma once
// The ident list table: every unit identifier found in a set of tables,
// in ascending order, with one column "IdentIn" + T per table T (in the
// order given) that is null where the unit does not occur in T and
// otherwise numbers the units of T 1, 2, 3 ... in identifier order.
//
// The tables are named "IdentList_" n; the next number is one more than
// the highest of the existing ones.  While the table is built a stored
// query "GetAllIdentQuery" holds the union of the tables' identifiers.
// Names go into the statements bracketed; the numbers are long integers.

#include <string>
#include <vector>

namespace dao {
class Database;
}

inline constexpr const char* kIdentListPattern = "IdentList_%d";

// The name of the ident list after the highest existing number `highest`.
std::string IdentListName(int highest);

// The number of an ident-list table: the digits that follow "IdentList_"
// at the start of its name, at most the largest number whose successor
// still has a name; -1 for a name of another pattern.
int IdentListNumber(const std::string& name);

// Builds ident list `name` over `tables` (at least one).  A column that
// cannot be added or filled is reported with the database's text and left
// out or empty; the others are built.  False, after the message, when the
// table itself could not be made (then there is none), or could not be
// numbered.
bool CreateIdentListTable(dao::Database& db, const std::string& name, const std::vector<std::string>& tables);
