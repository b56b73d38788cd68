#pragma once
// The plain MDI child frame of the grid, command and local-data windows.
// Its caption is what the window's code sets (a table name, a program
// title), never the document's name.

#include "platform/ui/ChildFrame.h"

class CChildFrame : public ui::ChildFrame {
 public:
  CChildFrame() { SetAddToTitle(false); }
};
