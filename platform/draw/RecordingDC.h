#pragma once
// The device context that records: every drawing and state call is kept
// with its arguments in logical units (Recording), nothing is painted.
// It keeps the full state of a device context and measures text with the
// same font engine as QtDC, for the device its capabilities describe, so
// code that lays text out on a recording gets the layout it would get on
// that device.  Queries and DT_CALCRECT measurements are not recorded.
// With printing capabilities it accepts the document and page calls and
// records them; otherwise they fail as on a screen.

#include "platform/draw/DC.h"
#include "platform/draw/Recording.h"

namespace draw {

class RecordingDC final : public DC {
 public:
  explicit RecordingDC(const DeviceCaps& caps = DeviceCaps::Display(Size(1024, 768)));

  const Recording& GetRecording() const { return m_recording; }
  // Hands the recording over; the context goes on with an empty one.
  Recording TakeRecording();

  int StartDoc(const std::string& docName) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;

  int SetMapMode(int mode) override;
  Point SetWindowOrg(int x, int y) override;
  Size SetWindowExt(int cx, int cy) override;
  Point SetViewportOrg(int x, int y) override;
  Size SetViewportExt(int cx, int cy) override;

  const Pen* SelectObject(const Pen* pen) override;
  const Brush* SelectObject(const Brush* brush) override;
  const Font* SelectObject(const Font* font) override;
  const GdiObject* SelectStockObject(int index) override;

  COLORREF SetTextColor(COLORREF color) override;
  COLORREF SetBkColor(COLORREF color) override;
  int SetBkMode(int mode) override;
  unsigned SetTextAlign(unsigned align) override;
  int SetROP2(int mode) override;
  int SetPolyFillMode(int mode) override;
  int SetArcDirection(int direction) override;

  Point MoveTo(int x, int y) override;
  bool LineTo(int x, int y) override;
  bool Polyline(const Point* points, int count) override;
  bool Polygon(const Point* points, int count) override;
  bool PolyPolygon(const Point* points, const int* counts, int polygons) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool RoundRect(int left, int top, int right, int bottom, int width, int height) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
  void FillRect(const Rect& r, const Brush& brush) override;
  void FrameRect(const Rect& r, const Brush& brush) override;
  bool TextOut(int x, int y, std::string_view text) override;
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text,
                  const int* dx = nullptr) override;
  int DrawText(std::string_view text, Rect* rect, unsigned format) override;

  int IntersectClipRect(int left, int top, int right, int bottom) override;
  int ExcludeClipRect(int left, int top, int right, int bottom) override;
  int SelectClipRgn(const Region* region) override;
  int ExtSelectClipRgn(const Region* region, int mode) override;
  int SaveDC() override;
  bool RestoreDC(int saved) override;

  using DC::Arc;
  using DC::Chord;
  using DC::Ellipse;
  using DC::ExcludeClipRect;
  using DC::IntersectClipRect;
  using DC::LineTo;
  using DC::MoveTo;
  using DC::Pie;
  using DC::Rectangle;
  using DC::RoundRect;
  using DC::SetViewportExt;
  using DC::SetViewportOrg;
  using DC::SetWindowExt;
  using DC::SetWindowOrg;

 private:
  void Record(Recording::Op op, std::vector<std::int32_t> args = {}, std::string text = {});

  Recording m_recording;
  bool m_inDoc = false, m_pageStarted = false;
};

}  // namespace draw
