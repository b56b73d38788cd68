/*
 * Implements the single-drawing view. SetVis2 takes ownership of a graph and either a full report
 * or a list of pages, and SetGraph and the pages loop wrap each in a Vis2Main root. OnDraw picks
 * the graph, the report root or the first page according to the full-report toggle and paints it
 * through the shared reportview helpers. Printing goes through the report's own pages when there
 * is a report, otherwise through the stored pages. m_pageCount is set by the pages-mode SetVis2 or
 * by OnPreparePrinting, and OnPrint checks printed page numbers against it.
 */
#include "corelib/views/CVis2View.h"

#include "corelib/views/ReportViewDrawing.h"
#include "platform/ui/Application.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/ScrollViewWindow.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Report.h"

using reportview::BorrowedRoot;
using reportview::kViewFullReport;

// The full-report command is enabled only when there is a report, or in pages mode with exactly
// one page; with several pages the toggle stays greyed.
CVis2View::CVis2View() : m_window(std::make_unique<ScrollViewWindow>(this)) {
  OnCommand(kViewFullReport, [this] { OnViewFullReport(); });
  OnUpdateCommand(kViewFullReport, [this](ui::CmdUI& cmd) {
    cmd.SetText(m_fullReport ? reportview::kViewGraphText : reportview::kViewFullReportText);
    cmd.Enable(m_report != nullptr || (m_pagesMode && m_pageCount == 1));
  });
  EnableStandardPrinting();
}

CVis2View::~CVis2View() = default;

void CVis2View::SetVis2(std::unique_ptr<Vis2> graph, std::unique_ptr<Vis2Report> report) {
  // The root borrows the report, so it is reset before the report it points to is replaced.
  m_reportRoot.reset();
  m_report = std::move(report);
  if (m_report) m_reportRoot = std::make_unique<BorrowedRoot>(m_report.get());
  SetGraph(std::move(graph));
}

void CVis2View::SetGraph(std::unique_ptr<Vis2> graph) {
  // m_current may point into the old root, so it is cleared before that root is destroyed.
  m_current = nullptr;
  m_graph.reset();
  if (!graph) return;
  m_graph = std::make_unique<Vis2Main>();
  m_graph->Add(graph.release());
  reportview::FitScrollSizes(*this, *m_graph);
  m_current = m_graph.get();
}

void CVis2View::SetVis2(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages) {
  // Pages mode is switched on here, and the other SetVis2 does not switch it off.
  m_pagesMode = 1;
  m_pages.clear();
  for (std::unique_ptr<Vis2Tools>& page : pages) {
    if (!page) continue;
    auto root = std::make_unique<Vis2Main>();
    root->Add(page.release());
    m_pages.push_back(std::move(root));
  }
  m_pageCount = static_cast<int>(m_pages.size());
  SetGraph(std::move(graph));
}

QSize CVis2View::GetWantedClientSize() const {
  const QSize page = reportview::PixelsForAll(
      *this, {m_graph.get(), m_reportRoot ? &m_reportRoot->Root() : nullptr,
              m_pages.empty() ? nullptr : m_pages.front().get()});
  // An empty size, with nothing to show, falls back to the device's total size.
  return page.isEmpty() ? GetDeviceTotalSize() : page;
}

int CVis2View::AdjustSizeToContents() {
  if (!m_graph && !m_reportRoot && m_pages.empty()) return 0;
  const QSize page = GetWantedClientSize();
  return reportview::FitFrameToDrawing(*this, draw::Size(page.width(), page.height()));
}

bool CVis2View::OnToolTipText(unsigned id, std::string& tip) {
  if (!reportview::FullReportToolTip(id, m_fullReport != 0, tip)) return false;
  if (ui::Application* app = ui::Application::Instance())
    if (ui::MainFrame* main = app->GetMainFrame())
      main->SetMessageText(m_fullReport ? "Display graph only" : "Display full report related to this graph");
  return true;
}

void CVis2View::OnViewFullReport() {
  // Only the paint changes; the scroll sizes still follow the graph fitted in SetGraph.
  m_fullReport = !m_fullReport;
  Viewport()->update();
}

void CVis2View::OnInitialUpdate() {
  ui::ScrollView::OnInitialUpdate();
  SetScrollSizes(draw::MM_TEXT, draw::Size(100, 100));
}

void CVis2View::OnDraw(draw::DC* dc) {
  if (!m_fullReport) {
    m_current = m_graph.get();
    if (m_current) reportview::PaintOnScreen(*this, *m_current, dc, m_window.get());
    return;
  }
  if (m_reportRoot) {
    m_current = &m_reportRoot->Root();
    reportview::PaintOnScreen(*this, *m_current, dc, m_window.get());
    return;
  }
  // Without a report, full-report mode shows the first page, or nothing when there are no pages.
  m_current = m_pages.empty() ? nullptr : m_pages.front().get();
  if (m_current) reportview::PaintOnScreen(*this, *m_current, dc, m_window.get());
}

bool CVis2View::OnPreparePrinting(ui::PrintInfo& info) {
  if (!DoPreparePrinting(info)) return false;
  // MakePages(1) gives the report's printed page count, which OnBeginPrinting then passes on as
  // the maximum page.
  if (m_report) m_pageCount = m_report->MakePages(1);
  info.m_nNumPreviewPages = 1;
  return true;
}

void CVis2View::OnBeginPrinting(draw::DC*, ui::PrintInfo& info) {
  info.SetMaxPage(static_cast<unsigned short>(m_pageCount));
}

void CVis2View::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  const int page = static_cast<int>(info.m_nCurPage);
  // Printed page numbers are 1-based: page 3 of 3 selects report page index 2.
  if (page < 1 || page > m_pageCount) return;
  if (m_reportRoot) {
    m_report->SelectPage(page - 1);
    reportview::PrintOnPage(m_reportRoot->Root(), dc);
    return;
  }
  if (m_pagesMode && page <= static_cast<int>(m_pages.size())) reportview::PrintOnPage(*m_pages[page - 1], dc);
}
