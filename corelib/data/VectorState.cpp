#include "corelib/data/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

namespace {

// AVX is usable when the processor has it and the system saves the upper
// halves of the vector registers (OSXSAVE, and XCR0 bits 1 and 2).
bool AvxUsable() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool osxsave = (ecx & (1u << 27)) != 0, avx = (ecx & (1u << 28)) != 0;
  if (!osxsave || !avx) return false;
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 0x6u) == 0x6u;
}

}  // namespace

// Never inlined: no caller holds a vector value across the call, so none
// can be in a register whose upper half this clears.
__attribute__((noinline)) void ClearUpperVectorState() {
  static const bool avx = AvxUsable();
  if (avx) __asm__ volatile("vzeroupper");
}

#else

void ClearUpperVectorState() {}

#endif
