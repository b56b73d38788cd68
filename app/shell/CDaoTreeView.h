#pragma once
// The view of the database tree window: the open database as a tree of its
// tables (with fields and indexes), stored queries and stored programs,
// each kind of item with its picture.  It rebuilds a branch when the
// program announces that tables, queries or programs changed; a burst of
// announcements rebuilds the branch once.

#include <memory>

#include "platform/ui/ImageList.h"
#include "platform/ui/View.h"

class CDaoDBaseTree;
class CTvItem;
class CTLDataDoc;
class CTreeCtrlX;

class CDaoTreeView : public ui::View {
 public:
  static constexpr unsigned kTreeId = 123;

  CDaoTreeView();
  ~CDaoTreeView() override;

  CTLDataDoc* GetDocument() const;
  CTreeCtrlX* GetTree() const { return m_tree; }
  // The root item; null before the first update.
  CDaoDBaseTree* GetRoot() const { return m_root; }

  bool OnCreate() override;
  void OnInitialUpdate() override;
  // Document updates do not touch the tree.
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}
  void OnDraw(draw::DC* dc) override;

  // The branches of the refresh announcements.
  static constexpr unsigned kTablesBranch = 1, kQueriesBranch = 2, kProgramsBranch = 4;

  // Rebuild one branch and give its items their pictures again; nothing
  // before the first update.
  void RefreshTables();
  void RefreshQueries();
  void RefreshPrograms();

 protected:
  void OnSize(int cx, int cy) override;

 private:
  void SetProgramImages();
  // Ties the items of the branches to the document's handlers.
  void SetTableHandlers(CTvItem* branch);
  void SetProgramHandlers();
  // Opens the decision database's connection script in a program window.
  void OnConnectModelDatabaseScript();
  // Rebuilds `branch` once the announcements queued now have been seen.
  void ScheduleRefresh(unsigned branch);

  CTreeCtrlX* m_tree = nullptr;
  ui::ImageList m_images;
  CDaoDBaseTree* m_root = nullptr;  // owned by the tree control
  unsigned m_pendingBranches = 0;
};
