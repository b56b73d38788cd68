/*
 * Tests DrawText on the shared font. Measurement with DT_CALCRECT runs on a RecordingDC; placement
 * and clipping run on a QtDC drawing into an image. Expected values come from the font's own
 * metrics and text extents rather than fixed pixel counts.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "platform/draw/QtDC.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/tests/DrawTestSupport.h"

namespace draw {
namespace {

using test::Canvas;
using test::DarkBox;

const Font kSans(-20, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");

struct Measured {
  int answer;
  Rect rect;
};

// Adds DT_CALCRECT and returns DrawText's answer together with the rect as the call left it. The
// rect is taken by value, so the caller's copy stays as it was.
Measured Calc(DC& dc, const char* text, Rect rect, unsigned format) {
  const int answer = dc.DrawText(text, &rect, format | DT_CALCRECT);
  return {answer, rect};
}

TEST(DrawText, CalcRectBoundsOneLine) {
  RecordingDC dc;
  dc.SelectObject(&kSans);
  TextMetric tm;
  dc.GetTextMetrics(&tm);
  const Size extent = dc.GetTextExtent("Expected cost");
  const Measured m = Calc(dc, "Expected cost", Rect(10, 20, 500, 400), DT_SINGLELINE);
  // One line measures one tmHeight. The rect keeps its top-left corner and shrinks to the text's
  // extent.
  EXPECT_EQ(m.answer, tm.tmHeight);
  EXPECT_EQ(m.rect, Rect(10, 20, 10 + extent.cx, 20 + tm.tmHeight));
  // Prefixes: "&c" shows c, "&&" shows &; DT_NOPREFIX shows them as typed.
  EXPECT_EQ(Calc(dc, "&Expected cost", Rect(10, 20, 500, 400), 0).rect, m.rect);
  EXPECT_EQ(Calc(dc, "A&&B", Rect(0, 0, 500, 0), 0).rect.right, dc.GetTextExtent("A&B").cx);
  EXPECT_EQ(Calc(dc, "A&&B", Rect(0, 0, 500, 0), DT_NOPREFIX).rect.right, dc.GetTextExtent("A&&B").cx);
}

TEST(DrawText, BreaksLinesAtLineEndsAndWords) {
  RecordingDC dc;
  dc.SelectObject(&kSans);
  TextMetric tm;
  dc.GetTextMetrics(&tm);
  // "\r\n" and "\n" each end a line, giving three lines; DT_SINGLELINE treats the text as one
  // line.
  EXPECT_EQ(Calc(dc, "one\r\ntwo\nthree", Rect(0, 0, 500, 0), 0).answer, 3 * tm.tmHeight);
  EXPECT_EQ(Calc(dc, "one\r\ntwo\nthree", Rect(0, 0, 500, 0), DT_SINGLELINE).answer, tm.tmHeight);

  // A box as wide as the first two words: the third goes to a second line.
  const int width = dc.GetTextExtent("alpha beta").cx;
  ASSERT_LT(width, dc.GetTextExtent("alpha beta gamma").cx);
  const Measured m = Calc(dc, "alpha beta gamma", Rect(0, 0, width, 0), DT_WORDBREAK);
  EXPECT_EQ(m.answer, 2 * tm.tmHeight);
  EXPECT_EQ(m.rect, Rect(0, 0, width, 2 * tm.tmHeight));
  // One box narrower than every word: a word per line, the box widened to
  // the widest; an edit control breaks inside words instead.
  EXPECT_EQ(Calc(dc, "alpha beta gamma", Rect(0, 0, 5, 0), DT_WORDBREAK).answer, 3 * tm.tmHeight);
  EXPECT_EQ(Calc(dc, "alpha beta gamma", Rect(0, 0, 5, 0), DT_WORDBREAK).rect.right,
            dc.GetTextExtent("gamma").cx);
  // In a 30-unit box, DT_EDITCONTROL splits the single word "alpha" over more than one line.
  EXPECT_GT(Calc(dc, "alpha", Rect(0, 0, 30, 0), DT_WORDBREAK | DT_EDITCONTROL).answer, tm.tmHeight);
}

TEST(DrawText, EndEllipsisKeepsTheLineInTheBox) {
  RecordingDC dc;
  dc.SelectObject(&kSans);
  const char* text = "Optimal replacement policy";
  const int width = dc.GetTextExtent(text).cx / 2;
  // The box is half the text's width, so without an ellipsis the measured line overflows it.
  EXPECT_GT(Calc(dc, text, Rect(0, 0, width, 0), DT_SINGLELINE).rect.right, width);
  const Measured cut = Calc(dc, text, Rect(0, 0, width, 0), DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(cut.rect.right, width);
  // At most the width of "W..." may be lost: one wide letter plus the dots.
  EXPECT_GT(cut.rect.right, width - dc.GetTextExtent("W...").cx);
}

TEST(DrawText, PlacesTextInTheBox) {
  QImage image = Canvas(300, 120);
  QtDC dc(image);
  dc.SelectObject(&kSans);
  dc.SetBkColor(RGB(0, 0, 0));  // opaque cells show where the text stands
  TextMetric tm;
  dc.GetTextMetrics(&tm);
  const int w = dc.GetTextExtent("Ab").cx;
  Rect box(20, 10, 220, 110);
  // With DT_BOTTOM the answer runs from the box's top to the text's bottom: 110 - 10 = 100.
  EXPECT_EQ(dc.DrawText("Ab", &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM), 100);
  EXPECT_EQ(DarkBox(image), Rect(220 - w, 110 - tm.tmHeight, 220, 110));
  image.fill(Qt::white);
  // Centring divides the spare height in integers; a tmHeight of 24 would give 10 + 76 / 2 = 48.
  const int top = 10 + (100 - tm.tmHeight) / 2;
  EXPECT_EQ(dc.DrawText("Ab", &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER), top - 10 + tm.tmHeight);
  EXPECT_EQ(DarkBox(image), Rect(20 + (200 - w) / 2, top, 20 + (200 - w) / 2 + w, top + tm.tmHeight));
  // Text is clipped to the box unless DT_NOCLIP.
  image.fill(Qt::white);
  Rect narrow(20, 10, 30, 110);
  dc.DrawText("Wide text", &narrow, DT_SINGLELINE);
  // Ink is cut at the box's right edge of 30, although the text is wider.
  EXPECT_EQ(DarkBox(image), Rect(20, 10, 30, 10 + tm.tmHeight));
  dc.DrawText("Wide text", &narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(DarkBox(image).right, 20 + dc.GetTextExtent("Wide text").cx);
}

TEST(DrawText, LinesRunDownwardsWhenYRunsUpwards) {
  QImage image = Canvas(300, 300);
  QtDC dc(image);
  dc.SetMapMode(MM_LOENGLISH);  // 0.01 inch, y upwards
  const Font font(-20, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  dc.SelectObject(&font);
  TextMetric tm;
  dc.GetTextMetrics(&tm);
  // In MM_LOENGLISH y grows upwards, so the box runs down from 0 to -300. DT_CALCRECT moves the
  // bottom to -2 * tmHeight.
  Rect r(0, 0, 300, -300);
  const int answer = dc.DrawText("first\nsecond", &r, DT_CALCRECT);
  EXPECT_EQ(answer, 2 * tm.tmHeight);
  EXPECT_EQ(r.bottom, -2 * tm.tmHeight);
  Rect box(0, 0, 300, -300);
  dc.DrawText("first\nsecond", &box, 0);
  const Rect ink = DarkBox(image);
  EXPECT_GE(ink.top, 0);
  // Each unit is 0.01 inch at 96 pixels per inch. Two lines of tmHeight 20 end near MulDiv(40, 96,
  // 100) = 38 pixels; the +1 allows for rounding.
  EXPECT_LE(ink.bottom, MulDiv(2 * tm.tmHeight, 96, 100) + 1);
  EXPECT_GT(ink.bottom, MulDiv(tm.tmHeight, 96, 100));
}

}  // namespace
}  // namespace draw
