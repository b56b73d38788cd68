/*
 * Draws one text element, either at a point or inside a rectangle. It can have a filled and framed
 * box behind it and a horizontal line across it, with fonts and pens chosen by index into the
 * element's tools. OnDraw paints the box, then the text, then the line, so the text lies over the
 * box and the line over the text.
 */
#include "plotlib/Vis2Text.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/serial/Archive.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawPen.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2Rect.h"

IMPLEMENT_SERIAL(Vis2Text, Vis2, 0)

Vis2Text::Vis2Text(Vis2* parent) : Vis2(parent) {}

Vis2Text::Vis2Text(const char* text, const draw::Point& p, int font, int format, int angle, int framePen,
                   int background, Line line)
    : Vis2(nullptr, p),
      m_text(text ? text : ""),
      m_format(format),
      m_font(font),
      m_background(background),
      m_framePen(framePen),
      m_angle(angle),
      m_linePen(line.first),
      m_linePos(line.second) {}

Vis2Text::Vis2Text(const char* text, const draw::Rect& r, int font, int format, int angle, int framePen,
                   int background, Line line)
    : Vis2Text(text, draw::Point(r.left, r.top), font, format, angle, framePen, background, line) {
  // The width counts both edges; the height is taken positive whichever way top and bottom run.
  m_width = r.right - r.left + 1;
  m_height = std::abs(r.bottom - r.top + 1);
}

// The Vis2 part is default-built, so the copy belongs to no parent until one is set.
Vis2Text::Vis2Text(const Vis2Text& other)
    : Vis2(),
      m_text(other.m_text),
      m_format(other.m_format),
      m_width(other.m_width),
      m_height(other.m_height),
      m_font(other.m_font),
      m_background(other.m_background),
      m_framePen(other.m_framePen),
      m_angle(other.m_angle),
      m_linePen(other.m_linePen),
      m_linePos(other.m_linePos) {}

Vis2Text& Vis2Text::operator=(const char* text) {
  m_text = text ? text : "";
  return *this;
}

void Vis2Text::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  if (ar.IsStoring()) ar << m_text;
  else ar >> m_text;
  SerializeInts(ar, {&m_format, &m_width, &m_height, &m_font, &m_background, &m_framePen, &m_angle});
}

void Vis2Text::SetText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  m_text = FormatMessageV(format, args);
  va_end(args);
  UpdateWindow();
}

void Vis2Text::SetSize(const draw::Size& size) {
  m_width = size.cx;
  m_height = size.cy;
}

void Vis2Text::OnDraw() {
  if (!Ready()) return;
  const Mapping* map = Map();
  const draw::Point origin = AbsOrigin();
  // Its top (the image of the lower edge) lies below its bottom.
  const draw::Rect r = map->ToLogical(draw::Rect(origin, origin + draw::Size(m_width - 1, m_height - 1)));

  if (m_background >= 0 || m_framePen >= 0) {
    // A temporary rectangle parented to this element paints the box in the element's own
    // coordinates and is gone after the call.
    Vis2Rect box(draw::Rect(0, 0, m_width, m_height), m_framePen, m_background, Vis2Rect::kRectangle, -1);
    box.SetParent(this);
    box.OnDraw();
  }
  if (DrawFont* font = Font(m_font)) {
    // The angle is only used for a text at a point; a text in a rectangle is printed unrotated.
    if (m_width <= 0) font->Print(m_text, map->ToLogical(origin), m_angle, m_format);
    else font->Print(m_text, r, m_format);
  }
  if (DrawPen* pen = m_linePen >= 0 ? Pen(m_linePen) : nullptr) {
    draw::Rect n = r;
    n.NormalizeRect();
    // Example: top 100, bottom 140 and position 0.5 put the line at y 120.
    const int y = n.top + TruncToInt(static_cast<float>(n.bottom - n.top) * m_linePos);
    pen->MoveTo(n.left, y);
    pen->LineTo(n.right, y);
  }
}
