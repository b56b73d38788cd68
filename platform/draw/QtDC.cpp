/*
 * Carries out the drawing calls of a device context with QPainter. Each call maps its logical
 * points with LPtoDP, returns early when Ready says no painter is active or no page is open, and
 * calls ApplyState to bring the clip and composition mode up to date. Stroke and Fill then set the
 * pen or brush and run a drawing lambda once, or twice when a background colour goes under dashes
 * or hatches. Printing contexts create their painter in StartDoc and must follow the order
 * StartDoc, StartPage, EndPage, EndDoc (or AbortDoc). m_appliedClip remembers which clip version
 * the painter holds, so the clip is only reset when it changes.
 */
#include "QtDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "platform/draw/FontEngine.h"

namespace draw {
namespace {

// Qt rasterises fills by pixel centres and one-pixel lines on integer
// coordinates, which gives the device rules: outlines cover both end
// columns, fills leave out the right and bottom edges.
constexpr double kCentre = 0;

// Only the red, green and blue bytes are used, so every colour is fully opaque.
QColor ToQt(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Adds kCentre to both coordinates; with 0 the device integers are used as they are.
QPointF Centre(const Point& p) { return QPointF(p.x + kCentre, p.y + kCentre); }

// An unknown hatch code draws horizontal lines.
Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
  }
}

// A hatched brush gives the Qt pattern in the brush colour; every other style becomes a solid
// brush, so callers must leave out BS_NULL themselves.
QBrush ToQt(const BrushData& brush) {
  return brush.style == BS_HATCHED ? QBrush(ToQt(brush.color), HatchStyle(brush.hatch)) : QBrush(ToQt(brush.color));
}

// The union of the region's rectangles; a right edge is exclusive, so Rect(0, 0, 10, 5) becomes
// QRect(0, 0, 10, 5), pixels 0 to 9 across.
QRegion ToQt(const Region& region) {
  QRegion q;
  for (const Rect& r : region.Rects()) q += QRect(r.left, r.top, r.Width(), r.Height());
  return q;
}

// Number of QString units before a UTF-8 byte offset.
qsizetype Utf16Index(const std::string& text, int byteOffset) {
  // Decodes only the first byteOffset bytes; for "éa" an offset of 2 gives 1, because "é" takes
  // two bytes but one UTF-16 unit.
  return QString::fromUtf8(text.data(), byteOffset).size();
}

}  // namespace

// ---- Construction

QtDC::QtDC(const DeviceCaps& caps) : DC(caps) {}

QtDC::QtDC(QPainter& painter, const DeviceCaps& caps) : DC(caps), m_painter(&painter) {}

QtDC::QtDC(QPainter& painter) : QtDC(painter, CapsOf(*painter.device())) {}

// m_painter is set after the owned painter exists, so both point at the same painter, which paints
// on the image from construction on.
QtDC::QtDC(QImage& image) : DC(CapsOf(image)), m_ownPainter(std::make_unique<QPainter>(&image)) {
  m_painter = m_ownPainter.get();
}

// No painter exists yet; StartDoc creates one, so nothing can be painted before it.
QtDC::QtDC(QPrinter& printer) : DC(CapsOf(printer)), m_printer(&printer) {}

// The QSaveFile is not opened here; StartDoc opens it. The writer keeps a pointer to the file, and
// m_pdf is declared after m_file, so the writer is destroyed first.
std::unique_ptr<QtDC> QtDC::ForPdf(const std::string& path, const QPageSize& page, int dpi) {
  auto file = std::make_unique<QSaveFile>(QString::fromStdString(path));
  auto writer = std::make_unique<QPdfWriter>(file.get());
  writer->setResolution(dpi);
  writer->setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer->setCreator(QStringLiteral("TALVO"));
  // Uses the private constructor because no painter exists until StartDoc.
  std::unique_ptr<QtDC> dc(new QtDC(CapsOf(*writer)));
  dc->m_file = std::move(file);
  dc->m_pdf = std::move(writer);
  return dc;
}

QtDC::~QtDC() {
  // Ends an owned painter that is still active, such as the painter of an image or of a document
  // that was never ended.
  if (m_ownPainter && m_ownPainter->isActive()) m_ownPainter->end();
  // A document never ended leaves no file: the save file is not committed.
}

// Paged devices are measured at logicalDpiX: the full page gives the size, and the paint rectangle
// gives the printable area, with right = left + width as an exclusive edge.
DeviceCaps QtDC::CapsOf(const QPaintDevice& device) {
  if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device)) {
    const int dpi = device.logicalDpiX();
    const QPageLayout layout = paged->pageLayout();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    DeviceCaps caps = DeviceCaps::Printer(
        dpi, Size(full.width(), full.height()),
        Rect(paint.left(), paint.top(), paint.left() + paint.width(), paint.top() + paint.height()));
    // Printer takes a single dpi, so the vertical resolution is set afterwards to keep unequal
    // resolutions.
    caps.logPixelsY = device.logicalDpiY();
    // A print in shades of grey has one bit per pixel, as a printer without
    // colour tells it.
    if (const auto* printer = dynamic_cast<const QPrinter*>(&device); printer && printer->colorMode() != QPrinter::Color)
      caps.bitsPixel = 1;
    return caps;
  }
  // Every other device counts as a display of its pixel size and colour depth.
  DeviceCaps caps = DeviceCaps::Display(Size(device.width(), device.height()), device.logicalDpiX());
  caps.logPixelsY = device.logicalDpiY();
  caps.bitsPixel = device.depth();
  return caps;
}

// ---- Document and pages

int QtDC::StartDoc(const std::string& docName) {
  // Fails outside a printing context, inside an open document, or with neither a printer nor a PDF
  // writer.
  if (!IsPrinting() || m_inDoc || (!m_printer && !m_pdf)) return SP_ERROR;
  QPaintDevice* device = m_printer ? static_cast<QPaintDevice*>(m_printer) : m_pdf.get();
  if (m_printer) m_printer->setDocName(QString::fromStdString(docName));
  if (m_pdf) {
    m_pdf->setTitle(QString::fromStdString(docName));
    // The PDF writer writes into the save file, so the file must be open before the painter
    // begins.
    if (!m_file->open(QIODevice::WriteOnly)) return SP_ERROR;
  }
  m_ownPainter = std::make_unique<QPainter>();
  // Beginning the painter opens the first page. On failure the save file is cancelled, so no file
  // appears.
  if (!m_ownPainter->begin(device)) {
    m_ownPainter.reset();
    if (m_file) m_file->cancelWriting();
    return SP_ERROR;
  }
  m_painter = m_ownPainter.get();
  m_inDoc = true;
  m_pages = 0;
  // Resets the remembered clip version so that the first ApplyState on the new painter sets the
  // clip again.
  m_appliedClip = -1;
  return 1;
}

// A second StartPage without an EndPage fails.
int QtDC::StartPage() {
  if (!m_inDoc || m_pageStarted) return SP_ERROR;
  // The painter opened the first page; every further one is a new page.
  if (m_pages > 0) {
    const bool ok = m_printer ? m_printer->newPage() : m_pdf->newPage();
    if (!ok) return SP_ERROR;
  }
  ++m_pages;
  m_pageStarted = true;
  return 1;
}

// Only clears the flag; Ready then refuses painting until the next StartPage.
int QtDC::EndPage() {
  if (!m_inDoc || !m_pageStarted) return SP_ERROR;
  m_pageStarted = false;
  return 1;
}

int QtDC::EndDoc() {
  if (!m_inDoc) return SP_ERROR;
  m_inDoc = m_pageStarted = false;
  // The painter is ended before the writer is released, so every page is written out first.
  const bool painted = m_ownPainter->end();
  m_painter = nullptr;
  m_ownPainter.reset();
  if (m_file) {
    m_pdf.reset();  // flushes the writer into the file
    // commit only runs when the painter ended cleanly; an uncommitted save file leaves any earlier
    // file of that name as it was.
    if (!painted || !m_file->commit()) return SP_ERROR;
  }
  return painted ? 1 : SP_ERROR;
}

// Returns 1 once a document is open, whatever ending the painter does.
int QtDC::AbortDoc() {
  if (!m_inDoc) return SP_ERROR;
  m_inDoc = m_pageStarted = false;
  if (m_printer) m_printer->abort();
  m_ownPainter->end();
  m_painter = nullptr;
  m_ownPainter.reset();
  // Discards what was written, so no PDF file appears.
  if (m_file) m_file->cancelWriting();
  return 1;
}

// ---- Painting state

bool QtDC::Ready() { return m_painter && m_painter->isActive() && (!IsPrinting() || m_pageStarted || !m_inDoc); }

// Shapes are drawn without antialiasing to keep the device pixel rules. Qt's own background mode
// stays transparent because Stroke, Fill and PaintText paint OPAQUE backgrounds themselves.
void QtDC::ApplyState(bool useRop) {
  // Sets the clip only when the context's clip version differs from the one last given to the
  // painter.
  if (m_appliedClip != ClipVersion()) {
    const auto& clip = ClipRegion();
    if (clip) m_painter->setClipRegion(ToQt(*clip));
    else m_painter->setClipping(false);
    m_appliedClip = ClipVersion();
  }
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  m_painter->setBackgroundMode(Qt::TransparentMode);
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  // Raster operations are used only when the paint engine supports them; elsewhere XOR pens draw
  // in plain colour. FillRect and FrameRect pass false, so they ignore rop2.
  if (useRop && m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
    switch (CurrentState().rop2) {
      case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
      case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
      default: break;
    }
  }
  m_painter->setCompositionMode(mode);
}

// Strokes with the selected pen: the gaps of a styled pen are painted
// first in the background colour when the background mode is OPAQUE.
template <class Draw>
void QtDC::Stroke(Draw draw) {
  // R2_BLACK and R2_WHITE are handled by replacing the colour, not by a composition mode.
  const State& s = CurrentState();
  const PenData& pen = s.pen;
  const int style = pen.BaseStyle();
  if (style == PS_NULL || s.rop2 == R2_NOP) return;
  QColor color = ToQt(pen.color);
  if (s.rop2 == R2_BLACK) color = Qt::black;
  if (s.rop2 == R2_WHITE) color = Qt::white;

  // Pen width 0 becomes one device pixel. A one-pixel pen that is not PS_GEOMETRIC becomes Qt
  // width 0, which Qt draws as a one-pixel cosmetic line.
  const int width = std::max(1, WidthToDevice(pen.width));
  const bool cosmetic = width <= 1 && (pen.style & PS_TYPE_MASK) != PS_GEOMETRIC;
  QPen q(color);
  q.setWidth(width <= 1 ? 0 : width);
  if (cosmetic) {
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else {
    const int cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    q.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
    q.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
  }
  // Dash patterns: pixels for one-pixel pens, multiples of the width for
  // wider ones; user styles are logical lengths.
  QList<qreal> dashes;
  // Qt measures dashes in pen widths. A non-cosmetic PS_DASH pen 4 pixels wide draws 12 on and 4
  // off; a cosmetic one draws 18 on and 6 off.
  switch (style) {
    case PS_DASH: dashes = cosmetic ? QList<qreal>{18, 6} : QList<qreal>{3, 1}; break;
    case PS_DOT: dashes = cosmetic ? QList<qreal>{3, 3} : QList<qreal>{1, 1}; break;
    case PS_DASHDOT: dashes = cosmetic ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1}; break;
    case PS_DASHDOTDOT: dashes = cosmetic ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1}; break;
    case PS_ALTERNATE: dashes = {1, 1}; break;
    case PS_USERSTYLE:
      // Each logical length is changed to device pixels and divided by the pen width: lengths {8,
      // 4} with a 2-pixel pen under identity mapping give {4, 2}.
      for (std::uint32_t length : pen.userStyle)
        dashes.push_back(std::max(1, WidthToDevice(static_cast<int>(length))) / static_cast<qreal>(width));
      // {5, 3, 2} becomes {5, 3, 2, 5, 3, 2}, so the second pass draws 3 and skips 5.
      if (dashes.size() % 2 == 1) dashes += QList<qreal>(dashes);  // an odd list repeats with on and off swapped
      break;
    default: break;
  }
  // No brush, so stroking a closed path does not fill it.
  m_painter->setBrush(Qt::NoBrush);
  // The first pass draws the whole outline solid in the background colour; the dashed pass on top
  // then leaves the gaps in that colour.
  if (!dashes.isEmpty() && s.bkMode == OPAQUE) {
    QPen background(q);
    background.setColor(ToQt(s.bkColor));
    m_painter->setPen(background);
    draw();
  }
  if (!dashes.isEmpty()) q.setDashPattern(dashes);
  m_painter->setPen(q);
  draw();
}

// Fills with the brush: a hatch's gaps get the background colour when the
// background mode is OPAQUE.
template <class Draw>
void QtDC::Fill(const BrushData& brush, Draw draw) {
  // A null brush or R2_NOP paints nothing.
  const State& s = CurrentState();
  if (brush.style == BS_NULL || s.rop2 == R2_NOP) return;
  QColor color = ToQt(brush.color);
  if (s.rop2 == R2_BLACK) color = Qt::black;
  if (s.rop2 == R2_WHITE) color = Qt::white;
  // No pen, so the fill adds no outline; Stroke draws that afterwards.
  m_painter->setPen(Qt::NoPen);
  if (brush.style == BS_HATCHED) {
    // The opaque background is drawn under the hatch as a separate solid pass.
    if (s.bkMode == OPAQUE) {
      m_painter->setBrush(ToQt(s.bkColor));
      draw();
    }
    m_painter->setBrush(QBrush(color, HatchStyle(brush.hatch)));
  } else {
    m_painter->setBrush(color);
  }
  draw();
}

// ---- Lines and shapes

bool QtDC::LineTo(int x, int y) {
  // The current position moves to (x, y) before the Ready check, so it advances even when nothing
  // is painted.
  Point ends[2] = {GetCurrentPosition(), Point(x, y)};
  SetCurrentPosition(ends[1]);
  if (!Ready()) return false;
  LPtoDP(ends, 2);
  ApplyState(true);
  const QLineF line(Centre(ends[0]), Centre(ends[1]));
  Stroke([&] { m_painter->drawLine(line); });
  return true;
}

bool QtDC::Polyline(const Point* points, int count) {
  // Fewer than two points draws nothing and fails.
  if (!Ready() || count < 2) return false;
  std::vector<Point> device(points, points + count);
  LPtoDP(device.data(), count);
  QPolygonF poly;
  for (const Point& p : device) poly << Centre(p);
  ApplyState(true);
  Stroke([&] { m_painter->drawPolyline(poly); });
  return true;
}

bool QtDC::Polygon(const Point* points, int count) {
  // A single polygon goes through PolyPolygon, so it gets the same fill rule, fill and outline.
  const int counts[1] = {count};
  return PolyPolygon(points, counts, 1);
}

bool QtDC::PolyPolygon(const Point* points, const int* counts, int polygons) {
  if (!Ready() || polygons < 1) return false;
  QPainterPath path;
  // WINDING fills every enclosed area; any other mode fills alternate areas.
  path.setFillRule(CurrentState().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  int first = 0;
  for (int k = 0; k < polygons; ++k) {
    // A polygon with fewer than two points fails the whole call before anything is painted.
    if (counts[k] < 2) return false;
    std::vector<Point> device(points + first, points + first + counts[k]);
    LPtoDP(device.data(), counts[k]);
    QPolygonF poly;
    for (const Point& p : device) poly << Centre(p);
    path.addPolygon(poly);
    // Each polygon is closed, so the outline joins its last point back to its first.
    path.closeSubpath();
    first += counts[k];
  }
  ApplyState(true);
  Fill(CurrentBrush(), [&] { m_painter->drawPath(path); });
  Stroke([&] { m_painter->drawPath(path); });
  return true;
}

namespace {

// The device rectangle of a shape and the box its outline runs on: the
// centres of the pixels from left to right - 1 and top to bottom - 1.
struct ShapeBox {
  QRect pixels;  // filled without outline
  QRectF outline;
};

// For device (0, 0, 10, 10) the fill rectangle is 9 by 9 and the outline runs on coordinates 0 to
// 9. The max keeps a zero-wide rectangle from getting a negative size.
ShapeBox BoxOf(Rect device, int insideFrameInset) {
  device.NormalizeRect();
  ShapeBox box;
  box.pixels = QRect(device.left, device.top, std::max(0, device.Width() - 1), std::max(0, device.Height() - 1));
  box.outline = QRectF(device.left + kCentre, device.top + kCentre, std::max(0, device.Width() - 1),
                       std::max(0, device.Height() - 1));
  // An inside-frame pen 5 pixels wide moves the outline 2 pixels in on each side, so the stroke
  // stays within the box; widths of 0 or 1 give no inset.
  if (insideFrameInset > 0) {
    const double inset = (insideFrameInset - 1) / 2.0;
    box.outline.adjust(inset, inset, -inset, -inset);
  }
  return box;
}

}  // namespace

// Converts a shape's rectangle, narrowed for an inside-frame pen, and
// readies the painter; false when nothing can be painted.
bool QtDC::PrepareShape(int left, int top, int right, int bottom, QRectF* outline, QRect* pixels) {
  if (!Ready()) return false;
  Rect r(left, top, right, bottom);
  LPtoDP(&r);
  const PenData& pen = CurrentPen();
  // Only PS_INSIDEFRAME pens narrow the outline; every other style uses an inset of 0.
  const ShapeBox box = BoxOf(r, pen.BaseStyle() == PS_INSIDEFRAME ? WidthToDevice(pen.width) : 0);
  *outline = box.outline;
  *pixels = box.pixels;
  ApplyState(true);
  return true;
}

bool QtDC::Rectangle(int left, int top, int right, int bottom) {
  QRectF outline;
  QRect pixels;
  if (!PrepareShape(left, top, right, bottom, &outline, &pixels)) return false;
  // A rectangle one device pixel wide has an empty fill rectangle, so only its outline is drawn.
  if (!pixels.isEmpty()) Fill(CurrentBrush(), [&] { m_painter->drawRect(QRectF(pixels)); });
  Stroke([&] { m_painter->drawRect(outline); });
  return true;
}

bool QtDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  QRectF outline;
  QRect pixels;
  if (!PrepareShape(left, top, right, bottom, &outline, &pixels)) return false;
  // The corner sizes are the full width and height of the corner ellipse, and Qt takes radii: a
  // width of 20 under identity mapping gives rx 10. abs keeps flipped mappings positive.
  const double rx = std::abs(WidthToDevice(width)) / 2.0, ry = std::abs(HeightToDevice(height)) / 2.0;
  Fill(CurrentBrush(), [&] { m_painter->drawRoundedRect(outline, rx, ry); });
  Stroke([&] { m_painter->drawRoundedRect(outline, rx, ry); });
  return true;
}

bool QtDC::Ellipse(int left, int top, int right, int bottom) {
  QRectF outline;
  QRect pixels;
  if (!PrepareShape(left, top, right, bottom, &outline, &pixels)) return false;
  Fill(CurrentBrush(), [&] { m_painter->drawEllipse(outline); });
  Stroke([&] { m_painter->drawEllipse(outline); });
  return true;
}

bool QtDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(Shape::Arc, l, t, r, b, xs, ys, xe, ye);
}
bool QtDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(Shape::Pie, l, t, r, b, xs, ys, xe, ye);
}
bool QtDC::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(Shape::Chord, l, t, r, b, xs, ys, xe, ye);
}

// The rays through the start and end points meet the ellipse at angles
// that Qt measures on the circle the ellipse is scaled from.
bool QtDC::ArcShape(Shape shape, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  // The start and end points are mapped with the rectangle and only mark directions; they need not
  // lie on the ellipse.
  if (!Ready()) return false;
  Rect rect(l, t, r, b);
  LPtoDP(&rect);
  Point rays[2] = {Point(xs, ys), Point(xe, ye)};
  LPtoDP(rays, 2);
  const ShapeBox box = BoxOf(rect, 0);
  const QPointF c = box.outline.center();
  const double rx = box.outline.width() / 2, ry = box.outline.height() / 2;
  // An ellipse without width or height fails.
  if (rx <= 0 || ry <= 0) return false;
  const auto angle = [&](const Point& p) {
    const QPointF q = Centre(p);
    // y is negated because device y points down while Qt counts angles counterclockwise. For an
    // outline 0 to 100 across, the centre is (50, 50): the point (100, 50) gives 0 degrees and
    // (50, 0) gives 90.
    return std::atan2(-(q.y() - c.y()) / ry, (q.x() - c.x()) / rx) * 180 / std::numbers::pi;
  };
  const double start = angle(rays[0]);
  double span = angle(rays[1]) - start;
  // Counterclockwise, a span of 90 stays 90 and a span of 0 becomes a full 360. Clockwise, 90
  // becomes -270.
  if (CurrentState().arcDirection == AD_COUNTERCLOCKWISE) {
    if (span <= 0) span += 360;
  } else if (span >= 0) {
    span -= 360;
  }
  // Qt takes sixteenths of a degree: 90 degrees becomes 1440.
  const int a = static_cast<int>(std::lround(start * 16)), alen = static_cast<int>(std::lround(span * 16));
  ApplyState(true);
  switch (shape) {
    case Shape::Arc: Stroke([&] { m_painter->drawArc(box.outline, a, alen); }); break;
    case Shape::Pie:
      Fill(CurrentBrush(), [&] { m_painter->drawPie(box.outline, a, alen); });
      Stroke([&] { m_painter->drawPie(box.outline, a, alen); });
      break;
    case Shape::Chord:
      Fill(CurrentBrush(), [&] { m_painter->drawChord(box.outline, a, alen); });
      Stroke([&] { m_painter->drawChord(box.outline, a, alen); });
      break;
  }
  return true;
}

void QtDC::FillRect(const Rect& r, const Brush& brush) {
  if (!Ready()) return;
  Rect d = r;
  LPtoDP(&d);
  d.NormalizeRect();
  // Normalised first, so a rectangle with its edges swapped still fills; one that is empty after
  // that draws nothing.
  if (d.IsRectEmpty()) return;
  ApplyState(false);
  // An integer QRect fills exactly columns left to right - 1 and rows top to bottom - 1.
  const QRect pixels(d.left, d.top, d.Width(), d.Height());
  const BrushData& data = brush.Data();
  if (data.style == BS_NULL) return;
  // Hatched brushes get the background colour first when the background mode is OPAQUE.
  if (data.style == BS_HATCHED && CurrentState().bkMode == OPAQUE) m_painter->fillRect(pixels, ToQt(CurrentState().bkColor));
  m_painter->fillRect(pixels, ToQt(data));
}

void QtDC::FrameRect(const Rect& r, const Brush& brush) {
  if (!Ready()) return;
  Rect d = r;
  LPtoDP(&d);
  d.NormalizeRect();
  if (d.IsRectEmpty()) return;
  // The border is one logical unit thick but at least one pixel: with two device pixels per unit
  // it is 2 pixels wide.
  const int tx = std::max(1, WidthToDevice(1)), ty = std::max(1, HeightToDevice(1));
  const BrushData& data = brush.Data();
  if (data.style == BS_NULL) return;
  ApplyState(false);
  const QBrush q = ToQt(data);
  // Four strips of the brush along the inside of the edges, top, bottom, left and right.
  m_painter->fillRect(QRect(d.left, d.top, d.Width(), ty), q);
  m_painter->fillRect(QRect(d.left, d.bottom - ty, d.Width(), ty), q);
  m_painter->fillRect(QRect(d.left, d.top, tx, d.Height()), q);
  m_painter->fillRect(QRect(d.right - tx, d.top, tx, d.Height()), q);
}

// ---- Text

namespace {

// One piece of text and its distance along the baseline.
struct Run {
  QString text;
  double offset = 0;  // along the baseline from the line's start
};

}  // namespace

// Places the text (or its characters at the given distances) by the text
// alignment on a baseline turned by the font's escapement.
bool QtDC::PaintText(int x, int y, std::string_view text, const int* dx) {
  int deviceWidth = 0;
  // TextReference is called before the Ready check; it also gives the device width of the whole
  // text.
  Point ref = TextReference(x, y, text, dx, &deviceWidth);
  if (!Ready()) return false;
  LPtoDP(&ref);
  const State& s = CurrentState();
  const LogFont& lf = s.font;
  const auto& font = detail::ResolveFont(lf, HeightToDevice(lf.lfHeight), WidthToDevice(lf.lfWidth), Caps().logPixelsY);
  const QString shown = detail::DisplayText(font, text);
  std::vector<Run> runs;
  if (dx) {
    // One distance per character of the UTF-8 text; characters that Qt
    // reads from malformed bytes beyond those get none.
    const int characters = CodePoints(text);
    int logical = 0, i = 0;
    for (qsizetype k = 0; k < shown.size() && i < characters; ++i) {
      // A surrogate pair stays in one run, so each run holds one code point.
      const qsizetype n = (shown[k].isHighSurrogate() && k + 1 < shown.size()) ? 2 : 1;
      // Each offset is the sum of the earlier logical distances, converted once, so rounding does
      // not add up: dx {10, 12} under identity gives offsets 0, 10 and 22.
      runs.push_back({shown.mid(k, n), static_cast<double>(WidthToDevice(logical))});
      logical += dx[i];
      k += n;
    }
  } else {
    runs.push_back({shown, 0});
  }
  const double width = deviceWidth;
  const unsigned horizontal = s.textAlign & TA_HORZ_MASK, vertical = s.textAlign & TA_VERT_MASK;

  // lfEscapement is in tenths of a degree; 900 turns the baseline upwards, with along = (0, -1).
  const double angle = lf.lfEscapement / 10.0;
  const double theta = angle * std::numbers::pi / 180;
  const QPointF along(std::cos(theta), -std::sin(theta)), down(std::sin(theta), std::cos(theta));
  double shift = 0;
  if (horizontal == TA_CENTER) shift = -width / 2;
  else if (horizontal == TA_RIGHT) shift = -width;
  double drop = 0;
  // Text is drawn with its cell top at the origin, so TA_BASELINE moves the origin up by the
  // ascent and TA_BOTTOM by the whole height.
  if (vertical == TA_BASELINE) drop = -font.ascent;
  else if (vertical == TA_BOTTOM) drop = -font.height;
  const QPointF origin = QPointF(ref.x, ref.y) + along * shift + down * drop;

  ApplyState(true);
  m_painter->save();
  m_painter->translate(origin);
  // Qt's rotation is clockwise on a y-down device, so the escapement angle is negated.
  m_painter->rotate(-angle);
  m_painter->setRenderHint(QPainter::TextAntialiasing, true);
  // The opaque background covers the width of the whole text and the font height, turned with the
  // baseline.
  if (s.bkMode == OPAQUE) m_painter->fillRect(QRectF(0, 0, width, font.height), ToQt(s.bkColor));
  m_painter->setFont(font.font);
  m_painter->setPen(ToQt(s.textColor));
  for (const Run& run : runs) m_painter->drawText(QPointF(run.offset, font.ascent), run.text);
  m_painter->restore();
  return true;
}

bool QtDC::TextOut(int x, int y, std::string_view text) { return PaintText(x, y, text, nullptr); }

bool QtDC::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text, const int* dx) {
  // When not ready, PaintText still runs TextReference and then returns false.
  if (!Ready()) return PaintText(x, y, text, dx);
  // The rectangle is used only with ETO_OPAQUE or ETO_CLIPPED.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    Rect d = *rect;
    LPtoDP(&d);
    d.NormalizeRect();
    const QRect pixels(d.left, d.top, d.Width(), d.Height());
    ApplyState(false);
    // ETO_OPAQUE fills the rectangle in the background colour whatever the background mode.
    if (options & ETO_OPAQUE) m_painter->fillRect(pixels, ToQt(CurrentState().bkColor));
    if (options & ETO_CLIPPED) {
      m_painter->save();
      // The clip is the context's clip cut to the rectangle. save and restore put the painter's
      // clip back, so m_appliedClip stays right.
      const QRegion allowed = ClipRegion() ? ToQt(*ClipRegion()) & QRegion(pixels) : QRegion(pixels);
      m_painter->setClipRegion(allowed);
      const bool done = PaintText(x, y, text, dx);
      m_painter->restore();
      return done;
    }
  }
  return PaintText(x, y, text, dx);
}

int QtDC::DrawText(std::string_view text, Rect* rect, unsigned format) {
  const TextBlock block = LayoutText(text, rect, format);
  // The layout result is returned in logical units, also for DT_CALCRECT and when nothing can be
  // painted.
  const int answer = HeightToLogical(block.result);
  if ((format & DT_CALCRECT) || !Ready()) return answer;
  const State& s = CurrentState();
  const LogFont& lf = s.font;
  const auto& font = detail::ResolveFont(lf, HeightToDevice(lf.lfHeight), WidthToDevice(lf.lfWidth), Caps().logPixelsY);
  ApplyState(true);
  m_painter->save();
  // The layout box is already in device pixels and goes straight to the painter's clip.
  if (!(format & DT_NOCLIP)) {
    const QRegion box(block.box.left, block.box.top, block.box.Width(), block.box.Height());
    m_painter->setClipRegion(ClipRegion() ? ToQt(*ClipRegion()) & box : box);
  }
  m_painter->setRenderHint(QPainter::TextAntialiasing, true);
  m_painter->setFont(font.font);
  const QColor ink = ToQt(s.textColor);
  for (const TextLine& line : block.lines) {
    for (const TextPiece& piece : line.pieces) {
      const QString shown = detail::DisplayText(font, piece.text);
      const QPointF at(piece.x, line.y);
      if (s.bkMode == OPAQUE)
        m_painter->fillRect(QRectF(at, QSizeF(detail::TextWidth(font, shown), font.height)), ToQt(s.bkColor));
      m_painter->setPen(ink);
      m_painter->drawText(at + QPointF(0, font.ascent), shown);
      // Each underlined character is given by its byte offset in the piece. A bar one UTF-16 unit
      // wide and at least one pixel thick goes one pixel below the baseline.
      for (int offset : piece.underlined) {
        const qsizetype i = Utf16Index(piece.text, offset);
        const double x0 = font.metrics.horizontalAdvance(shown.left(i));
        const double x1 = font.metrics.horizontalAdvance(shown.left(i + 1));
        const double thickness = std::max(1.0, font.metrics.lineWidth());
        m_painter->fillRect(QRectF(at.x() + x0, at.y() + font.ascent + 1, x1 - x0, thickness), ink);
      }
    }
  }
  m_painter->restore();
  return answer;
}

}  // namespace draw
