/*
 * Builds a column of text lines, each a new text element handed to the set, from a stored template
 * of size, font, format, frame pen and background.
 */
#include "plotlib/Vis2TextColumn.h"

#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2Text.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2TextColumn, Vis2Column, 0)

Vis2TextColumn::Vis2TextColumn() : Vis2Column(1) {}

Vis2TextColumn::Vis2TextColumn(const draw::Size& lineSize, int font, int format, int framePen, int background)
    : Vis2Column(1), m_lineSize(lineSize), m_font(font), m_format(format), m_framePen(framePen), m_background(background) {}

void Vis2TextColumn::Serialize(serial::Archive& ar) {
  Vis2Column::Serialize(ar);
  SerializeInts(ar, {&m_lineSize.cx, &m_lineSize.cy, &m_font, &m_format, &m_framePen, &m_background});
}

void Vis2TextColumn::Add(const char* text) {
  Vis2Set::Add(new Vis2Text(text, draw::Rect(0, 0, m_lineSize.cx, m_lineSize.cy), m_font, m_format, 0, m_framePen,
                            m_background, {-1, 0.0f}));
}

void Vis2TextColumn::AddTitle(const char* text, int height, int font, int format, int framePen, int background) {
  // Example: a template line height of 50 gives a title height of 60.
  if (height < 0) height = MulDiv(m_lineSize.cy, 6, 5);
  if (font < 0) font = m_font;
  // -2 marks the template's value because -1 already means no frame or no background.
  if (framePen == -2) framePen = m_framePen;
  if (background == -2) background = m_background;
  Vis2Set::Add(new Vis2Text(text, draw::Rect(0, 0, m_lineSize.cx, height), font, format, 0, framePen, background,
                            {-1, 0.0f}));
}
