#pragma once
// The record list of the statistics dialogs: one row per record, in
// record order until a column is sorted, its icon telling included from
// excluded records (asked for while the row is drawn), its text the
// record number and its further columns the selected fields.  Each row's
// data is its record's position, so sorting the rows leaves the records
// as they are.

#include <string>
#include <utility>
#include <vector>

#include <QPoint>

class StatRecordList;
namespace ui {
class ListCtrl;
}

namespace desstat {

inline constexpr int kImageIncluded = 0;
inline constexpr int kImageExcluded = 1;

// Columns of the list after "Record No." as (title, width).
using Columns = std::vector<std::pair<std::string, int>>;

// The columns of a statement's fields: the leading ones with their fixed
// widths, a variable 16 per character of its name.
Columns FieldColumns(const std::vector<std::string>& fields);

// Rebuilds the list: "Record No." (`numberWidth` wide), the columns, one
// row per record.
void FillRecordList(ui::ListCtrl& list, const StatRecordList& records, int numberWidth, const Columns& columns);
// Sorts the rows by column `column` (CompareRecords).
void SortRecordList(ui::ListCtrl& list, const StatRecordList& records, int column);
// The image of row `row`'s record.
int RecordImage(const ui::ListCtrl& list, const StatRecordList& records, int row);
// A click on the icon of row `row` (StatRecordList::ClickMark over the
// rows in their present order); true when a mark changed.
bool ClickRecordIcon(ui::ListCtrl& list, StatRecordList& records, int row, bool shift, int& anchor);
// A click on row `row`, on its icon (ClickRecordIcon) or on its text
// (no mark changes); false, changing nothing, without the list or the row.
bool ClickRow(ui::ListCtrl* list, StatRecordList& records, int row, bool onIcon, bool shift, int& anchor);
// A click on the heading of column `column`: the rows sorted by it, the
// Shift anchor cleared.
void SortRows(ui::ListCtrl* list, const StatRecordList& records, int column, int& anchor);
// Whether a click at `point` hit a row's icon.
bool IsIconHit(const ui::ListCtrl& list, const QPoint& point);

}  // namespace desstat
