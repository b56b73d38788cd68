/*
 * Extends QListWidget with list-box features: a horizontal extent that sets the sideways scroll
 * range, a multi-column wrapping layout on a fixed grid, and tab stops given in dialog units. A
 * nested delegate draws tabbed text at those stops. updateGeometries and resizeEvent call
 * KeepWholeRows, which sizes a bottom viewport margin so that only whole rows show. That margin
 * feeds back into the next calculation through m_rowRemainder.
 */
#include "platform/ui/ListBoxControl.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "platform/ui/DialogBuilder.h"

namespace ui {

namespace {
constexpr int kDefaultColumnCharacters = 16;
}  // namespace

// Paints an item's text with its tabs expanded to the box's stops.
class ListBoxControl::TabDelegate : public QStyledItemDelegate {
 public:
  explicit TabDelegate(ListBoxControl* box) : QStyledItemDelegate(box), m_box(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The item background, selection and focus are drawn by the style with the text removed; the
    // text is then drawn here so tabs land on the box's stops.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    item.text = text;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    QList<QTextOption::Tab> tabs;
    for (int at : m_box->TabPositions(std::max(area.width(), 1) * 4)) tabs << QTextOption::Tab(at, QTextOption::LeftTab);
    layout.setTabs(tabs);
    painter->save();
    painter->setFont(item.font);
    const bool selected = item.state & QStyle::State_Selected;
    // The disabled colour group is used for a disabled item, and highlighted text for a selected
    // one.
    painter->setPen(item.palette.color(item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                       selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(area), text, layout);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int lastTab = static_cast<int>(text.lastIndexOf(QLatin1Char('\t')));
    if (lastTab >= 0) {
      const std::vector<int> stops = m_box->TabPositions(4096);
      const int tabs = static_cast<int>(text.count(QLatin1Char('\t')));
      // Only the text after the last tab is measured and added to that tab's stop. More tabs than
      // stops measures from 0.
      const int from = tabs <= static_cast<int>(stops.size()) ? stops[static_cast<size_t>(tabs - 1)] : 0;
      size.setWidth(from + option.fontMetrics.horizontalAdvance(text.mid(lastTab + 1)) + 8);
    }
    return size;
  }

 private:
  ListBoxControl* m_box;
};

ListBoxControl::ListBoxControl(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The strip under the last whole row looks like the list's empty part.
  setBackgroundRole(QPalette::Base);
}

void ListBoxControl::SetHorizontalExtent(int pixels) {
  // Negative extents are clamped to 0; the new range takes effect through updateGeometries.
  m_extent = std::max(0, pixels);
  updateGeometries();
}

void ListBoxControl::SetMultiColumn(bool on) {
  m_multiColumn = on;
  // Items run down a column and wrap into the next one.
  setFlow(QListView::TopToBottom);
  setWrapping(on);
  setResizeMode(on ? QListView::Adjust : QListView::Fixed);
  setUniformItemSizes(on);
  // A multi-column box scrolls sideways, so the vertical bar is hidden.
  if (on) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UpdateGrid();
}

void ListBoxControl::SetColumnWidth(int pixels) {
  m_columnWidth = std::max(0, pixels);
  UpdateGrid();
}

int ListBoxControl::GetColumnWidth() const {
  // Without a set width, a column is sixteen average character widths of the current font.
  return m_columnWidth > 0 ? m_columnWidth : kDefaultColumnCharacters * fontMetrics().averageCharWidth();
}

void ListBoxControl::UpdateGrid() {
  // An empty grid size turns the grid off when the box has one column.
  setGridSize(m_multiColumn ? QSize(GetColumnWidth(), fontMetrics().height() + 2) : QSize());
}

void ListBoxControl::SetUseTabStops(bool on) {
  m_useTabStops = on;
  // The new delegate is parented to the box; tab expansion only happens with TabDelegate
  // installed.
  setItemDelegate(on ? new TabDelegate(this) : new QStyledItemDelegate(this));
}

bool ListBoxControl::SetTabStops(const std::vector<int>& dialogUnits) {
  // Stops are refused unless tab stops were turned on, so this returns false for such a box.
  if (!m_useTabStops) return false;
  m_tabStops = dialogUnits;
  viewport()->update();
  return true;
}

std::vector<int> ListBoxControl::TabPositions(int width) const {
  const DialogUnits units(font());
  // With no stops set, the default stop is used, converted through the box's own font.
  return TabStopPositions(m_tabStops.empty() ? std::vector<int>{kDefaultTabStop} : m_tabStops, units, width);
}

void ListBoxControl::KeepWholeRows() {
  // The row height is that of the first row plus spacing above and below. Multi-column and empty
  // boxes get 0, which removes the margin.
  const int row = !m_multiColumn && count() > 0 ? sizeHintForRow(0) + 2 * spacing() : 0;
  // The old margin is added back to get the full height available before trimming.
  const int height = viewport()->height() + m_rowRemainder;
  // For example, with 20-pixel rows and 107 pixels available, the remainder is 7, so a 7-pixel
  // bottom margin leaves 100 pixels, exactly 5 rows.
  const int remainder = row > 0 && height > row ? height % row : 0;
  // An unchanged remainder returns early; this matters because setViewportMargins triggers another
  // geometry update that would call this again.
  if (remainder == m_rowRemainder) return;
  m_rowRemainder = remainder;
  setViewportMargins(0, 0, 0, remainder);
}

void ListBoxControl::updateGeometries() {
  // The margin is set before the base calculation so the scroll bars are computed for the trimmed
  // viewport.
  KeepWholeRows();
  QListWidget::updateGeometries();
  if (m_multiColumn) return;
  // Sideways scrolling follows the extent, not the items' widths.
  QScrollBar* bar = horizontalScrollBar();
  // With a 500-pixel extent and a 300-pixel viewport, the bar runs from 0 to 200; an extent no
  // wider than the viewport gives no sideways scrolling.
  bar->setRange(0, std::max(0, m_extent - viewport()->width()));
  bar->setPageStep(std::max(1, viewport()->width()));
}

void ListBoxControl::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  KeepWholeRows();
}

void ListBoxControl::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  // Row height and average character width follow the font, so the grid is recomputed when the
  // font changes.
  if (event->type() == QEvent::FontChange) UpdateGrid();
}

}  // namespace ui
