/*
 * Lays out a dialog from a flat entry table. The constructor chains each group's children through
 * next and prev, so a group's children are reached by walking from the entry after it, and its
 * parent by walking back to the first sibling and stepping one entry back. Layout gives the root
 * the client rectangle and works down group by group: each child first gets its minimum, then
 * grows toward its desired size, and the last kWinRest child takes what is left. QuerySizeInfo
 * supplies these sizes, and ApplyControlRects finally moves the controls.
 */
#include "platform/ui/WinMgr.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlIds.h"

namespace ui {

namespace {

// Links the children that start at `first`; returns the entry after the
// group's end entry (or the table's last entry).
WinEntry* LinkChildren(WinEntry* first) {
  // Recursing into a nested group returns the entry after that group's end, which becomes the next
  // sibling. For rows(A, cols(B, end), end), A and the cols group are chained together, and B is
  // chained alone inside the cols group.
  WinEntry* previous = nullptr;
  WinEntry* e = first;
  while (!e->EndsGroup()) {
    e->prev = previous;
    e->next = nullptr;
    if (previous) previous->next = e;
    previous = e;
    e = e->IsGroup() ? LinkChildren(e + 1) : e + 1;
  }
  // A zero-flags entry is returned as it stands, so every caller also stops at the table's end; an
  // end entry is stepped over.
  return e->flags == 0 ? e : e + 1;
}

std::vector<WinEntry*> Children(WinEntry* group) {
  std::vector<WinEntry*> out;
  // An empty group, whose next entry already ends it, yields no children; otherwise the walk
  // follows the sibling chain from the first child.
  for (WinEntry* c = group->EndsGroup() || (group + 1)->EndsGroup() ? nullptr : group + 1; c; c = c->next)
    out.push_back(c);
  return out;
}

QWidget* ControlOf(QWidget* dialog, int id) {
  // Group, filler (id 0) and spacer (id -1) entries have no control, so only positive ids are
  // looked up.
  return id > 0 ? GetDlgItem(dialog, static_cast<unsigned>(id)) : nullptr;
}

int Along(const WinRect& r, bool vertical) { return vertical ? r.Height() : r.Width(); }

void SetAlong(WinRect& r, bool vertical, int extent) {
  if (vertical) r.bottom = r.top + extent;
  else r.right = r.left + extent;
}

}  // namespace

WinMgr::WinMgr(WinEntry* table) : m_table(table) {
  m_table->prev = m_table->next = nullptr;
  if (m_table->IsGroup()) LinkChildren(m_table + 1);
}

WinEntry* WinMgr::Parent(const WinEntry* entry) const {
  const WinEntry* first = entry;
  while (first->prev) first = first->prev;
  // A group's entry directly precedes its first child in the table. The root's chain starts at the
  // table itself, so the root has no parent.
  return first == m_table ? nullptr : const_cast<WinEntry*>(first - 1);
}

WinEntry* WinMgr::FindEntry(int id) const {
  for (WinEntry* e = m_table; e->flags != 0; ++e)
    if (e->id == id && !e->IsGroup() && e->GroupKind() != kWinEnd) return e;
  return nullptr;
}

void WinMgr::FixSizesFromCurrent(QWidget* dialog) {
  ReadControlRects(dialog);
  for (WinEntry* e = m_table; e->flags != 0; ++e)
    if (e->GroupKind() == kWinLeaf && e->SizeKind() == kWinToFit) e->param = WinPair(e->rect.Width(), e->rect.Height());
}

void WinMgr::Layout(QWidget* dialog, int width, int height) {
  m_table->rect = {0, 0, width, height};
  LayoutGroup(m_table, dialog);
  ApplyControlRects(dialog);
}

void WinMgr::ReadControlRects(QWidget* dialog) {
  for (WinEntry* e = m_table; e->flags != 0; ++e)
    if (QWidget* w = ControlOf(dialog, e->id)) {
      const QPoint at = w->mapTo(dialog, QPoint(0, 0));
      e->rect = {at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
    }
}

void WinMgr::ApplyControlRects(QWidget* dialog) {
  for (WinEntry* e = m_table; e->flags != 0; ++e) {
    if (e->GroupKind() == kWinEnd) continue;
    const QRect r(e->rect.left, e->rect.top, e->rect.Width(), e->rect.Height());
    if (QWidget* w = ControlOf(dialog, e->id)) {
      const QWidget* parent = w->parentWidget();
      // Table rectangles are in dialog coordinates, so a control whose parent widget is not the
      // dialog gets them mapped into that parent's coordinates.
      w->setGeometry(parent && parent != dialog ? QRect(parent->mapFrom(dialog, r.topLeft()), r.size()) : r);
      w->update();
    } else if (e->IsGroup()) {
      dialog->update(r);
    }
  }
}

WinSizeInfo WinMgr::QuerySizeInfo(WinEntry* entry, QWidget* dialog) {
  WinSizeInfo si;
  si.desiredWidth = entry->rect.Width();
  si.desiredHeight = entry->rect.Height();
  if (entry->IsGroup()) {
    const bool rows = entry->GroupKind() == kWinRows;
    si.desiredWidth = si.desiredHeight = 0;
    for (WinEntry* c : Children(entry)) {
      const WinSizeInfo ci = QuerySizeInfo(c, dialog);
      // Along the direction the extents add up; across it the largest wins
      // and the smallest maximum bounds the group.
      int& minAlong = rows ? si.minHeight : si.minWidth;
      int& desAlong = rows ? si.desiredHeight : si.desiredWidth;
      int& maxAlong = rows ? si.maxHeight : si.maxWidth;
      int& minAcross = rows ? si.minWidth : si.minHeight;
      int& desAcross = rows ? si.desiredWidth : si.desiredHeight;
      int& maxAcross = rows ? si.maxWidth : si.maxHeight;
      minAlong += rows ? ci.minHeight : ci.minWidth;
      desAlong += rows ? ci.desiredHeight : ci.desiredWidth;
      maxAlong = std::min(maxAlong + (rows ? ci.maxHeight : ci.maxWidth), kWinUnbounded);
      minAcross = std::max(minAcross, rows ? ci.minWidth : ci.minHeight);
      desAcross = std::max(desAcross, rows ? ci.desiredWidth : ci.desiredHeight);
      maxAcross = std::min(maxAcross, rows ? ci.maxWidth : ci.maxHeight);
    }
    const int mx = WinLow(entry->param), my = WinHigh(entry->param);
    // Only a positive margin counts toward the minimum, while the desired size takes the margin's
    // absolute value. A margin of -4 adds 8 to the desired width and nothing to the minimum; a
    // margin of 5 adds 10 to both.
    si.minWidth += 2 * std::max(mx, 0);
    si.minHeight += 2 * std::max(my, 0);
    si.desiredWidth += 2 * std::abs(mx);
    si.desiredHeight += 2 * std::abs(my);
    return si;
  }

  WinEntry* parent = Parent(entry);
  const bool vertical = parent && parent->GroupKind() == kWinRows;
  int& desAlong = vertical ? si.desiredHeight : si.desiredWidth;
  int& desAcross = vertical ? si.desiredWidth : si.desiredHeight;
  switch (entry->SizeKind()) {
    case kWinFixed: {
      // A parameter of 30 gives desired, minimum and maximum 30. A parameter of -30 gives desired
      // and maximum 30 but minimum 0, so the leaf may shrink away.
      const int p = entry->param;
      const int extent = std::abs(p);
      desAlong = extent;
      (vertical ? si.maxHeight : si.maxWidth) = extent;
      (vertical ? si.minHeight : si.minWidth) = p > 0 ? extent : 0;
      break;
    }
    case kWinPercent:
      if (parent) {
        // Uses the parent's rectangle, already set by the layout one level up. For example, 25 in
        // a parent 300 high gives 75; across the direction, the leaf wants the parent's full
        // extent.
        desAlong = Along(parent->rect, vertical) * entry->param / 100;
        desAcross = Along(parent->rect, !vertical);
      }
      break;
    case kWinToFit:
      if (entry->param != 0) {
        si.desiredWidth = WinLow(entry->param);
        si.desiredHeight = WinHigh(entry->param);
      }
      break;
    // kWinRest and any other kind keep the entry's present extent as its desired size.
    default:
      break;
  }

  if (QWidget* control = ControlOf(dialog, entry->id)) {
    // A hidden control is still measured while the dialog itself is hidden, so a layout done
    // before the dialog shows counts it.
    if (control->isVisible() || !dialog->isVisible()) {
      if (parent) {
        si.parentWidth = parent->rect.Width();
        si.parentHeight = parent->rect.Height();
      }
      WinMgrMessage query;
      query.id = entry->id;
      query.size = si;
      const unsigned message = sys::RegisterMessage(kWinMgrMessageName);
      const auto address = reinterpret_cast<std::intptr_t>(&query);
      // The dialog is asked first, and the control only when the dialog answers 0. A non-zero
      // answer replaces the whole record with whatever the handler wrote into it.
      if (SendWindowMessage(dialog, message, entry->id, address) != 0 ||
          SendWindowMessage(control, message, entry->id, address) != 0)
        si = query.size;
    } else {
      // The desired size drops to 0, but the clamp below still raises it to the minimum.
      si.desiredWidth = si.desiredHeight = 0;
    }
  }
  // Using max(min, max) as the upper bound keeps clamp's bounds ordered when a minimum exceeds the
  // maximum; in that case the minimum wins.
  si.desiredWidth = std::clamp(si.desiredWidth, si.minWidth, std::max(si.minWidth, si.maxWidth));
  si.desiredHeight = std::clamp(si.desiredHeight, si.minHeight, std::max(si.minHeight, si.maxHeight));
  return si;
}

void WinMgr::LayoutGroup(WinEntry* group, QWidget* dialog) {
  const WinRect& r = group->rect;
  // Margins are capped at half the extent so the inner rectangle never turns inside out. A group
  // 30 wide with margin 20 gets 15 on each side and an inner width of 0.
  const int mx = std::min(std::abs(WinLow(group->param)), r.Width() / 2);
  const int my = std::min(std::abs(WinHigh(group->param)), r.Height() / 2);
  const WinRect inner{r.left + mx, r.top + my, r.right - mx, r.bottom - my};
  const bool vertical = group->GroupKind() == kWinRows;
  int remaining = Along(inner, vertical);
  const std::vector<WinEntry*> children = Children(group);

  // Every child gets its minimum first, then the others grow to what they
  // want, and the last child that takes the rest gets what is left.
  for (WinEntry* c : children) {
    const WinSizeInfo si = QuerySizeInfo(c, dialog);
    // Minimums are capped by the space still free, so late children may get less than their
    // minimum once space runs out.
    const int extent = std::min(vertical ? si.minHeight : si.minWidth, remaining);
    c->rect = inner;
    SetAlong(c->rect, vertical, extent);
    remaining -= extent;
  }
  WinEntry* rest = nullptr;
  // Children grow in table order, so earlier ones reach their desired extent first. Only the last
  // kWinRest child receives the rest; an earlier kWinRest child stays at its minimum.
  for (WinEntry* c : children) {
    if (c->SizeKind() == kWinRest) {
      rest = c;
      continue;
    }
    GrowEntry(c, vertical, remaining, dialog);
  }
  if (rest) {
    SetAlong(rest->rect, vertical, Along(rest->rect, vertical) + remaining);
    remaining = 0;
  }
  // Without a kWinRest child, any unused space stays after the last child.
  PlaceChildren(group, inner, vertical);
  // Child groups are laid out only now, once their own rectangles are final, so their margins and
  // percent leaves see the placed size.
  for (WinEntry* c : children)
    if (c->IsGroup()) LayoutGroup(c, dialog);
}

void WinMgr::GrowEntry(WinEntry* entry, bool vertical, int& remaining, QWidget* dialog) {
  const WinSizeInfo si = QuerySizeInfo(entry, dialog);
  const int present = Along(entry->rect, vertical);
  // Growth never shrinks the entry and never takes more than is left. For example, present 20,
  // desired 50 and remaining 18 give 38 and leave remaining at 0.
  const int grow = std::clamp((vertical ? si.desiredHeight : si.desiredWidth) - present, 0, std::max(remaining, 0));
  SetAlong(entry->rect, vertical, present + grow);
  remaining -= grow;
}

void WinMgr::PlaceChildren(WinEntry* group, const WinRect& inner, bool vertical) {
  int at = vertical ? inner.top : inner.left;
  for (WinEntry* c : Children(group)) {
    const int extent = Along(c->rect, vertical);
    c->rect = vertical ? WinRect{inner.left, at, inner.right, at + extent} : WinRect{at, inner.top, at + extent, inner.bottom};
    at += extent;
  }
}

}  // namespace ui
