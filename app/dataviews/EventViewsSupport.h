#pragma once
// What the events view and the history graph view share: the viewer's
// toolbar buttons, the unit of measure of working age, first values of a
// statement, and the message of a failed statement.

#include <string>
#include <vector>

namespace dao {
class Database;
}
class QComboBox;
class CVisView;

namespace eventviews {

// The viewer's toolbar: select, zoom rectangle, in, out, the three fits,
// the font, colour and pen table editors (0: separators).
extern const unsigned kToolbarButtons[13];

// The viewer's toolbar with a drop-down list after it per width (in
// screen pixels at 96 per inch, scaled to the screen), each behind a
// separator and named by its control id.  False without the toolbar.
bool CreateToolbarWithBoxes(CVisView& view, QComboBox* boxes[], const unsigned ids[], const int widths[], int n);

// "MeasureUnit" of the variable "WorkingAge" in VarDescription, a table
// or a query: 0 with `unit` set (empty when the variable has no row);
// -5 (table) or -6 (query) when it has no MeasureUnit field, -4 after any
// other database error.  The table is never changed.
int ReadWorkingAgeUnit(dao::Database& db, std::string& unit);

// Shows a database error with the statement that failed.
void ShowStatementError(const char* error, const std::string& statement);

// The first value of `field` in the rows of `sql` (a date in days since
// 1990-01-01); false without rows.  Database errors reach the caller.
bool FirstValue(dao::Database& db, const std::string& sql, const char* field, double& value);
bool LastValue(dao::Database& db, const std::string& sql, const char* field, double& value);

// The units of `sql` (field Ident) in order, each also an entry of `box`;
// false after the database error is shown with the statement.
bool ReadUnits(dao::Database& db, const std::string& sql, std::vector<std::string>& units, QComboBox* box);

// Selects the entry whose text is `text`, or none.
void SelectText(QComboBox* box, const std::string& text);

}  // namespace eventviews
