#pragma once
// What the two report views share: showing a drawing at 1:1 through a
// drawing root, printing it, sizing the scroll area and the frame to it,
// and the tool tip of View Full Report.  A drawing's extent is in
// thousandths of an inch; on the screen it becomes pixels by the screen's
// pixels per inch (a rounding multiply-divide).

#include <initializer_list>
#include <string>

#include <QSize>

#include "platform/draw/Geometry.h"
#include "plotlib/Vis2Main.h"

class DrawingWindow;
class Vis2;

namespace ui {
class ScrollView;
class View;
}

namespace reportview {

// A drawing root around a drawing it does not own: the drawing is handed
// back (detached) when the root goes.
class BorrowedRoot {
 public:
  explicit BorrowedRoot(Vis2* drawing);
  ~BorrowedRoot();
  BorrowedRoot(const BorrowedRoot&) = delete;
  BorrowedRoot& operator=(const BorrowedRoot&) = delete;
  Vis2Main& Root() { return m_root; }

 private:
  Vis2Main m_root;
};

// The drawing's extent in the view's pixels.
draw::Size DrawingPixels(const ui::ScrollView& view, Vis2& drawing);
// The extent in the view's pixels that holds each of the drawings (null
// ones left out): what a report window asks for to show its graph and its
// whole page.  Empty without drawings.
QSize PixelsForAll(const ui::ScrollView& view, std::initializer_list<Vis2*> drawings);
// Scroll sizes (MM_TEXT) of the drawing's extent in pixels less 2.
void FitScrollSizes(ui::ScrollView& view, Vis2& drawing);
// One paint of `root` on the view's context: its mapping prepared for the
// context, zoom 1:1, its logical origin minus the scroll position, the
// scroll sizes following its converted extent (less 5, at least 1), drawn
// with `window` as its window.
void PaintOnScreen(ui::ScrollView& view, Vis2Main& root, draw::DC* dc, DrawingWindow* window);
// Draws `root` 1:1 on a printing context: its top the printed reports'
// margin below the printable area's, centred across it.
void PrintOnPage(Vis2Main& root, draw::DC* dc);
// Resizes the view's frame, keeping its place, so that the view's client
// area becomes `pixels`; 1.  0 when the frame is maximised or missing.
int FitFrameToDrawing(ui::ScrollView& view, const draw::Size& pixels);
// Titles the frame of a report window after its report: `report`, then
// " - " and `subject` (the model the report is about) when there is one.
// The frame keeps the title and takes no number of its document.  What
// the view prints is named the other way round ("Pumps - Cost Function"),
// so that the files of one model lie together.
void NameReportWindow(ui::View* view, const std::string& report, const std::string& subject);

// Command 32810 and its texts.
inline constexpr unsigned kViewFullReport = 32810;
inline constexpr const char* kViewGraphText = "&View Graph";
inline constexpr const char* kViewFullReportText = "&View Full Report";
// The tool tip of View Full Report ("Graph" while the full report is shown,
// else "Full Report"); false for any other id.
bool FullReportToolTip(unsigned id, bool fullReportShown, std::string& tip);

}  // namespace reportview
