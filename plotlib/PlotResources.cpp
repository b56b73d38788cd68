/*
 * Builds the library's resource module in code: the viewer's toolbar and its SVG images, the zoom
 * cursor, the command prompts and four dialog templates. Static initialisation registers the
 * module. Install then runs through g_installed, registering the PlotPicture class that the
 * templates' custom controls name. It also installs the colour, font and pen table editors and the
 * font dialog as callbacks of the drawing classes. The control ids in these templates must match
 * the ids the dialog classes use.
 */
#include "plotlib/PlotResources.h"

#include <string>

#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"
#include "plotlib/CColorTableDlg.h"
#include "plotlib/DrawColorTable.h"
#include "plotlib/DrawFont.h"
#include "plotlib/DrawFontTable.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/FontDlg.h"
#include "plotlib/FontTblDlg.h"
#include "plotlib/PenTabDlg.h"
#include "plotlib/PlotPicture.h"

namespace {

// A path in the Qt resource system, for example "zoom-in" gives ":/plotlib/zoom-in.svg".
std::string Picture(const char* name) { return std::string(":/plotlib/") + name + ".svg"; }

using ui::ControlKind;
using Control = ui::ControlTemplate;

// A bordered custom control that the PlotPicture class creates, so a dialog can paint it and hear
// presses on it.
Control Picture(unsigned id, int x, int y, int cx, int cy) {
  return Control(ControlKind::Custom, id, "", x, y, cx, cy, ui::cs::kBorder, PlotPicture::kClassName);
}

Control Text(const char* text, int x, int y, int cx, int cy, unsigned id = ui::IDC_STATIC) {
  return Control(ControlKind::Static, id, text, x, y, cx, cy);
}

// The OK button becomes the default button. Buttons are 50 x 14 unless given other sizes.
Control Button(unsigned id, const char* text, int x, int y, int cx = 50, int cy = 14) {
  return Control(id == ui::IDOK ? ControlKind::DefButton : ControlKind::Button, id, text, x, y, cx, cy);
}

// All four dialogs share one font and point size.
ui::DialogTemplate Dialog(const char* caption, int cx, int cy, std::vector<Control> controls) {
  ui::DialogTemplate t;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  t.font = "MS Sans Serif";
  t.pointSize = 8;
  t.controls = std::move(controls);
  return t;
}

void AddDialogs(ui::ResourceModule& m) {
  using ui::IDCANCEL;
  using ui::IDOK;
  // A single list-box template is reused, as control 1000, as the first control of the three table
  // dialogs.
  const Control list(ControlKind::ListBox, 1000, "", 7, 7, 100, 130, ui::cs::kBorder | ui::cs::kVScroll);
  m.dialogs[IDD_COLORTABLE] = Dialog(
      "Color Table", 250, 150,
      {list, Text("", 115, 7, 128, 14, 1001), Control(ControlKind::GroupBox, ui::IDC_STATIC, "Screen Color", 115, 25, 128, 40),
       Picture(1003, 122, 38, 60, 20), Button(1002, "Change...", 188, 41),
       Control(ControlKind::GroupBox, ui::IDC_STATIC, "Print Color", 115, 70, 128, 40), Picture(1004, 122, 83, 60, 20),
       Button(1007, "Change...", 188, 86), Button(IDOK, "OK", 135, 129), Button(IDCANCEL, "Cancel", 193, 129)});
  // Text 1008 is the id FontTblDlg passes to ToolTableDlg. Pictures 1011 and 1010 and buttons 4
  // and 3 are the samples and commands FontTblDlg handles.
  m.dialogs[IDD_FONTTABLE] = Dialog(
      "Font Table", 270, 150,
      {list, Text("Font Name", 115, 7, 148, 14, 1008),
       Control(ControlKind::GroupBox, ui::IDC_STATIC, "Screen Preview", 115, 25, 148, 45), Picture(1011, 122, 37, 80, 26),
       Button(4, "Change...", 208, 43), Control(ControlKind::GroupBox, ui::IDC_STATIC, "Print Preview", 115, 75, 148, 45),
       Picture(1010, 122, 87, 80, 26), Button(3, "Change...", 208, 93), Button(IDOK, "OK", 155, 129),
       Button(IDCANCEL, "Cancel", 213, 129)});
  // Combo 1017 and edits 1014 and 1015 are PenTabDlg's pattern, run and width controls. The text,
  // pictures and buttons reuse the font table's ids.
  m.dialogs[IDD_PENTABLE] = Dialog(
      "Pen Table", 270, 190,
      {list, Text("", 115, 7, 148, 14, 1008), Text("Pattern", 115, 26, 40, 10),
       Control(ControlKind::ComboBox, 1017, "", 160, 24, 103, 100, ui::cs::kDropDownList | ui::cs::kVScroll),
       Text("Run", 115, 44, 40, 10), Control(ControlKind::Edit, 1014, "", 160, 42, 103, 12, ui::cs::kBorder),
       Text("Width", 115, 60, 40, 10), Control(ControlKind::Edit, 1015, "", 160, 58, 40, 12, ui::cs::kBorder),
       Control(ControlKind::GroupBox, ui::IDC_STATIC, "Screen Preview", 115, 75, 148, 40), Picture(1011, 122, 87, 80, 20),
       Button(4, "Color", 208, 90), Control(ControlKind::GroupBox, ui::IDC_STATIC, "Print Preview", 115, 120, 148, 40),
       Picture(1010, 122, 132, 80, 20), Button(3, "Color", 208, 135), Button(IDOK, "OK", 155, 169),
       Button(IDCANCEL, "Cancel", 213, 169)});
  // The colour picker template has no list: nine picture areas, three edits for red, green and
  // blue, and the OK and Cancel buttons.
  m.dialogs[IDD_XCOLOR] = Dialog(
      "Color", 262, 165,
      {Picture(1002, 7, 7, 60, 60), Picture(1005, 72, 7, 60, 60), Picture(1003, 137, 7, 60, 60),
       Picture(1004, 205, 7, 50, 60), Picture(1006, 7, 74, 190, 10), Picture(1008, 7, 87, 190, 10),
       Picture(1010, 7, 100, 190, 10), Picture(1009, 7, 113, 190, 10), Picture(1011, 7, 128, 190, 12),
       Text("Red", 205, 75, 22, 10), Control(ControlKind::Edit, 1013, "", 228, 73, 27, 12, ui::cs::kBorder),
       Text("Green", 205, 89, 22, 10), Control(ControlKind::Edit, 1014, "", 228, 87, 27, 12, ui::cs::kBorder),
       Text("Blue", 205, 103, 22, 10), Control(ControlKind::Edit, 1001, "", 228, 101, 27, 12, ui::cs::kBorder),
       Button(IDOK, "OK", 150, 146), Button(IDCANCEL, "Cancel", 205, 146)});
}

ui::ResourceModule MakeModule() {
  using namespace plotlib;
  ui::ResourceModule m;
  m.name = "plotlib";
  // Twelve buttons, each 16 x 15.
  m.toolbars[IDR_VISVIEW] = ui::ToolBarResource{
      16,
      15,
      {ID_TEST_SELECTOBJECT, ID_ZOOM_RECTANGLE, ID_ZOOM_ENLARGE, ID_ZOOM_REDUCE, ID_ZOOM_FITWINVERTICALY,
       ID_ZOOM_FITWINHORIZONTALY, ID_ZOOM_FITWINDOW, ID_TEST_FONTTABLE, ID_TEST_COLORTABLE, ID_TEST_PENTABLE,
       ID_VIEW_BUTTON1, ID_VIEW_BUTTON2}};
  // One image per toolbar command, in the same order, so the images and the command list must
  // change together.
  m.images[IDR_VISVIEW] = ui::SvgStrip(
      {Picture("select"), Picture("zoom-rectangle"), Picture("zoom-in"), Picture("zoom-out"), Picture("fit-vertically"),
       Picture("fit-horizontally"), Picture("fit-window"), Picture("font-table"), Picture("color-table"),
       Picture("pen-table"), Picture("button1"), Picture("button2")},
      16, 15);
  // A magnifying glass whose lens centre is the hot spot.
  m.cursors[IDC_ZOOM] = {ui::SvgImage(Picture("zoom-cursor"), 32, 32), 8, 8};
  // The status-bar prompts and tool tips of the viewer's commands.
  m.strings = {
      {ID_TEST_SELECTOBJECT, "Select and move the elements of the drawing\nSelect"},
      {ID_ZOOM_RECTANGLE, "Zoom to a rectangle drawn with the mouse\nZoom Rectangle"},
      {ID_ZOOM_ENLARGE, "Enlarge the drawing at the next click\nZoom In"},
      {ID_ZOOM_REDUCE, "Reduce the drawing at the next click\nZoom Out"},
      {ID_ZOOM_FITWINVERTICALY, "Fit the drawing to the window's height\nFit Vertically"},
      {ID_ZOOM_FITWINHORIZONTALY, "Fit the drawing to the window's width\nFit Horizontally"},
      {ID_ZOOM_FITWINDOW, "Fit the drawing to the window\nFit Window"},
      {ID_TEST_FONTTABLE, "Edit the fonts of the drawing\nFont Table"},
      {ID_TEST_COLORTABLE, "Edit the colours of the drawing\nColor Table"},
      {ID_TEST_PENTABLE, "Edit the pens of the drawing\nPen Table"},
  };
  // The dialogs are added after the toolbar and strings, into the same module.
  AddDialogs(m);
  return m;
}

// Defined before g_registration, which refers to it; within one file, static objects are
// initialised in order of definition.
const ui::ResourceModule g_module = MakeModule();
// Loading the library registers its resources.
const ui::ResourceRegistration g_registration(g_module);

bool Install() {
  // The control class is registered before any editor can open a dialog whose template names it.
  PlotPicture::Register();
  plotlib::InstallEditors();
  return true;
}

}  // namespace

// Loading the library also installs the editors of the tool tables and fonts.
const bool g_installed = Install();

// Each table editor runs its dialog modally over the table it is handed, and answers 1 for OK and
// 0 otherwise.
void plotlib::InstallEditors() {
  DrawColorTable::SetDialog([](DrawColorTable& table) {
    CColorTableDlg dialog(table);
    return dialog.DoModal() == static_cast<int>(ui::IDOK) ? 1 : 0;
  });
  DrawFontTable::SetDialog([](DrawFontTable& table) {
    FontTblDlg dialog(table);
    return dialog.DoModal() == static_cast<int>(ui::IDOK) ? 1 : 0;
  });
  DrawPenTable::SetDialog([](DrawPenTable& table) {
    PenTabDlg dialog(table);
    return dialog.DoModal() == static_cast<int>(ui::IDOK) ? 1 : 0;
  });
  // The font tool's dialog is given as a plain function, FontDlg::Run, with no lambda around it.
  DrawFont::SetFontDialog(&FontDlg::Run);
}
