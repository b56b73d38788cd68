#pragma once
// Base of the drawing objects that a device context selects (pens, brushes,
// fonts).  A context keeps a copy of what it selects and the object's
// address only as its identity (the answer of the next selection), so an
// object may be destroyed while selected without harm.

namespace draw {

class GdiObject {
 public:
  enum class Kind { Pen, Brush, Font };
  virtual ~GdiObject() = default;
  virtual Kind GetKind() const = 0;
};

// The stock object with that index (WHITE_BRUSH ... DEFAULT_GUI_FONT);
// null for an index that names none.  Stock objects live for the process.
const GdiObject* GetStockObject(int index);

}  // namespace draw
