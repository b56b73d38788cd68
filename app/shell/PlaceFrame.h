#pragma once
// Places an MDI child frame in the main window's client area.

class QWidget;

// Moves the frame of `window` (the window itself when it is a child frame,
// else the frame that holds it) to the rectangle given by fractions of the
// client area: x = W * left, y = H * top, width W * (right - left),
// height H * (bottom - top), each cut toward zero.  Fractions without a
// positive width and height fill the client area.  "No Pane" when the main
// window has no client area, "No Frame" when `window` has no frame.
void PlaceFrame(QWidget* window, double left, double top, double right, double bottom);

// The fractions of the Window menu's Move Window Left and Move Window Right.
inline constexpr double kOneThird = 1.0 / 3.0;
