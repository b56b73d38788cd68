/*
 * Helpers shared by the data-view tests. One makes a new database and fills it with one SQL batch,
 * one reads a combo box's entries, and a query text lists every inspection in a stable order.
 */
#pragma once
// A modelling database with inspections of three units (A with two
// histories, B with one, C without inspections), their events, and
// VarDescription with warning limits 1, 2 and 4 and units of measure.
//
// Dates are OLE day numbers: 36880 2000-12-20, 36892 2001-01-01,
// 36923 2001-02-01, 36951 2001-03-01, 36970 2001-03-20, 36982 2001-04-01,
// 37012 2001-05-01.

#include <string>
#include <vector>

#include <QComboBox>

#include "app/tests/ShellTestSupport.h"

namespace dvtest {

inline std::string InspectionsDatabase() {
  const std::string path = shelltest::NewDatabase();
  // The ALTERs run first because each Inspections INSERT fills six columns, three of them added
  // here, so the base table must have three columns, and Events four. A's readings at 100 and 200
  // hours carry Iron 2 and 3 with the same Lead 10. Its reading at age 12 follows the second B, on
  // 36970.
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Iron DOUBLE;"
                        "ALTER TABLE Inspections ADD COLUMN Lead DOUBLE;"
                        "ALTER TABLE Inspections ADD COLUMN Note TEXT(20);"
                        "INSERT INTO Inspections VALUES ('A', 36892, 100, 2, 10, 'x');"
                        "INSERT INTO Inspections VALUES ('A', 36923, 200, 3, 10, NULL);"
                        "INSERT INTO Inspections VALUES ('A', 36951, 300, 2.5, NULL, NULL);"
                        "INSERT INTO Inspections VALUES ('A', 36982, 12, 4, 11, NULL);"
                        "INSERT INTO Inspections VALUES ('B', 36892, 50, 7, 1, NULL);"
                        "INSERT INTO Events VALUES ('A', 36880, 0, 'B');"
                        "INSERT INTO Events VALUES ('A', 36960, 350, 'EF');"
                        "INSERT INTO Events VALUES ('A', 36970, 0, 'B');"
                        "INSERT INTO Events VALUES ('A', 37012, 40, 'ES');"
                        "INSERT INTO Events VALUES ('B', 36880, 0, 'B');"
                        "INSERT INTO Events VALUES ('B', 36900, 60, 'ES');"
                        "INSERT INTO Events VALUES ('C', 36880, 0, 'B');"
                        "ALTER TABLE VarDescription ADD COLUMN WarnLimit2 TEXT(50);"
                        "ALTER TABLE VarDescription ADD COLUMN WarnLimit4 TEXT(50);"
                        "INSERT INTO VarDescription (VariableName, MeasureUnit, WarnLimit1, WarnLimit2, WarnLimit4)"
                        "  VALUES ('Iron', 'ppm', '5', '12.5 [high]', '99');"
                        "INSERT INTO VarDescription (VariableName, MeasureUnit) VALUES ('WorkingAge', 'h');");
  return path;
}

// The entries of a combo box.
inline std::vector<std::string> ComboItems(const QComboBox* box) {
  // box must not be null. An empty box gives an empty vector; otherwise the entries keep the box's
  // order.
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
  return items;
}

// Sorting by Ident, then Date, then WorkingAge lists each unit's inspections in time order.
inline constexpr const char* kAllInspections = "SELECT * FROM Inspections ORDER BY Ident,Date,WorkingAge";

}  // namespace dvtest
