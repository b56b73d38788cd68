/*
 * Builds one dialog's layout table at compile time. Small constexpr helpers pack the flags,
 * control number and parameter into WinMgrEntry values, and the table lists them in nesting order
 * so the layout manager can walk groups, children and end entries in sequence. The links and
 * rectangles stay zero until the manager fills them.
 */
#include "WinMgrLayout.h"

namespace {

// Margins of a group: horizontal in the low, vertical in the high 16 bits.
constexpr std::int32_t Margins(std::int32_t horizontal, std::int32_t vertical) {
  // Example: Margins(8, 8) gives (8 << 16) | 8 = 0x00080008. Masking the horizontal part to 16
  // bits keeps a negative value from spilling into the vertical half.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(vertical) << 16) |
                                   (static_cast<std::uint32_t>(horizontal) & 0xFFFF));
}

constexpr WinMgrEntry Entry(std::uint16_t flags, std::int32_t id = 0, std::int32_t parameter = 0) {
  WinMgrEntry entry;
  entry.flags = flags;
  entry.id = id;
  entry.parameter = parameter;
  return entry;
}

// The size argument is a low-nibble size rule, and it is ORed with the group kind in the high
// nibble.
constexpr WinMgrEntry Rows(std::uint16_t size, std::int32_t parameter = 0) { return Entry(kWinMgrRowGroup | size, 0, parameter); }
constexpr WinMgrEntry Columns(std::uint16_t size, std::int32_t parameter = 0) {
  return Entry(kWinMgrColumnGroup | size, 0, parameter);
}
constexpr WinMgrEntry End() { return Entry(kWinMgrEndGroup); }
// A spacer is a fixed entry with control number -1. Callers pass negative pixels so that it may
// shrink to 0.
constexpr WinMgrEntry Spacer(std::int32_t pixels) { return Entry(kWinMgrFixed, kWinMgrSpacer, pixels); }

}  // namespace

// Built before anything runs; indented as the groups nest.
constinit WinMgrEntry g_ModelSubmodelLayout[28] = {
    // clang-format off
    Rows(kWinMgrRest, Margins(8, 8)),
        Rows(kWinMgrFit),
            Columns(kWinMgrFit),
                Entry(kWinMgrPercent, 1141, 50),
                Spacer(-20),
                Entry(kWinMgrFit, 1142),
            End(),
        End(),
        Spacer(-4),
        Rows(kWinMgrRest),
            Entry(kWinMgrRest),
            Columns(kWinMgrRest),
                Entry(kWinMgrPercent, 1036, 50),
                Spacer(-20),
                Entry(kWinMgrPercent, 1037, 50),
            End(),
        End(),
        Spacer(-8),
        Columns(kWinMgrFit),
            Entry(kWinMgrRest),
            Columns(kWinMgrFixed, 0),
                Entry(kWinMgrFit, 1),
                Spacer(-8),
                Entry(kWinMgrFit, 2),
            End(),
        End(),
    End(),
    Entry(0),
    // clang-format on
};
