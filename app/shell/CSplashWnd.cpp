/*
 * Implements the fading splash copy. ShowSplashScreen makes at most one CSplashWnd, recorded in
 * the QPointer g_current; Create grabs the splash window's picture, covers it and starts the
 * timer. Each OnTimer tick lowers the opacity until Destroy stops the timer, hides the window and
 * deletes it later.
 */
#include "app/shell/CSplashWnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>


namespace {

QPointer<CSplashWnd> g_current;
// Process-wide and never reset.
bool g_fadeEnabled = false;

// Window opacity is honoured by these window systems only.
bool WindowSystemCanFade() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
         platform == QLatin1String("cocoa");
}

CSplashWnd::FadeQuery g_fadeQuery = nullptr;

}  // namespace

void CSplashWnd::EnableFade() { g_fadeEnabled = true; }
bool CSplashWnd::IsFadeEnabled() { return g_fadeEnabled; }
CSplashWnd* CSplashWnd::Current() { return g_current.data(); }
void CSplashWnd::SetFadeQuery(FadeQuery query) { g_fadeQuery = query; }

void CSplashWnd::ShowSplashScreen(QWidget* window) {
  // g_current is set while a fade runs, so a second call is ignored.
  if (!g_fadeEnabled || !g_current.isNull() || window == nullptr) return;
  auto* fade = new CSplashWnd;
  g_current = fade;
  // When Create fails the destructor clears g_current.
  if (!fade->Create(window)) delete fade;
}

CSplashWnd::CSplashWnd()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      m_timers(this, [this](unsigned id) { OnTimer(id); }) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

CSplashWnd::~CSplashWnd() {
  if (g_current == this) g_current = nullptr;
}

bool CSplashWnd::Create(QWidget* window) {
  // A test's query, when set, replaces the platform check.
  if (!(g_fadeQuery != nullptr ? g_fadeQuery() : WindowSystemCanFade())) return false;
  m_picture = window->grab();
  setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
  m_alpha = 255;
  setWindowOpacity(1.0);
  show();
  m_timers.Set(kFadeTimer, kFadePeriodMs);
  return true;
}

void CSplashWnd::OnTimer(unsigned id) {
  if (id != kFadeTimer) return;
  // Alpha falls 255, 250 and on to 5 in 50 ticks; at 5 the test fails and the window goes.
  if (m_alpha > kFadeStep) {
    m_alpha -= kFadeStep;
    setWindowOpacity(m_alpha / 255.0);
    return;
  }
  Destroy();
}

void CSplashWnd::Destroy() {
  m_timers.Kill(kFadeTimer);
  hide();
  if (g_current == this) g_current = nullptr;
  // Deferred, because Destroy runs inside this object's own timer callback.
  deleteLater();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Drawn unscaled at the origin, matching the grabbed window's size.
  painter.drawPixmap(0, 0, m_picture);
}
