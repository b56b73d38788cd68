#pragma once
// What a drawing's texts look like to the reader, read from its recording:
// runs of characters written one after another on one baseline (turned or
// not), each with the device rectangle that holds its glyphs: the length
// of its baseline by the em square of its font (a line's cell without the
// internal leading over the capitals, which only accents reach into).
// The layout tests ask for no two runs overlapping, no run cut by the clip
// in force and no run wider than the box it belongs to.

#include <string>
#include <vector>

#include "platform/draw/Geometry.h"

namespace draw {
class Recording;
}

namespace uitest {

struct TextRun {
  std::string text;
  draw::Rect box;          // device pixels: left, top, right, bottom
  bool cut = false;        // part of it lies outside the clip in force
};

std::vector<TextRun> TextRuns(const draw::Recording& recording);
// "a" / "b" for every two runs that overlap, and "cut: a" for every run
// that the clip cuts: empty when the texts are whole and apart.
std::vector<std::string> TextLayoutFaults(const std::vector<TextRun>& runs);
// Those of the faults that name one of `names` (a part of a run's text).
std::vector<std::string> TextLayoutFaults(const std::vector<TextRun>& runs, const std::vector<std::string>& names);

}  // namespace uitest
