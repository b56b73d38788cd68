#pragma once
// The frame of the multi-page report view: a plain MDI child frame whose
// caption shows only what the view sets (the page captions), never the
// model's title.

#include "platform/ui/ChildFrame.h"

class CMultiReportChildFrame : public ui::ChildFrame {
 public:
  CMultiReportChildFrame() { SetAddToTitle(false); }
};
