#pragma once
// The fading copy of the splash picture: a topmost window over the splash
// dialog's place that shows the dialog's last picture and fades it out,
// 5 of 255 opacity steps every 49 ms (timer 5), going once it would fall
// below 6: 50 visible steps, about 2.5 s.  It never takes the focus and
// mouse clicks pass through it to the window below.
//
// The fade needs a window system that can make windows translucent; where
// it cannot (an offscreen or minimal platform, or a system that ignores
// window opacity) no copy is made and the splash simply goes.  Only one
// fade runs at a time, and only after the application turned the fade
// switch on.

#include <QPixmap>
#include <QWidget>

#include "platform/ui/TimerSet.h"

class CSplashWnd : public QWidget {
 public:
  static constexpr unsigned kFadeTimer = 5;
  static constexpr int kFadePeriodMs = 49;
  static constexpr int kFadeStep = 5;

  ~CSplashWnd() override;

  // The fade switch: off at start; once on it stays on.
  static void EnableFade();
  static bool IsFadeEnabled();
  // Starts the fade over `window` (the splash dialog): nothing while the
  // switch is off, while a fade runs, or where windows cannot fade.
  static void ShowSplashScreen(QWidget* window);
  // The fade that runs, or null.
  static CSplashWnd* Current();
  // Whether the window system can fade a window.  Tests may replace the
  // question (null restores the window system's answer).
  using FadeQuery = bool (*)();
  static void SetFadeQuery(FadeQuery query);

  int GetAlpha() const { return m_alpha; }
  // A tick of the fade's timer.
  void OnTimer(unsigned id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CSplashWnd();
  bool Create(QWidget* window);
  void Destroy();

  QPixmap m_picture;
  int m_alpha = 255;
  ui::TimerSet m_timers;
};
