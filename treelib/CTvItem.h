#pragma once
// One item of a CTreeCtrlX as an object.  The item's data word points back
// to the object; the objects form the tree's hierarchy and own their
// children: destroying an object destroys the objects of its child items
// (first child first) and then its own item, with every item below it.
// An object made with a control or a parent belongs to that tree: make it
// with new and let the tree delete it (Delete, DelChild, DelChildren,
// Update, the deletion of an ancestor or of the control's window), or
// delete it yourself, which removes its branch.
//
// Events.  The control reports mouse, keyboard and selection events to the
// item as virtual operations; by default each one is passed with its code
// (EventCode) to the item's handler: a member function of a target object
// taking the item and the code and answering a long.  Handlers are set per
// item or, with SetClassEventHandler, for every item of one run-time class
// in a branch.  For the delete request (code 9) a non-zero answer lets the
// item be removed; the handler does the deletion of what the item stands
// for.
//
// Every item of a CTreeCtrlX carries an object: a walk over the children
// of an item stops at the first child item that has none.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <QRect>

#include "platform/serial/Object.h"
#include "platform/ui/TreeCtrl.h"

class CTreeCtrlX;

class CTvItem : public serial::Object {
  DECLARE_SERIAL(CTvItem)

 public:
  // Where a new item goes among its siblings.  Any other value places it
  // last.  A sorted item is placed by the text it has when it is inserted,
  // which is empty: sort the children once their texts are set.
  enum Position : unsigned { kFirst = 0, kSorted = 1, kLast = 2 };
  // The event codes passed to handlers.
  enum EventCode : unsigned {
    kLMouseDown = 1,
    kLMouseUp = 2,
    kLMouseDblClick = 3,
    kRMouseDown = 4,
    kRMouseUp = 5,
    kRMouseDblClick = 6,
    kSelected = 7,
    kUnselected = 8,
    kDeleteRequest = 9,
  };
  // A handler bound to its target: called with the item and the code.
  using Handler = std::function<long(CTvItem* item, unsigned code)>;

  // Unattached (no tree item): for creation by class name only.
  CTvItem();
  // A new root item of `control`.
  CTvItem(CTreeCtrlX* control, unsigned position);
  // A new child item of `parent`, in parent's control.
  CTvItem(CTvItem* parent, unsigned position);
  // A new child item of `parent` directly after its child `after`.
  CTvItem(CTvItem* parent, CTvItem* after);
  ~CTvItem() override;
  CTvItem(const CTvItem&) = delete;
  CTvItem& operator=(const CTvItem&) = delete;

  // The object of a tree item, or null when the item carries none.
  static CTvItem* FromHandle(const CTreeCtrlX* control, ui::HTREEITEM item);

  ui::HTREEITEM GetHandle() const { return m_item; }
  CTreeCtrlX* GetCtrl() const { return m_control; }

  bool SetText(const std::string& text);
  std::string GetText() const;
  // Item states (ui::TVIS_...).
  bool SetState(unsigned state, unsigned mask);
  unsigned GetState(unsigned mask) const;
  // Both image indices in the control's image list; returns 1.
  int SetImage(int image, int selectedImage);
  // Both image indices; returns 1, or 0 (arguments unchanged) without an item.
  int GetImage(int& image, int& selectedImage) const;
  // Sets both images of this item when it is of class `cls` or derived
  // from it, then of every such descendant, depth first.
  void SetClassImageIndex(const serial::RuntimeClass* cls, int image, int selectedImage);

  // Neighbours as objects; null when there is none or it carries none.
  CTvItem* GetFirstChild() const;
  CTvItem* GetNextSibling() const;
  CTvItem* GetPrevSibling() const;
  CTvItem* GetParent() const;
  CTvItem* GetNextVisibleItem() const;
  CTvItem* GetPrevVisibleItem() const;

  bool Expand();
  bool Collapse();
  bool Toggle();
  // Makes the item the caret item and scrolls it into view.
  bool Select();
  bool EnsureVisible();
  // Sorts the direct children by text.
  bool SortChildren();
  // The item's row (or its label) in the control's client coordinates.
  bool GetItemRect(QRect* rect, bool textOnly) const;
  // Starts nothing: items are renamed through OnBeginLabelEdit and
  // OnEndLabelEdit when the control allows label editing.
  CTvItem* EditLabel() { return nullptr; }

  // The handler of this item only.  A null target or handler clears it.
  template <class T>
  void SetEventHandler(T* target, long (T::*handler)(CTvItem*, unsigned)) {
    SetBoundHandler(target, Bind(target, handler));
  }
  void SetEventHandler(std::nullptr_t, std::nullptr_t) { SetBoundHandler(nullptr, nullptr); }
  // The handler of this item and of every descendant that is of class
  // `cls` or derived from it, depth first.
  template <class T>
  void SetClassEventHandler(const serial::RuntimeClass* cls, T* target, long (T::*handler)(CTvItem*, unsigned)) {
    SetClassBoundHandler(cls, target, Bind(target, handler));
  }
  void SetClassEventHandler(const serial::RuntimeClass* cls, std::nullptr_t, std::nullptr_t) {
    SetClassBoundHandler(cls, nullptr, nullptr);
  }
  bool HasEventHandler() const { return m_target != nullptr && m_handler != nullptr; }
  // Expires when the object is destroyed.
  std::weak_ptr<bool> Life() const { return m_life; }

  // The delete request: asks the handler with code 9; when it answers
  // non-zero the parent deletes its first child of this item's text, so
  // this object may be gone on return.  Returns that deletion's result;
  // 0 without a target or handler, when the handler answers 0, and for a
  // root item.
  int Delete();
  // Deletes the n-th child object (from 0); 1, or 0 when there is none.
  int DelChild(long n);
  // Deletes the first child whose text is `text` (case-sensitive); 1, or
  // 0 when none matches.
  int DelChild(const std::string& text);
  // Deletes every child object; returns 1.
  int DelChildren();

  // The answer to the control's begin-label-edit notification: non-zero
  // refuses the edit.  Base: refuses.
  virtual int OnBeginLabelEdit();
  // The answer to the end-label-edit notification.  Base: sets the label
  // to `text`; 0 when that succeeded, 1 when it failed.
  virtual int OnEndLabelEdit(const char* text);
  // Deletes the child objects, then Populate.
  virtual void Update();
  // Fills the branch.  Base: nothing.
  virtual void Populate();
  // The events; the base of each passes its code to the handler.
  virtual void OnLMouseDown();
  virtual void OnLMouseUp();
  virtual void OnLMouseDblClick();
  virtual void OnRMouseDown();
  virtual void OnRMouseUp();
  virtual void OnRMouseDblClick();
  virtual void OnSelected();
  virtual void OnUnselected();

 protected:
  // Calls the handler with `code` when both target and handler are set;
  // the answer, or 0 without a handler.
  long Notify(unsigned code);
  // True when `child` is the object of one of this item's child items.
  bool HasChild(const CTvItem* child) const;

 private:
  template <class T>
  static Handler Bind(T* target, long (T::*handler)(CTvItem*, unsigned)) {
    if (!target || !handler) return nullptr;
    return [target, handler](CTvItem* item, unsigned code) { return (target->*handler)(item, code); };
  }
  void Insert(CTreeCtrlX* control, ui::HTREEITEM parent, ui::HTREEITEM after);
  void SetBoundHandler(const void* target, Handler handler);
  void SetClassBoundHandler(const serial::RuntimeClass* cls, const void* target, const Handler& handler);
  CTvItem* ObjectOf(ui::HTREEITEM item) const;

  ui::HTREEITEM m_item = nullptr;
  CTreeCtrlX* m_control = nullptr;
  Handler m_handler;
  const void* m_target = nullptr;
  // Expires with the object: tells a caller whether a handler deleted it.
  std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
