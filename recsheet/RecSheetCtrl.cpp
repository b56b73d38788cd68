/*
 * A widget that shows the rows of an SQL statement in an editable grid backed by a database
 * recordset, with a data bar for moving and a caption giving the position. Load opens the database
 * and the statement, copies every row into the model and measures the columns. When the grid moves
 * to another row, OnCurrentChanged first writes the pending edits through WritePending, then
 * positions the recordset and tells the event sink. A timer reloads the rows when the database's
 * data version changes, keeping the cell, scroll position and widths. A refused write is rolled
 * back, and when the row changed elsewhere the rows are reloaded later.
 */
#include "recsheet/RecSheetCtrl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "recsheet/RecSheetDataBar.h"
#include "recsheet/RecSheetGrid.h"
#include "recsheet/RecSheetModel.h"

namespace {

// The design size: 4800 x 3600 twips at 96 pixels per inch.
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 240;
// The widths may grow to fill the grid, to twice what was measured at most.
constexpr double kMaxWidening = 2.0;
// Room kept for the record selectors and the scroll bar, in row heights.
constexpr double kReservedRows = 2.3;
// How often a visible control looks for changes other connections made (ms).
constexpr int kWatchInterval = 1000;

// Reads -1, 1, True or true as true and 0, False or false as false; a missing key or any other
// text gives fallback.
bool ParseBool(const RecSheetCtrl::PropertyBag& bag, const char* key, bool fallback) {
  const auto it = bag.find(key);
  if (it == bag.end()) return fallback;
  const std::string& v = it->second;
  if (v == "-1" || v == "1" || v == "True" || v == "true") return true;
  if (v == "0" || v == "False" || v == "false") return false;
  return fallback;
}

// True is written as "-1", which ParseBool reads back as true.
std::string BoolText(bool on) { return on ? "-1" : "0"; }

}  // namespace

RecSheetCtrlEvents::~RecSheetCtrlEvents() {
  // The loop iterates over a copy because SetEventSink(nullptr) erases each control from
  // m_controls while the loop runs.
  for (RecSheetCtrl* control : std::vector<RecSheetCtrl*>(m_controls)) control->SetEventSink(nullptr);
}

// With no sink set, a shared default RecSheetCtrlEvents is returned, so callers can raise events
// without checking for null.
RecSheetCtrlEvents& RecSheetCtrl::Sink() const {
  static RecSheetCtrlEvents none;
  return m_sink ? *m_sink : none;
}

// Keeps the sink's control list in step with m_sink, so a sink destroyed first can detach every
// control that still points to it.
void RecSheetCtrl::SetEventSink(RecSheetCtrlEvents* sink) {
  if (m_sink) std::erase(m_sink->m_controls, this);
  m_sink = sink;
  if (m_sink) m_sink->m_controls.push_back(this);
}

// Routes grid currency changes, header clicks, key handling and data-bar moves to this control,
// then starts the timer that looks for outside changes only while the control is visible.
RecSheetCtrl::RecSheetCtrl(QWidget* parent)
    : QWidget(parent), m_grid(new RecSheetGrid(this)), m_model(new RecSheetModel(this)),
      m_data(new RecSheetDataBar(this)) {
  m_grid->setModel(m_model);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) { OnCurrentChanged(now, before); });
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { Sink().HeadClicked(static_cast<std::int16_t>(section)); });
  m_grid->SetKeyRules([this](int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor) {
    return OnKey(key, modifiers, editor);
  });
  m_data->OnMove([this](RecSheetDataBar::Move move) { OnDataBarMove(move); });
  m_watch = new QTimer(this);
  m_watch->setInterval(kWatchInterval);
  connect(m_watch, &QTimer::timeout, this, [this] {
    if (isVisible()) Refresh();
  });
  m_watch->start();
  resize(sizeHint());
  UpdateCaption();
}

// The timer and every callback into this object are cleared first, so that no signal reaches the
// control while it is being destroyed.
RecSheetCtrl::~RecSheetCtrl() {
  m_watch->stop();
  SetEventSink(nullptr);
  // The grid and the model go with the widget, after this object.
  disconnect(m_grid->selectionModel(), nullptr, this, nullptr);
  disconnect(m_grid->horizontalHeader(), nullptr, this, nullptr);
  m_grid->SetKeyRules(nullptr);
  m_data->OnMove(nullptr);
}

QSize RecSheetCtrl::sizeHint() const { return {kDesignWidth, kDesignHeight}; }

// --- Properties ---

void RecSheetCtrl::ReadProperties(const PropertyBag& bag) {
  // A missing key reads as an empty string.
  const auto text = [&](const char* key) {
    const auto it = bag.find(key);
    return it == bag.end() ? std::string() : it->second;
  };
  SetDBName(text("DBName"));
  SetSQL(text("SQL"));
  // Absent booleans default to true.
  SetAutoColumnSize(ParseBool(bag, "AutoColumnSize", true));
  SetAllowEdit(ParseBool(bag, "AllowEdit", true));
  SetAllowInsert(ParseBool(bag, "AllowInsert", true));
  SetAllowDelete(ParseBool(bag, "AllowDelete", true));
}

// Only values that differ from the defaults ReadProperties applies are stored, so a control left
// at its defaults gives an empty bag.
RecSheetCtrl::PropertyBag RecSheetCtrl::WriteProperties() const {
  PropertyBag bag;
  if (!m_dbName.empty()) bag["DBName"] = m_dbName;
  if (!m_sql.empty()) bag["SQL"] = m_sql;
  if (!m_autoColumnSize) bag["AutoColumnSize"] = BoolText(false);
  if (!m_allowEdit) bag["AllowEdit"] = BoolText(false);
  if (!m_allowInsert) bag["AllowInsert"] = BoolText(false);
  if (!m_allowDelete) bag["AllowDelete"] = BoolText(false);
  return bag;
}

void RecSheetCtrl::SetDBName(const std::string& path) { m_dbName = path; }

void RecSheetCtrl::SetSQL(const std::string& statement) {
  m_sql = statement;
  // Reloads only when LayoutReady(); before that the statement is just stored.
  if (LayoutReady()) Load();
}

void RecSheetCtrl::SetAutoColumnSize(bool on) { m_autoColumnSize = on; }

// Insert needs edit: turning edit off also turns insert off, and turning insert on (below) also
// turns edit on. The new-row line follows either change.
void RecSheetCtrl::SetAllowEdit(bool on) {
  m_allowEdit = on;
  if (!on) m_allowInsert = false;
  UpdateNewRowLine();
}

void RecSheetCtrl::SetAllowInsert(bool on) {
  m_allowInsert = on;
  if (on) m_allowEdit = true;
  UpdateNewRowLine();
}

void RecSheetCtrl::SetAllowDelete(bool on) { m_allowDelete = on; }

// --- Loading ---

dao::Recordset& RecSheetCtrl::Rows() const {
  // Throws kErrObjectInvalid when no recordset is open, for example after a failed Load.
  if (!m_rs) throw dao::Error(dao::kErrObjectInvalid);
  return *m_rs;
}

// Reads the recordset's current record field by field, so m_rs must be open and positioned.
std::vector<dao::Variant> RecSheetCtrl::ReadCurrentRow() const {
  std::vector<dao::Variant> values;
  const int n = m_rs->GetFieldCount();
  values.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) values.push_back(m_rs->GetFieldValue(i));
  return values;
}

void RecSheetCtrl::Load() {
  // The rows of the statement shown so far are left as a move would leave them.
  if (m_rs && !WritePending()) DropPending();
  // While m_loading is set, RaiseRowChanged and the column notice stay silent.
  m_loading = true;
  m_rs.reset();
  m_model->Clear();
  m_rowCount = 0;
  m_widths.clear();
  try {
    // The database is reopened only when none is open or the name changed; m_db is assigned only
    // after Open succeeds, so a failed open leaves it empty.
    if (!m_db || !m_db->IsOpen() || m_db->GetName() != m_dbName) {
      m_db.reset();
      auto db = std::make_unique<dao::Database>();
      db->Open(m_dbName);
      m_db = std::move(db);
    }
    std::unique_ptr<dao::Recordset> rs = m_db->OpenRecordset(m_sql, dao::dbOpenDynaset);
    std::vector<RecSheetModel::Column> columns;
    for (int i = 0; i < rs->GetFieldCount(); ++i) {
      const dao::FieldInfo info = rs->GetFieldInfo(i);
      // A column is read-only when its field cannot be updated or is auto-increment or long
      // binary, or when editing is off or the recordset cannot update.
      const bool locked = !(info.attributes & dao::dbUpdatableField) || (info.attributes & dao::dbAutoIncrField) ||
                          !m_allowEdit || !rs->CanUpdate() || info.type == dao::dbLongBinary;
      columns.push_back({info.name, info.type, locked});
    }
    m_rs = std::move(rs);
    std::vector<RecSheetModel::Row> rows;
    // Every row is copied into the model. The record count is read after walking to the end, and
    // the recordset is then returned to the first row.
    if (!m_rs->IsEOF()) {
      for (; !m_rs->IsEOF(); m_rs->MoveNext()) rows.push_back(ReadCurrentRow());
      m_rowCount = m_rs->GetRecordCount();
      m_rs->MoveFirst();
    }
    // The new-row line appears only when inserting is allowed and the recordset can append.
    m_model->Reset(std::move(columns), std::move(rows), m_allowInsert && m_rs->CanAppend());
    // The version is kept so that Refresh can tell when another connection changed the data.
    m_dataVersion = m_db->GetDataVersion();
    MeasureColumns();
  } catch (const dao::Exception& e) {
    m_rs.reset();
    m_model->Clear();
    m_rowCount = 0;
    m_widths.clear();
    m_loading = false;
    UpdateCaption();
    Sink().Error(e.what(), e.number());
    return;
  }
  m_loading = false;
  // Rows are counted from 0. The grid is moved to the first cell with m_following set, so
  // OnCurrentChanged neither writes nor notifies.
  m_currentRow = m_lastReportedRow = 0;
  m_previousColumn = 0;
  if (m_model->rowCount() > 0 && m_model->ColumnCount() > 0) {
    m_following = true;
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_following = false;
  }
  UpdateCaption();
  AdjustColumnWidths();
}

bool RecSheetCtrl::Refresh() {
  // Nothing is refreshed while nothing is loaded, a load is running, edits are pending or a cell
  // editor is open.
  if (!m_rs || m_loading || m_model->HasPending() || m_grid->Editor() != nullptr) return false;
  try {
    if (m_db->GetDataVersion() == m_dataVersion) return false;
    // A statement that cannot run now (its table being rebuilt) leaves the
    // rows as they are until the next look.
    m_db->OpenRecordset(m_sql, dao::dbOpenDynaset);
  } catch (const dao::Exception&) {
    return false;
  }
  // The cell, the last reported row, the scroll position and the widths are saved before Load
  // resets them.
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  const int reported = m_lastReportedRow;
  const int top = m_grid->verticalScrollBar()->value();
  std::vector<int> widths;
  for (int c = 0; c < m_model->ColumnCount(); ++c) widths.push_back(m_grid->columnWidth(c));
  Load();
  // A failed load or an empty result still counts as refreshed, with nothing to restore.
  if (!m_rs || m_model->RowCount() == 0) return true;
  // Columns the user sized keep their widths.
  if (static_cast<int>(widths.size()) == m_model->ColumnCount())
    for (int c = 0; c < m_model->ColumnCount(); ++c) m_grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  // The old row is clamped to the new rows: row 7 with 5 rows left becomes row 4.
  const int stay = std::clamp(row, 0, LastRow());
  m_following = true;
  m_grid->setCurrentIndex(m_model->index(stay, std::min(column, m_model->ColumnCount() - 1)));
  m_following = false;
  m_grid->verticalScrollBar()->setValue(top);
  try {
    PositionRecordset(stay);
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
  }
  m_previousColumn = CurrentViewColumn();
  // The row is announced only when the grid stands on another one.
  m_lastReportedRow = reported;
  RaiseRowChanged();
  return true;
}

// Each column is as wide as its caption or its widest value, plus a row height.
void RecSheetCtrl::MeasureColumns() {
  const QFontMetrics body(m_grid->font());
  const QFontMetrics heading(m_grid->horizontalHeader()->font());
  const int columns = m_model->ColumnCount();
  m_widths.assign(static_cast<std::size_t>(columns), 0);
  for (int c = 0; c < columns; ++c)
    m_widths[c] = heading.horizontalAdvance(QString::fromStdString(m_model->Columns()[c].name));
  for (int r = 0; r < m_model->RowCount(); ++r)
    for (int c = 0; c < columns; ++c)
      m_widths[c] = std::max(m_widths[c], body.horizontalAdvance(QString::fromStdString(m_model->CellText(r, c))));
  for (int& w : m_widths) w += m_grid->RowHeight();
}

// A narrow result is widened to fill the grid, to twice the measured
// widths at most; a wide one is not narrowed.
void RecSheetCtrl::AdjustColumnWidths() {
  if (!m_autoColumnSize || m_widths.empty()) return;
  const double total = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
  const double room = m_grid->width() - kReservedRows * m_grid->RowHeight();
  // Example: widths 100 + 100 with room 300 give ratio 1.5; with room 500 the ratio 2.5 is capped
  // at 2.0; a total of 400 keeps 1.0.
  const double ratio = total > 0 && total < room ? std::min(room / total, kMaxWidening) : 1.0;
  for (std::size_t c = 0; c < m_widths.size(); ++c)
    m_grid->setColumnWidth(static_cast<int>(c), static_cast<int>(std::lround(ratio * m_widths[c])));
}

int RecSheetCtrl::GetColumnWidth(int column) const { return m_grid->columnWidth(column); }

void RecSheetCtrl::resizeEvent(QResizeEvent* event) {
  // The data bar keeps its preferred height at the bottom and the grid takes the rest, neither
  // going below zero.
  QWidget::resizeEvent(event);
  const int barHeight = m_data->sizeHint().height();
  m_grid->setGeometry(0, 0, width(), std::max(0, height() - barHeight));
  m_data->setGeometry(0, std::max(0, height() - barHeight), width(), barHeight);
  if (LayoutReady()) AdjustColumnWidths();
}

void RecSheetCtrl::hideEvent(QHideEvent* event) {
  // Pending edits are written as the control hides; the result of the write is not used.
  WritePending();
  QWidget::hideEvent(event);
}

void RecSheetCtrl::UpdateNewRowLine() { m_model->SetNewRowLine(m_rs && m_allowInsert && m_rs->CanAppend()); }

// --- Position, caption and notifications ---

std::string RecSheetCtrl::GetCaption() const { return m_data->GetCaption(); }

// Shows "New Record" while edits are pending or no real row is current, otherwise a one-based
// position: row 0 of 12 shows "1 / 12".
void RecSheetCtrl::UpdateCaption() {
  if (!m_rs)
    m_data->SetCaption({});
  else if (m_model->HasPending() || m_currentRow == -1)
    m_data->SetCaption("New Record");
  else if (m_rowCount == 0)
    m_data->SetCaption("0 / 0");
  else
    m_data->SetCaption(sys::strprintf("%d / %d", m_currentRow + 1, m_rowCount));
}

int RecSheetCtrl::CurrentViewRow() const { return m_grid->currentIndex().row(); }
// The column is clamped to 0 when the grid has no current cell and reports -1.
int RecSheetCtrl::CurrentViewColumn() const { return std::max(0, m_grid->currentIndex().column()); }
int RecSheetCtrl::LastRow() const { return m_model->RowCount() - 1; }

// The row comes from the grid. The new-row line or no current cell counts as -1. The sink hears
// only real changes, given the old and the new row.
void RecSheetCtrl::RaiseRowChanged() {
  if (m_loading) return;
  const int row = CurrentViewRow();
  m_currentRow = row >= 0 && row < m_model->RowCount() ? row : -1;
  if (m_currentRow != m_lastReportedRow) Sink().RowChanged(m_lastReportedRow, m_currentRow);
  m_lastReportedRow = m_currentRow;
  UpdateCaption();
}

// Moves the recordset to the row and replaces the model's copy of that row with what the recordset
// holds now; rows outside the model are ignored.
void RecSheetCtrl::PositionRecordset(int row) {
  if (!m_rs || row < 0 || row >= m_model->RowCount()) return;
  m_rs->SetAbsolutePosition(row);
  m_model->SetRow(row, ReadCurrentRow());
}

// Makes the grid follow the recordset after a find or move, keeping the column; a negative
// position leaves everything as it is.
void RecSheetCtrl::FollowRecordset() {
  const long row = m_rs->GetAbsolutePosition();
  if (row < 0) return;
  m_model->SetRow(static_cast<int>(row), ReadCurrentRow());
  m_following = true;
  m_grid->setCurrentIndex(m_model->index(static_cast<int>(row), CurrentViewColumn()));
  m_following = false;
  RaiseRowChanged();
}

// Returns whether the grid really stands on the row afterwards, which it does not when a refused
// write sent it back.
bool RecSheetCtrl::GoTo(int row, int column) {
  if (row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->ColumnCount()) return false;
  m_grid->setCurrentIndex(m_model->index(row, column));
  return CurrentViewRow() == row;
}

// Moves the control makes itself, under m_following, are ignored. A move to another row first
// writes the pending row; if the write is refused, the grid goes back to that row, at
// m_focusColumn when the blank-date rule set it or else the previous column. Otherwise the
// recordset follows and the row is announced. A column change is announced separately.
void RecSheetCtrl::OnCurrentChanged(const QModelIndex& now, const QModelIndex& before) {
  if (m_following || !now.isValid()) return;
  const int row = now.row();
  int column = now.column();
  if (!before.isValid() || row != before.row()) {
    const int pending = m_model->PendingRow();
    if (m_model->HasPending() && pending != row && !WritePending()) {
      // The row's edits were refused: the grid stays on it and takes the
      // keys back from wherever the move came from (a click on the data
      // bar gives the focus to the host), so that they correct the row or
      // give its edits up with Escape.
      const int back = pending;
      column = m_focusColumn >= 0 ? m_focusColumn : (before.isValid() ? before.column() : 0);
      m_following = true;
      m_grid->setCurrentIndex(m_model->index(back, column));
      m_following = false;
      m_grid->setFocus(Qt::OtherFocusReason);
    } else {
      try {
        PositionRecordset(row);
      } catch (const dao::Exception& e) {
        sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
      }
      RaiseRowChanged();
    }
  }
  if (column != m_previousColumn) {
    const int old = m_previousColumn;
    m_previousColumn = column;
    if (!m_loading)
      Sink().ColChanged(static_cast<std::int16_t>(old), static_cast<std::int16_t>(column));
  }
}

// Previous from row 0 asks GoTo for row -1, which it refuses. Next stops at the last real row, so
// the data bar never enters the new-row line.
void RecSheetCtrl::OnDataBarMove(int move) {
  if (!m_rs) return;
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  switch (move) {
    case RecSheetDataBar::kFirst: GoTo(0, column); break;
    case RecSheetDataBar::kPrevious: GoTo(row - 1, column); break;
    case RecSheetDataBar::kNext: if (row + 1 <= LastRow()) GoTo(row + 1, column); break;
    case RecSheetDataBar::kLast: GoTo(LastRow(), column); break;
  }
}

// --- Writing rows ---

bool RecSheetCtrl::ApplyBlankFieldRule(std::map<int, std::string>& cells) {
  // For each blank unlocked cell of the pending row, a number field becomes "0" in both the write
  // and the model. A blank date is refused with a message and its column is kept in m_focusColumn.
  // The result is false if any date was blank.
  const int row = m_model->PendingRow();
  bool blankDate = false;
  for (int c = 0; c < m_model->ColumnCount(); ++c) {
    const RecSheetModel::Column& column = m_model->Columns()[c];
    if (column.locked || !m_model->CellText(row, c).empty()) continue;
    if (RecSheetModel::IsNumberType(column.type)) {
      cells[c] = "0";
      m_model->SetPending(row, c, "0");
    } else if (column.type == dao::dbDate) {
      sys::MessageBox("Date field '" + column.name + "' can't be blank", sys::MB_OK);
      m_focusColumn = c;
      if (CurrentViewRow() == row) GoTo(row, c);
      blankDate = true;
    }
  }
  return !blankDate;
}

bool RecSheetCtrl::WritePending() {
  // Cleared first, so only a refusal of this write leaves a column for OnCurrentChanged to return
  // to.
  m_focusColumn = -1;
  if (!m_rs || !m_model->HasPending()) return true;
  const int row = m_model->PendingRow();
  const bool adding = m_model->IsNewRow(row);
  std::map<int, std::string> cells = m_model->PendingCells();
  if (!ApplyBlankFieldRule(cells)) return false;
  try {
    if (adding) {
      m_rs->AddNew();
    } else {
      m_rs->SetAbsolutePosition(row);
      // Written only while the row holds what the grid shows.
      m_rs->Edit(m_model->RowValues(row));
    }
    for (const auto& [column, text] : cells) {
      // An empty cell is stored as null, not as an empty string.
      if (text.empty())
        m_rs->SetFieldValueNull(column);
      else
        m_rs->SetFieldValue(column, dao::Variant(text));
    }
    m_rs->Update();
    // The row is saved as the grid leaves it: a write left waiting for the
    // event loop would lock the file against the program's other connections.
    m_db->Idle();
  } catch (const dao::Exception& e) {
    // A record still in edit mode is cancelled before the write is rolled back.
    if (m_rs->GetEditMode() != dao::Recordset::dbEditNone) m_rs->CancelUpdate();
    RollBackWrite(adding);
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
    // Edits made to a row that is no longer there go: the grid shows the
    // rows as they are now.
    if (RowChangedElsewhere(e)) {
      DropPending();
      ReloadLater();
    }
    return false;
  }
  // An added row is read back from the last position (position 11 when the count becomes 12) and
  // appended. An edited row is read again so that the model shows the stored values.
  m_model->ClearPending();
  if (adding) {
    m_rowCount = m_rs->GetRecordCount();
    m_rs->SetAbsolutePosition(m_rowCount - 1);
    m_model->AppendRow(ReadCurrentRow());
    UpdateCaption();
  } else {
    m_model->SetRow(row, ReadCurrentRow());
  }
  Sink().DataUpdated();
  return true;
}

void RecSheetCtrl::DropPending() { m_model->ClearPending(); }

// After a refused write or commit: the row's write is rolled back, so
// that nothing of it reaches the file later and no lock of it outlives
// the refusal.  A row added and rolled back leaves the recordset's keys.
void RecSheetCtrl::RollBackWrite(bool added) {
  try {
    m_db->RollbackIdle();
    if (added) m_rs->Requery();
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
  }
}

bool RecSheetCtrl::RowChangedElsewhere(const dao::Exception& e) {
  return e.number() == dao::kErrDataChanged || e.number() == dao::kErrRecordDeleted;
}

void RecSheetCtrl::ReloadLater() {
  // The zero-delay timer runs Refresh from the event loop after the current handler has returned,
  // not in the middle of the failed write.
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

// Pending edits on the row are dropped before it is deleted. After a successful delete the grid
// moves, with m_following set, to the same index clamped to the model's rows. The recordset then
// follows and the row is announced. A failed delete is rolled back and, when the row changed
// elsewhere, reloaded later.
void RecSheetCtrl::DeleteSelectedRow() {
  const int row = CurrentViewRow();
  if (m_following || row < 0 || row > LastRow()) return;
  if (m_model->PendingRow() == row) DropPending();
  try {
    m_rs->SetAbsolutePosition(row);
    m_rs->Delete(m_model->RowValues(row));
    m_db->Idle();
  } catch (const dao::Exception& e) {
    RollBackWrite(false);
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
    if (RowChangedElsewhere(e)) ReloadLater();
    return;
  }
  m_following = true;
  m_model->RemoveRow(row);
  m_rowCount = m_rs->GetRecordCount();
  const int next = std::min(row, m_model->rowCount() - 1);
  if (next >= 0) m_grid->setCurrentIndex(m_model->index(next, CurrentViewColumn()));
  m_following = false;
  try {
    PositionRecordset(next);
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONEXCLAMATION);
  }
  RaiseRowChanged();
}

// --- Keyboard rules ---

bool RecSheetCtrl::OnKey(int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor) {
  // Returns whether the key was handled here. With nothing loaded, no columns or no current cell,
  // every key is left to the grid.
  if (!m_rs || m_model->ColumnCount() == 0 || CurrentViewRow() < 0) return false;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const int lastColumn = m_model->ColumnCount() - 1;
  // A key that leaves the cell takes the editor's text into the row first.
  const bool leavesCell = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Down || key == Qt::Key_Up ||
                          ((key == Qt::Key_Home || key == Qt::Key_End) && (ctrl || shift));
  if (editor && leavesCell) m_grid->CloseEditor(true);
  try {
    switch (key) {
      case Qt::Key_Tab:
        // Tab on the last column goes down a row by DownRule, then back to column 0; Backtab on
        // column 0 goes to the last column of the row above.
        if (CurrentViewColumn() >= lastColumn) {
          DownRule();
          GoTo(CurrentViewRow(), 0);
        } else {
          GoTo(CurrentViewRow(), CurrentViewColumn() + 1);
        }
        return true;
      case Qt::Key_Backtab:
        if (CurrentViewColumn() > 0)
          GoTo(CurrentViewRow(), CurrentViewColumn() - 1);
        else if (CurrentViewRow() > 0)
          GoTo(CurrentViewRow() - 1, lastColumn);
        return true;
      case Qt::Key_Down: DownRule(); return true;
      case Qt::Key_Up: UpRule(); return true;
      case Qt::Key_Right: RightRule(editor); return true;
      case Qt::Key_Left: LeftRule(editor); return true;
      case Qt::Key_Home:
      case Qt::Key_End: {
        const bool home = key == Qt::Key_Home;
        if (ctrl) {
          GoTo(home ? 0 : LastRow(), CurrentViewColumn());
          return true;
        }
        if (shift) {
          GoTo(CurrentViewRow(), home ? 0 : lastColumn);
          return true;
        }
        // Alone: the editor's caret goes to the start or end; outside one, nothing.
        return editor == nullptr;
      }
      case Qt::Key_Escape:
        // Inside an editor, Escape is left to the editor; outside one, it drops the pending edits
        // when there are any.
        if (editor || !m_model->HasPending()) return false;
        DropPending();
        return true;
      case Qt::Key_Delete:
        // Delete removes a row only outside an editor, when deleting is allowed, the recordset can
        // update and the current row is selected as a whole.
        if (editor || !m_allowDelete || !m_rs->CanUpdate() ||
            !m_grid->selectionModel()->isRowSelected(CurrentViewRow(), {}))
          return false;
        DeleteSelectedRow();
        return true;
      default: return false;
    }
  } catch (const dao::Exception&) {
    DropPending();
    GoTo(LastRow(), CurrentViewColumn());
    return true;
  }
}

// From the new-row line, Down writes the typed row. Below any other row it moves one down; from
// the last real row it enters the new-row line when inserting is allowed.
void RecSheetCtrl::DownRule() {
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  if (m_model->IsNewRow(row)) {
    // A row typed into the new-row line is added; the line starts a new one.
    if (m_model->HasPending()) WritePending();
    return;
  }
  if (row < LastRow()) {
    GoTo(row + 1, column);
    return;
  }
  if (m_allowInsert && m_model->HasNewRowLine()) GoTo(m_model->NewRowIndex(), column);
}

void RecSheetCtrl::UpRule() {
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  if (m_model->IsNewRow(row)) {
    // From the row being added to the last row, which it becomes when it is written.
    if (m_model->HasPending() && !WritePending()) return;
    GoTo(LastRow(), column);
    return;
  }
  if (row > 0) GoTo(row - 1, column);
}

// Outside an editor, Right moves one column. In an editor it leaves the cell only when the caret
// is at the end with nothing selected and the cell is not the last column. Otherwise a selection
// collapses to its end or the caret moves one character right.
void RecSheetCtrl::RightRule(QLineEdit* editor) {
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  const bool last = column >= m_model->ColumnCount() - 1;
  if (!editor) {
    if (!last) GoTo(row, column + 1);
    return;
  }
  const int caret = editor->cursorPosition();
  const int length = static_cast<int>(editor->text().size());
  if (!last && !editor->hasSelectedText() && caret == length) {
    GoTo(row, column + 1);
    return;
  }
  if (editor->hasSelectedText()) {
    const int end = editor->selectionEnd();
    editor->deselect();
    editor->setCursorPosition(end);
  } else if (caret < length) {
    editor->setCursorPosition(caret + 1);
  }
}

// Mirrors RightRule: the cell is left only from caret 0 with nothing selected and a column to the
// left, and a selection collapses to its start.
void RecSheetCtrl::LeftRule(QLineEdit* editor) {
  const int row = CurrentViewRow(), column = CurrentViewColumn();
  if (!editor) {
    if (column > 0) GoTo(row, column - 1);
    return;
  }
  const int caret = editor->cursorPosition();
  if (column > 0 && !editor->hasSelectedText() && caret == 0) {
    GoTo(row, column - 1);
    return;
  }
  if (editor->hasSelectedText()) {
    const int start = editor->selectionStart();
    editor->deselect();
    editor->setCursorPosition(start);
  } else if (caret > 0) {
    editor->setCursorPosition(caret - 1);
  }
}

// --- Methods ---

bool RecSheetCtrl::FindRow(Find kind, const std::string& condition) {
  // Throws when nothing is loaded. The search runs only after pending edits are written, and it
  // starts from the current row, so Next and Previous are relative to it. Either way the grid ends
  // on column 0 of its row.
  dao::Recordset& rs = Rows();
  bool found = false;
  if (WritePending()) {
    if (m_currentRow >= 0) rs.SetAbsolutePosition(m_currentRow);
    switch (kind) {
      case Find::kFirst: found = rs.FindFirst(condition); break;
      case Find::kLast: found = rs.FindLast(condition); break;
      case Find::kNext: found = rs.FindNext(condition); break;
      case Find::kPrevious: found = rs.FindPrev(condition); break;
    }
    if (found) FollowRecordset();
  }
  GoTo(CurrentViewRow(), 0);
  return found;
}

bool RecSheetCtrl::FindFirst(const std::string& c) { return FindRow(Find::kFirst, c); }
bool RecSheetCtrl::FindLast(const std::string& c) { return FindRow(Find::kLast, c); }
bool RecSheetCtrl::FindNext(const std::string& c) { return FindRow(Find::kNext, c); }
bool RecSheetCtrl::FindPrevious(const std::string& c) { return FindRow(Find::kPrevious, c); }

// n counts from the current row. A move past either end puts the recordset back by bookmark and
// returns false: from row 3 of 5, n = 5 runs past the end and is undone. On the new-row line the
// call throws kErrNoCurrentRecord.
bool RecSheetCtrl::MoveNRecords(std::int32_t n) {
  dao::Recordset& rs = Rows();
  bool moved = false;
  if (WritePending()) {
    if (m_currentRow < 0) throw dao::Error(dao::kErrNoCurrentRecord);
    rs.SetAbsolutePosition(m_currentRow);
    const dao::Variant mark = rs.GetBookmark();
    rs.Move(n);
    moved = !rs.IsBOF() && !rs.IsEOF();
    if (moved)
      FollowRecordset();
    else
      rs.SetBookmark(mark);
  }
  GoTo(CurrentViewRow(), 0);
  return moved;
}

// The grid follows only when the move lands on a record, which it does not with an empty result.
void RecSheetCtrl::MoveToFirstORLast(bool toFirst) {
  dao::Recordset& rs = Rows();
  if (WritePending()) {
    if (toFirst)
      rs.MoveFirst();
    else
      rs.MoveLast();
    if (!rs.IsBOF() && !rs.IsEOF()) FollowRecordset();
  }
  GoTo(CurrentViewRow(), 0);
}

std::int16_t RecSheetCtrl::GetFieldCount() const { return static_cast<std::int16_t>(Rows().GetFieldCount()); }

std::string RecSheetCtrl::GetFieldName(std::int16_t fieldIndex) const {
  dao::Recordset& rs = Rows();
  // An index out of range gives an empty name instead of an error.
  if (fieldIndex < 0 || fieldIndex >= rs.GetFieldCount()) return {};
  return rs.GetFieldInfo(fieldIndex).name;
}

// The recordset is moved back onto the grid's row when it stands elsewhere. A null value throws
// kErrInvalidUseOfNull rather than giving an empty string.
std::string RecSheetCtrl::GetFieldValue(std::int16_t fieldIndex) {
  dao::Recordset& rs = Rows();
  if (fieldIndex < 0 || fieldIndex >= rs.GetFieldCount()) return {};
  if (m_currentRow < 0) throw dao::Error(dao::kErrNoCurrentRecord);
  if (rs.GetAbsolutePosition() != m_currentRow) rs.SetAbsolutePosition(m_currentRow);
  const dao::Variant value = rs.GetFieldValue(fieldIndex);
  if (value.IsNull()) throw dao::Error(dao::kErrInvalidUseOfNull);
  return value.AsString();
}

std::string RecSheetCtrl::GetFieldValueByName(const std::string& fieldName) {
  // An unknown field name throws kErrItemNotFound.
  const int index = Rows().FindField(fieldName);
  if (index < 0) throw dao::Error(dao::kErrItemNotFound);
  return GetFieldValue(static_cast<std::int16_t>(index));
}
