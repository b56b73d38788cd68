#pragma once
// Helpers of the graphics library's tests: recorded calls by operation, a
// window over an image, and archive bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/draw/QtDC.h"
#include "platform/draw/Recording.h"
#include "platform/draw/RecordingDC.h"
#include "platform/serial/Archive.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"

namespace plottest {

using Op = draw::Recording::Op;

// The calls of one operation, in order.
inline std::vector<draw::Recording::Call> CallsOf(const draw::Recording& r, Op op) {
  std::vector<draw::Recording::Call> calls;
  for (const auto& c : r.Calls())
    if (c.op == op) calls.push_back(c);
  return calls;
}

inline std::vector<draw::Recording::Call> CallsOf(const draw::RecordingDC& dc, Op op) {
  return CallsOf(dc.GetRecording(), op);
}

// The line and move calls as (op, x, y): pieces of patterned lines.
struct Step {
  bool draw;
  int x, y;
  bool operator==(const Step&) const = default;
};
inline std::vector<Step> Steps(const draw::RecordingDC& dc) {
  std::vector<Step> steps;
  for (const auto& c : dc.GetRecording().Calls()) {
    if (c.op == Op::LineTo) steps.push_back({true, c.args[0], c.args[1]});
    if (c.op == Op::MoveTo) steps.push_back({false, c.args[0], c.args[1]});
  }
  return steps;
}

// A 96-dpi screen context.
inline std::unique_ptr<draw::RecordingDC> Screen(int width = 1024, int height = 768) {
  return std::make_unique<draw::RecordingDC>(draw::DeviceCaps::Display(draw::Size(width, height), 96));
}

// A 600-dpi printing context of a Letter page (8.5 x 11 inches), printing
// in colour or in shades of grey.
inline std::unique_ptr<draw::RecordingDC> Printer(bool color = true) {
  draw::DeviceCaps caps = draw::DeviceCaps::Printer(600, draw::Size(5100, 6600), draw::Rect(0, 0, 5100, 6600));
  if (!color) caps.bitsPixel = 1;
  return std::make_unique<draw::RecordingDC>(caps);
}

// A white image at 96 pixels per inch.
inline QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  return image;
}

// A window over an image: invalidations are collected, client contexts
// paint on the image, and there is a widget for editors when one is given.
class ImageWindow : public DrawingWindow {
 public:
  explicit ImageWindow(int width = 400, int height = 300, QWidget* widget = nullptr)
      : image(Canvas(width, height)), m_widget(widget) {}
  void InvalidateRect(const draw::Rect& rect, bool erase) override {
    invalidated.push_back(rect);
    erased = erased && erase;
  }
  std::unique_ptr<draw::DC> GetClientDC() override { return std::make_unique<draw::QtDC>(image); }
  QWidget* Widget() override { return m_widget; }

  QImage image;
  std::vector<draw::Rect> invalidated;
  bool erased = true;

 private:
  QWidget* m_widget;
};

// Maps drawing units one to one onto logical units, y flipped over a
// drawing `height` high.
inline void MapOneToOne(Vis2Main& root, int height) {
  root.Map()->SetWorld(draw::Point(0, 0), draw::Point(height, height));
  root.Map()->SetLogical(draw::Point(0, height), draw::Point(height, 0));
}

// A graph of 1000 x 1000 units without margins, data 0..10 on both axes,
// on a page of tools in a root mapped one to one; `series` stands in its
// plot area.
struct GraphScene {
  GraphScene() {
    MapOneToOne(root, 1000);
    root.Add(page);
    page->Add(graph);
    graph->SetGraphSize(draw::Size(1000, 1000));
    graph->SetMargins(0, 0, 0, 0);
    graph->SetCoord(0, 0, 10, 10);
    graph->PrepareMapping();
    graph->AddIn(series);
  }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  Vis2Graph* graph = new Vis2Graph;
  Vis2* series = new Vis2;
};

template <class T>
std::vector<std::uint8_t> Store(T& object) {
  serial::Archive ar;
  object.Serialize(ar);
  return ar.TakeBytes();
}

template <class T>
void Load(T& object, const std::vector<std::uint8_t>& bytes) {
  serial::Archive ar(bytes);
  object.Serialize(ar);
  EXPECT_EQ(ar.Remaining(), 0u);
}

// Little-endian byte builders for expected layouts.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& I32(std::int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Bytes& U16(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  Bytes& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // A short archive string: one length byte, then the characters.
  Bytes& Str(const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // A new-class object tag: 0xFFFF, schema, name length, name.
  Bytes& NewClass(const std::string& name, std::uint16_t schema = 0) {
    U16(0xFFFF).U16(schema).U16(static_cast<std::uint16_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return *this;
  }
};

}  // namespace plottest
