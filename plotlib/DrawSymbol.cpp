/*
 * Draws a point marker: a filled shape fitted into a box, with an optional border and centred
 * text. Each shape is a list of corners in per cent of the box. PlotOn resolves the pen, colour
 * and font through SetDefaults, then sizes the box from the element's mapping and zoom, fills and
 * outlines the shape, and prints the text. The three tool indexes link SetDefaults, PlotOn and
 * Serialize. The data setters and copies reset their indexes to -1, so the next plot looks the
 * tools up again by name.
 */
#include "plotlib/DrawSymbol.h"

#include <algorithm>

#include "platform/serial/Archive.h"
#include "plotlib/DrawColor.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPen.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2.h"
#include "plotlib/Vis2Graph.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(DrawSymbol, DrawTool, 0)

namespace {

// Added to the symbol's name to find or register its dependent tools, so renaming a symbol makes
// it resolve different tools.
constexpr const char* kBorderSuffix = " - Border Line";
constexpr const char* kBackgroundSuffix = " - Background";
constexpr const char* kTextSuffix = " - Symbol Text";

// Accepts 1 to 15 only; the custom type 99 is not a shape here.
bool IsShape(int type) { return type >= DrawSymbol::kEllipse && type <= DrawSymbol::kCross; }

// Where the text stands relative to the box, by shape (h/6 and h/10 of the
// signed height, truncated towards zero).
draw::Size TextOffset(int type, int w, int h) {
  // Example: with h = -60 (logical y running down), TriangleUp gets {0, 10}, moving the text 10
  // units down towards its wide base; with h = 60 it gets {0, -10}.
  switch (type) {
    case DrawSymbol::kTriangleUp: return {0, -h / 6};
    case DrawSymbol::kTriangleLeft: case DrawSymbol::kTallTriangleLeft: return {h / 6, 0};
    case DrawSymbol::kTriangleRight: case DrawSymbol::kTallTriangleRight: return {-h / 6, 0};
    case DrawSymbol::kTriangleDown: return {0, h / 6};
    case DrawSymbol::kPentagonUp: return {0, -h / 10};
    case DrawSymbol::kPentagonDown: return {0, h / 10};
    // The right octagon is drawn at 75 to 175 per cent of the width, so its text box moves half a
    // width to the right.
    case DrawSymbol::kOctagonRight: return {w / 2, 0};
    default: return {0, 0};
  }
}

}  // namespace

// Corners run in per cent: x to the right, y along the logical y axis. The tall triangles reach
// 200 per cent in y and the right octagon 175 in x.
std::vector<draw::Point> DrawSymbol::ShapePoints(int type) {
  switch (type) {
    case kSquare: return {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    case kTriangleUp: return {{0, 0}, {50, 100}, {100, 0}};
    case kTriangleLeft: return {{0, 50}, {100, 100}, {100, 0}};
    case kTallTriangleLeft: return {{0, 100}, {100, 200}, {100, 0}};
    case kTriangleRight: return {{0, 0}, {0, 100}, {100, 50}};
    case kTriangleDown: return {{0, 100}, {100, 100}, {50, 0}};
    case kDiamond: return {{50, 0}, {0, 50}, {50, 100}, {100, 50}};
    case kPentagonUp: return {{0, 0}, {0, 70}, {50, 100}, {100, 70}, {100, 0}};
    case kPentagonDown: return {{0, 30}, {0, 100}, {100, 100}, {100, 30}, {50, 0}};
    case kHexagon: return {{50, 0}, {0, 25}, {0, 75}, {50, 100}, {100, 75}, {100, 25}};
    case kOctagon: return {{25, 0}, {0, 25}, {0, 75}, {25, 100}, {75, 100}, {100, 75}, {100, 25}, {75, 0}};
    case kOctagonRight:
      return {{100, 0}, {75, 25}, {75, 75}, {100, 100}, {150, 100}, {175, 75}, {175, 25}, {150, 0}};
    case kTallTriangleRight: return {{0, 0}, {0, 200}, {100, 100}};
    // Only the two diagonals of this square are drawn (see PlotOn), from -114 to 114 per cent
    // around the box origin x0, y0.
    case kCross: return {{-114, -114}, {-114, 114}, {114, 114}, {114, -114}};
    default: return {};
  }
}

DrawSymbol::DrawSymbol() : DrawTool("<Unknown>") {}

DrawSymbol::DrawSymbol(const char* name, const draw::Size& size, SYMBOL type, const char* text, int borderWidth,
                       draw::COLORREF borderScreen, draw::COLORREF borderPrint, draw::COLORREF backScreen,
                       draw::COLORREF backPrint, int borderFlag, const char* face, int fontHeight,
                       draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x, const int* y, int n)
    : DrawTool(name),
      m_size(size),
      m_text(text ? text : ""),
      m_type(type),
      m_borderFlag(borderFlag),
      m_borderWidth(borderWidth),
      m_fontHeight(fontHeight),
      m_borderScreen(borderScreen),
      m_borderPrint(borderPrint),
      m_backScreen(backScreen),
      m_backPrint(backPrint),
      m_textScreen(textScreen),
      m_textPrint(textPrint),
      m_face(face ? face : "") {
  // Other types ignore x and y, and a type-99 symbol built with a null list or n of 0 has no
  // points.
  if (type == kCustom && x && y && n > 0) {
    m_x.assign(x, x + n);
    m_y.assign(y, y + n);
  }
}

DrawSymbol::DrawSymbol(const DrawSymbol& other) : DrawTool(other) { CopyFrom(other); }

DrawSymbol& DrawSymbol::operator=(const DrawSymbol& other) {
  if (this != &other) {
    DrawTool::operator=(other);
    CopyFrom(other);
  }
  return *this;
}

std::unique_ptr<DrawTool> DrawSymbol::ACopy() const { return std::make_unique<DrawSymbol>(*this); }

void DrawSymbol::Assign(const DrawTool& other) {
  // A tool of another kind assigns only the base name, printer mode and scale.
  if (const auto* symbol = dynamic_cast<const DrawSymbol*>(&other)) *this = *symbol;
  else DrawTool::Assign(other);
}

void DrawSymbol::SetType(SYMBOL type) {
  // Through this setter, types outside 1 to 15, 99 among them, leave the type unchanged.
  if (IsShape(type)) m_type = type;
}

// Lists of unequal length are kept as given: PlotOn uses the shorter length, and Serialize writes
// m_x's count.
void DrawSymbol::SetType(const std::vector<int>& x, const std::vector<int>& y) {
  m_type = kCustom;
  m_x = x;
  m_y = y;
}

// The first argument is ignored and the border width stays as it was.
void DrawSymbol::SetPenData(int, draw::COLORREF screen, draw::COLORREF print) {
  m_borderScreen = screen;
  m_borderPrint = print;
  m_penIndex = -1;
}

void DrawSymbol::SetBrushData(draw::COLORREF screen, draw::COLORREF print) {
  m_backScreen = screen;
  m_backPrint = print;
  m_colorIndex = -1;
}

void DrawSymbol::SetFontData(const char* face, int height, draw::COLORREF screen, draw::COLORREF print) {
  m_face = face ? face : "";
  m_fontHeight = height;
  m_textScreen = screen;
  m_textPrint = print;
  m_fontIndex = -1;
}

void DrawSymbol::GetPenData(int&, draw::COLORREF& screen, draw::COLORREF& print) const {
  screen = m_borderScreen;
  print = m_borderPrint;
}

void DrawSymbol::GetBrushData(draw::COLORREF& screen, draw::COLORREF& print) const {
  screen = m_backScreen;
  print = m_backPrint;
}

void DrawSymbol::GetFontData(std::string& face, int& height, draw::COLORREF& screen, draw::COLORREF& print) const {
  face = m_face;
  height = m_fontHeight;
  screen = m_textScreen;
  print = m_textPrint;
}

void DrawSymbol::CopyFrom(const DrawSymbol& other) {
  // A source that is not custom clears the custom lists, and a source type outside 1 to 15 leaves
  // this symbol's type unchanged.
  if (other.m_type == kCustom) {
    m_type = kCustom;
    m_x = other.m_x;
    m_y = other.m_y;
  } else {
    m_x.clear();
    m_y.clear();
    if (IsShape(other.m_type)) m_type = other.m_type;
  }
  m_name = other.m_name;
  // Goes through the virtual SetSize so that an override sees the copied size.
  SetSize(other.m_size);
  m_text = other.m_text;
  m_borderFlag = other.m_borderFlag;
  m_borderWidth = other.m_borderWidth;
  m_borderScreen = other.m_borderScreen;
  m_borderPrint = other.m_borderPrint;
  m_backScreen = other.m_backScreen;
  m_backPrint = other.m_backPrint;
  m_textScreen = other.m_textScreen;
  m_textPrint = other.m_textPrint;
  m_face = other.m_face;
  m_fontHeight = other.m_fontHeight;
  m_penIndex = m_colorIndex = m_fontIndex = -1;
}

void DrawSymbol::SetDefaults(Vis2* element) {
  if (!element) return;
  // A font already registered under the derived name is reused as it is. Only a missing one is
  // registered with this symbol's face, height and colours.
  if (m_fontIndex < 0 && !m_text.empty()) {
    const std::string name = m_name + kTextSuffix;
    m_fontIndex = element->GetFontIndex(name.c_str());
    if (m_fontIndex < 0)
      m_fontIndex = element->RegisterFont(name.c_str(), m_face.c_str(), m_fontHeight, 0, 0, 0, 0, m_textScreen,
                                          m_textPrint);
  }
  // A zero width sets both sides. Without a font at index above 0 the size is 50. Example:
  // PtSize10 of 100 (10 pt) gives 100 * 1000 / 720 = 138 thousandths of an inch.
  if (m_size.cx == 0) {
    // Tenths of a point to thousandths of an inch; index 0 does not count.
    int s = 50;
    if (m_fontIndex > 0) {
      const DrawFontTable* fonts = element->Fonts();
      if (const DrawFont* font = fonts ? (*fonts)(m_fontIndex) : nullptr) s = font->PtSize10() * 1000 / 720;
    }
    SetSize(draw::Size(s, s));
  }
  // The cross needs a pen even with the border off, because the pen is all it is drawn with.
  if (m_penIndex < 0 && (m_borderFlag || m_type == kCross)) {
    const std::string name = m_name + kBorderSuffix;
    m_penIndex = element->GetPenIndex(name.c_str());
    if (m_penIndex < 0)
      m_penIndex = element->RegisterPen(name.c_str(), DrawPen::kSolid, m_borderWidth, m_borderScreen, m_borderPrint,
                                        nullptr);
  }
  // The cross gets no background colour.
  if (m_colorIndex < 0 && m_type != kCross) {
    const std::string name = m_name + kBackgroundSuffix;
    m_colorIndex = element->GetColorIndex(name.c_str());
    if (m_colorIndex < 0) m_colorIndex = element->RegisterColor(name.c_str(), m_backScreen, m_backPrint);
  }
}

void DrawSymbol::PlotOn(Vis2* element, const draw::Point& point) {
  if (!element) return;
  SetDefaults(element);
  const Mapping* map = element->Map();
  if (!map) return;

  // The box: the size zoomed, then scaled to logical units (h is negative
  // when logical y runs downwards).
  int numerator = 1, denominator = 1;
  // Example: a size of 138 with zoom 2/1 gives 276, and a logical extent of 500 over a world of
  // 1000 gives w = 138.
  map->GetZoom(numerator, denominator);
  draw::Point worldOrigin, logicalOrigin;
  draw::Size world, logical;
  map->GetWorld(worldOrigin, world);
  map->GetLogical(logicalOrigin, logical);
  const int w = MulDiv(logical.cx, MulDiv(m_size.cx, numerator, denominator), world.cx);
  const int h = MulDiv(logical.cy, MulDiv(m_size.cy, numerator, denominator), world.cy);
  const int x0 = point.x - w / 2;
  int y0 = point.y - h / 2;

  // A null tool skips its part of the drawing below.
  DrawFont* font = m_fontIndex >= 0 && !m_text.empty() ? element->Font(m_fontIndex) : nullptr;
  DrawPen* pen = element->Pen(m_penIndex);
  DrawColor* color = element->Color(m_colorIndex);

  // The ellipse is filled first, then outlined over the fill.
  if (m_type == kEllipse) {
    const draw::Rect box(x0, y0, x0 + w, y0 + h);
    if (color) color->Ellipse(box);
    if (pen) pen->Ellipse(box);
  } else {
    // Tall triangles span 200 per cent of the height. Moving the box back half a height keeps the
    // point at their middle, from point.y - h to point.y + h.
    if (m_type == kTallTriangleLeft || m_type == kTallTriangleRight) y0 -= h / 2;
    std::vector<draw::Point> shape = ShapePoints(m_type);
    // Type 99 has no built-in corners, so its own points are used, in per cent like the built-in
    // ones and as many as the shorter list holds. With empty lists only the text is drawn.
    if (m_type == kCustom) {
      const std::size_t n = std::min(m_x.size(), m_y.size());
      for (std::size_t i = 0; i < n; ++i) shape.emplace_back(m_x[i], m_y[i]);
    }
    if (!shape.empty()) {
      std::vector<draw::Point> points;
      // Example: with w = 138, a corner at x = 50 lands at x0 + 69. A negative h flips the shape
      // vertically.
      for (const draw::Point& p : shape) points.emplace_back(x0 + MulDiv(p.x, w, 100), y0 + MulDiv(p.y, h, 100));
      // Repeating the first corner closes the outline, so n counts the distinct corners and the
      // fill gets n + 1 points.
      points.push_back(points.front());
      const int n = static_cast<int>(points.size()) - 1;
      if (color && m_type != kCross) color->Polygon(points.data(), n + 1);
      if (pen) {
        // Joins corner 0 to 2 and corner 3 to 1.
        if (m_type == kCross) {
          pen->MoveTo(points[0].x, points[0].y);
          pen->LineTo(points[2].x, points[2].y);
          pen->MoveTo(points[3].x, points[3].y);
          pen->LineTo(points[1].x, points[1].y);
        } else {
          pen->MoveTo(points[0].x, points[0].y);
          for (int i = 1; i <= n; ++i) pen->LineTo(points[i].x, points[i].y);
        }
      }
    }
  }

  // Uses y0 as moved for tall triangles. Normalizing keeps the rectangle proper when h is
  // negative.
  draw::Rect box(x0, y0, x0 + w, y0 + h);
  const draw::Size offset = TextOffset(m_type, w, h);
  box.OffsetRect(offset.cx, offset.cy);
  box.NormalizeRect();
  if (font && !m_text.empty()) font->Print(m_text, box, DrawFont::kCenter | DrawFont::kMiddle);
}

void DrawSymbol::PlotOn(Vis2* element, double x, double y) {
  if (!element) return;
  // The point is converted before the check, but it is drawn only when an enclosing graph exists
  // and x and y lie within its ranges, bounds included.
  const draw::Point point = element->F2L(x, y);
  const auto* graph = dynamic_cast<const Vis2Graph*>(element->GetParentClass(Vis2::kClassGraph));
  if (!graph) return;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  graph->GetFloatRect(xmin, ymin, xmax, ymax);
  if (x >= xmin && x <= xmax && y >= ymin && y <= ymax) PlotOn(element, point);
}

void DrawSymbol::Serialize(serial::Archive& ar) {
  DrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    // The size is written twice, and reading keeps the second pair.
    for (int copy = 0; copy < 2; ++copy) ar << static_cast<std::int32_t>(m_size.cx) << static_cast<std::int32_t>(m_size.cy);
    ar << m_text;
    ar << static_cast<std::int32_t>(m_penIndex) << static_cast<std::int32_t>(m_colorIndex)
       << static_cast<std::int32_t>(m_fontIndex);
    ar << static_cast<std::int32_t>(m_type);
    ar << static_cast<std::int32_t>(m_borderWidth) << static_cast<std::int32_t>(m_fontHeight);
    ar << m_borderScreen << m_borderPrint << m_backScreen << m_backPrint << m_textScreen << m_textPrint;
    ar << m_face;
    // The count comes from m_x. A shorter m_y is padded with 0 so both lists have n values.
    const auto n = static_cast<std::int32_t>(m_x.size());
    ar << n;
    for (std::int32_t i = 0; i < n; ++i) ar << static_cast<std::int32_t>(m_x[static_cast<std::size_t>(i)]);
    for (std::int32_t i = 0; i < n; ++i)
      ar << static_cast<std::int32_t>(i < static_cast<std::int32_t>(m_y.size()) ? m_y[static_cast<std::size_t>(i)] : 0);
    return;
  }
  std::int32_t cx = 0, cy = 0;
  ar >> cx >> cy >> cx >> cy;
  m_size = draw::Size(cx, cy);
  ar >> m_text;
  std::int32_t pen = 0, color = 0, font = 0, type = 0, borderWidth = 0, fontHeight = 0, n = 0;
  ar >> pen >> color >> font >> type >> borderWidth >> fontHeight;
  ar >> m_borderScreen >> m_borderPrint >> m_backScreen >> m_backPrint >> m_textScreen >> m_textPrint;
  ar >> m_face >> n;
  m_x.clear();
  m_y.clear();
  if (n > 0) {
    // Asks the archive for room for 2n 32-bit values before either list is read.
    ar.RequireBytes(2 * static_cast<std::uint64_t>(n), sizeof(std::int32_t));
    const std::vector<std::int32_t> x = ar.ReadArray<std::int32_t>(static_cast<std::uint64_t>(n));
    const std::vector<std::int32_t> y = ar.ReadArray<std::int32_t>(static_cast<std::uint64_t>(n));
    m_x.assign(x.begin(), x.end());
    m_y.assign(y.begin(), y.end());
  }
  // Loaded indexes are kept as stored, so SetDefaults does not look these tools up again until a
  // setter or copy resets them.
  m_penIndex = pen;
  m_colorIndex = color;
  m_fontIndex = font;
  m_type = static_cast<SYMBOL>(type);
  m_borderWidth = borderWidth;
  m_fontHeight = fontHeight;
  // The border flag is not in the archive, so a loaded symbol always gets a border pen.
  m_borderFlag = 1;
}
