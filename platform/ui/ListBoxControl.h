#pragma once
// The window of a list box (the dialog builder makes one for every list
// box of a template; ListBox works on it).  Beyond a QListWidget it has:
//
// Horizontal extent.  The width, in pixels, over which the items may be
// scrolled sideways (SetHorizontalExtent): while the list is narrower than
// the extent it scrolls by the difference; items wider than the extent
// are cut at it.  0 (the default): no sideways scrolling.
//
// Several columns.  A multi-column list box fills its items top to bottom
// in columns of one width (SetColumnWidth; by default 16 average
// characters of its font) and scrolls sideways from column to column.
//
// Whole rows.  A one-column list box shows only whole rows: the part of
// its height below the last whole row stays empty (it scrolls by rows, so
// the last item, scrolled to, shows whole too).
//
// Tab stops.  A list box that uses tab stops expands the tabs of its item
// texts to its stops, in dialog units of its font: none set, every 32
// units; one, every that many units; several, at those positions.

#include <vector>

#include <QListWidget>

namespace ui {

class ListBoxControl : public QListWidget {
 public:
  explicit ListBoxControl(QWidget* parent = nullptr);

  void SetHorizontalExtent(int pixels);
  int GetHorizontalExtent() const { return m_extent; }

  void SetMultiColumn(bool on);
  bool IsMultiColumn() const { return m_multiColumn; }
  void SetColumnWidth(int pixels);
  int GetColumnWidth() const;

  void SetUseTabStops(bool on);
  bool UsesTabStops() const { return m_useTabStops; }
  // Dialog units (see above); false when the box does not use tab stops.
  bool SetTabStops(const std::vector<int>& dialogUnits);
  // The tab positions in pixels from the text's left edge, up to `width`.
  std::vector<int> TabPositions(int width) const;

 protected:
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class TabDelegate;
  void UpdateGrid();
  // The empty strip under the last whole row (see above).
  void KeepWholeRows();

  int m_extent = 0;
  bool m_multiColumn = false;
  int m_columnWidth = 0;  // 0: the default
  int m_rowRemainder = 0;  // the height of the strip under the last whole row
  bool m_useTabStops = false;
  std::vector<int> m_tabStops;  // dialog units
};

}  // namespace ui
