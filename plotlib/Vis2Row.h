#pragma once
// A container that places its children side by side, bottom-aligned, from
// the left.  Its stored size only grows when its size is asked.

#include "plotlib/Vis2Set.h"

class Vis2Row : public Vis2Set {
  DECLARE_SERIAL(Vis2Row)

 public:
  // Flags: 1 lets SetSize widen the children, 2 lets it narrow them.
  enum : int { kWiden = 1, kNarrow = 2 };
  explicit Vis2Row(int flags = kWiden);

  // The Vis2Set part; width, height, flags (int32).
  void Serialize(serial::Archive& ar) override;

  // (larger of the stored width and the sum of the children's widths,
  // larger of the stored height and the tallest child), stored back.
  draw::Size Size() override;
  // Stores the size and scales the children's widths to it (as the flags
  // allow), giving every child the row's height.
  void SetSize(const draw::Size& size) override;
  void OnDraw() override;
  int Flags() const { return m_flags; }

 private:
  int m_width = 0, m_height = 0;
  int m_flags = kWiden;
};
