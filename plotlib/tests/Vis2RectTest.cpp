/*
 * Tests rectangles, text rectangles, data fields, free texts and message formatting, each placed
 * on the page of a Stage whose root maps drawing units onto a 1000 x 1000 window with y flipped,
 * so drawing (x, y) is device (x, 1000 - y). Tests drive the elements directly: control points and
 * cursors through OnMouse, resizing and moving through the drag calls, and in-place editors
 * through Select with and without box mode. Drawing goes to a recording screen whose calls are
 * checked, and archives are compared byte for byte with Store and read back with Load.
 */
#include "plotlib/Vis2Rect.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "plotlib/DrawFont.h"
#include "plotlib/Mapping.h"
#include "plotlib/PlotUtil.h"
#include "plotlib/Vis2DataField.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2TRect.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;
using plottest::CallsOf;
using plottest::Op;

// A page in a root that maps drawing units one to one onto pixels of a
// 1000 x 1000 window, y flipped.
struct Stage {
  // The window is given to the root so that drag outlines and editors have a surface; with no host
  // widget, a text rectangle opens no editor on selection.
  explicit Stage(QWidget* widget = nullptr) : window(1000, 1000, widget) {
    plottest::MapOneToOne(root, 1000);
    root.SetWindow(&window);
    root.Add(page);
  }
  // Returns the element with its own type, so a test can keep using the concrete class after
  // handing it to the page.
  template <class T>
  T* Add(T* e) {
    page->Add(e);
    return e;
  }
  Vis2Main root;
  Vis2Tools* page = new Vis2Tools;
  plottest::ImageWindow window;
};

TEST(Vis2Rect, FromARectangleInAnyOrder) {
  // The corners come in reverse order; the origin is the smaller corner and the size counts both
  // edges, 100 - 0 + 1 by 500 - 0 + 1.
  const Vis2Rect r(Rect(100, 500, 0, 0), 1, 2);
  EXPECT_EQ(r.Origin(), Point(0, 0));
  EXPECT_EQ(const_cast<Vis2Rect&>(r).Size(), Size(101, 501));
  EXPECT_EQ(r.GetPen(), 1);
  EXPECT_EQ(r.GetColor(), 2);
  EXPECT_EQ(r.GetSymbol(), -1);
}

TEST(Vis2Rect, ControlPointsAndTheirCursors) {
  Stage s;
  // Right 999 and top 499 are inclusive, so the size is 1000 x 500.
  auto* r = s.Add(new Vis2Rect(Rect(0, 0, 999, 499), -1, -1));
  ASSERT_EQ(r->Size(), Size(1000, 500));
  // Drawing coordinates, y up: from the top-left corner down the left edge, along the bottom, up
  // the right edge and back to the top middle.
  const Point expected[] = {{0, 500}, {0, 250}, {0, 0}, {500, 0}, {1000, 0}, {1000, 250}, {1000, 500}, {500, 500}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r->Cpt(i), expected[i]) << i;
  // An index past the eight points gives (-3, -3).
  EXPECT_EQ(r->Cpt(8), Point(-3, -3));
  // Opposite control points share a cursor: 0 and 4, 1 and 5, 2 and 6, 3 and 7.
  const int cursors[] = {32642, 32644, 32643, 32645, 32642, 32644, 32643, 32645};
  r->Select(1);
  for (int i = 0; i < 8; ++i) {
    MouseStatus mouse;
    // OnMouse takes device points, so each drawing point goes through the root's map first.
    mouse.point = s.root.Map()->ToDevice(expected[i]);
    const MouseAction a = r->OnMouse(mouse);
    EXPECT_EQ(a.kind, MouseAction::kControlPoint) << i;
    EXPECT_EQ(a.index, i);
    EXPECT_EQ(a.cursor, cursors[i]);
  }
  // Inside without being selected.
  r->Select(0);
  // Device (10, 990) is drawing (10, 10), inside; device (10, 400) is drawing (10, 600), above the
  // height of 500.
  EXPECT_EQ(r->IsIn(Point(10, 990)), 1);
  EXPECT_EQ(r->IsIn(Point(10, 400)), 0);
}

TEST(Vis2Rect, ResizingByTheRightMiddlePointKeepsTheOtherEdges) {
  Stage s;
  auto* r = s.Add(new Vis2Rect(Rect(100, 100, 399, 299), -1, -1));
  ASSERT_EQ(r->Size(), Size(300, 200));
  // Point 5 is the right middle; the drag rectangle is in device units, drawing (100, 100)-(400,
  // 300) becoming (100, 700)-(400, 900).
  r->StartDrag(5);
  ASSERT_TRUE(r->DragRect());
  EXPECT_EQ(*r->DragRect(), Rect(100, 700, 400, 900));
  // For the right middle point only x is taken; the mouse's y of 750 leaves the top and bottom at
  // 700 and 900.
  r->Drag(5, Point(650, 750));
  EXPECT_EQ(*r->DragRect(), Rect(100, 700, 650, 900));
  r->EndDrag(5);
  EXPECT_FALSE(r->DragRect());
  EXPECT_EQ(r->Origin(), Point(100, 100));
  // Width: right - left + 1; height: upper edge - lower edge.
  EXPECT_EQ(r->Size(), Size(551, 200));
  // The drag outline was drawn and erased by inversion: the window is as before.
  EXPECT_EQ(plottest::Canvas(1000, 1000), s.window.image);
}

TEST(Vis2Rect, MovingKeepsTheSizeAndFollowsTheMouse) {
  Stage s;
  auto* r = s.Add(new Vis2Rect(Rect(100, 100, 399, 299), -1, -1));
  // The move offset is drawing (450, 550) - (150, 150) = (300, 400), which in device units shifts
  // the outline by (300, -400): (100, 700)-(400, 900) to (400, 300)-(700, 500).
  r->StartDrag(Point(150, 850));  // drawing (150, 150)
  r->DragTo(Point(450, 450));     // drawing (450, 550)
  EXPECT_EQ(*r->DragRect(), Rect(400, 300, 700, 500));
  r->EndDrag();
  // The origin moves by the same offset, (100, 100) to (400, 500).
  EXPECT_EQ(r->Origin(), Point(400, 500));
  EXPECT_EQ(r->Size(), Size(300, 200));
}

TEST(Vis2Rect, DrawsFillFrameOrSymbol) {
  Stage s;
  const int fill = s.page->RegisterColor("Fill", 0x00FFFF, 0x00FFFF);
  const int line = s.page->RegisterPen("Line", 0, 2, 0, 0, nullptr);
  s.Add(new Vis2Rect(Rect(100, 100, 199, 199), line, fill));
  // An ellipse frame with no fill colour, so it adds no FillRect call.
  s.Add(new Vis2Rect(Rect(300, 100, 399, 199), line, -1, Vis2Rect::kEllipse));
  const int symbol = s.page->RegisterSymbol("Dot", Size(50, 50), DrawSymbol::kSquare, "", 1, 0, 0, 0xFF, 0xFF, 0,
                                            "Arial", 80, 0, 0, nullptr, nullptr, 0);
  s.Add(new Vis2Rect(Rect(500, 100, 599, 199), line, fill, Vis2Rect::kRectangle, symbol));
  auto dc = plottest::Screen(1000, 1000);
  s.root.Draw(dc.get());
  // The filled rectangle: logical (100, 900)-(200, 800), one more each way.
  const auto fills = CallsOf(*dc, Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(std::vector<std::int32_t>(fills[0].args.begin(), fills[0].args.begin() + 4),
            (std::vector<std::int32_t>{100, 900, 201, 801}));
  EXPECT_EQ(CallsOf(*dc, Op::Arc).size(), 2u);
  // The symbol at the centre (550, 850), not the shape.
  const auto polygons = CallsOf(*dc, Op::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  // The first coordinate of the square is the left side, 550 minus half the symbol width of 50.
  EXPECT_EQ(polygons[0].args[0], 525);
}

TEST(Vis2TRect, WithoutBoxModeTheEditorOpensButNoMarksAreShown) {
  QWidget host;
  Stage s(&host);
  const int font = s.page->RegisterFont("Body", "Arial", 100, 0, 0, 0, 0, 0, 0);
  auto* t = s.Add(new Vis2TRect(Rect(100, 100, 599, 199), "Old", -1, -1));
  t->SetFont(font);
  t->SetStyle(0, 1);
  // Without box mode, selecting answers 1 and opens the editor but leaves Selected at 0.
  EXPECT_EQ(t->Select(1), 1);
  EXPECT_EQ(t->Selected(), 0);
  ASSERT_NE(t->Editor(), nullptr);
  auto* edit = qobject_cast<QLineEdit*>(t->Editor()->Widget());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->objectName(), "id3000");
  EXPECT_EQ(edit->text(), "Old");
  // Style 0 gives a single-line editor, and alignment 1 centres it.
  EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
  // The device rectangle (100, 800)-(600, 900) less a border of 3 points
  // (42 units).
  EXPECT_EQ(edit->geometry(), QRect(142, 842, 416, 16));
  // Text typed into the editor reaches GetText at once, and closing the editor on deselection
  // keeps it.
  edit->setText("New");
  EXPECT_EQ(t->GetText(), "New");
  t->Select(0);
  EXPECT_EQ(t->Editor(), nullptr);
  EXPECT_EQ(t->GetText(), "New");

  // In box mode selection is marked and the editor still opens.
  t->SetStatus(Vis2::kBoxMode, 1);
  t->Select(1);
  EXPECT_EQ(t->Selected(), 1);
  // Text set while the editor is open is formatted first and shown in the editor.
  t->SetText("%1 of %2!d!", "Page", 3);
  EXPECT_EQ(qobject_cast<QLineEdit*>(t->Editor()->Widget())->text(), "Page of 3");
  t->Select(0);
  EXPECT_EQ(t->GetText(), "Page of 3");
}

TEST(Vis2TRect, EditorKeepsItsTextWhenItLosesTheFocus) {
  QWidget host;
  Stage s(&host);
  auto* t = s.Add(new Vis2TRect(Rect(100, 100, 599, 399), "a", -1, -1));
  t->Select(1);
  // With the default style the editor is multi-line.
  auto* edit = qobject_cast<QPlainTextEdit*>(t->Editor()->Widget());
  ASSERT_NE(edit, nullptr);
  edit->setPlainText("two\nlines");
  // Losing the focus must not drop the typed text; its newline is stored as carriage return and
  // line feed.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(edit, &out);
  t->Select(0);
  EXPECT_EQ(t->GetText(), "two\r\nlines");
  // Without a widget no editor opens.
  Stage bare;
  auto* u = bare.Add(new Vis2TRect(Rect(0, 0, 10, 10), "b", -1, -1));
  u->Select(1);
  EXPECT_EQ(u->Editor(), nullptr);
}

TEST(Vis2TRect, TextIsDrawnInsideTheBorder) {
  Stage s;
  const int font = s.page->RegisterFont("Body", "Arial", 100, 0, 0, 0, 0, 0, 0);
  auto* t = s.Add(new Vis2TRect(Rect(100, 100, 599, 299), "Text", -1, -1));
  t->SetFont(font);
  t->SetStyle(1, 5);
  t->SetBorder(Size(6, 3));
  auto dc = plottest::Screen(1000, 1000);
  s.root.Draw(dc.get());
  const auto texts = CallsOf(*dc, Op::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  // (100, 700)-(600, 900) less 83 x 42 units; format 5 + word break.
  EXPECT_EQ(texts[0].args[0], 183);
  EXPECT_EQ(texts[0].args[2], 517);
  EXPECT_EQ(texts[0].args[3], 858);
  EXPECT_EQ(texts[0].args[4], 5 + 16);
}

TEST(Vis2TRect, ArchiveLayout) {
  // The inclusive corners give a size of 10 x 20, which is what the archive holds.
  Vis2TRect t(Rect(0, 0, 9, 19), "Hi", 2, 3);
  t.SetFont(4);
  t.SetStyle(0, 2);
  plottest::Bytes expected;
  // Origin (0, 0) and a zero, the size, pen 2, colour 3, the text, font 4, then four more
  // integers.
  expected.I32(0).I32(0).I32(0).I32(10).I32(20).I32(2).I32(3).Str("Hi").I32(4).I32(3).I32(3).I32(2).I32(0);
  EXPECT_EQ(plottest::Store(t), expected.b);
  Vis2TRect back;
  plottest::Load(back, expected.b);
  EXPECT_EQ(back.GetText(), "Hi");
  EXPECT_EQ(back.GetFont(), 4);
  EXPECT_EQ(back.Size(), Size(10, 20));
}

TEST(Vis2DataField, ValueBelowCaption) {
  Vis2DataField field(Rect(0, 0, 2000, 1000), "42", "Age", 0, 1, 2);
  // The value and caption sit 40 units inside the field: width 2000 - 80 + 1 = 1921; the value
  // takes the lower part, y 40 to 500, the caption the upper, y 540 to 960.
  EXPECT_EQ(field.Value().Origin(), Point(40, 40));
  EXPECT_EQ(field.Value().Size(), Size(1921, 461));  // (40, 40) to (1960, 500)
  EXPECT_EQ(field.Caption().Origin(), Point(40, 540));
  EXPECT_EQ(field.Caption().Size(), Size(1921, 421));  // (40, 540) to (1960, 960)
  EXPECT_EQ(field.Value().GetParent(), &field);
  int multiLine = -1, alignment = -1;
  field.GetStyle(multiLine, alignment);
  EXPECT_EQ(multiLine, 0);
  // A field's text is single-line with alignment 5 unless set otherwise.
  EXPECT_EQ(alignment, 5);
  // The last constructor argument is the value's colour and the one before it the caption's.
  EXPECT_EQ(field.Value().GetColor(), 2);
  EXPECT_EQ(field.Caption().GetColor(), 1);
  EXPECT_EQ(field.Value().GetBorder(), Size(0, 0));
}

TEST(Vis2DataField, SelectEditsTheValueUnlessInBoxMode) {
  QWidget host;
  Stage s(&host);
  auto* field = s.Add(new Vis2DataField(Rect(0, 0, 2000, 1000), "42", "Age", -1, -1, -1));
  // As with a text rectangle, selection outside box mode edits the value rather than marking the
  // field.
  field->Select(1);
  EXPECT_EQ(field->Selected(), 0);
  EXPECT_NE(field->Value().Editor(), nullptr);
  field->Select(0);
  EXPECT_EQ(field->Value().Editor(), nullptr);
  field->SetStatus(Vis2::kBoxMode, 1);
  field->Select(1);
  EXPECT_EQ(field->Selected(), 1);
  EXPECT_EQ(field->Value().Editor(), nullptr);
}

TEST(Vis2Rect, SymbolShapeSetsTheTypeOfItsSymbols) {
  Stage s;
  const int a = s.page->RegisterSymbol("A", Size(10, 10), DrawSymbol::kEllipse, "", 1, 0, 0, 0, 0, 1, "Arial", 80, 0, 0,
                                       nullptr, nullptr, 0);
  const int b = s.page->RegisterSymbol("B", Size(10, 10), DrawSymbol::kEllipse, "", 1, 0, 0, 0, 0, 1, "Arial", 80, 0, 0,
                                       nullptr, nullptr, 0);
  auto* shape = s.Add(new Vis2Rect(Rect(0, 0, 9, 9), a, b, Vis2Rect::kSymbolShape));
  auto* plain = s.Add(new Vis2Rect(Rect(0, 0, 9, 9), a, b, Vis2Rect::kRectangle));
  // A plain rectangle leaves its registered symbols unchanged.
  plain->SetSymbolType(DrawSymbol::kSquare);
  EXPECT_EQ(s.page->Symbol(a)->GetType(), DrawSymbol::kEllipse);
  // A type of 16 is ignored.
  shape->SetSymbolType(static_cast<DrawSymbol::SYMBOL>(16));
  EXPECT_EQ(s.page->Symbol(a)->GetType(), DrawSymbol::kEllipse);
  // A symbol-shape rectangle gives the new type to both symbols it holds, the one at its pen index
  // and the one at its colour index.
  shape->SetSymbolType(DrawSymbol::kDiamond);
  EXPECT_EQ(s.page->Symbol(a)->GetType(), DrawSymbol::kDiamond);
  EXPECT_EQ(s.page->Symbol(b)->GetType(), DrawSymbol::kDiamond);
  // Registrations through a rectangle keep the answers.
  EXPECT_EQ(plain->RegisterColor("C", 1, 1), 0);
  EXPECT_EQ(plain->GetColor(), 0);
  EXPECT_EQ(plain->RegisterPen("P", 0, 1, 1, 1, nullptr), 0);
  EXPECT_EQ(plain->GetPen(), 0);
}

TEST(Vis2DataField, CaptionGetsTheStandardFieldLabelFont) {
  Stage s;
  auto* field = s.Add(new Vis2DataField(Rect(0, 0, 2000, 1000), "42", "Age", -1, -1, -1));
  auto dc = plottest::Screen(1000, 1000);
  s.root.Draw(dc.get());
  // Drawing registers the label and value fonts by these names, at 80 and 100 in tenths of a
  // point; no font takes the caption's name.
  EXPECT_EQ(s.page->GetFontIndex("Standard Field Caption"), -1);
  const int label = s.page->GetFontIndex("Standard Field Label");
  const int value = s.page->GetFontIndex("Standard Field Value");
  ASSERT_GE(label, 0);
  EXPECT_EQ(field->GetLabelFont(), label);
  EXPECT_EQ(field->GetFont(), value);
  EXPECT_EQ(s.page->Font(label)->PtSize10(), 80);
  EXPECT_EQ(s.page->Font(value)->PtSize10(), 100);
  // Both setters format their inserts before storing the result.
  field->SetText("%1!d! years", 7);
  field->SetLabel("Age of %1", "unit");
  EXPECT_EQ(field->GetText(), "7 years");
  EXPECT_EQ(field->GetLabel(), "Age of unit");
  // Archive: the rectangle, then caption and value.
  Vis2DataField back;
  // The archive round trip keeps the formatted label and value.
  plottest::Load(back, plottest::Store(*field));
  EXPECT_EQ(back.GetLabel(), "Age of unit");
  EXPECT_EQ(back.GetText(), "7 years");
}

TEST(Vis2Text, PointTextRotatesRectangleTextDoesNot) {
  // Width 0 is text placed at a point; Rect(100, 100, 100, 199) is one unit wide because both
  // edges count.
  for (const int width : {0, 1}) {
    Stage s;
    const int font = s.page->RegisterFont("Body", "Arial", 100, 0, 0, 0, 0, 0, 0);
    auto* text = width ? s.Add(new Vis2Text("Up", Rect(100, 100, 100, 199), font, 0, 900))
                       : s.Add(new Vis2Text("Up", Point(100, 100), font, 0, 900));
    ASSERT_EQ(text->Size().cx, width);
    auto dc = plottest::Screen(1000, 1000);
    s.root.Draw(dc.get());
    const auto fonts = CallsOf(*dc, Op::SelectFont);
    ASSERT_GE(fonts.size(), 2u);
    // Only text at a point is drawn with the escapement of 900; text in a rectangle gets 0.
    EXPECT_EQ(fonts[1].args[2], width ? 0 : 900) << width;
  }
}

TEST(Vis2Text, BackgroundFrameAndLine) {
  Stage s;
  const int fill = s.page->RegisterColor("Fill", 0x00FFFF, 0x00FFFF);
  const int line = s.page->RegisterPen("Line", 0, 2, 0, 0, nullptr);
  // Empty text with a frame pen, a fill and a line drawn half way up the rectangle.
  s.Add(new Vis2Text("", Rect(100, 100, 299, 199), -1, 0, 0, line, fill, {line, 0.5f}));
  auto dc = plottest::Screen(1000, 1000);
  s.root.Draw(dc.get());
  EXPECT_EQ(CallsOf(*dc, Op::FillRect).size(), 1u);
  // The line through the middle of (100, 801)-(299, 900): y = 801 + 49.
  const std::vector<plottest::Step> steps = plottest::Steps(*dc);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), (plottest::Step{true, 299, 850}));
}

TEST(Vis2Text, CopyAndArchive) {
  Vis2Text text("Total", Rect(10, 20, 1009, 219), 3, 5, 0, 1, 2, {4, 0.25f});
  text.Origin(Point(7, 7));
  // A copy keeps the text, font and line but not the origin, which returns to (0, 0).
  const Vis2Text copy(text);
  EXPECT_EQ(copy.Origin(), Point(0, 0));
  EXPECT_EQ(copy.GetText(), "Total");
  EXPECT_EQ(copy.FontIndex(), 3);
  EXPECT_EQ(copy.GetLine(), (Vis2Text::Line{4, 0.25f}));
  plottest::Bytes expected;
  // Origin (7, 7) set after construction, a zero, the text, 5, the size 1000 x 200 from the
  // inclusive corners, font 3, then 2, 1 and 0.
  expected.I32(7).I32(7).I32(0).Str("Total").I32(5).I32(1000).I32(200).I32(3).I32(2).I32(1).I32(0);
  EXPECT_EQ(plottest::Store(text), expected.b);
  // %2 goes first; !5.1f! pads 2.5 to five characters, so "x", a space and "  2.5".
  text.SetText("%2 %1!5.1f!", 2.5, "x");
  EXPECT_EQ(text.GetText(), "x   2.5");
}

TEST(PlotUtil, MessageInserts) {
  EXPECT_EQ(FormatMessage("%1 and %2", "a", "b"), "a and b");
  EXPECT_EQ(FormatMessage("%2 before %1", "a", "b"), "b before a");
  EXPECT_EQ(FormatMessage("%1!d! items, %2!.2f!", 12, 3.14159), "12 items, 3.14");
  // %% gives a single percent sign and %0 ends the output there.
  EXPECT_EQ(FormatMessage("100%% sure%0 never shown"), "100% sure");
  // %n becomes carriage return and line feed, %t a tab, and %! a plain exclamation mark.
  EXPECT_EQ(FormatMessage("a%nb%tc%!"), "a\r\nb\tc!");
  EXPECT_EQ(FormatMessage("%3", 1L, 2L, "third"), "third");
  // An insert can be used more than once, with or without a format.
  EXPECT_EQ(FormatMessage("%1!s! %1", "same"), "same same");
}

}  // namespace
