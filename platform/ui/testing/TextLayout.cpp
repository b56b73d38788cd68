#include "platform/ui/testing/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <numbers>

#include "platform/draw/DC.h"
#include "platform/draw/Font.h"
#include "platform/draw/Recording.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Region.h"

namespace uitest {
namespace {

using Op = draw::Recording::Op;

// Where a text call writes on the device: its reference point, the
// directions of its baseline and of "down" across it (turned by the
// font's escapement), and the part of its cell the glyphs of a line take,
// the em square (the cell without the internal leading that the font
// keeps above its capitals for accents), from `top` to `bottom` along
// "down" from the reference point.
struct Placed {
  double x = 0, y = 0;            // device pixels
  double alongX = 1, alongY = 0;  // the baseline's direction
  double downX = 0, downY = 1;
  double width = 0;               // along the baseline
  double top = 0, bottom = 0;     // along "down"
};

Placed Place(const draw::DC& dc, int x, int y, const std::string& text, int escapement) {
  draw::Point at(x, y);
  dc.LPtoDP(&at);
  draw::Size extent = dc.GetTextExtent(text);
  dc.LPtoDP(&extent);
  const double w = std::abs(extent.cx), h = std::abs(extent.cy);
  draw::TextMetric metrics;
  dc.GetTextMetrics(&metrics);
  draw::Size ascent(0, metrics.tmAscent), leading(0, metrics.tmInternalLeading);
  dc.LPtoDP(&ascent);
  dc.LPtoDP(&leading);
  const double a = std::abs(ascent.cy);
  Placed p;
  const double theta = escapement / 10.0 * std::numbers::pi / 180;
  p.alongX = std::cos(theta), p.alongY = -std::sin(theta);
  p.downX = std::sin(theta), p.downY = std::cos(theta);
  p.width = w;
  const unsigned align = dc.GetTextAlign();
  double shift = 0, drop = 0;
  if ((align & draw::TA_CENTER) == draw::TA_CENTER) shift = -w / 2;
  else if (align & draw::TA_RIGHT) shift = -w;
  if ((align & draw::TA_BASELINE) == draw::TA_BASELINE) drop = -a;
  else if (align & draw::TA_BOTTOM) drop = -h;
  p.x = at.x + p.alongX * shift;
  p.y = at.y + p.alongY * shift;
  p.top = drop + std::abs(leading.cy);
  p.bottom = drop + h;
  return p;
}

// The device rectangle that holds `length` pixels of baseline from the
// reference point of `p`, with the glyphs' height across it.
draw::Rect Bounds(const Placed& p, double length) {
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (const double u : {0.0, length})
    for (const double v : {p.top, p.bottom}) {
      const double x = p.x + u * p.alongX + v * p.downX, y = p.y + u * p.alongY + v * p.downY;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return draw::Rect(static_cast<int>(std::floor(left + 0.5)), static_cast<int>(std::floor(top + 0.5)),
                    static_cast<int>(std::floor(right + 0.5)), static_cast<int>(std::floor(bottom + 0.5)));
}

bool Overlap(const draw::Rect& a, const draw::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

namespace {

// Plays the calls that place text (mapping, font, alignment, clip, saved
// states) on `dc`.
void PlayState(const draw::Recording::Call& c, draw::DC& dc, std::deque<draw::Font>& fonts, std::vector<int>& saved) {
  using Op = draw::Recording::Op;
  const auto& a = c.args;
  switch (c.op) {
    case Op::SetMapMode: dc.SetMapMode(a[0]); break;
    case Op::SetWindowOrg: dc.SetWindowOrg(a[0], a[1]); break;
    case Op::SetWindowExt: dc.SetWindowExt(a[0], a[1]); break;
    case Op::SetViewportOrg: dc.SetViewportOrg(a[0], a[1]); break;
    case Op::SetViewportExt: dc.SetViewportExt(a[0], a[1]); break;
    case Op::SelectFont: dc.SelectObject(&fonts.emplace_back(draw::Recording::FontOf(c))); break;
    case Op::SetTextAlign: dc.SetTextAlign(static_cast<unsigned>(a[0])); break;
    case Op::IntersectClipRect: dc.IntersectClipRect(a[0], a[1], a[2], a[3]); break;
    case Op::ExcludeClipRect: dc.ExcludeClipRect(a[0], a[1], a[2], a[3]); break;
    case Op::SelectClipRgn:
      if (a[0] == 0) {
        dc.SelectClipRgn(nullptr);
      } else {
        const draw::Region region = draw::Recording::RegionOf(c);
        dc.SelectClipRgn(&region);
      }
      break;
    case Op::ExtSelectClipRgn:
      if (a[1] == 0) {
        dc.ExtSelectClipRgn(nullptr, a[0]);
      } else {
        const draw::Region region = draw::Recording::RegionOf(c);
        dc.ExtSelectClipRgn(&region, a[0]);
      }
      break;
    case Op::SaveDC: saved.push_back(dc.SaveDC()); break;
    case Op::RestoreDC: {
      const int depth = static_cast<int>(saved.size());
      const int index = a[0] < 0 ? depth + a[0] + 1 : a[0];
      if (index >= 1 && index <= depth) {
        dc.RestoreDC(saved[static_cast<std::size_t>(index - 1)]);
        saved.resize(static_cast<std::size_t>(index - 1));
      }
      break;
    }
    default: break;
  }
}

}  // namespace

std::vector<TextRun> TextRuns(const draw::Recording& recording) {
  std::vector<TextRun> runs;
  // The run being written: where it starts, how far its baseline reaches
  // and where its last character began.
  Placed run;
  double lastStart = 0;
  int escapement = 0;
  bool extend = false;  // the last call wrote a text that the next may continue
  draw::RecordingDC dc(recording.Caps());
  std::deque<draw::Font> fonts;
  std::vector<int> saved;
  for (const draw::Recording::Call& call : recording.Calls()) {
    PlayState(call, dc, fonts, saved);
    if (call.op == Op::SelectFont && call.args.size() > 2) escapement = call.args[2];
    const bool text = call.op == Op::TextOut || call.op == Op::ExtTextOut;
    if (!text || call.text.empty() || call.args.size() < 2) {
      if (call.op != Op::SetTextColor && call.op != Op::SelectFont) extend = false;
      continue;
    }
    const Placed placed = Place(dc, call.args[0], call.args[1], call.text, escapement);
    draw::Rect clip;
    dc.GetClipBox(&clip);
    dc.LPtoDP(&clip);
    clip.NormalizeRect();
    const draw::Rect box = Bounds(placed, placed.width);
    const bool cut = box.left < clip.left - 1 || box.right > clip.right + 1 || box.top < clip.top - 1 ||
                     box.bottom > clip.bottom + 1;
    // A character written on the run's baseline after the start of its
    // last character, and no more than a pixel or two past its end,
    // continues it (kerning draws a character into the one before).
    if (extend && !runs.empty() && placed.alongX == run.alongX && placed.alongY == run.alongY) {
      const double dx = placed.x - run.x, dy = placed.y - run.y;
      const double u = dx * run.alongX + dy * run.alongY, v = dx * run.downX + dy * run.downY;
      if (std::abs(v) <= 1 && u > lastStart && u <= run.width + 2) {
        TextRun& last = runs.back();
        last.text += call.text;
        run.width = std::max(run.width, u + placed.width);
        lastStart = u;
        last.box = Bounds(run, run.width);
        last.cut = last.cut || cut;
        continue;
      }
    }
    runs.push_back({call.text, box, cut});
    run = placed;
    lastStart = 0;
    extend = true;
  }
  // A run of blanks only writes nothing.
  std::erase_if(runs, [](const TextRun& r) { return r.text.find_first_not_of(' ') == std::string::npos; });
  return runs;
}

std::vector<std::string> TextLayoutFaults(const std::vector<TextRun>& runs) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].cut) faults.push_back("cut: " + runs[i].text);
    for (std::size_t j = i + 1; j < runs.size(); ++j)
      if (Overlap(runs[i].box, runs[j].box)) faults.push_back(runs[i].text + " / " + runs[j].text);
  }
  return faults;
}

std::vector<std::string> TextLayoutFaults(const std::vector<TextRun>& runs, const std::vector<std::string>& names) {
  std::vector<std::string> named;
  for (const std::string& fault : TextLayoutFaults(runs))
    if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return fault.find(n) != std::string::npos; }))
      named.push_back(fault);
  return named;
}

}  // namespace uitest
