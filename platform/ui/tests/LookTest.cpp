// The pinned look: one style and one font for every widget, dialogs in
// their templates' fonts, sizes in dialog units, and toolbar buttons that
// show pictures or words.
#include <cmath>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "TestSupport.h"
#include "platform/draw/Font.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/testing/TextLayout.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolBar.h"

namespace sample {
namespace {

TEST(Look, TheApplicationPinsOneStyleAndTheDialogFaceForEveryWidget) {
  uitest::AppFixture fixture;
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  const QFont font = QApplication::font();
  // Widget text in the face that drawn text uses for the dialogs' face.
  EXPECT_EQ(font.family().toStdString(), draw::MapFace(ui::kApplicationFace));
  EXPECT_EQ(font.pointSize(), ui::kApplicationPointSize);
  QMenu menu;
  QToolButton button;
  for (QWidget* w : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&button)}) EXPECT_EQ(w->font(), font);
  EXPECT_EQ(QApplication::font("QToolTip"), font);
  EXPECT_EQ(fixture.Frame().statusBar()->font(), font);
}

TEST(Look, DialogsTakeTheirTemplatesFontThroughTheDrawingFaces) {
  uitest::AppFixture fixture;
  static ui::ResourceModule module;
  const struct { const char* face; int points; std::string family; } cases[] = {
      {"MS Sans Serif", 8, "DejaVu Sans"},
      {"Courier New", 10, "DejaVu Sans Mono"},
      {"Times New Roman", 12, "DejaVu Serif"},
      {"", 8, QApplication::font().family().toStdString()},
  };
  unsigned id = 980;
  std::vector<QSize> sizes;
  for (const auto& c : cases) {
    module.dialogs[id] = ui::DialogTemplate{"Font", 200, 100, 0, c.face, c.points,
                                            {{ui::ControlKind::Edit, 1001, "", 10, 10, 100, 12}}};
    const ui::ResourceRegistration registration(module);
    ui::Dialog dialog(id);
    ASSERT_TRUE(dialog.Create(nullptr, false)) << c.face;
    EXPECT_EQ(dialog.font().family().toStdString(), c.family) << c.face;
    EXPECT_EQ(dialog.font().pointSize(), c.points) << c.face;
    // The dialog units come from that font.
    const ui::DialogUnits units(dialog.font());
    EXPECT_EQ(dialog.size(), QSize(units.X(200), units.Y(100))) << c.face;
    EXPECT_EQ(dialog.GetControlRect(1001), units.Map(10, 10, 100, 12)) << c.face;
    EXPECT_EQ(dialog.GetDlgItem(1001)->font(), dialog.font());
    sizes.push_back(dialog.size());
    ++id;
  }
  EXPECT_GT(sizes[2].height(), sizes[0].height());  // 12 points need more room than 8
}

class Page : public ui::PropertyPage {
 public:
  explicit Page(unsigned id) : ui::PropertyPage(id) {}
};

TEST(Look, WizardButtonsAreSizedInDialogUnitsOfTheFirstPagesFont) {
  uitest::AppFixture fixture;
  static ui::ResourceModule module;
  std::vector<QSize> buttons;
  for (int points : {8, 14}) {
    const unsigned id = 990 + static_cast<unsigned>(points);
    module.dialogs[id] = ui::DialogTemplate{"Page", 160, 80, ui::ds::kChild, "MS Sans Serif", points,
                                            {{ui::ControlKind::Edit, 1001, "", 10, 10, 60, 12}}};
    const ui::ResourceRegistration registration(module);
    ui::PropertySheet sheet("Wizard");
    Page page(id);
    sheet.AddPage(&page);
    uitest::OnModal look(id, [&](QDialog&) {
      const ui::DialogUnits units(ui::TemplateFont(*ui::Resources::FindDialog(id)));
      for (unsigned button : {ui::ID_WIZBACK, ui::ID_WIZNEXT, ui::IDCANCEL})
        EXPECT_EQ(sheet.GetSheetButton(button)->size(), QSize(units.X(50), units.Y(14))) << points;
      const QRect next = sheet.GetSheetButton(ui::ID_WIZNEXT)->geometry();
      const QRect cancel = sheet.GetSheetButton(ui::IDCANCEL)->geometry();
      EXPECT_EQ(cancel.right() + 1 + units.X(4), sheet.width());
      EXPECT_EQ(next.top(), page.height() + units.Y(4));
      buttons.push_back(next.size());
      sheet.PressButton(ui::PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::IDCANCEL));
  }
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_GT(buttons[1].width(), buttons[0].width());
}

// A picture for a toolbar button, as a file the SVG renderer reads.
std::string WriteSvg(const std::string& name, const char* body) {
  const std::string path = std::string(getenv("TMPDIR")) + "/" + name;
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"15\" viewBox=\"0 0 16 15\">") +
             body + "</svg>");
  return path;
}

TEST(Look, SvgPicturesBecomeImagesAndStripsWithTransparentBackgrounds) {
  const std::string left = WriteSvg("left.svg", "<rect x=\"0\" y=\"0\" width=\"8\" height=\"15\" fill=\"#ff0000\"/>");
  const QImage image = ui::SvgImage(left, 16, 15)();
  ASSERT_EQ(image.size(), QSize(16, 15));
  EXPECT_EQ(image.pixelColor(2, 7), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(12, 7).alpha(), 0);
  const QImage strip = ui::SvgStrip({left, "", left}, 16, 15)();
  ASSERT_EQ(strip.size(), QSize(48, 15));
  EXPECT_EQ(strip.pixelColor(2, 7), QColor(255, 0, 0));
  EXPECT_EQ(strip.pixelColor(18, 7).alpha(), 0);  // the blank place
  EXPECT_EQ(strip.pixelColor(34, 7), QColor(255, 0, 0));
  EXPECT_TRUE(ui::SvgImage("/no/such/picture.svg", 16, 15)().isNull());
}

TEST(Look, AToolbarButtonWithoutAPictureShowsItsToolTipNeverItsNumber) {
  Started s;
  static ui::ResourceModule module;
  enum : unsigned { IDR_BAR = 995, ID_PROMPT_ONLY = 32790, ID_NO_TEXT = 32791 };
  module.strings[ID_PROMPT_ONLY] = "A command with a prompt only";
  module.toolbars[IDR_BAR] = {16, 15, {ID_ZOOM_IN, ID_PROMPT_ONLY, ID_NO_TEXT, ID_EDIT_GROW}};
  // Pictures for the first and last buttons only.
  const std::string picture = WriteSvg("zoom.svg", "<circle cx=\"8\" cy=\"7\" r=\"5\" fill=\"#000080\"/>");
  module.images[IDR_BAR] = ui::SvgStrip({picture, "", "", picture}, 16, 15);
  const ui::ResourceRegistration registration(module);
  auto* bar = new ui::ToolBar;
  ASSERT_TRUE(bar->Create(&s.frame(), ui::AFX_IDW_TOOLBAR + 5));
  ASSERT_TRUE(bar->LoadToolBar(IDR_BAR));
  const struct { int index; bool picture; const char* text; } cases[] = {
      {0, true, "Zoom In"}, {1, false, "A command with a prompt only"}, {2, false, ""}, {3, true, "Grow"}};
  for (const auto& c : cases) {
    QAction* action = bar->GetButton(c.index);
    ASSERT_NE(action, nullptr) << c.index;
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(!action->icon().isNull(), c.picture) << c.index;
    EXPECT_EQ(action->text().toStdString(), c.text) << c.index;
    EXPECT_EQ(button->toolButtonStyle(), c.picture ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly) << c.index;
    EXPECT_NE(action->text().toStdString(), std::to_string(bar->GetItemID(c.index)));
  }
}

}  // namespace
}  // namespace sample

// The layout check of the drawing tests reads a recording as the reader
// sees it: characters written one after another make one text; texts that
// share pixels, and texts the clip cuts, are faults.
TEST(TextLayout, FindsOverlappingAndCutTexts) {
  draw::RecordingDC dc;
  const auto write = [&](int x, int y, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::string c = text.substr(i, 1);
      dc.TextOut(x, y, c);
      x += dc.GetTextExtent(c).cx;
    }
  };
  write(10, 10, "Don't intervene");
  write(10, 40, "Intervene immediately");
  std::vector<uitest::TextRun> runs = uitest::TextRuns(dc.GetRecording());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Don't intervene");
  EXPECT_EQ(uitest::TextLayoutFaults(runs), std::vector<std::string>{});
  // A text written over the end of the first.
  write(10 + dc.GetTextExtent("Don't interv").cx, 12, "Expect");
  EXPECT_EQ(uitest::TextLayoutFaults(uitest::TextRuns(dc.GetRecording())),
            std::vector<std::string>{"Don't intervene / Expect"});
  // A text that runs out of the clip.
  draw::RecordingDC clipped;
  clipped.IntersectClipRect(0, 0, 30, 100);
  clipped.TextOut(10, 10, "Censored (Def)");
  EXPECT_EQ(uitest::TextLayoutFaults(uitest::TextRuns(clipped.GetRecording())),
            std::vector<std::string>{"cut: Censored (Def)"});
}

namespace {

// Writes `text` one character at a time on a baseline turned by the
// selected font's escapement, each character where the whole line puts it
// (so kerning pairs draw into each other), as the drawing library does.
void WriteByCharacters(draw::DC& dc, int x, int y, const std::string& text, int escapement) {
  const double theta = escapement / 10.0 * 3.14159265358979 / 180;
  const int whole = dc.GetTextExtent(text).cx;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int d = whole - dc.GetTextExtent(text.substr(i)).cx;
    dc.TextOut(x + static_cast<int>(d * std::cos(theta)), y - static_cast<int>(d * std::sin(theta)), text.substr(i, 1));
  }
}

draw::Font Face(int height, int escapement = 0) {
  draw::LogFont lf;
  lf.lfHeight = -height;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.SetFaceName("Arial");
  return draw::Font(lf);
}

}  // namespace

// A text is one run however its characters are written: kerned characters
// that reach into the one before, and characters on a turned baseline.
// Lines as far apart as their font's em square do not overlap (the cell
// above the em only holds accents); a turned text that runs into another
// does.
TEST(TextLayout, ReadsKernedTurnedAndStackedTextsAsTheReaderSeesThem) {
  draw::RecordingDC dc;
  draw::Font big = Face(200);
  dc.SelectObject(&big);
  ASSERT_LT(dc.GetTextExtent("Ty").cx, dc.GetTextExtent("T").cx + dc.GetTextExtent("y").cx - 4)
      << "the font kerns T and y";
  WriteByCharacters(dc, 0, 0, "Type:", 0);
  std::vector<uitest::TextRun> runs = uitest::TextRuns(dc.GetRecording());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Type:");

  // Rows one em apart, and rows closer than that.
  draw::RecordingDC rows;
  draw::Font small = Face(20);
  rows.SelectObject(&small);
  draw::TextMetric metrics;
  rows.GetTextMetrics(&metrics);
  ASSERT_GT(metrics.tmHeight, 20) << "the cell is taller than the em";
  for (int r = 0; r < 3; ++r) WriteByCharacters(rows, 0, 20 * r, "Type: Basic Cost " + std::to_string(r), 0);
  WriteByCharacters(rows, 300, 0, "Gap", 0);
  WriteByCharacters(rows, 300, 15, "Jog", 0);
  EXPECT_EQ(uitest::TextLayoutFaults(uitest::TextRuns(rows.GetRecording())), std::vector<std::string>{"Gap / Jog"});

  // A title turned upwards, centred on a plot's left edge, beside the
  // axis's labels, and the same title too long for the plot.
  draw::RecordingDC turned;
  draw::Font label = Face(20);
  draw::Font up = Face(20, 900);
  const auto axis = [&](draw::RecordingDC& d, const std::string& title) {
    d.SelectObject(&label);
    d.SetTextAlign(draw::TA_LEFT | draw::TA_TOP);
    WriteByCharacters(d, 25, 90, "0.5", 0);
    WriteByCharacters(d, 25, 290, "0.0", 0);
    d.SelectObject(&up);
    WriteByCharacters(d, 10, 200 + d.GetTextExtent(title).cx / 2, title, 900);
  };
  axis(turned, "Z = 0.5");
  runs = uitest::TextRuns(turned.GetRecording());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2].text, "Z = 0.5");
  EXPECT_GT(runs[2].box.Height(), runs[2].box.Width());
  EXPECT_EQ(uitest::TextLayoutFaults(runs), std::vector<std::string>{});
  draw::RecordingDC tooLong;
  axis(tooLong, "Composite Covariate Z = 0.5 and more");
  EXPECT_EQ(uitest::TextLayoutFaults(uitest::TextRuns(tooLong.GetRecording())),
            (std::vector<std::string>{"0.5 / Composite Covariate Z = 0.5 and more",
                                      "0.0 / Composite Covariate Z = 0.5 and more"}));
}
