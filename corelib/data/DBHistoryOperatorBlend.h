#pragma once
// Kernel smoothing of a value column y over a time column t with window
// half-width h > 0.  For each row i with a defined time, the rows n whose
// d = t(n) - t(i) lies strictly inside (-h, h) (scanning outwards from i,
// stopping at the first row outside) weigh in with
//   w = 1 (201, 204),  h - |d| (202, 205),  (h - |d|)^2 (203, 206);
// Sw, Swy, Swd, Swdd, Swdy are the weighted sums.  Weighted mean (201 to
// 203): Swy / Sw.  Weighted linear fit at d = 0 (204 to 206):
//   D = Sw Swdd - Swd^2;  (Swy Swdd - Swd Swdy) / D,  or Swy / Sw when D = 0.

#include "corelib/data/DBHistoryOperator.h"

class DBHistoryOperatorBlend : public DBHistoryOperator {
 public:
  DBHistoryOperatorBlend(int operation, DBHistoryOperator* value, DBHistoryOperator* time, double halfWidth);

  void Compute() override;
  double HalfWidth() const { return m_halfWidth; }

 private:
  double m_halfWidth;
};
