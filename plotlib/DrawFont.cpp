/*
 * Implements the font tool: Select turns the description in m_lf into a platform font object,
 * sized from the context's pixels per inch and the zoom, turned to the angle and selected on the
 * context. OpenOn and Close bracket a drawing pass, and the object is dropped when the context or
 * scale changes. A process-wide map from font object to tool lets a selection release the object
 * it displaces, and the static selection fields let a repeated Select of the same tool, angle,
 * context and scale return at once. Print and DrawTextA select before measuring, so all extents
 * are those of this font.
 */
#include "plotlib/DrawFont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/draw/DeviceCaps.h"
#include "platform/serial/Archive.h"
#include "plotlib/PlotUtil.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(DrawFont, DrawTool, 0)

DrawFont* DrawFont::selected = nullptr;
int DrawFont::selAngle = 65535;
draw::DC* DrawFont::selDC = nullptr;
int DrawFont::selScale = 1000;

namespace {

// Written into selAngle by the destructor and Close, so that the next Select of any tool misses
// the cache.
constexpr int kInvalidAngle = 32767;
// The scale a new or copied tool starts with, so that the first OpenOn sees a different scale and
// records its context and scale.
constexpr int kNoScale = INT_MAX;

DrawFont::FontDialog g_fontDialog = nullptr;

// The font tool that made each live font object, so that a selection can
// release the object it replaces.
std::unordered_map<const draw::Font*, DrawFont*>& FontOwners() {
  // Entries are added only by SetFontObject and erased by ReleaseFontObject, so the map holds only
  // font objects that are still alive.
  static std::unordered_map<const draw::Font*, DrawFont*> owners;
  return owners;
}

}  // namespace

DrawFont::DrawFont() : DrawTool("<Unknown>") {
  m_lf.SetFaceName("Arial");
  m_scale = kNoScale;
}

DrawFont::DrawFont(const char* name, const char* face, int height, int bold, int italic, int underline, int strikeOut,
                   draw::COLORREF screen, draw::COLORREF print)
    : DrawTool(name), m_height(height), m_screen(screen), m_print(print) {
  m_lf.SetFaceName(face ? face : "");
  m_lf.lfWeight = bold ? draw::FW_BOLD : draw::FW_NORMAL;
  m_lf.lfItalic = static_cast<std::uint8_t>(italic);
  m_lf.lfUnderline = static_cast<std::uint8_t>(underline);
  m_lf.lfStrikeOut = static_cast<std::uint8_t>(strikeOut);
  m_scale = kNoScale;
}

DrawFont::DrawFont(const DrawFont& other)
    : DrawTool(other),
      m_lf(other.m_lf),
      m_height(other.m_height),
      m_angle(other.m_angle),
      m_screen(other.m_screen),
      m_print(other.m_print),
      m_printing(other.m_printing) {
  m_scale = kNoScale;
}

DrawFont& DrawFont::operator=(const DrawFont& other) {
  if (this == &other) return *this;
  // The old object leaves the owner map before the description changes; the next Select makes a
  // new one from the new fields.
  ReleaseFontObject();
  DrawTool::operator=(other);
  m_lf = other.m_lf;
  m_height = other.m_height;
  m_angle = other.m_angle;
  m_screen = other.m_screen;
  m_print = other.m_print;
  m_printing = other.m_printing;
  return *this;
}

DrawFont::~DrawFont() {
  // This tool's object may still be selected on the context, so the cache is invalidated before
  // the object goes.
  selAngle = kInvalidAngle;
  if (selected == this) selected = nullptr;
  ReleaseFontObject();
}

std::unique_ptr<DrawTool> DrawFont::ACopy() const { return std::make_unique<DrawFont>(*this); }

void DrawFont::Assign(const DrawTool& other) {
  if (const auto* font = dynamic_cast<const DrawFont*>(&other)) *this = *font;
  else DrawTool::Assign(other);
}

void DrawFont::SetFontObject(std::unique_ptr<draw::Font> font) {
  ReleaseFontObject();
  m_font = std::move(font);
  if (m_font) FontOwners()[m_font.get()] = this;
}

void DrawFont::ReleaseFontObject() {
  if (!m_font) return;
  FontOwners().erase(m_font.get());
  m_font.reset();
}

void DrawFont::OpenOn(draw::DC* dc, int scale) {
  // Even with the same context and scale kept, the first Select of the pass then makes and selects
  // a fresh object.
  selected = nullptr;
  // An object made for another context or zoom cannot be reused, so it is dropped and the new pair
  // is recorded.
  if (scale != m_scale || dc != m_dc) {
    ReleaseFontObject();
    m_dc = dc;
    m_scale = scale;
  }
}

void DrawFont::Close() {
  selAngle = kInvalidAngle;
  ReleaseFontObject();
  m_dc = nullptr;
}

// h = size * (pixels per inch) / 720, as a character height (negative),
// zoomed by scale per mille.
int DrawFont::HeightFor(const draw::DC& dc, int scale) const {
  // Example with a mapping that leaves sizes unchanged: 96 pixels per inch and 120 (12 pt) give h
  // = 120 * 96 / 720 = 16, so -16 at scale 1000 and -24 at scale 1500.
  const int p = dc.GetDeviceCaps(draw::LOGPIXELSY);
  draw::Size s(p, p);
  dc.LPtoDP(&s);
  // With unequal axis scales, the smaller axis sets the height.
  const int m = std::min(s.cx, s.cy);
  const int h = MulDiv(m_height, m, 720);
  return MulDiv(-h, scale, 1000);
}

const draw::Font* DrawFont::Select(int angle) {
  // On a cache hit this sets the colour for the mode of the last selection; after a rebuild the
  // colour is set again once m_printing is known.
  m_dc->SetTextColor(Color());
  // m_font is checked too, because another tool's selection on the context may have released this
  // tool's object.
  if (selected == this && angle == selAngle && m_dc == selDC && m_scale == selScale && m_font) return m_font.get();

  m_lf.lfHeight = HeightFor(*m_dc, m_scale);
  m_lf.lfEscapement = m_lf.lfOrientation = angle;
  m_angle = angle;
  auto font = std::make_unique<draw::Font>(m_lf);
  // The object this one displaces on the context may belong to another tool; that tool gives it up
  // and makes a new one at its next Select.
  const draw::Font* replaced = m_dc->SelectObject(font.get());
  if (replaced && replaced != font.get()) {
    if (const auto owner = FontOwners().find(replaced); owner != FontOwners().end()) owner->second->ReleaseFontObject();
  }
  SetFontObject(std::move(font));

  // The printer colours are those of paper without colour (see DrawToolTable::OpenOn).
  m_printing = m_dc->IsPrinting() && m_dc->GetDeviceCaps(draw::BITSPIXEL) == 1 ? 1 : 0;
  m_dc->SetTextColor(Color());
  m_dc->SetBkMode(draw::TRANSPARENT);
  selected = this;
  selAngle = angle;
  selDC = m_dc;
  selScale = m_scale;
  return m_font.get();
}

std::unique_ptr<draw::Font> DrawFont::GetFont(draw::DC& dc) const {
  draw::LogFont lf = m_lf;
  lf.lfHeight = HeightFor(dc, m_scale);
  lf.lfEscapement = lf.lfOrientation = 0;
  return std::make_unique<draw::Font>(lf);
}

// Products are single precision and truncated towards zero, halves are
// integer halves, so rotated text lands on the same pixels every time.
void DrawFont::Print(const std::string& text, const draw::Point& point, int angle, int flags) {
  if (!m_dc) return;
  Select(angle);
  m_dc->SetTextColor(Color());
  if (text.empty()) return;

  const std::vector<std::string> lines = SplitLines(text);
  int height = 0;
  for (const std::string& line : lines) height += m_dc->GetTextExtent(line).cy;

  // Tenths of a degree to radians: 900 gives pi/2, so c is about 0 and s is -1.
  const double a = angle * 3.1415926 / 1800;
  const float c = static_cast<float>(std::cos(a));
  const float s = static_cast<float>(-std::sin(a));
  const float h = static_cast<float>(height);
  const int hSin = TruncToInt(-(h * s));
  const int hCos = TruncToInt(h * c);
  int x = point.x, y = point.y;
  if (flags & kMiddle) x -= hSin / 2, y -= hCos / 2;
  if (flags & kBottom) x -= hSin, y -= hCos;

  for (const std::string& line : lines) {
    const draw::Size extent = m_dc->GetTextExtent(line);
    const float w = static_cast<float>(extent.cx);
    const int wx = TruncToInt(w * c), wy = TruncToInt(w * s);
    draw::Point start(x, y);
    if (flags & kCenter) start.Offset(-wx / 2, -wy / 2);
    if (flags & kRight) start.Offset(-wx, -wy);
    TextOutA(start, line, c, s);
    const float e = static_cast<float>(extent.cy);
    // Each line starts one line height further across the baseline; at angle 900 that is e along
    // x.
    y += TruncToInt(e * c);
    x += TruncToInt(-e * s);
  }
}

void DrawFont::TextOutA(const draw::Point& start, const std::string& line, float c, float s) {
  const std::vector<std::size_t> starts = CharacterStarts(line);
  // Each character starts at the line's width less the width of the text after it: for "ab" 20
  // wide with "b" 9 wide, "b" starts 11 along the rotated baseline.
  const int whole = m_dc->GetTextExtent(line).cx;
  draw::Point at = start;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
    m_dc->TextOut(at.x, at.y, std::string_view(line).substr(starts[i], end - starts[i]));
    const float d = static_cast<float>(whole - m_dc->GetTextExtent(std::string_view(line).substr(end)).cx);
    at = draw::Point(start.x + TruncToInt(d * c), start.y + TruncToInt(d * s));
  }
}

void DrawFont::Print(const std::string& text, const draw::Rect& rect, int flags) {
  draw::Point anchor(rect.left, rect.bottom);
  // Bits 0-1 choose the horizontal anchor: for left 10 and right 50, kCenter gives x = 30.
  if ((flags & 3) == kCenter) anchor.x = (rect.left + rect.right) / 2;
  else if ((flags & 3) == kRight) anchor.x = rect.right;
  const int vertical = flags & 12;
  if (vertical == kMiddle) anchor.y = (rect.top + rect.bottom) / 2;
  else if (vertical != 0) anchor.y = rect.top;
  Print(text, anchor, 0, flags);
}

// The font is selected before the text is measured, so that the height
// that places the text is that of this font.
void DrawFont::DrawTextA(const std::string& text, const draw::Rect& rect, unsigned format) {
  if (!m_dc) return;
  Select(0);
  m_dc->SetTextColor(Color());
  draw::Rect measured = rect;
  // DT_CALCRECT only measures, giving the height of the wrapped text without drawing it.
  const int h = m_dc->DrawText(text, &measured, format | draw::DT_CALCRECT);
  draw::Rect box = rect;
  // Bits 4 and 8 move the box top itself: top 0, bottom 100 and h 40 give top 30 when centred, 60
  // at the bottom.
  if ((format & 12) == 4) box.top += (box.bottom - box.top - h) / 2;
  else if ((format & 12) == 8) box.top = box.bottom - h;
  m_dc->DrawText(text, &box, format);
}

void DrawFont::SetFontDialog(FontDialog dialog) { g_fontDialog = dialog; }

void DrawFont::Edit() {
  if (!g_fontDialog) return;
  const int screenDpi = draw::DeviceCaps::Display(draw::Size(1, 1)).logPixelsY;
  // Screen height for the dialog: 120 at 96 dpi gives -16; Select computes lfHeight again, so a
  // cancel leaves no lasting effect.
  m_lf.lfHeight = -MulDiv(m_height, screenDpi, 720);
  draw::LogFont chosen = m_lf;
  int size = m_height;
  draw::COLORREF color = m_screen;
  if (!g_fontDialog(m_name, chosen, size, color)) return;
  ReleaseFontObject();
  m_lf = chosen;
  m_height = size;
  m_screen = color;
}

void DrawFont::Serialize(serial::Archive& ar) {
  DrawTool::Serialize(ar);
  // The description is written and read as a raw 60-byte block, so its layout must not change.
  static_assert(sizeof(draw::LogFont) == 60);
  if (ar.IsStoring()) {
    ar.Write(&m_lf, sizeof m_lf);
    ar << static_cast<std::int32_t>(m_height) << static_cast<std::int32_t>(m_angle) << m_screen << m_print;
  } else {
    draw::LogFont lf;
    ar.Read(&lf, sizeof lf);
    // The face name is terminated even when the stored bytes were not.
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    std::int32_t height = 0, angle = 0;
    ar >> height >> angle >> m_screen >> m_print;
    ReleaseFontObject();
    m_lf = lf;
    m_height = height;
    m_angle = angle;
  }
}
