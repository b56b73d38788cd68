/*
 * Forwards the frame placement, unchanged, to the data layer's user-interface object.
 */
#include "PlaceFrameInClient.h"

#include "corelib/data/DataLayerUi.h"

void PlaceFrameInClient(QWidget* window, double left, double top, double right, double bottom) {
  GetDataLayerUi().PlaceFrameInClient(window, left, top, right, bottom);
}
