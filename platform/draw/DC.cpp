/*
 * Implements the state-keeping half of the device context: logical/device mapping, selection of
 * pens, brushes and fonts, drawing attributes, clipping, a save/restore stack, and text
 * measurement and layout. The mapping setters write extents and origins into m_state, and LPtoDP,
 * DPtoLP and the Width/Height helpers read them back through Transform and MulDiv. Every text
 * measure resolves the selected LogFont through detail::ResolveFont at its device size. Each clip
 * change goes through SetClip, which advances m_clipVersion; RestoreDC advances it too. LayoutText
 * turns DrawText's arguments into device-space lines and pieces that back ends draw.
 */
#include "DC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <QStringList>

#include "platform/draw/FontEngine.h"

namespace draw {
namespace {

// The casts assume GetStockObject returns an object of the named type for these indices.
const Pen* StockPen(int index) { return static_cast<const Pen*>(GetStockObject(index)); }
const Brush* StockBrush(int index) { return static_cast<const Brush*>(GetStockObject(index)); }
const Font* StockFont(int index) { return static_cast<const Font*>(GetStockObject(index)); }

// Logical units per inch of the fixed mapping modes.
int UnitsPerInch(int mode) {
  // Only the modes with a fixed physical scale have a value; the others give 0, and SetMapMode
  // never passes them here.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

// Zero counts as positive, so FixIsotropic can turn a zero result into 1 with the original sign.
int Sign(int v) { return v < 0 ? -1 : 1; }

}  // namespace

// Counts every byte that is not a continuation byte (10xxxxxx). For example, "aé" is the bytes 61
// C3 A9, and only A9 is a continuation, giving 2. Malformed UTF-8 is counted by the same rule
// without any check.
int CodePoints(std::string_view text) {
  int n = 0;
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80) ++n;  // every byte but continuation bytes starts a character
  return n;
}

// Each selection keeps the object pointer, which later SelectObject calls return, and a copy of
// its data, which is what drawing and measuring read.
DC::DC(const DeviceCaps& caps) : m_caps(caps) {
  m_state.penId = StockPen(BLACK_PEN);
  m_state.pen = m_state.penId->Data();
  m_state.brushId = StockBrush(WHITE_BRUSH);
  m_state.brush = m_state.brushId->Data();
  m_state.fontId = StockFont(SYSTEM_FONT);
  m_state.font = m_state.fontId->Data();
}

// ---- Mapping

int DC::SetMapMode(int mode) {
  // The check relies on the mode constants forming one contiguous range from MM_TEXT to
  // MM_ANISOTROPIC.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = m_state.mapMode;
  m_state.mapMode = mode;
  // The negative viewport y makes logical y grow upwards. For example, MM_LOMETRIC at 96 dpi gives
  // a window extent of (254, 254) and a viewport extent of (96, -96), so 254 logical units map to
  // 96 pixels, which is one inch.
  const auto fixTo = [this](int unitsPerInch) {
    m_state.windowExt = Size(unitsPerInch, unitsPerInch);
    m_state.viewportExt = Size(m_caps.logPixelsX, -m_caps.logPixelsY);
  };
  switch (mode) {
    case MM_TEXT: m_state.windowExt = m_state.viewportExt = Size(1, 1); break;
    case MM_ANISOTROPIC: break;
    case MM_ISOTROPIC:
      // Coming from a mode without user extents, isotropic mode starts from the MM_LOMETRIC scale;
      // coming from either scalable mode, it keeps the current extents and only equalises them.
      if (previous != MM_ANISOTROPIC && previous != MM_ISOTROPIC) fixTo(UnitsPerInch(MM_LOMETRIC));
      FixIsotropic();
      break;
    default: fixTo(UnitsPerInch(mode)); break;
  }
  return previous;
}

Point DC::SetWindowOrg(int x, int y) {
  const Point previous = m_state.windowOrg;
  m_state.windowOrg = Point(x, y);
  return previous;
}

Point DC::SetViewportOrg(int x, int y) {
  const Point previous = m_state.viewportOrg;
  m_state.viewportOrg = Point(x, y);
  return previous;
}

// Both offset functions go through the virtual setters, so a back end's override also sees
// offsets.
Point DC::OffsetWindowOrg(int dx, int dy) { return SetWindowOrg(m_state.windowOrg.x + dx, m_state.windowOrg.y + dy); }

Point DC::OffsetViewportOrg(int dx, int dy) {
  return SetViewportOrg(m_state.viewportOrg.x + dx, m_state.viewportOrg.y + dy);
}

Size DC::SetWindowExt(int cx, int cy) {
  const Size previous = m_state.windowExt;
  // A refused change still returns the old extent, so the caller cannot tell a refusal from
  // success.
  if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return previous;
  if (cx == 0 || cy == 0) return previous;
  m_state.windowExt = Size(cx, cy);
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return previous;
}

Size DC::SetViewportExt(int cx, int cy) {
  const Size previous = m_state.viewportExt;
  if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return previous;
  if (cx == 0 || cy == 0) return previous;
  m_state.viewportExt = Size(cx, cy);
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return previous;
}

// One logical unit covers |v| / (|w| * dpi) inches on each axis; the axis
// where it covers more gets its viewport extent shrunk to match the other.
void DC::FixIsotropic() {
  // Example at 96 dpi on both axes: window (1000, 1000) and viewport (960, -480) give xInches 0.01
  // and yInches 0.005. The x axis covers more, so v.cx becomes round(960 * 0.005 / 0.01) = 480,
  // leaving the viewport at (480, -480).
  Size& v = m_state.viewportExt;
  const Size& w = m_state.windowExt;
  const double xInches = std::abs(static_cast<double>(v.cx)) / (std::abs(static_cast<double>(w.cx)) * m_caps.logPixelsX);
  const double yInches = std::abs(static_cast<double>(v.cy)) / (std::abs(static_cast<double>(w.cy)) * m_caps.logPixelsY);
  if (xInches > yInches) {
    const int shrunk = static_cast<int>(std::lround(v.cx * yInches / xInches));
    // A shrunk extent that rounds to 0 keeps magnitude 1 and its sign, so the extents used as
    // divisors stay nonzero.
    v.cx = shrunk != 0 ? shrunk : Sign(v.cx);
  } else if (yInches > xInches) {
    const int shrunk = static_cast<int>(std::lround(v.cy * xInches / yInches));
    v.cy = shrunk != 0 ? shrunk : Sign(v.cy);
  }
}

namespace {

// (v - from) * num / den + to, rounded as MulDiv rounds, without overflow:
// a point beyond the range of int is held at its end.
int Transform(int v, int from, int num, int den, int to) {
  // Guards the division below; the setters shown never store a zero extent.
  if (den == 0) return to - 1;
  // The subtraction is done in 64 bits because it can exceed int, and the product in 128 bits
  // because a 33-bit difference times a 32-bit factor can exceed 64 bits.
  const __int128 product = static_cast<__int128>(static_cast<std::int64_t>(v) - from) * num;
  __int128 quotient = product / den;
  const __int128 remainder = product % den;
  const __int128 half = remainder < 0 ? -remainder : remainder;
  // Halves round away from zero. For example, 7 / 2 truncates to 3 with remainder 1, and 2 * 1 >=
  // 2 gives 4. Likewise, -7 / 2 gives -3, which becomes -4.
  if (2 * half >= (den < 0 ? -static_cast<__int128>(den) : den)) quotient += ((product < 0) != (den < 0)) ? -1 : 1;
  const __int128 result = quotient + to;
  return static_cast<int>(std::clamp<__int128>(result, INT_MIN, INT_MAX));
}

}  // namespace

void DC::LPtoDP(Point* points, int count) const {
  const State& s = m_state;
  for (int i = 0; i < count; ++i) {
    Point& p = points[i];
    // Example with MM_LOMETRIC at 96 dpi and zero origins: logical (254, 100) maps to device x =
    // 254 * 96 / 254 = 96 and y = 100 * -96 / 254 = -37.8, which rounds to -38.
    p = Point(Transform(p.x, s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx, s.viewportOrg.x),
              Transform(p.y, s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy, s.viewportOrg.y));
  }
}

void DC::DPtoLP(Point* points, int count) const {
  const State& s = m_state;
  for (int i = 0; i < count; ++i) {
    Point& p = points[i];
    p = Point(Transform(p.x, s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx, s.windowOrg.x),
              Transform(p.y, s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy, s.windowOrg.y));
  }
}

void DC::LPtoDP(Rect* rect) const {
  // The corners map independently, so a flipped axis leaves top below bottom; LayoutText,
  // GetClipBox and RectVisible normalise afterwards.
  Point corners[2] = {rect->TopLeft(), rect->BottomRight()};
  LPtoDP(corners, 2);
  *rect = Rect(corners[0], corners[1]);
}

void DC::DPtoLP(Rect* rect) const {
  Point corners[2] = {rect->TopLeft(), rect->BottomRight()};
  DPtoLP(corners, 2);
  *rect = Rect(corners[0], corners[1]);
}

void DC::LPtoDP(Size* size) const { *size = Size(WidthToDevice(size->cx), HeightToDevice(size->cy)); }

void DC::DPtoLP(Size* size) const { *size = Size(WidthToLogical(size->cx), HeightToLogical(size->cy)); }

int DC::WidthToDevice(int logical) const {
  // Magnitudes keep sizes positive whatever the axis directions. For example, under MM_LOMETRIC at
  // 96 dpi, 254 logical units become 96 pixels.
  return MulDiv(logical, std::abs(m_state.viewportExt.cx), std::abs(m_state.windowExt.cx));
}
int DC::HeightToDevice(int logical) const {
  return MulDiv(logical, std::abs(m_state.viewportExt.cy), std::abs(m_state.windowExt.cy));
}
int DC::WidthToLogical(int device) const {
  return MulDiv(device, std::abs(m_state.windowExt.cx), std::abs(m_state.viewportExt.cx));
}
int DC::HeightToLogical(int device) const {
  return MulDiv(device, std::abs(m_state.windowExt.cy), std::abs(m_state.viewportExt.cy));
}

Rect DC::DeviceArea() const { return Rect(0, 0, m_caps.printable.cx, m_caps.printable.cy); }

// ---- Objects

const Pen* DC::SelectObject(const Pen* pen) {
  // A null argument changes nothing and returns null.
  if (!pen) return nullptr;
  const Pen* previous = m_state.penId;
  m_state.penId = pen;
  m_state.pen = pen->Data();
  return previous;
}

const Brush* DC::SelectObject(const Brush* brush) {
  if (!brush) return nullptr;
  const Brush* previous = m_state.brushId;
  m_state.brushId = brush;
  m_state.brush = brush->Data();
  return previous;
}

const Font* DC::SelectObject(const Font* font) {
  if (!font) return nullptr;
  const Font* previous = m_state.fontId;
  m_state.fontId = font;
  m_state.font = font->Data();
  return previous;
}

// The qualified DC:: calls run this class's selection code rather than a back end's SelectObject
// override.
const GdiObject* DC::SelectStockObject(int index) {
  const GdiObject* object = GetStockObject(index);
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case GdiObject::Kind::Pen: return DC::SelectObject(static_cast<const Pen*>(object));
    case GdiObject::Kind::Brush: return DC::SelectObject(static_cast<const Brush*>(object));
    case GdiObject::Kind::Font: return DC::SelectObject(static_cast<const Font*>(object));
  }
  // Reached only for a kind outside the three handled above.
  return nullptr;
}

// ---- Attributes

COLORREF DC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color & 0xFFFFFF); }

// As in SetTextColor, the high byte is masked off, so only the red, green and blue bytes are
// stored.
COLORREF DC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0xFFFFFF); }

int DC::SetBkMode(int mode) {
  // A refusal returns 0, which is neither TRANSPARENT nor OPAQUE, so a caller can tell it apart
  // from a previous mode.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(m_state.bkMode, mode);
}

unsigned DC::SetTextAlign(unsigned align) { return std::exchange(m_state.textAlign, align); }

int DC::SetROP2(int mode) {
  // Accepts the contiguous range of raster operations from R2_BLACK to R2_WHITE.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(m_state.rop2, mode);
}

int DC::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(m_state.polyFillMode, mode);
}

int DC::SetArcDirection(int direction) {
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  return std::exchange(m_state.arcDirection, direction);
}

Point DC::MoveTo(int x, int y) { return std::exchange(m_state.currentPos, Point(x, y)); }

// ---- Text

DC::DeviceFont DC::GetDeviceFont() const {
  // The font is resolved at its device size: the logical height and width are scaled by the
  // magnitudes of the extents.
  const LogFont& lf = m_state.font;
  const auto& f = detail::ResolveFont(lf, HeightToDevice(lf.lfHeight), WidthToDevice(lf.lfWidth), m_caps.logPixelsY);
  DeviceFont d;
  d.height = f.height;
  d.ascent = f.ascent;
  d.descent = f.descent;
  d.internalLeading = f.internalLeading;
  d.externalLeading = f.externalLeading;
  d.aveCharWidth = f.aveCharWidth;
  d.maxCharWidth = f.maxCharWidth;
  return d;
}

// Measures in device pixels with the font resolved the same way as in GetDeviceFont.
int DC::DeviceTextWidth(std::string_view text) const {
  const LogFont& lf = m_state.font;
  const auto& f = detail::ResolveFont(lf, HeightToDevice(lf.lfHeight), WidthToDevice(lf.lfWidth), m_caps.logPixelsY);
  return detail::TextWidth(f, detail::DisplayText(f, text));
}

// With dx, the width is the sum of the first CodePoints(text) distances, so dx needs at least that
// many entries. deviceWidth must point somewhere, because it is always written.
Point DC::TextReference(int x, int y, std::string_view text, const int* dx, int* deviceWidth) {
  int width = 0;
  if (dx) {
    int logical = 0;
    for (int i = 0, n = CodePoints(text); i < n; ++i) logical += dx[i];
    width = WidthToDevice(logical);
  } else {
    width = DeviceTextWidth(text);
  }
  *deviceWidth = width;
  const State& s = m_state;
  // Without TA_UPDATECP the current position is untouched, but the width has already been reported
  // for the caller's use.
  if (!(s.textAlign & TA_UPDATECP)) return Point(x, y);
  const Point ref = s.currentPos;
  // When the x extents have opposite signs, logical x runs leftwards on the device, so the advance
  // is negated. For example, viewport -100 and window 100 with a 50-pixel width give an advance of
  // -50.
  const int sx = (s.viewportExt.cx < 0) != (s.windowExt.cx < 0) ? -1 : 1;
  const int advance = sx * WidthToLogical(width);
  const unsigned horizontal = s.textAlign & TA_HORZ_MASK;
  // Any other horizontal alignment, such as TA_CENTER, leaves the current position where it was.
  if (horizontal == TA_LEFT) m_state.currentPos.x += advance;
  else if (horizontal == TA_RIGHT) m_state.currentPos.x -= advance;
  return ref;
}

Size DC::GetTextExtent(std::string_view text) const {
  // The width is measured in device pixels and converted back, so it can differ from a logical sum
  // by rounding. The height is the font's cell height.
  return Size(WidthToLogical(DeviceTextWidth(text)), HeightToLogical(GetDeviceFont().height));
}

bool DC::GetTextMetrics(TextMetric* tm) const {
  const DeviceFont d = GetDeviceFont();
  const LogFont& lf = m_state.font;
  *tm = TextMetric();
  tm->tmHeight = HeightToLogical(d.height);
  tm->tmAscent = HeightToLogical(d.ascent);
  // Deriving the descent from the converted height and ascent keeps tmAscent + tmDescent equal to
  // tmHeight after rounding.
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = HeightToLogical(d.internalLeading);
  tm->tmExternalLeading = HeightToLogical(d.externalLeading);
  tm->tmAveCharWidth = WidthToLogical(d.aveCharWidth);
  tm->tmMaxCharWidth = WidthToLogical(d.maxCharWidth);
  // A weight of 0 is reported as FW_NORMAL.
  tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  tm->tmPitchAndFamily = lf.lfPitchAndFamily;
  tm->tmCharSet = lf.lfCharSet;
  return true;
}

// ---- Clipping

int DC::SetClip(std::optional<Region> clip) {
  // This is the one path that changes the clip. An empty optional means no clipping, which is
  // reported as SIMPLEREGION for the whole device.
  m_state.clip = std::move(clip);
  ++m_clipVersion;
  return m_state.clip ? m_state.clip->Kind() : SIMPLEREGION;
}

int DC::IntersectClipRect(int left, int top, int right, int bottom) {
  Rect r(left, top, right, bottom);
  LPtoDP(&r);
  Region result;
  // Without a clip, the device area stands for the current region, so the result is always a real
  // region.
  result.CombineRgn(m_state.clip ? *m_state.clip : Region(DeviceArea()), Region(r), RGN_AND);
  return SetClip(std::move(result));
}

int DC::ExcludeClipRect(int left, int top, int right, int bottom) {
  Rect r(left, top, right, bottom);
  LPtoDP(&r);
  Region result;
  result.CombineRgn(m_state.clip ? *m_state.clip : Region(DeviceArea()), Region(r), RGN_DIFF);
  return SetClip(std::move(result));
}

int DC::SelectClipRgn(const Region* region) {
  // A null pointer removes clipping; otherwise the region is copied into the state.
  if (!region) return SetClip(std::nullopt);
  return SetClip(*region);
}

int DC::ExtSelectClipRgn(const Region* region, int mode) {
  // RGN_COPY is handled before the checks below, so RGN_COPY with null removes clipping. Every
  // other mode needs a region and a mode between RGN_AND and RGN_DIFF.
  if (mode == RGN_COPY) return SelectClipRgn(region);
  if (!region || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
  Region result;
  result.CombineRgn(m_state.clip ? *m_state.clip : Region(DeviceArea()), *region, mode);
  return SetClip(std::move(result));
}

int DC::GetClipBox(Rect* rect) const {
  Region visible;
  // Intersecting with the device area keeps parts of a clip region that lie off the device out of
  // the box. Normalising then orders the corners that a y-up mode swaps.
  visible.CombineRgn(Region(DeviceArea()), m_state.clip ? *m_state.clip : Region(DeviceArea()), RGN_AND);
  Rect box = visible.GetRgnBox();
  DPtoLP(&box);
  box.NormalizeRect();
  *rect = box;
  return visible.Kind();
}

bool DC::PtVisible(int x, int y) const {
  Point p(x, y);
  LPtoDP(&p);
  // A point must be both on the device and inside any clip region.
  return DeviceArea().PtInRect(p) && (!m_state.clip || m_state.clip->PtInRegion(p));
}

bool DC::RectVisible(const Rect& r) const {
  Rect d = r;
  LPtoDP(&d);
  d.NormalizeRect();
  Rect common;
  // A rectangle that misses the device area is invisible before the clip is consulted.
  if (!common.IntersectRect(d, DeviceArea())) return false;
  return !m_state.clip || m_state.clip->RectInRegion(common);
}

// ---- State

int DC::SaveDC() {
  // The whole state is copied, including the clip region and the selected object pointers.
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

bool DC::RestoreDC(int saved) {
  const int depth = static_cast<int>(m_saved.size());
  // A negative value counts back from the top of the stack. With depth 3, -1 gives index 3 and -3
  // gives index 1, while -4 gives 0 and is refused.
  const int index = saved < 0 ? depth + saved + 1 : saved;
  if (saved == 0 || index < 1 || index > depth) return false;
  m_state = m_saved[index - 1];
  // The restored state leaves the stack along with every later one, so the next SaveDC returns
  // index again.
  m_saved.resize(index - 1);
  // Advanced unconditionally because the restored state may carry a different clip.
  ++m_clipVersion;
  return true;
}

// ---- Formatted text

namespace {

// A paragraph of display characters with their prefix marks.
struct Marked {
  // Holds one flag per QChar of text, in step with it; Mid relies on the two staying the same
  // length.
  QString text;
  std::vector<bool> underlined;
  void Add(QChar c, bool mark) {
    text += c;
    underlined.push_back(mark);
  }
  // Takes the half-open range [from, to) of both members; it needs from <= to <= size.
  Marked Mid(qsizetype from, qsizetype to) const {
    Marked m;
    m.text = text.mid(from, to - from);
    m.underlined.assign(underlined.begin() + from, underlined.begin() + to);
    return m;
  }
};

// Splits at line ends (unless single-line) and turns "&x" into an
// underlined x and "&&" into "&" (unless DT_NOPREFIX).
std::vector<Marked> Paragraphs(const QString& src, unsigned format) {
  // Starts with one paragraph so that empty text still yields one. Each break, with "\r\n" counted
  // as a single break, opens a new paragraph, so a trailing line end leaves an empty last one.
  std::vector<Marked> paragraphs(1);
  const bool single = format & DT_SINGLELINE;
  const bool prefixes = !(format & DT_NOPREFIX);
  bool markNext = false;
  for (qsizetype i = 0; i < src.size(); ++i) {
    const QChar c = src[i];
    if (c == '\r' || c == '\n') {
      // With DT_SINGLELINE, line-end characters are dropped and the text on either side joins.
      if (!single) {
        if (c == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
        paragraphs.emplace_back();
      }
      continue;
    }
    if (prefixes && c == '&') {
      if (i + 1 < src.size() && src[i + 1] == '&') {
        paragraphs.back().Add(c, false);
        ++i;
      } else {
        // A lone '&' produces no character; it marks the next one unless DT_HIDEPREFIX is set.
        markNext = !(format & DT_HIDEPREFIX);
      }
      continue;
    }
    paragraphs.back().Add(c, std::exchange(markNext, false));
  }
  return paragraphs;
}

}  // namespace

DC::TextBlock DC::LayoutText(std::string_view text, Rect* rect, unsigned format) const {
  const LogFont& lf = m_state.font;
  const auto& font = detail::ResolveFont(lf, HeightToDevice(lf.lfHeight), WidthToDevice(lf.lfWidth), m_caps.logPixelsY);
  // DT_EXTERNALLEADING adds the font's external leading to every line's pitch.
  const int lineHeight = font.height + ((format & DT_EXTERNALLEADING) ? font.externalLeading : 0);
  // Tab stops fall every eight average characters. The minimum of 1 keeps the divisions by
  // tabWidth defined.
  const int tabWidth = std::max(1, 8 * font.aveCharWidth);
  const bool expandTabs = format & DT_EXPANDTABS;

  TextBlock block;
  block.box = *rect;
  LPtoDP(&block.box);
  block.box.NormalizeRect();
  const int boxWidth = block.box.Width();

  // Width of a line whose tabs stop every eight average characters.
  const auto width = [&](const QString& s) {
    // Example with tabWidth 56: for "ab\tc" where "ab" is 14 pixels wide, x jumps to (14 / 56 + 1)
    // * 56 = 56, and then the width of "c" is added.
    if (!expandTabs) return detail::TextWidth(font, detail::DisplayText(font, s));
    int x = 0;
    const QStringList parts = s.split('\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
      x += detail::TextWidth(font, detail::DisplayText(font, parts[i]));
      if (i + 1 < parts.size()) x = (x / tabWidth + 1) * tabWidth;
    }
    return x;
  };

  std::vector<Marked> lines;
  for (const Marked& paragraph : Paragraphs(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format)) {
    // Without wrapping, each paragraph becomes exactly one line.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      lines.push_back(paragraph);
      continue;
    }
    // Greedy word wrap: a word goes on the line when the line up to the
    // word's end fits; the spaces at a break are dropped.
    const QString& s = paragraph.text;
    const qsizetype n = s.size();
    qsizetype start = 0;
    while (true) {
      // end is where the current line stops, pos is the scan point, and any records that the line
      // holds something.
      qsizetype end = start, pos = start;
      bool any = false;
      while (pos < n) {
        qsizetype wordEnd = pos;
        while (wordEnd < n && s[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < n && s[wordEnd] != ' ') ++wordEnd;
        // Each candidate is measured from the line's start through the next word, including the
        // spaces before that word.
        const bool fits = width(s.mid(start, wordEnd - start)) <= boxWidth;
        // Once the line holds a word, the next word that does not fit ends it. The first word is
        // always kept even when too wide, unless DT_EDITCONTROL applies.
        if (any && !fits) break;
        // The cut always keeps at least one character, so the loop advances. Example: with room
        // for three characters, "abcdef" grows the cut from 1 to 3 and the line becomes "abc".
        if (!any && !fits && (format & DT_EDITCONTROL)) {
          // An edit control breaks a word that is wider than the box.
          qsizetype cut = start + 1;
          while (cut < wordEnd && width(s.mid(start, cut + 1 - start)) <= boxWidth) ++cut;
          end = cut;
          any = true;
          break;
        }
        end = pos = wordEnd;
        any = true;
      }
      lines.push_back(paragraph.Mid(start, end));
      qsizetype next = end;
      while (next < n && s[next] == ' ') ++next;
      // Spaces at a break are skipped. When only spaces remain, the paragraph ends; an empty
      // paragraph still gives one empty line.
      if (next >= n) break;
      start = next;
    }
  }

  // All three ellipsis flags are handled alike here, by cutting characters off the end of each
  // line that is too wide.
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    static const QString kEllipsis = QStringLiteral("...");
    for (Marked& line : lines) {
      if (width(line.text) <= boxWidth) continue;
      // Drops trailing characters until the kept text plus "..." fits. If none fit, the line is
      // just "...". Mid keeps the underline marks of the characters that remain.
      qsizetype keep = line.text.size();
      while (keep > 0 && width(line.text.left(keep) + kEllipsis) > boxWidth) --keep;
      line = line.Mid(0, keep);
      for (QChar c : kEllipsis) line.Add(c, false);
    }
  }

  int top = block.box.top;
  // Vertical placement applies only to single-line text; otherwise lines start at the box's top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = block.box.top + (block.box.Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = block.box.bottom - lineHeight;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Marked& line = lines[k];
    const int w = width(line.text);
    block.width = std::max(block.width, w);
    int x = block.box.left;
    // DT_CENTER takes precedence over DT_RIGHT. A line wider than the box starts left of the box
    // when centred or right-aligned.
    if (format & DT_CENTER) x = block.box.left + (boxWidth - w) / 2;
    else if (format & DT_RIGHT) x = block.box.right - w;
    TextLine out;
    out.y = top + static_cast<int>(k) * lineHeight;
    // Pieces between tabs; prefix marks become byte offsets.
    qsizetype from = 0;
    // Each tab-separated piece starts at the tab stop after the width of the line before its tab.
    // Empty pieces, including the one after a trailing tab, are skipped.
    int pieceX = 0;
    while (from <= line.text.size()) {
      qsizetype to = expandTabs ? line.text.indexOf('\t', from) : -1;
      if (to < 0) to = line.text.size();
      const Marked piece = line.Mid(from, to);
      TextPiece p;
      p.x = x + pieceX;
      p.text = piece.text.toStdString();
      // Underline marks become UTF-8 byte offsets within the piece. For example, in "éx" with x
      // marked, the offset is 2 because é takes two bytes.
      for (qsizetype i = 0; i < piece.text.size(); ++i)
        if (piece.underlined[i]) p.underlined.push_back(static_cast<int>(piece.text.left(i).toUtf8().size()));
      if (!p.text.empty()) out.pieces.push_back(std::move(p));
      if (to >= line.text.size()) break;
      pieceX = (width(line.text.left(to)) / tabWidth + 1) * tabWidth;
      from = to + 1;
    }
    block.lines.push_back(std::move(out));
  }
  block.height = static_cast<int>(lines.size()) * lineHeight;
  const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
  // For placed text the answer runs from the box's top to the text's bottom. For example, a box
  // 100 high with 20-pixel lines and DT_VCENTER gives top + 40 and a result of 60.
  block.result = placed ? top - block.box.top + lineHeight : block.height;

  if (format & DT_CALCRECT) {
    const State& s = m_state;
    // The signs extend right and bottom in the logical direction that maps to device right and
    // down. Under MM_LOMETRIC the y sign is -1, so bottom = top - height. Left and top are kept as
    // they were.
    const int xSign = (s.viewportExt.cx < 0) != (s.windowExt.cx < 0) ? -1 : 1;
    const int ySign = (s.viewportExt.cy < 0) != (s.windowExt.cy < 0) ? -1 : 1;
    rect->right = rect->left + xSign * WidthToLogical(block.width);
    rect->bottom = rect->top + ySign * HeightToLogical(block.height);
  }
  return block;
}

}  // namespace draw
