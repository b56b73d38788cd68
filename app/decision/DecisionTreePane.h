#pragma once
// What the two trees of the decision frame's left column have in common:
// the database document they show, and the decision tree images with lines
// at the root.

#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"

class CTLDataDoc;
class TLDataBase0;

class DecisionTreePane : public ui::TreeView {
 protected:
  CTLDataDoc* Doc() const;
  // The document's database; null without a database document.
  TLDataBase0* Database() const;
  // Gives the tree its images and lines; called once, when the view is
  // first shown.
  void SetUpTree();

 private:
  ui::ImageList m_images;
};
