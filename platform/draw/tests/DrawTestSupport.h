#pragma once
// Pixel helpers of the drawing tests.

#include <vector>

#include <QColor>
#include <QImage>

#include "platform/draw/Geometry.h"

namespace draw::test {

// An image of the given size at 96 pixels per inch, filled with a colour.
inline QImage Canvas(int width, int height, QColor fill = Qt::white) {
  QImage image(width, height, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(fill);
  return image;
}

inline bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The smallest rectangle around the dark pixels (right and bottom outside).
inline Rect DarkBox(const QImage& image) {
  Rect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Dark(image, x, y)) box.UnionRect(box, Rect(x, y, x + 1, y + 1));
  return box;
}

// Lengths of the dark (positive) and light (negative) runs along a row,
// from the first dark pixel.
inline std::vector<int> RunsAlongRow(const QImage& image, int y, int from, int to) {
  std::vector<int> runs;
  int x = from;
  while (x < to && !Dark(image, x, y)) ++x;
  while (x < to) {
    const bool dark = Dark(image, x, y);
    int n = 0;
    while (x < to && Dark(image, x, y) == dark) ++x, ++n;
    runs.push_back(dark ? n : -n);
  }
  return runs;
}

}  // namespace draw::test
