/*
 * Builds the static splitter out of QSplitters. One outer splitter holds the rows, or the columns
 * when there is a single row. With several rows and columns, each row gets its own horizontal
 * splitter, and their bars are kept in step so the columns line up. m_panes mirrors the grid so
 * panes can be found and replaced by row and column. The setters only store ideal sizes;
 * RecalcLayout applies them at the first show or visible resize after a change, as flagged by
 * m_laidOut.
 */
#include "platform/ui/Splitter.h"

#include <numeric>

#include <QSplitter>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

namespace ui {

Splitter::Splitter(QWidget* parent) : QWidget(parent) {}

bool Splitter::CreateStatic(int rows, int cols, unsigned id) {
  // A second call on an already built splitter also fails, because m_outer is set.
  if (rows < 1 || rows > 16 || cols < 1 || cols > 16 || m_outer) return false;
  m_rows = rows;
  m_cols = cols;
  m_id = id;
  m_panes.assign(static_cast<size_t>(rows), std::vector<QWidget*>(static_cast<size_t>(cols), nullptr));
  m_idealRows.assign(static_cast<size_t>(rows), 0);
  m_idealCols.assign(static_cast<size_t>(cols), 0);
  m_minRows.assign(static_cast<size_t>(rows), 0);
  m_minCols.assign(static_cast<size_t>(cols), 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // With one row the outer splitter is horizontal and holds the columns directly; with several
  // rows it is vertical and holds the rows.
  m_outer = new QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal, this);
  m_outer->setChildrenCollapsible(false);
  layout->addWidget(m_outer);
  // Only a grid with several rows and several columns needs per-row splitters. Otherwise
  // RowSplitter returns the outer splitter for every row.
  if (rows > 1 && cols > 1) {
    for (int r = 0; r < rows; ++r) {
      auto* row = new QSplitter(Qt::Horizontal, m_outer);
      row->setChildrenCollapsible(false);
      m_rowSplitters.push_back(row);
      connect(row, &QSplitter::splitterMoved, this, [this, row] {
        // Dragging a bar in one row copies that row's sizes to every other row.
        SyncColumns(row);
        if (OnMoved) OnMoved();
      });
    }
  }
  connect(m_outer, &QSplitter::splitterMoved, this, [this] {
    if (OnMoved) OnMoved();
  });
  // Placeholders keep every pane's place until it is filled.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      QSplitter* host = RowSplitter(r);
      auto* empty = new QWidget(host);
      host->addWidget(empty);
      m_panes[static_cast<size_t>(r)][static_cast<size_t>(c)] = empty;
    }
  return true;
}

QSplitter* Splitter::RowSplitter(int row) const {
  // With no per-row splitters every row shares m_outer. The row is not range-checked here.
  return m_rowSplitters.empty() ? m_outer : m_rowSplitters[static_cast<size_t>(row)];
}

void Splitter::SetPane(int row, int col, QWidget* widget, QSize initial) {
  if (!m_outer || row < 0 || row >= m_rows || col < 0 || col >= m_cols || !widget) return;
  QSplitter* host = RowSplitter(row);
  // This is the index within the host. It is the row only for a single column of several rows: a
  // 3x1 grid uses the row, while 1x3 and 2x2 grids use the column.
  const int index = m_rows > 1 && m_cols == 1 ? row : col;
  QWidget* old = m_panes[static_cast<size_t>(row)][static_cast<size_t>(col)];
  ChildFrame* frame = FrameOf(this);
  // Whether the old pane was active must be read before it is deleted.
  const bool wasActive = frame && old && frame->GetActiveView() == old;
  host->replaceWidget(index, widget);
  // The old pane leaves the splitter and is deleted, whether it is a placeholder or a widget put
  // there earlier.
  delete old;
  // A widget with no control id is named after its pane id. For example, pane (1, 2) gets the
  // first id + 18.
  if (!GetDlgCtrlID(widget)) widget->setObjectName(QString::fromStdString(ControlName(IdFromRowCol(row, col))));
  m_panes[static_cast<size_t>(row)][static_cast<size_t>(col)] = widget;
  if (initial.width() > 0) m_idealCols[static_cast<size_t>(col)] = initial.width();
  if (initial.height() > 0) m_idealRows[static_cast<size_t>(row)] = initial.height();
  // The new ideal sizes wait for the next show or visible resize.
  m_laidOut = false;
  // The frame's active view is restored only when the old pane was active and the new widget is a
  // view.
  if (auto* view = dynamic_cast<View*>(widget); wasActive && view) frame->SetActiveView(view);
}

bool Splitter::SetActivePane(int row, int col) {
  auto* view = dynamic_cast<View*>(GetPane(row, col));
  ChildFrame* frame = view ? view->GetParentFrame() : nullptr;
  if (!frame) return false;
  frame->SetActiveView(view);
  Application* app = Application::Instance();
  // Focus moves only when this frame is the main frame's active MDI child, so activating a pane in
  // a background frame leaves the focus where it is.
  if (MainFrame* main = app ? app->GetMainFrame() : nullptr; main && main->MDIGetActive() == frame)
    view->setFocus(Qt::OtherFocusReason);
  return true;
}

View* Splitter::GetActivePane(int* row, int* col) const {
  ChildFrame* frame = FrameOf(this);
  View* active = frame ? frame->GetActiveView() : nullptr;
  // Gives null when there is no frame, no active view, or when the active view is not one of these
  // panes.
  for (int r = 0; active && r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c)
      if (m_panes[static_cast<size_t>(r)][static_cast<size_t>(c)] == active) {
        if (row) *row = r;
        if (col) *col = c;
        return active;
      }
  return nullptr;
}

bool Splitter::CreateView(int row, int col, const ViewFactory& view, QSize initial, CreateContext* context) {
  if (!m_outer || row < 0 || row >= m_rows || col < 0 || col >= m_cols) return false;
  View* v = view ? view() : nullptr;
  if (!v) return false;
  v->setParent(this);
  // A view that fails OnCreate is deleted, and the pane keeps what it held.
  if (!v->OnCreate()) {
    delete v;
    return false;
  }
  v->setObjectName(QString::fromStdString(ControlName(IdFromRowCol(row, col))));
  SetPane(row, col, v, initial);
  // The view is attached to the document only after it sits in its pane.
  if (context && context->currentDoc) context->currentDoc->AddView(v);
  return true;
}

QWidget* Splitter::GetPane(int row, int col) const {
  if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return nullptr;
  return m_panes[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void Splitter::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (row < 0 || row >= m_rows) return;
  minimum = m_minRows[static_cast<size_t>(row)];
  // With a single row the outer splitter holds columns, not rows, so the row's height is the whole
  // control's.
  if (m_rows == 1) {
    current = height();
    return;
  }
  const QList<int> sizes = m_outer->sizes();
  current = row < sizes.size() ? sizes[row] : 0;
}

void Splitter::GetColumnInfo(int col, int& current, int& minimum) const {
  current = minimum = 0;
  if (col < 0 || col >= m_cols) return;
  minimum = m_minCols[static_cast<size_t>(col)];
  if (m_cols == 1) {
    current = width();
    return;
  }
  // Row 0 stands for every row, since the row splitters are kept in step.
  const QList<int> sizes = RowSplitter(0)->sizes();
  current = col < sizes.size() ? sizes[col] : 0;
}

void Splitter::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= m_rows) return;
  m_idealRows[static_cast<size_t>(row)] = ideal;
  m_minRows[static_cast<size_t>(row)] = minimum;
  m_laidOut = false;
}

void Splitter::SetColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= m_cols) return;
  m_idealCols[static_cast<size_t>(col)] = ideal;
  m_minCols[static_cast<size_t>(col)] = minimum;
  m_laidOut = false;
}

void Splitter::Apply(QSplitter* splitter, const std::vector<int>& ideal, int extent) {
  // Every pane takes its ideal size; the last one what is left.
  const int bars = splitter->handleWidth() * static_cast<int>(ideal.size() - 1);
  QList<int> sizes;
  int used = 0;
  for (size_t i = 0; i + 1 < ideal.size(); ++i) {
    sizes << ideal[i];
    used += ideal[i];
  }
  sizes << std::max(0, extent - bars - used);
  splitter->setSizes(sizes);
}

void Splitter::RecalcLayout() {
  if (!m_outer) return;
  if (m_rows > 1) Apply(m_outer, m_idealRows, m_outer->height());
  if (m_cols > 1)
    for (int r = 0; r < m_rows; ++r) Apply(RowSplitter(r), m_idealCols, m_outer->width());
  m_laidOut = true;
}

void Splitter::SyncColumns(QSplitter* source) {
  // m_syncing stops re-entry in case copying sizes leads back here.
  if (m_syncing) return;
  m_syncing = true;
  for (QSplitter* row : m_rowSplitters)
    if (row != source) row->setSizes(source->sizes());
  m_syncing = false;
}

void Splitter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Layout waits until the control is visible, so the ideal sizes are applied against real
  // extents. Once laid out, later resizes leave the user's bar positions alone.
  if (!m_laidOut && isVisible()) RecalcLayout();
}

void Splitter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first show applies any ideal sizes still pending.
  if (!m_laidOut) RecalcLayout();
}

}  // namespace ui
