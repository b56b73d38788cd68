#pragma once
// A recorded drawing: the calls made on a RecordingDC, in order, with their
// arguments in logical units, and the capabilities of the device the
// drawing was recorded for.  It stands for a metafile: it is replayed on
// any device context and kept as bytes.
//
// Byte form (little-endian): "TALVODRW", uint32 version 1, the device
// capabilities as 11 int32 (technology, pixels per inch x and y, printable
// width and height, page width and height, printable offset x and y, bits
// per pixel, printing flag), uint32 number of calls, then per call: uint16
// operation, uint32 number of arguments, the int32 arguments, uint32 text
// length and the text's UTF-8 bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/DeviceCaps.h"

namespace draw {

class DC;
class Region;
struct LogFont;

class Recording {
 public:
  // The operations; each recorded call names one.  The arguments of an
  // object selection are the object's fields (a pen: style, width, colour,
  // its dash lengths; a brush: style, colour, hatch; a font: the 13 numeric
  // fields of the logical font with the face as text); a region is its
  // number of rectangles and their edges.
  enum class Op : std::uint16_t {
    StartDoc, StartPage, EndPage, EndDoc, AbortDoc,
    SetMapMode, SetWindowOrg, SetWindowExt, SetViewportOrg, SetViewportExt,
    SelectPen, SelectBrush, SelectFont, SelectStockObject,
    SetTextColor, SetBkColor, SetBkMode, SetTextAlign, SetROP2, SetPolyFillMode, SetArcDirection,
    MoveTo, LineTo, Polyline, Polygon, PolyPolygon, Rectangle, RoundRect, Ellipse, Arc, Pie, Chord,
    FillRect, FrameRect, TextOut, ExtTextOut, DrawText,
    IntersectClipRect, ExcludeClipRect, SelectClipRgn, ExtSelectClipRgn, SaveDC, RestoreDC,
  };
  struct Call {
    Op op;
    std::vector<std::int32_t> args;
    std::string text;
    // "LineTo(10, 20)", "TextOut(5, 5, \"Total\")": for reading and tests.
    std::string ToString() const;
    bool operator==(const Call&) const = default;
  };

  explicit Recording(const DeviceCaps& caps = DeviceCaps::Display(Size(1024, 768)));

  const DeviceCaps& Caps() const { return m_caps; }
  const std::vector<Call>& Calls() const { return m_calls; }
  // ToString of every call.
  std::vector<std::string> Lines() const;
  // Appends a call; false (and nothing appended) when its arguments do not
  // fit its operation.
  bool Add(Call call);
  void Clear() { m_calls.clear(); }

  // Plays the calls on target inside a saved state of it, which is restored
  // afterwards.  Document and page calls are played only with withDocument
  // (a drawing is usually played into a page that the caller started).
  void Replay(DC& target, bool withDocument = false) const;
  // The font of a SelectFont call; the region of a SelectClipRgn (from
  // argument 1) or ExtSelectClipRgn (from argument 2) call that has one.
  static LogFont FontOf(const Call& call);
  static Region RegionOf(const Call& call);

  std::vector<std::uint8_t> Save() const;
  // Reads the byte form; throws draw::Error when the bytes are not a
  // recording or are cut short or inconsistent.
  static Recording Load(std::span<const std::uint8_t> bytes);

  bool operator==(const Recording&) const = default;

 private:
  DeviceCaps m_caps;
  std::vector<Call> m_calls;
};

}  // namespace draw
