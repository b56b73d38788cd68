/*
 * Implements the list control as one QStandardItemModel shown by two inner views in a stacked
 * layout: a QTreeView for the report view and a QListView for the icon, small-icon and list views.
 * The views share one selection model and one label-edit delegate, so switching views keeps the
 * selection, the current item and any editing. While cells are drawn, Model asks the owner for
 * callback images and custom colours. Selected, focused and checked states are compared with
 * m_states, a per-row snapshot, and Reconcile sends LVN_ITEMCHANGED for each difference; m_quiet
 * holds back these notifications and the owner queries during bulk changes. Clicks and keys on the
 * inner views come back through Forwarding to SendRelease, SendDoubleClick and SendKey, which
 * notify the owner and use QPointer to stop if the control was deleted.
 */
#include "platform/ui/ListCtrl.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include "platform/ui/ImageList.h"
#include "platform/ui/LabelEditDelegate.h"

namespace ui {

namespace {
// kDataRole holds the item's data word as qintptr, kImageRole the image index (-1 none, or
// I_IMAGECALLBACK), and kFormatRole, kept on header items, the column format that SetItemText
// turns into a cell alignment.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kFormatRole = Qt::UserRole + 2;

// Any format other than right or centre, unknown values included, aligns left; text is always
// centred vertically.
Qt::Alignment AlignmentOf(int format) {
  switch (format) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
}  // namespace

// The items, with the images and colours asked from the owner when drawn.
class ListCtrl::Model : public QStandardItemModel {
 public:
  explicit Model(ListCtrl* owner) : QStandardItemModel(owner), m_owner(owner) {}

  // Only when the stored image index equals I_IMAGECALLBACK is the owner asked for the icon;
  // otherwise the stored icon is used. Foreground and background are asked separately, so each
  // drawn cell can send NM_CUSTOMDRAW twice. An invalid answer falls through to the item's own
  // data.
  QVariant data(const QModelIndex& index, int role) const override {
    switch (role) {
      case Qt::DecorationRole:
        if (QStandardItemModel::data(index, kImageRole).toInt() == I_IMAGECALLBACK)
          return m_owner->CallbackIcon(index.row(), index.column());
        break;
      case Qt::ForegroundRole:
      case Qt::BackgroundRole:
        if (QVariant colour = m_owner->CustomColor(index.row(), index.column(), role == Qt::BackgroundRole);
            colour.isValid())
          return colour;
        break;
      default:
        break;
    }
    return QStandardItemModel::data(index, role);
  }

 private:
  ListCtrl* m_owner;
};

// An inner view that hands its clicks and keys to the list control.
template <class Base>
class ListCtrl::Forwarding : public Base {
 public:
  explicit Forwarding(ListCtrl* owner) : Base(owner), m_owner(owner) {}
  using Base::initViewItemOption;

 protected:
  // The base handler runs inside SendRelease, which checks that the control still exists before it
  // sends any click notification.
  void mouseReleaseEvent(QMouseEvent* e) override { m_owner->SendRelease(e, this, [&] { Base::mouseReleaseEvent(e); }); }
  // The base handler runs first. SendDoubleClick then sets m_afterDoubleClick so that the release
  // that follows is not also reported as a click.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Base::mouseDoubleClickEvent(e);
    m_owner->SendDoubleClick(e, this);
  }
  // The owner sees LVN_KEYDOWN before the view acts; the view only handles the key if the control
  // survived that notification.
  void keyPressEvent(QKeyEvent* e) override {
    if (m_owner->SendKey(e)) Base::keyPressEvent(e);
  }

 private:
  ListCtrl* m_owner;
};

// The report view: rows and columns with a header.
class ListCtrl::ReportView : public Forwarding<QTreeView> {
 public:
  // Set up as a flat table: no expanders, selection by whole rows, and no editing until
  // SetEditLabels changes the triggers.
  explicit ReportView(ListCtrl* owner) : Forwarding<QTreeView>(owner) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
  }
  bool gridLines = false;

 protected:
  // Grid lines are drawn over the finished row in the palette's Mid colour; the painter state is
  // restored so later rows are unaffected.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QTreeView::drawRow(painter, option, index);
    if (!gridLines) return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    // The line between two rows is the top of the lower one: at the bottom
    // it would cover the underscores of a row's text, which reach the last
    // pixel of a row as tall as the font.
    if (index.row() > 0) painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    // The last row also draws its bottom edge because no lower row draws one. With 3 rows, row 2
    // draws both its top and its bottom.
    if (index.row() + 1 == model()->rowCount(index.parent()))
      painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // Draws a vertical line on the last pixel of each column. A column at viewport x 0 that is 100
    // wide gets its line at x 99.
    for (int c = 0; c < header()->count(); ++c) {
      const int x = columnViewportPosition(c) + columnWidth(c) - 1;
      painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
    }
    painter->restore();
  }
};

// The icon, small-icon and list views.
class ListCtrl::IconView : public Forwarding<QListView> {
 public:
  // Adjust lays the items out again when the view is resized; Static keeps items from being
  // dragged to new places.
  explicit IconView(ListCtrl* owner) : Forwarding<QListView>(owner) {
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
};

ListCtrl::ListCtrl(QWidget* parent)
    : QWidget(parent), m_model(new Model(this)), m_report(new ReportView(this)),
      m_icons(new IconView(this)), m_stack(new QStackedLayout(this)) {
  m_report->setModel(m_model);
  m_icons->setModel(m_model);
  // Sharing the report view's selection model lets StateOf and GetSelectedItems read m_report's
  // selection whichever view is shown.
  m_icons->setSelectionModel(m_report->selectionModel());
  // For the label-edit notifications, the delegate reports the edited cell's row as the
  // notification index.
  m_delegate = new LabelEditDelegate(this, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT,
                                     [](NotifyInfo& info, const QModelIndex& index) { info.index = index.row(); });
  m_report->setItemDelegate(m_delegate);
  m_icons->setItemDelegate(m_delegate);
  m_stack->setContentsMargins(0, 0, 0, 0);
  m_stack->addWidget(m_icons);
  m_stack->addWidget(m_report);
  // Sets icon mode and makes m_icons current; m_view must be set before any item exists, because
  // image choice depends on it.
  SetView(LVS_ICON);

  auto* selection = m_report->selectionModel();
  // With no arguments, Reconcile compares every row with its snapshot.
  connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { Reconcile(); });
  connect(selection, &QItemSelectionModel::currentChanged, this, [this] { Reconcile(); });
  // A cell's data changes at most its own row's check state: only that row
  // is compared, so that filling a long list stays linear.
  connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (item != nullptr) Reconcile(item->row(), item->row());
  });
  // New rows enter the snapshot with their current state, so an insertion alone never produces
  // LVN_ITEMCHANGED, and m_states stays index-aligned with the rows.
  connect(m_model, &QStandardItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    for (int r = first; r <= last; ++r) m_states.insert(m_states.begin() + r, StateOf(r));
  });
  // Erases the same range so that the later rows keep their snapshot entries.
  connect(m_model, &QStandardItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
    m_states.erase(m_states.begin() + first, m_states.begin() + last + 1);
  });

  QHeaderView* header = m_report->header();
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    NotifyInfo info;
    info.code = LVN_COLUMNCLICK;
    info.subItem = column;
    NotifyOwner(this, info);
  });
  // sectionResized fires on every step of a drag, so this only records the column; eventFilter
  // sends HDN_ENDTRACK when the mouse button is released.
  connect(header, &QHeaderView::sectionResized, this, [this](int column) {
    m_resizing = true;
    m_resizedColumn = column;
  });
  header->viewport()->installEventFilter(this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)})
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
      // While the slider is held, value changes are not reported; sliderReleased sends one
      // LVN_ENDSCROLL at the end. Wheel or arrow scrolling notifies on each value change.
      connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (!bar->isSliderDown()) NotifyOwner(this, LVN_ENDSCROLL);
      });
      connect(bar, &QScrollBar::sliderReleased, this, [this] { NotifyOwner(this, LVN_ENDSCROLL); });
    }
}

// m_quiet and the disconnects keep signals emitted while the children and the model are torn down
// from reaching Reconcile or the owner queries.
ListCtrl::~ListCtrl() {
  m_quiet = true;
  disconnect(m_report->selectionModel(), nullptr, this, nullptr);
  disconnect(m_model, nullptr, this, nullptr);
}

// Reports only a release that follows a resize, and clears the flag so that the next plain header
// click sends nothing. The event is passed on, not consumed.
bool ListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_report->header()->viewport() && event->type() == QEvent::MouseButtonRelease && m_resizing) {
    m_resizing = false;
    NotifyInfo info;
    info.code = HDN_ENDTRACK;
    info.subItem = m_resizedColumn;
    NotifyOwner(this, info);
  }
  return QWidget::eventFilter(watched, event);
}

QAbstractItemView* ListCtrl::Current() const {
  return m_view == LVS_REPORT ? static_cast<QAbstractItemView*>(m_report) : static_cast<QAbstractItemView*>(m_icons);
}

// Cells of rows or columns added without items are created on demand, even from const getters.
// Out-of-range indices give null, which makes every caller fail.
QStandardItem* ListCtrl::Item(int index, int column) const {
  if (index < 0 || index >= m_model->rowCount() || column < 0) return nullptr;
  if (column >= m_model->columnCount()) return nullptr;
  QStandardItem* item = m_model->item(index, column);
  if (!item) {
    item = new QStandardItem;
    item->setEditable(false);
    m_model->setItem(index, column, item);
  }
  return item;
}

// An unknown view falls back to LVS_ICON. Small icons flow left to right and wrap into rows; the
// list view flows top to bottom and wraps into columns.
void ListCtrl::SetView(int view) {
  m_view = view;
  switch (view) {
    case LVS_REPORT:
      m_stack->setCurrentWidget(m_report);
      break;
    case LVS_SMALLICON:
      m_icons->setViewMode(QListView::ListMode);
      m_icons->setFlow(QListView::LeftToRight);
      m_icons->setWrapping(true);
      m_stack->setCurrentWidget(m_icons);
      break;
    case LVS_LIST:
      m_icons->setViewMode(QListView::ListMode);
      m_icons->setFlow(QListView::TopToBottom);
      m_icons->setWrapping(true);
      m_stack->setCurrentWidget(m_icons);
      break;
    default:
      m_view = LVS_ICON;
      m_icons->setViewMode(QListView::IconMode);
      m_icons->setFlow(QListView::LeftToRight);
      m_icons->setWrapping(true);
      m_stack->setCurrentWidget(m_icons);
      break;
  }
  RefreshIcons();
}

// Grid lines only repaint. Check boxes are added or removed only when that bit changes. This is
// done quietly and then becomes the new baseline, so toggling check boxes sends no
// LVN_ITEMCHANGED.
void ListCtrl::SetExtendedStyle(unsigned style) {
  const bool checks = style & LVS_EX_CHECKBOXES;
  const bool hadChecks = m_extended & LVS_EX_CHECKBOXES;
  m_extended = style;
  m_report->gridLines = style & LVS_EX_GRIDLINES;
  m_report->viewport()->update();
  if (checks != hadChecks) {
    m_quiet = true;
    for (int r = 0; r < m_model->rowCount(); ++r) {
      QStandardItem* item = Item(r);
      item->setCheckable(checks);
      if (checks) item->setCheckState(Qt::Unchecked);
      else item->setData(QVariant(), Qt::CheckStateRole);
    }
    m_quiet = false;
    SnapshotStates();
  }
}

void ListCtrl::SetSingleSelection(bool single) {
  const auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
  m_report->setSelectionMode(mode);
  m_icons->setSelectionMode(mode);
}

// Existing rows change here; rows inserted later take m_editLabels in InsertItem. Editing starts
// with a click on an already selected item or with the platform's edit key.
void ListCtrl::SetEditLabels(bool on) {
  m_editLabels = on;
  for (int r = 0; r < m_model->rowCount(); ++r) Item(r)->setEditable(on);
  const auto triggers = on ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                           : QAbstractItemView::NoEditTriggers;
  m_report->setEditTriggers(triggers);
  m_icons->setEditTriggers(triggers);
}

// Any value other than LVSIL_NORMAL sets the small image list.
void ListCtrl::SetImageList(ImageList* images, int which) {
  (which == LVSIL_NORMAL ? m_normal : m_small) = images;
  RefreshIcons();
}

// The icon view uses the normal list, all other views the small one; the report view prefers the
// small list's size. When the chosen list is missing, the icon sizes stay as they were. Negative
// indices, I_IMAGECALLBACK among them, get no stored icon. Only column 0 is refreshed here.
void ListCtrl::RefreshIcons() {
  ImageList* images = m_view == LVS_ICON ? m_normal : m_small;
  if (images) {
    m_report->setIconSize(m_small ? m_small->GetImageSize() : images->GetImageSize());
    m_icons->setIconSize(images->GetImageSize());
  }
  for (int r = 0; r < m_model->rowCount(); ++r) {
    QStandardItem* item = Item(r);
    const int image = item->data(kImageRole).isValid() ? item->data(kImageRole).toInt() : -1;
    item->setIcon(images && image >= 0 ? images->GetIcon(image) : QIcon());
  }
}

QHeaderView* ListCtrl::GetHeaderCtrl() const { return m_report->header(); }

// Returns an empty icon while quiet or without an image list. Otherwise it returns the icon at the
// index the owner writes into info.image.
QIcon ListCtrl::CallbackIcon(int row, int column) const {
  ImageList* images = m_view == LVS_ICON ? m_normal : m_small;
  if (m_quiet || !images) return {};
  NotifyInfo info;
  info.code = LVN_GETDISPINFO;
  info.index = row;
  info.subItem = column;
  NotifyOwner(const_cast<ListCtrl*>(this), info);
  return images->GetIcon(info.image);
}

// The colour word holds red in its low byte, green in the next and blue in the third: 0x00FF00
// gives green 255 with red and blue 0. CLR_DEFAULT keeps the view's own colour.
QVariant ListCtrl::CustomColor(int row, int column, bool background) const {
  if (m_quiet) return {};
  NotifyInfo info;
  info.code = NM_CUSTOMDRAW;
  info.index = row;
  info.subItem = column;
  NotifyOwner(const_cast<ListCtrl*>(this), info);
  const std::uint32_t c = background ? info.backColor : info.textColor;
  if (c == CLR_DEFAULT) return {};
  return QBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

// Out-of-range positions are clamped: column 7 with 3 columns appends at 3, and -1 inserts at 0. A
// negative width keeps the header's default width.
int ListCtrl::InsertColumn(int column, const std::string& heading, int format, int width) {
  column = std::clamp(column, 0, m_model->columnCount());
  m_model->insertColumn(column);
  auto* header = new QStandardItem(QString::fromStdString(heading));
  header->setData(format, kFormatRole);
  header->setTextAlignment(AlignmentOf(format));
  m_model->setHorizontalHeaderItem(column, header);
  if (width >= 0) m_report->setColumnWidth(column, width);
  return column;
}

bool ListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= m_model->columnCount()) return false;
  return m_model->removeColumn(column);
}

int ListCtrl::GetColumnCount() const { return m_model->columnCount(); }

// LVSCW_AUTOSIZE fits the contents. LVSCW_AUTOSIZE_USEHEADER takes the wider of contents and
// heading: contents 60 and heading 80 give 80.
bool ListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= m_model->columnCount()) return false;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    m_report->resizeColumnToContents(column);
    if (width == LVSCW_AUTOSIZE_USEHEADER)
      m_report->setColumnWidth(column, std::max(m_report->columnWidth(column),
                                                m_report->header()->sectionSizeHint(column)));
  } else {
    m_report->setColumnWidth(column, width);
  }
  return true;
}

int ListCtrl::GetColumnWidth(int column) const { return m_report->columnWidth(column); }

// Each wanted column is moved into its place in turn, and places already filled are not disturbed
// by later moves. For {2,0,1}, column 2 goes to place 0, then column 0 goes to place 1.
bool ListCtrl::SetColumnOrder(const std::vector<int>& order) {
  QHeaderView* header = m_report->header();
  if (static_cast<int>(order.size()) != header->count()) return false;
  for (int place = 0; place < static_cast<int>(order.size()); ++place)
    header->moveSection(header->visualIndex(order[static_cast<size_t>(place)]), place);
  return true;
}

std::vector<int> ListCtrl::GetColumnOrder() const {
  std::vector<int> order;
  QHeaderView* header = m_report->header();
  for (int place = 0; place < header->count(); ++place) order.push_back(header->logicalIndex(place));
  return order;
}

// Gives an empty model one column so the row has a cell. The index is clamped, so -1 inserts at
// the top and a too-large index appends. The snapshot entry is added by rowsInserted; SetItemImage
// sets the icon for the current view.
int ListCtrl::InsertItem(int index, const std::string& text, int image) {
  if (m_model->columnCount() == 0) m_model->setColumnCount(1);
  index = std::clamp(index, 0, m_model->rowCount());
  auto* item = new QStandardItem(QString::fromStdString(text));
  item->setEditable(m_editLabels);
  item->setData(image, kImageRole);
  if (m_extended & LVS_EX_CHECKBOXES) {
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
  }
  m_model->insertRow(index, QList<QStandardItem*>{item});
  SetItemImage(index, image);
  return index;
}

// The owner is told before the row goes, so it can still read the item's data; rowsRemoved then
// drops the snapshot entry.
bool ListCtrl::DeleteItem(int index) {
  if (index < 0 || index >= m_model->rowCount()) return false;
  NotifyInfo info;
  info.code = LVN_DELETEITEM;
  info.index = index;
  NotifyOwner(this, info);
  m_model->removeRow(index);
  return true;
}

// Sends one LVN_DELETEITEM per row, in order, before all rows are removed in one call.
bool ListCtrl::DeleteAllItems() {
  for (int r = 0; r < m_model->rowCount(); ++r) {
    NotifyInfo info;
    info.code = LVN_DELETEITEM;
    info.index = r;
    NotifyOwner(this, info);
  }
  m_model->removeRows(0, m_model->rowCount());
  return true;
}

int ListCtrl::GetItemCount() const { return m_model->rowCount(); }

// The cell takes the alignment of its column's format; a sub-item beyond the last column fails.
bool ListCtrl::SetItemText(int index, int subItem, const std::string& text) {
  QStandardItem* item = Item(index, subItem);
  if (!item) return false;
  item->setText(QString::fromStdString(text));
  if (QStandardItem* header = m_model->horizontalHeaderItem(subItem))
    item->setTextAlignment(AlignmentOf(header->data(kFormatRole).toInt()));
  return true;
}

std::string ListCtrl::GetItemText(int index, int subItem) const {
  QStandardItem* item = Item(index, subItem);
  return item ? item->text().toStdString() : std::string();
}

// The data word lives on column 0; SortItems compares these values.
bool ListCtrl::SetItemData(int index, std::intptr_t data) {
  QStandardItem* item = Item(index);
  if (!item) return false;
  item->setData(QVariant::fromValue<qintptr>(data), kDataRole);
  return true;
}

std::intptr_t ListCtrl::GetItemData(int index) const {
  QStandardItem* item = Item(index);
  return item ? item->data(kDataRole).value<qintptr>() : 0;
}

// A non-negative index sets the icon at once. I_IMAGECALLBACK is only stored and is resolved when
// the item is drawn.
bool ListCtrl::SetItemImage(int index, int image) {
  QStandardItem* item = Item(index);
  if (!item) return false;
  item->setData(image, kImageRole);
  ImageList* images = m_view == LVS_ICON ? m_normal : m_small;
  item->setIcon(images && image >= 0 ? images->GetIcon(image) : QIcon());
  return true;
}

bool ListCtrl::SetSubItemImage(int index, int subItem, int image) {
  if (subItem == 0) return SetItemImage(index, image);
  QStandardItem* item = Item(index, subItem);
  if (!item) return false;
  item->setData(image, kImageRole);
  ImageList* images = m_view == LVS_ICON ? m_normal : m_small;
  item->setIcon(images && image >= 0 ? images->GetIcon(image) : QIcon());
  return true;
}

int ListCtrl::GetItemImage(int index) const {
  QStandardItem* item = Item(index);
  return item && item->data(kImageRole).isValid() ? item->data(kImageRole).toInt() : -1;
}

// Combines bits read from the shared selection model with, under check boxes, exactly one of
// kStateChecked and kStateUnchecked. A selected, focused and checked row gives 0x2 | 0x1 | 0x2000
// = 0x2003.
unsigned ListCtrl::StateOf(int row) const {
  unsigned state = 0;
  const QModelIndex index = m_model->index(row, 0);
  if (m_report->selectionModel()->isSelected(index)) state |= LVIS_SELECTED;
  if (m_report->selectionModel()->currentIndex().row() == row) state |= LVIS_FOCUSED;
  if (m_extended & LVS_EX_CHECKBOXES)
    state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? kStateChecked : kStateUnchecked;
  return state;
}

// Sets a new baseline without notifying, so only later changes are reported.
void ListCtrl::SnapshotStates() {
  m_states.clear();
  for (int r = 0; r < m_model->rowCount(); ++r) m_states.push_back(StateOf(r));
}

// Bounded by both the row count and the snapshot size. The snapshot is updated before notifying,
// so a nested Reconcile from the owner's handler does not report the same change again. If the
// handler deletes the control, the loop stops.
void ListCtrl::Reconcile(int first, int last) {
  if (m_quiet) return;
  for (int r = std::max(first, 0); r <= last && r < m_model->rowCount() && r < static_cast<int>(m_states.size()); ++r) {
    const unsigned now = StateOf(r);
    const unsigned before = m_states[static_cast<size_t>(r)];
    if (now == before) continue;
    m_states[static_cast<size_t>(r)] = now;
    NotifyInfo info;
    info.code = LVN_ITEMCHANGED;
    info.index = r;
    info.oldState = before;
    info.newState = now;
    QPointer<ListCtrl> alive(this);
    NotifyOwner(this, info);
    if (!alive) return;
  }
}

// A negative index covers every row; on an empty list that does nothing and still returns true.
// Focus can only be set here, never cleared. Any state-image value other than kStateChecked
// unchecks. Each selection or check change reaches Reconcile through the model's signals.
bool ListCtrl::SetItemState(int index, unsigned state, unsigned mask) {
  if (index >= m_model->rowCount()) return false;
  const int first = index < 0 ? 0 : index;
  const int last = index < 0 ? m_model->rowCount() - 1 : index;
  QItemSelectionModel* selection = m_report->selectionModel();
  for (int r = first; r <= last; ++r) {
    const QModelIndex i = m_model->index(r, 0);
    if (mask & LVIS_SELECTED)
      selection->select(i, (state & LVIS_SELECTED ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                               QItemSelectionModel::Rows);
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
      selection->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    if ((mask & LVIS_STATEIMAGEMASK) && (m_extended & LVS_EX_CHECKBOXES))
      Item(r)->setCheckState((state & LVIS_STATEIMAGEMASK) == kStateChecked ? Qt::Checked : Qt::Unchecked);
  }
  return true;
}

unsigned ListCtrl::GetItemState(int index, unsigned mask) const {
  if (index < 0 || index >= m_model->rowCount()) return 0;
  return StateOf(index) & mask;
}

// Without check boxes the state bits are 0, so the result is false.
bool ListCtrl::GetCheck(int index) const { return GetItemState(index, LVIS_STATEIMAGEMASK) == kStateChecked; }

bool ListCtrl::SetCheck(int index, bool check) {
  if (!(m_extended & LVS_EX_CHECKBOXES)) return false;
  return SetItemState(index, check ? kStateChecked : kStateUnchecked, LVIS_STATEIMAGEMASK);
}

// Builds the whole selected list on each call, so the cost grows with the item count.
int ListCtrl::GetSelectedCount() const { return static_cast<int>(GetSelectedItems().size()); }

std::vector<int> ListCtrl::GetSelectedItems() const {
  std::vector<int> rows;
  for (int r = 0; r < m_model->rowCount(); ++r)
    if (m_report->selectionModel()->isSelected(m_model->index(r, 0))) rows.push_back(r);
  return rows;
}

// Starts after `start`. With LVNI_ALL (0) it returns start + 1 when that row exists; with both
// flags a row needs both states.
int ListCtrl::GetNextItem(int start, unsigned flags) const {
  for (int r = start + 1; r < m_model->rowCount(); ++r) {
    const unsigned state = StateOf(r);
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return r;
  }
  return -1;
}

// Case-insensitive match on column 0 text, searching rows after `start` with no wrap-around;
// `partial` matches a prefix.
int ListCtrl::FindItem(const std::string& text, int start, bool partial) const {
  const QString wanted = QString::fromStdString(text);
  for (int r = start + 1; r < m_model->rowCount(); ++r) {
    const QString s = m_model->index(r, 0).data().toString();
    if (partial ? s.startsWith(wanted, Qt::CaseInsensitive) : s.compare(wanted, Qt::CaseInsensitive) == 0)
      return r;
  }
  return -1;
}

// Taking all rows out would otherwise announce selection changes. States are recorded by old row
// first, then each takeRow(0) removes the current top row, so rows[i] is old row i.
bool ListCtrl::SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare) {
  std::vector<QList<QStandardItem*>> rows;
  std::vector<std::pair<unsigned, int>> keep;  // selection and focus travel with their rows
  m_quiet = true;
  const int count = m_model->rowCount();
  for (int r = 0; r < count; ++r) keep.emplace_back(StateOf(r), r);
  for (int r = 0; r < count; ++r) rows.push_back(m_model->takeRow(0));
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  auto dataOf = [&](int i) { return rows[static_cast<size_t>(i)].front()->data(kDataRole).value<qintptr>(); };
  // stable_sort keeps equal items in their old order; afterwards order[place] is the old row now
  // shown at place.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(dataOf(a), dataOf(b)) < 0; });
  for (int i : order) m_model->appendRow(rows[static_cast<size_t>(i)]);
  // Selection and focus are restored by position. Check marks need no restoring because they are
  // data of the moved items. The final snapshot makes the sort itself send no LVN_ITEMCHANGED.
  for (int place = 0; place < count; ++place) {
    const unsigned state = keep[static_cast<size_t>(order[static_cast<size_t>(place)])].first;
    SetItemState(place, state & (LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_quiet = false;
  SnapshotStates();
  return true;
}

bool ListCtrl::EnsureVisible(int index, bool) {
  if (index < 0 || index >= m_model->rowCount()) return false;
  Current()->scrollTo(m_model->index(index, 0));
  return true;
}

// Probes just inside the viewport's top-left corner; an empty spot there, as in an empty list,
// gives 0.
int ListCtrl::GetTopIndex() const {
  const QModelIndex top = Current()->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

// The row height comes from the report view's first row even in other views; with no rows it is
// the font height plus 4. A 200-pixel viewport with 20-pixel rows gives 10.
int ListCtrl::GetCountPerPage() const {
  const int row = m_model->rowCount() ? m_report->sizeHintForRow(0) : fontMetrics().height() + 4;
  return row > 0 ? Current()->viewport()->height() / row : 0;
}

// Outside the report view every sub-item maps to the item's column-0 cell. The option is built as
// the view paints it and completed by the delegate, so the style's icon and text rectangles match
// what is drawn. The result is moved from viewport to client coordinates.
QRect ListCtrl::GetSubItemRect(int index, int subItem, int code) const {
  if (index < 0 || index >= m_model->rowCount() || subItem < 0 || subItem >= std::max(1, m_model->columnCount()))
    return {};
  QAbstractItemView* view = Current();
  const QModelIndex i = m_model->index(index, m_view == LVS_REPORT ? subItem : 0);
  QStyleOptionViewItem option;
  if (m_view == LVS_REPORT) m_report->initViewItemOption(&option);
  else m_icons->initViewItemOption(&option);
  option.rect = view->visualRect(i);
  m_delegate->InitOption(&option, i);
  QRect r = option.rect;
  if (code == LVIR_ICON)
    r = view->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, view);
  else if (code == LVIR_LABEL)
    r = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
  return r.translated(view->viewport()->mapTo(this, QPoint(0, 0)));
}

// In the report view the bounds are the union of every cell in the row; other codes and views use
// column 0 only.
QRect ListCtrl::GetItemRect(int index, int code) const {
  if (code != LVIR_BOUNDS || m_view != LVS_REPORT) return GetSubItemRect(index, 0, code);
  QRect r = GetSubItemRect(index, 0, LVIR_BOUNDS);
  for (int c = 1; c < m_model->columnCount(); ++c) r = r.united(GetSubItemRect(index, c, LVIR_BOUNDS));
  return r;
}

// Cells beyond column 0 always count as label. In column 0 the check box is tested before the
// icon, and the rest of the cell is label. A miss gives LVHT_NOWHERE, subItem -1 and a result of
// -1.
int ListCtrl::HitTest(const QPoint& point, unsigned* flags, int* subItem) const {
  QAbstractItemView* view = Current();
  const QPoint p = view->viewport()->mapFrom(this, point);
  const QModelIndex i = view->indexAt(p);
  unsigned hit = LVHT_NOWHERE;
  if (i.isValid()) {
    hit = LVHT_ONITEMLABEL;
    if (i.column() == 0) {
      QStyleOptionViewItem option;
      if (m_view == LVS_REPORT) m_report->initViewItemOption(&option);
      else m_icons->initViewItemOption(&option);
      option.rect = view->visualRect(i);
      m_delegate->InitOption(&option, i);
      const QStyle* style = view->style();
      if ((m_extended & LVS_EX_CHECKBOXES) &&
          style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).contains(p))
        hit = LVHT_ONITEMSTATEICON;
      else if (style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, view).contains(p))
        hit = LVHT_ONITEMICON;
    }
  }
  if (flags) *flags = hit;
  if (subItem) *subItem = i.isValid() ? i.column() : -1;
  return i.isValid() ? i.row() : -1;
}

QLineEdit* ListCtrl::GetEditControl() const { return m_delegate->Editor(); }

// Fails when labels are not editable, the index is out of range, or an editor is already open. The
// item becomes current before the delegate's Ask; when Ask answers false, no editor opens.
QLineEdit* ListCtrl::EditLabel(int index) {
  if (!m_editLabels || index < 0 || index >= m_model->rowCount() || m_delegate->Editor()) return nullptr;
  const QModelIndex i = m_model->index(index, 0);
  Current()->setCurrentIndex(i);
  if (!m_delegate->Ask(i)) return nullptr;
  Current()->edit(i);
  return m_delegate->Editor();
}

// The notification carries the point in client coordinates with the row and column hit there.
void ListCtrl::SendMouse(int code, const QPoint& viewportPoint, QAbstractItemView* view) {
  NotifyInfo info;
  info.code = code;
  info.point = view->viewport()->mapTo(this, viewportPoint);
  info.index = HitTest(info.point, nullptr, &info.subItem);
  NotifyOwner(this, info);
}

// The release that ends a double click is swallowed once. Buttons other than left and right send
// nothing.
void ListCtrl::SendRelease(QMouseEvent* event, QAbstractItemView* view, const std::function<void()>& base) {
  QPointer<ListCtrl> alive(this);
  base();
  if (!alive) return;
  if (m_afterDoubleClick) {
    m_afterDoubleClick = false;
    return;
  }
  if (event->button() == Qt::LeftButton) SendMouse(NM_CLICK, event->position().toPoint(), view);
  else if (event->button() == Qt::RightButton) SendMouse(NM_RCLICK, event->position().toPoint(), view);
}

// The flag is set for any button, so a right double click's release is swallowed too, though only
// the left button sends NM_DBLCLK.
void ListCtrl::SendDoubleClick(QMouseEvent* event, QAbstractItemView* view) {
  m_afterDoubleClick = true;
  if (event->button() == Qt::LeftButton) SendMouse(NM_DBLCLK, event->position().toPoint(), view);
}

// Returns whether the control survived the owner's handler, which decides whether the view still
// handles the key.
bool ListCtrl::SendKey(QKeyEvent* event) {
  NotifyInfo info;
  info.code = LVN_KEYDOWN;
  info.key = event->key();
  QPointer<ListCtrl> alive(this);
  NotifyOwner(this, info);
  return alive;
}

}  // namespace ui
