#pragma once
// The report view that shows one drawing: a graph and, on request (View
// Full Report), the full report that belongs to it; or, in pages mode, a
// series of report pages with an optional graph.  It prints the full
// report, or the pages, one printed page each; a graph alone prints
// nothing.  The view owns every drawing handed to it and deletes it.
//
// Drawings are drawn at 1:1 through a drawing root (Vis2Main) that maps
// their thousandths of an inch to the screen's pixels; the view scrolls
// over that extent in pixels (MM_TEXT).

#include <memory>
#include <string>
#include <vector>

#include "corelib/views/ReportViewDrawing.h"
#include "platform/ui/ScrollView.h"

class ScrollViewWindow;
class Vis2;
class Vis2Main;
class Vis2Report;
class Vis2Tools;

class CVis2View : public ui::ScrollView {
 public:
  CVis2View();
  ~CVis2View() override;

  // Takes the graph (may be null) and its full report (may be null); the
  // graph is shown and the scroll sizes follow it.
  void SetVis2(std::unique_ptr<Vis2> graph, std::unique_ptr<Vis2Report> report);
  // Pages mode: takes the pages (null entries are left out) and the graph
  // (may be null: then the view shows nothing until View Full Report shows
  // the first page).
  void SetVis2(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages);

  // Resizes the frame so that the client area holds the graph and its whole
  // page (the full report, or the first page), keeping its place, within
  // the main window's client area; 1.  0, and nothing
  // changes, when the frame is maximised or the view has nothing to show.
  int AdjustSizeToContents();
  // What the window asks for when it opens: room for the graph and its
  // whole page.
  QSize GetWantedClientSize() const override;

  // Whether the full report (or the first page) is shown instead of the graph.
  bool IsFullReportShown() const { return m_fullReport != 0; }
  // The pages of pages mode, or the printed pages of the full report once
  // printing was prepared; 0 for a graph alone.
  int GetPageCount() const { return m_pageCount; }
  bool IsPagesMode() const { return m_pagesMode != 0; }
  // The root that holds the graph (null without one).
  Vis2Main* GraphRoot() const { return m_graph.get(); }

  // The tool tip of a toolbar button of the view: for View Full Report
  // "Graph" while the full report is shown, else "Full Report", with the
  // matching prompt in the status bar.  False for any other button.
  virtual bool OnToolTipText(unsigned id, std::string& tip);

  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

 private:
  void OnViewFullReport();
  // The graph shown, wrapped in its root (null: none).
  void SetGraph(std::unique_ptr<Vis2> graph);
  std::unique_ptr<ScrollViewWindow> m_window;
  // The drawing the last paint drew (or the graph wrapper); not owned.
  Vis2Main* m_current = nullptr;
  int m_pageCount = 0;
  std::vector<std::unique_ptr<Vis2Main>> m_pages;
  std::unique_ptr<Vis2Main> m_graph;
  std::unique_ptr<Vis2Report> m_report;
  // The root that shows and prints the full report; it goes before the report.
  std::unique_ptr<reportview::BorrowedRoot> m_reportRoot;
  int m_fullReport = 0;
  int m_pagesMode = 0;
};
