#pragma once
// A view: a window that shows a document inside a child frame.  It is
// attached to its document when it is created (AddView) and detached when
// its window goes.  OnCreate runs when the frame makes it (a false answer
// fails the frame); OnInitialUpdate runs once after the frame is made;
// OnUpdate runs for every UpdateAllViews of the document.  Commands reach
// the active view first and go on to its document when the view has no
// handler.
//
// Drawing and printing.  A view paints through OnDraw on a device context
// that OnPrepareDC has prepared.  The standard print commands (File Print,
// Print Preview, mapped by EnableStandardPrinting) and PrintToPdf run the
// printing steps: OnPreparePrinting (the base shows the print dialog through
// DoPreparePrinting; without a system printer the dialogs offer a PDF file,
// and only a print without a dialog says "You have no default printer!"
// and stops), OnBeginPrinting, then for each page OnPrepareDC and OnPrint
// (the base draws with OnDraw), OnEndPrinting.
// The print dialog, the preview window and the printer itself come from
// the installed print chooser (PrintChooser.h).  PrintToPdf needs no
// printer and shows no dialog.
//
// Mouse and size.  OnLButtonDown and its siblings get the point in client
// coordinates (for a scroll view: in its window onto the drawing) and the
// MK_* flags of the buttons and keys held; OnMouseMove comes also without a
// button held; OnSize gives the client size.

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/TimerSet.h"

namespace draw {
class DC;
}

namespace ui {

// Buttons and keys held during a mouse message.
inline constexpr unsigned MK_LBUTTON = 0x1;
inline constexpr unsigned MK_RBUTTON = 0x2;
inline constexpr unsigned MK_SHIFT = 0x4;
inline constexpr unsigned MK_CONTROL = 0x8;
inline constexpr unsigned MK_MBUTTON = 0x10;

class ChildFrame;
class Document;
class Hint;
struct PrintInfo;

class View : public QWidget, public CmdTarget {
 public:
  explicit View(QWidget* parent = nullptr);
  ~View() override;

  Document* GetDocument() const { return m_document; }
  // The frame around the view (null before it is placed in one).
  ChildFrame* GetParentFrame() const;

  // Base: OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  // Base: repaints the view.
  virtual void OnUpdate(View* sender, std::intptr_t hint, Hint* hintObject);
  // The frame's active view changed: this view is `activated` (activate
  // true) or `deactivated` (false).
  virtual void OnActivateView(bool activate, View* activated, View* deactivated);

  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override;

  // Made by the frame; false fails the frame.  Base: true.
  virtual bool OnCreate() { return true; }
  virtual void OnDraw(draw::DC*) {}
  virtual void OnPrepareDC(draw::DC* dc, PrintInfo* info);

  virtual bool OnPreparePrinting(PrintInfo& info);
  virtual void OnBeginPrinting(draw::DC*, PrintInfo&) {}
  virtual void OnPrint(draw::DC* dc, PrintInfo& info);
  virtual void OnEndPrinting(draw::DC*, PrintInfo&) {}
  // The print dialog over the page range; false when cancelled or when
  // there is no printer (the message is shown).  Printing into a PDF file
  // needs neither.
  bool DoPreparePrinting(PrintInfo& info);
  // Maps File Print, File Print Direct and Print Preview to this view.
  void EnableStandardPrinting();
  void OnFilePrint();
  void OnFilePrintPreview();
  // Prints every page into a PDF file; false when preparation stopped or
  // the file could not be written.
  bool PrintToPdf(const std::string& path);
  // The printing steps on a printing context (a printer or a PDF file):
  // OnBeginPrinting, the pages, OnEndPrinting; false when the document
  // could not be started or ended.
  bool PrintPages(draw::DC& dc, PrintInfo& info);

  // The size of the client area (a scroll view's: the part the drawing
  // shows in, without the scroll bars).
  virtual QSize GetClientSize() const { return size(); }
  // Resizes the frame around the view, keeping the frame's position, so
  // that the view's client area becomes `client` pixels: the frame grows or
  // shrinks by the difference.  False (nothing changed) when the view has
  // no frame or the frame is maximised.
  bool ResizeParentToClient(QSize client);

  void SetTimer(unsigned id, int ms);
  bool KillTimer(unsigned id);
  // Detaches from the document (the frame calls it when it is destroyed).
  void DetachFromDocument();

  // Turns a mouse event of the client area (at `point`) into the handlers
  // below; returns false for an event that is not a mouse button or move.
  bool DispatchMouse(QEvent* event, QPoint point);

 protected:
  virtual void OnTimer(unsigned) {}
  virtual void OnLButtonDown(unsigned, QPoint) {}
  virtual void OnLButtonUp(unsigned, QPoint) {}
  virtual void OnLButtonDblClk(unsigned, QPoint) {}
  virtual void OnRButtonDown(unsigned, QPoint) {}
  virtual void OnRButtonUp(unsigned, QPoint) {}
  virtual void OnMouseMove(unsigned, QPoint) {}
  virtual void OnMouseLeave() {}
  virtual void OnSize(int, int) {}
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class Document;
  Document* m_document = nullptr;
  std::unique_ptr<TimerSet> m_timers;
};

}  // namespace ui
