#pragma once
// A view that is a tree control filling its window (see ControlView).

#include "platform/ui/ControlView.h"
#include "platform/ui/TreeCtrl.h"

namespace ui {

class TreeView : public ControlView {
 public:
  // `tree` (made by the view when null) becomes the view's control.
  explicit TreeView(TreeCtrl* tree = nullptr, QWidget* parent = nullptr)
      : ControlView(tree ? tree : new TreeCtrl, parent) {}
  TreeCtrl& GetTreeCtrl() const { return *static_cast<TreeCtrl*>(Control()); }
};

}  // namespace ui
