#pragma once
// The inspections windows: a static splitter of the multi-graph view
// beside its inspections grid (CTabGraphFrame, one row of two panes; also
// the last-history window), or two by two with the events view under the
// multi-graph view and the events grid under the inspections grid
// (CTabGraphFrame4).  The panes belong to the document that opens the
// frame; a pane that cannot be made (the grid control is missing) fails
// the frame.

#include "platform/ui/ChildFrame.h"

class CEventsView;
class CGridView;
class CMultiGraphView;

namespace ui {
class Splitter;
}

class CTabGraphFrame : public ui::ChildFrame {
 public:
  CTabGraphFrame();
  ~CTabGraphFrame() override;

  bool OnCreateClient(ui::CreateContext& context) override;
  ui::Splitter* GetSplitter() const { return m_splitter; }
  CMultiGraphView* GetGraphView() const;
  CGridView* GetGridView() const;

 private:
  ui::Splitter* m_splitter = nullptr;
};

class CTabGraphFrame4 : public ui::ChildFrame {
 public:
  bool OnCreateClient(ui::CreateContext& context) override;
  ui::Splitter* GetSplitter() const { return m_splitter; }
  CMultiGraphView* GetGraphView() const;
  CEventsView* GetEventsView() const;
  // The inspections grid (upper) and the events grid (lower).
  CGridView* GetInspectionsGrid() const;
  CGridView* GetEventsGrid() const;

 private:
  ui::Splitter* m_splitter = nullptr;
};
