/*
 * Tests the named tool tables for fonts, colours, pens and symbols. A name is registered once and
 * is then reached by index or by name. Opening a table on a drawing context with a scale passes
 * the context to its tools and chooses screen or printer colours. The tests also cover copying,
 * archiving with class records and back-references, and editing through a static hook that works
 * on a copy and reopens the table. Drawing goes to recording contexts whose calls CallsOf picks
 * out.
 */
#include <gtest/gtest.h>

#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/DrawSymbolTable.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using plottest::CallsOf;
using plottest::Op;

TEST(DrawToolTable, TheFirstRegistrationOfANameDecides) {
  DrawFontTable fonts;
  EXPECT_EQ(fonts.RegisterFont("Axis Font", "Arial", 100, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(fonts.RegisterFont("Title", "Arial", 160, 1, 0, 0, 0, 0, 0), 1);
  // A second registration of "Axis Font" returns the first index and changes neither its face nor
  // its size.
  EXPECT_EQ(fonts.RegisterFont("Axis Font", "Courier New", 200, 1, 0, 0, 0, 0xFF, 0xFF), 0);
  EXPECT_EQ(fonts.Size(), 2);
  EXPECT_EQ(fonts.Font(0)->PtSize10(), 100);
  EXPECT_EQ(fonts.Font(0)->FontName(), "Arial");
  // Letter case counts.
  EXPECT_EQ(fonts.RegisterFont("axis font", "Arial", 100, 0, 0, 0, 0, 0, 0), 2);
  EXPECT_EQ(fonts.GetIndex("AXIS FONT"), -1);
  EXPECT_EQ(fonts("Title"), fonts.Font(1));
  // Index 7 and index Size() are both past the end, and, like -1, they give null.
  EXPECT_EQ(fonts(7), nullptr);
  EXPECT_EQ(fonts.Get(fonts.Size()), nullptr);
  EXPECT_EQ(fonts.Get(-1), nullptr);

  DrawColorTable colors;
  colors.RegisterColor("Red", 0x0000FF, 0x000080);
  // For colours, operator[] gives the current colour value, and 0 for an index out of range. An
  // unopened table gives the screen colour.
  EXPECT_EQ(colors[-1], 0u);
  EXPECT_EQ(colors[0], 0x0000FFu);
  EXPECT_EQ(colors[1], 0u);
}

// The printer colours are made for paper without colour: a print in
// shades of grey takes them, a print in colour (a PDF file) keeps the
// colours of the screen.
TEST(DrawToolTable, OpeningSetsThePrinterModeFromTheContext) {
  DrawColorTable colors;
  DrawPenTable pens;
  colors.RegisterColor("Fill", 0x0000FF, 0x00FF00);
  pens.RegisterPen("Line", 0, 2, 0x0000FF, 0x00FF00, nullptr);
  auto screen = plottest::Screen();
  auto colorPrint = plottest::Printer();
  // The screen and a colour printer both keep the screen colours. Only Printer(false), a grey
  // printer, switches every tool to its printer colour.
  for (draw::DC* dc : {static_cast<draw::DC*>(screen.get()), static_cast<draw::DC*>(colorPrint.get())}) {
    colors.OpenOn(dc, 1000);
    pens.OpenOn(dc, 1000);
    EXPECT_EQ(colors[0], 0x0000FFu);
    EXPECT_EQ(pens.Pen(0)->Color(), 0x0000FFu);
  }
  auto printer = plottest::Printer(false);
  colors.OpenOn(printer.get(), 1000);
  pens.OpenOn(printer.get(), 1000);
  EXPECT_EQ(colors[0], 0x00FF00u);
  EXPECT_EQ(pens.Pen(0)->Color(), 0x00FF00u);
  colors(0)->Rect(Rect(0, 0, 1, 1));
  EXPECT_EQ(CallsOf(*printer, Op::FillRect)[0].args[5], 0x00FF00);
  // Closing takes the context away from the tools but leaves the scale as it was.
  colors.Close();
  EXPECT_FALSE(colors.IsOpen());
  EXPECT_EQ(colors(0)->GetDC(), nullptr);
  EXPECT_EQ(colors.GetScale(), 1000);
}

TEST(DrawToolTable, AToolRegisteredWhileOpenDrawsAtOnce) {
  DrawPenTable pens;
  auto screen = plottest::Screen();
  pens.OpenOn(screen.get(), 1000);
  const int i = pens.RegisterPen("Late", 0, 2, 0x0000FF, 0x00FF00, nullptr);
  DrawPen* pen = pens.Pen(i);
  EXPECT_EQ(pen->GetDC(), screen.get());
  pen->MoveTo(0, 0);
  pen->LineTo(10, 0);
  // Its printer mode was not set: it draws in its printer colour...
  EXPECT_EQ(CallsOf(*screen, Op::SelectPen)[0].args[2], 0x00FF00);
  // ...until the table is opened again.
  pens.OpenOn(screen.get(), 1000);
  pen->LineTo(20, 0);
  // Each line makes two selections, so indices 0 and 1 belong to the first line and index 2 is the
  // pen of the second line, drawn after reopening.
  const auto selections = CallsOf(*screen, Op::SelectPen);  // each line selects, then restores
  ASSERT_EQ(selections.size(), 4u);
  EXPECT_EQ(selections[2].args[2], 0x0000FF);
}

TEST(DrawToolTable, CopiesAreClosedAndCopyingItselfChangesNothing) {
  DrawColorTable source, target;
  source.RegisterColor("A", 1, 2);
  source.RegisterColor("B", 3, 4);
  target.RegisterColor("Old", 9, 9);
  auto screen = plottest::Screen();
  target.OpenOn(screen.get(), 1500);
  // CopyFrom replaces the whole contents, so "Old" is gone. It makes new tool objects that start
  // closed, while the table keeps its own context and its scale of 1500.
  target.CopyFrom(&source);
  ASSERT_EQ(target.Size(), 2);
  EXPECT_EQ(target(1)->Name(), "B");
  EXPECT_NE(target(1), source(1));
  EXPECT_EQ(target(0)->GetDC(), nullptr);
  EXPECT_EQ(target.GetDC(), screen.get());
  EXPECT_EQ(target.GetScale(), 1500);
  DrawColor* first = target(0);
  // Copying the table onto itself keeps the same tool objects.
  target.CopyFrom(&target);
  EXPECT_EQ(target(0), first);
  const DrawColorTable copy(source);
  EXPECT_EQ(copy.Size(), 2);
  EXPECT_EQ(copy(0)->ScrColor(), 1u);
}

TEST(DrawToolTable, ArchiveLayoutWithClassRecordsAndBackReferences) {
  DrawColorTable colors;
  colors.RegisterColor("A", 0x0000FF, 0x000080);
  colors.RegisterColor("B", 0x00FF00, 0x008000);
  serial::Archive out;
  colors.Serialize(out);
  plottest::Bytes expected;
  // The expected bytes are a 32-bit count, a new-class record naming DrawColor before the first
  // object, and then its name, screen colour, printer colour and a 32-bit 0.
  expected.I32(2).NewClass("DrawColor").Str("A").I32(0xFF).I32(0x80).I32(0);
  // The second object refers back to the class record written before, using a two-byte reference
  // in place of the name.
  expected.U16(0x8001).Str("B").I32(0xFF00).I32(0x8000).I32(0);
  EXPECT_EQ(out.Bytes(), expected.b);

  DrawColorTable back;
  back.RegisterColor("Gone", 5, 5);
  // Loading replaces the table's contents, so the registered "Gone" does not survive.
  plottest::Load(back, expected.b);
  ASSERT_EQ(back.Size(), 2);
  EXPECT_EQ(back(1)->Name(), "B");
  EXPECT_EQ(back(1)->PrnColor(), 0x8000u);
}

TEST(DrawToolTable, ReadingKeepsTheFirstToolOfAName) {
  plottest::Bytes bytes;
  bytes.I32(2).NewClass("DrawColor").Str("Same").I32(1).I32(1).I32(0);
  bytes.U16(0x8001).Str("Same").I32(2).I32(2).I32(0);
  DrawColorTable colors;
  // The reader registers the tools by name, so the second "Same" is dropped and the colour 1 of
  // the first remains.
  plottest::Load(colors, bytes.b);
  ASSERT_EQ(colors.Size(), 1);
  EXPECT_EQ(colors[0], 1u);
}

TEST(DrawToolTable, ARecordOfAnotherKindIsRefused) {
  plottest::Bytes bytes;
  bytes.I32(1).NewClass("DrawColor").Str("Red").I32(1).I32(1).I32(0);
  DrawFontTable fonts;
  serial::Archive ar(bytes.b);
  try {
    // The font table refuses a DrawColor record with kBadClass.
    fonts.Serialize(ar);
    ADD_FAILURE() << "no error";
  } catch (const serial::ArchiveException& e) {
    EXPECT_EQ(e.cause(), serial::ArchiveException::Cause::kBadClass);
  }
  // A count larger than the bytes can hold is refused before anything is made.
  plottest::Bytes huge;
  // A count of 100000 with no bytes after it has to throw.
  huge.I32(100000);
  serial::Archive ar2(huge.b);
  EXPECT_THROW(fonts.Serialize(ar2), serial::ArchiveException);
}

// This counts how many times SmallerFonts runs, so the test can see that the hook ran only once.
int g_fontDialogRuns = 0;
// The hook receives a closed copy of the table, with no context. Its change is kept because it
// returns 1.
int SmallerFonts(DrawFontTable& copy) {
  ++g_fontDialogRuns;
  EXPECT_EQ(copy.GetDC(), nullptr);
  copy.Font(0)->ScrColor(0x0000FF);
  return 1;
}
// It returns 0, so the change it makes to the copy never reaches the table.
int CancelFonts(DrawFontTable& copy) {
  copy.Font(0)->ScrColor(0x00FF00);
  return 0;
}

TEST(DrawToolTable, FontEditorWorksOnACopyAndReopensTheTable) {
  DrawFontTable fonts;
  fonts.RegisterFont("Axis Font", "Arial", 100, 0, 0, 0, 0, 0, 0);
  DrawFontTable::SetDialog(nullptr);  // the library installed its own editor when it was loaded
  // With no hook installed, Edit returns 0 without doing anything.
  EXPECT_EQ(fonts.Edit(), 0);  // no editor installed
  auto screen = plottest::Screen();
  fonts.OpenOn(screen.get(), 1200);
  DrawFontTable::SetDialog(&CancelFonts);
  EXPECT_EQ(fonts.Edit(), 0);
  EXPECT_EQ(fonts.Font(0)->ScrColor(), 0u);
  DrawFontTable::SetDialog(&SmallerFonts);
  EXPECT_EQ(fonts.Edit(), 1);
  DrawFontTable::SetDialog(nullptr);
  EXPECT_EQ(g_fontDialogRuns, 1);
  EXPECT_EQ(fonts.Font(0)->ScrColor(), 0x0000FFu);
  // After an accepted edit the table, and each of its fonts, is open again on the same screen
  // context at scale 1200.
  EXPECT_EQ(fonts.GetDC(), screen.get());
  EXPECT_EQ(fonts.Font(0)->GetDC(), screen.get());
  EXPECT_EQ(fonts.Font(0)->GetScale(), 1200);
}

// This hook recolours the table it is given directly and accepts.
int Recolour(DrawColorTable& table) {
  table(0)->ScrColor(0x123456);
  return 1;
}
// This hook edits a copy of its own and writes it back with CopyFrom, which leaves the tools
// closed. The check after Edit shows they are opened again on the table's context.
int WidenPens(DrawPenTable& table) {
  DrawPenTable copy(table);
  copy.Pen(0)->Width(10);
  table.CopyFrom(&copy);
  return 1;
}

TEST(DrawToolTable, ColourAndPenEditors) {
  DrawColorTable colors;
  colors.RegisterColor("Fill", 0, 0);
  DrawColorTable::SetDialog(&Recolour);
  EXPECT_EQ(colors.Edit(), 1);
  DrawColorTable::SetDialog(nullptr);
  EXPECT_EQ(colors(0)->ScrColor(), 0x123456u);

  DrawPenTable pens;
  pens.RegisterPen("Line", 0, 2, 0, 0, nullptr);
  auto screen = plottest::Screen();
  pens.OpenOn(screen.get(), 1000);
  DrawPenTable::SetDialog(&WidenPens);
  EXPECT_EQ(pens.Edit(), 1);
  DrawPenTable::SetDialog(nullptr);
  // The edited pens are open again on the table's context.
  EXPECT_EQ(pens.Pen(0)->Width(), 10);
  EXPECT_EQ(pens.Pen(0)->GetDC(), screen.get());
  // Without a hook set in this test, the symbol table's Edit returns 0.
  EXPECT_EQ(DrawSymbolTable().Edit(), 0);
}

}  // namespace
