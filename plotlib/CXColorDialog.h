#pragma once
// The colour picker (dialog 303) that the tool-table editors use for one
// colour: three fields of two components each (red across and green down,
// red and blue, blue and green), a slide per component and one of
// luminance, a strip of fifteen constant colours, the current colour's
// swatch and an edit per component (0 to 255).  OK stores the colour.

#include <array>
#include <string>

#include <QRect>

#include "platform/draw/Gdi.h"
#include "platform/ui/Dialog.h"

class QPainter;

class CXColorDialog : public ui::Dialog {
 public:
  // The components start from *color (white without one); the caption
  // becomes title.
  CXColorDialog(QWidget* parent, const std::string& title, draw::COLORREF* color);

  int Red() const { return m_rgb[0]; }
  int Green() const { return m_rgb[1]; }
  int Blue() const { return m_rgb[2]; }
  draw::COLORREF Color() const;
  // The left button at a point of the dialog's client area: the first
  // picture that holds it changes the colour.
  void MouseTo(QPoint point);

  // The constant colours of the strip, in cell order.
  static const std::array<draw::COLORREF, 15> kConstantColors;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The pictures in the order a point is tested against them.
  enum Picture { kRedGreen, kRedBlue, kBlueGreen, kRedSlide, kGreenSlide, kBlueSlide, kLuminance, kConstants, kSwatch };
  static constexpr int kPictures = 9;

  // The edits from the components, without hearing their change.
  void ShowComponents();
  // The components from the edits, clamped (a clamped value is shown).
  void ReadEdits();
  void Repaint();
  void Paint(int picture, QPainter& p, const QRect& r) const;

  std::string m_title;
  draw::COLORREF* m_target;
  int m_rgb[3] = {255, 255, 255};
  QRect m_rects[kPictures];
  bool m_showing = false;
};
