#pragma once
// The device context that paints through QPainter: on a widget or an image
// with a painter the caller owns, on an image of its own, on a printer, or
// into a PDF file.  Logical coordinates are mapped to device pixels by the
// context (QPainter's own transform is left as the caller set it); shapes
// are drawn without antialiasing so that the device rules on which pixels
// a shape covers hold.  A printing context paints between StartDoc and
// EndDoc, one page from each StartPage to its EndPage.

#include <memory>
#include <string>

#include "platform/draw/DC.h"

class QImage;
class QPageSize;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QRect;
class QRectF;
class QSaveFile;
class QString;

namespace draw {

class QtDC final : public DC {
 public:
  // Paints with a painter that is active on its device; caps describe the
  // device (CapsOf by default).
  QtDC(QPainter& painter, const DeviceCaps& caps);
  explicit QtDC(QPainter& painter);
  // Paints on the image; its dots per metre give the pixels per inch.
  explicit QtDC(QImage& image);
  // Prints on the printer (printing context).
  explicit QtDC(QPrinter& printer);
  // A printing context that writes a PDF file of pages of the given size
  // at dpi pixels per inch, the whole page printable.  The file appears
  // (replacing one of that name) only when EndDoc succeeds; AbortDoc or a
  // failure leaves any earlier file as it was.
  static std::unique_ptr<QtDC> ForPdf(const std::string& path, const QPageSize& page, int dpi = 600);
  ~QtDC() override;

  // The capabilities of a Qt paint device: printers and PDF writers from
  // their page layout, everything else as a display.
  static DeviceCaps CapsOf(const QPaintDevice& device);

  int StartDoc(const std::string& docName) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;

  bool LineTo(int x, int y) override;
  bool Polyline(const Point* points, int count) override;
  bool Polygon(const Point* points, int count) override;
  bool PolyPolygon(const Point* points, const int* counts, int polygons) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool RoundRect(int left, int top, int right, int bottom, int width, int height) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  void FillRect(const Rect& r, const Brush& brush) override;
  void FrameRect(const Rect& r, const Brush& brush) override;
  bool TextOut(int x, int y, std::string_view text) override;
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text,
                  const int* dx = nullptr) override;
  int DrawText(std::string_view text, Rect* rect, unsigned format) override;

  using DC::Arc;
  using DC::Chord;
  using DC::Ellipse;
  using DC::LineTo;
  using DC::Pie;
  using DC::Rectangle;
  using DC::RoundRect;

 private:
  enum class Shape { Arc, Pie, Chord };
  explicit QtDC(const DeviceCaps& caps);
  bool Ready();
  void ApplyState(bool useRop);
  template <class Draw>
  void Stroke(Draw draw);
  template <class Draw>
  void Fill(const BrushData& brush, Draw draw);
  bool PrepareShape(int left, int top, int right, int bottom, QRectF* outline, QRect* pixels);
  bool ArcShape(Shape shape, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  bool PaintText(int x, int y, std::string_view text, const int* dx);

  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_ownPainter;
  QPrinter* m_printer = nullptr;
  std::unique_ptr<QSaveFile> m_file;
  std::unique_ptr<QPdfWriter> m_pdf;
  bool m_inDoc = false, m_pageStarted = false;
  int m_pages = 0;
  int m_appliedClip = -1;
};

}  // namespace draw
