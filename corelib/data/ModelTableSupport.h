#pragma once
// Small helpers shared by the builders of the histories and the model
// input tables.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldInfo.h"

class Progress;
namespace dao {
class Database;
class Recordset;
class Variant;
}  // namespace dao

// Whether two texts are equal without regard to case, as the database
// compares them (ASCII letters only, like SQLite's NOCASE).
bool SameText(std::string_view a, std::string_view b);

// The fields of table `name`, or else of the stored query `name`; nothing
// when there is neither.
std::optional<std::vector<dao::FieldInfo>> TableOrQueryFields(dao::Database& db, const std::string& name);

// Whether `fields` has a field `name` (compared without regard to case).
bool HasField(const std::vector<dao::FieldInfo>& fields, std::string_view name);

// Creates the index "PrimIndex" (ascending, neither primary nor unique)
// over `fields` of table `table`.
void CreatePrimIndex(dao::Database& db, const std::string& table, std::initializer_list<const char*> fields);

// Creates the table Inspections: SampleId (Long, only with `sampleId`),
// Ident (Text 255), Date, WorkingAge and one Double column per covariate,
// with "PrimIndex" over Ident, Date, WorkingAge.
void CreateInspectionsTable(dao::Database& db, bool sampleId, const std::vector<std::string>& covariates);

// The Jet literal of the day of a date value: "#m/d/yyyy#" (the time of
// day is dropped, as the date text of a field drops it).  Built from the
// value, so nothing but digits and slashes reaches the statement.
std::string DayLiteral(const dao::Variant& date);
// The Jet literal of a date value with its time of day:
// "#m/d/yyyy h:mm:ss#"; "Null" for a missing date.
std::string DateTimeLiteral(const dao::Variant& date);
// A number as composed SQL writes it ("%0.20g"); "Null" for a missing
// value (+infinity or not a number).
std::string NumberLiteral(double x);

// Reads the keys of every row of a recordset that is about to be walked
// and edited, so the percentage of its position costs nothing more.
void LearnAllRows(dao::Recordset& rs);

// Reports the recordset's position as a percentage through `progress`
// (nothing when null); an error while reading the position is ignored.
void ReportPosition(Progress* progress, dao::Recordset& rs);
// The same for row `position` (from 0) of `total` rows (nothing without
// rows).
void ReportPosition(Progress* progress, long position, long total);

// Posts "TALVO Update DataView:Tables" to the first view.
void PostTablesChanged();

// A failure of a table build that has been shown to the user.
struct BuildFailureShown {};
// Runs one statement of a table build; a failure shows "Can't execute SQL
// command" with the statement and the database's error, and throws
// BuildFailureShown so that the build is undone.
void RunBuildStatement(dao::Database& db, const std::string& sql);

// Runs `build` as one table build (TableBuildTransaction): kept, and the
// tables update posted, when it returns true; undone when it returns false
// (after its own message) or raises a database error, which is shown.
// Recordsets that `build` opens must close before it returns.
bool BuildTables(dao::Database& db, const std::function<bool()>& build);
