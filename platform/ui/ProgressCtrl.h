#pragma once
// A progress bar (QProgressBar) with the common control's range and steps.

#include "platform/ui/Wnd.h"

class QProgressBar;

namespace ui {

class ProgressCtrl : public Wnd {
 public:
  QProgressBar* Bar() const;
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Returns the previous position; the position is kept within the range.
  int SetPos(int pos);
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  // Advances by the step; past the upper end it starts again at the lower end.
  int StepIt();

 private:
  int m_step = 10;
};

}  // namespace ui
