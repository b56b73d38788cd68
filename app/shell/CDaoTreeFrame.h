#pragma once
// The frame of the database tree window: it opens over the left third of
// the main window's client area, at full height.  While the current model
// keeps an open modeless tool dialog, clicks on the window do nothing.

#include "platform/ui/ChildFrame.h"

class CDaoTreeFrame : public ui::ChildFrame {
 public:
  bool OnCreateClient(ui::CreateContext& context) override;
  // Whether a click on `target` is discarded: it lies in a tree window
  // while the current model keeps an open modeless tool dialog.
  static bool DiscardsClick(const QWidget* target);
};
