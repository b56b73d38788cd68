#pragma once
// A column of text lines made from a line template: every line is a text
// element of the template's size, font, format, frame and background.

#include "plotlib/Vis2Column.h"

class Vis2TextColumn : public Vis2Column {
  DECLARE_SERIAL(Vis2TextColumn)

 public:
  Vis2TextColumn();
  Vis2TextColumn(const draw::Size& lineSize, int font, int format, int framePen, int background);

  // The Vis2Column part; line width, line height, font, format, frame pen,
  // background (int32).
  void Serialize(serial::Archive& ar) override;

  using Vis2Set::Add;
  // Appends a line of the template.
  void Add(const char* text);
  // Appends a title line: a height below 0 is 6/5 of the template's, a
  // font below 0 the template's, a frame pen or background of -2 the
  // template's; the format is always the argument.
  void AddTitle(const char* text, int height, int font, int format, int framePen, int background);

 private:
  draw::Size m_lineSize;
  int m_font = 0, m_format = 0, m_framePen = 0, m_background = 0;
};
