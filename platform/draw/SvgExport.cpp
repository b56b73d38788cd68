/*
 * Writes a recording to SVG by replaying it through a QtDC onto a QSvgGenerator. QSaveFile
 * replaces the target only when commit succeeds. A non-positive size, a file that cannot be
 * opened, a painter that fails to begin, or a failed commit each throw draw::Error.
 */
#include "SvgExport.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "platform/draw/Error.h"
#include "platform/draw/QtDC.h"
#include "platform/draw/Recording.h"

namespace draw {

void SaveSvg(const Recording& recording, const std::string& path, const Size& size, const std::string& title) {
  const QString name = QString::fromStdString(path);
  QSaveFile file(name);
  if (size.cx <= 0 || size.cy <= 0 || !file.open(QIODevice::WriteOnly))
    throw Error("The drawing cannot be written to " + path + ".");
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(QSize(size.cx, size.cy));
  svg.setViewBox(QRect(0, 0, size.cx, size.cy));
  svg.setResolution(recording.Caps().logPixelsX);
  svg.setTitle(QString::fromStdString(title));
  QPainter painter;
  if (!painter.begin(&svg)) throw Error("The drawing cannot be written to " + path + ".");
  // Both axes take the recording's own pixels per inch, so sizes laid out when recording come out
  // unchanged.
  DeviceCaps caps = DeviceCaps::Display(size, recording.Caps().logPixelsX);
  caps.logPixelsY = recording.Caps().logPixelsY;
  {
    QtDC dc(painter, caps);
    recording.Replay(dc);
  }
  painter.end();
  if (!file.commit()) throw Error("The drawing cannot be written to " + path + ".");
}

}  // namespace draw
