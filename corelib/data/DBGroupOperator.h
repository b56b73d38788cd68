#pragma once
// An output of a table computation, driven row by row: ResetGroup at the
// start of each group (each row when there are no groups), Accumulate for
// each input row, Write when the group's output row is complete.

class DBGroupOperator {
 public:
  virtual ~DBGroupOperator() = default;
  virtual void ResetGroup() = 0;
  virtual void Write() = 0;
  // Adds input row number `row` (counted from 0 over the whole input).
  virtual void Accumulate(long row) = 0;

 protected:
  DBGroupOperator() = default;
};
