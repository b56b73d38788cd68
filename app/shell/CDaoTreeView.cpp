/*
 * Builds and keeps up the database tree view. OnCreate makes the tree control; OnInitialUpdate
 * loads the image list, builds the root item from the document's database, then gives each item
 * class its picture and ties table, query and program items to the document's event handlers.
 * ScheduleRefresh gathers the registered announcement messages into the bit mask
 * m_pendingBranches, and one zero-delay timer then rebuilds the marked branches. After each
 * branch's Update it sets that branch's pictures and handlers again. The tree sits 6 pixels in
 * from each side, inside a button-face border with a sunken edge that OnDraw paints.
 */
#include "app/shell/CDaoTreeView.h"

#include <utility>

#include <QTimer>

#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/draw/DC.h"
#include "platform/draw/Pen.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/SysColor.h"
#include "treelib/CDaoComputationsTree.h"
#include "treelib/CDaoDBaseTree.h"
#include "treelib/CDaoFieldItem.h"
#include "treelib/CDaoFieldsTree.h"
#include "treelib/CDaoIndexTree.h"
#include "treelib/CDaoIndexesTree.h"
#include "treelib/CDaoQueriesTree.h"
#include "treelib/CDaoQueryTree.h"
#include "treelib/CDaoTableTree.h"
#include "treelib/CDaoTablesTree.h"
#include "treelib/CDaoTransFieldTree.h"
#include "treelib/CTreeCtrlX.h"

namespace {

// Passed to the image list as its mask colour, so pixels of this colour in the bitmap are not
// drawn.
constexpr draw::COLORREF kMagenta = 0x00FF00FF;

// The picture of each kind of item in bitmap 136.
enum Image : int {
  kDatabase = 0,
  kTables = 1,
  kTable = 2,
  kFields = 3,
  kField = 4,
  kQueries = 5,
  kQuery = 6,
  kIndexes = 7,
  kIndex = 8,
  kPrograms = 9,
  kProgram = 10,
  kTransField = 12,
};

// The picture of every item class of a branch (the program items excepted).
void SetImages(CTvItem* branch) {
  // One entry per item class; the programs branch is left out here and gets its pictures from
  // SetProgramImages.
  const struct {
    const serial::RuntimeClass* cls;
    int image;
  } images[] = {
      {RUNTIME_CLASS(CDaoDBaseTree), kDatabase}, {RUNTIME_CLASS(CDaoTablesTree), kTables},
      {RUNTIME_CLASS(CDaoTableTree), kTable},    {RUNTIME_CLASS(CDaoFieldsTree), kFields},
      {RUNTIME_CLASS(CDaoFieldItem), kField},    {RUNTIME_CLASS(CDaoQueriesTree), kQueries},
      {RUNTIME_CLASS(CDaoQueryTree), kQuery},    {RUNTIME_CLASS(CDaoIndexesTree), kIndexes},
      {RUNTIME_CLASS(CDaoIndexTree), kIndex},    {RUNTIME_CLASS(CDaoTransFieldTree), kTransField},
  };
  // The same index is used for the normal and the selected picture.
  for (const auto& i : images) branch->SetClassImageIndex(i.cls, i.image, i.image);
}

}  // namespace

CDaoTreeView::CDaoTreeView() {
  // A burst of announcements (a long operation posts many) rebuilds each
  // branch once: the rebuild waits until the messages queued with the
  // first have been seen.
  const struct {
    const char* name;
    unsigned branch;
  } announcements[] = {{kUpdateTablesMessageName, kTablesBranch},
                       {kUpdateQueriesMessageName, kQueriesBranch},
                       {kUpdateProgramsMessageName, kProgramsBranch}};
  for (const auto& a : announcements) {
    // The branch is copied into the lambda because the array `a` refers to ends with the
    // constructor, while the handler runs later.
    const unsigned branch = a.branch;
    OnMessage(sys::RegisterMessage(a.name), [this, branch](const sys::Message&) {
      ScheduleRefresh(branch);
      return 1;
    });
  }
  OnCommand(talvo::ID_CONNECT_MODEL_DB_SCRIPT, [this] { OnConnectModelDatabaseScript(); });
}

void CDaoTreeView::OnConnectModelDatabaseScript() {
  // Returns without effect when there is no document or the document opens no command view.
  CTLDataDoc* doc = GetDocument();
  CTableCommandView* view = doc != nullptr ? doc->OpenCommandView() : nullptr;
  if (view == nullptr) return;
  view->LoadProgram("ModelDBAttachScript");
  view->setFocus();
  view->SetProgramType(6);  // the name locked, no Execute button
}

void CDaoTreeView::SetTableHandlers(CTvItem* branch) {
  CTLDataDoc* doc = GetDocument();
  if (branch == nullptr || doc == nullptr) return;
  // Table items and query items share the document's one handler.
  branch->SetClassEventHandler(RUNTIME_CLASS(CDaoTableTree), doc, &CTLDataDoc::OnTableItemEvent);
  branch->SetClassEventHandler(RUNTIME_CLASS(CDaoQueryTree), doc, &CTLDataDoc::OnTableItemEvent);
}

void CDaoTreeView::SetProgramHandlers() {
  CTLDataDoc* doc = GetDocument();
  CTvItem* programs = m_root->GetComputations();
  if (programs == nullptr || doc == nullptr) return;
  programs->SetClassEventHandler(RUNTIME_CLASS(CTvItem), doc, &CTLDataDoc::OnProgramItemEvent);
  // Only the programs answer, not their branch.
  programs->SetEventHandler(nullptr, nullptr);
}

void CDaoTreeView::ScheduleRefresh(unsigned branch) {
  // A non-zero mask means a timer is already pending, so a later announcement only adds its bit.
  // Example: tables, then queries announced before the timer fires: the mask goes 1, then 3, and
  // one timer runs RefreshTables and then RefreshQueries.
  const bool scheduled = m_pendingBranches != 0;
  m_pendingBranches |= branch;
  if (scheduled) return;
  QTimer::singleShot(0, this, [this] {
    // The mask is cleared before any refresh runs, so an announcement that arrives during a
    // refresh starts a new timer and is not merged into this run.
    const unsigned pending = std::exchange(m_pendingBranches, 0u);
    if (pending & kTablesBranch) RefreshTables();
    if (pending & kQueriesBranch) RefreshQueries();
    if (pending & kProgramsBranch) RefreshPrograms();
  });
}

CDaoTreeView::~CDaoTreeView() {
  // The model's tool dialog works on what the tree shows: it goes first.
  if (const CTLDataDoc* doc = GetDocument())
    if (const TALVOModel* model = doc->GetCurrentModel())
      if (ui::Dialog* tool = model->GetModelessDialog()) tool->DestroyWindow();
  // The tree's items go with the tree control, before the view.
  delete m_tree;
}

// Null when the view's document is not a CTLDataDoc; every caller here checks for that.
CTLDataDoc* CDaoTreeView::GetDocument() const { return dynamic_cast<CTLDataDoc*>(ui::View::GetDocument()); }

bool CDaoTreeView::OnCreate() {
  m_tree = new CTreeCtrlX(this);
  m_tree->setObjectName(QString::fromStdString(ui::ControlName(kTreeId)));
  m_tree->SetLinesAtRoot(true);
  m_tree->SetEditLabels(true);
  return true;
}

void CDaoTreeView::OnSize(int cx, int cy) {
  if (m_tree == nullptr) return;
  // Example: a 200 x 400 view puts the tree at (6, 6), 188 x 388. The border and the edge lines
  // that OnDraw paints lie in this 6-pixel margin.
  m_tree->setGeometry(6, 6, cx - 12, cy - 12);
  m_tree->raise();
  m_tree->show();
}

void CDaoTreeView::OnDraw(draw::DC* dc) {
  const int w = width(), h = height();
  const draw::COLORREF face = ui::GetSysColor(ui::COLOR_BTNFACE);
  // Button-face strips along the top, bottom, left and right sides.
  dc->FillSolidRect({0, 0, w, 4}, face);
  dc->FillSolidRect({0, h - 4, w, h}, face);
  dc->FillSolidRect({0, 0, 4, h}, face);
  dc->FillSolidRect({w - 4, 0, w, h}, face);
  // A sunken edge around the tree: dark above and left, light below and right.
  const draw::Pen shadow(draw::PS_SOLID, 1, ui::GetSysColor(ui::COLOR_BTNSHADOW));
  const draw::Pen light(draw::PS_SOLID, 1, ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
  // The previous pen is kept so that the context is left with it at the end.
  const draw::Pen* old = dc->SelectObject(&shadow);
  dc->MoveTo(4, h - 5);
  dc->LineTo(4, 4);
  dc->LineTo(w - 5, 4);
  // No MoveTo: LineTo carries on from the corner (w-5, 4) where the shadow line ended.
  dc->SelectObject(&light);
  dc->LineTo(w - 5, h - 5);
  dc->LineTo(4, h - 5);
  dc->SelectObject(old);
}

void CDaoTreeView::OnInitialUpdate() {
  ui::View::OnInitialUpdate();
  // 16-pixel-wide images cut from bitmap 136; the list grows by one image at a time.
  m_images.Create(talvo::IDB_DATABASE_TREE, 16, 1, kMagenta);
  m_tree->SetImageList(&m_images);
  CTLDataDoc* doc = GetDocument();
  // Without a document no root is built, so GetRoot stays null and every Refresh method returns at
  // once.
  if (doc == nullptr) return;
  // The root item is handed the tree control, which owns it.
  m_root = new CDaoDBaseTree(doc->GetDataBase().GetDaoDatabase(), m_tree);
  SetImages(m_root);
  // After SetImages, which leaves the programs branch out.
  SetProgramImages();
  SetTableHandlers(m_root->GetTables());
  SetTableHandlers(m_root->GetQueries());
  SetProgramHandlers();
}

void CDaoTreeView::SetProgramImages() {
  CTvItem* programs = m_root->GetComputations();
  if (programs == nullptr) return;
  // Every item of the class CTvItem in the programs branch gets the program picture; the branch
  // itself is then given its own picture.
  programs->SetClassImageIndex(RUNTIME_CLASS(CTvItem), kProgram, kProgram);
  programs->SetImage(kPrograms, kPrograms);
}

void CDaoTreeView::RefreshTables() {
  if (m_root == nullptr || m_root->GetTables() == nullptr) return;
  // After the branch's Update, its pictures and document handlers are applied again.
  m_root->GetTables()->Update();
  SetImages(m_root->GetTables());
  SetTableHandlers(m_root->GetTables());
}

void CDaoTreeView::RefreshQueries() {
  if (m_root == nullptr || m_root->GetQueries() == nullptr) return;
  // Same order as RefreshTables: update the branch, then pictures, then handlers.
  m_root->GetQueries()->Update();
  SetImages(m_root->GetQueries());
  SetTableHandlers(m_root->GetQueries());
}

void CDaoTreeView::RefreshPrograms() {
  if (m_root == nullptr || m_root->GetComputations() == nullptr) return;
  m_root->GetComputations()->Update();
  SetProgramImages();
  SetProgramHandlers();
}
