#pragma once
// A data series read from two columns of a database table or query.

#include "plotlib/Vis2PointArray.h"

namespace dao {
class Database;
}

class Vis2DaoPointSet : public Vis2PointArray {
 public:
  Vis2DaoPointSet() = default;

  // Reads the pairs (x, y) of every row of
  //   SELECT [xField], [yField] FROM [table] WHERE condition
  // (no WHERE clause for an empty condition; the condition is SQL that the
  // calling code composes and runs as it stands).  Returns 1 when points
  // were read; 0, with the points unchanged, for an empty name or a result
  // without rows.  A database error is shown in a message box naming the
  // table and the two fields and 0 is returned; the points read before it
  // stay.
  int Create(dao::Database* db, const char* table, const char* xField, const char* yField, const char* condition);
};
