#pragma once
// The error of the database layer: a DAO error number and its text.
// ErrorText() gives the text that DAO shows for a number; Error() builds
// the exception.

#include <stdexcept>
#include <string>
#include <string_view>

namespace dao {

// DAO error numbers that the layer raises.  The texts are those of
// ErrorText(); %1 and %2 stand for the names it is given.
enum ErrorNumber : int {
  kErrInvalidUseOfNull = 94,       // "Invalid use of Null."
  kErrGeneric = 3000,              // the engine's own text
  kErrInvalidArgument = 3001,      // "Invalid argument."
  kErrTableExists = 3010,          // "Table '%1' already exists."
  kErrObjectNotFound = 3011,       // "... could not find the object '%1'. ..."
  kErrObjectExists = 3012,         // "Object '%1' already exists."
  kErrUpdateWithoutEdit = 3020,    // "Update or CancelUpdate without AddNew or Edit."
  kErrNoCurrentRecord = 3021,      // "No current record."
  kErrDuplicateKey = 3022,         // duplicate values in an index
  kErrFileNotFound = 3024,         // "Could not find file '%1'."
  kErrDiskFull = 3026,             // "Not enough space on disk."
  kErrReadOnly = 3027,             // "Cannot update.  Database or object is read-only."
  kErrNoTransaction = 3034,        // commit or rollback without BeginTrans
  kErrDiskError = 3043,            // "Disk or network error."
  kErrInvalidPath = 3044,          // "'%1' is not a valid path. ..."
  kErrFileInUse = 3045,            // "Could not use '%1'; file already in use."
  kErrCannotOpen = 3049,
  kErrDatabaseInUse = 3050,        // "Could not lock file."           // "Cannot open database '%1'. ..."
  kErrNoPermission = 3051,         // "... cannot open the file '%1'. ..."
  kErrTooFewParameters = 3061,     // "Too few parameters. Expected n."
  kErrCannotExecuteSelect = 3065,  // "Cannot execute a select query."
  kErrUnknownName = 3070,          // "... does not recognize '%1' as a valid field name or expression."
  kErrSyntax = 3075,
  kErrCircularReference = 3103,    // "Circular reference caused by '%1'."               // "Syntax error in query expression '%1'."
  kErrTableNotFound = 3078,        // "... cannot find the input table or query '%1'. ..."
  kErrUndefinedFunction = 3085,    // "Undefined function '%1' in expression."
  kErrInvalidName = 3125,
  kErrInvalidStatement = 3129,     // "Invalid SQL statement; expected ..."          // "'%1' is not a valid name. ..."
  kErrNotValidBookmark = 3159,     // "Not a valid bookmark."
  kErrFieldTooSmall = 3163,        // text longer than the field
  kErrFieldNotUpdatable = 3164,    // "Field cannot be updated."
  kErrRecordDeleted = 3167,        // "Record is deleted."
  kErrNoInstallableIsam = 3170,    // a connection type that cannot be linked
  kErrFieldExists = 3191,          // "Cannot define field more than once."
  kErrDataChanged = 3197,          // "Could not update; another user changed the record."
  kErrDatabaseExists = 3204,       // "Database already exists."
  kErrTableInUse = 3211,           // "... could not lock table '%1' because it is already in use ..."
  kErrLocked = 3218,               // "Could not update; currently locked."
  kErrInvalidOperation = 3219,     // "Invalid operation."
  kErrNotSupported = 3251,
  kErrNoFields = 3264,             // "No field defined--cannot append TableDef or Index."
  kErrPrimaryKeyExists = 3283,     // "Primary key already exists."         // "Operation is not supported for this type of object."
  kErrItemNotFound = 3265,         // "Item not found in this collection."
  kErrFieldInIndex = 3280,         // "Cannot delete a field that is part of an index ..."
  kErrRequired = 3314,             // "The field '%1' cannot contain a Null value ..."
  kErrZeroLength = 3315,           // "Field '%1' cannot be a zero-length string."
  kErrUnrecognizedFormat = 3343,   // "Unrecognized database format '%1'."
  kErrNumericOverflow = 3349,      // "Numeric field overflow."
  kErrIndexExists = 3375,          // "Table '%1' already has an index named '%2'."
  kErrObjectInvalid = 3420,        // "Object invalid or no longer set."
  kErrConversion = 3421,           // "Data type conversion error."
};

class Exception : public std::runtime_error {
 public:
  Exception(int number, const std::string& text) : std::runtime_error(text), m_number(number) {}
  int number() const { return m_number; }
  const char* text() const { return what(); }

 private:
  int m_number;
};

// The text DAO gives for `number`, with %1 and %2 replaced by `a` and `b`.
// Numbers without a text of their own give `a`.
std::string ErrorText(int number, std::string_view a = {}, std::string_view b = {});
// The exception for `number` with that text.
Exception Error(int number, std::string_view a = {}, std::string_view b = {});

}  // namespace dao
