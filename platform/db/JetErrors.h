#pragma once
// The errors of the Jet SQL translation: DAO error numbers and the texts
// Jet gives for them.  The numbers shared with the rest of the database
// layer are dao::ErrorNumber (Exception.h).

#include <string>

#include "platform/db/Exception.h"

namespace dao::jet {

// Jet's syntax errors, besides the numbers of dao::ErrorNumber.
enum JetError : int {
  kErrSyntaxInCriteria = 3077,        // "Syntax error (missing operator) in expression."
  kErrUnknownInsertField = 3127,      // "The INSERT INTO statement contains the following unknown field name: ..."
  kErrSyntaxInFrom = 3131,            // "Syntax error in FROM clause."
  kErrSyntaxInInsert = 3134,          // "Syntax error in INSERT INTO statement."
  kErrSyntaxInOrderBy = 3138,         // "Syntax error in ORDER BY clause."
  kErrSyntaxInSelect = 3141,          // "The SELECT statement includes a reserved word ..."
  kErrCharactersAfterEnd = 3142,      // "Characters found after end of SQL statement."
  kErrSyntaxInUpdate = 3144,          // "Syntax error in UPDATE statement."
  kErrSyntaxInCreateTable = 3290,     // "Syntax error in CREATE TABLE statement."
  kErrSyntaxInFieldDefinition = 3292, // "Syntax error in field definition."
  kErrSyntaxInAlterTable = 3293,      // "Syntax error in ALTER TABLE statement."
  kErrQueryTooComplex = 3360,         // "Query is too complex."
};

[[noreturn]] inline void Fail(int number, const std::string& text) { throw Exception(number, text); }

// A construct of Jet SQL that has no form on this database.
[[noreturn]] inline void Refuse(const std::string& construct) {
  Fail(kErrNotSupported, construct + " cannot be translated for this database.");
}

}  // namespace dao::jet
