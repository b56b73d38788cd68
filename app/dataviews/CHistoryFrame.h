#pragma once
// The histories window: the history graph view as the frame's only pane,
// its graphs built as soon as the view is made.

#include "platform/ui/ChildFrame.h"

class CHistoryGraphView;

class CHistoryFrame : public ui::ChildFrame {
 public:
  // False (no frame) without a view.
  bool OnCreateClient(ui::CreateContext& context) override;
  CHistoryGraphView* GetGraphView() const { return m_view; }

 private:
  CHistoryGraphView* m_view = nullptr;
};
