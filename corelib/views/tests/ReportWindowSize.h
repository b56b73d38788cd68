#pragma once
// What the tests of the report windows check of a window's size.

#include <QMdiArea>
#include <QSize>

#include <gtest/gtest.h>

#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/ReportViewDrawing.h"
#include "platform/draw/Geometry.h"
#include "platform/ui/ChildFrame.h"

// The window of a page series holds its current page, the chart and the
// whole report, as far as the main window's client area allows: it is at
// least as large as the page or as the area.  (The page's forms are
// measured by showing each.)
inline void ExpectHoldsItsPage(CVis2ViewMultiReport& report) {
  ui::ChildFrame* frame = report.GetParentFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->mdiArea(), nullptr);
  QSize page;
  for (int form = 0; form < 2; ++form) {
    ASSERT_NE(report.ShownPage(), nullptr);
    const draw::Size size = report.ShownPage()->Size();
    page = page.expandedTo(QSize(draw::MulDiv(size.cx, report.logicalDpiX(), 1000),
                                 draw::MulDiv(size.cy, report.logicalDpiY(), 1000)));
    report.OnCmdMsg(reportview::kViewFullReport, nullptr);
  }
  const QSize room = frame->mdiArea()->viewport()->size();
  EXPECT_GE(report.Viewport()->width(), std::min(page.width(), room.width() * 3 / 4))
      << "page " << page.width() << " in " << room.width();
  EXPECT_GE(report.Viewport()->height(), std::min(page.height(), room.height() * 3 / 4))
      << "page " << page.height() << " in " << room.height();
  EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(frame->geometry()));
}
