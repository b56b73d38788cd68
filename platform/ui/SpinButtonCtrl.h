#pragma once
// An up-down control: two arrow buttons that move a position within a
// range, optionally shown in a buddy edit (in decimal).  Each step first
// asks the owner (UDN_DELTAPOS; a non-zero answer refuses it), then moves,
// writes the buddy and tells the owner the new position
// (SCN_THUMBPOSITION); releasing the button ends the scroll
// (SCN_ENDSCROLL).  With arrow keys on, Up and Down in the buddy step too.

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace ui {

class SpinButtonCtrl : public QWidget {
 public:
  explicit SpinButtonCtrl(QWidget* parent = nullptr);

  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Returns the previous position; the position is kept within the range.
  int SetPos(int pos);
  // With a buddy that shows the position, the buddy's number counts.
  int GetPos() const;
  QWidget* SetBuddy(QWidget* buddy);
  QWidget* GetBuddy() const { return m_buddy; }
  void SetBuddyInt(bool on) { m_buddyInt = on; }
  void SetArrowKeys(bool on);

  // One step up (+1) or down (-1) as the user makes it.
  void Step(int direction);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void WriteBuddy();

  int m_lower = 0, m_upper = 100, m_pos = 0;
  bool m_buddyInt = false;
  bool m_arrowKeys = false;
  QPointer<QWidget> m_buddy;
  QToolButton* m_up;
  QToolButton* m_down;
};

}  // namespace ui
