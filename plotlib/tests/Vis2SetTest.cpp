/*
 * Tests of the container elements: a set's slots and ownership, hit testing among overlapping
 * children, passing status and control points through the children, tool lookup in the nearest
 * tools scope, the root's mapping for the screen and for banded printing, clearing a selection,
 * the drawing pass, the clipping stack, and archive layout and round trips. Each test builds a
 * small tree under a set or a root and drives it through its public calls. Results are checked
 * against a recording device context or against byte builders from the test support helpers. Probe
 * and Clipper are local elements that record what happens to them.
 */
#include "plotlib/Vis2Set.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sys/TempFiles.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Selection.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/tests/PlotTestSupport.h"

namespace {

using draw::Point;
using draw::Rect;
using draw::Size;
using plottest::CallsOf;
using plottest::Op;

// An element of a given height that counts what happens to it.
class Probe : public Vis2 {
 public:
  // When deaths is given, the destructor increments it, so a test can count how many probes a set
  // deleted; the counter must outlive the probe.
  explicit Probe(int height = 100, int* deaths = nullptr) : m_height(height), m_deaths(deaths) {}
  ~Probe() override {
    if (m_deaths) ++*m_deaths;
  }
  // The width is fixed at 200, so probes differ only in height, which the banded printing tests
  // use to decide how many children fit a page.
  draw::Size Size() override { return draw::Size(200, m_height); }
  void OnDraw() override { ++draws; }
  void OnPrint(draw::DC*, ui::PrintInfo*) override { ++prints; }
  void OnPrintGraph(draw::DC*, ui::PrintInfo*) override { ++graphPrints; }
  // The counters are public so that tests read them directly after a draw or print call.
  int draws = 0, prints = 0, graphPrints = 0;

 private:
  int m_height;
  int* m_deaths;
};

// An element that pushes two clipping regions while it is drawn and
// looks at the context's clipping between.
class Clipper : public Vis2 {
 public:
  // Two pushes then two pops: afterTwo sees a intersected with b, afterPop sees only a, and
  // afterAll finds no clip region at all (an empty optional).
  void OnDraw() override {
    const draw::Region a(Rect(0, 0, 100, 100)), b(Rect(50, 50, 200, 200));
    SetClipLog(&a);
    SetClipLog(&b);
    afterTwo = DC()->ClipRegion();
    ResetClip();
    afterPop = DC()->ClipRegion();
    ResetClip();
    afterAll = DC()->ClipRegion();
  }
  std::optional<draw::Region> afterTwo, afterPop, afterAll;
};

// Del by index hands the element back but keeps its slot, so the count stays 3 and slot 0 reads
// null; a null Add still takes an index. An out-of-range Del returns null, while operator[] throws
// for indices past the end or negative.
TEST(Vis2Set, DelByIndexLeavesAnEmptySlot) {
  Vis2Set set;
  auto* first = new Probe;
  auto* second = new Probe;
  EXPECT_EQ(set.Add(first), 0);
  EXPECT_EQ(set.Add(nullptr), 1);
  EXPECT_EQ(set.Add(second), 2);
  EXPECT_EQ(second->GetParent(), &set);
  // The set no longer owns first, so the unique_ptr deletes it when the test ends.
  std::unique_ptr<Vis2> taken(set.Del(0));
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(set.GetCount(), 3);
  EXPECT_EQ(set[0], nullptr);
  EXPECT_EQ(set.Del(3), nullptr);
  EXPECT_THROW(set[3], std::invalid_argument);
  EXPECT_THROW(set[-1], std::invalid_argument);
  set.OnDraw();
  EXPECT_EQ(second->draws, 1);
  // Empty slots are skipped, so the size is that of the one remaining 200 x 100 probe.
  EXPECT_EQ(set.Size(), Size(200, 100));
}

// Del by pointer deletes the element once even though two slots hold it, and empties both; the
// middle probe dies only with the set, so deaths reaches 2 after the scope closes.
TEST(Vis2Set, DelOfAnElementHeldTwiceEmptiesBothSlots) {
  int deaths = 0;
  {
    Vis2Set set;
    auto* e = new Probe(100, &deaths);
    set.Add(e);
    set.Add(new Probe(100, &deaths));
    set.Add(e);
    set.Del(e);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(set[0], nullptr);
    EXPECT_EQ(set[2], nullptr);
    EXPECT_EQ(set.GetCount(), 3);
    // The outsider lives on the stack; Del must neither delete it nor change the slots.
    Probe outsider;
    set.Del(&outsider);  // not in the set: ignored
  }
  EXPECT_EQ(deaths, 2);
}

// Where the two rectangles overlap, the one added later answers mouse and selection queries.
// MapOneToOne over 1000 units flips y, so device (200, 800) is drawing (200, 200).
TEST(Vis2Set, TheLaterOfOverlappingChildrenAnswers) {
  Vis2Main root;
  plottest::MapOneToOne(root, 1000);
  auto* below = new Vis2Rect(Rect(0, 0, 500, 500), -1, -1);
  auto* above = new Vis2Rect(Rect(100, 100, 600, 600), -1, -1);
  root.Add(below);
  root.Add(above);
  MouseStatus mouse;
  mouse.point = Point(200, 800);  // drawing (200, 200): inside both
  EXPECT_EQ(root.OnMouse(mouse).target, above);
  EXPECT_EQ(root.GetSelectableAt(mouse.point), above);
  // Device (50, 950) is drawing (50, 50): inside the lower rectangle only.
  mouse.point = Point(50, 950);
  EXPECT_EQ(root.OnMouse(mouse).target, below);
  // Device (900, 100) is drawing (900, 900): outside both, so there is no target and the index is
  // -1.
  mouse.point = Point(900, 100);
  const MouseAction none = root.OnMouse(mouse);
  EXPECT_EQ(none.target, nullptr);
  EXPECT_EQ(none.index, -1);
  Vis2Selection selection;
  root.SelectAt(Point(200, 800), &selection);
  ASSERT_EQ(selection.GetSize(), 1);
  EXPECT_EQ(selection[0], above);
}

// kSelected stays with the set. Once the set is in box mode, status changes reach the children,
// including the box-mode change itself, so the child ends with kBoxMode | 8 and without kSelected.
TEST(Vis2Set, StatusGoesToTheChildrenOnlyInBoxMode) {
  Vis2Set set;
  auto* child = new Probe;
  set.Add(child);
  set.SetStatus(Vis2::kSelected, 1);
  EXPECT_EQ(child->Status(), 0u);
  set.SetStatus(Vis2::kBoxMode, 1);  // passed on: the set is in box mode after the change
  set.SetStatus(8, 1);
  EXPECT_EQ(child->Status(), Vis2::kBoxMode | 8u);
  EXPECT_EQ(set.IsClass(1), 1);
  EXPECT_EQ(set.IsClass(4), 0);
}

// The control points of the children are counted one after another: 16 in all, and index 8 already
// lands on the second rectangle at (1000, 100). An index past the count gives (INT_MIN, INT_MIN).
TEST(Vis2Set, ControlPointsAreCountedThroughTheChildren) {
  Vis2Set set;
  set.Add(new Vis2Rect(Rect(0, 0, 99, 99), -1, -1));
  set.Add(new Probe);
  set.Add(new Vis2Rect(Rect(1000, 0, 1099, 99), -1, -1));
  EXPECT_EQ(set.nCpt(), 16u);
  EXPECT_EQ(set.Cpt(8), Point(1000, 100));
  EXPECT_EQ(set.Cpt(16), Point(INT_MIN, INT_MIN));
}

// The text registers into and looks up in page, its nearest Vis2Tools, so a colour registered on
// the root cannot be seen from below page. The mapping, which page does not hold, is still found
// on the root. Each table's indices start at 0.
TEST(Vis2Tools, ToolsAreFoundInTheNearestScopeOnly) {
  Vis2Main root;
  auto* page = new Vis2Tools;
  root.Add(page);
  auto* text = new Vis2Text("x", Point(0, 0), 0);
  page->Add(text);
  root.RegisterColor("Root Only", 1, 1);
  EXPECT_EQ(text->RegisterColor("Page Colour", 2, 2), 0);
  EXPECT_EQ(text->GetColorIndex("Page Colour"), 0);
  EXPECT_EQ(text->GetColorIndex("Root Only"), -1);
  EXPECT_EQ(text->Colors(), page->Colors());
  EXPECT_EQ(text->Map(), root.Map());
  EXPECT_EQ(page->Color("Page Colour"), page->Color(0));
  EXPECT_EQ(page->Color("Missing"), nullptr);
  EXPECT_EQ(text->RegisterSymbol("Dot", Size(10, 10), DrawSymbol::kEllipse, "", 1, 0, 0, 0, 0, 1, "Arial", 80, 0, 0,
                                 nullptr, nullptr, 0),
            0);
  EXPECT_EQ(page->Symbol(0)->Name(), "Dot");
  EXPECT_EQ(text->GetSymbolIndex("Dot"), 0);
}

// On a screen the world covers the whole 200 x 5000 drawing. With a printer, a PrintInfo and a
// band, only the current page's slice is mapped, so the world height changes.
TEST(Vis2Main, PrepareMappingForScreenAndForABandOfItems) {
  Vis2Main root;
  root.Add(new Probe(5000));  // 200 x 5000
  auto screen = plottest::Screen();
  root.PrepareMappingFor(screen.get(), nullptr, 0, 0);
  Point origin;
  Size size;
  root.Map()->GetWorld(origin, size);
  EXPECT_EQ(size, Size(200, 5000));
  root.Map()->GetLogical(origin, size);
  EXPECT_EQ(origin, Point(0, 480));
  EXPECT_EQ(size, Size(19, -480));

  auto printer = plottest::Printer();
  ui::PrintInfo info;
  info.m_nCurPage = 3;
  root.PrepareMappingFor(printer.get(), &info, 4000, 2);
  root.Map()->GetWorld(origin, size);
  EXPECT_EQ(size, Size(200, 5000 + 800 - 16000));
  // The printed area keeps 10 mm (236 pixels at 600 per inch) from each
  // edge of the 5100 pixels across: the 120 pixels of the drawing stand
  // centred in it, (5100 - 2 * 236 - 120) / 2 = 2254 from its left; the
  // band's top is the area's.
  root.Map()->GetLogical(origin, size);
  EXPECT_EQ(origin, Point(236 + 2254, draw::MulDiv(-10200, 600, 1000) + 236));
  EXPECT_EQ(size.cx, 120);
  // Without the band, or on a screen, the whole drawing is mapped.
  root.PrepareMappingFor(screen.get(), &info, 4000, 2);
  root.Map()->GetWorld(origin, size);
  EXPECT_EQ(size, Size(200, 5000));
}

// The page counts below assume pages numbered from 1: page 1 takes children 0 and 1, page 2 takes
// children 2 and 3, and page 3 takes child 4.
TEST(Vis2Set, BandedPrintoutPrintsAsManyChildrenAsFitAPage) {
  // A Letter page on a 600-dpi printer, 6600 pixels high less 10 mm (236
  // pixels) at the top and the bottom: 10213 thousandths of an inch;
  // (10213 - 1000) / 4000 = 2 children a page.
  Vis2Set set;
  std::vector<Probe*> children;
  for (int i = 0; i < 5; ++i) children.push_back(new Probe(4000));
  for (Probe* child : children) set.Add(child);
  auto printer = plottest::Printer();
  ui::PrintInfo info;
  info.m_nCurPage = 2;
  set.OnPrintGraph(printer.get(), &info);
  const std::vector<int> printed = {children[0]->prints, children[1]->prints, children[2]->prints,
                                    children[3]->prints, children[4]->prints};
  EXPECT_EQ(printed, (std::vector<int>{0, 0, 1, 1, 0}));
  info.m_nCurPage = 3;
  set.OnPrintGraph(printer.get(), &info);
  EXPECT_EQ(children[4]->prints, 1);

  Vis2Set empty;
  // With no children there is no height to measure a page by, and the call throws.
  EXPECT_THROW(empty.OnPrintGraph(printer.get(), &info), std::invalid_argument);
  // A first child without height prints one child a page.
  Vis2Set flat;
  auto* a = new Probe(0);
  auto* b = new Probe(0);
  flat.Add(a);
  flat.Add(b);
  info.m_nCurPage = 2;
  flat.OnPrintGraph(printer.get(), &info);
  // a->prints + 10 * b->prints equals 10 only when b printed once and a not at all: page 2 holds
  // the second child.
  EXPECT_EQ(a->prints + b->prints * 10, 10);
}

// Only print mode 3 has the graph's 1000-unit top margin taken off when counting the children on a
// page. That gives 4000, which fits twice, so the second child shares the first page. Modes 0 and
// 8 keep 5000, which fits once.
TEST(Vis2Set, BandedPrintoutTakesTheTopMarginOffSomeGraphs) {
  auto printer = plottest::Printer();
  ui::PrintInfo info;
  for (const int mode : {0, 3, 8}) {
    Vis2Set set;
    auto* graph = new Vis2Graph;
    graph->SetGraphSize(Size(1000, 5000));
    graph->SetMargins(100, 1000, 100, 100);
    graph->SetPrintMode(mode);
    set.Add(graph);
    auto* second = new Probe(10);
    set.Add(second);
    set.OnPrintGraph(printer.get(), &info);
    // 9213 / 5000 = 1; 9213 / 4000 = 2 once the top margin is taken off.
    EXPECT_EQ(second->prints, mode == 3 ? 1 : 0) << mode;
  }
}

// With duplicates refused, a repeated Add and a null Add are ignored. SetFocus moves kFocus to the
// new element and adds it to the list if it is absent. RemoveAll clears the selection and focus
// bits on every listed element and forgets the focus.
TEST(Vis2Selection, RemoveAllClearsSelectionAndFocus) {
  Vis2Set set;
  auto* a = new Probe;
  auto* b = new Probe;
  set.Add(a);
  set.Add(b);
  Vis2Selection selection;
  selection.SetNoDuplicates(1);
  selection.Add(a);
  selection.Add(a);
  selection.Add(nullptr);
  EXPECT_EQ(selection.GetSize(), 1);
  selection.Select(1);
  selection.SetFocus(a);
  EXPECT_EQ(a->Status(), Vis2::kSelected | Vis2::kFocus);
  selection.SetFocus(b);  // b joins the list
  EXPECT_EQ(a->Status(), Vis2::kSelected);
  EXPECT_EQ(selection.GetSize(), 2);
  selection.Select(1);
  selection.RemoveAll();
  EXPECT_EQ(a->Status(), 0u);
  EXPECT_EQ(b->Status(), 0u);
  EXPECT_EQ(selection.GetSize(), 0);
  EXPECT_EQ(selection.GetFocus(), nullptr);
}

// A drawing pass selects a default font, brush and pen, then opens the registered fonts at the
// zoom (3/2 gives scale 1500). Afterwards the DC's font is back to a fresh RecordingDC's, the root
// holds no DC and the font holds none either.
TEST(Vis2Main, DrawingPassSelectsDefaultsOpensToolsAtTheZoomAndCleansUp) {
  Vis2Main root;
  auto* page = new Vis2Tools;
  root.Add(page);
  // The size 120 becomes the 12 points checked below: 12 * 96 / 72 = 16 pixels, times the 1.5 zoom
  // set next, 24.
  const int font = page->RegisterFont("Body", "Arial", 120, 0, 0, 0, 0, 0, 0);
  page->Add(new Vis2Text("Hello", Rect(0, 0, 2000, 500), font));
  root.Map()->SetZoom(3, 2);
  auto dc = plottest::Screen();
  root.PrepareMappingFor(dc.get(), nullptr, 0, 0);
  root.Draw(dc.get());
  const auto fonts = CallsOf(*dc, Op::SelectFont);
  ASSERT_GE(fonts.size(), 3u);
  EXPECT_EQ(fonts[0].text, "Arial");
  EXPECT_EQ(fonts[0].args[0], 10);
  EXPECT_EQ(fonts[1].args[0], -24);  // 12 points at 96 dpi, zoom 1500
  EXPECT_EQ(CallsOf(*dc, Op::SelectBrush)[0].args[1], 0xFFFFFF);
  EXPECT_EQ(CallsOf(*dc, Op::SelectPen)[0].args[1], 1);
  EXPECT_FALSE(CallsOf(*dc, Op::TextOut).empty());
  // Afterwards: the defaults are taken back and everything is closed.
  EXPECT_EQ(dc->CurrentFont(), draw::RecordingDC().CurrentFont());
  EXPECT_EQ(root.DC(), nullptr);
  EXPECT_EQ(page->Font(font)->GetDC(), nullptr);
  EXPECT_EQ(root.Scale(), 1500);
}

// SetMapping installs the new mapping and returns the previous one with its ownership; the scale
// follows the new 2/1 zoom, which gives 2000.
TEST(Vis2Main, SetMappingHandsTheOldOneBack) {
  Vis2Main root;
  Mapping* first = root.Map();
  auto replacement = std::make_unique<Mapping>();
  replacement->SetZoom(2, 1);
  const std::unique_ptr<Mapping> old = root.SetMapping(std::move(replacement));
  EXPECT_EQ(old.get(), first);
  EXPECT_EQ(root.Scale(), 2000);
}

// Clip calls made outside a drawing pass are ignored. During the pass the pushes intersect:
// (0,0,100,100) and (50,50,200,200) give (50,50,100,100).
TEST(Vis2Main, ClippingStackIntersectsAndPops) {
  Vis2Main root;
  auto* clipper = new Clipper;
  root.Add(clipper);
  const draw::Region outside(Rect(0, 0, 5, 5));
  root.SetClipLog(&outside);  // no pass: nothing
  root.ResetClip();
  auto dc = plottest::Screen();
  root.Draw(dc.get());
  ASSERT_TRUE(clipper->afterTwo);
  EXPECT_EQ(clipper->afterTwo->GetRgnBox(), Rect(50, 50, 100, 100));
  ASSERT_TRUE(clipper->afterPop);
  EXPECT_EQ(clipper->afterPop->GetRgnBox(), Rect(0, 0, 100, 100));
  EXPECT_FALSE(clipper->afterAll);
}

// Reading the bytes back restores the zoom, the tree with parents relinked, the page origin, the
// tool tables and the null slot. Writing the copy again must reproduce the same bytes exactly.
TEST(Vis2Main, ArchiveRoundTripOfATree) {
  Vis2Main root;
  root.Map()->SetZoom(3, 2);
  auto* page = new Vis2Tools;
  root.Add(page);
  page->RegisterColor("Fill", 0xFF, 0x80);
  page->RegisterPen("Line", 1, 3, 0, 0, nullptr);
  page->RegisterFont("Body", "Arial", 120, 0, 0, 0, 0, 0, 0);
  page->Add(new Vis2Rect(Rect(10, 20, 110, 220), 0, 0));
  page->Add(nullptr);
  page->Add(new Vis2Text("Total", Rect(0, 0, 999, 199), 0, 5, 0, 0, -1));
  page->Origin(Point(7, 8));

  serial::Archive out;
  out.WriteObject(&root);
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  serial::Archive in(bytes);
  const std::unique_ptr<Vis2Main> back = in.ReadOwned<Vis2Main>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Scale(), 1500);
  ASSERT_EQ(back->GetCount(), 1);
  auto* backPage = dynamic_cast<Vis2Tools*>((*back)[0]);
  ASSERT_NE(backPage, nullptr);
  EXPECT_EQ(backPage->GetParent(), back.get());
  EXPECT_EQ(backPage->Origin(), Point(7, 8));
  EXPECT_EQ(backPage->GetPenIndex("Line"), 0);
  ASSERT_EQ(backPage->GetCount(), 3);
  EXPECT_EQ((*backPage)[1], nullptr);
  auto* text = dynamic_cast<Vis2Text*>((*backPage)[2]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Total");
  // The rectangle's corners are inclusive, so (0,0)-(999,199) gives 1000 x 200.
  EXPECT_EQ(text->Size(), Size(1000, 200));
  serial::Archive again;
  again.WriteObject(back.get());
  EXPECT_EQ(again.Bytes(), bytes);
}

// A set writes its origin (1, 2), its status 0 and its slot count 2, then a byte for each slot: 0
// for an empty slot, 1 for a present one followed by the class and its body. The child set's body
// is origin (0, 0), status 0 and count 0: the last four zeros.
TEST(Vis2Set, ArchiveLayoutOfASet) {
  Vis2Set set;
  set.Origin(Point(1, 2));
  set.Add(nullptr);
  set.Add(new Vis2Set);
  plottest::Bytes expected;
  expected.I32(1).I32(2).I32(0).I32(2).U8(0).U8(1).NewClass("Vis2Set").I32(0).I32(0).I32(0).I32(0);
  EXPECT_EQ(plottest::Store(set), expected.b);
  // Vis2Tools: the four tables (empty) come first.
  Vis2Tools tools;
  plottest::Bytes toolBytes;
  // After the four empty table counts come the base fields: the two origin values, the status and
  // the slot count, all zero.
  toolBytes.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  EXPECT_EQ(plottest::Store(tools), toolBytes.b);
  // Vis2Main: then a byte and the Mapping.
  Vis2Main main;
  const auto mainBytes = plottest::Store(main);
  // The byte after the tools part is 1 here, and the Mapping takes 64 bytes.
  ASSERT_EQ(mainBytes.size(), toolBytes.b.size() + 1 + 64);
  EXPECT_EQ(mainBytes[toolBytes.b.size()], 1);
}

// CreateMF records the drawing into the file and returns the recording. The 2000 x 1000 drawing,
// in thousandths of an inch, is 2 x 1 inches, which is 192 x 96 at 96 pixels per inch. The saved
// file must load back equal. CreatePlaceableMF writes SVG and returns 1, or 0 when the file cannot
// be created.
TEST(Vis2Main, RecordingAndSvgOfTheDrawing) {
  Vis2Main root;
  auto* page = new Vis2Tools;
  root.Add(page);
  const int fill = page->RegisterColor("Fill", 0x0000FF, 0x0000FF);
  const int line = page->RegisterPen("Line", 0, 2, 0, 0, nullptr);
  page->Add(new Vis2Rect(Rect(0, 0, 2000, 1000), line, fill));

  sys::TempFile file;
  // The temporary file is closed so that CreateMF can write to its path.
  file.Close();
  const draw::Recording recording = root.CreateMF(file.path().c_str());
  EXPECT_EQ(recording.Caps().logPixelsX, 96);
  EXPECT_EQ(recording.Caps().printable, Size(192, 96));
  ASSERT_EQ(CallsOf(recording, Op::FillRect).size(), 1u);
  std::ifstream in(file.path(), std::ios::binary);
  const std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(draw::Recording::Load(saved), recording);

  const std::string svg = sys::TempFolder() + "/drawing.svg";
  EXPECT_EQ(root.CreatePlaceableMF(svg.c_str()), 1);
  std::ifstream svgIn(svg);
  const std::string text((std::istreambuf_iterator<char>(svgIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  std::remove(svg.c_str());
  EXPECT_EQ(root.CreatePlaceableMF("/nonexistent-folder/drawing.svg"), 0);
}

}  // namespace
