/*
 * Checks, replays and serialises the calls kept by Recording. Every call enters through Add, which
 * uses Fits to check that its argument count matches the layout of its operation, so Replay and
 * the helpers that unpack fonts, points and regions can index args directly. Replay walks the
 * calls in order and turns each back into a DC call inside a saved state of the target. It keeps
 * the objects it selects alive until that state is restored. Save writes the byte form described
 * in the header, and Load reads it back through Reader, passing each call to Add so that a damaged
 * call is rejected instead of stored.
 */
#include "Recording.h"

#include <cstring>
#include <deque>

#include "platform/draw/DC.h"
#include "platform/draw/Error.h"

namespace draw {
namespace {

using Op = Recording::Op;
// The first bytes of every saved drawing; Load rejects any data that does not start with exactly
// these bytes.
constexpr char kMagic[8] = {'T', 'A', 'L', 'V', 'O', 'D', 'R', 'W'};
// Load refuses any other version number, so a change to the byte layout needs a new value here.
constexpr std::uint32_t kVersion = 1;
// Number of operations, which relies on RestoreDC being the last member of the enum; any op value
// at or above this is unknown.
constexpr int kOps = static_cast<int>(Op::RestoreDC) + 1;
// The argument count of a SelectFont call: five int fields and eight byte fields of LogFont, in
// the order FontFrom reads them.
constexpr int kFontFields = 13;

// Indexed by the numeric value of the op, so the names must stay in the order of the enum.
const char* const kNames[kOps] = {
    "StartDoc", "StartPage", "EndPage", "EndDoc", "AbortDoc",
    "SetMapMode", "SetWindowOrg", "SetWindowExt", "SetViewportOrg", "SetViewportExt",
    "SelectPen", "SelectBrush", "SelectFont", "SelectStockObject",
    "SetTextColor", "SetBkColor", "SetBkMode", "SetTextAlign", "SetROP2", "SetPolyFillMode", "SetArcDirection",
    "MoveTo", "LineTo", "Polyline", "Polygon", "PolyPolygon", "Rectangle", "RoundRect", "Ellipse", "Arc", "Pie",
    "Chord", "FillRect", "FrameRect", "TextOut", "ExtTextOut", "DrawText",
    "IntersectClipRect", "ExcludeClipRect", "SelectClipRgn", "ExtSelectClipRgn", "SaveDC", "RestoreDC",
};

// Arguments of the operations with a fixed number of them; -1 for the others.
int FixedArgs(Op op) {
  switch (op) {
    case Op::StartDoc: case Op::StartPage: case Op::EndPage: case Op::EndDoc: case Op::AbortDoc:
    case Op::SaveDC: return 0;
    case Op::SetMapMode: case Op::SelectStockObject: case Op::SetTextColor: case Op::SetBkColor:
    case Op::SetBkMode: case Op::SetTextAlign: case Op::SetROP2: case Op::SetPolyFillMode:
    case Op::SetArcDirection: case Op::RestoreDC: return 1;
    case Op::SetWindowOrg: case Op::SetWindowExt: case Op::SetViewportOrg: case Op::SetViewportExt:
    case Op::MoveTo: case Op::LineTo: case Op::TextOut: return 2;
    // Style, colour and hatch of the brush.
    case Op::SelectBrush: return 3;
    case Op::Rectangle: case Op::Ellipse: case Op::IntersectClipRect: case Op::ExcludeClipRect: return 4;
    case Op::DrawText: return 5;
    case Op::RoundRect: return 6;
    // The four edges of the rectangle, followed by the style, colour and hatch of the brush.
    case Op::FillRect: case Op::FrameRect: return 7;
    case Op::Arc: case Op::Pie: case Op::Chord: return 8;
    case Op::SelectFont: return kFontFields;
    // SelectPen, the polygon calls, ExtTextOut and the clip-region calls carry a tail of variable
    // length and are checked in Fits instead.
    default: return -1;
  }
}

// Whether a region's arguments (count, then four edges each) fill args
// from `from` to the end.
bool RegionFits(const std::vector<std::int32_t>& a, std::size_t from) {
  // Example: for a = {1, 2, 0, 0, 10, 10, 5, 5, 20, 20} with from 1, a[1] is 2 rectangles, and 10
  // - 1 - 1 = 8 = 4 * 2, so the region fits.
  if (a.size() <= from || a[from] < 0) return false;
  return a.size() - from - 1 == 4 * static_cast<std::size_t>(a[from]);
}

// Decides whether the arguments of a call have exactly the layout its operation needs; both Add
// and Replay rely on it, so every index used later to unpack a call is in range.
bool Fits(const Recording::Call& c) {
  const auto& a = c.args;
  // An op value read from bytes can lie outside the enum; it must be refused before kNames or the
  // switch below see it.
  if (static_cast<int>(c.op) >= kOps) return false;
  if (const int n = FixedArgs(c.op); n >= 0) return static_cast<int>(a.size()) == n;
  switch (c.op) {
    // Style, width and colour, then any number of dash lengths.
    case Op::SelectPen: return a.size() >= 3;
    // An x and a y for each point; an empty list also passes.
    case Op::Polyline: case Op::Polygon: return a.size() % 2 == 0;
    // Layout: the polygon count, one point count per polygon, then the coordinates. For a = {2, 3,
    // 4, ...} the points total 7, so a must hold 1 + 2 + 14 = 17 values. Negative counts are
    // refused before they are summed.
    case Op::PolyPolygon: {
      if (a.empty() || a[0] < 0 || a.size() < 1 + static_cast<std::size_t>(a[0])) return false;
      std::size_t points = 0;
      for (int k = 0; k < a[0]; ++k) {
        if (a[1 + k] < 0) return false;
        points += static_cast<std::size_t>(a[1 + k]);
      }
      return a.size() == 1 + static_cast<std::size_t>(a[0]) + 2 * points;
    }
    case Op::ExtTextOut: {
      // x, y, options, has rect, four edges, has dx, then the distances.
      if (a.size() < 9 || (a[3] != 0 && a[3] != 1) || (a[8] != 0 && a[8] != 1)) return false;
      // With distances, there is one per code point of the text, so 5 code points make 14
      // arguments; without them, there are exactly the 9 fixed ones.
      return a[8] == 1 ? a.size() - 9 == static_cast<std::size_t>(CodePoints(c.text)) : a.size() == 9;
    }
    // Either a lone 0 for no region, or 1 followed by a region, such as {1, 1, l, t, r, b}.
    case Op::SelectClipRgn: return a.size() == 1 ? a[0] == 0 : (a.size() > 1 && a[0] == 1 && RegionFits(a, 1));
    case Op::ExtSelectClipRgn:
      // Same as SelectClipRgn, but the mode comes first, so the flag sits at index 1 and the
      // region starts at index 2.
      return a.size() == 2 ? a[1] == 0 : (a.size() > 2 && a[1] == 1 && RegionFits(a, 2));
    default: return false;
  }
}

// Expects a call already accepted by Fits: a[from] rectangles of four edges each (left, top,
// right, bottom) follow that index.
Region RegionFrom(const std::vector<std::int32_t>& a, std::size_t from) {
  std::vector<Rect> rects;
  for (int k = 0; k < a[from]; ++k) {
    const std::size_t i = from + 1 + 4 * static_cast<std::size_t>(k);
    rects.emplace_back(a[i], a[i + 1], a[i + 2], a[i + 3]);
  }
  return Region::FromRects(rects);
}

// Pairs the values from index from onward into points; a trailing odd value would be ignored, but
// Fits already rules that out.
std::vector<Point> PointsOf(const std::vector<std::int32_t>& a, std::size_t from) {
  std::vector<Point> points;
  for (std::size_t i = from; i + 1 < a.size(); i += 2) points.emplace_back(a[i], a[i + 1]);
  return points;
}

// Reverses the argument order RecordingDC uses for SelectFont; the eight byte fields are narrowed
// to uint8, and the face name comes from the text of the call.
LogFont FontFrom(const Recording::Call& c) {
  const auto& a = c.args;
  LogFont lf;
  lf.lfHeight = a[0];
  lf.lfWidth = a[1];
  lf.lfEscapement = a[2];
  lf.lfOrientation = a[3];
  lf.lfWeight = a[4];
  std::uint8_t* bytes[8] = {&lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfCharSet,
                            &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality, &lf.lfPitchAndFamily};
  for (int k = 0; k < 8; ++k) *bytes[k] = static_cast<std::uint8_t>(a[5 + k]);
  lf.SetFaceName(c.text);
  return lf;
}

// ---- Byte form

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Writes the least significant byte first, matching Reader::U32.
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// Reads the little-endian byte form in sequence; each read checks the remaining length first and
// throws draw::Error instead of indexing past the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::size_t Remaining() const { return m_bytes.size() - m_pos; }
  void Need(std::size_t n) const {
    if (Remaining() < n) throw Error("The drawing is cut short.");
  }
  std::uint16_t U16() {
    Need(2);
    const std::uint16_t v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(m_bytes[m_pos + k]) << (8 * k);
    m_pos += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // Copies the n raw bytes as they are; no UTF-8 check is made here.
  std::string Text(std::size_t n) {
    Need(n);
    std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return s;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

// The order here must match the reads in Load field for field; the printing flag is stored as 1 or
// 0.
std::vector<std::int32_t> CapsFields(const DeviceCaps& c) {
  return {c.technology, c.logPixelsX, c.logPixelsY, c.printable.cx, c.printable.cy, c.page.cx, c.page.cy,
          c.printableOffset.x, c.printableOffset.y, c.bitsPixel, c.printing ? 1 : 0};
}

}  // namespace

// Unknown op values print as "?". The text is quoted after the arguments whenever it is non-empty
// or the op takes text, so a TextOut with empty text shows as TextOut(5, 5, "").
std::string Recording::Call::ToString() const {
  std::string s = static_cast<int>(op) < kOps ? kNames[static_cast<int>(op)] : "?";
  s += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) s += ", ";
    s += std::to_string(args[i]);
  }
  if (!text.empty() || op == Op::TextOut || op == Op::ExtTextOut || op == Op::DrawText || op == Op::StartDoc) {
    if (!args.empty()) s += ", ";
    s += '"' + text + '"';
  }
  return s + ')';
}

Recording::Recording(const DeviceCaps& caps) : m_caps(caps) {}

std::vector<std::string> Recording::Lines() const {
  std::vector<std::string> lines;
  for (const Call& c : m_calls) lines.push_back(c.ToString());
  return lines;
}

// The only way calls enter m_calls, so every stored call satisfies Fits.
bool Recording::Add(Call call) {
  if (!Fits(call)) return false;
  m_calls.push_back(std::move(call));
  return true;
}

LogFont Recording::FontOf(const Call& call) { return FontFrom(call); }

Region Recording::RegionOf(const Call& call) {
  // ExtSelectClipRgn has its mode before the region flag, so its region starts one argument later;
  // the call must carry a region.
  return RegionFrom(call.args, call.op == Op::ExtSelectClipRgn ? 2 : 1);
}

// The outer SaveDC lets the final RestoreDC undo everything the replay changed on the target,
// including the objects it selected.
void Recording::Replay(DC& dc, bool withDocument) const {
  const int outer = dc.SaveDC();
  // Selected objects live in deques because emplace_back on a deque leaves earlier elements in
  // place. The pointers passed to SelectObject therefore stay valid until the deques are
  // destroyed, which happens after the outer state is restored.
  std::deque<Pen> pens;
  std::deque<Brush> brushes;
  std::deque<Font> fonts;
  std::vector<int> saved;  // the target's answers to the recorded SaveDC calls
  for (const Call& c : m_calls) {
    // Each call is checked again here before its arguments are indexed; a call that does not fit
    // is skipped.
    if (!Fits(c)) continue;
    const auto& a = c.args;
    switch (c.op) {
      case Op::StartDoc: if (withDocument) dc.StartDoc(c.text); break;
      case Op::StartPage: if (withDocument) dc.StartPage(); break;
      case Op::EndPage: if (withDocument) dc.EndPage(); break;
      case Op::EndDoc: if (withDocument) dc.EndDoc(); break;
      case Op::AbortDoc: if (withDocument) dc.AbortDoc(); break;
      case Op::SetMapMode: dc.SetMapMode(a[0]); break;
      case Op::SetWindowOrg: dc.SetWindowOrg(a[0], a[1]); break;
      case Op::SetWindowExt: dc.SetWindowExt(a[0], a[1]); break;
      case Op::SetViewportOrg: dc.SetViewportOrg(a[0], a[1]); break;
      case Op::SetViewportExt: dc.SetViewportExt(a[0], a[1]); break;
      case Op::SelectPen: {
        // The dash lengths follow the three fixed pen fields.
        std::vector<std::uint32_t> dashes(a.begin() + 3, a.end());
        dc.SelectObject(&pens.emplace_back(a[0], a[1], static_cast<COLORREF>(a[2]), std::move(dashes)));
        break;
      }
      case Op::SelectBrush:
        dc.SelectObject(&brushes.emplace_back(BrushData{a[0], static_cast<COLORREF>(a[1]), a[2]}));
        break;
      case Op::SelectFont: dc.SelectObject(&fonts.emplace_back(FontFrom(c))); break;
      case Op::SelectStockObject: dc.SelectStockObject(a[0]); break;
      case Op::SetTextColor: dc.SetTextColor(static_cast<COLORREF>(a[0])); break;
      case Op::SetBkColor: dc.SetBkColor(static_cast<COLORREF>(a[0])); break;
      case Op::SetBkMode: dc.SetBkMode(a[0]); break;
      case Op::SetTextAlign: dc.SetTextAlign(static_cast<unsigned>(a[0])); break;
      case Op::SetROP2: dc.SetROP2(a[0]); break;
      case Op::SetPolyFillMode: dc.SetPolyFillMode(a[0]); break;
      case Op::SetArcDirection: dc.SetArcDirection(a[0]); break;
      case Op::MoveTo: dc.MoveTo(a[0], a[1]); break;
      case Op::LineTo: dc.LineTo(a[0], a[1]); break;
      case Op::Polyline: {
        const auto points = PointsOf(a, 0);
        dc.Polyline(points.data(), static_cast<int>(points.size()));
        break;
      }
      case Op::Polygon: {
        const auto points = PointsOf(a, 0);
        dc.Polygon(points.data(), static_cast<int>(points.size()));
        break;
      }
      case Op::PolyPolygon: {
        // counts holds a[0] point counts, and the coordinates start right after them.
        const std::vector<int> counts(a.begin() + 1, a.begin() + 1 + a[0]);
        const auto points = PointsOf(a, 1 + static_cast<std::size_t>(a[0]));
        dc.PolyPolygon(points.data(), counts.data(), a[0]);
        break;
      }
      case Op::Rectangle: dc.Rectangle(a[0], a[1], a[2], a[3]); break;
      case Op::RoundRect: dc.RoundRect(a[0], a[1], a[2], a[3], a[4], a[5]); break;
      case Op::Ellipse: dc.Ellipse(a[0], a[1], a[2], a[3]); break;
      case Op::Arc: dc.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case Op::Pie: dc.Pie(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case Op::Chord: dc.Chord(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
      case Op::FillRect:
        // The brush is a temporary built from the recorded fields and lives only for this call.
        dc.FillRect(Rect(a[0], a[1], a[2], a[3]), Brush(BrushData{a[4], static_cast<COLORREF>(a[5]), a[6]}));
        break;
      case Op::FrameRect:
        dc.FrameRect(Rect(a[0], a[1], a[2], a[3]), Brush(BrushData{a[4], static_cast<COLORREF>(a[5]), a[6]}));
        break;
      case Op::TextOut: dc.TextOut(a[0], a[1], c.text); break;
      case Op::ExtTextOut: {
        const Rect rect(a[4], a[5], a[6], a[7]);
        const std::vector<int> dx(a.begin() + 9, a.end());
        // The rectangle and the distances are passed only when their recorded flags are 1;
        // otherwise null is passed, as in the recorded call.
        dc.ExtTextOut(a[0], a[1], static_cast<unsigned>(a[2]), a[3] ? &rect : nullptr, c.text,
                      a[8] ? dx.data() : nullptr);
        break;
      }
      case Op::DrawText: {
        Rect rect(a[0], a[1], a[2], a[3]);
        dc.DrawText(c.text, &rect, static_cast<unsigned>(a[4]));
        break;
      }
      case Op::IntersectClipRect: dc.IntersectClipRect(a[0], a[1], a[2], a[3]); break;
      case Op::ExcludeClipRect: dc.ExcludeClipRect(a[0], a[1], a[2], a[3]); break;
      case Op::SelectClipRgn: {
        if (a[0] == 0) {
          dc.SelectClipRgn(nullptr);
        } else {
          const Region region = RegionFrom(a, 1);
          dc.SelectClipRgn(&region);
        }
        break;
      }
      case Op::ExtSelectClipRgn: {
        if (a[1] == 0) {
          dc.ExtSelectClipRgn(nullptr, a[0]);
        } else {
          const Region region = RegionFrom(a, 2);
          dc.ExtSelectClipRgn(&region, a[0]);
        }
        break;
      }
      case Op::SaveDC: saved.push_back(dc.SaveDC()); break;
      case Op::RestoreDC: {
        // Recorded depths count from the recording's start; only states
        // saved during the replay can be restored.
        const int depth = static_cast<int>(saved.size());
        // A negative argument counts back from the top of the replay's saves. With three saves, -1
        // gives index 3, restoring the latest and leaving two; 2 restores the second and leaves
        // one. An index out of range does nothing.
        const int index = a[0] < 0 ? depth + a[0] + 1 : a[0];
        if (index >= 1 && index <= depth) {
          dc.RestoreDC(saved[index - 1]);
          saved.resize(index - 1);
        }
        break;
      }
    }
  }
  // Returns the target to the state it had before the replay, whatever saves the recording left
  // open.
  dc.RestoreDC(outer);
}

std::vector<std::uint8_t> Recording::Save() const {
  // The header comes first: the marker bytes, the version, the 11 capability fields, then the call
  // count.
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutU32(out, kVersion);
  for (std::int32_t v : CapsFields(m_caps)) PutU32(out, static_cast<std::uint32_t>(v));
  PutU32(out, static_cast<std::uint32_t>(m_calls.size()));
  for (const Call& c : m_calls) {
    const auto op = static_cast<std::uint16_t>(c.op);
    // The op is written as two bytes, low byte first, which Reader::U16 reads back.
    out.push_back(static_cast<std::uint8_t>(op & 0xFF));
    out.push_back(static_cast<std::uint8_t>(op >> 8));
    PutU32(out, static_cast<std::uint32_t>(c.args.size()));
    for (std::int32_t v : c.args) PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, static_cast<std::uint32_t>(c.text.size()));
    out.insert(out.end(), c.text.begin(), c.text.end());
  }
  return out;
}

Recording Recording::Load(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    throw Error("The data is not a drawing.");
  Reader in(bytes.subspan(sizeof kMagic));
  if (const std::uint32_t version = in.U32(); version != kVersion)
    throw Error("The drawing has version " + std::to_string(version) + ", which this program cannot read.");
  DeviceCaps caps;
  caps.technology = in.I32();
  caps.logPixelsX = in.I32();
  caps.logPixelsY = in.I32();
  // One read per statement: argument order is not sequenced.
  caps.printable.cx = in.I32();
  caps.printable.cy = in.I32();
  caps.page.cx = in.I32();
  caps.page.cy = in.I32();
  caps.printableOffset.x = in.I32();
  caps.printableOffset.y = in.I32();
  caps.bitsPixel = in.I32();
  caps.printing = in.I32() != 0;
  // Pixels per inch must be positive and the printable size non-negative; the other fields are
  // taken as read.
  if (caps.logPixelsX <= 0 || caps.logPixelsY <= 0 || caps.printable.cx < 0 || caps.printable.cy < 0)
    throw Error("The drawing names an impossible device.");
  Recording recording(caps);
  const std::uint32_t count = in.U32();
  // Every call takes at least 10 bytes: no count can promise more calls
  // than the bytes hold.
  if (count > in.Remaining() / 10) throw Error("The drawing is cut short.");
  for (std::uint32_t k = 0; k < count; ++k) {
    // The op is cast without a range check; Add below refuses values outside the enum through
    // Fits.
    Call c{static_cast<Op>(in.U16()), {}, {}};
    const std::uint32_t n = in.U32();
    // The argument bytes are checked before resize, so a huge count fails with Error instead of
    // allocating.
    in.Need(static_cast<std::size_t>(n) * 4);
    c.args.resize(n);
    for (std::int32_t& v : c.args) v = in.I32();
    c.text = in.Text(in.U32());
    // Calls are numbered from 1 in the message.
    if (!recording.Add(std::move(c)))
      throw Error("Call " + std::to_string(k + 1) + " of the drawing is damaged.");
  }
  // The byte form must end exactly after the last call.
  if (in.Remaining() != 0) throw Error("The drawing has bytes after its last call.");
  return recording;
}

}  // namespace draw
