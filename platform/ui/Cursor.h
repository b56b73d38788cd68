#pragma once
// Cursors and the mouse capture.  Standard cursors are named by the
// system's ids (IDC_ARROW 32512, ...); cursor resources of the libraries
// are images with a hot spot, keyed by number like the other resources
// (ResourceModule::cursors) and looked up across libraries.  A window
// shows the cursor set on it while the mouse is over it or while it holds
// the capture; the capture sends every mouse event to one window until it
// is released.

#include <QCursor>

class QWidget;

namespace ui {

inline constexpr unsigned IDC_ARROW = 32512;
inline constexpr unsigned IDC_IBEAM = 32513;
inline constexpr unsigned IDC_WAIT = 32514;
inline constexpr unsigned IDC_CROSS = 32515;
inline constexpr unsigned IDC_UPARROW = 32516;
inline constexpr unsigned IDC_SIZENWSE = 32642;
inline constexpr unsigned IDC_SIZENESW = 32643;
inline constexpr unsigned IDC_SIZEWE = 32644;
inline constexpr unsigned IDC_SIZENS = 32645;
inline constexpr unsigned IDC_SIZEALL = 32646;
inline constexpr unsigned IDC_NO = 32648;
inline constexpr unsigned IDC_HAND = 32649;
inline constexpr unsigned IDC_APPSTARTING = 32650;
inline constexpr unsigned IDC_HELP = 32651;

// The standard cursor `id`; the arrow for an id that is not one.
QCursor LoadStandardCursor(unsigned id);
// Cursor resource `id`; false (out unchanged) when no library has it.
bool LoadCursor(unsigned id, QCursor& out);
// Sets the cursor of `window`; returns the cursor it had.
QCursor SetCursor(QWidget* window, const QCursor& cursor);

// Gives `window` the mouse capture (taking it from any other window).
void SetCapture(QWidget* window);
// Ends the capture, whichever window holds it.
void ReleaseCapture();
// The window that holds the capture, or null.
QWidget* GetCapture();

}  // namespace ui
