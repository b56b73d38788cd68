#pragma once
// A view that is a list control filling its window (see ControlView).

#include "platform/ui/ControlView.h"
#include "platform/ui/ListCtrl.h"

namespace ui {

class ListView : public ControlView {
 public:
  // `list` (made by the view when null) becomes the view's control.
  explicit ListView(ListCtrl* list = nullptr, QWidget* parent = nullptr)
      : ControlView(list ? list : new ListCtrl, parent) {}
  ListCtrl& GetListCtrl() const { return *static_cast<ListCtrl*>(Control()); }
};

}  // namespace ui
