#pragma once
// The window that shows a drawing, as the elements of the drawing see it:
// they mark device rectangles for repainting, paint control-point marks
// and drag outlines on its client area directly, and open in-place editors
// as child controls of it.  The viewer implements it over its widget.

#include <memory>

#include "platform/draw/DC.h"
#include "platform/draw/Geometry.h"

class QWidget;

class DrawingWindow {
 public:
  virtual ~DrawingWindow() = default;
  // Marks the device rectangle (client coordinates) for repainting, with
  // the background erased first when erase is true.
  virtual void InvalidateRect(const draw::Rect& rect, bool erase) = 0;
  // A device context that paints on the client area now, in client
  // pixels (MM_TEXT); never null.
  virtual std::unique_ptr<draw::DC> GetClientDC() = 0;
  // The widget in-place editors are made children of; null when there is
  // none (then no editor opens).
  virtual QWidget* Widget() = 0;
};
