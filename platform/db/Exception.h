#pragma once
// The error of the database layer: a DAO error number and its text.

#include <stdexcept>
#include <string>

namespace dao {

// DAO error numbers that the system relies on.
enum ErrorNumber : int {
  kErrTooFewParameters = 3061,   // "Too few parameters. Expected n."
  kErrObjectExists = 3012,       // "Object 'x' already exists."
  kErrTableNotFound = 3078,      // "The Microsoft Jet database engine cannot find the input table or query 'x'. ..."
  kErrItemNotFound = 3265,       // "Item not found in this collection."
};

class Exception : public std::runtime_error {
 public:
  Exception(int number, const std::string& text) : std::runtime_error(text), m_number(number) {}
  int number() const { return m_number; }
  const char* text() const { return what(); }

 private:
  int m_number;
};

}  // namespace dao
