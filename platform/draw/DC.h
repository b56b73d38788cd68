#pragma once
// A device context: the drawing model of the system's graphics code.
// Coordinates given to it are logical; the mapping mode with the window
// (logical) and viewport (device) origins and extents turns them into
// device pixels:  device = (logical - windowOrg) * viewportExt / windowExt
// + viewportOrg, rounded with MulDiv.  Pens, brushes and fonts are selected
// (the previous one is returned); text colour, background mode and colour,
// text alignment, raster operation, fill mode, arc direction, the current
// position and the clipping region (device coordinates) complete the
// state, which SaveDC and RestoreDC keep on a stack.
//
// This class holds the state and measures text (the same font engine for
// every back end, so a layout computed on one device holds on another of
// the same resolution); back ends draw: QtDC paints through QPainter,
// RecordingDC records the calls.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Brush.h"
#include "platform/draw/DeviceCaps.h"
#include "platform/draw/Font.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/Geometry.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Region.h"

namespace draw {

// The number of characters (code points) of UTF-8 text: ExtTextOut takes
// one distance for each.
int CodePoints(std::string_view text);

class DC {
 public:
  virtual ~DC() = default;
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  // ---- Device
  const DeviceCaps& Caps() const { return m_caps; }
  int GetDeviceCaps(int index) const { return m_caps.Get(index); }
  // True for a context that draws a printed document.
  bool IsPrinting() const { return m_caps.printing; }

  // ---- Document and pages.  On a context that does not print, they fail
  // (SP_ERROR, or 0 for EndDoc and AbortDoc); StartDoc answers a positive
  // job number.
  virtual int StartDoc(const std::string& docName) = 0;
  virtual int StartPage() = 0;
  virtual int EndPage() = 0;
  virtual int EndDoc() = 0;
  virtual int AbortDoc() = 0;

  // ---- Mapping
  // Returns the previous mode; 0 (and no change) for an unknown mode.
  // MM_TEXT sets both extents to (1, 1); the metric and English modes fix
  // them from the pixels per inch with y upwards; MM_ISOTROPIC starts from
  // the MM_LOMETRIC extents unless the mode was MM_ANISOTROPIC;
  // MM_ANISOTROPIC keeps the extents.  Origins are kept.
  virtual int SetMapMode(int mode);
  int GetMapMode() const { return m_state.mapMode; }
  // The setters return the previous value.  Extents change only in
  // MM_ISOTROPIC and MM_ANISOTROPIC and never to 0; in MM_ISOTROPIC the
  // viewport extent is then shrunk on the axis whose scale is larger, so
  // that a logical unit has one physical length on both axes.
  virtual Point SetWindowOrg(int x, int y);
  virtual Size SetWindowExt(int cx, int cy);
  virtual Point SetViewportOrg(int x, int y);
  virtual Size SetViewportExt(int cx, int cy);
  Point SetWindowOrg(const Point& p) { return SetWindowOrg(p.x, p.y); }
  Size SetWindowExt(const Size& s) { return SetWindowExt(s.cx, s.cy); }
  Point SetViewportOrg(const Point& p) { return SetViewportOrg(p.x, p.y); }
  Size SetViewportExt(const Size& s) { return SetViewportExt(s.cx, s.cy); }
  Point OffsetWindowOrg(int dx, int dy);
  Point OffsetViewportOrg(int dx, int dy);
  Point GetWindowOrg() const { return m_state.windowOrg; }
  Size GetWindowExt() const { return m_state.windowExt; }
  Point GetViewportOrg() const { return m_state.viewportOrg; }
  Size GetViewportExt() const { return m_state.viewportExt; }
  // Points and rectangles (both corners, not put in order) between logical
  // and device coordinates.
  void LPtoDP(Point* points, int count = 1) const;
  void LPtoDP(Rect* rect) const;
  void DPtoLP(Point* points, int count = 1) const;
  void DPtoLP(Rect* rect) const;
  // Sizes by the magnitudes of the extents (no origin, no sign).
  void LPtoDP(Size* size) const;
  void DPtoLP(Size* size) const;

  // ---- Objects.  Each returns the object selected before (null when the
  // argument is null; nothing changes then).
  virtual const Pen* SelectObject(const Pen* pen);
  virtual const Brush* SelectObject(const Brush* brush);
  virtual const Font* SelectObject(const Font* font);
  // The stock object of that index (GetStockObject); returns the object of
  // the same kind selected before, null for an unknown index.
  virtual const GdiObject* SelectStockObject(int index);
  const PenData& CurrentPen() const { return m_state.pen; }
  const BrushData& CurrentBrush() const { return m_state.brush; }
  const LogFont& CurrentFont() const { return m_state.font; }

  // ---- Attributes; each setter returns the previous value.
  virtual COLORREF SetTextColor(COLORREF color);
  virtual COLORREF SetBkColor(COLORREF color);
  // TRANSPARENT or OPAQUE; 0 (no change) for another value.
  virtual int SetBkMode(int mode);
  virtual unsigned SetTextAlign(unsigned align);
  virtual int SetROP2(int mode);
  virtual int SetPolyFillMode(int mode);
  virtual int SetArcDirection(int direction);
  COLORREF GetTextColor() const { return m_state.textColor; }
  COLORREF GetBkColor() const { return m_state.bkColor; }
  int GetBkMode() const { return m_state.bkMode; }
  unsigned GetTextAlign() const { return m_state.textAlign; }
  int GetROP2() const { return m_state.rop2; }
  int GetPolyFillMode() const { return m_state.polyFillMode; }
  int GetArcDirection() const { return m_state.arcDirection; }

  // ---- Lines and shapes.  Rectangles follow the device rule: a shape in
  // (left, top, right, bottom) covers the device pixels from left to
  // right - 1 and from top to bottom - 1; a line leaves out its last pixel.
  // Shapes are outlined with the pen and filled with the brush.
  // MoveTo returns the previous current position.
  virtual Point MoveTo(int x, int y);
  Point MoveTo(const Point& p) { return MoveTo(p.x, p.y); }
  Point GetCurrentPosition() const { return m_state.currentPos; }
  // Draws from the current position, which becomes (x, y).
  virtual bool LineTo(int x, int y) = 0;
  bool LineTo(const Point& p) { return LineTo(p.x, p.y); }
  virtual bool Polyline(const Point* points, int count) = 0;
  virtual bool Polygon(const Point* points, int count) = 0;
  virtual bool PolyPolygon(const Point* points, const int* counts, int polygons) = 0;
  virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
  bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  // Corners are ellipses width by height.
  virtual bool RoundRect(int left, int top, int right, int bottom, int width, int height) = 0;
  bool RoundRect(const Rect& r, const Point& corner) {
    return RoundRect(r.left, r.top, r.right, r.bottom, corner.x, corner.y);
  }
  virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
  bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  // The part of the ellipse in the rectangle between the rays from its
  // centre through the start and the end point, in the arc direction (seen
  // on the device); equal rays give the whole ellipse.  Pie closes the arc
  // through the centre, Chord with a straight line, and both are filled.
  virtual bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
  virtual bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
  virtual bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
  bool Arc(const Rect& r, const Point& start, const Point& end) {
    return Arc(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  bool Pie(const Rect& r, const Point& start, const Point& end) {
    return Pie(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  bool Chord(const Rect& r, const Point& start, const Point& end) {
    return Chord(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  // Fills the rectangle (right and bottom edges outside) with the brush,
  // without outline; the selected brush does not change.
  virtual void FillRect(const Rect& r, const Brush& brush) = 0;
  void FillSolidRect(const Rect& r, COLORREF color) { FillRect(r, Brush(color)); }
  // A border one logical unit wide inside the rectangle, with the brush.
  virtual void FrameRect(const Rect& r, const Brush& brush) = 0;

  // ---- Text (UTF-8).  TextOut places the text by the text alignment at
  // (x, y), or at the current position with TA_UPDATECP (which then
  // advances); the font's escapement turns the baseline.  With OPAQUE
  // background mode the text cell is filled with the background colour.
  virtual bool TextOut(int x, int y, std::string_view text) = 0;
  // Options: ETO_OPAQUE fills rect with the background colour first,
  // ETO_CLIPPED clips to it.  dx, when given, holds the distance from each
  // character (code point) to the next, in logical units.
  virtual bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text,
                          const int* dx = nullptr) = 0;
  // Formatted text in the rectangle (DT_* flags).  Returns the height of
  // the text in logical units (with DT_VCENTER or DT_BOTTOM: from the
  // rectangle's top to the text's bottom).  DT_CALCRECT draws nothing and
  // sets the right and bottom edges around the text.  DT_VCENTER and
  // DT_BOTTOM take effect with DT_SINGLELINE only.
  virtual int DrawText(std::string_view text, Rect* rect, unsigned format) = 0;
  // Width and height of one line of text in logical units.
  Size GetTextExtent(std::string_view text) const;
  bool GetTextMetrics(TextMetric* metrics) const;

  // ---- Clipping.  The region is kept in device coordinates; each call
  // returns the kind of the resulting region (NULLREGION, SIMPLEREGION,
  // COMPLEXREGION) or RGN_ERROR.
  virtual int IntersectClipRect(int left, int top, int right, int bottom);
  virtual int ExcludeClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const Rect& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
  int ExcludeClipRect(const Rect& r) { return ExcludeClipRect(r.left, r.top, r.right, r.bottom); }
  // A copy of region (device coordinates) becomes the clipping region;
  // null removes clipping.
  virtual int SelectClipRgn(const Region* region);
  // Combines the clipping region with region by mode (RGN_AND, RGN_OR,
  // RGN_XOR, RGN_DIFF, RGN_COPY); without clipping the device's area
  // stands for the current region.  RGN_COPY with null removes clipping.
  virtual int ExtSelectClipRgn(const Region* region, int mode);
  // The smallest logical rectangle around what can be drawn.
  int GetClipBox(Rect* rect) const;
  bool PtVisible(int x, int y) const;
  bool RectVisible(const Rect& r) const;
  // The clipping region in device coordinates; none without clipping.
  const std::optional<Region>& ClipRegion() const { return m_state.clip; }

  // ---- State.  SaveDC returns the depth of the saved state (1 for the
  // first); RestoreDC(n) restores the state that the n-th SaveDC saved and
  // drops those after it, RestoreDC(-k) the k-th most recent; false when
  // there is no such state.
  virtual int SaveDC();
  virtual bool RestoreDC(int saved);

 protected:
  explicit DC(const DeviceCaps& caps);

  struct State {
    int mapMode = MM_TEXT;
    Point windowOrg, viewportOrg;
    Size windowExt{1, 1}, viewportExt{1, 1};
    const Pen* penId = nullptr;
    const Brush* brushId = nullptr;
    const Font* fontId = nullptr;
    PenData pen;
    BrushData brush;
    LogFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    Point currentPos;
    std::optional<Region> clip;
  };
  const State& CurrentState() const { return m_state; }
  // Changes every time the clipping region may have changed.
  int ClipVersion() const { return m_clipVersion; }
  void SetCurrentPosition(const Point& p) { m_state.currentPos = p; }

  // Device measures of logical ones, by the magnitude of the scale.
  int WidthToDevice(int logical) const;
  int HeightToDevice(int logical) const;
  int WidthToLogical(int device) const;
  int HeightToLogical(int device) const;
  // The device's area: (0, 0) to HORZRES, VERTRES.
  Rect DeviceArea() const;

  // Text in device units with the selected font.
  struct DeviceFont {
    int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
  };
  DeviceFont GetDeviceFont() const;
  int DeviceTextWidth(std::string_view text) const;
  // The logical reference point of TextOut and ExtTextOut: (x, y), or the
  // current position with TA_UPDATECP, which then moves past the text
  // (whose device width, from dx when given, goes to *deviceWidth).
  Point TextReference(int x, int y, std::string_view text, const int* dx, int* deviceWidth);

  // One line of formatted text laid out in device coordinates: its pieces
  // (split at expanded tabs) and the characters to underline (prefixes).
  struct TextPiece {
    int x = 0;  // device x of the piece's start
    std::string text;
    std::vector<int> underlined;  // byte offsets in text
  };
  struct TextLine {
    int y = 0;  // device y of the line's top
    std::vector<TextPiece> pieces;
  };
  struct TextBlock {
    Rect box;           // the device rectangle the text was laid out in (ordered)
    std::vector<TextLine> lines;
    int width = 0;      // of the widest line
    int height = 0;     // of all lines
    int result = 0;     // DrawText's answer, device units
  };
  // Lays out DrawText(text, rect, format) in device units; with DT_CALCRECT
  // it also sets the rectangle's right and bottom edges.
  TextBlock LayoutText(std::string_view text, Rect* rect, unsigned format) const;

 private:
  void FixIsotropic();
  int SetClip(std::optional<Region> clip);

  DeviceCaps m_caps;
  State m_state;
  std::vector<State> m_saved;
  int m_clipVersion = 0;
};

}  // namespace draw
