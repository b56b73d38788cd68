/*
 * Holds the grid's columns, the rows of its statement as they were read, and the pending cell
 * texts of at most one row, and answers the view through the QAbstractTableModel overrides. View
 * rows are the statement rows followed by the new-row line when it is shown, so rowCount is
 * RowCount plus one in that case. data and headerData read CellText, which prefers a pending text
 * over the stored value. setData never touches m_rows: it only records pending text through
 * SetPending. Each change is wrapped in Qt's reset, insert or remove calls, or is followed by
 * dataChanged and headerDataChanged for the row, so the cells and the row selector marks stay
 * current.
 */
#include "recsheet/RecSheetModel.h"

#include <utility>

#include "platform/db/Types.h"

namespace {

// Field types of the data engine that this database layer does not make
// but a statement may still report.
constexpr int kBigInt = 16;
constexpr int kNumeric = 19;
constexpr int kFloat = 21;

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

RecSheetModel::RecSheetModel(QObject* parent) : QAbstractTableModel(parent) {}

// data uses this answer to right-align number columns; every other type is left-aligned.
bool RecSheetModel::IsNumberType(int type) {
  switch (type) {
    case dao::dbByte: case dao::dbInteger: case dao::dbLong: case dao::dbCurrency:
    case dao::dbSingle: case dao::dbDouble: case kBigInt: case kNumeric: case kFloat:
      return true;
    default:
      return false;
  }
}

// Pending edits are dropped because their row index refers to the rows being replaced.
void RecSheetModel::Reset(std::vector<Column> columns, std::vector<Row> rows, bool newRowLine) {
  beginResetModel();
  m_columns = std::move(columns);
  m_rows = std::move(rows);
  m_newRowLine = newRowLine;
  m_pendingRow = -1;
  m_pending.clear();
  endResetModel();
}

void RecSheetModel::SetNewRowLine(bool shown) {
  // Returning early on no change keeps each insert or remove signal matched to a real change in
  // rowCount.
  if (shown == m_newRowLine) return;
  // The line always sits at view row RowCount(); with 4 statement rows it is row 4.
  const int at = RowCount();
  if (shown) {
    beginInsertRows({}, at, at);
    m_newRowLine = true;
    endInsertRows();
  } else {
    // Edits pending on the line are cleared first, so no pending row points past the rows once the
    // line is gone.
    if (m_pendingRow == at) ClearPending();
    beginRemoveRows({}, at, at);
    m_newRowLine = false;
    endRemoveRows();
  }
}

// The range and column checks keep index() valid; the header signal lets the selector mark of the
// row change.
void RecSheetModel::RowChangedAt(int row) {
  if (row >= 0 && row < rowCount() && !m_columns.empty())
    emit dataChanged(index(row, 0), index(row, ColumnCount() - 1));
  emit headerDataChanged(Qt::Vertical, row, row);
}

void RecSheetModel::SetRow(int row, Row values) {
  // The new-row line has no stored values, so only statement rows can be replaced.
  if (row < 0 || row >= RowCount()) return;
  m_rows[row] = std::move(values);
  RowChangedAt(row);
}

void RecSheetModel::AppendRow(Row values) {
  const int at = RowCount();
  beginInsertRows({}, at, at);
  m_rows.push_back(std::move(values));
  // Edits pending on the new-row line stay with the line, which moved down.
  if (m_pendingRow == at && m_newRowLine) ++m_pendingRow;
  endInsertRows();
}

void RecSheetModel::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  beginRemoveRows({}, row, row);
  m_rows.erase(m_rows.begin() + row);
  // A pending row below the removed one moves up with it: removing row 1 while row 3 is pending
  // leaves row 2 pending.
  if (m_pendingRow == row) {
    m_pendingRow = -1;
    m_pending.clear();
  } else if (m_pendingRow > row) {
    --m_pendingRow;
  }
  endRemoveRows();
}

std::string RecSheetModel::ValueText(const dao::Variant& value, int type) {
  // Either a declared binary field or a binary value gives empty text.
  if (type == dao::dbLongBinary || value.GetType() == dao::Variant::vtBinary) return {};
  return value.AsString();
}

std::string RecSheetModel::CellText(int row, int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  // Pending text is looked up before the range check, so the new-row line, which has no stored
  // values, still shows what was typed into it.
  if (row == m_pendingRow) {
    const auto it = m_pending.find(column);
    if (it != m_pending.end()) return it->second;
  }
  if (row < 0 || row >= RowCount()) return {};
  const Row& values = m_rows[row];
  // A row with fewer values than columns shows empty text in the missing cells.
  return column < static_cast<int>(values.size()) ? ValueText(values[column], m_columns[column].type) : std::string();
}

void RecSheetModel::SetPending(int row, int column, const std::string& text) {
  // Moving the pending edits to another row drops the old row's edits and refreshes its selector
  // mark, which keeps at most one row pending.
  if (row != m_pendingRow) {
    const int before = m_pendingRow;
    m_pending.clear();
    m_pendingRow = row;
    if (before >= 0) RowChangedAt(before);
  }
  m_pending[column] = text;
  RowChangedAt(row);
}

void RecSheetModel::ClearPending() {
  const int row = m_pendingRow;
  m_pendingRow = -1;
  m_pending.clear();
  if (row >= 0) RowChangedAt(row);
}

int RecSheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : RowCount() + (m_newRowLine ? 1 : 0);
}

int RecSheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant RecSheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return ToQt(CellText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
      // Relies on a valid index from this model, so the column is within m_columns.
      return IsNumberType(m_columns[index.column()].type) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                          : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

bool RecSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const std::string text = value.toString().toStdString();
  // Unchanged text on a row with no pending edits is accepted without starting a pending row, so
  // opening and closing an editor does not mark the row as edited.
  if (text == CellText(index.row(), index.column()) && index.row() != m_pendingRow) return true;
  SetPending(index.row(), index.column(), text);
  return true;
}

Qt::ItemFlags RecSheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!m_columns[index.column()].locked) f |= Qt::ItemIsEditable;
  return f;
}

QVariant RecSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section >= 0 && section < ColumnCount() ? ToQt(m_columns[section].name) : QVariant();
  // Record selectors: the new-row line and the row being edited are marked.
  if (IsNewRow(section)) return QStringLiteral("*");
  if (section == m_pendingRow) return QStringLiteral("\u270E");
  return QString();
}
