#include "PostToFirstView.h"

#include "platform/sys/MessageBus.h"

namespace {

const void* g_firstView = nullptr;

}  // namespace

void SetFirstView(const void* view) { g_firstView = view; }

const void* GetFirstView() { return g_firstView; }

int PostToFirstView(unsigned message) {
  if (g_firstView == nullptr) return 0;
  sys::PostMessage({.id = message, .target = g_firstView}, true);
  return 1;
}
