#pragma once
// The client area of a scroll view as the elements of a drawing see it.
// A client context paints nothing lasting in this toolkit (a widget is
// painted only from its paint handler), so it is a recording one: what an
// element marks on it shows at the next repaint, which draws the
// selection's marks again.

#include <memory>

#include "plotlib/DrawingWindow.h"

namespace ui {
class ScrollView;
}

class ScrollViewWindow : public DrawingWindow {
 public:
  explicit ScrollViewWindow(ui::ScrollView* view) : m_view(view) {}
  void InvalidateRect(const draw::Rect& rect, bool erase) override;
  std::unique_ptr<draw::DC> GetClientDC() override;
  QWidget* Widget() override;

 private:
  ui::ScrollView* m_view;
};
