#pragma once
// A small popup window that shows one text in the tool-tip colours and
// sizes itself to the text; it never takes the focus nor activates, so
// the window under it keeps the keyboard.  It is shown at once or after a
// delay (timer 1), and hidden by Cancel.  Its owner (the parent given to
// Create) deletes it.
//
// Sizing: setting the text measures it with the popup's font (a copy of
// the menu font) in the text format, starting from the window's present
// rectangle, widens the result by the horizontal margin on both sides and
// heightens it by the vertical margin on both sides; the window takes the
// new width and, when the vertical margin is not 0, the new height (else it
// keeps its height).  It does not move.  Both margins are 4 at first; the
// format centres one line both ways (DT_CENTER | DT_VCENTER | DT_SINGLELINE).

#include <string>

#include <QWidget>

#include "platform/ui/TimerSet.h"

namespace ui {

class PopupText : public QWidget {
 public:
  PopupText();
  ~PopupText() override;

  // Makes the (hidden) window with an empty rectangle at `point` (screen
  // coordinates), owned by `parent`, with control id `id`.
  bool Create(QPoint point, QWidget* parent, unsigned id);
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const { return m_text; }
  // 0: shows the popup now (without activating it) and stops timer 1;
  // otherwise starts timer 1, which shows it after `ms` milliseconds.
  void ShowDelayed(int ms);
  // Stops timer 1 and hides the popup.
  void Cancel();
  bool IsTimerRunning() const;

  void SetMargins(int horizontal, int vertical);
  int HorizontalMargin() const { return m_marginX; }
  int VerticalMargin() const { return m_marginY; }
  // The text format (the drawing layer's DT_* flags).
  void SetFormat(unsigned format) { m_format = format; }
  unsigned GetFormat() const { return m_format; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowNow();

  std::string m_text;
  int m_marginX = 4, m_marginY = 4;
  unsigned m_format;
  TimerSet m_timers;
};

// The Qt alignment and wrapping flags of a text format (DT_* flags).
int QtTextFlags(unsigned format);

}  // namespace ui
