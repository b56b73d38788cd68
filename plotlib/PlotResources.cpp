#include "plotlib/PlotResources.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/ui/Resources.h"

namespace {

// A magnifying glass whose lens centre is the hot spot (8, 8); what is not
// drawn is transparent.
QImage ZoomCursor() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(8, 8), 6, 6);
  p.drawLine(QPointF(13, 13), QPointF(22, 22));
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPointF(8, 8), 6, 6);
  p.drawLine(QPointF(13, 13), QPointF(22, 22));
  return image;
}

ui::ResourceModule MakeModule() {
  using namespace plotlib;
  ui::ResourceModule m;
  m.name = "plotlib";
  m.toolbars[IDR_VISVIEW] = ui::ToolBarResource{
      16,
      15,
      {ID_TEST_SELECTOBJECT, ID_ZOOM_RECTANGLE, ID_ZOOM_ENLARGE, ID_ZOOM_REDUCE, ID_ZOOM_FITWINVERTICALY,
       ID_ZOOM_FITWINHORIZONTALY, ID_ZOOM_FITWINDOW, ID_TEST_FONTTABLE, ID_TEST_COLORTABLE, ID_TEST_PENTABLE,
       ID_VIEW_BUTTON1, ID_VIEW_BUTTON2}};
  m.images[IDC_ZOOM] = ZoomCursor;
  return m;
}

const ui::ResourceModule g_module = MakeModule();
// Loading the library registers its resources.
const ui::ResourceRegistration g_registration(g_module);

}  // namespace
