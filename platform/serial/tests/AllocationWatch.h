// Replaces the global allocation functions of the test program that
// includes this header (include it in one source file only), so that a
// test can see the largest single request made while it watches: loading
// damaged data must never ask for more than the data's size justifies.
// While watching, a request above 1 GiB is refused (std::bad_alloc), so
// that a fault ends the test instead of the machine's memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_watch {

inline std::atomic<bool> g_watching{false};
inline std::atomic<std::size_t> g_largest{0};

// Starts watching with the largest request seen set to 0.
inline void Start() {
  g_largest = 0;
  g_watching = true;
}
// Stops watching; returns the largest request seen.
inline std::size_t Stop() {
  g_watching = false;
  return g_largest.load();
}

inline constexpr std::size_t kRefusedAbove = std::size_t{1} << 30;

inline void* Allocate(std::size_t size) noexcept {
  if (g_watching.load(std::memory_order_relaxed)) {
    if (size > g_largest.load(std::memory_order_relaxed)) g_largest.store(size, std::memory_order_relaxed);
    if (size > kRefusedAbove) return nullptr;
  }
  return std::malloc(size ? size : 1);
}
inline void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace allocation_watch

void* operator new(std::size_t size) { return allocation_watch::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocation_watch::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocation_watch::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocation_watch::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
