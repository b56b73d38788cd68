#pragma once
// Places a frame inside the main window's MDI client area.

class QWidget;

// Moves the frame of `window` (the window itself when it is a child frame,
// else the frame around it) to the part of the client area given by
// fractions of its width and height: x = W * left, y = H * top, width
// W * (right - left), height H * (bottom - top), each truncated.  Without
// right > left and bottom > top the frame fills the client area.  Shows
// "No Pane" when the main window has no client area and "No Frame" when
// `window` has no frame.
void PlaceFrameInClient(QWidget* window, double left, double top, double right, double bottom);
