#pragma once
// The state of one print job or preview, as the view's printing steps see
// it: the page range (a maximum page of 0xFFFF means "unknown": one page is
// printed), the page being printed, the printable rectangle and whether
// printing goes on.

#include <memory>
#include <string>

#include "platform/draw/Geometry.h"

class QPrinter;
namespace draw {
class DC;
}  // namespace draw

namespace ui {

inline constexpr unsigned kUnknownMaxPage = 0xFFFF;
// The margin every printed report keeps from the printable area's edges.
inline constexpr int kPrintMarginMm = 10;

// Where a printed page of `dc` draws: its printable area less the margin
// on every side, in device units (the margin converted by the device's
// pixels per inch across and down).
draw::Rect PrintedArea(const draw::DC& dc);
// The printed area's height in thousandths of an inch, the height pages of
// graphs are laid out on: of `dc`, or of a printable area `printableMm`
// millimetres high.
int PrintedHeightMils(const draw::DC& dc);
int PrintedHeightMils(double printableMm);

struct PrintInfo {
  void SetMinPage(unsigned page) { m_minPage = page; }
  void SetMaxPage(unsigned page) { m_maxPage = page; }
  unsigned GetMinPage() const { return m_minPage; }
  unsigned GetMaxPage() const { return m_maxPage; }
  // The range the user chose (the whole range unless a page range was asked for).
  unsigned GetFromPage() const { return m_fromPage ? m_fromPage : m_minPage; }
  unsigned GetToPage() const { return m_toPage ? m_toPage : m_maxPage; }
  void SetPageRange(unsigned from, unsigned to) {
    m_fromPage = from;
    m_toPage = to;
  }

  bool m_bPreview = false;        // print preview
  bool m_bDirect = false;         // printing without the print dialog
  bool m_bContinuePrinting = true;
  unsigned m_nCurPage = 1;
  unsigned m_nNumPreviewPages = 1;
  draw::Rect m_rectDraw;          // the printable area of the page, logical units
  std::string m_pdfPath;          // printing into this PDF file (no printer, no dialog)
  std::shared_ptr<QPrinter> m_printer;  // the printer prepared (and chosen) for the job; null before

 private:
  unsigned m_minPage = 1;
  unsigned m_maxPage = kUnknownMaxPage;
  unsigned m_fromPage = 0, m_toPage = 0;
};

}  // namespace ui
