// The report views and the model document's windows, offscreen: what is
// shown, paged, printed (into PDF files) and released, and how the model
// opens and closes its views.
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <gtest/gtest.h>

#include "corelib/views/CMultiReportChildFrame.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/draw/DC.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Report.h"
#include "plotlib/Vis2Tools.h"
#include "corelib/stat/StatModel.h"

namespace {

using Pages = std::vector<std::unique_ptr<Vis2Tools>>;

// What the probes of one test saw: each paint and each printed page of a
// probe adds its name.
struct Log {
  // Screen paints go to drawn and printer pages to printed. Each probe adds its name to deleted as
  // it is destroyed, so the size of deleted counts the released pages.
  std::vector<std::string> drawn, printed;
  std::vector<std::string> deleted;
};

// A rectangle that notes where it was drawn and when it goes.
class Probe : public Vis2Rect {
 public:
  // Sizes are in thousandths of an inch, as the fitting test shows: 2000 by 1000 fills 2 by 1
  // inches.
  Probe(Log& log, std::string name, draw::Size size = {4000, 3000}) : m_log(log), m_name(std::move(name)) {
    StoreSize(size);
  }
  ~Probe() override { m_log.deleted.push_back(m_name); }
  // A printing device context sends the name to printed, and any other paint sends it to drawn;
  // the base drawing still runs in both cases.
  void OnDraw() override {
    (DC() && DC()->IsPrinting() ? m_log.printed : m_log.drawn).push_back(m_name);
    Vis2Rect::OnDraw();
  }

 private:
  Log& m_log;
  std::string m_name;
};

// The page gets one probe, and the deletion counts in the closing tests show that the probe goes
// when the page is released.
std::unique_ptr<Vis2Tools> Page(Log& log, const std::string& name, draw::Size size = {4000, 3000}) {
  auto page = std::make_unique<Vis2Tools>();
  page->Add(new Probe(log, name, size));
  return page;
}

std::unique_ptr<Vis2Report> Report(Log& log, const std::string& name) {
  auto report = std::make_unique<Vis2Report>();
  report->Append(new Probe(log, name));
  return report;
}

// Names run as prefix plus index: Series(log, "p", 3) gives p0, p1 and p2.
Pages Series(Log& log, const std::string& prefix, int n) {
  Pages pages;
  for (int i = 0; i < n; ++i) pages.push_back(Page(log, prefix + std::to_string(i)));
  return pages;
}

// Paints the view now, in a frame large enough to show something.
void Paint(ui::ScrollView& view) {
  // A viewport under 100 pixels high may paint nothing useful, so its frame is first resized to
  // 600 by 500. grab then paints at once instead of waiting for the event loop.
  if (ui::ChildFrame* frame = view.GetParentFrame(); frame && view.Viewport()->height() < 100) frame->resize(600, 500);
  view.Viewport()->grab();
}

// Runs the target's update handler for the command and returns the state it set, such as the
// enabled flag and the menu text.
ui::StateCmdUI Update(ui::CmdTarget& target, unsigned id) {
  ui::StateCmdUI cmd(id);
  cmd.DoUpdate(&target, true);
  return cmd;
}

// The application and a model to open views of.
struct Opened {
  // Members are destroyed in reverse order, so the log outlives the app and the model, which
  // delete the pages.
  Log log;  // first: the pages write to it as they go
  uitest::AppFixture app;
  TALVOModelFromDao model;
  Opened() { model.SetModelName("Pumps"); }
  // The body runs before any member is destroyed, so views close while the app and the log still
  // exist.
  ~Opened() { model.CloseViews(); }
};

// The toggle command switches the same view between the graph and the full report and flips its
// menu text. The tooltip and status prompt exist for that command but not for Print. Printing
// takes only the report form, one page.
TEST(CVis2View, ShowsTheGraphOrItsFullReportAndPrintsOnlyTheReport) {
  Opened o;
  CVis2View* view = o.model.MakeVis2View(Page(o.log, "graph"), Report(o.log, "report"));
  ASSERT_NE(view, nullptr);
  Paint(*view);
  EXPECT_EQ(o.log.drawn, std::vector<std::string>{"graph"});
  ui::StateCmdUI cmd = Update(*view, reportview::kViewFullReport);
  EXPECT_TRUE(cmd.enabled);
  EXPECT_EQ(cmd.text, "&View Full Report");
  std::string tip;
  EXPECT_TRUE(view->OnToolTipText(reportview::kViewFullReport, tip));
  EXPECT_EQ(tip, "Full Report");
  // At this point the status bar's first pane holds the command's prompt.
  EXPECT_EQ(o.app.Frame().GetStatusBar()->GetPaneText(0), "Display full report related to this graph");
  EXPECT_FALSE(view->OnToolTipText(ui::ID_FILE_PRINT, tip));

  // Sent with no command UI, as a menu choice would be.
  view->OnCmdMsg(reportview::kViewFullReport, nullptr);
  Paint(*view);
  EXPECT_EQ(o.log.drawn.back(), "report");
  EXPECT_EQ(Update(*view, reportview::kViewFullReport).text, "&View Graph");

  const std::string pdf = NewPdf("fullreport");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(o.log.printed, std::vector<std::string>{"report"});
  EXPECT_EQ(view->GetPageCount(), 1);
  EXPECT_EQ(PdfPages(pdf), 1);
}

// With no report the toggle is disabled, and printing still succeeds but produces no page.
TEST(CVis2View, AGraphAloneHasNoFullReportAndPrintsNothing) {
  Opened o;
  CVis2View* view = o.model.MakeVis2View(Page(o.log, "graph"), std::unique_ptr<Vis2Report>());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Update(*view, reportview::kViewFullReport).enabled);
  ASSERT_TRUE(view->PrintToPdf(NewPdf("graphonly")));
  EXPECT_TRUE(o.log.printed.empty());
  EXPECT_EQ(view->GetPageCount(), 0);
}

// Pages without a graph paint nothing until one is chosen. With three pages the toggle stays off,
// yet every page prints once, in order.
TEST(CVis2View, PagesWithoutAGraphShowNothingAndPrintOnePageEach) {
  Opened o;
  CVis2View* view = o.model.MakeVis2View(nullptr, Series(o.log, "p", 3));
  ASSERT_NE(view, nullptr);
  Paint(*view);
  EXPECT_TRUE(o.log.drawn.empty());
  EXPECT_FALSE(Update(*view, reportview::kViewFullReport).enabled);
  // Nothing shown yet, but the window holds the first page.
  EXPECT_EQ(view->AdjustSizeToContents(), 1);
  const std::string pdf = NewPdf("pages");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(o.log.printed, (std::vector<std::string>{"p0", "p1", "p2"}));
  EXPECT_EQ(PdfPages(pdf), 3);
  // A single page can be shown with View Full Report.
  CVis2View* single = o.model.MakeVis2View(nullptr, Series(o.log, "s", 1));
  ASSERT_TRUE(Update(*single, reportview::kViewFullReport).enabled);
  single->OnCmdMsg(reportview::kViewFullReport, nullptr);
  Paint(*single);
  EXPECT_EQ(o.log.drawn, std::vector<std::string>{"s0"});
}

// Fitting sets the viewport to the drawing's size in inches times the screen's logical DPI and
// returns 1. A maximised frame is left alone, and 0 is returned.
TEST(CVis2View, FitsItsFrameToTheDrawingUnlessMaximised) {
  Opened o;
  CVis2View* view = o.model.MakeVis2View(Page(o.log, "graph", {2000, 1000}), std::unique_ptr<Vis2Report>());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->AdjustSizeToContents(), 1);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // These passes let the resize and the frame's layout settle before sizes are read.
  QCoreApplication::processEvents();  // the frame's layout
  // 2 x 1 inches at the screen's pixels per inch.
  EXPECT_EQ(view->Viewport()->width(), 2 * view->logicalDpiX());
  EXPECT_EQ(view->Viewport()->height(), view->logicalDpiY());
  view->GetParentFrame()->showMaximized();
  const QSize maximised = view->GetParentFrame()->size();
  EXPECT_EQ(view->AdjustSizeToContents(), 0);
  EXPECT_EQ(view->GetParentFrame()->size(), maximised);
}

// A frame that grows to its drawing where the area placed it, near the
// area's right edge, stays in the area: it moves back, and a drawing
// larger than the area scrolls.
TEST(CVis2View, FitsItsFrameWithinTheMainWindowsClientArea) {
  Opened o;
  o.app.Frame().resize(900, 700);
  o.app.Frame().show();
  QCoreApplication::processEvents();
  CVis2View* view = o.model.MakeVis2View(Page(o.log, "graph", {4000, 3000}), std::unique_ptr<Vis2Report>());
  ASSERT_NE(view, nullptr);
  ui::ChildFrame* frame = view->GetParentFrame();
  const QMdiArea* area = frame->mdiArea();
  ASSERT_NE(area, nullptr);
  const QRect room = area->viewport()->rect();
  // The frame is placed 150 pixels short of the right edge, at 120 by 100. Growing to a 4 by 3
  // inch drawing would cross the edge unless the frame moves left.
  frame->setGeometry(room.width() - 150, 20, 120, 100);
  ASSERT_EQ(view->AdjustSizeToContents(), 1);
  EXPECT_TRUE(room.contains(frame->geometry())) << frame->x() << "," << frame->y() << " " << frame->width() << "x"
                                                << frame->height() << " in " << room.width() << "x" << room.height();
  EXPECT_GT(frame->width(), 120);
  frame->resize(120, 100);
  // A 40 by 30 inch drawing is larger than the area, so the frame is bounded by the area and the
  // view scrolls.
  ASSERT_EQ(o.model.MakeVis2View(Page(o.log, "big", {40000, 30000}), std::unique_ptr<Vis2Report>())->AdjustSizeToContents(), 1);
  // Checks every child frame, including the first one after the second fit.
  for (ui::ChildFrame* f : o.app.Frame().GetChildFrames()) EXPECT_TRUE(room.contains(f->geometry()));
}

// A subtitle already in double parentheses is appended after a space as it stands, and any other
// subtitle is wrapped in << >>. Only the first title carries the subtitle, and extra subtitles are
// dropped. The page count follows the titles, not the number of pages given.
TEST(CVis2ViewMultiReport, CaptionsJoinTitlesAndSubtitlesOfAnyLength) {
  const struct {
    std::vector<std::string> titles, subtitles;
    std::vector<std::string> captions;
  } cases[] = {
      {{"T"}, {"((b))"}, {"T ((b))"}},
      {{"T"}, {"b"}, {"T <<b>>"}},
      {{"T", "U", "V"}, {"b"}, {"T <<b>>", "U", "V"}},
      {{"T"}, {"b", "c"}, {"T <<b>>"}},
  };
  uitest::AppFixture app;
  for (const auto& c : cases) {
    Log log;
    CVis2ViewMultiReport view;
    view.SetVis2(Series(log, "g", 3), Series(log, "r", 3), &c.titles, &c.subtitles);
    EXPECT_EQ(view.GetCaptions(), c.captions);
    EXPECT_EQ(view.GetNumberOfPages(), static_cast<int>(c.titles.size()));
    EXPECT_EQ(view.GetPageNumber(), 0);
  }
  Log log;
  CVis2ViewMultiReport view;
  const std::vector<std::string> titles{"A", "B"};
  // Without report pages there is no current page, so the page number is -1.
  view.SetVis2(Series(log, "g", 2), Pages(), &titles, nullptr);  // no report pages: nothing
  EXPECT_EQ(view.GetPageNumber(), -1);
  // Without titles the view counts no pages, yet the current page stays 0.
  view.SetVis2(Series(log, "g", 2), Series(log, "r", 2), nullptr, nullptr);
  EXPECT_EQ(view.GetNumberOfPages(), 0);
  EXPECT_EQ(view.GetPageNumber(), 0);
}

// The caption is the page title with the model name as subtitle. Next on the last page and Prev on
// the first page leave the page where it is, and those commands are disabled there.
TEST(CVis2ViewMultiReport, PageCommandsMoveWithinTheSeriesAndSetTheCaption) {
  Opened o;
  const std::vector<std::string> titles{"A", "B", "C", "D"};
  bool decisionMenu = false;
  CVis2ViewMultiReport* view =
      o.model.MakeVis2View(Series(o.log, "g", 4), Series(o.log, "r", 4), &titles, decisionMenu, nullptr);
  ASSERT_NE(view, nullptr);
  ui::ChildFrame* frame = view->GetParentFrame();
  EXPECT_FALSE(Update(*view, CVis2ViewMultiReport::kFirstPage).enabled);
  EXPECT_FALSE(Update(*view, CVis2ViewMultiReport::kPrevPage).enabled);
  EXPECT_TRUE(Update(*view, CVis2ViewMultiReport::kNextPage).enabled);
  const struct {
    unsigned command;
    int page;
    const char* caption;
  } steps[] = {
      {CVis2ViewMultiReport::kNextPage, 1, "B <<Pumps>>"}, {CVis2ViewMultiReport::kLastPage, 3, "D <<Pumps>>"},
      {CVis2ViewMultiReport::kNextPage, 3, "D <<Pumps>>"}, {CVis2ViewMultiReport::kPrevPage, 2, "C <<Pumps>>"},
      {CVis2ViewMultiReport::kFirstPage, 0, "A <<Pumps>>"}, {CVis2ViewMultiReport::kPrevPage, 0, "A <<Pumps>>"},
  };
  for (const auto& s : steps) {
    view->OnCmdMsg(s.command, nullptr);
    EXPECT_EQ(view->GetPageNumber(), s.page) << s.command;
    EXPECT_EQ(frame->GetWindowText(), s.caption);
  }
  view->GoToLastPage();
  EXPECT_FALSE(Update(*view, CVis2ViewMultiReport::kNextPage).enabled);
  EXPECT_FALSE(Update(*view, CVis2ViewMultiReport::kLastPage).enabled);
  EXPECT_TRUE(Update(*view, CVis2ViewMultiReport::kFirstPage).enabled);
  // The full report of the same page, then its graph again.
  Paint(*view);
  EXPECT_EQ(o.log.drawn.back(), "g3");
  // The toggle keeps the page, so the report shown is r3, for page 3.
  view->OnCmdMsg(reportview::kViewFullReport, nullptr);
  Paint(*view);
  EXPECT_EQ(o.log.drawn.back(), "r3");
  EXPECT_EQ(view->GetPageNumber(), 3);
  EXPECT_EQ(Update(*view, reportview::kViewFullReport).text, "&View Graph");
}

// Printing covers the three report forms only. Closing the view releases the pages and empties the
// page count, while the frame object is not yet destroyed, so a late paint draws nothing.
TEST(CVis2ViewMultiReport, PrintsTheReportFormsAndReleasesThePagesWhenClosed) {
  Opened o;
  const std::vector<std::string> titles{"A", "B", "C"};
  bool decisionMenu = false;
  CVis2ViewMultiReport* view =
      o.model.MakeVis2View(Series(o.log, "g", 3), Series(o.log, "r", 3), &titles, decisionMenu, nullptr);
  ASSERT_NE(view, nullptr);
  const std::string pdf = NewPdf("multireport");
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_EQ(o.log.printed, (std::vector<std::string>{"r0", "r1", "r2"}));
  EXPECT_EQ(PdfPages(pdf), 3);
  view->close();
  // Six is 3 graph pages plus 3 report pages.
  EXPECT_EQ(o.log.deleted.size(), 6u);
  EXPECT_EQ(view->GetNumberOfPages(), 0);
  EXPECT_FALSE(view->GetParentFrame()->IsDestroyed());
  Paint(*view);
  EXPECT_EQ(o.log.drawn.size(), 0u);
}

// No titles are given, so captions come from the model name and submodel, giving Pumps (A). Page 0
// has both forms but page 1 lost its report, so titling stops after one page and the view counts
// one page.
TEST(TALVOModel, UntitledPagesAreTitledWhileBothFormsOfAPageExist) {
  Opened o;
  o.model.SetSubmodelName("A", "");
  Pages reports = Series(o.log, "r", 3);
  reports[1].reset();
  bool decisionMenu = false;
  CVis2ViewMultiReport* view =
      o.model.MakeVis2View(Series(o.log, "g", 3), std::move(reports), nullptr, decisionMenu, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCaptions(), std::vector<std::string>{"Pumps (A)"});
  EXPECT_EQ(view->GetNumberOfPages(), 1);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText(), "Pumps (A)");
}

// Both calls on the first model get menu 130 whatever decisionMenu says, because the first
// multi-page report of a model decides the menu. A fresh model called with false gets 129.
TEST(TALVOModel, TheFirstMultiPageReportFixesItsMenu) {
  Opened o;
  const struct {
    bool decisionMenu;
    unsigned menu;
  } cases[] = {{true, 130}, {false, 130}};
  for (const auto& c : cases) {
    bool decisionMenu = c.decisionMenu;
    CVis2ViewMultiReport* view =
        o.model.MakeVis2View(Series(o.log, "g", 1), Series(o.log, "r", 1), nullptr, decisionMenu, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetMenuResource(), c.menu);
    // The frame is of the multi-report frame class.
    EXPECT_NE(dynamic_cast<CMultiReportChildFrame*>(view->GetParentFrame()), nullptr);
  }
  TALVOModelFromDao other;
  bool modelling = false;
  CVis2ViewMultiReport* view =
      other.MakeVis2View(Series(o.log, "g", 1), Series(o.log, "r", 1), nullptr, modelling, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParentFrame()->GetMenuResource(), 129u);
  // Closes the second model's views here, since Opened only closes its own model's views.
  other.CloseViews();
}

// A view for a scheme slot of the model.
class PlainView : public ui::View {};

// Each OnGetGeneralScheme opens a new frame rather than reusing one. The frame sits at x = client
// width times 0.33333, truncated, with full height and the remaining width: for a 900-pixel client
// that is x 299 and width 600. A slot set to null makes GetTPView open nothing.
TEST(TALVOModel, SchemeViewsOpenANewFrameOverTheRightTwoThirdsEachTime) {
  Opened o;
  o.model.SetViewTemplate(TALVOModel::kOverviewScheme,
                          ui::DocTemplate::Make<ui::Document, ui::ChildFrame, PlainView>(129));
  o.model.OnGetGeneralScheme();
  o.model.OnGetGeneralScheme();
  o.model.SetViewTemplate(TALVOModel::kTransitionScheme, nullptr);
  o.model.GetTPView();  // an empty slot: nothing opens
  ASSERT_EQ(o.model.GetViews().size(), 2u);
  const QRect client = o.app.Frame().MdiClient()->viewport()->rect();
  for (ui::View* view : o.model.GetViews()) {
    const QRect frame = view->GetParentFrame()->geometry();
    EXPECT_EQ(frame.x(), static_cast<int>(client.width() * 0.33333));
    EXPECT_EQ(frame.y(), 0);
    EXPECT_EQ(frame.width(), static_cast<int>(client.width() * (1 - 0.33333)));
    EXPECT_EQ(frame.height(), client.height());
  }
  EXPECT_NE(o.model.GetViews()[0]->GetParentFrame(), o.model.GetViews()[1]->GetParentFrame());
}

// The model is marked modified, yet File Close from one of its frames asks nothing and closes both
// frames, deleting probes a, b and c. The name and the statistical model remain. The close box on
// the last frame and CloseViews likewise ask nothing, which brings the deletions to five.
TEST(TALVOModel, ClosingItsViewsLeavesTheModelUsable) {
  Opened o;
  o.model.SetStatModel(std::make_unique<StatModel>());
  o.model.SetModifiedFlag();
  ASSERT_NE(o.model.MakeVis2View(Page(o.log, "a"), std::unique_ptr<Vis2Report>()), nullptr);
  CVis2View* second = o.model.MakeVis2View(Page(o.log, "b"), Report(o.log, "c"));
  ASSERT_NE(second, nullptr);
  // File Close while a view of the model is active: no question, every frame goes.
  second->GetParentFrame()->OnCmdMsg(ui::ID_FILE_CLOSE, nullptr);
  // Frames are deleted later, and flushing runs those deletions before the checks.
  uitest::FlushDeletes();
  EXPECT_TRUE(o.model.GetViews().empty());
  EXPECT_EQ(o.log.deleted.size(), 3u);
  EXPECT_EQ(o.model.GetModelName(), "Pumps");
  EXPECT_NE(o.model.GetStatModel(), nullptr);
  // Closing the last frame by its close box asks nothing either.
  CVis2View* third = o.model.MakeVis2View(Page(o.log, "d"), std::unique_ptr<Vis2Report>());
  ASSERT_NE(third, nullptr);
  third->GetParentFrame()->RequestClose();
  uitest::FlushDeletes();
  EXPECT_TRUE(o.model.GetViews().empty());
  ASSERT_NE(o.model.MakeVis2View(Page(o.log, "e"), std::unique_ptr<Vis2Report>()), nullptr);
  o.model.CloseViews();
  uitest::FlushDeletes();
  EXPECT_TRUE(o.model.GetViews().empty());
  EXPECT_EQ(o.log.deleted.size(), 5u);
}

}  // namespace
