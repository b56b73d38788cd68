#pragma once
// The grid control: the rows of one SQL statement over one database file
// in an editable grid, with a navigation bar below that shows the current
// row and the row count.
//
// A host sets DBName, then SQL; writing SQL while both are set opens the
// database (a connection of the control's own, kept while the path stays
// the same) and the statement as a dynaset, reads every row once to size
// the columns to their contents, locks the columns that cannot or may not
// be edited, and stands on the first row.  A load that fails raises Error
// with the database's text and number (no message box) and leaves the grid
// empty; a later load starts afresh.  The statement is the host's text and
// runs as given.
//
// Editing.  A row's edits stay in the grid until the row is left (another
// row becomes current, a new statement is loaded, the control is hidden);
// then the row is written through the recordset.  Before it is written,
// every editable cell left blank is filled with 0 in a number column
// (Byte, Integer, Long, Currency, Single, Double), and a blank date stops
// the write with "Date field '<caption>' can't be blank" and makes that
// column current; the row stays where it is until it is corrected.  A
// row is written and committed at once, and only while it still holds the
// values the grid read: a row another connection changed, deleted, or
// replaced under the same key refuses the write with a message, its edits
// are dropped and the rows are read again.  Any other refused write or
// commit (3218 while another connection reads the file) is rolled back,
// told, and its edits stay on the row to be written later.  A row whose
// edits were refused as the grid left it stays current and has the
// keyboard focus (also after a click on the navigation bar).  A written
// row raises DataUpdated.  Escape (outside a cell editor) drops the row's
// edits.  Rows are added on the new-row line after the last row,
// shown while AllowInsert is True and the statement can take rows; a row
// whose record selector is selected is deleted with Delete while
// AllowDelete is True.  Binary columns show no text and are locked.
//
// Keys (outside and inside a cell editor): Tab moves right, and from the
// last column to the first column of the next row (the Down rule); Down
// moves to the next row and, from the last row, to the new-row line when
// AllowInsert is True; Up moves to the previous row, and from the new-row
// line to the last row; Right and Left move the caret in an edited cell
// and move to the next cell only from the end (start) of its text when no
// text is selected (outside an editor they move the cell at once); Ctrl
// with Home or End moves to the first or last row, Shift with them to the
// first or last column.  Any error while these keys move the row drops
// the row's edits and moves to the last row.
//
// Rows are numbered by their absolute position from 0; -1 is the new-row
// line.  Methods called before a statement was loaded throw
// dao::Exception 3420; the moves and finds pass the database layer's
// errors on (an empty statement has no row to move from, a bad condition
// is a syntax error).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/db/Variant.h"
#include "recsheet/RecSheetCtrlEvents.h"

class QLineEdit;
class QTimer;
class QModelIndex;
class RecSheetDataBar;
class RecSheetGrid;
class RecSheetModel;

namespace dao {
class Database;
class Exception;
class Recordset;
}  // namespace dao

class RecSheetCtrl : public QWidget {
 public:
  // The class identifier that dialog templates name the control by.
  static constexpr const char* kClassId = "{EB41026E-3147-11D1-9B78-444553540000}";
  // Stored properties: "DBName", "SQL", "AutoColumnSize", "AllowEdit",
  // "AllowInsert", "AllowDelete"; Booleans as "-1" (True) and "0".
  using PropertyBag = std::map<std::string, std::string>;

  // Made without stored properties: both strings empty, the four Booleans
  // False.  A control made for a dialog template reads the template's
  // properties (ReadProperties), whose defaults are True.
  explicit RecSheetCtrl(QWidget* parent = nullptr);
  ~RecSheetCtrl() override;

  // Reads the six properties in the order above through the property
  // writes, each with its default when the bag lacks it ("" and True).
  void ReadProperties(const PropertyBag& bag);
  // The properties that differ from their defaults.
  PropertyBag WriteProperties() const;

  const std::string& GetDBName() const { return m_dbName; }
  // Stored only: the next write of SQL opens it.
  void SetDBName(const std::string& path);
  const std::string& GetSQL() const { return m_sql; }
  // Stored; loads the statement when it and DBName are both non-empty.
  void SetSQL(const std::string& statement);
  bool GetAutoColumnSize() const { return m_autoColumnSize; }
  void SetAutoColumnSize(bool on);
  bool GetAllowEdit() const { return m_allowEdit; }
  // False also sets AllowInsert False; the column locks follow at the next load.
  void SetAllowEdit(bool on);
  bool GetAllowInsert() const { return m_allowInsert; }
  // True also sets AllowEdit True.
  void SetAllowInsert(bool on);
  bool GetAllowDelete() const { return m_allowDelete; }
  void SetAllowDelete(bool on);

  // Finds the first, last, next or previous row that meets an SQL
  // condition (a WHERE text without WHERE).  Without a match the current
  // row stays and the answer is false.  Either way the first column
  // becomes current.
  bool FindFirst(const std::string& sqlCondition);
  bool FindLast(const std::string& sqlCondition);
  bool FindNext(const std::string& sqlCondition);
  bool FindPrevious(const std::string& sqlCondition);
  // Moves n rows (negative: back).  A move that would end before the first
  // or after the last row stays and answers false.  The first column
  // becomes current.
  bool MoveNRecords(std::int32_t n);
  // Moves to the first row (toFirst) or the last; the first column becomes current.
  void MoveToFirstORLast(bool toFirst);
  std::int16_t GetFieldCount() const;
  // "" for an index outside 0 .. GetFieldCount() - 1.
  std::string GetFieldName(std::int16_t fieldIndex) const;
  // The current row's value as text; "" for an index out of range.  A Null
  // value throws dao::Exception 94, the new-row line 3021.
  std::string GetFieldValue(std::int16_t fieldIndex);
  // As GetFieldValue; an unknown name throws dao::Exception 3265.
  std::string GetFieldValueByName(const std::string& fieldName);

  // Reads the rows again when another connection has changed the file
  // since they were read; the current row (the last one when fewer rows
  // remain), column and scroll position stay.  Nothing is read while a
  // cell is edited or a row's edits wait to be written.  True when the
  // rows were read again.  A visible control does this on its own too.
  bool Refresh();

  // The host's handler of the notifications (not owned; null for none).
  void SetEventSink(RecSheetCtrlEvents* sink);

  // The state the host and the tests see.
  std::int32_t GetRowCount() const { return m_rowCount; }
  std::int32_t GetCurrentRow() const { return m_currentRow; }
  std::string GetCaption() const;
  // The width of a grid column in pixels.
  int GetColumnWidth(int column) const;
  bool IsLoaded() const { return m_rs != nullptr; }
  RecSheetGrid* Grid() const { return m_grid; }
  RecSheetDataBar* DataBar() const { return m_data; }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class Find { kFirst, kLast, kNext, kPrevious };

  void Load();
  void MeasureColumns();
  void AdjustColumnWidths();
  bool LayoutReady() const { return !m_sql.empty() && !m_dbName.empty(); }
  void UpdateNewRowLine();
  void UpdateCaption();
  void RaiseRowChanged();

  void OnCurrentChanged(const QModelIndex& now, const QModelIndex& before);
  void OnDataBarMove(int move);
  bool OnKey(int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor);
  void DownRule();
  void UpRule();
  void RightRule(QLineEdit* editor);
  void LeftRule(QLineEdit* editor);
  void DeleteSelectedRow();

  // Moves the grid to a cell; the row's edits are written when the row
  // changes.  False when the grid stayed (the write was refused).
  bool GoTo(int row, int column);
  int CurrentViewRow() const;
  int CurrentViewColumn() const;
  int LastRow() const;
  // Puts the recordset on view row `row` and reads that row afresh.
  void PositionRecordset(int row);
  // Makes the grid show the recordset's current row.
  void FollowRecordset();
  bool FindRow(Find kind, const std::string& condition);
  dao::Recordset& Rows() const;
  std::vector<dao::Variant> ReadCurrentRow() const;

  // Writes the row's pending edits (blank-field rule first); true when
  // there were none or they were written.  On refusal m_focusColumn names
  // the column to make current, or is -1.
  bool WritePending();
  bool ApplyBlankFieldRule(std::map<int, std::string>& cells);
  void DropPending();
  void RollBackWrite(bool added);
  // Whether a write was refused because another connection changed or
  // deleted the row since the grid read it.
  static bool RowChangedElsewhere(const dao::Exception& e);
  // Reads the rows again once the current event is done.
  void ReloadLater();

  std::string m_dbName, m_sql;
  bool m_autoColumnSize = false, m_allowEdit = false, m_allowInsert = false, m_allowDelete = false;

  std::unique_ptr<dao::Database> m_db;
  std::unique_ptr<dao::Recordset> m_rs;
  std::int64_t m_dataVersion = 0;  // the file's data version when the rows were read
  QTimer* m_watch = nullptr;       // looks for other connections' changes while the control is visible
  std::int32_t m_rowCount = 0;
  std::int32_t m_currentRow = 0;
  std::int32_t m_lastReportedRow = 0;
  int m_previousColumn = 0;
  bool m_loading = false;
  bool m_following = false;  // the grid is being moved to where the recordset is
  int m_focusColumn = -1;
  std::vector<int> m_widths;

  RecSheetGrid* m_grid;
  RecSheetModel* m_model;
  RecSheetDataBar* m_data;
  RecSheetCtrlEvents& Sink() const;
  RecSheetCtrlEvents* m_sink = nullptr;
};
