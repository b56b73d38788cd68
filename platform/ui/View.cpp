/*
 * Implements the base view: a QWidget that belongs to a Document, sends unhandled commands on to
 * that document, turns Qt events into OnXxx hooks, and drives printing. Screen painting and
 * printing share one drawing path, OnPrepareDC followed by OnDraw or OnPrint on a draw::QtDC over
 * a painter or a printer. Each print command runs OnPreparePrinting, whose default is
 * DoPreparePrinting: it sets up the printer and may show the print dialog. PrintPages then loops
 * over the chosen page range, calling OnPrepareDC and OnPrint for each page between StartDoc and
 * EndDoc. Preview and PDF output go through the same loop with another device.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QVariant>

#include "platform/draw/QtDC.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrintChooser.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTitle.h"

namespace ui {

View::View(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

// Taking the view out of its document on destruction keeps the document's view list from holding a
// dead pointer.
View::~View() { DetachFromDocument(); }

void View::DetachFromDocument() {
  if (m_document) m_document->RemoveView(this);
}

ChildFrame* View::GetParentFrame() const { return FrameOf(this); }

void View::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// The default ignores sender and hint and just schedules a repaint; OnInitialUpdate calls it with
// no sender and hint 0.
void View::OnUpdate(View*, std::intptr_t, Hint*) { update(); }

void View::OnActivateView(bool, View*, View*) {}

bool View::OnCmdMsg(unsigned id, CmdUI* cmdUI) {
  if (DispatchOwnCommand(id, cmdUI)) return true;
  // Without a document, a command the view does not handle itself reports false.
  return m_document && m_document->OnCmdMsg(id, cmdUI);
}

bool View::ResizeParentToClient(QSize client) {
  ChildFrame* frame = GetParentFrame();
  if (!frame || frame->isMaximized()) return false;
  // Scroll bars that come or go change the client area again: repeat
  // until it holds (twice at most, once per bar).
  for (int round = 0; round < 3; ++round) {
    const QSize now = GetClientSize();
    if (now == client) break;
    // The frame grows or shrinks by the client shortfall. For example, wanting 400x300 with
    // 380x280 now grows the frame by 20x20.
    frame->resize(frame->size() + (client - now));
    if (QLayout* layout = frame->layout()) layout->activate();
    for (QWidget* w = parentWidget(); w && w != frame; w = w->parentWidget())
      if (QLayout* inner = w->layout()) inner->activate();
    // Layouts are activated and posted layout requests are delivered here, so the next
    // GetClientSize in the loop already sees the new geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  return true;
}

void View::SetTimer(unsigned id, int ms) {
  // The TimerSet is made on the first SetTimer, and its callback hands each timer id to OnTimer.
  // KillTimer before that returns false.
  if (!m_timers) m_timers = std::make_unique<TimerSet>(this, [this](unsigned t) { OnTimer(t); });
  m_timers->Set(id, ms);
}

bool View::KillTimer(unsigned id) { return m_timers && m_timers->Kill(id); }

bool View::event(QEvent* event) {
  // Window messages come first, then mouse dispatch. A mouse event that DispatchMouse handles
  // never reaches QWidget::event, while Leave runs its hook and then goes on to QWidget.
  if (DeliverWindowMessage(this, event)) return true;
  if (auto* mouse = dynamic_cast<QMouseEvent*>(event); mouse && DispatchMouse(event, mouse->position().toPoint()))
    return true;
  if (event->type() == QEvent::Leave) OnMouseLeave();
  return QWidget::event(event);
}

void View::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  OnSize(width(), height());
}

bool View::DispatchMouse(QEvent* event, QPoint point) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const Qt::MouseButtons held = mouse->buttons();
  const Qt::KeyboardModifiers keys = mouse->modifiers();
  // MK_ flags describe buttons and keys held at the event; Qt's buttons() already includes the
  // button of a press and excludes the one of a release.
  const unsigned flags = ((held & Qt::LeftButton) ? MK_LBUTTON : 0u) | ((held & Qt::RightButton) ? MK_RBUTTON : 0u) |
                         ((held & Qt::MiddleButton) ? MK_MBUTTON : 0u) | ((keys & Qt::ShiftModifier) ? MK_SHIFT : 0u) |
                         ((keys & Qt::ControlModifier) ? MK_CONTROL : 0u);
  const Qt::MouseButton button = mouse->button();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (button == Qt::LeftButton) OnLButtonDown(flags, point);
      else if (button == Qt::RightButton) OnRButtonDown(flags, point);
      else return false;
      return true;
    case QEvent::MouseButtonRelease:
      if (button == Qt::LeftButton) OnLButtonUp(flags, point);
      else if (button == Qt::RightButton) OnRButtonUp(flags, point);
      else return false;
      return true;
    case QEvent::MouseButtonDblClick:
      if (button != Qt::LeftButton) return false;
      OnLButtonDblClk(flags, point);
      return true;
    case QEvent::MouseMove:
      OnMouseMove(flags, point);
      return true;
    default:
      return false;
  }
}

void View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  draw::QtDC dc(painter);
  // The screen path passes a null PrintInfo, which is how OnPrepareDC tells painting from
  // printing.
  OnPrepareDC(&dc, nullptr);
  OnDraw(&dc);
}

void View::OnPrepareDC(draw::DC*, PrintInfo* info) {
  // With an unknown page count only the first page prints.
  if (info) info->m_bContinuePrinting = info->GetMaxPage() != kUnknownMaxPage || info->m_nCurPage == 1;
}

void View::OnPrint(draw::DC* dc, PrintInfo&) { OnDraw(dc); }

bool View::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }

namespace {

// A printer for the job, pointed at the default printer with the page set up.
std::shared_ptr<QPrinter> JobPrinter() {
  auto printer = std::make_shared<QPrinter>();
  if (Application* app = Application::Instance()) app->PreparePrinter(*printer);
  else GetPrintChooser().PreparePrinter(*printer);
  return printer;
}

}  // namespace

// A PDF file is always a destination: without a system printer the print
// dialog and the preview offer one (the print chooser points the printer at
// it), and only a print without a dialog (Print Direct) says "You have no
// default printer!" and stops.
bool View::DoPreparePrinting(PrintInfo& info) {
  // A PDF target needs no printer or dialog; PrintToPdf makes its own device.
  if (!info.m_pdfPath.empty()) return true;
  // Without a system printer the dialogs offer a PDF file; a print without
  // a dialog has nowhere to go.
  if (info.m_bDirect && !Application::HasDefaultPrinter()) {
    sys::MessageBox(kNoDefaultPrinter, sys::MB_OK | sys::MB_ICONEXCLAMATION);
    return false;
  }
  info.m_printer = JobPrinter();
  if (const std::string title = ui::GetPrintTitle(*this); !title.empty())
    info.m_printer->setDocName(QString::fromStdString(title));
  // Preview and direct printing skip the print dialog.
  if (info.m_bPreview || info.m_bDirect) return true;
  PrintRequest request;
  // With an unknown page count the dialog offers only the first page, and the max keeps the range
  // from inverting: min 3 with max 2 offers 3 to 3.
  const unsigned last = info.GetMaxPage() == kUnknownMaxPage ? info.GetMinPage() : info.GetMaxPage();
  request.minPage = info.GetMinPage();
  request.maxPage = std::max(last, info.GetMinPage());
  request.parent = this;
  if (!GetPrintChooser().ChoosePrint(*info.m_printer, request)) return false;
  // A fromPage of 0 means the dialog chose no range, so the info keeps its own.
  if (request.fromPage != 0) info.SetPageRange(request.fromPage, request.toPage);
  return true;
}

namespace {
// The title is kept as a dynamic Qt property on the view.
constexpr const char* kPrintTitle = "talvoPrintTitle";
}  // namespace

void SetPrintTitle(View& view, const std::string& title) {
  view.setProperty(kPrintTitle, QString::fromStdString(title));
}

std::string GetPrintTitle(const View& view) {
  // The title comes from SetPrintTitle, then the frame caption, then the document title; an empty
  // property counts as unset.
  if (const QString own = view.property(kPrintTitle).toString(); !own.isEmpty()) return own.toStdString();
  if (const ChildFrame* frame = view.GetParentFrame(); frame && !frame->GetWindowText().empty())
    return frame->GetWindowText();
  const Document* doc = view.GetDocument();
  return doc ? doc->GetTitle() : std::string();
}

namespace {

// The progress of a page loop, as the progress message shows it; ends the
// display when the loop ends, however it ends.
class PageProgress {
 public:
  // The count is 0 when to is less than from, and Done then does nothing.
  PageProgress(bool preview, unsigned from, unsigned to) : m_from(from), m_count(to >= from ? to - from + 1 : 0) {
    sys::SendProgressBegin(preview ? "Preparing Print Preview" : "Printing");
  }
  ~PageProgress() { sys::SendProgressEnd(); }
  PageProgress(const PageProgress&) = delete;
  PageProgress& operator=(const PageProgress&) = delete;
  // Page `page` is done.
  void Done(unsigned page) {
    if (m_count == 0) return;
    // For pages 3 to 7 the count is 5, so finishing page 4 gives (4 - 3 + 1) * 100 / 5 = 40. A
    // message is sent only when the percent changes.
    const int percent = static_cast<int>((page - m_from + 1) * 100 / m_count);
    if (percent == m_percent) return;
    m_percent = percent;
    sys::SendProgressPercent(percent);
  }

 private:
  unsigned m_from, m_count;
  int m_percent = 0;
};

}  // namespace

bool View::PrintPages(draw::DC& dc, PrintInfo& info) {
  // OnEndPrinting pairs with OnBeginPrinting on every path, including a failed StartDoc.
  OnBeginPrinting(&dc, info);
  std::string title = ui::GetPrintTitle(*this);
  if (title.empty()) title = "Untitled";
  if (dc.StartDoc(title) <= 0) {
    OnEndPrinting(&dc, info);
    return false;
  }
  // The chosen range, kept within the pages the view now knows of.
  unsigned from = std::clamp(info.GetFromPage(), info.GetMinPage(), std::max(info.GetMinPage(), info.GetMaxPage()));
  // The upper bound is at least the minimum, so clamp never gets bounds in the wrong order. For
  // example, min 1, max 5, from 0 and to 9 give pages 1 to 5.
  unsigned to = std::clamp(info.GetToPage(), info.GetMinPage(), std::max(info.GetMinPage(), info.GetMaxPage()));
  if (info.GetMaxPage() < info.GetMinPage()) from = to = info.GetMaxPage();
  bool ok = true;
  PageProgress progress(info.m_bPreview, from, to);
  for (info.m_nCurPage = from; info.m_nCurPage <= to && info.m_bContinuePrinting; ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    // OnPrepareDC may end the job, as it does for the second page of an unknown count.
    if (!info.m_bContinuePrinting) break;
    if (dc.StartPage() <= 0) {
      ok = false;
      break;
    }
    // The printable area in device pixels becomes logical units, so OnPrint gets m_rectDraw in the
    // DC's mapping.
    draw::Rect page(0, 0, dc.GetDeviceCaps(draw::HORZRES), dc.GetDeviceCaps(draw::VERTRES));
    dc.DPtoLP(&page);
    info.m_rectDraw = page;
    OnPrint(&dc, info);
    dc.EndPage();
    progress.Done(info.m_nCurPage);
  }
  // A failed page aborts the document, and the result is true only when every page and the final
  // EndDoc succeed.
  ok = (ok ? dc.EndDoc() : dc.AbortDoc()) > 0 && ok;
  OnEndPrinting(&dc, info);
  return ok;
}

void View::EnableStandardPrinting() {
  OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
  OnCommand(ID_FILE_PRINT_DIRECT, [this] {
    PrintInfo info;
    info.m_bDirect = true;
    if (!OnPreparePrinting(info)) return;
    // An OnPreparePrinting override may return true without setting a printer, so a default
    // printer fills the gap.
    if (!info.m_printer) info.m_printer = JobPrinter();
    draw::QtDC dc(*info.m_printer);
    PrintPages(dc, info);
  });
  OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void View::OnFilePrint() {
  PrintInfo info;
  if (!OnPreparePrinting(info)) return;
  if (!info.m_printer) info.m_printer = JobPrinter();
  draw::QtDC dc(*info.m_printer);
  PrintPages(dc, info);
}

void View::OnFilePrintPreview() {
  PrintInfo info;
  info.m_bPreview = true;
  if (!OnPreparePrinting(info)) return;
  if (!info.m_printer) info.m_printer = JobPrinter();
  // Each preview render prints from a fresh copy of info, so every pass starts from the same page
  // range and flags. A single-page preview is asked for when m_nNumPreviewPages is 1.
  GetPrintChooser().ShowPreview(*info.m_printer, info.m_nNumPreviewPages == 1, [this, &info](QPrinter& printer) {
    PrintInfo pass = info;
    draw::QtDC dc(printer);
    PrintPages(dc, pass);
  }, this);
}

bool View::PrintToPdf(const std::string& path) {
  PrintInfo info;
  info.m_pdfPath = path;
  if (!OnPreparePrinting(info)) return false;
  // The PDF page size is a freshly built QPrinter's default page size. A null device from ForPdf
  // makes the call return false.
  const QPageSize page = QPrinter().pageLayout().pageSize();
  std::unique_ptr<draw::QtDC> dc = draw::QtDC::ForPdf(path, page);
  return dc && PrintPages(*dc, info);
}

}  // namespace ui
