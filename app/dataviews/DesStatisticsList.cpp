/*
 * Builds and drives the record lists of the statistics views. FieldColumns picks column widths
 * from field names, and FillRecordList rebuilds the columns and rows from a StatRecordList. The
 * sort, image and click helpers map list rows back to records through each item's data. That data
 * holds the record's index into records.Records(), set at fill time, so sorting moves rows without
 * breaking the link; the helpers depend on that index still naming the same record.
 */
#include "app/dataviews/DesStatisticsList.h"

#include "corelib/stat/StatRecordList.h"
#include "platform/sys/Format.h"
#include "platform/ui/ListCtrl.h"

namespace desstat {

Columns FieldColumns(const std::vector<std::string>& fields) {
  Columns columns;
  for (const std::string& f : fields) {
    // Ident and Date get 60, WorkingAge gets 80, and any other field gets 16 per character of its
    // name, for example "Height" gives 96.
    const int width = f == "Ident" || f == "Date" ? 60 : f == "WorkingAge" ? 80 : 16 * static_cast<int>(f.size());
    columns.emplace_back(f, width);
  }
  return columns;
}

void FillRecordList(ui::ListCtrl& list, const StatRecordList& records, int numberWidth, const Columns& columns) {
  // Repainting is off during the rebuild, so the list is drawn once at the end.
  list.setUpdatesEnabled(false);
  list.DeleteAllItems();
  while (list.GetColumnCount() > 0) list.DeleteColumn(0);
  list.InsertColumn(0, "Record No.", ui::LVCFMT_LEFT, numberWidth);
  for (std::size_t c = 0; c < columns.size(); ++c)
    list.InsertColumn(static_cast<int>(c) + 1, columns[c].first, ui::LVCFMT_LEFT, columns[c].second);
  const std::vector<StatRecord>& rows = records.Records();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    list.InsertItem(row, sys::strprintf("%d", rows[r].number), ui::I_IMAGECALLBACK);
    // The item data is the record's index, which the sort, image and click lookups use.
    list.SetItemData(row, static_cast<std::intptr_t>(r));
    for (std::size_t c = 0; c < rows[r].texts.size() && c < columns.size(); ++c)
      list.SetItemText(row, static_cast<int>(c) + 1, rows[r].texts[c]);
  }
  // A column keeps its width unless its values need more: they are never
  // cut while the list has room.
  for (int c = 1; c < list.GetColumnCount(); ++c) {
    const int given = list.GetColumnWidth(c);
    list.SetColumnWidth(c, ui::LVSCW_AUTOSIZE_USEHEADER);
    if (list.GetColumnWidth(c) < given) list.SetColumnWidth(c, given);
  }
  list.setUpdatesEnabled(true);
  list.update();
}

void SortRecordList(ui::ListCtrl& list, const StatRecordList& records, int column) {
  const std::vector<StatRecord>& rows = records.Records();
  // The comparer receives item data, that is, record indices rather than current row positions.
  list.SortItems([&](std::intptr_t a, std::intptr_t b) {
    return CompareRecords(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)], column);
  });
}

int RecordImage(const ui::ListCtrl& list, const StatRecordList& records, int row) {
  // -1, no image, for rows outside the list or for indices past the end of the record vector.
  if (row < 0 || row >= list.GetItemCount()) return -1;
  const auto r = static_cast<std::size_t>(list.GetItemData(row));
  if (r >= records.Records().size()) return -1;
  return records[r].mark == StatRecord::kExcluded ? kImageExcluded : kImageIncluded;
}

bool ClickRecordIcon(ui::ListCtrl& list, StatRecordList& records, int row, bool shift, int& anchor) {
  std::vector<int> rows;
  // Record indices in the order now shown, so ClickMark sees the records as displayed.
  for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(static_cast<int>(list.GetItemData(r)));
  const bool changed = records.ClickMark(rows, row, shift, anchor);
  list.update();
  return changed;
}

bool ClickRow(ui::ListCtrl* list, StatRecordList& records, int row, bool onIcon, bool shift, int& anchor) {
  if (!list || row < 0 || row >= list->GetItemCount()) return false;
  // Returns true for any row in range, whether or not the icon click changed a mark.
  if (onIcon) ClickRecordIcon(*list, records, row, shift, anchor);
  return true;
}

void SortRows(ui::ListCtrl* list, const StatRecordList& records, int column, int& anchor) {
  if (!list || column < 0) return;
  SortRecordList(*list, records, column);
  // The anchor is reset to -1 after each sort, since row positions have moved.
  anchor = -1;
}

bool IsIconHit(const ui::ListCtrl& list, const QPoint& point) {
  unsigned flags = 0;
  list.HitTest(point, &flags);
  // Only an exact icon hit counts; flags with any other bits set do not match.
  return flags == ui::LVHT_ONITEMICON;
}

}  // namespace desstat
