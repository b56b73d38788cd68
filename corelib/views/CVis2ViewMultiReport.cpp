/*
 * Implements the paged view. SetVis2 takes ownership of the graph and report lists, builds the
 * per-page captions and the print title, and resets to page 0. The four page commands all go
 * through GoToPage, which moves m_page and sets the frame caption. OnDraw wraps the current page's
 * graph or report form, chosen by the full-report toggle, in a BorrowedRoot kept in m_current,
 * while printing wraps each report page in a temporary root. Closing the view releases every page,
 * so later paints draw nothing.
 */
#include "corelib/views/CVis2ViewMultiReport.h"

#include <QCloseEvent>

#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTitle.h"
#include "plotlib/ScrollViewWindow.h"
#include "plotlib/Vis2Tools.h"

using reportview::BorrowedRoot;
using reportview::kViewFullReport;

CVis2ViewMultiReport::CVis2ViewMultiReport() : m_window(std::make_unique<ScrollViewWindow>(this)) {
  OnCommand(kFirstPage, [this] { GoToFirstPage(); });
  OnCommand(kLastPage, [this] { GoToLastPage(); });
  OnCommand(kNextPage, [this] { GoToNextPage(); });
  OnCommand(kPrevPage, [this] { GoToPrevPage(); });
  // Both guards need at least one page: on page 0 of 5, First and Previous are greyed while Last
  // and Next stay enabled.
  const auto notFirst = [this](ui::CmdUI& cmd) { cmd.Enable(m_pageCount > 0 && m_page != 0); };
  const auto notLast = [this](ui::CmdUI& cmd) { cmd.Enable(m_pageCount > 0 && m_page != m_pageCount - 1); };
  OnUpdateCommand(kFirstPage, notFirst);
  OnUpdateCommand(kPrevPage, notFirst);
  OnUpdateCommand(kLastPage, notLast);
  OnUpdateCommand(kNextPage, notLast);
  OnCommand(kViewFullReport, [this] {
    m_fullReport = !m_fullReport;
    Viewport()->update();
  });
  OnUpdateCommand(kViewFullReport, [this](ui::CmdUI& cmd) {
    cmd.SetText(m_fullReport ? reportview::kViewGraphText : reportview::kViewFullReportText);
    cmd.Enable(m_pageCount > 0);
  });
  EnableStandardPrinting();
}

CVis2ViewMultiReport::~CVis2ViewMultiReport() = default;

void CVis2ViewMultiReport::SetVis2(Pages graphs, Pages reports, const std::vector<std::string>* titles,
                                   const std::vector<std::string>* subtitles) {
  // Returns before any state changes, so an empty list leaves the previous pages, count and
  // current page in place.
  if (graphs.empty() || reports.empty()) return;
  // The old root borrows a page that is about to be replaced, so it is dropped first.
  m_current.reset();
  m_graphs = std::move(graphs);
  m_reports = std::move(reports);
  m_captions.clear();
  ui::SetPrintTitle(*this, PrintTitleOf(titles, subtitles));
  if (titles) {
    for (std::size_t i = 0; i < titles->size(); ++i) {
      const std::string& title = (*titles)[i];
      if (!subtitles || i >= subtitles->size()) {
        m_captions.push_back(title);
        continue;
      }
      const std::string& subtitle = (*subtitles)[i];
      // Title "P1" with subtitle "Pumps" gives "P1 <<Pumps>>"; with subtitle "((Pumps))" it gives
      // "P1 ((Pumps))".
      m_captions.push_back(subtitle.starts_with("((") ? title + " " + subtitle : title + " <<" + subtitle + ">>");
    }
    // Without titles, m_pageCount keeps its previous value even though the pages were replaced.
    m_pageCount = static_cast<int>(titles->size());
  }
  m_page = 0;
  // The scroll sizes follow the first graph form only; moving to another page does not refit them.
  if (m_graphs.front()) reportview::FitScrollSizes(*this, *m_graphs.front());
  Viewport()->update();
}

std::string CVis2ViewMultiReport::PrintTitleOf(const std::vector<std::string>* titles,
                                               const std::vector<std::string>* subtitles) {
  if (!titles || titles->empty()) return {};
  const std::string& first = titles->front();
  const std::string& last = titles->back();
  // Titles "P1" through "P9" give "P1 to P9"; when the first and last titles are equal, the result
  // is just that title.
  const std::string pages = first == last ? first : first + " to " + last;
  std::string subject = subtitles && !subtitles->empty() ? subtitles->front() : std::string();
  // "((Pumps))" is trimmed to "Pumps" by dropping two characters at each end; a subject marked at
  // one end only is kept as it is.
  if (subject.starts_with("((") && subject.ends_with("))")) subject = subject.substr(2, subject.size() - 4);
  return subject.empty() ? pages : subject + " - " + pages;
}

void CVis2ViewMultiReport::GoToPage(int n) {
  // Out-of-range targets make the page commands do nothing at the ends, such as Next on the last
  // page.
  if (n < 0 || n >= m_pageCount || n == m_page) return;
  m_page = n;
  if (n < static_cast<int>(m_captions.size()))
    if (ui::ChildFrame* frame = GetParentFrame()) frame->SetWindowText(m_captions[n]);
  Viewport()->update();
}

void CVis2ViewMultiReport::GoToFirstPage() { GoToPage(0); }
void CVis2ViewMultiReport::GoToLastPage() { GoToPage(m_pageCount - 1); }
void CVis2ViewMultiReport::GoToNextPage() { GoToPage(m_page + 1); }
void CVis2ViewMultiReport::GoToPrevPage() { GoToPage(m_page - 1); }

QSize CVis2ViewMultiReport::GetWantedClientSize() const {
  const auto form = [this](const Pages& pages) {
    // An index outside either list gives null for that form, which PixelsForAll then receives.
    return m_page >= 0 && m_page < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(m_page)].get()
                                                                   : nullptr;
  };
  const QSize page = reportview::PixelsForAll(*this, {form(m_graphs), form(m_reports)});
  return page.isEmpty() ? GetDeviceTotalSize() : page;
}

int CVis2ViewMultiReport::AdjustSizeToContents() {
  // An empty view returns 1 here, where CVis2View returns 0.
  if (m_graphs.empty() || m_reports.empty()) return 1;
  const QSize page = GetWantedClientSize();
  return reportview::FitFrameToDrawing(*this, draw::Size(page.width(), page.height()));
}

bool CVis2ViewMultiReport::OnToolTipText(unsigned id, std::string& tip) {
  return reportview::FullReportToolTip(id, m_fullReport != 0, tip);
}

void CVis2ViewMultiReport::OnInitialUpdate() {
  ui::ScrollView::OnInitialUpdate();
  SetScrollSizes(draw::MM_TEXT, draw::Size(100, 100));
}

Vis2Tools* CVis2ViewMultiReport::ShownPage() const {
  const Pages& pages = m_fullReport ? m_reports : m_graphs;
  if (m_page < 0 || m_page >= static_cast<int>(pages.size())) return nullptr;
  return pages[static_cast<std::size_t>(m_page)].get();
}

void CVis2ViewMultiReport::OnDraw(draw::DC* dc) {
  // The root is rebuilt on each paint because the page shown depends on both m_page and the
  // toggle.
  m_current.reset();
  Vis2Tools* page = ShownPage();
  if (!page) return;
  m_current = std::make_unique<BorrowedRoot>(page);
  reportview::PaintOnScreen(*this, m_current->Root(), dc, m_window.get());
}

bool CVis2ViewMultiReport::OnPreparePrinting(ui::PrintInfo& info) { return DoPreparePrinting(info); }

void CVis2ViewMultiReport::OnBeginPrinting(draw::DC*, ui::PrintInfo& info) {
  info.SetMaxPage(static_cast<unsigned short>(m_pageCount));
}

void CVis2ViewMultiReport::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  const int page = static_cast<int>(info.m_nCurPage);
  // Also bounded by the report count, since m_pageCount comes from the titles and can exceed it.
  if (page < 1 || page > m_pageCount || page > static_cast<int>(m_reports.size())) return;
  Vis2Tools* report = m_reports[static_cast<std::size_t>(page - 1)].get();
  if (!report) return;
  // A local root is enough because the page is borrowed only for this one print call.
  BorrowedRoot root(report);
  reportview::PrintOnPage(root.Root(), dc);
}

void CVis2ViewMultiReport::ReleasePages() {
  m_current.reset();
  m_graphs.clear();
  m_reports.clear();
  m_pageCount = 0;
}

void CVis2ViewMultiReport::closeEvent(QCloseEvent* event) {
  ReleasePages();
  // The close is ignored, so the window stays open with nothing to show.
  event->ignore();
  Viewport()->update();
}
