#include "PlaceFrameInClient.h"

#include <QMdiArea>
#include <QWidget>

#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"

namespace {

ui::ChildFrame* FrameOf(QWidget* window) {
  for (QWidget* w = window; w != nullptr; w = w->parentWidget())
    if (auto* frame = dynamic_cast<ui::ChildFrame*>(w)) return frame;
  return nullptr;
}

}  // namespace

void PlaceFrameInClient(QWidget* window, double left, double top, double right, double bottom) {
  const ui::Application* app = ui::AfxGetApp();
  const ui::MainFrame* main = app != nullptr ? app->GetMainFrame() : nullptr;
  QMdiArea* client = main != nullptr ? main->MdiClient() : nullptr;
  if (client == nullptr) {
    sys::MessageBox("No Pane");
    return;
  }
  ui::ChildFrame* frame = FrameOf(window);
  if (frame == nullptr) {
    sys::MessageBox("No Frame");
    return;
  }
  const int width = client->viewport()->width();
  const int height = client->viewport()->height();
  if (right > left && bottom > top)
    frame->setGeometry(static_cast<int>(width * left), static_cast<int>(height * top),
                       static_cast<int>(width * (right - left)), static_cast<int>(height * (bottom - top)));
  else
    frame->setGeometry(0, 0, width, height);
  frame->repaint();
}
