#pragma once
// A tree control whose items carry CTvItem objects.  It turns the tree's
// notifications into calls on the objects: a click, a double click and a
// right click go to the caret (selected) item as it is when the
// notification arrives, not to the item under the mouse; Return reports
// the caret item as selected; a right double click reports the item
// reported selected before as unselected and the caret item as selected;
// the Delete key makes the caret item's delete request.  A change of the
// selection by mouse or arrow keys reports nothing.  Label edits are
// answered by the item named in the notification.  When the window goes,
// every item object goes with it.

#include <cstddef>

#include "platform/ui/TreeCtrl.h"
#include "treelib/CTvItem.h"

class CTreeCtrlX : public ui::TreeCtrl {
 public:
  explicit CTreeCtrlX(QWidget* parent = nullptr);
  ~CTreeCtrlX() override;

  // The object of the caret item, or null.
  CTvItem* SelectedItem() const;
  // The object of the first root item, or null.
  CTvItem* GetFirstItem() const;
  // The item last reported selected by a right double click, or null.
  CTvItem* LastSelectedItem() const { return m_lastSelected; }

  // CTvItem::SetClassImageIndex on every root item in order.
  void SetClassImageIndex(const serial::RuntimeClass* cls, int image, int selectedImage);
  // CTvItem::SetClassEventHandler on every root item in order.
  template <class T>
  void SetClassEventHandler(const serial::RuntimeClass* cls, T* target, long (T::*handler)(CTvItem*, unsigned)) {
    for (CTvItem* root = GetFirstItem(); root; root = root->GetNextSibling())
      root->SetClassEventHandler(cls, target, handler);
  }
  void SetClassEventHandler(const serial::RuntimeClass* cls, std::nullptr_t, std::nullptr_t);

  // An item object goes: it is no longer the last selected item.
  void Forget(const CTvItem* item);

  bool OnNotifyReflect(ui::NotifyInfo& info) override;

 protected:
  // The handlers of the reflected notifications; each returns the answer
  // to the tree.
  long OnClick();
  long OnDblclk();
  long OnRclick();
  long OnRdblclk();
  long OnReturn();
  long OnSelchanged();
  long OnBeginlabeledit(ui::HTREEITEM item);
  long OnEndlabeledit(ui::HTREEITEM item, bool hasText, const std::string& text);
  long OnKeyDown(int key);
  // Deletes the objects of every root item.
  void OnDestroy();

 private:
  CTvItem* m_lastSelected = nullptr;
  bool m_destroying = false;
};
