/*
 * Keeps a text in a rectangle and lets it be edited in place through an editor control laid over
 * the rectangle. While the editor exists, its contents are the current text. GetText, Serialize
 * and deselection read it back into m_text, and SetTextString writes into it instead of
 * repainting. OnDraw paints the rectangle and the text and then refits any open editor, so the
 * editor follows moves and zoom changes.
 */
#include "plotlib/Vis2TRect.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/serial/Archive.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawingWindow.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2TRect, Vis2Rect, 0)

Vis2TRect::Vis2TRect() : Vis2Rect(kRectangle) {}

Vis2TRect::Vis2TRect(const draw::Rect& r, const char* text, int pen, int colour)
    : Vis2Rect(r, pen, colour, kRectangle, -1), m_text(text ? text : "") {}

Vis2TRect::~Vis2TRect() = default;

void Vis2TRect::Serialize(serial::Archive& ar) {
  Vis2Rect::Serialize(ar);
  // Storing goes through GetText so that text typed into an open editor is saved.
  if (ar.IsStoring()) ar << GetText();
  else ar >> m_text;
  SerializeInts(ar, {&m_font, &m_border.cx, &m_border.cy, &m_alignment, &m_multiLine});
}

void Vis2TRect::SetText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = FormatMessageV(format, args);
  va_end(args);
  SetTextString(text);
}

void Vis2TRect::SetTextString(const std::string& text) {
  m_text = text;
  if (m_editor) m_editor->SetWindowText(m_text);
  else UpdateWindow();
}

std::string Vis2TRect::GetText() {
  if (m_editor) m_text = m_editor->GetWindowText();
  return m_text;
}

void Vis2TRect::SetStyle(int multiLine, int alignment) {
  m_multiLine = multiLine;
  m_alignment = alignment;
}

void Vis2TRect::GetStyle(int& multiLine, int& alignment) const {
  multiLine = m_multiLine;
  alignment = m_alignment;
}

// The border in points, as thousandths of an inch, through the zoom and
// the Mapping's logical units per drawing unit.
void Vis2TRect::InflateRect(draw::Rect& r) const {
  // 72 points become 1000 thousandths of an inch before the zoom and the mapping apply.
  draw::Size border(MulDiv(m_border.cx, 1000, 72), MulDiv(m_border.cy, 1000, 72));
  if (const Mapping* map = Map()) border = map->ToLogical(border);
  // Negative amounts shrink the rectangle; the height uses its absolute value so the border
  // shrinks it whatever sign the converted height has.
  r.InflateRect(-border.cx, -std::abs(border.cy));
}

void Vis2TRect::OnDraw() {
  DrawRect();
  if (!Ready()) return;
  if (DrawFont* font = Font(m_font)) {
    draw::Rect r = Map()->ToLogical(AbsRect());
    r.NormalizeRect();
    InflateRect(r);
    // Multi-line adds 16 to the alignment flags passed to the font.
    font->DrawTextA(m_text, r, static_cast<unsigned>(m_alignment + (m_multiLine ? 16 : 0)));
  }
  if (m_editor) FitEditor();
}

void Vis2TRect::FitEditor() {
  draw::Rect device;
  if (!m_editor || !DeviceRect(device)) return;
  InflateRect(device);
  m_editor->MoveWindow(device);
  DrawingWindow* window = Window();
  if (const DrawFont* font = Font(m_font); font && window) {
    const std::unique_ptr<draw::DC> dc = window->GetClientDC();
    m_editor->SetFont(font->GetFont(*dc)->Data());
  }
}

void Vis2TRect::OpenEditor() {
  DrawingWindow* window = Window();
  QWidget* widget = window ? window->Widget() : nullptr;
  draw::Rect device;
  if (!widget || !DeviceRect(device)) return;
  InflateRect(device);
  m_editor = std::make_unique<CVis2Edit>(widget, device, m_multiLine != 0, m_alignment, &m_text);
  FitEditor();
  m_editor->SetWindowText(m_text);
  m_editor->SetFocus();
}

int Vis2TRect::Select(int on) {
  if (GetStatus(kBoxMode) && (on != 0) != (Selected() != 0)) {
    SetStatus(kSelected, on);
    UpdateWindow();
  }
  if (!on && m_editor) {
    m_text = m_editor->GetWindowText();
    // The text is read before the editor is destroyed, or the user's edits would be lost.
    m_editor.reset();
  } else if (on && !m_editor) {
    OpenEditor();
  }
  return 1;
}

void Vis2TRect::OnResize() {
  Vis2Rect::OnResize();
  if (!Selected() || !m_editor) return;
  int start = 0, end = 0;
  m_editor->GetSel(start, end);
  // Closing and reopening builds a new editor over the resized rectangle; the selection range is
  // saved first and restored if the editor came back.
  Select(0);
  Select(1);
  // OpenEditor leaves no editor when the window has no widget or no device rectangle is found.
  if (m_editor) m_editor->SetSel(start, end);
}

int Vis2TRect::RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                            int strikeOut, draw::COLORREF screen, draw::COLORREF print) {
  // Returns the registered index as well as keeping it.
  return m_font = Vis2Rect::RegisterFont(name, face, height, bold, italic, underline, strikeOut, screen, print);
}
