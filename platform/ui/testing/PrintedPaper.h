#pragma once
// A sheet of A4 paper (8.27 x 11.69 inches) whose printable area keeps a
// printer's own margin from every edge, for tests that print on it and
// measure where the ink fell.

#include <array>
#include <functional>

#include <QImage>

namespace draw {
class DC;
}  // namespace draw
namespace ui {
struct PrintInfo;
class View;
}  // namespace ui

namespace uitest {

class PrintedPaper {
 public:
  // At `dpi` pixels per inch; `hardware`: the printer's own margin in
  // hundredths of an inch on every side.
  explicit PrintedPaper(int dpi = 100, int hardware = 14);

  // Lets `print` draw on a printing context of the printable area (its
  // origin the area's top left corner).
  void Print(const std::function<void(draw::DC&)>& print);
  // Prints page `page` of `view` as a print job does, the printing
  // prepared in `info` (OnPreparePrinting) before.
  void PrintPage(ui::View& view, ui::PrintInfo& info, unsigned page = 1);
  // Pixels from each edge of the paper to the nearest ink (a pixel darker
  // than light grey): left, top, right, bottom.  The whole sheet's size
  // on every side when nothing was printed.
  std::array<int, 4> InkMargins() const;
  // The margin every printed page keeps, from the paper's edges: the
  // printer's own and the printed reports' 10 mm.
  int ExpectedMargin() const;
  const QImage& Image() const { return m_paper; }

 private:
  int m_dpi, m_width, m_height, m_hardware;
  QImage m_paper;
};

}  // namespace uitest
