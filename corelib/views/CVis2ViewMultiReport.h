#pragma once
// The report view over a series of pages, each with a graph form and a
// report form (View Full Report switches between them), with commands to
// go to the first, last, next and previous page; each page may have a
// caption, which becomes the frame's caption when a page command reaches
// it.  Printing prints the report forms, one printed page each.  The view
// owns the pages handed to it.
//
// The page count is the number of page titles given (0 without titles);
// a page index that has no page shows and prints nothing.

#include <memory>
#include <string>
#include <vector>

#include "corelib/views/ReportViewDrawing.h"
#include "platform/ui/ScrollView.h"

class ScrollViewWindow;
class Vis2Tools;

class CVis2ViewMultiReport : public ui::ScrollView {
 public:
  using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

  // Page commands (keys Ctrl+Home, Ctrl+End, PageDown, PageUp).
  static constexpr unsigned kFirstPage = 32821;
  static constexpr unsigned kLastPage = 32822;
  static constexpr unsigned kNextPage = 32823;
  static constexpr unsigned kPrevPage = 32824;

  CVis2ViewMultiReport();
  ~CVis2ViewMultiReport() override;

  // Takes the graph pages and the report pages; nothing at all when either
  // is empty.  The captions: with titles and subtitles, per title the title
  // and " <<subtitle>>", or the title, a blank and the subtitle when it
  // begins with "((" (a title without a subtitle stands alone); with
  // titles only, the titles.  The page count becomes the number of titles
  // (unchanged without titles).  Shows page 0; the frame's caption is left
  // as it is.  What the view prints is named by the pages' subject (the
  // first subtitle) and titles: "Pumps - P1 to P9" (PrintTitleOf).
  void SetVis2(Pages graphs, Pages reports, const std::vector<std::string>* titles,
               const std::vector<std::string>* subtitles);

  // Shows page n and makes its caption the frame's; nothing when n is not
  // a page or is the current one.
  void GoToPage(int n);
  void GoToFirstPage();
  void GoToLastPage();
  void GoToNextPage();
  void GoToPrevPage();
  int GetPageNumber() const { return m_page; }
  int GetNumberOfPages() const { return m_pageCount; }
  const std::vector<std::string>& GetCaptions() const { return m_captions; }
  bool IsFullReportShown() const { return m_fullReport != 0; }
  // The page form shown (report or graph form of the current page); null
  // when there is none.
  Vis2Tools* ShownPage() const;

  // Resizes the frame so that the client area holds both forms of the
  // current page, its graph and its whole report, within the main window's
  // client area; 1, also when the view has no pages
  // (nothing changes).  0 when maximised.
  int AdjustSizeToContents();
  // What the window asks for when it opens: room for both forms of the
  // current page.
  QSize GetWantedClientSize() const override;
  // "Graph" or "Full Report" for View Full Report; false for other ids.
  virtual bool OnToolTipText(unsigned id, std::string& tip);

  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

 protected:
  // Closing the view itself (not its frame) deletes every page; the window
  // stays and shows nothing from then on.
  void closeEvent(QCloseEvent* event) override;

 public:
  // The name of a printed page series: the first subtitle (without the
  // parentheses of the "((...))" form), " - ", and the first title, or the
  // first and the last joined by " to " when they differ; empty without titles.
  static std::string PrintTitleOf(const std::vector<std::string>* titles, const std::vector<std::string>* subtitles);

 private:
  void ReleasePages();

  std::unique_ptr<ScrollViewWindow> m_window;
  Pages m_graphs;
  Pages m_reports;
  // The root of the page shown by the last paint; it borrows the page, so
  // it is declared after the pages and goes before them.
  std::unique_ptr<reportview::BorrowedRoot> m_current;
  int m_pageCount = 0;
  int m_page = -1;
  int m_fullReport = 0;
  std::vector<std::string> m_captions;
};
