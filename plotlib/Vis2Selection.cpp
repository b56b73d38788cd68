/*
 * Holds selected elements without owning them, forwards selection marking and group drags to each
 * one, and keeps one focus element flagged by status bit kFocus.
 */
#include "plotlib/Vis2Selection.h"

#include <algorithm>
#include <stdexcept>

#include "plotlib/Vis2.h"

void Vis2Selection::Add(Vis2* e) {
  if (!e) return;
  if (m_noDuplicates && std::find(m_elements.begin(), m_elements.end(), e) != m_elements.end()) return;
  m_elements.push_back(e);
}

Vis2* Vis2Selection::operator[](int i) const {
  if (i < 0 || i >= GetSize()) throw std::invalid_argument("selection index out of range");
  return m_elements[static_cast<std::size_t>(i)];
}

int Vis2Selection::IsIn(const draw::Point& point) const {
  for (Vis2* e : m_elements)
    if (e->IsIn(point)) return 1;
  return 0;
}

void Vis2Selection::Select(int on) {
  for (Vis2* e : m_elements) e->Select(on);
  m_shown = on;
}

void Vis2Selection::RemoveAll() {
  // Members are unmarked only when they were shown selected.
  if (m_shown) Select(0);
  if (m_focus) SetFocus(nullptr);
  m_elements.clear();
}

void Vis2Selection::StartDrag(const draw::Point& point) {
  for (Vis2* e : m_elements) e->StartDrag(point);
}

void Vis2Selection::DragTo(const draw::Point& point) {
  for (Vis2* e : m_elements) e->DragTo(point);
}

void Vis2Selection::EndDrag() {
  for (Vis2* e : m_elements) e->EndDrag();
}

void Vis2Selection::SetFocus(Vis2* e) {
  // The same focus returns early, which spares two redraws.
  if (e == m_focus) return;
  if (m_focus) {
    m_focus->ResetStatus(Vis2::kFocus);
    m_focus->UpdateWindow();
  }
  m_focus = e;
  if (!e) return;
  // The focus joins the list; without the no-duplicates flag it can appear twice.
  Add(e);
  e->SetStatus(Vis2::kFocus, 1);
  e->UpdateWindow();
}
