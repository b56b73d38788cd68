#pragma once
// A static splitter: a grid of rows x columns panes (up to 16 each) with
// bars the user drags.  All panes of a column share one width and all
// panes of a row one height.  Each pane holds a view (CreateView, attached
// to the context's document) or any widget, such as a nested splitter
// (SetPane).  Rows and columns take their ideal sizes (SetRowInfo,
// SetColumnInfo, or the size given with the pane) when the splitter is
// laid out; the last row and column take what is left.  The current sizes
// are readable at any time (GetRowInfo, GetColumnInfo), so a frame can keep
// them in the profile; OnMoved runs after the user moved a bar.  The frame's
// active view may be chosen by pane (SetActivePane).

#include <functional>
#include <vector>

#include <QSize>
#include <QWidget>

#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"

class QSplitter;

namespace ui {

class View;

class Splitter : public QWidget {
 public:
  explicit Splitter(QWidget* parent = nullptr);

  // Makes the grid; false (nothing made) for a size outside 1..16.
  bool CreateStatic(int rows, int cols, unsigned id = AFX_IDW_PANE_FIRST);
  // A view of class `view` in pane (row, col), attached to the context's
  // document; `initial` gives the ideal width of its column and height of
  // its row.  False when the view cannot be made.
  bool CreateView(int row, int col, const ViewFactory& view, QSize initial, CreateContext* context);
  // Puts `widget` into pane (row, col); the widget there before is
  // deleted.  When that was the frame's active view, a view put in its
  // place becomes the active view (else the frame has none).
  void SetPane(int row, int col, QWidget* widget, QSize initial);
  QWidget* GetPane(int row, int col) const;
  // Makes the view in pane (row, col) its frame's active view; it takes
  // the keyboard focus while the frame is the active child.  False when the
  // pane holds no view in a frame.
  bool SetActivePane(int row, int col);
  // The frame's active view when it is a pane of this splitter (with its
  // row and column), else null.
  View* GetActivePane(int* row = nullptr, int* col = nullptr) const;
  unsigned IdFromRowCol(int row, int col) const { return m_id + static_cast<unsigned>(row * 16 + col); }
  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_cols; }

  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int col, int& current, int& minimum) const;
  void SetColumnInfo(int col, int ideal, int minimum);
  // Lays the panes out at their ideal sizes now.
  void RecalcLayout();

  std::function<void()> OnMoved;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QSplitter* RowSplitter(int row) const;
  void SyncColumns(QSplitter* source);
  void Apply(QSplitter* splitter, const std::vector<int>& ideal, int extent);

  int m_rows = 0, m_cols = 0;
  unsigned m_id = AFX_IDW_PANE_FIRST;
  QSplitter* m_outer = nullptr;            // rows (or the single row's columns)
  std::vector<QSplitter*> m_rowSplitters;  // one per row when there are several columns
  std::vector<std::vector<QWidget*>> m_panes;
  std::vector<int> m_idealRows, m_idealCols, m_minRows, m_minCols;
  bool m_laidOut = false;
  bool m_syncing = false;
};

}  // namespace ui
