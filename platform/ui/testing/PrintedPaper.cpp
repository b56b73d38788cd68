/*
 * Builds a white A4 image at a given dpi, lets drawing code print onto it through a QtDC whose
 * origin is moved in by the printer's margin, and then measures where the ink fell. At 100 dpi the
 * sheet is 827 x 1169 pixels with a 14 pixel hardware margin.
 */
#include "platform/ui/testing/PrintedPaper.h"

#include <algorithm>

#include <QPainter>

#include "platform/draw/DeviceCaps.h"
#include "platform/draw/QtDC.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/View.h"

namespace uitest {

PrintedPaper::PrintedPaper(int dpi, int hardware)
    : m_dpi(dpi),
      m_width(827 * dpi / 100),
      m_height(1169 * dpi / 100),
      m_hardware(hardware * dpi / 100),
      m_paper(m_width, m_height, QImage::Format_RGB32) {
  m_paper.fill(Qt::white);
}

void PrintedPaper::Print(const std::function<void(draw::DC&)>& print) {
  QPainter painter(&m_paper);
  painter.translate(m_hardware, m_hardware);
  // The printable area in paper pixels; at the defaults, (14, 14, 813, 1155).
  const draw::Rect printable(m_hardware, m_hardware, m_width - m_hardware, m_height - m_hardware);
  draw::QtDC dc(painter, draw::DeviceCaps::Printer(m_dpi, draw::Size(m_width, m_height), printable));
  print(dc);
}

void PrintedPaper::PrintPage(ui::View& view, ui::PrintInfo& info, unsigned page) {
  Print([&](draw::DC& dc) {
    view.OnBeginPrinting(&dc, info);
    // The page is set before OnPrepareDC so that call sees the page being printed.
    info.m_nCurPage = page;
    view.OnPrepareDC(&dc, &info);
    draw::Rect drawn(0, 0, dc.GetDeviceCaps(draw::HORZRES), dc.GetDeviceCaps(draw::VERTRES));
    // The device size is turned into the view's logical units, after OnPrepareDC has set the
    // mapping.
    dc.DPtoLP(&drawn);
    info.m_rectDraw = drawn;
    view.OnPrint(&dc, info);
    view.OnEndPrinting(&dc, info);
  });
}

std::array<int, 4> PrintedPaper::InkMargins() const {
  int left = m_width, top = m_height, right = -1, bottom = -1;
  for (int y = 0; y < m_height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(m_paper.constScanLine(y));
    for (int x = 0; x < m_width; ++x)
      if (qGray(line[x]) < 200) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  // With no ink, left stays at the width and right at -1, so each side's margin is the sheet's
  // full size.
  return {left, top, m_width - 1 - right, m_height - 1 - bottom};
}

// For a 10 mm margin at 100 dpi: 10 * 10 * 100 / 254 = 39 pixels (integer division), 53 with the
// hardware margin.
int PrintedPaper::ExpectedMargin() const { return m_hardware + ui::kPrintMarginMm * 10 * m_dpi / 254; }

}  // namespace uitest
