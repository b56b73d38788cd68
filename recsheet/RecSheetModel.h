#pragma once
// The rows that the grid control shows: the values of every row of its
// statement (read when the statement is loaded, and again for a row when
// it becomes current or is written), the edits of one row not yet written,
// and, when rows may be added, the new-row line after the last row.
//
// Invariant: at most one row has edits pending; it is a row of the
// statement or the new-row line.

#include <map>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "platform/db/Variant.h"

class RecSheetModel : public QAbstractTableModel {
 public:
  struct Column {
    std::string name;
    int type = 0;         // DAO field type
    bool locked = false;  // not editable in the grid
  };
  using Row = std::vector<dao::Variant>;

  explicit RecSheetModel(QObject* parent = nullptr);

  // A new statement's columns and rows; no edits pending.
  void Reset(std::vector<Column> columns, std::vector<Row> rows, bool newRowLine);
  void Clear() { Reset({}, {}, false); }
  const std::vector<Column>& Columns() const { return m_columns; }
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }

  // The rows of the statement (without the new-row line).
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  bool HasNewRowLine() const { return m_newRowLine; }
  void SetNewRowLine(bool shown);
  // The view row of the new-row line (valid only while it is shown).
  int NewRowIndex() const { return RowCount(); }
  bool IsNewRow(int row) const { return m_newRowLine && row == RowCount(); }

  // The values of a row of the statement as they were read.
  const Row& RowValues(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
  // Replaces the values of a row of the statement.
  void SetRow(int row, Row values);
  // Appends a row of the statement (before the new-row line).
  void AppendRow(Row values);
  void RemoveRow(int row);

  // The text a cell shows: its pending edit, else its value as text.
  std::string CellText(int row, int column) const;
  // The text of a stored value as the grid shows it; binary values show
  // no text.
  static std::string ValueText(const dao::Variant& value, int type);
  // Whether a DAO field type holds numbers: Byte, Integer, Long, Currency,
  // Single, Double and the engine's big-integer, numeric and float types.
  static bool IsNumberType(int type);

  bool HasPending() const { return m_pendingRow >= 0; }
  int PendingRow() const { return m_pendingRow; }
  // The pending cells: column -> text.
  const std::map<int, std::string>& PendingCells() const { return m_pending; }
  // Sets a cell's pending text.  Edits of another row are dropped.
  void SetPending(int row, int column, const std::string& text);
  void ClearPending();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void RowChangedAt(int row);

  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  bool m_newRowLine = false;
  int m_pendingRow = -1;
  std::map<int, std::string> m_pending;
};
