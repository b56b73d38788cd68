#pragma once
// A picture area of the library's dialogs (colour swatches, samples of
// fonts and pens, the fields and slides of the colour picker): the dialog
// paints it and hears the left button pressed or dragged over it.  Dialog
// templates name it as the custom control class "PlotPicture".

#include <functional>

#include <QWidget>

class QPainter;

class PlotPicture : public QWidget {
 public:
  static constexpr const char* kClassName = "PlotPicture";

  explicit PlotPicture(QWidget* parent = nullptr);

  // Paints the whole area.
  std::function<void(QPainter&)> paint;
  // The left button pressed, or moved while held, at a point of the area.
  std::function<void(QPoint)> press;

  // Registers the control class (the library does it when it is loaded).
  static void Register();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};
