// The program command view: how a program text is cut into printed
// pages, the edit commands, printing, Execute and Save of the types whose
// handling goes beyond storing (action statements, output-variable
// scripts, the decision model tree's scripts).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "ShellTestSupport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include "app/shell/ProgramTextPages.h"
#include "app/shell/ShellIds.h"
#include "platform/db/Recordset.h"
#include "platform/draw/Font.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/PrintedPaper.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;
using Op = draw::Recording::Op;

ui::ChildFrame* ActiveChild(ShellApp& app) { return app.App().GetFrame()->MDIGetActive(); }

CTableCommandView* OpenCommand(ShellApp& app, unsigned command) {
  app.Command(command);
  return ActiveChild(app) != nullptr ? dynamic_cast<CTableCommandView*>(ActiveChild(app)->GetActiveView()) : nullptr;
}

std::string Fixture() {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "CREATE TABLE T (Value DOUBLE, Ident TEXT(50));"
                        "INSERT INTO T VALUES (1, 'U1'), (2, 'U2'), (3, 'U3');");
  return path;
}

TEST(ProgramTextPages, TabsPrintAsFourSpacesAndPagesEndWhereTheNextLineWouldNotFit) {
  EXPECT_EQ(PrintableProgramText("a\tb\r\nc\t"), "a    b\nc    ");
  EXPECT_EQ(PrintableProgramText("\t"), "    ");
  // Lines 10 high; page 1 from 20, later pages from 10, bottom 50: a line
  // that ends in a line feed must end above 50, the last line may end on it.
  const struct {
    const char* text;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"", {0, 0}},
      {"a", {0, 1}},
      {"a\nb\nc", {0, 5}},                 // 30, 40 and the last line ends on 50
      {"a\nb\nc\n", {0, 4, 6}},           // the third line ends in a feed: page 2
      {"a\nb\nc\nd\ne\nf\ng\nh", {0, 4, 10, 15}},  // 2 lines, 3 lines, then the rest
      {"a\n\n\nb", {0, 3, 5}},            // empty lines count as lines
  };
  for (const auto& c : cases) EXPECT_EQ(CutIntoPages(c.text, 10, 20, 10, 50), c.starts) << c.text;
  // A line taller than any page goes on a page of its own, cut there: the
  // pages still end.
  EXPECT_EQ(CutIntoPages("a\nb\nc", 100, 20, 10, 50), (std::vector<std::size_t>{0, 2, 4, 5}));
}

TEST(ProgramCommandView, EditCommandsWorkOnTheProgramTextAndUndoFollowsIt) {
  ShellApp app({Fixture()});
  CTableCommandView* view = OpenCommand(app, talvo::ID_SQL_COMMAND);
  ASSERT_NE(view, nullptr);
  QPlainTextEdit* edit = view->TextEdit();
  EXPECT_FALSE(app.Enabled(ui::ID_EDIT_UNDO));
  for (unsigned id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE}) EXPECT_TRUE(app.Enabled(id)) << id;
  edit->setPlainText("SELECT Value FROM T");
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(7);
  cursor.setPosition(12, QTextCursor::KeepAnchor);  // "Value"
  edit->setTextCursor(cursor);
  // The name field has the focus: the commands still act on the text.
  view->NameEdit()->setFocus();
  app.Command(ui::ID_EDIT_COPY);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Value");
  app.Command(ui::ID_EDIT_CUT);
  EXPECT_EQ(edit->toPlainText().toStdString(), "SELECT  FROM T");
  EXPECT_TRUE(app.Enabled(ui::ID_EDIT_UNDO));
  QApplication::clipboard()->setText("*");
  app.Command(ui::ID_EDIT_PASTE);
  EXPECT_EQ(edit->toPlainText().toStdString(), "SELECT * FROM T");
  app.Command(ui::ID_EDIT_UNDO);
  EXPECT_EQ(edit->toPlainText().toStdString(), "SELECT  FROM T");
  // Tab stops every 16 dialog units of the text's font.
  EXPECT_EQ(edit->tabStopDistance(), ui::DialogUnits(edit->font()).X(16));
}

// The calls of each printed page (StartPage to EndPage).
std::vector<std::vector<draw::Recording::Call>> Pages(const draw::Recording& recording) {
  std::vector<std::vector<draw::Recording::Call>> pages;
  for (const auto& call : recording.Calls()) {
    if (call.op == Op::StartPage) pages.emplace_back();
    else if (!pages.empty() && call.op != Op::EndPage) pages.back().push_back(call);
  }
  return pages;
}

TEST(ProgramCommandView, PrintsAProgramOnNumberedPagesWithItsHeaderOnTheFirst) {
  ShellApp app({Fixture()});
  CTableCommandView* view = OpenCommand(app, talvo::ID_TALVO_COMMAND);
  ASSERT_NE(view, nullptr);
  view->NameEdit()->setText("Long");
  view->UpdateData(true);
  view->UpdateTitle();
  // 150 numbered lines, the first with a tab, the last a single character.
  std::string text = "first\tline\n";
  for (int i = 2; i < 150; ++i) text += "line " + std::to_string(i) + "\n";
  text += "z";
  view->TextEdit()->setPlainText(QString::fromStdString(text));

  // A page of 8.5 by 11 inches at 100 pixels per inch; the printed
  // reports' margin of 10 mm is 39 pixels.
  const int d = 100, width = 850, height = 1100, m = 39;
  draw::RecordingDC dc(draw::DeviceCaps::Printer(d, draw::Size(width, height), draw::Rect(0, 0, width, height)));
  const draw::Font body(-draw::MulDiv(9, d, 72), 0, 0, 0, draw::FW_NORMAL, false, false, false, draw::ANSI_CHARSET, 0,
                        0, 0, 0, "Courier New");
  dc.SelectObject(&body);
  const int h = dc.GetTextExtent("Ay").cy;
  ui::PrintInfo info;
  ASSERT_TRUE(view->PrintPages(dc, info));
  EXPECT_TRUE(view->PageStarts().empty());  // the page table goes after printing

  const auto pages = Pages(dc.GetRecording());
  ASSERT_GE(pages.size(), 3u);
  std::vector<std::string> printed;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<int> tops;
    std::string header, footer;
    for (const auto& call : pages[p]) {
      if (call.op == Op::ExtTextOut) {
        printed.push_back(call.text);
        tops.push_back(call.args[1]);
        EXPECT_EQ(call.args[6], width - m) << "lines are cut at the right margin";
      } else if (call.op == Op::TextOut || call.op == Op::DrawText) {
        (call.text.find(" of ") != std::string::npos ? footer : header) += call.text + "|";
      }
    }
    ASSERT_FALSE(tops.empty()) << p;
    // The body starts an inch below the top margin on page 1, at the
    // margin after it; each page is full: one more line would not have
    // ended above the page number's line.
    EXPECT_EQ(tops.front(), p == 0 ? m + d : m) << p;
    EXPECT_LE(tops.back() + h, height - m - h) << p;
    if (p + 1 < pages.size()) {
      EXPECT_GE(tops.back() + 2 * h, height - m - h) << p;
    }
    EXPECT_EQ(footer, std::to_string(p + 1) + " of " + std::to_string(pages.size()) + "|") << p;
    if (p == 0) {
      EXPECT_NE(header.find("TALVO Software|"), std::string::npos) << header;
      EXPECT_NE(header.find(g_pCurrentDoc->GetDataBase().GetDBPath() + "\nTALVO Program: Long|"), std::string::npos)
          << header;
    } else {
      EXPECT_EQ(header, "") << p;
    }
  }
  // Every line once, in order, with its tab as four spaces.
  ASSERT_EQ(printed.size(), 150u);
  EXPECT_EQ(printed.front(), "first    line");
  EXPECT_EQ(printed[1], "line 2");
  EXPECT_EQ(printed.back(), "z");

  // The same pages into a PDF file.
  const std::string pdf = shelltest::NewPath(".pdf");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  const std::string bytes = shelltest::Contents(pdf);
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);

  // On A4 paper whose printer keeps 0.14 inch from every edge the first
  // page keeps the printed reports' margin on all four sides: the heading
  // at the top, left and right, the page number at the bottom (ink starts
  // up to 2 mm inside a text's box).
  ui::PrintInfo job;
  job.m_pdfPath = shelltest::NewPath(".pdf");
  ASSERT_TRUE(view->OnPreparePrinting(job));
  uitest::PrintedPaper paper;
  paper.PrintPage(*view, job);
  const std::array<int, 4> ink = paper.InkMargins();
  for (int side = 0; side < 4; ++side) {
    EXPECT_GE(ink[side], paper.ExpectedMargin() - 1) << "side " << side;
    EXPECT_LE(ink[side], paper.ExpectedMargin() + 8) << "side " << side;
  }
}

TEST(ProgramCommandView, AnActionStatementKeepsWhatIsOpenOnTheDatabaseValid) {
  ShellApp app({Fixture()});
  dao::Database& db = *g_pCurrentDoc->GetDataBase().GetDaoDatabase();
  // A window holds rows of the database open (as the data entry views do).
  const auto held = db.OpenRecordset("SELECT * FROM Events", dao::dbOpenDynaset);
  CTableCommandView* view = OpenCommand(app, talvo::ID_SQL_COMMAND);
  ASSERT_NE(view, nullptr);
  view->NameEdit()->setText("Prune");
  view->TextEdit()->setPlainText("DELETE FROM T WHERE Value > 1");
  view->OnExecute();
  EXPECT_TRUE(held->IsOpen());
  const auto rows = db.OpenRecordset("SELECT COUNT(*) FROM T", dao::dbOpenSnapshot);
  EXPECT_EQ(rows->GetFieldValue(0).AsLong(), 1);
  // It is stored as an SQL program, not as a query.
  std::string text;
  TalvoProgtype type = UNKN;
  EXPECT_NE(g_pCurrentDoc->GetDataBase().LoadProgram("Prune", text, &type), 0);
  EXPECT_EQ(type, SQL);
  EXPECT_FALSE(g_pCurrentDoc->GetDataBase().ExistsQuery("Prune"));
}

TEST(ProgramCommandView, AnOutputVariableScriptIsStoredOnlyWhenItParses) {
  ShellApp app({Fixture()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  const auto windows = [&] { return app.App().GetFrame()->MdiClient()->subWindowList().size(); };
  CTableCommandView* view = OpenCommand(app, talvo::ID_EXTEND_OUTPUT_VARIABLES);
  ASSERT_NE(view, nullptr);
  std::string before;
  db.LoadProgram("OutputVarScript", before);
  const auto open = windows();
  view->TextEdit()->setPlainText("Broken = (;");
  view->OnSave();
  uitest::Pump();
  EXPECT_EQ(windows(), open);  // the window stays, at the error
  EXPECT_FALSE(app.App().GetFrame()->GetStatusBar()->GetPaneText(0).empty());
  std::string stored;
  db.LoadProgram("OutputVarScript", stored);
  EXPECT_EQ(stored, before);
  // A script that parses is stored and the window closes.
  view->TextEdit()->setPlainText("C = Cum(Fe)");
  view->OnSave();
  uitest::Pump();
  EXPECT_EQ(windows(), open - 1);
  db.LoadProgram("OutputVarScript", stored);
  EXPECT_EQ(stored, "C = Cum(Fe)");
}

// A program is stored under its name: with a blank name Execute and Save
// say so and store, run and close nothing.
TEST(ProgramCommandView, AProgramWithABlankNameIsRefused) {
  ShellApp app({Fixture()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  const auto programs = [&] {
    return db.GetDaoDatabase()->OpenRecordset("SELECT COUNT(*) FROM TableComputations")->GetFieldValue(0).AsLong();
  };
  const auto windows = [&] { return app.App().GetFrame()->MdiClient()->subWindowList().size(); };
  const int stored = programs();
  const struct {
    unsigned command;
    const char* name;
    const char* text;
  } cases[] = {
      {talvo::ID_SQL_COMMAND, "", "SELECT * FROM T"},
      {talvo::ID_SQL_COMMAND, " \t", "DELETE FROM T"},
      {talvo::ID_TALVO_COMMAND, "\t", "// nothing"},
  };
  for (const auto& c : cases) {
    CTableCommandView* view = OpenCommand(app, c.command);
    ASSERT_NE(view, nullptr);
    view->NameEdit()->setText(c.name);
    view->TextEdit()->setPlainText(c.text);
    const auto open = windows();
    app.prompter.clear();
    view->OnExecute();
    view->OnSave();
    uitest::Pump();
    EXPECT_EQ(app.prompter.texts(), std::vector<std::string>(2, "Please enter the name of the program.")) << c.text;
    EXPECT_EQ(windows(), open);
    EXPECT_EQ(programs(), stored);
    EXPECT_FALSE(db.ExistsQuery(c.name));
  }
  const auto rows = db.GetDaoDatabase()->OpenRecordset("SELECT COUNT(*) FROM T", dao::dbOpenSnapshot);
  EXPECT_EQ(rows->GetFieldValue(0).AsLong(), 3);
}

// The decision model tree as the owner of a program window.
class OwnerTree : public QObject, public ModelSetupScriptOwner {
 public:
  bool SaveModelSetupScript(const std::string& model, const std::string& text) override {
    models.push_back(model);
    saved.push_back(text);
    return true;
  }
  void Rebuild() override { ++rebuilt; }
  std::vector<std::string> models, saved;
  int rebuilt = 0;
};

TEST(ProgramCommandView, TheDecisionTreesScriptsGoBackToTheTree) {
  ShellApp app({Fixture()});
  TLDataBase& db = g_pCurrentDoc->GetDataBase();
  // A model's set-up script: the mirror and the tree take it, the program
  // store does not; Execute is disabled, Save closes.
  auto tree = std::make_unique<OwnerTree>();
  const auto programs = [&] { return db.GetDaoDatabase()->OpenRecordset("SELECT COUNT(*) FROM TableComputations")->GetFieldValue(0).AsLong(); };
  const int stored = programs();
  std::string mirror = "// SetupScript:\r\n";
  CTableCommandView* view = g_pCurrentDoc->OpenCommandView();
  ASSERT_NE(view, nullptr);
  view->EditModelSetupScript(mirror, "Pumps", tree.get(), tree.get());
  EXPECT_EQ(view->GetParentFrame()->GetWindowText(), CTableCommandView::kModelSetupTitle);
  EXPECT_EQ(view->TextEdit()->toPlainText().toStdString().rfind("// SetupScript:", 0), 0u);
  EXPECT_FALSE(view->ExecuteButton()->isEnabled());
  EXPECT_FALSE(view->NameEdit()->isEnabled());
  view->TextEdit()->setPlainText("ATTACH");
  view->OnSave();
  uitest::Pump();
  EXPECT_EQ(mirror, "ATTACH");
  EXPECT_EQ(tree->saved, std::vector<std::string>{"ATTACH"});
  EXPECT_EQ(tree->models, std::vector<std::string>{"Pumps"});
  EXPECT_EQ(tree->rebuilt, 1);
  EXPECT_EQ(programs(), stored);

  // The attach script: run, then handed to the tree, after each run.
  view = g_pCurrentDoc->OpenCommandView();
  view->LoadProgram("ModelDBAttachScript");
  view->SetOwnerTree(tree.get(), tree.get());
  view->TextEdit()->setPlainText("// nothing to attach\r\n");
  view->OnExecute();
  EXPECT_EQ(tree->saved.back(), "// nothing to attach\n");
  EXPECT_EQ(tree->rebuilt, 2);
  std::string text;
  EXPECT_NE(db.LoadProgram("ModelDBAttachScript", text), 0);
  // Once the tree is gone nothing is handed back.
  tree.reset();
  view->OnExecute();
  EXPECT_NE(view->GetParentFrame(), nullptr);
}

}  // namespace
