#pragma once
// A combo box of the simple style: an edit field over a list that is
// always open (the dialog builder makes one for kSimple).  It is a
// QComboBox, so ComboBox, the data exchange and the notifications work on
// it as on the other styles: a click in the list, or Up and Down in the
// edit field, selects an item, shows its text in the field and notifies
// CBN_SELCHANGE; typing notifies CBN_EDITCHANGE and scrolls the list to
// the first item that begins with the text (any case) without selecting
// it; a double click in the list notifies CBN_DBLCLK.  Removing the
// selection (index -1) empties the field.  The list never drops down: it
// fills the control below the field.

#include <QComboBox>

class QListView;

namespace ui {

class SimpleComboBox : public QComboBox {
 public:
  explicit SimpleComboBox(QWidget* parent = nullptr);

  QListView* ListView() const { return m_list; }
  // The field's height (the rest of the control is the list).
  int EditHeight() const;
  void showPopup() override {}

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PlaceParts();
  void FollowCurrent();

  QListView* m_list;
};

}  // namespace ui
