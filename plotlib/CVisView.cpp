/*
 * Forwards the view's commands, paint, print, mouse and size events to its viewer, and turns the
 * viewer's mode and zoom type into the check marks of the commands. The view owns the viewer, the
 * toolbar and the drawing handed to SetDrawing. The viewer holds the drawing too, so teardown must
 * detach it before deleting it. IdentFilter is a standalone helper for derived views.
 */
#include "plotlib/CVisView.h"

#include <climits>
#include <cstdlib>

#include <QVBoxLayout>

#include "platform/draw/Gdi.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/CToolBarPsComboBox.h"
#include "plotlib/PlotResources.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

using namespace plotlib;

CVisView::CVisView(QWidget* parent) : ui::ScrollView(parent), m_viewer(std::make_unique<VisViewer>(this)) {
  VisViewer* v = m_viewer.get();
  OnCommand(ID_TEST_SELECTOBJECT, [v] { v->OnTestSelectObject(); });
  OnCommand(ID_ZOOM_RECTANGLE, [v] { v->OnZoomRectangle(); });
  OnCommand(ID_ZOOM_ENLARGE, [v] { v->OnZoomEnlarge(); });
  OnCommand(ID_ZOOM_REDUCE, [v] { v->OnZoomReduce(); });
  OnCommand(ID_ZOOM_FITWINVERTICALY, [v] { v->OnZoomFitwinverticaly(); });
  OnCommand(ID_ZOOM_FITWINHORIZONTALY, [v] { v->OnZoomFitwinhorizontaly(); });
  OnCommand(ID_ZOOM_FITWINDOW, [v] { v->OnZoomFitwindow(); });
  OnCommand(ID_TEST_FONTTABLE, [v] { v->EditFontTable(); });
  OnCommand(ID_TEST_COLORTABLE, [v] { v->OnTestColorTable(); });
  OnCommand(ID_TEST_PENTABLE, [v] { v->OnTestPenTable(); });
  // Each row links a command to the value it is checked for. byMode compares with the viewer's
  // mode (select or a one-click zoom), otherwise with its zoom type (the fit commands).
  const struct {
    unsigned id;
    bool byMode;
    int value;
  } checks[] = {{ID_TEST_SELECTOBJECT, true, VisViewer::kSelect},
                {ID_ZOOM_RECTANGLE, true, VisViewer::kZoomRectangle},
                {ID_ZOOM_ENLARGE, true, VisViewer::kEnlarge},
                {ID_ZOOM_REDUCE, true, VisViewer::kReduce},
                {ID_ZOOM_FITWINVERTICALY, false, VisViewer::kFitHeight},
                {ID_ZOOM_FITWINHORIZONTALY, false, VisViewer::kFitWidth},
                {ID_ZOOM_FITWINDOW, false, VisViewer::kFitWindow}};
  for (const auto& c : checks)
    OnUpdateCommand(c.id, [v, c](ui::CmdUI& cmd) {
      // The command is checked only while the viewer's current mode or zoom type equals the row's
      // value, so at most one command of each group is checked.
      cmd.SetCheck((c.byMode ? v->GetMode() : v->GetZoomType()) == c.value ? 1 : 0);
    });
  EnableStandardPrinting();
}

CVisView::~CVisView() {
  // The drawing is the view's: the root lets go of it first.
  m_viewer->Reset();
  // The viewer goes before the drawing and toolbar are deleted, so nothing left in it can reach
  // them.
  m_viewer.reset();
  delete m_toolBar;
  delete m_drawing;
}

void CVisView::SetDrawing(Vis2Tools* drawing) {
  if (!m_viewer) return;
  // Handing the current drawing over again would let Set delete the drawing it is given.
  if (drawing == m_drawing) return;
  m_viewer->Set(drawing);  // deletes the old drawing
  m_drawing = drawing;
}

int CVisView::CreateToolBar(unsigned resourceId, const unsigned* buttons, int count) {
  auto* bar = new CToolBarPsComboBox(this);
  // Each button press is routed as a command to this view. On failure the new bar is dropped and
  // any existing toolbar stays.
  if (!bar->LoadButtons(resourceId, buttons, count, [this](unsigned id) { OnCmdMsg(id, nullptr); })) {
    delete bar;
    return 0;
  }
  delete m_toolBar;
  m_toolBar = bar;
  // The bar goes to the top only when the view's layout is a vertical box layout; otherwise it is
  // created but not placed.
  if (auto* box = dynamic_cast<QVBoxLayout*>(layout())) box->insertWidget(0, bar);
  return 1;
}

int CVisView::IdentFilter(std::string& text, int option) {
  const std::size_t open = text.rfind('[');
  if (open == std::string::npos) return INT_MIN;
  // The number is read from after the last '[' up to, not including, the last character (the
  // closing bracket). With "Pump [3]": open 5, end 7, substr(6, 1) is "3", n is 3. Option 0 or 2
  // leaves "Pump " with its trailing space. A non-numeric inside gives 0.
  const std::size_t end = text.size() - 1;
  const int n = std::atoi(text.substr(open + 1, end > open ? end - open - 1 : 0).c_str());
  switch (option) {
    case 0:
      text.erase(open);
      return 0;
    case 1:
      return n;
    case 2:
      text.erase(open);
      return n;
    default:
      sys::MessageBox("the option is not specified in CMultiGraphView::IdentFilter", sys::MB_OK);
      return INT_MIN;
  }
}

void CVisView::OnInitialUpdate() {
  SetScrollSizes(draw::MM_TEXT, draw::Size(100, 100));
  ui::ScrollView::OnInitialUpdate();
}

void CVisView::OnDraw(draw::DC* dc) { m_viewer->OnDraw(dc); }

void CVisView::OnPrepareDC(draw::DC* dc, ui::PrintInfo* info) {
  ui::ScrollView::OnPrepareDC(dc, info);
  // While printing, the page size comes from the print path; on screen the scroll range follows
  // the drawing's logical size and is reset only when it or the mapping mode changed.
  if (dc->IsPrinting() || !m_viewer) return;
  const draw::Size size = m_viewer->LogicalSize();
  if (GetMapMode() != draw::MM_TEXT || GetTotalSize() != size) SetScrollSizes(draw::MM_TEXT, size);
}

bool CVisView::OnPreparePrinting(ui::PrintInfo& info) {
  const bool ok = m_viewer->OnPreparePrinting(&info) != 0;
  // Preview always shows one page, even when the viewer refused to prepare.
  info.m_nNumPreviewPages = 1;
  return ok;
}

void CVisView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) { m_viewer->OnBeginPrinting(dc, &info); }

void CVisView::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  // The band settings are handed over before every page, so a derived view may change them between
  // print jobs.
  m_viewer->SetNumGraphs(m_bandItemHeight, m_bandItemsPerPage);
  m_viewer->OnPrint(dc, &info);
}

void CVisView::OnEndPrinting(draw::DC* dc, ui::PrintInfo& info) { m_viewer->OnEndPrinting(dc, &info); }

void CVisView::OnLButtonDown(unsigned flags, QPoint point) {
  m_viewer->OnLButtonDown(flags, draw::Point(point.x(), point.y()));
}

void CVisView::OnLButtonUp(unsigned flags, QPoint point) {
  m_viewer->OnLButtonUp(flags, draw::Point(point.x(), point.y()));
}

void CVisView::OnMouseMove(unsigned flags, QPoint point) {
  m_viewer->OnMouseMove(flags, draw::Point(point.x(), point.y()));
}

void CVisView::OnMouseLeave() { m_viewer->OnMouseExit(); }

void CVisView::OnSize(int cx, int cy) { m_viewer->OnSize(0, cx, cy); }
