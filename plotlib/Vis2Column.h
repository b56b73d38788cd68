#pragma once
// A container that stacks its children from top to bottom (the body of
// every report page).  The children's vertical places are assigned when
// the column is drawn; their x stays as it is unless Justify sets it.

#include "plotlib/Vis2Set.h"

class Vis2Column : public Vis2Set {
  DECLARE_SERIAL(Vis2Column)

 public:
  // The flag word is kept and archived, not interpreted.
  explicit Vis2Column(int flags = 1);

  // The Vis2Set part; width, height, flags (int32).
  void Serialize(serial::Archive& ar) override;

  // (larger of the stored width and the widest child, larger of the stored
  // height and the sum of the children's heights).
  draw::Size Size() override;
  // A size with a side of 0 or less stores the children's natural size.
  void SetSize(const draw::Size& size) override;
  // First child at the top; extra height stays at the bottom.
  void OnDraw() override;
  // Places the children one below the other from the top: 1 left, 2
  // right, 3 centred, 4 widened to the column's width.
  virtual void Justify(int type);
  // A column is never split: its current size is kept as its minimum and
  // null is returned.
  Vis2Column* SplitVert(int height);
  int Flags() const { return m_flags; }

 protected:
  // The widest child and the sum of the children's heights.
  draw::Size NaturalSize();

 private:
  int m_width = 0, m_height = 0;
  int m_flags = 1;
};
