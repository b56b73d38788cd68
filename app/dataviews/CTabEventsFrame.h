#pragma once
// The events window: the events view over the grid of table Events, in a
// static splitter of two rows.  The grid opens itself with every event,
// ordered by unit, date and working age; the document's command then
// loads the events view.

#include "platform/ui/ChildFrame.h"

class CEventsView;
class CGridView;

class CTabEventsFrame : public ui::ChildFrame {
 public:
  // False (no frame) when the splitter or a pane cannot be made.
  bool OnCreateClient(ui::CreateContext& context) override;

  CEventsView* GetEventsView() const { return m_events; }
  CGridView* GetGridView() const { return m_grid; }

 private:
  CEventsView* m_events = nullptr;
  CGridView* m_grid = nullptr;
};
