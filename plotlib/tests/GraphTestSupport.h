#pragma once
// Helpers of the tests of graphs, axes and series: what a recording drew,
// read as line segments by pen colour, fills by brush colour and texts.

#include <string>
#include <vector>

#include "platform/draw/Recording.h"
#include "platform/draw/RecordingDC.h"

namespace graphtest {

using Op = draw::Recording::Op;

struct Segment {
  draw::Point from, to;
  bool operator==(const Segment&) const = default;
};

// Whether segment b goes on from a's end in a's direction.
inline bool Continues(const Segment& a, const Segment& b) {
  const long ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
  const long bx = b.to.x - b.from.x, by = b.to.y - b.from.y;
  return a.to == b.from && ax * by == ay * bx && ax * bx + ay * by > 0;
}

// The segments drawn (LineTo) while a pen of that colour was selected; the
// pieces into which a pen's pattern cuts a straight line are joined again.
inline std::vector<Segment> Lines(const draw::Recording& r, draw::COLORREF colour) {
  std::vector<Segment> lines;
  draw::COLORREF pen = 0;
  draw::Point at;
  for (const auto& c : r.Calls()) {
    if (c.op == Op::SelectPen) pen = static_cast<draw::COLORREF>(c.args[2]);
    if (c.op == Op::MoveTo) at = draw::Point(c.args[0], c.args[1]);
    if (c.op == Op::LineTo) {
      const draw::Point to(c.args[0], c.args[1]);
      if (pen == colour) {
        const Segment piece{at, to};
        if (!lines.empty() && Continues(lines.back(), piece)) lines.back().to = to;
        else lines.push_back(piece);
      }
      at = to;
    }
  }
  return lines;
}

// The rectangles filled (FillRect) in that colour.
inline std::vector<draw::Rect> Fills(const draw::Recording& r, draw::COLORREF colour) {
  std::vector<draw::Rect> fills;
  for (const auto& c : r.Calls())
    if (c.op == Op::FillRect && static_cast<draw::COLORREF>(c.args[5]) == colour)
      fills.emplace_back(c.args[0], c.args[1], c.args[2], c.args[3]);
  return fills;
}

// The polygons filled while a brush of that colour was selected.
inline std::vector<std::vector<draw::Point>> Polygons(const draw::Recording& r, draw::COLORREF colour) {
  std::vector<std::vector<draw::Point>> polygons;
  draw::COLORREF brush = 0;
  for (const auto& c : r.Calls()) {
    if (c.op == Op::SelectBrush) brush = static_cast<draw::COLORREF>(c.args[1]);
    if (c.op != Op::Polygon || brush != colour) continue;
    std::vector<draw::Point> points;
    for (std::size_t i = 0; i + 1 < c.args.size(); i += 2) points.emplace_back(c.args[i], c.args[i + 1]);
    polygons.push_back(points);
  }
  return polygons;
}

// A text as printed: its characters (written one by one) joined, and the
// position of the first.
struct Text {
  std::string text;
  draw::Point at;
};

inline std::vector<Text> Texts(const draw::Recording& r) {
  std::vector<Text> texts;
  bool inText = false;
  for (const auto& c : r.Calls()) {
    if (c.op != Op::TextOut) {
      inText = false;
      continue;
    }
    if (!inText) texts.push_back({"", draw::Point(c.args[0], c.args[1])});
    texts.back().text += c.text;
    inText = true;
  }
  return texts;
}

inline std::vector<std::string> TextStrings(const draw::Recording& r) {
  std::vector<std::string> strings;
  for (const Text& t : Texts(r)) strings.push_back(t.text);
  return strings;
}

}  // namespace graphtest
