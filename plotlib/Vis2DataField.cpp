/*
 * A framed field with two text parts, a value and a caption. Both are children of the field with
 * zero borders. The full constructor places the value in the upper half and the caption in the
 * lower half, each inset by 40 units. SetText and SetLabel format new text into them. Drawing
 * frames the rectangle, gives each part a font the first time it has none, then draws the caption
 * before the value.
 */
#include "plotlib/Vis2DataField.h"

#include <cstdarg>
#include <cstdlib>

#include "plotlib/DrawFont.h"
#include "plotlib/PlotUtil.h"

IMPLEMENT_SERIAL(Vis2DataField, Vis2Rect, 0)

namespace {

void MakeTextPart(Vis2TRect& part, Vis2* field) {
  part.SetParent(field);
  part.SetBorder(draw::Size(0, 0));
}

}  // namespace

Vis2DataField::Vis2DataField()
    : Vis2Rect(kRectangle), m_value(std::make_unique<Vis2TRect>()), m_caption(std::make_unique<Vis2TRect>()) {
  m_value->SetTextString("Data");
  m_caption->SetTextString("Caption");
  MakeTextPart(*m_value, this);
  MakeTextPart(*m_caption, this);
}

Vis2DataField::Vis2DataField(const draw::Rect& r, const char* value, const char* caption, int pen, int colour,
                             int valueColour)
    : Vis2Rect(r, pen, colour, kRectangle, -1) {
  // Example: a 400 by 200 rectangle gives the value (40, 40, 360, 100) and the caption (40, 140,
  // 360, 160).
  const int w = std::abs(r.right - r.left), h = std::abs(r.bottom - r.top);
  m_value = std::make_unique<Vis2TRect>(draw::Rect(40, 40, w - 40, h / 2), value, -1, valueColour);
  m_value->SetStyle(0, DrawFont::kCenter | DrawFont::kMiddle);
  m_caption = std::make_unique<Vis2TRect>(draw::Rect(40, h / 2 + 40, w - 40, h - 40), caption, -1, colour);
  m_caption->SetStyle(0, 0);
  MakeTextPart(*m_value, this);
  MakeTextPart(*m_caption, this);
}

Vis2DataField::~Vis2DataField() = default;

// Caption then value is the archive order, so storing and loading must keep it.
void Vis2DataField::Serialize(serial::Archive& ar) {
  Vis2Rect::Serialize(ar);
  m_caption->Serialize(ar);
  m_value->Serialize(ar);
}

void Vis2DataField::SetText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  // The format and the arguments are taken printf-style.
  const std::string text = FormatMessageV(format, args);
  va_end(args);
  m_value->SetTextString(text);
}

void Vis2DataField::SetLabel(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = FormatMessageV(format, args);
  va_end(args);
  m_caption->SetTextString(text);
}

void Vis2DataField::OpenOn(draw::DC* dc, int scale) {
  m_caption->OpenOn(dc, scale);
  m_value->OpenOn(dc, scale);
}

// The caption looks for "Standard Field Caption" but registers its font as
// "Standard Field Label".
void Vis2DataField::OnDraw() {
  DrawRect();
  // The lookup runs only while the part has no font index of 0 or more.
  if (m_caption->GetFont() < 0) {
    int font = GetFontIndex("Standard Field Caption");
    if (font < 0) font = RegisterFont("Standard Field Label", "Arial", 80, 0, 0, 0, 0, 0, 0);
    m_caption->SetFont(font);
  }
  if (m_value->GetFont() < 0) {
    int font = GetFontIndex("Standard Field Value");
    if (font < 0) font = RegisterFont("Standard Field Value", "Arial", 100, 0, 0, 0, 0, 0, 0);
    m_value->SetFont(font);
  }
  m_caption->OnDraw();
  m_value->OnDraw();
}

int Vis2DataField::Select(int on) {
  // Outside box mode, selection goes to the value text. In box mode, the field's own status
  // changes, and the window updates only when the state actually flips. Either way the call
  // returns 1.
  if (!GetStatus(kBoxMode)) {
    m_value->Select(on);
  } else if ((on != 0) != (Selected() != 0)) {
    SetStatus(kSelected, on);
    UpdateWindow();
  }
  return 1;
}
