#pragma once
// The layout tables that the dialog layout manager reads: one entry per
// control, spacer or group, in order.  A row group stacks its children
// from top to bottom, a column group places them from left to right; a
// group is followed by its children and closed by an end entry; an entry
// with flags 0 ends the table.
//
// Flags: the kind in the high nibble (row group, column group, end, or 0
// for a plain entry), the size rule in the low nibble along the parent
// group's direction:
//   fixed    |parameter| pixels (a negative parameter may shrink to 0)
//   percent  parameter percent of the parent's extent
//   rest     what is left (to the group's last rest entry)
//   fit      the control's own size (width low, height high 16 bits)
// A group's parameter holds its margins: horizontal low, vertical high 16 bits.
// Control numbers: 0 for groups and empty entries, -1 for a spacer.
//
// The manager links the entries (next, previous) and keeps each entry's
// rectangle of the last layout in the table itself.

#include <cstdint>

inline constexpr std::uint16_t kWinMgrFixed = 0x01;
inline constexpr std::uint16_t kWinMgrPercent = 0x02;
inline constexpr std::uint16_t kWinMgrRest = 0x03;
inline constexpr std::uint16_t kWinMgrFit = 0x04;
inline constexpr std::uint16_t kWinMgrRowGroup = 0x10;
inline constexpr std::uint16_t kWinMgrColumnGroup = 0x20;
inline constexpr std::uint16_t kWinMgrEndGroup = 0xF0;
inline constexpr std::uint16_t kWinMgrSizeMask = 0x0F;
inline constexpr std::uint16_t kWinMgrKindMask = 0xF0;
inline constexpr std::int32_t kWinMgrSpacer = -1;

struct WinMgrEntry {
  WinMgrEntry* next = nullptr;      // next sibling in the same group
  WinMgrEntry* previous = nullptr;  // previous sibling; null for a group's first child
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t flags = 0;
  std::int32_t id = 0;
  std::int32_t parameter = 0;
};

// Dialog 201 "Select Model/Submodel": labels 1141 and 1142 above list
// boxes 1036 and 1037 that share the extra height, buttons 1 and 2 at the
// bottom right.  28 entries, the last one ending the table.
extern WinMgrEntry g_ModelSubmodelLayout[28];
