#pragma once
// A computed value of a table computation: a node of an expression over
// the current input row (or, for aggregates, over a group of rows).
// Every value is a number with a defined/undefined state; an undefined
// result leaves its output column Null.  Nodes never own their operands:
// the interpreter keeps every node of a statement and destroys them.
//
// Kinds: 1 constant, 2 per-row value, 3 aggregate, 0 mixed.

#include <string>

namespace dao {
class Recordset;
}  // namespace dao

class CVS {
 public:
  enum Kind : int { kMixed = 0, kConstant = 1, kPerRow = 2, kAggregate = 3 };

  virtual ~CVS() = default;
  CVS(const CVS&) = delete;
  CVS& operator=(const CVS&) = delete;

  // Binds the input columns that the expression reads.
  virtual void DefineFields(dao::Recordset& /*rs*/, bool /*returnNull*/) {}
  // The expression as text, for messages.
  virtual std::string Text() const { return {}; }
  virtual int Kind() const { return kMixed; }
  virtual bool IsDefined() const { return false; }
  virtual bool IsNumeric() const { return true; }
  virtual bool IsText() const { return false; }
  // Whether the expression can be computed per group: constants and
  // aggregates can, input columns outside an aggregate cannot (the first
  // such column is named in `offending`).
  virtual bool IsGroupable(std::string& /*offending*/) const { return false; }
  // Starts a new group.
  virtual void ResetAggregate() {}
  // Adds the current row (number `row` of the input) to the aggregates
  // below; an aggregate reached twice for one row counts it once.
  virtual void Accumulate(long /*row*/) {}
  // The value; 0 when undefined.
  virtual double Value() const { return 0; }
  // The value as text: "%lg", or "Not Defined".
  virtual std::string ValueText() const;

 protected:
  CVS() = default;
};
