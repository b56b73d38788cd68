/*
 * An interactive colour picker whose state is the three components in m_rgb. Each picture control
 * paints and takes presses through callbacks installed in OnInitDialog, which work in dialog
 * client coordinates using rectangles saved there. A press goes to MouseTo, which changes m_rgb,
 * writes the edits and repaints every picture. Typing in an edit goes to ReadEdits the other way
 * round. m_showing stops the edits' change notices from feeding the values written by the code
 * back in.
 */
#include "plotlib/CXColorDialog.h"

#include <algorithm>
#include <cstdlib>

#include <QPainter>

#include "platform/draw/Geometry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Notify.h"
#include "plotlib/PlotPicture.h"
#include "plotlib/PlotResources.h"

using draw::MulDiv;

namespace {

constexpr int kMargin = 3;  // frame margin of the fields
// Side of the square knob drawn on a two-component field, in pixels.
constexpr int kKnob = 6;
// Number of colour steps per axis of a field and per slide.
constexpr int kBands = 32;

// Control ids of the pictures, in the order of CXColorDialog::Picture, and
// of the red, green and blue edits.
constexpr unsigned kPictureIds[] = {1002, 1005, 1003, 1006, 1008, 1010, 1009, 1011, 1004};
constexpr unsigned kEditIds[] = {1013, 1014, 1001};

// For each field: the component across, the one down and the third.
constexpr int kFieldComponents[3][3] = {{0, 1, 2}, {0, 2, 1}, {2, 1, 0}};

QColor Rgb(const int rgb[3]) { return QColor(rgb[0], rgb[1], rgb[2]); }

// A raised bevelled square: white top and left edges, black right and bottom edges.
void Knob(QPainter& p, const QRect& r) {
  p.fillRect(r, Qt::lightGray);
  p.setPen(Qt::white);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(Qt::black);
  p.drawLine(r.topRight(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.bottomRight());
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

}  // namespace

const std::array<draw::COLORREF, 15> CXColorDialog::kConstantColors = {
    draw::RGB(0, 0, 0),       draw::RGB(255, 0, 0),     draw::RGB(0, 255, 0),   draw::RGB(255, 255, 0),
    draw::RGB(0, 0, 255),     draw::RGB(255, 0, 255),   draw::RGB(0, 255, 255), draw::RGB(255, 255, 255),
    draw::RGB(196, 0, 0),     draw::RGB(0, 196, 0),     draw::RGB(196, 196, 0), draw::RGB(0, 0, 196),
    draw::RGB(196, 0, 196),   draw::RGB(0, 196, 196),   draw::RGB(196, 196, 196)};

CXColorDialog::CXColorDialog(QWidget* parent, const std::string& title, draw::COLORREF* color)
    : ui::Dialog(IDD_XCOLOR, parent), m_title(title), m_target(color) {
  if (color) {
    m_rgb[0] = draw::GetRValue(*color);
    m_rgb[1] = draw::GetGValue(*color);
    m_rgb[2] = draw::GetBValue(*color);
  }
  for (const unsigned id : kEditIds)
    OnNotify(id, ui::EN_CHANGE, [this](ui::NotifyInfo&) {
      // The guard skips the notices raised while ShowComponents or ReadEdits write the edits
      // themselves.
      if (!m_showing) ReadEdits();
    });
}

draw::COLORREF CXColorDialog::Color() const { return draw::RGB(m_rgb[0], m_rgb[1], m_rgb[2]); }

bool CXColorDialog::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(m_title));
  for (int i = 0; i < kPictures; ++i) {
    // Each picture's rectangle in dialog coordinates, one pixel inside its frame on every side.
    m_rects[i] = GetControlRect(kPictureIds[i]).adjusted(1, 1, -1, -1);
    if (auto* picture = GetDlgItemAs<PlotPicture>(kPictureIds[i])) {
      // The picture paints its part of the dialog's pictures.
      picture->paint = [this, i, picture](QPainter& p) {
        // Painting is done in dialog coordinates, so the painter is shifted back by the picture's
        // own position.
        p.translate(-picture->pos());
        Paint(i, p, m_rects[i]);
      };
      // Presses arrive in the picture's coordinates and are moved to dialog coordinates for
      // MouseTo.
      picture->press = [this, picture](QPoint at) { MouseTo(at + picture->pos()); };
    }
  }
  ShowComponents();
  return true;
}

void CXColorDialog::OnOK() {
  if (m_target) *m_target = Color();
  EndDialog(ui::IDOK);
}

void CXColorDialog::ShowComponents() {
  m_showing = true;
  for (int c = 0; c < 3; ++c) ui::SetDlgItemText(this, kEditIds[c], std::to_string(m_rgb[c]));
  m_showing = false;
}

void CXColorDialog::ReadEdits() {
  for (int c = 0; c < 3; ++c) {
    const std::string text = ui::GetDlgItemText(this, kEditIds[c]);
    // Non-numeric text reads as 0. An out-of-range value is clamped and written back: "300"
    // becomes 255 and the edit shows 255.
    const int v = std::atoi(text.c_str());
    m_rgb[c] = Clamp(v);
    if (v != m_rgb[c]) {
      m_showing = true;
      ui::SetDlgItemText(this, kEditIds[c], std::to_string(m_rgb[c]));
      m_showing = false;
    }
  }
  Repaint();
}

void CXColorDialog::Repaint() {
  for (const unsigned id : kPictureIds)
    if (QWidget* w = GetDlgItem(id)) w->update();
}

void CXColorDialog::MouseTo(QPoint point) {
  int picture = -1;
  // The last picture, the swatch, is never tested, so a press on it changes nothing.
  for (int i = 0; i < kPictures - 1 && picture < 0; ++i)
    if (m_rects[i].contains(point)) picture = i;
  if (picture < 0) return;
  const QRect& r = m_rects[picture];
  const int x = point.x() - r.left(), y = point.y() - r.top();
  const int w = r.width(), h = r.height();
  if (picture <= kBlueGreen) {
    const int* c = kFieldComponents[picture];
    // The position inside the margin maps linearly to 0..256. With w 70 and x 35: MulDiv(32, 256,
    // 64) is 128. The far edge gives 256, which the clamp below brings to 255.
    m_rgb[c[0]] = MulDiv(std::max(x - kMargin, 0), 256, w - 2 * kMargin);
    m_rgb[c[1]] = MulDiv(std::max(y - kMargin, 0), 256, h - 2 * kMargin);
  } else if (picture <= kBlueSlide) {
    // Slides keep half a knob (h / 2) free at each end, so 0 is at x = h / 2 and 256 at x = w - h
    // / 2.
    m_rgb[picture - kRedSlide] = MulDiv(std::max(x - h / 2, 0), 256, w - h);
  } else if (picture == kLuminance) {
    // e is where the current luminance sits on the slide. Left of it the components shrink toward
    // 0; right of it each moves toward 256. With w 200, h 20 and all components 128: e = 10 + 90 =
    // 100, and x 145 gives 128 + MulDiv(128, 45, 90) = 192.
    const int e = h / 2 + MulDiv(w - h, m_rgb[0] + m_rgb[1] + m_rgb[2], 768);
    for (int& c : m_rgb) c = x <= e ? MulDiv(c, x - h / 2, e) : c + MulDiv(256 - c, x - e, w - h / 2 - e);
  } else {
    // Fifteen equal cells. The index is capped at 14 so the right edge still picks the last one.
    const draw::COLORREF color = kConstantColors[static_cast<std::size_t>(std::min(x * 15 / w, 14))];
    m_rgb[0] = draw::GetRValue(color), m_rgb[1] = draw::GetGValue(color), m_rgb[2] = draw::GetBValue(color);
  }
  // Every branch can reach 256 or go outside the range, so all components are clamped here.
  for (int& c : m_rgb) c = Clamp(c);
  ShowComponents();
  Repaint();
}

void CXColorDialog::Paint(int picture, QPainter& p, const QRect& r) const {
  const int w = r.width(), h = r.height();
  if (picture <= kBlueGreen) {
    const int* c = kFieldComponents[picture];
    const QRect inner = r.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    for (int k = 0; k < kBands; ++k) {
      for (int j = 0; j < kBands; ++j) {
        int rgb[3] = {0, 0, 0};
        // Band k holds 256 * k / 32 of the across component, capped at 255. The third component is
        // the dialog's current one, so the field shows the plane through the current colour.
        rgb[c[0]] = std::min(255, MulDiv(256, k, kBands));
        rgb[c[1]] = std::min(255, MulDiv(256, j, kBands));
        rgb[c[2]] = m_rgb[c[2]];
        const int x0 = inner.left() + MulDiv(k, inner.width(), kBands), x1 = inner.left() + MulDiv(k + 1, inner.width(), kBands);
        const int y0 = inner.top() + MulDiv(j, inner.height(), kBands), y1 = inner.top() + MulDiv(j + 1, inner.height(), kBands);
        p.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), Rgb(rgb));
      }
    }
    const int a = m_rgb[c[0]], b = m_rgb[c[1]];
    // The knob's offset is scaled to w - kKnob, so at 255 the knob touches the right or bottom
    // edge. It is cut to the picture's inside.
    Knob(p, QRect(r.left() + MulDiv(a, w - kKnob, 255), r.top() + MulDiv(b, h - kKnob, 255), kKnob, kKnob)
                .intersected(r.adjusted(1, 1, -1, -1)));
    return;
  }
  if (picture == kSwatch) {
    p.fillRect(r, Rgb(m_rgb));
    return;
  }
  if (picture == kConstants) {
    for (int i = 0; i < 15; ++i) {
      const draw::COLORREF c = kConstantColors[static_cast<std::size_t>(i)];
      p.fillRect(QRect(QPoint(r.left() + MulDiv(i, w, 15), r.top()), QPoint(r.left() + MulDiv(i + 1, w, 15), r.bottom())),
                 QColor(draw::GetRValue(c), draw::GetGValue(c), draw::GetBValue(c)));
    }
    return;
  }
  // Slides: bands, then the knob of the value.
  const auto band = [&](int i, int from, int to, const QColor& color) {
    // Only the last band, index kBands - 1, stretches to the right edge, so rounding leaves no gap
    // there.
    p.fillRect(QRect(QPoint(from, r.top()), QPoint(i == kBands - 1 ? r.right() : to, r.bottom())), color);
  };
  int value = 0;
  if (picture == kLuminance) {
    const int sum = m_rgb[0] + m_rgb[1] + m_rgb[2];
    // Same e as in MouseTo, shifted by r.left: the dark part runs from the left to e, the light
    // part from e to the right.
    const int e = r.left() + h / 2 + MulDiv(w - h, sum, 768);
    for (int i = 0; i < kBands; ++i) {
      const int darkFrom = r.left() + MulDiv(i, e - r.left(), kBands), darkTo = r.left() + MulDiv(i + 1, e - r.left(), kBands);
      // Dark bands scale the current colour by i / 32. The index 0 keeps them from stretching past
      // e.
      band(0, darkFrom, darkTo,
           QColor(MulDiv(m_rgb[0], i, kBands), MulDiv(m_rgb[1], i, kBands), MulDiv(m_rgb[2], i, kBands)));
      const int lightFrom = e + MulDiv(i, r.right() - e, kBands), lightTo = e + MulDiv(i + 1, r.right() - e, kBands);
      int light[3];
      // Light bands move each component from its current value toward 255 by i / 32.
      for (int c = 0; c < 3; ++c) light[c] = m_rgb[c] + MulDiv(255 - m_rgb[c], i, kBands);
      band(i, lightFrom, lightTo, Rgb(light));
    }
    // The knob shows the mean of the components on a 0..256 scale: all 128 gives 128.
    value = MulDiv(sum, 256, 768);
  } else {
    const int component = picture - kRedSlide;
    int from = r.left();
    for (int i = 0; i < kBands; ++i) {
      // Band ends follow the same h / 2 offset and w - h span as the press mapping, so the knob
      // lines up with the colour under it.
      const int to = r.left() + h / 2 + MulDiv(i + 1, w - h, kBands);
      int rgb[3] = {0, 0, 0};
      rgb[component] = MulDiv(256, i, kBands);
      band(i, from, to, Rgb(rgb));
      from = to;
    }
    value = m_rgb[component];
  }
  // The knob is h wide, so its left edge runs over w - h pixels as value runs over 0..255.
  Knob(p, QRect(QPoint(r.left() + MulDiv(std::min(value, 255), w - h, 255), r.top() + 1), QSize(h, h - 3)));
}
