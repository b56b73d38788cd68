/*
 * Owns an ordered list of children that may contain null slots, and forwards drawing, printing,
 * opening, closing, hit tests and selection to each non-null child. Serialize records a presence
 * byte per slot, so null slots survive a save and load. Control points are numbered across the
 * children in list order. Status changes reach the children only in box mode, and mouse events try
 * the last-drawn child first.
 */
#include "plotlib/Vis2Set.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "platform/serial/Archive.h"
#include "platform/ui/PrintInfo.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2Selection.h"
#include "plotlib/Vis2Table.h"

IMPLEMENT_SERIAL(Vis2Set, Vis2, 0)

Vis2Set::Vis2Set(Vis2*, const draw::Point&, std::uint32_t, const draw::Size&, const std::vector<Vis2*>* children) {
  if (children) m_children = *children;
}

Vis2Set::~Vis2Set() { DeleteChildren(); }

void Vis2Set::DeleteChildren() {
  // An element held in several slots is deleted only once.
  std::unordered_set<Vis2*> deleted;
  for (Vis2* child : m_children)
    if (child && deleted.insert(child).second) delete child;
  m_children.clear();
}

void Vis2Set::Serialize(serial::Archive& ar) {
  Vis2::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(m_children.size());
    for (Vis2* child : m_children) {
      ar << static_cast<std::uint8_t>(child ? 1 : 0);
      if (child) ar.WriteObject(child);
    }
    return;
  }
  std::int32_t n = 0;
  ar >> n;
  if (n < 0) throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, "negative child count");
  // Each child needs at least its presence byte, so n bytes must be available.
  ar.RequireBytes(static_cast<std::uint64_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint8_t present = 0;
    ar >> present;
    // Add sets each loaded child's parent to this set.
    Add(present ? ar.ReadOwned<Vis2>().release() : nullptr);
  }
}

int Vis2Set::Add(Vis2* e) {
  m_children.push_back(e);
  if (e) e->SetParent(this);
  return static_cast<int>(m_children.size()) - 1;
}

void Vis2Set::Del(Vis2* e) {
  if (!e) return;
  const auto found = std::find(m_children.begin(), m_children.end(), e);
  if (found == m_children.end()) return;
  // Del(int) empties the first slot, and replace then clears any other slot holding e before it is
  // deleted.
  Del(static_cast<int>(found - m_children.begin()));
  // A second slot with the same element would dangle once it is deleted.
  std::replace(m_children.begin(), m_children.end(), e, static_cast<Vis2*>(nullptr));
  delete e;
}

Vis2* Vis2Set::Del(int i) {
  if (i < 0 || i >= static_cast<int>(m_children.size())) return nullptr;
  return std::exchange(m_children[static_cast<std::size_t>(i)], nullptr);
}

Vis2* Vis2Set::operator[](int i) const {
  if (i < 0 || i >= static_cast<int>(m_children.size())) throw std::invalid_argument("element index out of range");
  return m_children[static_cast<std::size_t>(i)];
}

void Vis2Set::DetachChildren() {
  for (Vis2* child : m_children)
    if (child) child->SetParent(nullptr);
  m_children.clear();
}

draw::Size Vis2Set::Size() {
  draw::Size extent;
  for (Vis2* child : m_children) {
    if (!child) continue;
    const draw::Size size = child->Size();
    // A child at (10, 0) with size (30, 20) and one at (0, 5) with size (25, 40) give an extent of
    // (40, 45).
    extent.cx = std::max(extent.cx, child->Origin().x + size.cx);
    extent.cy = std::max(extent.cy, child->Origin().y + size.cy);
  }
  return extent;
}

unsigned Vis2Set::nCpt() {
  unsigned n = 0;
  for (Vis2* child : m_children)
    if (child) n += child->nCpt();
  return n;
}

draw::Point Vis2Set::Cpt(int i) {
  for (Vis2* child : m_children) {
    if (!child) continue;
    const int n = static_cast<int>(child->nCpt());
    // With children of 8 and 4 points, i = 10 becomes point 2 of the second child; an index past
    // all of them gives (INT_MIN, INT_MIN).
    if (i < n) return child->Cpt(i);
    i -= n;
  }
  return draw::Point(INT_MIN, INT_MIN);
}

void Vis2Set::SetStatus(std::uint32_t bits, int on) {
  Vis2::SetStatus(bits, on);
  // Children follow the change only while this set is in box mode.
  if (!GetStatus(kBoxMode)) return;
  for (Vis2* child : m_children)
    if (child) child->SetStatus(bits, on);
}

void Vis2Set::OpenOn(draw::DC* dc, int scale) {
  for (Vis2* child : m_children)
    if (child) child->OpenOn(dc, scale);
}

void Vis2Set::Close() {
  for (Vis2* child : m_children)
    if (child) child->Close();
}

void Vis2Set::OnDraw() {
  for (Vis2* child : m_children)
    if (child) child->OnDraw();
}

void Vis2Set::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  // A table's children print banded through OnPrintGraph.
  const bool table = dynamic_cast<const Vis2Table*>(this) != nullptr;
  for (Vis2* child : m_children) {
    if (!child) continue;
    if (table) child->OnPrintGraph(dc, info);
    else child->OnPrint(dc, info);
  }
}

// Page p prints the children (p - 1) * n to p * n - 1, n being the number
// of first-child heights that fit into the page less one inch.
void Vis2Set::OnPrintGraph(draw::DC* dc, ui::PrintInfo* info) {
  if (m_children.empty() || !m_children.front())
    throw std::invalid_argument("a banded printout needs a first element");
  Vis2* first = m_children.front();
  int h = first->Size().cy;
  if (const auto* graph = dynamic_cast<const Vis2Graph*>(first)) {
    const int mode = graph->PrintMode();
    // For a graph in print mode above 2 other than 8, the top margin is not counted in the band
    // height.
    if (mode > 2 && mode != 8) h -= graph->TopMargin();
  }
  const int pageHeight = dc ? ui::PrintedHeightMils(*dc) : 0;
  // An item without height fits once per page.
  int n = h > 0 ? (pageHeight - 1000) / h : 1;
  // A child taller than the page still prints, one per page.
  if (n == 0) n = 1;
  // Without print info, page 1 is printed.
  const long long page = info ? info->m_nCurPage : 1;
  const long long from = (page - 1) * n, to = page * n;
  for (long long i = std::max(0LL, from); i < to && i < static_cast<long long>(m_children.size()); ++i)
    if (Vis2* child = m_children[static_cast<std::size_t>(i)]) child->OnPrint(dc, info);
}

Vis2* Vis2Set::GetSelectableAt(const draw::Point& point) {
  Vis2* found = nullptr;
  for (Vis2* child : m_children)
    if (child)
      if (Vis2* answer = child->GetSelectableAt(point)) found = answer;
  return found;
}

void Vis2Set::SelectAt(const draw::Point& point, Vis2Selection* selection) {
  if (selection) selection->Add(GetSelectableAt(point));
}

void Vis2Set::SelectAt(const draw::Rect& device, Vis2Selection* selection) {
  for (Vis2* child : m_children)
    if (child) child->SelectAt(device, selection);
}

MouseAction Vis2Set::OnMouse(const MouseStatus& status) {
  // The children are tried from last to first, and the first action with a target wins.
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    if (!*it) continue;
    const MouseAction action = (*it)->OnMouse(status);
    if (action.target) return action;
  }
  return MouseAction();
}
