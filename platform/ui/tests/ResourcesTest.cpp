// Resource tables across modules, dialog templates, file dialogs, the
// command line, the status bar's progress, the wait cursor and other cursors.
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>

#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/testing/ScriptedFileChooser.h"

namespace {

// Library and other register in that order, and a lookup by id takes the first module in that
// order that holds the id. Id 174 is in both and comes from library. The module registered with
// true is searched ahead of both, but only while its registration lives. An id found nowhere gives
// an empty string.
TEST(Resources, TheProgramsModuleIsSearchedFirstThenTheLibrariesInOrder) {
  ui::ResourceModule library, other, program;
  library.strings = {{173, "library 173"}, {174, "library 174"}};
  other.strings = {{174, "other 174"}, {175, "other 175"}};
  program.strings = {{173, "program 173"}};
  const ui::ResourceRegistration a(library);
  const ui::ResourceRegistration b(other);
  {
    const ui::ResourceRegistration c(program, true);
    EXPECT_EQ(ui::loadString(173), "program 173");
  }
  EXPECT_EQ(ui::loadString(173), "library 173");
  EXPECT_EQ(ui::loadString(174), "library 174");
  EXPECT_EQ(ui::loadString(175), "other 175");
  EXPECT_EQ(ui::loadString(176), "");
  // The bool form returns false for a missing id and leaves its output as it was, unlike
  // loadString, which returns "".
  std::string out = "unchanged";
  EXPECT_FALSE(ui::LoadString(176, out));
  EXPECT_EQ(out, "unchanged");
}

// Parts split on '\n'. The leading newline makes part 0 empty, and the two trailing newlines make
// parts 5 and 6 empty. Index 9 is past the end and also gives "".
TEST(Resources, StringPartsAreTheLinesOfAString) {
  const std::string doc = "\nTALVO\nTALVO\nDatabase Files (*.mdb)\n.MDB\n\n";
  const struct { int index; const char* part; } cases[] = {
      {0, ""}, {1, "TALVO"}, {3, "Database Files (*.mdb)"}, {4, ".MDB"}, {6, ""}, {9, ""}};
  for (const auto& c : cases) EXPECT_EQ(ui::StringPart(doc, c.index), c.part) << c.index;
  EXPECT_EQ(ui::StringPart("Display graph only\nGraph", 1), "Graph");
}

// Positions and sizes are in dialog units. A radio with kGroup starts a group, and each radio
// after it without kGroup joins that group. That gives 1180 to 1182 a group of three and leaves
// 1190 alone.
TEST(DialogBuilder, PlacesControlsInDialogUnitsAndGroupsRadioButtons) {
  ui::DialogTemplate t{"Lag Specification", 200, 100, 0, "", 8,
                       {{ui::ControlKind::Radio, 1180, "&Ignore", 10, 10, 60, 10, ui::cs::kGroup},
                        {ui::ControlKind::Radio, 1181, "&Use", 10, 22, 60, 10},
                        {ui::ControlKind::Radio, 1182, "Use &Both", 10, 34, 60, 10},
                        {ui::ControlKind::Radio, 1190, "&Other group", 100, 10, 60, 10, ui::cs::kGroup},
                        {ui::ControlKind::Edit, 1184, "", 100, 30, 20, 12, ui::cs::kHidden | ui::cs::kReadOnly}}};
  QWidget dialog;
  const ui::DialogUnits units(dialog.font());
  // BuildControls makes each control a child of the dialog, found again by its id through
  // GetDlgItem.
  ASSERT_TRUE(ui::BuildControls(&dialog, t, units));
  QWidget* edit = ui::GetDlgItem(&dialog, 1184);
  ASSERT_NE(edit, nullptr);
  // x and width go through units.X, and y and height through units.Y.
  EXPECT_EQ(edit->geometry(), QRect(units.X(100), units.Y(30), units.X(20), units.Y(12)));
  EXPECT_TRUE(edit->isHidden());
  auto* ignore = ui::GetDlgItemAs<QRadioButton>(&dialog, 1180);
  auto* both = ui::GetDlgItemAs<QRadioButton>(&dialog, 1182);
  auto* other = ui::GetDlgItemAs<QRadioButton>(&dialog, 1190);
  EXPECT_EQ(ui::RadioGroup(both).size(), 3u);
  EXPECT_EQ(ui::RadioGroup(other).size(), 1u);
  // Clicking "Use Both" unchecks "Ignore" in its group, while "Other group" stays checked: radios
  // exclude each other only within a group.
  other->click();
  ignore->click();
  both->click();
  EXPECT_FALSE(ignore->isChecked());
  EXPECT_TRUE(both->isChecked());
  EXPECT_TRUE(other->isChecked());
  // The template's own 200x100 size is converted with the same units.
  EXPECT_EQ(ui::TemplateSize(t, units), QSize(units.X(200), units.Y(100)));
}

// The chooser answers each DoModal with what Choose or Cancel scripted and records every request.
// The chosen path has no extension, so the dialog adds its default "mdb". The file title is the
// name without folder or extension. The false first argument makes a save request, recorded as
// open == false.
TEST(FileDialog, AsksWithTitleButtonAndFilterAndAddsTheDefaultExtension) {
  uitest::ScriptedFileChooser chooser;
  ui::FileDialog dialog(false, "mdb", {}, ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT,
                        "Database files (*.MDB)|*.MDB||");
  dialog.SetTitle("Create new database");
  dialog.SetOkText("Create");
  chooser.Choose("/data/plant");
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(dialog.GetPathName(), "/data/plant.mdb");
  EXPECT_EQ(dialog.GetFileTitle(), "plant");
  ASSERT_EQ(chooser.Requests().size(), 1u);
  EXPECT_EQ(chooser.Requests()[0].title, "Create new database");
  EXPECT_EQ(chooser.Requests()[0].okText, "Create");
  EXPECT_FALSE(chooser.Requests()[0].open);
  // A cancelled request makes DoModal return IDCANCEL.
  chooser.Cancel();
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDCANCEL));
}

// A dialog whose opener names no folder starts in the folder of the last
// file chosen, never in the process's working folder; before any choice
// (and without an open document) in the home folder.
TEST(FileDialog, StartsWhereTheLastFileWasChosen) {
  // base is made the working folder, so a start folder equal to base would show that the working
  // folder was used.
  uitest::ScriptedFileChooser chooser;
  const QString base = QDir(QString::fromLocal8Bit(qgetenv("TMPDIR"))).filePath(QStringLiteral("folders"));
  ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/plant")));
  ASSERT_TRUE(QDir::setCurrent(base));
  ui::FileDialog open(true);
  chooser.Choose((base + QStringLiteral("/plant/fleet.mdb")).toStdString());
  ASSERT_EQ(open.DoModal(), static_cast<int>(ui::IDOK));
  // The first dialog, with no earlier choice, starts in the home folder.
  EXPECT_EQ(chooser.Requests()[0].initialDir, QDir::homePath().toStdString());
  ui::FileDialog save(false, "pdf", "Pumps - Cost Function");
  chooser.Choose((base + QStringLiteral("/plant/report.pdf")).toStdString());
  ASSERT_EQ(save.DoModal(), static_cast<int>(ui::IDOK));
  // The save dialog starts in the folder of fleet.mdb, chosen by the open dialog before it. After
  // report.pdf, DefaultFileFolder reports that same folder.
  EXPECT_EQ(chooser.Requests()[1].initialDir, (base + QStringLiteral("/plant")).toStdString());
  EXPECT_EQ(ui::DefaultFileFolder(), (base + QStringLiteral("/plant")).toStdString());
  // A folder named by the opener stays.
  ui::FileDialog named(true);
  // A folder set with SetInitialDir overrides the remembered one, and a cancelled request still
  // records it.
  named.SetInitialDir("/named");
  chooser.Cancel();
  named.DoModal();
  EXPECT_EQ(chooser.Requests()[2].initialDir, "/named");
}

TEST(FileDialog, NamesBecomeFileNames) {
  const struct { const char *in, *out; } cases[] = {
      {"Cost Function - Pumps", "Cost Function - Pumps"},
      {"Pumps (*) - Cost Function", "Pumps (_) - Cost Function"},
      {"a/b\\c:d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"Line\nbreak", "Line_break"},
      {".hidden", "hidden"},
      {" Spaces. ", "Spaces"},
      {"", "TALVO"},
      {"***", "TALVO"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::FileNameFrom(c.in), c.out) << c.in;
}

TEST(FileDialog, FiltersMatchWithoutRegardToCase) {
  // Pairs of label and pattern, ended by "||", become one Qt filter each. The patterns are
  // appended in parentheses, with a lowercase copy of each uppercase pattern, so *.MDB also
  // matches *.mdb. The second call has two pairs and gives two filters.
  EXPECT_EQ(ui::QtNameFilters("Database files (*.MDB)|*.MDB||"),
            std::vector<std::string>{"Database files (*.MDB) (*.MDB *.mdb)"});
  EXPECT_EQ(ui::QtNameFilters("Text (*.txt;*.csv)|*.txt;*.csv|All Files (*.*)|*.*||").size(), 2u);
  const struct { const char* path; const char* ext; const char* out; } cases[] = {
      {"/a/b", "mdb", "/a/b.mdb"}, {"/a/b.dbq", "mdb", "/a/b.dbq"}, {"/a/b", "", "/a/b"}};
  // The extension is appended only when the path has none and ext is not empty; an existing .dbq
  // is kept.
  for (const auto& c : cases) EXPECT_EQ(ui::WithDefaultExtension(c.path, c.ext), c.out) << c.path;
}

// A leading '-' makes a word a flag, passed without the dash, and the last word is marked as last.
// m_words is filled by the loop itself, so its size of 5 shows that ParseParam removes none. The
// first plain word becomes the file name and selects FileOpen.
TEST(CommandLineInfo, TheFirstPlainWordIsTheFileAndAllWordsStay) {
  ui::CommandLineInfo info;
  const std::vector<std::string> words{"/db/plant.mdb", "-i", "U12", "-m", "Pumps"};
  for (size_t i = 0; i < words.size(); ++i) {
    const bool flag = words[i].front() == '-';
    info.m_words.push_back(words[i]);
    info.ParseParam(flag ? words[i].substr(1) : words[i], flag, i + 1 == words.size());
  }
  EXPECT_EQ(info.m_nShellCommand, ui::CommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_strFileName, "/db/plant.mdb");
  EXPECT_EQ(info.m_words.size(), 5u);
  ui::CommandLineInfo none;
  // With no parameters parsed the command stays FileNew.
  EXPECT_EQ(none.m_nShellCommand, ui::CommandLineInfo::FileNew);
}

TEST(StatusBar, ProgressSitsAfterItsLabelAndIsAtMost133DialogUnitsWide) {
  // 133 dialog units are 200 pixels in the font the layout was made for
  // (4 units are 6 pixels); a larger font widens the bar with the text.
  std::vector<int> widths;
  // At each size the bar starts 6 px after the label's text advance and is 133 dialog units wide
  // in the bar's own font. The 16-point width must exceed 1.5 times the 8-point width.
  for (int points : {8, 16}) {
    QWidget window;
    auto* bar = new ui::StatusBar(&window);
    bar->setFont(QFont("DejaVu Sans", points));
    ASSERT_TRUE(bar->SetIndicators({ui::ID_SEPARATOR, ui::ID_INDICATOR_CAPS, ui::ID_INDICATOR_NUM}));
    bar->resize(1600, 40);
    window.show();
    bar->SetPaneText(0, "Ready");
    bar->BeginProgress("Building decision model");
    const int labelWidth = bar->fontMetrics().horizontalAdvance("Building decision model");
    const QRect progress = bar->GetProgressBar()->geometry();
    EXPECT_TRUE(bar->ProgressVisible());
    EXPECT_EQ(progress.left(), labelWidth + 6) << points;
    EXPECT_EQ(progress.width(), ui::DialogUnits(bar->font()).X(133)) << points;
    widths.push_back(progress.width());
    // A position above 100 is shown as 100.
    bar->SetProgressPos(140);
    EXPECT_EQ(bar->GetProgressBar()->value(), 100);
    // Ending the progress hides the bar and gives the pane back the text it had before
    // BeginProgress.
    bar->EndProgress();
    EXPECT_FALSE(bar->ProgressVisible());
    EXPECT_EQ(bar->GetPaneText(0), "Ready");
    // A label that fills the pane leaves the bar no width.
    bar->BeginProgress(std::string(300, 'W'));
    EXPECT_EQ(bar->GetProgressBar()->width(), 0);
    // Without a label the bar starts at the pane's edge; a fixed widest width holds whatever the font.
    bar->SetProgressMaxWidth(200);
    bar->BeginProgress("");
    // An empty label puts the bar 2 px from the pane's edge.
    EXPECT_EQ(bar->GetProgressBar()->geometry().left(), 2);
    EXPECT_EQ(bar->GetProgressBar()->width(), 200);
  }
  EXPECT_GT(widths[1], widths[0] * 3 / 2);
}

namespace {

// The values a progress bar was painted at.
class PaintedValues : public QObject {
 public:
  // The filter is added here and removed in the destructor, so this object must not outlive the
  // bar. It returns false so that every paint still goes through, and it records the bar's value
  // at each one.
  explicit PaintedValues(QProgressBar* bar) : m_bar(bar) { bar->installEventFilter(this); }
  ~PaintedValues() override { m_bar->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_bar && event->type() == QEvent::Paint) values.push_back(m_bar->value());
    return false;
  }
  std::vector<int> values;

 private:
  QProgressBar* m_bar;
};

}  // namespace

// A progress that begins over another, as one over many units does at each
// unit, shows its bar above its label at once and at its value, also when
// that is the value the bar stood at before (it then paints only when the
// value changes, so a paint hidden under the label left no bar at all).
TEST(StatusBar, ABeginOverAnotherPaintsTheBarAtItsValue) {
  QWidget window;
  auto* bar = new ui::StatusBar(&window);
  ASSERT_TRUE(bar->SetIndicators({ui::ID_SEPARATOR}));
  bar->resize(800, 30);
  window.show();
  // Pending paints of the newly shown window are handled before the first progress begins.
  QApplication::processEvents();
  bar->BeginProgress("Decisions: unit 104 of 250");
  bar->SetProgressPos(41);
  // Installed only after the first progress stood at 41, the watcher records just the paints from
  // the second BeginProgress and the repeated 41. No events are pumped before the check, so those
  // paints must happen within these calls.
  const PaintedValues painted(bar->GetProgressBar());
  bar->BeginProgress("Decisions: unit 105 of 250");
  bar->SetProgressPos(41);
  ASSERT_FALSE(painted.values.empty());
  EXPECT_EQ(painted.values.back(), 41);
}

// Each WaitCursor shows the wait cursor while it lives. The cursor stays after the inner one ends,
// and no override cursor is left after the outer one ends.
TEST(WaitCursor, NestsAndEnds) {
  EXPECT_FALSE(ui::IsWaitCursorShown());
  {
    const ui::WaitCursor outer;
    {
      const ui::WaitCursor inner;
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_TRUE(ui::IsWaitCursorShown());
  }
  EXPECT_FALSE(ui::IsWaitCursorShown());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Cursors, StandardIdsResourcesWithHotSpotsAndTheCapture) {
  const struct { unsigned id; Qt::CursorShape shape; } standard[] = {
      {ui::IDC_ARROW, Qt::ArrowCursor},     {ui::IDC_UPARROW, Qt::UpArrowCursor},
      {ui::IDC_SIZEALL, Qt::SizeAllCursor}, {ui::IDC_SIZEWE, Qt::SizeHorCursor},
      {ui::IDC_SIZENS, Qt::SizeVerCursor},  {ui::IDC_SIZENWSE, Qt::SizeFDiagCursor},
      {12345, Qt::ArrowCursor},
  };
  // An id that names no standard cursor, such as 12345, gives the arrow.
  for (const auto& c : standard) EXPECT_EQ(ui::LoadStandardCursor(c.id).shape(), c.shape) << c.id;

  static ui::ResourceModule module;
  // Cursor 130 is built from a 32x32 black image with hot spot (8, 8).
  module.cursors[130] = {[] {
                           QImage image(32, 32, QImage::Format_ARGB32);
                           image.fill(Qt::black);
                           return image;
                         },
                         8, 8};
  const ui::ResourceRegistration registration(module);
  QCursor zoom;
  ASSERT_TRUE(ui::LoadCursor(130, zoom));
  EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
  EXPECT_EQ(zoom.hotSpot(), QPoint(8, 8));
  EXPECT_EQ(zoom.pixmap().size(), QSize(32, 32));
  QCursor untouched(Qt::CrossCursor);
  // A missing id makes LoadCursor return false and leaves the cursor it was given unchanged.
  EXPECT_FALSE(ui::LoadCursor(131, untouched));
  EXPECT_EQ(untouched.shape(), Qt::CrossCursor);

  QWidget view, other;
  view.show();
  other.show();
  // SetCursor returns the cursor it replaced: the arrow first, then the zoom cursor with its hot
  // spot.
  const QCursor previous = ui::SetCursor(&view, zoom);
  EXPECT_EQ(previous.shape(), Qt::ArrowCursor);
  EXPECT_EQ(ui::SetCursor(&view, previous).hotSpot(), QPoint(8, 8));
  // A second SetCapture takes the capture from the first widget, and ReleaseCapture leaves no
  // widget holding it.
  ui::SetCapture(&other);
  ui::SetCapture(&view);
  EXPECT_EQ(ui::GetCapture(), &view);
  ui::ReleaseCapture();
  EXPECT_EQ(ui::GetCapture(), nullptr);
}

}  // namespace
