#include "corelib/views/ReportViewDrawing.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractScrollArea>
#include <QStyle>

#include "platform/draw/DC.h"
#include "platform/draw/Gdi.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTitle.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "plotlib/Mapping.h"

namespace reportview {

BorrowedRoot::BorrowedRoot(Vis2* drawing) {
  if (drawing) m_root.Add(drawing);
}

BorrowedRoot::~BorrowedRoot() { m_root.DetachChildren(); }

draw::Size DrawingPixels(const ui::ScrollView& view, Vis2& drawing) {
  const draw::Size size = drawing.Size();
  return {draw::MulDiv(size.cx, view.logicalDpiX(), 1000), draw::MulDiv(size.cy, view.logicalDpiY(), 1000)};
}

QSize PixelsForAll(const ui::ScrollView& view, std::initializer_list<Vis2*> drawings) {
  QSize all;
  for (Vis2* drawing : drawings)
    if (drawing) {
      const draw::Size pixels = DrawingPixels(view, *drawing);
      all = all.expandedTo(QSize(pixels.cx, pixels.cy));
    }
  return all;
}

void FitScrollSizes(ui::ScrollView& view, Vis2& drawing) {
  const draw::Size pixels = DrawingPixels(view, drawing);
  view.SetScrollSizes(draw::MM_TEXT, draw::Size(pixels.cx - 2, pixels.cy - 2));
}

namespace {

// The mapping for `dc` at 1:1 with the logical origin `origin`.
void PrepareOneToOne(Vis2Main& root, draw::DC* dc, const draw::Point& origin) {
  root.PrepareMappingFor(dc, nullptr, 0, 0);
  Mapping* map = root.Map();
  map->SetZoom(0, 0);
  map->SetZoom(1000, 1000);
  map->SetLogicalOrg(origin);
}

}  // namespace

void PaintOnScreen(ui::ScrollView& view, Vis2Main& root, draw::DC* dc, DrawingWindow* window) {
  const QPoint scroll = view.GetDeviceScrollPosition();
  PrepareOneToOne(root, dc, draw::Point(-scroll.x(), -scroll.y()));
  // The world is mapped with y upwards: the converted height is negative.
  const draw::Size converted = root.Map()->ToLogical(root.Size());
  const draw::Size extent(std::abs(converted.cx), std::abs(converted.cy));
  if (extent.cx > 0 && extent.cy > 0) {
    const draw::Size wanted(std::max(1, extent.cx - 5), std::max(1, extent.cy - 5));
    // Compared with what it would become, so a paint never asks for another.
    if (wanted != view.GetTotalSize() || view.GetMapMode() != draw::MM_TEXT) view.SetScrollSizes(draw::MM_TEXT, wanted);
  }
  root.SetWindow(window);
  root.Draw(dc);
}

void PrintOnPage(Vis2Main& root, draw::DC* dc) {
  if (!dc) return;
  // The page's top keeps the printed reports' margin; its width, which
  // holds the text with room on both sides, is centred on the paper.
  const int width = draw::MulDiv(root.Size().cx, dc->GetDeviceCaps(draw::LOGPIXELSX), 1000);
  const draw::Rect area = ui::PrintedArea(*dc);
  const int saved = dc->SaveDC();
  dc->OffsetViewportOrg((area.left + area.right - width) / 2, area.top);
  PrepareOneToOne(root, dc, draw::Point(0, 0));
  root.SetWindow(nullptr);
  root.Draw(dc);
  dc->RestoreDC(saved);
}

void NameReportWindow(ui::View* view, const std::string& report, const std::string& subject) {
  ui::ChildFrame* frame = view ? view->GetParentFrame() : nullptr;
  if (!frame) return;
  frame->SetAddToTitle(false);
  frame->SetWindowNumber(0);
  if (ui::Document* doc = view->GetDocument()) doc->UpdateFrameCounts();
  frame->SetWindowText(subject.empty() ? report : report + " - " + subject);
  ui::SetPrintTitle(*view, subject.empty() ? report : subject + " - " + report);
}

int FitFrameToDrawing(ui::ScrollView& view, const draw::Size& pixels) {
  ui::ChildFrame* frame = view.GetParentFrame();
  if (!frame || frame->isMaximized()) return 0;
  // The client area without the scroll bars, which go once the drawing fits.
  const QWidget* client = view.Viewport();
  int clientWidth = client->width(), clientHeight = client->height();
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(client->parentWidget())) {
    clientWidth = area->width() - 2 * area->frameWidth();
    clientHeight = area->height() - 2 * area->frameWidth();
  }
  QSize want(frame->width() - clientWidth + pixels.cx, frame->height() - clientHeight + pixels.cy);
  // Within the main window's client area: a frame that grows where the
  // area placed it moves back, and one larger than the area scrolls.
  if (const QSize room = frame->Room(); !room.isEmpty()) {
    // A drawing taller than the room scrolls down, so its width takes the
    // scroll bar's too (and a wider one the other way).
    const int bar = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (want.height() > room.height()) want.rwidth() += bar;
    if (want.width() > room.width()) want.rheight() += bar;
    want = want.boundedTo(room);
    frame->move(std::clamp(frame->x(), 0, room.width() - want.width()),
                std::clamp(frame->y(), 0, room.height() - want.height()));
  }
  frame->resize(want);
  return 1;
}

bool FullReportToolTip(unsigned id, bool fullReportShown, std::string& tip) {
  if (id != kViewFullReport) return false;
  tip = fullReportShown ? "Graph" : "Full Report";
  return true;
}

}  // namespace reportview
