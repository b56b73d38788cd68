/*
 * Gives the decision frame's tree views the database document they show and their decision tree
 * images with lines at the root. Database() is null whenever the document is not a CTLDataDoc.
 */
#include "app/decision/DecisionTreePane.h"

#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "corelib/data/TLDataBase0.h"

CTLDataDoc* DecisionTreePane::Doc() const { return dynamic_cast<CTLDataDoc*>(GetDocument()); }

TLDataBase0* DecisionTreePane::Database() const {
  CTLDataDoc* doc = Doc();
  return doc != nullptr ? &doc->GetDataBase() : nullptr;
}

void DecisionTreePane::SetUpTree() {
  m_images.Create(talvo::IDB_DECISION_TREE, 16, 4, draw::RGB(255, 0, 255));
  ui::TreeCtrl& tree = GetTreeCtrl();
  tree.SetImageList(&m_images);
  tree.SetLinesAtRoot(true);
}
