#pragma once
// An element that owns an ordered list of child elements (drawing order)
// and passes drawing, printing, hit testing, selection and status changes
// on to them.  Every container derives from it.  Slots may hold null
// (after Del(int), or for empty cells); every operation skips them.

#include <vector>

#include "plotlib/Vis2.h"

class Vis2Set : public Vis2 {
  DECLARE_SERIAL(Vis2Set)

 public:
  // The set takes the given children as they are (their parent links are
  // not changed) and owns them; parent, origin, status and drag offset
  // start at zero whatever else is passed.
  explicit Vis2Set(Vis2* parent = nullptr, const draw::Point& origin = {}, std::uint32_t status = 0,
                   const draw::Size& size = {}, const std::vector<Vis2*>* children = nullptr);
  Vis2Set(const Vis2Set&) = delete;
  Vis2Set& operator=(const Vis2Set&) = delete;
  // Deletes every child (an element held in several slots once).
  ~Vis2Set() override;

  // The Vis2 part; int32 child count; per child a byte (1 present, 0
  // null) and the child as an object record.  Loading adds each child
  // through Add.
  void Serialize(serial::Archive& ar) override;

  // Number of slots, null ones included.
  virtual int GetCount() const { return static_cast<int>(m_children.size()); }
  // Appends e (null too), makes this set its parent and owner; returns
  // the slot's index.
  virtual int Add(Vis2* e);
  // Empties the first slot holding e and deletes e; other slots that still
  // held it are emptied too.  An element not in the set is ignored.
  virtual void Del(Vis2* e);
  // Empties slot i and hands its element to the caller (null outside the
  // set); the count does not change.
  virtual Vis2* Del(int i);
  // Raises std::invalid_argument for an index outside the set.
  Vis2* operator[](int i) const;
  // Clears every child's parent link and empties the list; nothing is deleted.
  void DetachChildren();

  using Vis2::MoveTo;
  using Vis2::SelectAt;
  using Vis2::StartDrag;
  int IsClass(int id) const override { return id & 1; }
  // The farthest extent of the children: max of origin + size.
  draw::Size Size() override;
  unsigned nCpt() override;
  draw::Point Cpt(int i) override;
  void SetStatus(std::uint32_t bits, int on) override;
  void OpenOn(draw::DC* dc, int scale) override;
  void Close() override;
  void OnDraw() override;
  void OnPrint(draw::DC* dc, ui::PrintInfo* info) override;
  // The banded printout: as many children per page as fit (see .cpp).
  void OnPrintGraph(draw::DC* dc, ui::PrintInfo* info) override;
  Vis2* GetSelectableAt(const draw::Point& point) override;
  void SelectAt(const draw::Point& point, Vis2Selection* selection) override;
  void SelectAt(const draw::Rect& device, Vis2Selection* selection) override;
  MouseAction OnMouse(const MouseStatus& status) override;

 protected:
  const std::vector<Vis2*>& Children() const { return m_children; }
  std::vector<Vis2*>& Children() { return m_children; }
  // Deletes every child and empties the list.
  void DeleteChildren();

 private:
  std::vector<Vis2*> m_children;
};
