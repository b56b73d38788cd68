/*
 * Checks the recording drawing context by drawing Scene twice. Once it goes straight onto a Qt
 * image. Once it goes into a RecordingDC, and the recorded calls are replayed onto a blank copy of
 * the same image. The two images must match pixel for pixel, also after the recording is saved to
 * bytes and loaded back. Further tests cover which calls are recorded and with what logical
 * arguments, whether a replay leaves the target's saved states alone, the message for each kind of
 * damaged stream, text measuring and SVG export.
 */
#include "platform/draw/RecordingDC.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/draw/Error.h"
#include "platform/draw/QtDC.h"
#include "platform/draw/SvgExport.h"
#include "platform/draw/tests/DrawTestSupport.h"

namespace draw {
namespace {

using test::Canvas;

// A drawing that uses most of what a context offers: mappings, pens with
// styles and widths, brushes, every shape, text in all its forms, clipping
// and saved states.
void Scene(DC& dc) {
  // Window 1000 by 1000 maps onto viewport 300 by -240 at origin (10, 230). Logical (0, 0) lands
  // on pixel (10, 230) and logical (1000, 1000) on (310, -10), so y runs upwards and x = 500 lands
  // on pixel 10 + 500·300/1000 = 160.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1000, 1000);
  dc.SetViewportExt(300, -240);
  dc.SetViewportOrg(10, 230);
  const Pen dash(PS_DASH, 0, RGB(200, 0, 0));
  const Pen wide(PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 20, RGB(0, 0, 160), {});
  const Pen user(PS_USERSTYLE | PS_GEOMETRIC | PS_ENDCAP_FLAT, 10, RGB(0, 120, 0), {40, 20, 10, 20});
  const Brush hatch(HS_DIAGCROSS, RGB(0, 100, 200));
  const Brush solid(RGB(250, 200, 0));
  const Font label(-60, 0, 0, 0, FW_BOLD, false, true, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const Font turned(-50, 0, 450, 450, FW_NORMAL, true, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");

  const Pen* oldPen = dc.SelectObject(&dash);
  const Brush* oldBrush = dc.SelectObject(&hatch);
  dc.Rectangle(20, 950, 300, 700);
  dc.SelectObject(&wide);
  dc.MoveTo(350, 950);
  dc.LineTo(600, 700);
  dc.LineTo(650, 900);
  dc.SelectObject(&solid);
  dc.RoundRect(680, 950, 980, 700, 80, 60);
  dc.Ellipse(20, 650, 250, 450);
  dc.SelectObject(&user);
  const Point zigzag[] = {{300, 650}, {400, 450}, {500, 650}, {600, 450}};
  dc.Polyline(zigzag, 4);
  dc.SetPolyFillMode(WINDING);
  const Point star[] = {{700, 650}, {760, 450}, {620, 580}, {800, 580}, {640, 450}};
  dc.Polygon(star, 5);
  // With NULL_PEN the two squares are filled without an outline. Both run the same way round, so
  // under the WINDING mode set above the inner square is filled too rather than left as a hole.
  dc.SelectStockObject(NULL_PEN);
  const Point squares[] = {{820, 650}, {980, 650}, {980, 450}, {820, 450}, {860, 610}, {940, 610}, {940, 490}, {860, 490}};
  const int counts[] = {4, 4};
  dc.PolyPolygon(squares, counts, 2);
  dc.SelectStockObject(BLACK_PEN);
  dc.Arc(20, 400, 200, 250, 200, 325, 20, 325);
  dc.SetArcDirection(AD_CLOCKWISE);
  dc.Pie(220, 400, 400, 250, 400, 325, 310, 400);
  dc.Chord(420, 400, 600, 250, 420, 400, 600, 250);
  dc.FillRect(Rect(620, 400, 700, 250), Brush(RGB(90, 90, 90)));
  dc.FrameRect(Rect(720, 400, 800, 250), Brush(RGB(200, 0, 200)));
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);

  // Clipping and the text settings below are made inside a saved state. RestoreDC(saved) drops
  // them, so the closing DrawText is not clipped.
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(0, 230, 700, 0);
  dc.ExcludeClipRect(100, 200, 200, 100);
  const Font* oldFont = dc.SelectObject(&label);
  dc.SetTextColor(RGB(0, 0, 128));
  dc.SetBkColor(RGB(220, 255, 220));
  dc.SetTextAlign(TA_CENTER | TA_BASELINE);
  dc.TextOut(350, 120, "Centred");
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(&turned);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(20, 200, "Turned");
  const int dx[] = {60, 60, 60, 60};
  const Rect box(400, 230, 690, 150);
  // ETO_OPAQUE fills box with the background colour and ETO_CLIPPED keeps the glyphs inside it. dx
  // places each of the four characters 60 logical units after the one before.
  dc.ExtTextOut(400, 220, ETO_CLIPPED | ETO_OPAQUE, &box, "Wide", dx);
  dc.RestoreDC(saved);
  dc.SelectObject(oldFont);
  Rect paragraph(720, 230, 990, 0);
  dc.DrawText("A paragraph of &words that wraps, with an ellipsis at its end", &paragraph,
              DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS);
}

QImage Direct(const QImage& blank) {
  QImage image = blank;
  QtDC dc(image);
  Scene(dc);
  return image;
}

TEST(Recording, ReplayMatchesDirectDrawingPixelForPixel) {
  const QImage blank = Canvas(320, 250);
  const QImage direct = Direct(blank);
  // Guards against a scene that draws nothing, which would let every later comparison pass
  // trivially.
  ASSERT_NE(direct, blank);

  QImage target = blank;
  // The recorder takes the target's capabilities, so text laid out while recording (DrawText
  // wrapping and the ellipsis) is measured as the target will draw it.
  RecordingDC recorder(QtDC::CapsOf(target));
  Scene(recorder);
  const Recording recording = recorder.TakeRecording();
  EXPECT_TRUE(recorder.GetRecording().Calls().empty());
  {
    QtDC dc(target);
    recording.Replay(dc);
  }
  EXPECT_EQ(target, direct);

  // The bytes give the same drawing back.
  const Recording loaded = Recording::Load(recording.Save());
  EXPECT_EQ(loaded, recording);
  QImage again = blank;
  {
    QtDC dc(again);
    loaded.Replay(dc);
  }
  EXPECT_EQ(again, direct);
}

TEST(Recording, RecordsCallsWithLogicalArguments) {
  RecordingDC dc;
  const Pen pen(PS_DOT, 3, RGB(1, 2, 3));
  // The mapping mode is recorded by its numeric value, 4, and keeps y running upwards, hence the
  // negative bottoms below.
  dc.SetMapMode(MM_LOENGLISH);
  // The pen is recorded as style, width and colour. RGB(1, 2, 3) packs as 1 + 2·256 + 3·65536 =
  // 197121, giving SelectPen(2, 3, 197121).
  dc.SelectObject(&pen);
  dc.MoveTo(10, -20);
  dc.LineTo(110, -20);
  dc.SetBkMode(5);  // refused: not recorded
  Rect r(0, 0, 100, -50);
  dc.DrawText("Hi", &r, DT_CALCRECT);  // a measurement: not recorded
  const Size extent = dc.GetTextExtent("Hi");
  // DT_CALCRECT keeps the top left corner and sets right and bottom from the text's extent. With y
  // running upwards the bottom is -cy.
  EXPECT_EQ(r, Rect(0, 0, extent.cx, -extent.cy));  // y runs upwards
  dc.DrawText("Hi", &r, DT_SINGLELINE);
  dc.SaveDC();
  dc.RestoreDC(-1);
  const std::string drawText = "DrawText(0, 0, " + std::to_string(extent.cx) + ", " + std::to_string(-extent.cy) + ", 32, \"Hi\")";
  EXPECT_EQ(dc.GetRecording().Lines(),
            (std::vector<std::string>{"SetMapMode(4)", "SelectPen(2, 3, 197121)", "MoveTo(10, -20)",
                                      "LineTo(110, -20)", drawText, "SaveDC()", "RestoreDC(-1)"}));
  EXPECT_EQ(dc.GetCurrentPosition(), Point(110, -20));
}

// A replayed SaveDC/RestoreDC pair never reaches states the target saved
// before the replay, and the replay leaves the target's state as it was.
TEST(Recording, ReplayKeepsTheTargetsState) {
  RecordingDC recorder;
  recorder.SaveDC();
  recorder.SetTextColor(RGB(255, 0, 0));
  recorder.RestoreDC(1);
  recorder.SetTextColor(RGB(0, 255, 0));
  recorder.RestoreDC(-1);  // refused while recording: nothing saved
  const Recording recording = recorder.TakeRecording();

  RecordingDC target;
  target.SaveDC();
  target.SaveDC();
  target.SetTextColor(RGB(0, 0, 255));
  recording.Replay(target);
  EXPECT_EQ(target.GetTextColor(), RGB(0, 0, 255));
  // The target had two states saved before the replay. The next SaveDC returning 3 shows that the
  // replayed RestoreDC(1) did not pop them and the replayed SaveDC left none behind.
  EXPECT_EQ(target.SaveDC(), 3);
}

TEST(Recording, LoadRefusesDamagedBytes) {
  RecordingDC dc;
  dc.TextOut(1, 2, "x");
  dc.LineTo(5, 5);
  const std::vector<std::uint8_t> good = dc.GetRecording().Save();
  // The last two calls take 19 bytes for TextOut with its one text byte and 18 for LineTo.
  // Subtracting both from the total gives where the first call starts.
  const std::size_t calls = good.size() - (2 + 4 + 8 + 4 + 1) - (2 + 4 + 8 + 4);  // offset of the first call
  const auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // Each damaged copy must fail with exactly its message. Byte 0 and byte 8 lie in the header,
  // calls + 2 in the first call, and good.size() - 18 is where the LineTo call starts.
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {{}, "The data is not a drawing."},
      {with(0, 'X'), "The data is not a drawing."},
      {with(8, 2), "The drawing has version 2, which this program cannot read."},
      {std::vector<std::uint8_t>(good.begin(), good.end() - 3), "The drawing is cut short."},
      {with(calls, 200), "Call 1 of the drawing is damaged."},       // no such operation
      {with(calls + 2, 3), "The drawing is cut short."},             // more arguments than bytes
      {with(good.size() - 18, 26), "Call 2 of the drawing is damaged."},  // a Rectangle of 2 arguments
  };
  for (const auto& c : cases) {
    try {
      Recording::Load(c.bytes);
      ADD_FAILURE() << "loaded: " << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Distances must match the characters one to one ("é" is one).
  Recording r;
  using Op = Recording::Op;
  // Add checks distances against characters, not bytes. "Wide" has four characters but only three
  // values follow the first nine, so it is refused. The UTF-8 text ending in a two-byte character
  // still counts four characters and takes four distances.
  EXPECT_FALSE(r.Add({Op::ExtTextOut, {0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 5, 5}, "Wide"}));
  EXPECT_TRUE(r.Add({Op::ExtTextOut, {0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 5, 5, 5}, "Wid\xC3\xA9"}));
  EXPECT_FALSE(r.Add({Op::LineTo, {1}, ""}));
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_THROW(Recording::Load(longer), Error);
  EXPECT_EQ(Recording::Load(good), dc.GetRecording());
}

// Text laid out on a recording measures as on the device it stands for.
TEST(Recording, MeasuresTextLikeTheDevice) {
  QImage image = Canvas(100, 100);
  // 11811 dots per metre is 300 dots per inch (11811 / 39.37 ≈ 300), which the recorder must
  // report as LOGPIXELSY.
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(11811);
  QtDC device(image);
  RecordingDC recorder(QtDC::CapsOf(image));
  ASSERT_EQ(recorder.GetDeviceCaps(LOGPIXELSY), 300);
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Symbol"}) {
    // A negative height asks for the character height. 10 points at 300 dpi is MulDiv(100, 300,
    // 720), that is 41.67 rounded to 42 pixels.
    const Font font(-MulDiv(100, 300, 720), 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, face);
    device.SelectObject(&font);
    recorder.SelectObject(&font);
    for (const char* text : {"Weibull", "Hazard 0.0123", "ABC abc"}) {
      EXPECT_EQ(recorder.GetTextExtent(text), device.GetTextExtent(text)) << face << " " << text;
      Rect a(0, 0, 200, 0), b = a;
      EXPECT_EQ(recorder.DrawText(text, &a, DT_CALCRECT | DT_WORDBREAK),
                device.DrawText(text, &b, DT_CALCRECT | DT_WORDBREAK));
      EXPECT_EQ(a, b);
    }
  }
}

TEST(Recording, WritesSvg) {
  RecordingDC dc;
  dc.Rectangle(10, 10, 90, 60);
  dc.TextOut(20, 20, "Cost per unit time");
  QTemporaryDir dir;
  const std::string path = dir.filePath("graph.svg").toStdString();
  SaveSvg(dc.GetRecording(), path, Size(100, 80), "Graph");
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("<title>Graph</title>"));
  EXPECT_TRUE(svg.contains("Cost per unit time"));

  // The directory "missing" does not exist, so the write fails and SaveSvg must raise Error naming
  // the path.
  const std::string nowhere = dir.filePath("missing/graph.svg").toStdString();
  try {
    SaveSvg(dc.GetRecording(), nowhere, Size(100, 80));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "The drawing cannot be written to " + nowhere + ".");
  }
}

}  // namespace
}  // namespace draw
