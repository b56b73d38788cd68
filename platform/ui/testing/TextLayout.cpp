#include "platform/ui/testing/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/draw/DC.h"
#include "platform/draw/Font.h"
#include "platform/draw/Recording.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Region.h"

namespace uitest {
namespace {

using Op = draw::Recording::Op;

// The device rectangle of `text` written at logical (x, y) with the
// context's font and text alignment.
draw::Rect TextBox(const draw::DC& dc, int x, int y, const std::string& text) {
  draw::Point at(x, y);
  dc.LPtoDP(&at);
  draw::Size extent = dc.GetTextExtent(text);
  dc.LPtoDP(&extent);
  const int w = std::abs(extent.cx), h = std::abs(extent.cy);
  draw::TextMetric metrics;
  dc.GetTextMetrics(&metrics);
  draw::Size ascent(0, metrics.tmAscent);
  dc.LPtoDP(&ascent);
  const unsigned align = dc.GetTextAlign();
  int left = at.x, top = at.y;
  if ((align & draw::TA_CENTER) == draw::TA_CENTER) left -= w / 2;
  else if (align & draw::TA_RIGHT) left -= w;
  if ((align & draw::TA_BASELINE) == draw::TA_BASELINE) top -= std::abs(ascent.cy);
  else if (align & draw::TA_BOTTOM) top -= h;
  return draw::Rect(left, top, left + w, top + h);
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
  int escapement = 0;
  bool extend = false;  // the last call wrote a text that the next may continue
  draw::RecordingDC dc(recording.Caps());
  std::deque<draw::Font> fonts;
  std::vector<int> saved;
  for (const draw::Recording::Call& call : recording.Calls()) {
    PlayState(call, dc, fonts, saved);
    if (call.op == Op::SelectFont && call.args.size() > 2) escapement = call.args[2];
    const bool text = call.op == Op::TextOut || call.op == Op::ExtTextOut;
    if (!text || escapement != 0 || call.text.empty() || call.args.size() < 2) {
      if (call.op != Op::SetTextColor && call.op != Op::SelectFont) extend = false;
      continue;
    }
    const draw::Rect box = TextBox(dc, call.args[0], call.args[1], call.text);
    draw::Rect clip;
    dc.GetClipBox(&clip);
    dc.LPtoDP(&clip);
    clip.NormalizeRect();
    const bool cut = box.left < clip.left - 1 || box.right > clip.right + 1 || box.top < clip.top - 1 ||
                     box.bottom > clip.bottom + 1;
    // A character that follows the last on its line, within a pixel or two,
    // continues its run.
    if (extend && !runs.empty()) {
      TextRun& last = runs.back();
      if (last.box.top == box.top && std::abs(box.left - last.box.right) <= 2) {
        last.text += call.text;
        last.box.right = std::max(last.box.right, box.right);
        last.box.bottom = std::max(last.box.bottom, box.bottom);
        last.cut = last.cut || cut;
        continue;
      }
    }
    runs.push_back({call.text, box, cut});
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
