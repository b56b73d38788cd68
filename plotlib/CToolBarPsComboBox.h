#pragma once
// The toolbar of the drawing viewers: buttons by command id, and three
// combo boxes with their font that the views derived from the viewer place
// on it (the library only makes and destroys them).

#include <QFont>
#include <QToolBar>

class QComboBox;

class CToolBarPsComboBox : public QToolBar {
 public:
  explicit CToolBarPsComboBox(QWidget* parent = nullptr);
  ~CToolBarPsComboBox() override;

  // One button per id (0: a separator), with the image of the same
  // position in the strip of bitmap `resourceId` when there is one; a
  // button sends its command to `send`.  False when the toolbar resource
  // is missing.
  template <class Send>
  bool LoadButtons(unsigned resourceId, const unsigned* buttons, int count, Send send);

  QComboBox* m_comboBox[3];
  QFont m_font;

 private:
  // The button actions; null when the resource is missing.
  bool AddButtons(unsigned resourceId, const unsigned* buttons, int count);
};

template <class Send>
bool CToolBarPsComboBox::LoadButtons(unsigned resourceId, const unsigned* buttons, int count, Send send) {
  if (!AddButtons(resourceId, buttons, count)) return false;
  for (QAction* a : actions())
    if (!a->isSeparator()) QObject::connect(a, &QAction::triggered, this, [a, send] { send(a->data().toUInt()); });
  return true;
}
