#pragma once
// A hook on a list box that shows a text for the item under the mouse in a
// popup just right of the list, level with the item.  Which item has which
// text is the subclass's (GetPopupText); the base has none.
//
// One popup serves every such hook of the program: it is made on first
// need, owned by the list box it was made for (it goes with that list and
// is made again on the next need), and it remembers the item it showed
// last.  Moving within that item repaints nothing; leaving the items, or
// coming within 10 pixels of the list's border, takes the popup away, and
// the same item then shows nothing again until another item was under the
// mouse.

#include <string>

#include "corelib/views/CPopupText.h"
#include "corelib/views/CSubclassWnd.h"

class QListWidget;

class CDeferScrollHook : public CSubclassWnd {
 public:
  // The control id of the shared popup.
  static constexpr unsigned kPopupId = 1;

  CDeferScrollHook() = default;
  ~CDeferScrollHook() override = default;

  // Watches the mouse over `list` (null: detaches).
  void Install(QListWidget* list);
  bool WindowProc(QEvent* event) override;
  // Sets `text` to the text of item `index`; false when it has none.
  virtual bool GetPopupText(int index, std::string& text);

  // The shared popup (null while there is none) and the item it showed last (-1: none).
  static CPopupText* Popup();
  static int LastShownItem();

 private:
  void OnMouseMove(const QPoint& point);

  QListWidget* m_list = nullptr;
};
