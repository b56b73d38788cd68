#pragma once
// The layout manager of resizable dialogs.  A static table of entries
// describes nested groups of rows (children stacked top to bottom) and
// columns (children side by side) whose leaves are controls (by id),
// spacers and fillers; the manager sizes and places the controls of a
// dialog from it whenever the dialog opens or is resized, and answers the
// dialog's smallest and largest client size.
//
// The table.  A group entry is followed by its children and then by an end
// entry; the table ends with an entry whose flags are 0.  A group's
// parameter holds its margins (WinPair: horizontal, vertical; signed).  A
// leaf's size kind says how it takes its extent along its group's
// direction:
//   kWinFixed    |parameter| pixels; a negative value may shrink to 0;
//   kWinPercent  parameter per cent of the parent's extent;
//   kWinRest     what is left after the others (the last such child);
//   kWinToFit    the control's own size (WinPair: width, height), taken
//                from the control when the dialog opens; 0 = none.
// Linking (the constructor) chains the children of each group; the table
// keeps the rectangles of the last layout.
//
// Size queries.  Before a control's size counts, the query is sent as the
// registered message "WM_WINMGR" (wParam the control id, lParam a
// WinMgrMessage) to the dialog, and, when the dialog answers 0, to the
// control; a non-zero answer means the handler rewrote the record.  A
// hidden control of a visible dialog takes no room.
//
// Rectangles are in the dialog's client coordinates, right and bottom
// exclusive.

#include <cstdint>
#include <string>

class QWidget;

namespace ui {

// Size kinds (bits 0-3 of an entry's flags).
inline constexpr unsigned short kWinFixed = 1;
inline constexpr unsigned short kWinPercent = 2;
inline constexpr unsigned short kWinRest = 3;
inline constexpr unsigned short kWinToFit = 4;
// Group kinds (bits 4-7).
inline constexpr unsigned short kWinLeaf = 0x00;
inline constexpr unsigned short kWinRows = 0x10;
inline constexpr unsigned short kWinCols = 0x20;
inline constexpr unsigned short kWinEnd = 0xF0;

// An unbounded extent.
inline constexpr int kWinUnbounded = 0x7FFF;
inline constexpr const char* kWinMgrMessageName = "WM_WINMGR";
// The code of a size query in a WinMgrMessage.
inline constexpr int kWinMgrSizeQuery = 1;

// Two 16-bit values in one parameter: `low` (a width, a horizontal margin)
// and `high` (a height, a vertical margin).
constexpr std::int32_t WinPair(int low, int high) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(low) & 0xFFFF));
}
constexpr int WinLow(std::int32_t pair) { return static_cast<std::int16_t>(pair & 0xFFFF); }
constexpr int WinHigh(std::int32_t pair) { return static_cast<std::int16_t>((static_cast<std::uint32_t>(pair) >> 16) & 0xFFFF); }

struct WinRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const WinRect&) const = default;
};

struct WinEntry {
  WinEntry* next = nullptr;  // the next sibling in its group (set by linking)
  WinEntry* prev = nullptr;  // the previous sibling
  WinRect rect;
  unsigned short flags = 0;  // size kind | group kind
  int id = 0;                // control id; 0 a group or a filler; -1 a spacer
  std::int32_t param = 0;

  unsigned SizeKind() const { return flags & 0x0F; }
  unsigned GroupKind() const { return flags & 0xF0; }
  bool IsGroup() const { return GroupKind() == kWinRows || GroupKind() == kWinCols; }
  bool EndsGroup() const { return flags == 0 || GroupKind() == kWinEnd; }
};

// Entries of a table.
constexpr WinEntry WinRowsGroup(unsigned short sizeKind, std::int32_t margins = 0) {
  return {nullptr, nullptr, {}, static_cast<unsigned short>(kWinRows | sizeKind), 0, margins};
}
constexpr WinEntry WinColsGroup(unsigned short sizeKind, std::int32_t margins = 0) {
  return {nullptr, nullptr, {}, static_cast<unsigned short>(kWinCols | sizeKind), 0, margins};
}
constexpr WinEntry WinEndGroup() { return {nullptr, nullptr, {}, kWinEnd, 0, 0}; }
constexpr WinEntry WinControl(int id, unsigned short sizeKind, std::int32_t param = 0) {
  return {nullptr, nullptr, {}, sizeKind, id, param};
}
constexpr WinEntry WinSpacer(unsigned short sizeKind, std::int32_t param = 0) {
  return {nullptr, nullptr, {}, sizeKind, -1, param};
}
constexpr WinEntry WinFiller(unsigned short sizeKind, std::int32_t param = 0) {
  return {nullptr, nullptr, {}, sizeKind, 0, param};
}
constexpr WinEntry WinEndTable() { return {}; }

// The size information of an entry (also the record of a size query).
struct WinSizeInfo {
  std::int32_t parentWidth = 0, parentHeight = 0;
  std::int32_t desiredWidth = 0, desiredHeight = 0;
  std::int32_t minWidth = 0, minHeight = 0;
  std::int32_t maxWidth = kWinUnbounded, maxHeight = kWinUnbounded;
};

// The lParam of "WM_WINMGR".
struct WinMgrMessage {
  void* window = nullptr;  // always null
  std::int32_t id = 0;
  std::int32_t code = kWinMgrSizeQuery;
  WinSizeInfo size;
};

class WinMgr {
 public:
  // Links `table` (not owned; it outlives the manager) for use.
  explicit WinMgr(WinEntry* table);
  virtual ~WinMgr() = default;
  WinMgr(const WinMgr&) = delete;
  WinMgr& operator=(const WinMgr&) = delete;

  WinEntry* Root() const { return m_table; }
  // The group an entry belongs to (null for the root).
  WinEntry* Parent(const WinEntry* entry) const;
  // The entry of control `id`, or null.
  WinEntry* FindEntry(int id) const;

  // Reads the controls' rectangles, then every kToFit leaf takes its
  // control's present size as its parameter.
  void FixSizesFromCurrent(QWidget* dialog);
  // Lays the whole table out in the client rectangle of `size` and moves the controls.
  void Layout(QWidget* dialog, int width, int height);

  virtual void ReadControlRects(QWidget* dialog);
  virtual void ApplyControlRects(QWidget* dialog);
  virtual WinSizeInfo QuerySizeInfo(WinEntry* entry, QWidget* dialog);
  virtual void LayoutGroup(WinEntry* group, QWidget* dialog);
  // Grows `entry` along the direction (vertical or not) by the difference
  // between its desired and its present extent, within [0, remaining];
  // `remaining` shrinks by the growth.
  virtual void GrowEntry(WinEntry* entry, bool vertical, int& remaining, QWidget* dialog);
  // Places the group's children one after another from the inner
  // rectangle's top (or left) edge, each spanning it across.
  virtual void PlaceChildren(WinEntry* group, const WinRect& inner, bool vertical);

 private:
  WinEntry* m_table;
};

}  // namespace ui
