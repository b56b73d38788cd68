#pragma once
// The records that pass mouse events between the viewer and the elements
// of a drawing: the state of the mouse (filled by the viewer) and the
// answer of an element (what is under the mouse and the cursor to show).

#include <cstdint>

#include "platform/draw/Geometry.h"

class Vis2;

// System cursor ids of the answers.
enum : std::int32_t {
  kCursorArrow = 32512,
  kCursorUpArrow = 32516,
  kCursorSizeNWSE = 32642,
  kCursorSizeNESW = 32643,
  kCursorSizeWE = 32644,
  kCursorSizeNS = 32645,
  kCursorSizeAll = 32646,
};

struct MouseStatus {
  // 0 none, 1 left, 2 right, 3 middle (when several are down: middle over
  // right over left).
  std::int16_t button = 0;
  std::uint8_t pressed = 0;  // 1 when button is not 0
  std::uint8_t shift = 0;    // 1 when Shift is down
  std::uint8_t reserved = 0;
  std::uint8_t control = 0;  // 1 when Ctrl is down
  draw::Point point;         // device coordinates
};

struct MouseAction {
  // Kinds of what is under the mouse.
  enum : std::int32_t { kNothing = 0, kControlPoint = 1, kEdge = 2, kInside = 3 };
  std::int32_t cursor = kCursorArrow;
  std::int32_t kind = kNothing;
  std::int32_t index = -1;  // control point or edge; 0 inside; -1 nothing
  Vis2* target = nullptr;
};
