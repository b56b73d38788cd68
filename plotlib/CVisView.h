#pragma once
// The scroll view that shows one drawing (a page tree under a tool
// scope): it zooms, fits the drawing to the window, selects, moves and
// resizes elements, edits the drawing's tool tables and prints the drawing
// at 1:1, optionally as a band of equal items per page.  Its viewer does
// the work; derived views build the drawing and hand it over with
// SetDrawing (the view owns it from then on).
//
// Commands: 32501 select, 32502 zoom rectangle, 32503 enlarge and 32504
// reduce at the next click, 32505 fit height, 32506 fit width, 32507 fit
// window, 32508 to 32510 the font, colour and pen table editors; the
// standard print, direct print and print preview commands.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

class CToolBarPsComboBox;
class VisViewer;
class Vis2Tools;

class CVisView : public ui::ScrollView {
 public:
  explicit CVisView(QWidget* parent = nullptr);
  ~CVisView() override;

  // Hands the drawing to the viewer (an old one is deleted; the same one
  // changes nothing).
  void SetDrawing(Vis2Tools* drawing);
  Vis2Tools* GetDrawing() const { return m_drawing; }
  VisViewer* Viewer() const { return m_viewer.get(); }
  // A toolbar from resource `resourceId` with the given buttons at the top
  // of the view; 0 when the resource is missing.
  int CreateToolBar(unsigned resourceId, const unsigned* buttons, int count);
  CToolBarPsComboBox* ToolBar() const { return m_toolBar; }
  // An ident text may end in a number in brackets ("Pump [3]").  Option 0
  // removes the bracket part and answers 0, option 1 answers the number,
  // option 2 does both; without a '[' the smallest int is answered, and so
  // for any other option, after a message.
  static int IdentFilter(std::string& text, int option);

  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;
  void OnPrepareDC(draw::DC* dc, ui::PrintInfo* info) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnEndPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

  // Set by derived views before printing a band of items (0: no band).
  int m_bandItemHeight = 0;
  int m_bandItemsPerPage = 0;

 protected:
  void OnLButtonDown(unsigned flags, QPoint point) override;
  void OnLButtonUp(unsigned flags, QPoint point) override;
  void OnMouseMove(unsigned flags, QPoint point) override;
  void OnMouseLeave() override;
  void OnSize(int cx, int cy) override;

  // For derived views; the library does not use them.
  std::vector<std::string> m_idents;
  std::string m_texts[3];
  int m_values[3] = {0, 0, 0};
  int m_option = 1;

 private:
  std::unique_ptr<VisViewer> m_viewer;
  Vis2Tools* m_drawing = nullptr;
  CToolBarPsComboBox* m_toolBar = nullptr;
};
