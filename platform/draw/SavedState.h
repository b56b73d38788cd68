#pragma once

#include "platform/draw/DC.h"

namespace draw {

// Keeps a context's state (pen, font, text alignment, ...) and puts it back
// when it goes, also when drawing stops half way through an exception.
class SavedState {
 public:
  explicit SavedState(DC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
  ~SavedState() { m_dc.RestoreDC(m_saved); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  DC& m_dc;
  int m_saved;
};

}  // namespace draw
