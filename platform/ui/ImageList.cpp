/*
 * Keeps equally sized images as icons in an index-addressed vector. Strips are turned into ARGB
 * with the mask colour made transparent, then cut into pieces of the list's width. Create resets
 * the list and sets the image size that Add uses when cutting. Single icons and resources are
 * appended whole.
 */
#include "platform/ui/ImageList.h"

#include <QPixmap>

#include "platform/ui/Resources.h"

namespace ui {

QImage ApplyMaskColour(const QImage& image, COLORREF mask) {
  // The conversion happens even without a mask, so every image returned has an alpha channel.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  if (mask == kNoMask) return out;
  // The colour is stored low byte red, then green, then blue, so the bytes are read in that order
  // into the Qt colour.
  const QRgb key = qRgb(mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF)) line[x] = qRgba(0, 0, 0, 0);
  }
  return out;
}

// The initial and grow counts are ignored. Any earlier images are dropped.
bool ImageList::Create(int cx, int cy, int, int) {
  if (cx <= 0 || cy <= 0) return false;
  m_size = QSize(cx, cy);
  m_images.clear();
  return true;
}

bool ImageList::Create(unsigned bitmapId, int cx, int, COLORREF mask) {
  const QImage strip = Resources::LoadImage(bitmapId);
  if (strip.isNull() || cx <= 0) return false;
  // The image height is taken from the strip, and only the width comes from the caller.
  m_size = QSize(cx, strip.height());
  m_images.clear();
  return Add(strip, mask) >= 0;
}

int ImageList::Add(const QImage& strip, COLORREF mask) {
  if (strip.isNull()) return -1;
  const QImage masked = ApplyMaskColour(strip, mask);
  const int first = GetImageCount();
  // Columns left over past the last whole piece are dropped, and a strip narrower than an image
  // still yields one piece. For example, a 70-pixel strip with 16-pixel images gives 4 pieces, and
  // the last 6 columns are lost.
  const int pieces = std::max(1, masked.width() / m_size.width());
  for (int i = 0; i < pieces; ++i) {
    const QImage piece = masked.width() <= m_size.width()
                             ? masked
                             : masked.copy(i * m_size.width(), 0, m_size.width(), masked.height());
    // Pieces keep the strip's height and are not scaled to the list's size.
    m_images.emplace_back(QPixmap::fromImage(piece));
  }
  return first;
}

int ImageList::Add(const QIcon& icon) {
  if (icon.isNull()) return -1;
  m_images.push_back(icon);
  return GetImageCount() - 1;
}

int ImageList::AddResource(unsigned id, COLORREF mask) {
  const QImage image = Resources::LoadPicture(id);
  if (image.isNull()) return -1;
  m_images.emplace_back(QPixmap::fromImage(ApplyMaskColour(image, mask)));
  return GetImageCount() - 1;
}

bool ImageList::Remove(int index) {
  if (index < 0 || index >= GetImageCount()) return false;
  // Every later image moves down one index.
  m_images.erase(m_images.begin() + index);
  return true;
}

QIcon ImageList::GetIcon(int index) const {
  return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QIcon();
}

}  // namespace ui
