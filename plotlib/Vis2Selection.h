#pragma once
// The selected elements of a viewer (not owned), with a focus element and
// group dragging.

#include <vector>

#include "platform/draw/Geometry.h"

class Vis2;

class Vis2Selection {
 public:
  // Null is ignored; with the no-duplicates flag an element already in the
  // list is not added again.
  void Add(Vis2* e);
  // Raises std::invalid_argument for an index outside the list.
  Vis2* operator[](int i) const;
  int GetSize() const { return static_cast<int>(m_elements.size()); }
  // 1 when any member's IsIn(point) is non-zero.
  int IsIn(const draw::Point& point) const;
  // Every member's Select(on); remembers on.
  void Select(int on);
  // Unmarks the members when they were shown selected, drops the focus and
  // empties the list; no element is deleted.
  void RemoveAll();
  void StartDrag(const draw::Point& point);
  void DragTo(const draw::Point& point);
  void EndDrag();
  // Moves the focus (status bit 2) to e, adding it; null drops the focus.
  void SetFocus(Vis2* e);
  Vis2* GetFocus() const { return m_focus; }
  int ShownSelected() const { return m_shown; }
  void SetNoDuplicates(int on) { m_noDuplicates = on; }
  int NoDuplicates() const { return m_noDuplicates; }

 private:
  std::vector<Vis2*> m_elements;
  Vis2* m_focus = nullptr;
  int m_shown = 0;
  int m_noDuplicates = 0;
};
