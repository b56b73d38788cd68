/*
 * Implements the item objects. Each constructor inserts a tree item with an empty label and stores
 * `this` in its data word, so FromHandle can map a handle back to its object; every navigation
 * call turns the control's handle answer into an object that way. Destruction runs from the bottom
 * up: the children go first, then the control forgets the object, the data word is cleared and the
 * item is deleted. Events pass through Notify to the one bound handler, and Delete combines that
 * handler with the parent's DelChild. An object with no control gives null, empty, 0 or false from
 * its getters.
 */
#include "treelib/CTvItem.h"

#include "treelib/CTreeCtrlX.h"

IMPLEMENT_SERIAL(CTvItem, serial::Object, 0)

namespace {

ui::HTREEITEM PlaceOf(unsigned position) {
  switch (position) {
    case CTvItem::kFirst: return ui::TVI_FIRST;
    case CTvItem::kSorted: return ui::TVI_SORT;
    default: return ui::TVI_LAST;
  }
}

}  // namespace

CTvItem::CTvItem() = default;

CTvItem::CTvItem(CTreeCtrlX* control, unsigned position) { Insert(control, ui::TVI_ROOT, PlaceOf(position)); }

// `parent` must be non-null and attached to a control, because its control and handle are read
// directly for the insert.
CTvItem::CTvItem(CTvItem* parent, unsigned position) {
  Insert(parent->m_control, parent->m_item, PlaceOf(position));
}

CTvItem::CTvItem(CTvItem* parent, CTvItem* after) {
  // A null `after` places the item last. `after` is taken to be a child of `parent`.
  Insert(parent->m_control, parent->m_item, after ? after->m_item : ui::TVI_LAST);
}

// Stores the object's address in the item's data word; FromHandle and every navigation call depend
// on it to find the object again.
void CTvItem::Insert(CTreeCtrlX* control, ui::HTREEITEM parent, ui::HTREEITEM after) {
  m_control = control;
  m_item = control->InsertItem(std::string(), parent, after);
  control->SetItemData(m_item, reinterpret_cast<std::intptr_t>(this));
}

// Children go first, so each child's DeleteItem runs while its parent item still exists. Forget
// then drops this object from the control's last-selected pointer.
CTvItem::~CTvItem() {
  DelChildren();
  // An unattached object (made by the default constructor) has nothing in a control to remove.
  if (!m_control) return;
  m_control->Forget(this);
  if (m_item) {
    // The data word is cleared before the deletion, so any lookup made during DeleteItem gets null
    // rather than this half-destroyed object.
    m_control->SetItemData(m_item, 0);
    m_control->DeleteItem(m_item);
  }
}

// Null for a null control or handle. A handle whose data word is 0 also gives null, which is how a
// cleared item reads.
CTvItem* CTvItem::FromHandle(const CTreeCtrlX* control, ui::HTREEITEM item) {
  if (!control || !item) return nullptr;
  return reinterpret_cast<CTvItem*>(control->GetItemData(item));
}

CTvItem* CTvItem::ObjectOf(ui::HTREEITEM item) const { return FromHandle(m_control, item); }

bool CTvItem::SetText(const std::string& text) { return m_control && m_control->SetItemText(m_item, text); }

std::string CTvItem::GetText() const { return m_control ? m_control->GetItemText(m_item) : std::string(); }

bool CTvItem::SetState(unsigned state, unsigned mask) {
  return m_control && m_control->SetItemState(m_item, state, mask);
}

unsigned CTvItem::GetState(unsigned mask) const { return m_control ? m_control->GetItemState(m_item, mask) : 0; }

int CTvItem::SetImage(int image, int selectedImage) {
  if (m_control) m_control->SetItemImage(m_item, image, selectedImage);
  return 1;
}

int CTvItem::GetImage(int& image, int& selectedImage) const {
  return m_control && m_control->GetItemImage(m_item, image, selectedImage) ? 1 : 0;
}

// Pre-order: this item is set before its descendants. IsKindOf also matches classes derived from
// `cls`.
void CTvItem::SetClassImageIndex(const serial::RuntimeClass* cls, int image, int selectedImage) {
  if (IsKindOf(cls)) SetImage(image, selectedImage);
  for (CTvItem* child = GetFirstChild(); child; child = child->GetNextSibling())
    child->SetClassImageIndex(cls, image, selectedImage);
}

// These return null also when the neighbour exists but carries no object, which is what ends the
// child walks.
CTvItem* CTvItem::GetFirstChild() const { return m_control ? ObjectOf(m_control->GetChildItem(m_item)) : nullptr; }
CTvItem* CTvItem::GetNextSibling() const {
  return m_control ? ObjectOf(m_control->GetNextSiblingItem(m_item)) : nullptr;
}
CTvItem* CTvItem::GetPrevSibling() const {
  return m_control ? ObjectOf(m_control->GetPrevSiblingItem(m_item)) : nullptr;
}
CTvItem* CTvItem::GetParent() const { return m_control ? ObjectOf(m_control->GetParentItem(m_item)) : nullptr; }
CTvItem* CTvItem::GetNextVisibleItem() const {
  return m_control ? ObjectOf(m_control->GetNextVisibleItem(m_item)) : nullptr;
}
CTvItem* CTvItem::GetPrevVisibleItem() const {
  return m_control ? ObjectOf(m_control->GetPrevVisibleItem(m_item)) : nullptr;
}

bool CTvItem::Expand() { return m_control && m_control->Expand(m_item, ui::TVE_EXPAND); }
bool CTvItem::Collapse() { return m_control && m_control->Expand(m_item, ui::TVE_COLLAPSE); }
bool CTvItem::Toggle() { return m_control && m_control->Expand(m_item, ui::TVE_TOGGLE); }
bool CTvItem::Select() { return m_control && m_control->SelectItem(m_item); }
bool CTvItem::EnsureVisible() { return m_control && m_control->EnsureVisible(m_item); }
bool CTvItem::SortChildren() { return m_control && m_control->SortChildren(m_item); }

bool CTvItem::GetItemRect(QRect* rect, bool textOnly) const {
  if (!m_control || !m_item || !rect) return false;
  *rect = m_control->GetItemRect(m_item, textOnly);
  return true;
}

// The target is kept only together with a handler, and the handler only together with a target, so
// both are set or both are null. For example, (&x, nullptr) clears both.
void CTvItem::SetBoundHandler(const void* target, Handler handler) {
  m_target = handler ? target : nullptr;
  m_handler = m_target ? std::move(handler) : nullptr;
}

// The same handler, and with it the same target, is copied to every matching item in the branch.
void CTvItem::SetClassBoundHandler(const serial::RuntimeClass* cls, const void* target, const Handler& handler) {
  if (IsKindOf(cls)) SetBoundHandler(target, handler);
  for (CTvItem* child = GetFirstChild(); child; child = child->GetNextSibling())
    child->SetClassBoundHandler(cls, target, handler);
}

long CTvItem::Notify(unsigned code) { return HasEventHandler() ? m_handler(this, code) : 0; }

// Compares object pointers over the direct children only; grandchildren are not searched.
bool CTvItem::HasChild(const CTvItem* child) const {
  for (CTvItem* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (c == child) return true;
  return false;
}

int CTvItem::Delete() {
  if (!HasEventHandler()) return 0;
  // Taken before the handler runs, because afterwards this object's members may no longer exist.
  const std::weak_ptr<bool> life = Life();
  // The handler may have rebuilt the branch and deleted this object.
  if (Notify(kDeleteRequest) == 0 || life.expired()) return 0;
  // For a root item GetParent is null, so nothing is removed from the tree, although the handler
  // has already acted.
  CTvItem* parent = GetParent();
  return parent ? parent->DelChild(GetText()) : 0;
}

// Counts from 0. With children A, B, C, n=2 skips two and deletes C; n=3 runs past the end and
// returns 0.
int CTvItem::DelChild(long n) {
  if (n < 0) return 0;
  CTvItem* child = GetFirstChild();
  for (long i = 0; child && i < n; ++i) child = child->GetNextSibling();
  if (!child) return 0;
  delete child;
  return 1;
}

int CTvItem::DelChild(const std::string& text) {
  for (CTvItem* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetText() == text) {
      // The walk stops right after the delete, because the deleted child's sibling can no longer
      // be read through it.
      delete child;
      return 1;
    }
  }
  return 0;
}

// Each delete removes the current first child, so the loop ends when no child is left or at the
// first child without an object.
int CTvItem::DelChildren() {
  while (CTvItem* child = GetFirstChild()) delete child;
  return 1;
}

int CTvItem::OnBeginLabelEdit() { return 1; }

// A null text is taken as an empty label. Success answers 0.
int CTvItem::OnEndLabelEdit(const char* text) { return SetText(text ? text : "") ? 0 : 1; }

// The old children are deleted before Populate, so the rebuilt branch never mixes with the old
// one.
void CTvItem::Update() {
  DelChildren();
  Populate();
}

void CTvItem::Populate() {}

// The base versions only forward their code; derived classes that override them replace that
// forwarding.
void CTvItem::OnLMouseDown() { Notify(kLMouseDown); }
void CTvItem::OnLMouseUp() { Notify(kLMouseUp); }
void CTvItem::OnLMouseDblClick() { Notify(kLMouseDblClick); }
void CTvItem::OnRMouseDown() { Notify(kRMouseDown); }
void CTvItem::OnRMouseUp() { Notify(kRMouseUp); }
void CTvItem::OnRMouseDblClick() { Notify(kRMouseDblClick); }
void CTvItem::OnSelected() { Notify(kSelected); }
void CTvItem::OnUnselected() { Notify(kUnselected); }
