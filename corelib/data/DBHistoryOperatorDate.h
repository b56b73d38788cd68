#pragma once
// The history run's copy of the Date column: it keeps each row's date as
// a day count from 1 January 1990 and as the day the output gets, and
// writes that day into a Date/Time output column (the time of day is not
// carried: a date goes out as its month/day/year text would).  Operation
// -2, stored as the byte 254.

#include <string>
#include <vector>

#include "corelib/data/DBHistoryOperator.h"
#include "platform/db/OleDate.h"

class DBHistoryOperatorDate : public DBHistoryOperator {
 public:
  DBHistoryOperatorDate();

  void CreateOutField(dao::TableDef& table) override;
  void Reset() override;
  void WriteNext() override;
  // The date text of row `index`; "" past the end.
  std::string Text(int index) const;

 protected:
  void AddRowValue(int row, double x) override;
  void ReadRow(bool taken) override;

 private:
  // What a row writes: its day as an OLE date (`isDay`), or else `text`
  // for the layer to convert ("" writes nothing).
  struct Written {
    bool isDay = false;
    double day = 0;
    std::string text;
  };
  Written WrittenOf(const dao::OleDate& date) const;

  std::vector<Written> m_written;
};
