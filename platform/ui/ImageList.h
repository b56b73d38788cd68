#pragma once
// A list of equally sized images for tree and list controls and buttons.
// Images come from a strip (a bitmap resource or an image) cut into
// pieces `cx` pixels wide; pixels of the mask colour become transparent.
// Colours are the system's 0x00BBGGRR values.

#include <vector>

#include <QIcon>
#include <QImage>
#include <QSize>

#include "platform/draw/Gdi.h"

namespace ui {

using draw::COLORREF;
inline constexpr COLORREF kNoMask = draw::CLR_INVALID;

class ImageList {
 public:
  // An empty list of cx by cy images; `grow` is kept for compatibility.
  bool Create(int cx, int cy, int initial = 0, int grow = 4);
  // The images of bitmap resource `bitmapId` cut `cx` wide; false when the
  // resource is missing.
  bool Create(unsigned bitmapId, int cx, int grow, COLORREF mask);

  // Adds the pieces of `strip` (one when it is no wider than an image);
  // returns the index of the first, -1 when nothing was added.
  int Add(const QImage& strip, COLORREF mask = kNoMask);
  int Add(const QIcon& icon);
  // Adds icon resource `id` (else the bitmap of that number); -1 when missing.
  int AddResource(unsigned id, COLORREF mask = kNoMask);
  bool Remove(int index);
  void RemoveAll() { m_images.clear(); }

  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  QSize GetImageSize() const { return m_size; }
  // The image `index` as an icon (null for an index out of range).
  QIcon GetIcon(int index) const;

 private:
  QSize m_size{16, 16};
  std::vector<QIcon> m_images;
};

// The image with every pixel of colour `mask` made transparent.
QImage ApplyMaskColour(const QImage& image, COLORREF mask);

}  // namespace ui
