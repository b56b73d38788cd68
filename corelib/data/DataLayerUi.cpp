/*
 * Silent default versions of the window effects, plus a global choice between an installed set and
 * a built-in silent instance.
 */
#include "corelib/data/DataLayerUi.h"

int DataLayerUi::PostToFirstView(unsigned) { return 0; }
void DataLayerUi::SetStatusText(const std::string&) {}
void DataLayerUi::BeginWaitCursor() {}
void DataLayerUi::EndWaitCursor() {}
void DataLayerUi::BeginPreparingData() {}
void DataLayerUi::EndPreparingData() {}
void DataLayerUi::PlaceFrameInClient(QWidget*, double, double, double, double) {}
void DataLayerUi::Beep() {}

namespace {
DataLayerUi g_silent;
DataLayerUi* g_installed = nullptr;
}  // namespace

DataLayerUi& GetDataLayerUi() { return g_installed != nullptr ? *g_installed : g_silent; }

// Returns the previous set so that a caller can install it again later.
DataLayerUi* SetDataLayerUi(DataLayerUi* ui) {
  DataLayerUi* previous = g_installed;
  g_installed = ui;
  return previous;
}
