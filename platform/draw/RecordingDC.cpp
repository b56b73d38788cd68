/*
 * Implements a device context that keeps each drawing and state call as a Recording call instead
 * of painting. Each override turns its arguments into the int32 layout that Fits in Recording
 * expects and passes them to Record, which appends them through Recording::Add. State calls also
 * go to the DC base, so later layout and measurement see the same mapping, objects and clip. Some
 * of these calls record first; others record only after the base accepts them. Document and page
 * calls are tracked with m_inDoc and m_pageStarted and are recorded only when they come in a valid
 * order.
 */
#include "RecordingDC.h"

namespace draw {
namespace {

using Op = Recording::Op;

// Stores two values per point, x then y; points must hold count readable entries.
std::vector<std::int32_t> PointArgs(const Point* points, int count) {
  std::vector<std::int32_t> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  return args;
}

// Uses the region layout that Fits checks: the rectangle count, then left, top, right and bottom
// for each rectangle.
std::vector<std::int32_t> RegionArgs(const Region& region) {
  std::vector<std::int32_t> args{static_cast<std::int32_t>(region.Rects().size())};
  for (const Rect& r : region.Rects()) args.insert(args.end(), {r.left, r.top, r.right, r.bottom});
  return args;
}

// A COLORREF is stored bit for bit in an int32 and cast back on replay.
std::int32_t Colour(COLORREF c) { return static_cast<std::int32_t>(c); }

}  // namespace

RecordingDC::RecordingDC(const DeviceCaps& caps) : DC(caps), m_recording(caps) {}

// The new, empty recording keeps the context's capabilities, so later recordings describe the same
// device.
Recording RecordingDC::TakeRecording() {
  Recording taken = std::move(m_recording);
  m_recording = Recording(Caps());
  return taken;
}

// The result of Add is discarded, so a call whose arguments do not fit its operation is not kept.
void RecordingDC::Record(Op op, std::vector<std::int32_t> args, std::string text) {
  m_recording.Add(Recording::Call{op, std::move(args), std::move(text)});
}

// ---- Document and pages

int RecordingDC::StartDoc(const std::string& docName) {
  // Only a printing context accepts a document, and only one at a time; otherwise it returns
  // SP_ERROR and records nothing.
  if (!IsPrinting() || m_inDoc) return SP_ERROR;
  m_inDoc = true;
  Record(Op::StartDoc, {}, docName);
  return 1;
}

int RecordingDC::StartPage() {
  // A page needs an open document and no page already started.
  if (!m_inDoc || m_pageStarted) return SP_ERROR;
  m_pageStarted = true;
  Record(Op::StartPage);
  return 1;
}

int RecordingDC::EndPage() {
  if (!m_inDoc || !m_pageStarted) return SP_ERROR;
  m_pageStarted = false;
  Record(Op::EndPage);
  return 1;
}

int RecordingDC::EndDoc() {
  if (!m_inDoc) return SP_ERROR;
  // Ending the document also closes any open page.
  m_inDoc = m_pageStarted = false;
  Record(Op::EndDoc);
  return 1;
}

int RecordingDC::AbortDoc() {
  if (!m_inDoc) return SP_ERROR;
  // Aborting, like ending, closes both the document and any open page.
  m_inDoc = m_pageStarted = false;
  Record(Op::AbortDoc);
  return 1;
}

// ---- Mapping, objects, attributes: recorded when they are accepted

int RecordingDC::SetMapMode(int mode) {
  // Recorded only when the base accepts the mode, which it signals with a non-zero previous mode.
  const int previous = DC::SetMapMode(mode);
  if (previous != 0) Record(Op::SetMapMode, {mode});
  return previous;
}

Point RecordingDC::SetWindowOrg(int x, int y) {
  // Recorded before the base call, whatever the outcome of that call.
  Record(Op::SetWindowOrg, {x, y});
  return DC::SetWindowOrg(x, y);
}

Size RecordingDC::SetWindowExt(int cx, int cy) {
  Record(Op::SetWindowExt, {cx, cy});
  return DC::SetWindowExt(cx, cy);
}

Point RecordingDC::SetViewportOrg(int x, int y) {
  Record(Op::SetViewportOrg, {x, y});
  return DC::SetViewportOrg(x, y);
}

Size RecordingDC::SetViewportExt(int cx, int cy) {
  Record(Op::SetViewportExt, {cx, cy});
  return DC::SetViewportExt(cx, cy);
}

const Pen* RecordingDC::SelectObject(const Pen* pen) {
  // A null object is neither recorded nor passed to the base.
  if (!pen) return nullptr;
  const PenData& d = pen->Data();
  std::vector<std::int32_t> args{d.style, d.width, Colour(d.color)};
  // The dash lengths follow style, width and colour; Replay reads them back from argument 3
  // onward.
  for (std::uint32_t length : d.userStyle) args.push_back(static_cast<std::int32_t>(length));
  Record(Op::SelectPen, std::move(args));
  return DC::SelectObject(pen);
}

const Brush* RecordingDC::SelectObject(const Brush* brush) {
  if (!brush) return nullptr;
  const BrushData& d = brush->Data();
  Record(Op::SelectBrush, {d.style, Colour(d.color), d.hatch});
  return DC::SelectObject(brush);
}

const Font* RecordingDC::SelectObject(const Font* font) {
  if (!font) return nullptr;
  const LogFont& lf = font->Data();
  // Thirteen fields in the order FontFrom reads them, with the face name as the text of the call.
  Record(Op::SelectFont,
         {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight, lf.lfItalic, lf.lfUnderline,
          lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily},
         lf.FaceName());
  return DC::SelectObject(font);
}

const GdiObject* RecordingDC::SelectStockObject(int index) {
  // Recorded only if the base returned a previous object.
  const GdiObject* previous = DC::SelectStockObject(index);
  if (previous) Record(Op::SelectStockObject, {index});
  return previous;
}

COLORREF RecordingDC::SetTextColor(COLORREF color) {
  Record(Op::SetTextColor, {Colour(color)});
  return DC::SetTextColor(color);
}

COLORREF RecordingDC::SetBkColor(COLORREF color) {
  Record(Op::SetBkColor, {Colour(color)});
  return DC::SetBkColor(color);
}

int RecordingDC::SetBkMode(int mode) {
  const int previous = DC::SetBkMode(mode);
  if (previous != 0) Record(Op::SetBkMode, {mode});
  return previous;
}

unsigned RecordingDC::SetTextAlign(unsigned align) {
  Record(Op::SetTextAlign, {static_cast<std::int32_t>(align)});
  return DC::SetTextAlign(align);
}

int RecordingDC::SetROP2(int mode) {
  const int previous = DC::SetROP2(mode);
  if (previous != 0) Record(Op::SetROP2, {mode});
  return previous;
}

int RecordingDC::SetPolyFillMode(int mode) {
  const int previous = DC::SetPolyFillMode(mode);
  if (previous != 0) Record(Op::SetPolyFillMode, {mode});
  return previous;
}

int RecordingDC::SetArcDirection(int direction) {
  const int previous = DC::SetArcDirection(direction);
  if (previous != 0) Record(Op::SetArcDirection, {direction});
  return previous;
}

// ---- Drawing

Point RecordingDC::MoveTo(int x, int y) {
  Record(Op::MoveTo, {x, y});
  return DC::MoveTo(x, y);
}

bool RecordingDC::LineTo(int x, int y) {
  Record(Op::LineTo, {x, y});
  // Nothing is drawn; only the current position moves to the end point, so a following LineTo
  // starts from there.
  SetCurrentPosition(Point(x, y));
  return true;
}

bool RecordingDC::Polyline(const Point* points, int count) {
  // Fewer than two points is refused, and nothing is recorded.
  if (count < 2) return false;
  Record(Op::Polyline, PointArgs(points, count));
  return true;
}

bool RecordingDC::Polygon(const Point* points, int count) {
  if (count < 2) return false;
  Record(Op::Polygon, PointArgs(points, count));
  return true;
}

bool RecordingDC::PolyPolygon(const Point* points, const int* counts, int polygons) {
  if (polygons < 1) return false;
  // Example: polygons 2 with counts {3, 4} gives args {2, 3, 4} followed by 14 coordinates. Any
  // polygon with fewer than two points refuses the whole call and records nothing.
  std::vector<std::int32_t> args{polygons};
  int total = 0;
  for (int k = 0; k < polygons; ++k) {
    if (counts[k] < 2) return false;
    args.push_back(counts[k]);
    total += counts[k];
  }
  const std::vector<std::int32_t> coordinates = PointArgs(points, total);
  args.insert(args.end(), coordinates.begin(), coordinates.end());
  Record(Op::PolyPolygon, std::move(args));
  return true;
}

bool RecordingDC::Rectangle(int left, int top, int right, int bottom) {
  Record(Op::Rectangle, {left, top, right, bottom});
  return true;
}

bool RecordingDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  Record(Op::RoundRect, {left, top, right, bottom, width, height});
  return true;
}

bool RecordingDC::Ellipse(int left, int top, int right, int bottom) {
  Record(Op::Ellipse, {left, top, right, bottom});
  return true;
}

bool RecordingDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Record(Op::Arc, {l, t, r, b, xs, ys, xe, ye});
  return true;
}

bool RecordingDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Record(Op::Pie, {l, t, r, b, xs, ys, xe, ye});
  return true;
}

bool RecordingDC::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Record(Op::Chord, {l, t, r, b, xs, ys, xe, ye});
  return true;
}

void RecordingDC::FillRect(const Rect& r, const Brush& brush) {
  const BrushData& d = brush.Data();
  Record(Op::FillRect, {r.left, r.top, r.right, r.bottom, d.style, Colour(d.color), d.hatch});
}

void RecordingDC::FrameRect(const Rect& r, const Brush& brush) {
  const BrushData& d = brush.Data();
  Record(Op::FrameRect, {r.left, r.top, r.right, r.bottom, d.style, Colour(d.color), d.hatch});
}

bool RecordingDC::TextOut(int x, int y, std::string_view text) {
  Record(Op::TextOut, {x, y}, std::string(text));
  int width = 0;
  TextReference(x, y, text, nullptr, &width);
  return true;
}

bool RecordingDC::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text,
                             const int* dx) {
  // Without a rectangle, the edges come from a default Rect and the flag at argument 3 is 0.
  const Rect r = rect ? *rect : Rect();
  std::vector<std::int32_t> args{x, y, static_cast<std::int32_t>(options), rect ? 1 : 0,
                                 r.left, r.top, r.right, r.bottom, dx ? 1 : 0};
  // One distance per code point of the text, which is the count Fits checks the tail against.
  if (dx) args.insert(args.end(), dx, dx + CodePoints(text));
  Record(Op::ExtTextOut, std::move(args), std::string(text));
  int width = 0;
  TextReference(x, y, text, dx, &width);
  return true;
}

int RecordingDC::DrawText(std::string_view text, Rect* rect, unsigned format) {
  // A DT_CALCRECT call only measures and is not recorded; otherwise rect is read, so it must point
  // at a rectangle. In both cases the text is laid out and its height is returned in logical
  // units.
  if (!(format & DT_CALCRECT))
    Record(Op::DrawText, {rect->left, rect->top, rect->right, rect->bottom, static_cast<std::int32_t>(format)},
           std::string(text));
  return HeightToLogical(LayoutText(text, rect, format).result);
}

// ---- Clipping and state

int RecordingDC::IntersectClipRect(int left, int top, int right, int bottom) {
  Record(Op::IntersectClipRect, {left, top, right, bottom});
  return DC::IntersectClipRect(left, top, right, bottom);
}

int RecordingDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  Record(Op::ExcludeClipRect, {left, top, right, bottom});
  return DC::ExcludeClipRect(left, top, right, bottom);
}

int RecordingDC::SelectClipRgn(const Region* region) {
  std::vector<std::int32_t> args{region ? 1 : 0};
  if (region) {
    const std::vector<std::int32_t> rects = RegionArgs(*region);
    args.insert(args.end(), rects.begin(), rects.end());
  }
  Record(Op::SelectClipRgn, std::move(args));
  // Recorded whether or not the base accepts the region.
  return DC::SelectClipRgn(region);
}

int RecordingDC::ExtSelectClipRgn(const Region* region, int mode) {
  // Recorded only when the base does not report RGN_ERROR; the mode comes first in the arguments,
  // before the region flag.
  const int kind = DC::ExtSelectClipRgn(region, mode);
  if (kind == RGN_ERROR) return kind;
  std::vector<std::int32_t> args{mode, region ? 1 : 0};
  if (region) {
    const std::vector<std::int32_t> rects = RegionArgs(*region);
    args.insert(args.end(), rects.begin(), rects.end());
  }
  Record(Op::ExtSelectClipRgn, std::move(args));
  return kind;
}

int RecordingDC::SaveDC() {
  // Recorded before the base saves; Replay keeps the target's own answers to SaveDC, so the
  // numbers need not match.
  Record(Op::SaveDC);
  return DC::SaveDC();
}

bool RecordingDC::RestoreDC(int saved) {
  // Recorded only after the base has restored, with saved as given, possibly negative; Replay maps
  // it onto its own saves.
  if (!DC::RestoreDC(saved)) return false;
  Record(Op::RestoreDC, {saved});
  return true;
}

}  // namespace draw
