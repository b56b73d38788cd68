#include "app/shell/PlaceFrame.h"

#include "corelib/data/PlaceFrameInClient.h"

// The modelling library places its frames in the same way: one placement
// serves both.
void PlaceFrame(QWidget* window, double left, double top, double right, double bottom) {
  PlaceFrameInClient(window, left, top, right, bottom);
}
