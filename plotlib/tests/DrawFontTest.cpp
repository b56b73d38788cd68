/*
 * Tests DrawFont, a named text style given in tenths of a point with style flags, an angle and
 * screen and printer colours, and MeasureTextWidth. A font must be opened on a context with a zoom
 * in per mille before it prints. Print writes each character in its own TextOut, so the recorded
 * positions show the layout. The statics DrawFont::selected and selAngle track which font and
 * angle are selected on the context, which decides when a new font object is made. The rectangle,
 * copy, archive and dialog tests each check one part of the description on its own.
 */
#include "plotlib/DrawFont.h"
#include "plotlib/TextMeasure.h"

#include <climits>

#include <gtest/gtest.h>

#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;
using plottest::CallsOf;
using plottest::Op;

// The TextOut calls as (x, y, text).
struct Out {
  int x, y;
  std::string text;
  bool operator==(const Out&) const = default;
};
// Keeps only the TextOut calls, in order, with their first two arguments as the position.
std::vector<Out> Outs(const draw::RecordingDC& dc) {
  std::vector<Out> outs;
  for (const auto& c : CallsOf(dc, Op::TextOut)) outs.push_back({c.args[0], c.args[1], c.text});
  return outs;
}

// The height is tenths of a point times dpi / 720, rounded, then times the zoom / 1000, and
// negated: 80 at 96 dpi is 10.67, rounded to 11, then doubled to 22 rather than 21.
TEST(DrawFont, HeightIsPointsAtTheResolutionAndZoom) {
  const struct {
    int height, scale, lfHeight;
  } cases[] = {{120, 1000, -16}, {120, 1500, -24}, {100, 1000, -13}, {80, 2000, -22}};  // h rounded, then zoomed
  for (const auto& c : cases) {
    auto dc = plottest::Screen();
    DrawFont font("F", "Arial", c.height, 0, 0, 0, 0, 0, 0);
    font.OpenOn(dc.get(), c.scale);
    font.Print("x", Point(0, 0), 0, 0);
    const auto selections = CallsOf(*dc, Op::SelectFont);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].args[0], c.lfHeight) << c.height << " at " << c.scale;
  }
  // On a 600-dpi printer: MulDiv(120, 600, 720) = 100.
  auto printer = plottest::Printer();
  // The bold flag gives weight 700 in the font made for the printer.
  DrawFont font("F", "Arial", 120, 1, 0, 0, 0, 0, 0);
  font.OpenOn(printer.get(), 1000);
  const auto made = font.GetFont(*printer);
  EXPECT_EQ(made->Data().lfHeight, -100);
  EXPECT_EQ(made->Data().lfWeight, 700);
  EXPECT_EQ(made->Data().FaceName(), "Arial");
}

TEST(DrawFont, LinesStackDownwardsAndCarriageReturnsAreDropped) {
  auto dc = plottest::Screen();
  DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0, 0);
  font.OpenOn(dc.get(), 1000);
  font.Print("AB\r\nCD", Point(100, 200), 0, 0);
  const int e = dc->GetTextExtent("AB").cy;
  const int wA = dc->GetTextExtent("AB").cx - dc->GetTextExtent("B").cx;
  const int wC = dc->GetTextExtent("CD").cx - dc->GetTextExtent("D").cx;
  EXPECT_GT(e, 10);
  // A's right neighbour starts at the width of "AB" less that of "B"; '\n' moves one line height e
  // down and '\r' is skipped.
  EXPECT_EQ(Outs(*dc), (std::vector<Out>{{100, 200, "A"}, {100 + wA, 200, "B"}, {100, 200 + e, "C"}, {100 + wC, 200 + e, "D"}}));
  EXPECT_EQ(dc->GetTextAlign(), 0u);
}

TEST(DrawFont, VerticalTextRunsUpAndLinesMoveRight) {
  auto dc = plottest::Screen();
  DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0, 0);
  font.OpenOn(dc.get(), 1000);
  // The angle is in tenths of a degree: at 900 the characters advance up the page (y minus the
  // width), the next line moves e to the right, and 900 is the font's escapement.
  font.Print("AB\nCD", Point(100, 200), 900, 0);
  const int e = dc->GetTextExtent("AB").cy;
  const int wA = dc->GetTextExtent("AB").cx - dc->GetTextExtent("B").cx;
  const auto outs = Outs(*dc);
  ASSERT_EQ(outs.size(), 4u);
  EXPECT_EQ(outs[0], (Out{100, 200, "A"}));
  EXPECT_EQ(outs[1], (Out{100, 200 - wA, "B"}));
  EXPECT_EQ(outs[2], (Out{100 + e, 200, "C"}));
  EXPECT_EQ(CallsOf(*dc, Op::SelectFont)[0].args[2], 900);  // escapement
}

TEST(DrawFont, AlignmentFlagsPlaceTheTextOnThePoint) {
  const struct {
    int flags;
    int dxHalves, dyHalves;  // offsets in halves of the width and height
  } cases[] = {{0, 0, 0}, {1, -1, 0}, {2, -2, 0}, {4, 0, -1}, {8, 0, -2}, {5, -1, -1}, {10, -2, -2}};
  // Flag 1 moves the text left by half its width (integer halves) and 2 by all of it; 4 and 8 do
  // the same upwards with the height, and the bits combine.
  for (const auto& c : cases) {
    auto dc = plottest::Screen();
    DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0, 0);
    font.OpenOn(dc.get(), 1000);
    font.Print("Total", Point(300, 300), 0, c.flags);
    const Size extent = dc->GetTextExtent("Total");
    const auto outs = Outs(*dc);
    ASSERT_FALSE(outs.empty());
    const int dx = c.dxHalves == -1 ? -(extent.cx / 2) : c.dxHalves == -2 ? -extent.cx : 0;
    const int dy = c.dyHalves == -1 ? -(extent.cy / 2) : c.dyHalves == -2 ? -extent.cy : 0;
    EXPECT_EQ(outs[0].x, 300 + dx) << c.flags;
    EXPECT_EQ(outs[0].y, 300 + dy) << c.flags;
  }
}

TEST(DrawFont, RectangleAnchors) {
  // The anchor is printed at angle 0 with the same flags.
  const struct {
    int flags;
    Point anchor;
  } cases[] = {{0, {10, 80}}, {1, {60, 80}}, {2, {110, 80}}, {3, {10, 80}}, {4, {10, 50}}, {8, {10, 20}}, {12, {10, 20}}};
  // In a rectangle 10,20 to 110,80 the anchor x is the left for flags 0 and 3, the middle for 1
  // and the right for 2; y is 80 for no vertical bit, 50 for 4, and 20 for 8 or 12.
  for (const auto& c : cases) {
    auto a = plottest::Screen(), b = plottest::Screen();
    DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0, 0);
    font.OpenOn(a.get(), 1000);
    font.Print("Q", Rect(10, 20, 110, 80), c.flags);
    font.OpenOn(b.get(), 1000);
    font.Print("Q", c.anchor, 0, c.flags);
    EXPECT_EQ(Outs(*a), Outs(*b)) << c.flags;
  }
}

TEST(DrawFont, FontObjectIsMadeOncePerSelection) {
  auto dc = plottest::Screen();
  DrawFont a("A", "Arial", 120, 0, 0, 0, 0, 0, 0), b("B", "Arial", 100, 1, 0, 0, 0, 0, 0);
  a.OpenOn(dc.get(), 1000);
  b.OpenOn(dc.get(), 1000);
  a.Print("1", Point(0, 0), 0, 0);
  a.Print("2", Point(0, 0), 0, 0);
  // Two prints by the font that is already selected, at the same angle, make one SelectFont; each
  // switch between a and b makes another, 4 in all; a new angle makes the fifth.
  EXPECT_EQ(CallsOf(*dc, Op::SelectFont).size(), 1u);
  // Alternating fonts: each selection replaces the other's font object.
  b.Print("3", Point(0, 0), 0, 0);
  a.Print("4", Point(0, 0), 0, 0);
  b.Print("5", Point(0, 0), 0, 0);
  EXPECT_EQ(CallsOf(*dc, Op::SelectFont).size(), 4u);
  // Another angle makes a new object.
  b.Print("6", Point(0, 0), 900, 0);
  EXPECT_EQ(CallsOf(*dc, Op::SelectFont).size(), 5u);
  EXPECT_EQ(DrawFont::selected, &b);
  EXPECT_EQ(DrawFont::selAngle, 900);
  b.Close();
  EXPECT_EQ(DrawFont::selAngle, 32767);
  // A closed font draws nothing.
  b.Print("7", Point(0, 0), 0, 0);
  // Only prints "1" to "6" were drawn; "7" after Close adds no TextOut.
  EXPECT_EQ(CallsOf(*dc, Op::TextOut).size(), 6u);
}

// A print in shades of grey takes the printer colour; a print in colour
// (a PDF file) the screen's.
TEST(DrawFont, PrintingContextChoosesThePrinterColour) {
  auto colorPrint = plottest::Printer();
  DrawFont coloured("C", "Arial", 120, 0, 0, 0, 0, 0x0000FF, 0x00FF00);
  coloured.OpenOn(colorPrint.get(), 1000);
  coloured.Print("x", Point(0, 0), 0, 0);
  EXPECT_EQ(colorPrint->GetTextColor(), 0x0000FFu);
  // Printer(false) is the grey context: it takes the printer colour with a transparent background,
  // Color answers that colour, and reopening on the screen goes back to 0x0000FF.
  auto printer = plottest::Printer(false);
  DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0x0000FF, 0x00FF00);
  font.OpenOn(printer.get(), 1000);
  font.Print("x", Point(0, 0), 0, 0);
  EXPECT_EQ(printer->GetTextColor(), 0x00FF00u);
  EXPECT_EQ(printer->GetBkMode(), draw::TRANSPARENT);
  EXPECT_EQ(font.Color(), 0x00FF00u);
  auto screen = plottest::Screen();
  font.OpenOn(screen.get(), 1000);
  font.Print("x", Point(0, 0), 0, 0);
  EXPECT_EQ(screen->GetTextColor(), 0x0000FFu);
}

TEST(DrawFont, DrawTextCentresAndBottomAlignsSeveralLines) {
  for (const unsigned format : {0u, 4u, 8u}) {
    auto dc = plottest::Screen();
    DrawFont font("F", "Arial", 120, 0, 0, 0, 0, 0, 0);
    font.OpenOn(dc.get(), 1000);
    font.DrawTextA("One\nTwo", Rect(0, 0, 200, 100), format);
    const int h = 2 * dc->GetTextExtent("One").cy;
    const auto calls = CallsOf(*dc, Op::DrawText);
    ASSERT_EQ(calls.size(), 1u);
    // DrawTextA moves the rectangle's top so that the two-line block of height h is centred (4) or
    // sits at the bottom (8); the format is passed on unchanged.
    const int top = format == 4 ? (100 - h) / 2 : format == 8 ? 100 - h : 0;
    EXPECT_EQ(calls[0].args, (std::vector<std::int32_t>{0, top, 200, 100, static_cast<std::int32_t>(format)})) << format;
  }
}

TEST(DrawFont, CopiesAreClosedWithoutAFontObject) {
  auto dc = plottest::Screen();
  DrawFont font("Axis Font", "Times New Roman", 140, 1, 1, 0, 1, 0x10, 0x20);
  font.OpenOn(dc.get(), 1000);
  font.Print("x", Point(0, 0), 450, 0);
  // A copy keeps the whole description, including the angle 450 of the last print, but is closed:
  // it has no context and its scale is INT_MAX.
  const DrawFont copy(font);
  EXPECT_EQ(copy.GetDC(), nullptr);
  EXPECT_EQ(copy.GetScale(), INT_MAX);
  EXPECT_EQ(copy.Name(), "Axis Font");
  EXPECT_EQ(copy.FontName(), "Times New Roman");
  EXPECT_EQ(copy.PtSize10(), 140);
  EXPECT_TRUE(copy.Bold());
  EXPECT_TRUE(copy.Italic());
  EXPECT_FALSE(copy.Underline());
  EXPECT_TRUE(copy.StrikeOut());
  EXPECT_EQ(copy.Angle(), 450);
  const auto clone = font.ACopy();
  EXPECT_EQ(clone->GetDC(), nullptr);
  // A face longer than 31 characters keeps 31.
  const DrawFont longFace("L", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 100, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(longFace.FontName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

TEST(DrawFont, ArchiveHoldsTheDescriptionHeightAngleAndColours) {
  DrawFont font("Title", "Arial", 160, 1, 0, 1, 0, 0x0000FF, 0x00FF00);
  const auto bytes = plottest::Store(font);
  plottest::Bytes expected;
  // Layout: the name, four zero 32-bit values, weight 700, eight flag bytes with underline second,
  // the face as 32 zero-padded bytes, then the size 160, a zero and the two colours; storing a
  // loaded copy gives the same bytes.
  expected.Str("Title").I32(0).I32(0).I32(0).I32(0).I32(700);
  expected.U8(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
  const std::string face = "Arial";
  for (int i = 0; i < 32; ++i) expected.U8(i < static_cast<int>(face.size()) ? static_cast<std::uint8_t>(face[i]) : 0);
  expected.I32(160).I32(0).I32(0xFF).I32(0xFF00);
  EXPECT_EQ(bytes, expected.b);
  DrawFont back;
  plottest::Load(back, bytes);
  EXPECT_EQ(plottest::Store(back), bytes);
  EXPECT_EQ(back.PtSize10(), 160);
  EXPECT_TRUE(back.Underline());
}

bool g_dialogShown = false;
// This stands in for the font dialog: it checks the title and the 10-point height at 96 dpi,
// chooses a new face, size and colour, and answers true as if OK were pressed.
bool ChooseTimes(const std::string& title, draw::LogFont& font, int& size, draw::COLORREF& color) {
  g_dialogShown = true;
  EXPECT_EQ(title, "Labels");
  EXPECT_EQ(font.lfHeight, -13);  // 10 points at 96 pixels per inch
  font.SetFaceName("Times New Roman");
  size = 180;
  color = 0x0000FF;
  return true;
}
bool Cancel(const std::string&, draw::LogFont&, int&, draw::COLORREF&) { return false; }

TEST(DrawFont, EditTakesTheDialogsChoiceOnOk) {
  DrawFont font("Labels", "Arial", 100, 0, 0, 0, 0, 0, 0);
  // With no dialog set, or one that answers false, Edit changes nothing; the hook is cleared at
  // the end so that later tests do not call it.
  DrawFont::SetFontDialog(nullptr);
  font.Edit();
  EXPECT_EQ(font.FontName(), "Arial");
  DrawFont::SetFontDialog(&Cancel);
  font.Edit();
  EXPECT_EQ(font.PtSize10(), 100);
  DrawFont::SetFontDialog(&ChooseTimes);
  font.Edit();
  DrawFont::SetFontDialog(nullptr);
  EXPECT_TRUE(g_dialogShown);
  EXPECT_EQ(font.FontName(), "Times New Roman");
  EXPECT_EQ(font.PtSize10(), 180);
  EXPECT_EQ(font.ScrColor(), 0x0000FFu);
}

}  // namespace

// A text measured before drawing takes, in drawing units, the room the
// font gives it on a device: on a 600-dpi printer at zoom 1 its width in
// dots is 0.6 of the measure.
TEST(DrawFont, MeasuredTextTakesTheRoomTheDeviceGivesIt) {
  DrawFont font("F", "Arial", 100, 1, 0, 0, 0, 0, 0);
  const std::string text = "Preventive replacement cost";
  const int measured = MeasureTextWidth(&font, text);
  auto printer = plottest::Printer();
  font.OpenOn(printer.get(), 1000);
  font.Print("x", Point(0, 0), 0, 0);  // selects the font
  const int dots = printer->GetTextExtent(text).cx;
  EXPECT_NEAR(measured * 0.6, dots, dots * 0.02);
  // Doubling the size in points doubles the measure, within 3%.
  DrawFont twice("G", "Arial", 200, 1, 0, 0, 0, 0, 0);
  EXPECT_NEAR(MeasureTextWidth(&twice, text), 2.0 * measured, measured * 0.03);
  // Text on several lines measures as its widest line, and a null font measures 0.
  EXPECT_EQ(MeasureTextWidth(&font, "One\nTwo three"), MeasureTextWidth(&font, "Two three"));
  EXPECT_EQ(MeasureTextWidth(nullptr, text), 0);
}
