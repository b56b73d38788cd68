#pragma once
// The transfer fields of the inspections table or query: the names that
// the stored input-variable script ("InputVarScript" in TableComputations)
// assigns.

#include <string>
#include <vector>

namespace dao {
class Database;
}  // namespace dao

namespace treelib {

// The left-hand sides of the assignments of a script, in order.  Comments
// ("//" to the end of the line) go first; then each name is the text
// before the next "=", trimmed of blanks, tabs and line breaks (kept even
// when empty), and the text up to the next ";" is dropped.  A statement
// without "=" before the next assignment becomes part of its name; the
// last assignment needs no closing ";".
std::vector<std::string> ScriptAssignmentNames(std::string text);

// The names assigned by the stored "InputVarScript"; none when it has no
// row or its value holds no object.  Database errors throw dao::Exception,
// a damaged stored value serial::ArchiveException.
std::vector<std::string> ReadTransferFields(dao::Database& db);

}  // namespace treelib
