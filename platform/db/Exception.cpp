/*
 * Maps each DAO error number the layer raises to its message text and builds exceptions that carry
 * both. The table of texts is a function-local static, built once on the first lookup and shared
 * by every later call. ErrorText looks up the number, fills the "%1" and "%2" slots with its two
 * arguments, and Error wraps that text with the number in an Exception whose what() returns it.
 * For example, ErrorText(kErrIndexExists, "Orders", "ByDate") gives "Table 'Orders' already has an
 * index named 'ByDate'."
 */
#include "platform/db/Exception.h"

#include <map>

namespace dao {
namespace {

// Returns a reference to the one static map, so callers never copy it. kErrGeneric has no entry,
// so its text is whatever the caller passes as the first argument.
const std::map<int, const char*>& Texts() {
  static const std::map<int, const char*> texts = {
      {kErrInvalidUseOfNull, "Invalid use of Null."},
      {kErrInvalidArgument, "Invalid argument."},
      {kErrTableExists, "Table '%1' already exists."},
      {kErrObjectNotFound,
       "The database could not find the object '%1'.  Make sure the object exists and "
       "that you spell its name and the path name correctly."},
      {kErrObjectExists, "Object '%1' already exists."},
      {kErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
      {kErrNoCurrentRecord, "No current record."},
      {kErrDuplicateKey,
       "The changes you requested to the table were not successful because they would create duplicate "
       "values in the index, primary key, or relationship.  Change the data in the field or fields that "
       "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try "
       "again."},
      {kErrFileNotFound, "Could not find file '%1'."},
      {kErrDiskFull, "Not enough space on disk."},
      {kErrReadOnly, "Cannot update.  Database or object is read-only."},
      {kErrNoTransaction, "You tried to commit or rollback a transaction without first beginning a transaction."},
      {kErrDiskError, "Disk or network error."},
      {kErrInvalidPath,
       "'%1' is not a valid path.  Make sure that the path name is spelled correctly and that you are "
       "connected to the server on which the file resides."},
      {kErrFileInUse, "Could not use '%1'; file already in use."},
      {kErrCannotOpen,
       "Cannot open database '%1'.  It may not be a database that your application recognizes, or the file "
       "may be corrupt."},
      {kErrNoPermission,
       "The database cannot open the file '%1'.  It is already opened exclusively by "
       "another user, or you need permission to view its data."},
      {kErrTooFewParameters, "Too few parameters. Expected %1."},
      {kErrCannotExecuteSelect, "Cannot execute a select query."},
      {kErrUnknownName,
       "The database does not recognize '%1' as a valid field name or expression."},
      {kErrSyntax, "Syntax error in query expression '%1'."},
      {kErrCircularReference, "Circular reference caused by '%1'."},
      {kErrTableNotFound,
       "The database cannot find the input table or query '%1'.  Make sure it exists "
       "and that its name is spelled correctly."},
      {kErrUndefinedFunction, "Undefined function '%1' in expression."},
      {kErrInvalidName,
       "'%1' is not a valid name.  Make sure that it does not include invalid characters or punctuation "
       "and that it is not too long."},
      {kErrNotValidBookmark, "Not a valid bookmark."},
      {kErrFieldTooSmall,
       "The field is too small to accept the amount of data you attempted to add.  Try inserting or pasting "
       "less data."},
      {kErrFieldNotUpdatable, "Field cannot be updated."},
      {kErrRecordDeleted, "Record is deleted."},
      {kErrNoInstallableIsam, "Could not find installable ISAM."},
      {kErrFieldExists, "Cannot define field more than once."},
      {kErrDataChanged, "Could not update; another user changed the record."},
      {kErrDatabaseExists, "Database already exists."},
      {kErrTableInUse,
       "The database engine could not lock table '%1' because it is already in use by another person or "
       "process."},
      {kErrLocked, "Could not update; currently locked."},
      {kErrInvalidOperation, "Invalid operation."},
      {kErrNotSupported, "Operation is not supported for this type of object."},
      {kErrNoFields, "No field defined--cannot append TableDef or Index."},
      {kErrPrimaryKeyExists, "Primary key already exists."},
      {kErrInvalidStatement,
       "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
      {kErrDatabaseInUse, "Could not lock file."},
      {kErrItemNotFound, "Item not found in this collection."},
      {kErrFieldInIndex, "Cannot delete a field that is part of an index or is needed by the system."},
      {kErrRequired,
       "The field '%1' cannot contain a Null value because the Required property for this field is set to "
       "True.  Enter a value in this field."},
      {kErrZeroLength, "Field '%1' cannot be a zero-length string."},
      {kErrUnrecognizedFormat, "Unrecognized database format '%1'."},
      {kErrNumericOverflow, "Numeric field overflow."},
      {kErrIndexExists, "Table '%1' already has an index named '%2'."},
      {kErrObjectInvalid, "Object invalid or no longer set."},
      {kErrConversion, "Data type conversion error."},
  };
  // The map holds string literals, so the returned pointers stay valid for the whole program.
  return texts;
}

// Replaces every occurrence of `from` in place, scanning left to right.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The next search starts just past the inserted text, so a replacement that itself contains
  // `from` is not replaced again. Example: "'%1' in '%1'" with "ab" is found at 1, then searched
  // from 3, giving "'ab' in 'ab'".
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

std::string ErrorText(int number, std::string_view a, std::string_view b) {
  // Both lookup and end() use the same static map, so the comparison is valid.
  const auto it = Texts().find(number);
  // When the number has no entry, the first argument itself becomes the whole text and the second
  // is dropped.
  if (it == Texts().end()) return std::string(a);
  std::string text = it->second;
  // "%1" is filled before "%2". Texts without a slot pass through unchanged, so "Invalid
  // argument." ignores both arguments.
  ReplaceAll(text, "%1", a);
  ReplaceAll(text, "%2", b);
  return text;
}

// The exception's number is the one asked for, even when the text fell back to `a`.
Exception Error(int number, std::string_view a, std::string_view b) {
  return Exception(number, ErrorText(number, a, b));
}

}  // namespace dao
