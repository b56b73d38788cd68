/*
 * An editable QComboBox that shows its own QListView under the edit field instead of a drop-down
 * list. The list and the combo box share one model. Clicks and double clicks on the list choose
 * rows and emit activated, and changes of the current index move the list's highlight. QComboBox
 * lays its line edit over the whole control on many events, so PlaceParts runs after them to put
 * the field in a top strip and the list below it. Typing scrolls the list to the matching item
 * without choosing it.
 */
#include "platform/ui/SimpleComboBox.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "platform/ui/ItemSearch.h"
#include "platform/ui/Notify.h"

namespace ui {

SimpleComboBox::SimpleComboBox(QWidget* parent) : QComboBox(parent), m_list(new QListView(this)) {
  setEditable(true);
  // With NoInsert, pressing Enter does not add the typed text as a new item.
  setInsertPolicy(QComboBox::NoInsert);
  // Because the model is shared, items added through the combo box show in the list without being
  // copied.
  m_list->setModel(model());
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the field
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    setCurrentIndex(index.row());
    // A click emits activated even when the row is already current, unlike the double-click path.
    emit activated(index.row());
  });
  // Mouse events of an item view arrive at its viewport, so the filter is installed there.
  m_list->viewport()->installEventFilter(this);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { FollowCurrent(); });
  // Adding or removing items, or choosing one, lets the combo box lay its
  // field over the whole control again: back on top.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { PlaceParts(); });
  connect(this, &QComboBox::editTextChanged, this, [this] { PlaceParts(); });
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { PlaceParts(); });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { PlaceParts(); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] { PlaceParts(); });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const int match = FindItemPrefix(count(), [this](int i) { return itemText(i); }, -1, text.toStdString());
    // The match is only scrolled to the top; the selection and the text stay as they are. An empty
    // text leaves the list where it was.
    if (match >= 0 && !text.isEmpty()) m_list->scrollTo(model()->index(match, modelColumn()), QAbstractItemView::PositionAtTop);
  });
  PlaceParts();
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid()) {
      if (index.row() != currentIndex()) {
        setCurrentIndex(index.row());
        emit activated(index.row());
      }
      // A double click on an item is consumed after notifying the owner, while one on empty space
      // goes on to the base class.
      NotifyOwner(this, CBN_DBLCLK);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

// The field is the line edit's hint plus 4 for a 2-pixel frame on each side, capped at the
// control's height. A hint of 20 in a 100-pixel control gives 24, leaving 76 for the list.
int SimpleComboBox::EditHeight() const { return std::min(height(), lineEdit()->sizeHint().height() + 4); }

void SimpleComboBox::FollowCurrent() {
  const int row = currentIndex();
  if (row < 0) {
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    // With no current row, the typed text is cleared as well.
    if (lineEdit()) lineEdit()->clear();
    return;
  }
  const QModelIndex index = model()->index(row, modelColumn());
  m_list->setCurrentIndex(index);
  m_list->scrollTo(index);
}

bool SimpleComboBox::event(QEvent* event) {
  // The base class handles the event first, since that is where it moves the field; PlaceParts
  // then puts the field back.
  const bool handled = QComboBox::event(event);
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      // The combo box put its field over the whole control: back on top.
      PlaceParts();
      break;
    default:
      break;
  }
  return handled;
}

void SimpleComboBox::PlaceParts() {
  const int field = EditHeight();
  // The edit is inset by 2 pixels inside the frame that paintEvent draws.
  if (QLineEdit* edit = lineEdit()) edit->setGeometry(2, 2, std::max(0, width() - 4), std::max(0, field - 4));
  m_list->setGeometry(0, field, width(), std::max(0, height() - field));
}

void SimpleComboBox::paintEvent(QPaintEvent*) {
  // Only the field's frame: no drop-down button.
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  // The frame covers only the field's strip, and the list paints itself below it.
  frame.rect = QRect(0, 0, width(), EditHeight());
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}

}  // namespace ui
