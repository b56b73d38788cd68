/*
 * Implements the tool-tip styled text popup: the DT_* format is turned into Qt text flags, each
 * SetWindowText measures the text and resizes the window, and paintEvent draws it in the system
 * info colours. Showing goes either straight through ShowNow or through timer kShowTimer in
 * m_timers, whose callback shows the window and then kills the timer so it fires once. Cancel
 * kills the same timer, so a pending delayed show is dropped.
 */
#include "platform/ui/PopupText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "platform/draw/Gdi.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/SysColor.h"

namespace ui {

namespace {

constexpr unsigned kShowTimer = 1;

// COLORREF keeps red in the low byte, then green, then blue.
QColor ToQColor(draw::COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

int QtTextFlags(unsigned format) {
  // Example: DT_CENTER | DT_VCENTER | DT_SINGLELINE gives AlignHCenter | AlignVCenter; without
  // DT_SINGLELINE the text always aligns to the top.
  int flags = (format & draw::DT_CENTER) ? Qt::AlignHCenter : (format & draw::DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & draw::DT_SINGLELINE)
    flags |= (format & draw::DT_VCENTER) ? Qt::AlignVCenter : (format & draw::DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  else
    flags |= Qt::AlignTop;
  if ((format & draw::DT_WORDBREAK) && !(format & draw::DT_SINGLELINE)) flags |= Qt::TextWordWrap;
  if (format & draw::DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  return flags;
}

PopupText::PopupText()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
      m_format(draw::DT_CENTER | draw::DT_VCENTER | draw::DT_SINGLELINE),
      m_timers(this, [this](unsigned) {
        ShowNow();
        m_timers.Kill(kShowTimer);
      }) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(QApplication::font("QMenu"));
}

PopupText::~PopupText() = default;

bool PopupText::Create(QPoint point, QWidget* parent, unsigned id) {
  if (parent) setParent(parent, windowFlags());
  SetControlId(this, id);
  setGeometry(QRect(point, QSize(0, 0)));
  hide();
  return true;
}

void PopupText::SetMargins(int horizontal, int vertical) {
  m_marginX = horizontal;
  m_marginY = vertical;
}

void PopupText::SetWindowText(const std::string& text) {
  const QFontMetrics metrics(font());
  const QString s = QString::fromStdString(text);
  QSize measured(metrics.horizontalAdvance(s), metrics.height());
  // Multi-line text is measured inside the present rectangle (at least 1 by 1), so wrapping
  // follows the current width.
  if (!(m_format & draw::DT_SINGLELINE))
    measured = metrics.boundingRect(QRect(0, 0, std::max(width(), 1), std::max(height(), 1)), QtTextFlags(m_format), s).size();
  // Example: text 80 wide and 15 high with both margins 4 gives 88 by 23.
  resize(measured.width() + 2 * m_marginX, m_marginY != 0 ? measured.height() + 2 * m_marginY : height());
  m_text = text;
  update();
}

void PopupText::ShowDelayed(int ms) {
  if (ms == 0) {
    ShowNow();
    m_timers.Kill(kShowTimer);
  } else {
    m_timers.Set(kShowTimer, ms);
  }
}

void PopupText::Cancel() {
  m_timers.Kill(kShowTimer);
  hide();
}

bool PopupText::IsTimerRunning() const { return m_timers.IsActive(kShowTimer); }

void PopupText::ShowNow() {
  show();
  raise();
  repaint();
}

void PopupText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_INFOBK)));
  painter.setPen(ToQColor(GetSysColor(COLOR_INFOTEXT)));
  // The rectangle is cut by one on the right and bottom so the one-pixel border lies inside the
  // widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(font());
  painter.drawText(rect(), QtTextFlags(m_format), QString::fromStdString(m_text));
}

}  // namespace ui
