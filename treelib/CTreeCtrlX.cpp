/*
 * Routes the tree control's reflected notifications to the CTvItem objects stored in the item
 * data, and deletes those objects when the control goes. OnNotifyReflect decodes each notification
 * code and calls one handler for it. Most handlers look up the caret item's object through
 * SelectedItem and call one of its virtual events, so the item and its handler decide what
 * happens. The pointer to the last selected item is shared between the right-double-click handler
 * and Forget, which item destructors call before their objects go.
 */
#include "treelib/CTreeCtrlX.h"

#include <memory>

#include <QLineEdit>

CTreeCtrlX::CTreeCtrlX(QWidget* parent) : ui::TreeCtrl(parent) {}

// OnDestroy runs here so the item objects are deleted while this control still exists; each item's
// destructor calls Forget, SetItemData and DeleteItem on it.
CTreeCtrlX::~CTreeCtrlX() { OnDestroy(); }

// Each delete removes that root from the control, so GetFirstItem then returns the next root. The
// loop ends when no root is left, or at a root that carries no object.
void CTreeCtrlX::OnDestroy() {
  // The owner may be going too: the items leave without notifications.
  m_destroying = true;
  while (CTvItem* root = GetFirstItem()) delete root;
}

CTvItem* CTreeCtrlX::SelectedItem() const { return CTvItem::FromHandle(this, GetSelectedItem()); }

CTvItem* CTreeCtrlX::GetFirstItem() const { return CTvItem::FromHandle(this, GetRootItem()); }

// Walks the roots through GetNextSibling; each root then recurses into its own branch.
void CTreeCtrlX::SetClassImageIndex(const serial::RuntimeClass* cls, int image, int selectedImage) {
  for (CTvItem* root = GetFirstItem(); root; root = root->GetNextSibling())
    root->SetClassImageIndex(cls, image, selectedImage);
}

void CTreeCtrlX::SetClassEventHandler(const serial::RuntimeClass* cls, std::nullptr_t, std::nullptr_t) {
  for (CTvItem* root = GetFirstItem(); root; root = root->GetNextSibling())
    root->SetClassEventHandler(cls, nullptr, nullptr);
}

// Item destructors call this, so OnRdblclk never calls OnUnselected on an object that has been
// deleted.
void CTreeCtrlX::Forget(const CTvItem* item) {
  if (m_lastSelected == item) m_lastSelected = nullptr;
}

bool CTreeCtrlX::OnNotifyReflect(ui::NotifyInfo& info) {
  // Once teardown has begun, every notification is claimed and none is dispatched to an item.
  if (m_destroying) return true;
  // Only the label-edit handlers use this handle; the mouse and key codes go to the caret item
  // instead.
  const auto item = reinterpret_cast<ui::HTREEITEM>(info.item);
  switch (info.code) {
    case ui::NM_CLICK: info.result = OnClick(); return true;
    case ui::NM_DBLCLK: info.result = OnDblclk(); return true;
    case ui::NM_RCLICK: info.result = OnRclick(); return true;
    case ui::NM_RDBLCLK: info.result = OnRdblclk(); return true;
    case ui::NM_RETURN: info.result = OnReturn(); return true;
    case ui::TVN_SELCHANGED: info.result = OnSelchanged(); return true;
    case ui::TVN_BEGINLABELEDIT: info.result = OnBeginlabeledit(item); return true;
    case ui::TVN_ENDLABELEDIT: info.result = OnEndlabeledit(item, info.hasText, info.text); return true;
    case ui::TVN_KEYDOWN: info.result = OnKeyDown(info.key); return true;
    // Returning false leaves the notification unclaimed.
    default: return false;
  }
}

long CTreeCtrlX::OnClick() {
  if (CTvItem* item = SelectedItem()) item->OnLMouseDown();
  return 0;
}

long CTreeCtrlX::OnDblclk() {
  CTvItem* item = SelectedItem();
  // Without a caret object the answer is 0, so the tree's own double-click behaviour goes ahead.
  if (!item) return 0;
  item->OnLMouseDblClick();
  // The item is handled: the tree neither expands nor collapses it.
  return 1;
}

long CTreeCtrlX::OnRclick() {
  if (CTvItem* item = SelectedItem()) item->OnRMouseDown();
  return 0;
}

long CTreeCtrlX::OnRdblclk() {
  // The old item is told first and then the new one. If the caret has not moved, the same item
  // gets OnUnselected and then OnSelected.
  if (CTvItem* last = m_lastSelected) last->OnUnselected();
  if (CTvItem* item = SelectedItem()) item->OnSelected();
  // Looked up again: a handler may have rebuilt the branch.
  m_lastSelected = SelectedItem();
  return 0;
}

long CTreeCtrlX::OnReturn() {
  if (CTvItem* item = SelectedItem()) item->OnSelected();
  return 0;
}

long CTreeCtrlX::OnSelchanged() { return 0; }

long CTreeCtrlX::OnBeginlabeledit(ui::HTREEITEM handle) {
  CTvItem* item = CTvItem::FromHandle(this, handle);
  return item ? item->OnBeginLabelEdit() : 0;
}

long CTreeCtrlX::OnEndlabeledit(ui::HTREEITEM handle, bool hasText, const std::string& text) {
  CTvItem* item = CTvItem::FromHandle(this, handle);
  // A cancelled edit (no text) or a handle without an object answers 0 and never reaches an item.
  if (!hasText || !item) return 0;
  return item->OnEndLabelEdit(text.c_str());
}

// Only the Delete key acts here, and CTvItem::Delete leaves it to the item's handler to decide
// whether the item goes.
long CTreeCtrlX::OnKeyDown(int key) {
  if (key == Qt::Key_Delete)
    if (CTvItem* item = SelectedItem()) item->Delete();
  return 0;
}
