#pragma once
// The history run's copy of the Date column: it keeps each row's date as
// the field layer's month/day/year text and as a day count from 1 January
// 1990, and writes the texts into a Date/Time output column (the time of
// day is not carried).  Operation -2, stored as the byte 254.

#include <string>
#include <vector>

#include "corelib/data/DBHistoryOperator.h"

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
  std::vector<std::string> m_texts;
};
