/*
 * Passes the message to the data layer's interface object and returns its result.
 */
#include "PostToFirstView.h"

#include "corelib/data/DataLayerUi.h"

int PostToFirstView(unsigned message) { return GetDataLayerUi().PostToFirstView(message); }
