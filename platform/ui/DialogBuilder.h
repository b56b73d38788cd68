#pragma once
// Builds the controls of a dialog template into a widget: each control at
// its template position (dialog units turned into pixels with the font's
// base units), with its id, text and style.  Radio buttons form groups as
// in the template: a group runs from a radio button with kGroup (or after
// any other control) to the next group start; clicking one unchecks the
// others.  Custom controls are made by the factory registered under their
// class name; a template that names an unknown class cannot be built.

#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QRect>

class QAbstractButton;
class QPlainTextEdit;
class QWidget;

namespace ui {

struct ControlTemplate;
struct DialogTemplate;

// Dialog units of a font: x units are a quarter, y units an eighth of the
// font's average character width and height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font = QFont());
  int X(int du) const;
  int Y(int du) const;
  QRect Map(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
  int BaseX() const { return m_baseX; }
  int BaseY() const { return m_baseY; }

 private:
  int m_baseX, m_baseY;
};

using ControlFactory = std::function<QWidget*(QWidget* parent)>;
// A factory that reads the control's template too (its stored properties).
using TemplateControlFactory = std::function<QWidget*(QWidget* parent, const ControlTemplate& control)>;
// Registers a custom control class (the grid control, ...).
void RegisterControlClass(const std::string& className, ControlFactory factory);
void RegisterControlClass(const std::string& className, TemplateControlFactory factory);
void UnregisterControlClass(const std::string& className);

// Creates the controls of `t` in `parent`; returns false (and sets
// `failedClass`) when a custom control class is unknown or its factory
// failed; controls made until then stay.
bool BuildControls(QWidget* parent, const DialogTemplate& t, const DialogUnits& units,
                   std::string* failedClass = nullptr);
// The size of the template's client area in pixels.
QSize TemplateSize(const DialogTemplate& t, const DialogUnits& units);

// The font of a template: its face drawn by the drawing layer's face
// table (MapFace) at its point size; an empty face gives the application
// font (see Application.h).
QFont TemplateFont(const DialogTemplate& t);

// Tab stops in dialog units as pixel positions from the text's left edge,
// up to `width` pixels: one value sets a stop every that many units,
// several set stops at those positions.
std::vector<int> TabStopPositions(const std::vector<int>& dialogUnits, const DialogUnits& units, int width);
// Sets the tab stops (dialog units of the edit's font, as above) of a
// multi-line edit.
void SetEditTabStops(QPlainTextEdit* edit, const std::vector<int>& dialogUnits);
// The default tab stop of edits and list boxes: every 32 dialog units.
inline constexpr int kDefaultTabStop = 32;

// The radio buttons of the group of `radio`, in order.
std::vector<QAbstractButton*> RadioGroup(QAbstractButton* radio);
// Marks `control` as the first of a group (kGroup).
void SetGroupStart(QWidget* control, bool start = true);

}  // namespace ui
