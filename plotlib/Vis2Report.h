#pragma once
// A report of pages.  Parts (usually whole Vis2Tools pages with their own
// tools, or text tables and graphs) are appended one after the other into
// a column; MakePages then turns the column into the page list, and
// SelectPage chooses the page that Size and OnDraw show, so a view prints
// page n by selecting it and drawing the report.  A page is never cut:
// the whole column becomes one page, however tall.  The report also owns
// tool tables of its own, which parts without their own scope use.

#include <memory>
#include <vector>

#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2Tools.h"

class Vis2Report : public Vis2Tools {
  DECLARE_DYNAMIC(Vis2Report)

 public:
  Vis2Report();
  ~Vis2Report() override;

  // Adds a part to the column (its parent becomes the column).  After
  // MakePages the part goes to the last page.
  void Append(Vis2* part);
  // Turns the column into the one page and returns the page count; later
  // calls return the count and change nothing.  pageHeight (0 or more)
  // does not cut anything.
  int MakePages(int pageHeight);
  void SelectPage(int n) { m_currentPage = n; }
  int GetPageCount() const { return m_pageCount; }
  int GetCurrentPage() const { return m_currentPage; }
  // What the report holds: its column, or its pages once they are made.
  std::vector<Vis2Column*> Columns() const;

  // The column's size before MakePages, then the current page's; (0, 0)
  // for a page that does not exist.
  draw::Size Size() override;
  void OnDraw() override;
  // The report's tables, the column and every page.
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;

 private:
  Vis2Column* CurrentPage() const;

  std::unique_ptr<Vis2Column> m_column;
  int m_pageCount = 0;
  int m_currentPage = 0;
  std::vector<std::unique_ptr<Vis2Column>> m_pages;
};
