/*
 * Builds the common tree control's model on a QTreeWidget: a handle is the QTreeWidgetItem pointer
 * itself, and each item keeps its data word and its two image indexes in data roles beside its
 * text. Insertion, sorting and deletion turn the pseudo-handles TVI_ROOT, TVI_FIRST, TVI_LAST and
 * TVI_SORT into a real parent and index. Icons are recomputed from the image list whenever the
 * list, an item's images or the current item change. Qt signals and input events become NotifyInfo
 * records sent through NotifyOwner. The mouse and key handlers check that the control still exists
 * after notifying before they go on.
 */
#include "platform/ui/TreeCtrl.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/ImageList.h"
#include "platform/ui/LabelEditDelegate.h"

namespace ui {

namespace {
// These roles sit at and above Qt::UserRole, so the data word and the two image indexes never
// clash with the text and icon roles Qt uses for column 0.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
}  // namespace

TreeCtrl::TreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  // Double-clicking does not expand by itself; mouseDoubleClickEvent expands only when the owner
  // answers 0.
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts switched off; SetEditLabels turns the triggers and the per-item editable flag
  // on together.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setStretchLastSection(true);
  // For the label-edit notifications, the delegate fills info.item with the edited item's pointer,
  // the same handle that InsertItem returned.
  m_delegate = new LabelEditDelegate(this, TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT,
                                     [this](NotifyInfo& info, const QModelIndex& index) {
                                       info.item = reinterpret_cast<std::intptr_t>(itemFromIndex(index));
                                     });
  setItemDelegate(m_delegate);
  // Both the old and the new item refresh their icons, because RefreshIcon picks the selected
  // image by comparing with currentItem(). The owner is told only after the icons are updated.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (before) RefreshIcon(before);
    if (now) RefreshIcon(now);
    NotifyItem(TVN_SELCHANGED, now, before);
  });
  // Qt signals only after the item has opened, so TVN_ITEMEXPANDING also arrives after the
  // expansion, straight before TVN_ITEMEXPANDED.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    NotifyItem(TVN_ITEMEXPANDING, item);
    NotifyItem(TVN_ITEMEXPANDED, item);
  });
}

TreeCtrl::~TreeCtrl() {
  // No notifications while the items go with the window.
  disconnect(this, nullptr, this, nullptr);
}

// Updates the flags of the items that exist now; items inserted later get the flag in InsertItem
// from m_editLabels.
void TreeCtrl::SetEditLabels(bool on) {
  m_editLabels = on;
  setEditTriggers(on ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                     : QAbstractItemView::NoEditTriggers);
  QTreeWidgetItemIterator it(this);
  for (; *it; ++it) {
    Qt::ItemFlags flags = (*it)->flags();
    (*it)->setFlags(on ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable);
  }
}

// The list is not owned. A null list clears every icon, and a non-null list sets the view's icon
// size to the list's image size.
void TreeCtrl::SetImageList(ImageList* images) {
  m_images = images;
  if (images) setIconSize(images->GetImageSize());
  QTreeWidgetItemIterator it(this);
  for (; *it; ++it) RefreshIcon(*it);
}

// A missing role reads as 0 through toInt(), so an item without images shows image 0.
void TreeCtrl::RefreshIcon(QTreeWidgetItem* item) const {
  if (!m_images) {
    item->setIcon(0, QIcon());
    return;
  }
  const int role = item == currentItem() ? kSelectedImageRole : kImageRole;
  item->setIcon(0, m_images->GetIcon(item->data(0, role).toInt()));
}

// The handles travel as raw pointer values, so an owner can cast info.item back to HTREEITEM; a
// null old item arrives as 0.
void TreeCtrl::NotifyItem(int code, QTreeWidgetItem* item, QTreeWidgetItem* old) {
  NotifyInfo info;
  info.code = code;
  info.item = reinterpret_cast<std::intptr_t>(item);
  info.oldItem = reinterpret_cast<std::intptr_t>(old);
  NotifyOwner(this, info);
}

// Both TVI_ROOT and null mean the invisible root, whose children are the top-level items.
QTreeWidgetItem* TreeCtrl::ParentOf(HTREEITEM parent) const {
  return parent == TVI_ROOT || parent == nullptr ? invisibleRootItem() : parent;
}

HTREEITEM TreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent,
                               HTREEITEM after) {
  QTreeWidgetItem* p = ParentOf(parent);
  const QString label = QString::fromStdString(text);
  // By default the item goes last. An `after` that is not a child of this parent also leaves it
  // last, because indexOfChild gives -1.
  int index = p->childCount();
  if (after == TVI_FIRST) {
    index = 0;
  } else if (after == TVI_SORT) {
    // The index moves past every child whose text is less than or equal, ignoring case. With
    // children apple, Banana, cherry, inserting banana stops at cherry (index 2), so equal texts
    // go after the existing ones.
    index = 0;
    while (index < p->childCount() && QString::compare(p->child(index)->text(0), label, Qt::CaseInsensitive) <= 0)
      ++index;
  } else if (after != TVI_LAST && after != nullptr) {
    const int at = p->indexOfChild(after);
    if (at >= 0) index = at + 1;
  }
  auto* item = new QTreeWidgetItem;
  item->setText(0, label);
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  // New items follow the current edit setting, because SetEditLabels only changed the items that
  // existed when it ran.
  if (m_editLabels) item->setFlags(item->flags() | Qt::ItemIsEditable);
  p->insertChild(index, item);
  RefreshIcon(item);
  return item;
}

HTREEITEM TreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(text, 0, 0, parent, after);
}

// Notifies in preorder, parent before children, while every item is still alive; the deleting
// happens after this returns.
void TreeCtrl::NotifyDeleted(QTreeWidgetItem* item) {
  NotifyItem(TVN_DELETEITEM, item);
  for (int i = 0; i < item->childCount(); ++i) NotifyDeleted(item->child(i));
}

bool TreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) return DeleteAllItems();
  if (!item) return false;
  // Deleting a QTreeWidgetItem takes it out of its parent and deletes its children, and each of
  // them was already notified.
  NotifyDeleted(item);
  delete item;
  return true;
}

bool TreeCtrl::DeleteAllItems() {
  // All top-level subtrees are notified before clear() deletes anything.
  for (int i = 0; i < topLevelItemCount(); ++i) NotifyDeleted(topLevelItem(i));
  clear();
  return true;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const {
  return item ? item->text(0).toStdString() : std::string();
}

bool TreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
  if (!item) return false;
  item->setText(0, QString::fromStdString(text));
  return true;
}

std::intptr_t TreeCtrl::GetItemData(HTREEITEM item) const {
  // An item never given data holds an invalid QVariant, which converts to 0.
  return item ? item->data(0, kDataRole).value<qintptr>() : 0;
}

bool TreeCtrl::SetItemData(HTREEITEM item, std::intptr_t data) {
  if (!item) return false;
  item->setData(0, kDataRole, QVariant::fromValue<qintptr>(data));
  return true;
}

bool TreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (!item) return false;
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  RefreshIcon(item);
  return true;
}

bool TreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  if (!item) return false;
  image = item->data(0, kImageRole).toInt();
  selectedImage = item->data(0, kSelectedImageRole).toInt();
  return true;
}

// Only three states are tracked: selected means it is the current item, expanded comes from Qt,
// and bold comes from the item's font. The mask filters the result.
unsigned TreeCtrl::GetItemState(HTREEITEM item, unsigned mask) const {
  if (!item) return 0;
  unsigned state = 0;
  if (item == currentItem()) state |= TVIS_SELECTED;
  if (item->isExpanded()) state |= TVIS_EXPANDED;
  if (item->font(0).bold()) state |= TVIS_BOLD;
  return state & mask;
}

bool TreeCtrl::SetItemState(HTREEITEM item, unsigned state, unsigned mask) {
  if (!item) return false;
  if (mask & TVIS_BOLD) {
    QFont f = item->font(0);
    f.setBold(state & TVIS_BOLD);
    item->setFont(0, f);
  }
  if (mask & TVIS_EXPANDED) item->setExpanded(state & TVIS_EXPANDED);
  // The selected bit can only select: a cleared TVIS_SELECTED under the mask changes nothing.
  if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED)) SelectItem(item);
  return true;
}

HTREEITEM TreeCtrl::GetRootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

// Null or TVI_ROOT gives the first top-level item, through ParentOf.
HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const {
  QTreeWidgetItem* p = ParentOf(item);
  return p->childCount() ? p->child(0) : nullptr;
}

HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  // Top-level items have no parent(), so their siblings are found under the invisible root.
  QTreeWidgetItem* p = item->parent() ? item->parent() : invisibleRootItem();
  const int i = p->indexOfChild(item) + 1;
  return i < p->childCount() ? p->child(i) : nullptr;
}

HTREEITEM TreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  QTreeWidgetItem* p = item->parent() ? item->parent() : invisibleRootItem();
  const int i = p->indexOfChild(item) - 1;
  return i >= 0 ? p->child(i) : nullptr;
}

HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const { return item ? item->parent() : nullptr; }

HTREEITEM TreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return item ? itemBelow(item) : nullptr; }
HTREEITEM TreeCtrl::GetPrevVisibleItem(HTREEITEM item) const { return item ? itemAbove(item) : nullptr; }
// itemAt works in viewport coordinates, so pixel (1, 1) is the topmost row in view. The result is
// null when no row is there.
HTREEITEM TreeCtrl::GetFirstVisibleItem() const { return itemAt(QPoint(1, 1)); }
HTREEITEM TreeCtrl::GetSelectedItem() const { return currentItem(); }
bool TreeCtrl::ItemHasChildren(HTREEITEM item) const { return item && item->childCount() > 0; }

// Counts every item at every depth, whether collapsed or not, by walking the whole tree with the
// iterator.
int TreeCtrl::GetCount() const {
  int n = 0;
  QTreeWidgetItemIterator it(const_cast<TreeCtrl*>(this));
  for (; *it; ++it) ++n;
  return n;
}

bool TreeCtrl::SelectItem(HTREEITEM item) {
  if (!item) {
    // Clearing the current item fires currentItemChanged, so the owner gets TVN_SELCHANGED with
    // item 0.
    setCurrentItem(nullptr);
    clearSelection();
    return true;
  }
  setCurrentItem(item);
  scrollToItem(item);
  return true;
}

bool TreeCtrl::Expand(HTREEITEM item, int code) {
  if (!item) return false;
  switch (code) {
    case TVE_EXPAND: item->setExpanded(true); break;
    case TVE_COLLAPSE: item->setExpanded(false); break;
    case TVE_TOGGLE: item->setExpanded(!item->isExpanded()); break;
    // An unknown code changes nothing and returns false. An expansion here fires itemExpanded and
    // so its two notifications.
    default: return false;
  }
  return true;
}

bool TreeCtrl::EnsureVisible(HTREEITEM item) {
  if (!item) return false;
  // Opens every ancestor so the row is shown; each opening sends the expand notifications.
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  scrollToItem(item);
  return true;
}

bool TreeCtrl::SortChildren(HTREEITEM item) {
  QTreeWidgetItem* p = ParentOf(item);
  // Taking the children out forgets which of their branches were open.
  std::vector<std::pair<QTreeWidgetItem*, bool>> open;
  // The snapshot covers every item in the tree, not only the sorted branch, and each item gets its
  // own open state back after re-insertion.
  for (QTreeWidgetItemIterator it(this); *it; ++it) open.emplace_back(*it, (*it)->isExpanded());
  QTreeWidgetItem* current = currentItem();
  // The blocker keeps the take, the re-add, the expansion restore and the re-selection from
  // sending TVN_SELCHANGED or expand notifications.
  const QSignalBlocker quiet(this);
  QList<QTreeWidgetItem*> children = p->takeChildren();
  // stable_sort keeps items with equal text, ignoring case, in their previous order.
  std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
  });
  p->addChildren(children);
  for (auto& [node, expanded] : open) node->setExpanded(expanded);
  if (current) setCurrentItem(current);
  return true;
}

QRect TreeCtrl::GetItemRect(HTREEITEM item, bool textOnly) const {
  if (!item) return {};
  // visualItemRect is in viewport coordinates, and the final translation moves the result to the
  // control's own coordinates.
  QRect r = visualItemRect(item);
  if (textOnly) {
    // The label starts after the icon plus a 4-pixel gap and is its text advance plus 6 wide. For
    // example, a 16-pixel icon and 40 pixels of text give a left shift of 20 and a width of 46.
    const int icon = item->icon(0).isNull() ? 0 : iconSize().width() + 4;
    r.setLeft(r.left() + icon);
    r.setWidth(fontMetrics().horizontalAdvance(item->text(0)) + 6);
  }
  return r.translated(viewport()->mapTo(this, QPoint(0, 0)));
}

HTREEITEM TreeCtrl::HitTest(const QPoint& point, unsigned* flags) const {
  const QPoint p = viewport()->mapFrom(this, point);
  QTreeWidgetItem* item = itemAt(p);
  unsigned hit = TVHT_NOWHERE;
  if (item) {
    const QRect row = visualItemRect(item);
    const int icon = item->icon(0).isNull() ? 0 : iconSize().width() + 4;
    const int textRight = row.left() + icon + fontMetrics().horizontalAdvance(item->text(0)) + 6;
    // With a row left of 40, an indentation of 20 and a 16-pixel icon: x from 20 to 39 is the
    // button if the item has children, else the indent; x from 40 to 59 is the icon; the label
    // runs from 60 to 60 plus the advance plus 6; anything beyond is right.
    if (p.x() < row.left())
      hit = (item->childCount() && p.x() >= row.left() - indentation()) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (p.x() < row.left() + icon)
      hit = TVHT_ONITEMICON;
    else if (p.x() < textRight)
      hit = TVHT_ONITEMLABEL;
    else
      hit = TVHT_ONITEMRIGHT;
  }
  if (flags) *flags = hit;
  return item;
}

QLineEdit* TreeCtrl::GetEditControl() const { return m_delegate->Editor(); }

QLineEdit* TreeCtrl::EditLabel(HTREEITEM item) {
  // A second edit is refused while one runs, as is any edit when labels are not editable.
  if (!item || !m_editLabels || m_delegate->Editor()) return nullptr;
  setCurrentItem(item);
  // When Ask refuses, the item stays current but no editor opens.
  if (!m_delegate->Ask(indexFromItem(item))) return nullptr;
  editItem(item, 0);
  return m_delegate->Editor();
}

void TreeCtrl::mousePressEvent(QMouseEvent* event) {
  NotifyInfo info;
  // These handlers get positions in viewport coordinates; the notice carries control coordinates.
  info.point = viewport()->mapTo(this, event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    info.code = NM_RCLICK;
    NotifyOwner(this, info);
    // Right presses never reach QTreeWidget, so the selection stays put.
    return;
  }
  if (event->button() == Qt::LeftButton) {
    info.code = NM_CLICK;
    // The owner may destroy the control while handling NM_CLICK, so the base handler runs only if
    // the control still exists.
    QPointer<TreeCtrl> alive(this);
    NotifyOwner(this, info);
    if (!alive) return;
  }
  // Middle presses reach the base handler with no notice.
  QTreeWidget::mousePressEvent(event);
}

void TreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  NotifyInfo info;
  info.point = viewport()->mapTo(this, event->position().toPoint());
  info.code = event->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK;
  QPointer<TreeCtrl> alive(this);
  const std::intptr_t answer = NotifyOwner(this, info);
  // The base double-click handler is never called. Only a left double-click that the owner
  // answered with 0 toggles the item under the pointer.
  if (!alive || info.code != NM_DBLCLK || answer != 0) return;
  if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) item->setExpanded(!item->isExpanded());
}

void TreeCtrl::keyPressEvent(QKeyEvent* event) {
  NotifyInfo info;
  info.code = TVN_KEYDOWN;
  info.key = event->key();
  QPointer<TreeCtrl> alive(this);
  NotifyOwner(this, info);
  if (!alive) return;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Outside an edit, Return and Enter are used up by NM_RETURN and never reach QTreeWidget;
    // during an edit they pass on to finish it.
    if (state() != QAbstractItemView::EditingState) {
      NotifyOwner(this, NM_RETURN);
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace ui
