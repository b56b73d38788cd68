/*
 * Implements the status bar's panes as QLabels. Pane 0 stretches in the normal area, and the
 * indicators are permanent widgets on the right; m_panes keeps their ids and labels in index
 * order. The progress bar and its label are children placed over pane 0 by geometry, not through
 * the status bar's layout. BeginProgress therefore places them anew on each call, and EndProgress
 * only hides them.
 */
#include "platform/ui/StatusBar.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>

#include "platform/ui/CommandIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Resources.h"

namespace ui {

namespace {
// The bar is at most 200 pixels wide in the system font the layout was
// made for (4 dialog units are 6 pixels there): 133 dialog units.
constexpr int kProgressMaxWidth = 133;
}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent), m_progress(new QProgressBar(this)), m_progressText(new QLabel(this)) {
  setSizeGripEnabled(false);
  m_progress->setRange(0, 100);
  m_progress->setTextVisible(false);
  m_progress->hide();
  m_progressText->hide();
  // A filled background lets the progress label cover pane 0's text underneath it.
  m_progressText->setAutoFillBackground(true);
  m_progressText->setBackgroundRole(QPalette::Button);
}

bool StatusBar::SetIndicators(const std::vector<unsigned>& ids) {
  if (ids.empty()) return false;
  for (Pane& p : m_panes) {
    removeWidget(p.label);
    delete p.label;
  }
  m_panes.clear();
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* label = new QLabel(this);
    // Pane 0 starts with no text and a stretch of 1, so it takes all the room the indicators
    // leave.
    if (i == 0) {
      addWidget(label, 1);
    } else {
      const std::string text = loadString(ids[i]);
      label->setText(QString::fromStdString(text));
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // The label is made wide enough for its string-table text plus 8 pixels for the frame and
      // margin.
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 8);
      addPermanentWidget(label);
    }
    m_panes.push_back({ids[i], label});
  }
  return true;
}

int StatusBar::CommandToIndex(unsigned id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

unsigned StatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

bool StatusBar::SetPaneText(int index, const std::string& text) {
  if (index < 0 || index >= GetCount()) return false;
  QLabel* label = m_panes[static_cast<size_t>(index)].label;
  label->setText(QString::fromStdString(text));
  // The label repaints at once, because a long operation may hold the event loop while the text
  // should already show.
  label->repaint();
  return true;
}

std::string StatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return m_panes[static_cast<size_t>(index)].label->text().toStdString();
}

QRect StatusBar::GetItemRect(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return m_panes[static_cast<size_t>(index)].label->geometry();
}

void StatusBar::BeginProgress(const std::string& label) {
  m_progressLabel = label;
  const QRect first = GetItemRect(0);
  // The area ends 2 pixels before the first indicator, or 2 pixels before the bar's right edge
  // when there is none.
  const int areaRight = GetCount() > 1 ? GetItemRect(1).left() - 2 : width() - 2;
  // Before pane 0 is laid out its rectangle may be empty, and then the bar's height less 4 is
  // used.
  const int height = first.isValid() && first.height() > 0 ? first.height() : this->height() - 4;
  m_progressText->setText(QString::fromStdString(label));
  const int textWidth = m_progressText->fontMetrics().horizontalAdvance(m_progressText->text());
  m_progressText->setGeometry(2, 2, std::max(0, areaRight - 2), height);
  m_progressText->show();
  m_progressText->raise();
  // Example: the label starts at x = 2, so a label 60 pixels wide ends at 62 and the bar starts at
  // 66.
  const int left = label.empty() ? 2 : textWidth + 6;
  const int widest = m_progressMaxWidth > 0 ? m_progressMaxWidth : DialogUnits(font()).X(kProgressMaxWidth);
  // The bar fills the rest of the area, but no wider than the limit and never below 0. Area right
  // 500, left 66 and a limit of 200 give a width of 200.
  m_progress->setGeometry(left, 2, std::clamp(areaRight - left, 0, widest), height);
  m_progress->show();
  m_progress->raise();
  // Last: the bar paints itself at once when its value changes, which must
  // find it above the label (the label above it would hide that paint, and
  // the bar would not paint the same value again).
  m_progress->setValue(0);
}

// Values outside 0..100 are pinned to the ends.
void StatusBar::SetProgressPos(int percent) { m_progress->setValue(std::clamp(percent, 0, 100)); }

void StatusBar::EndProgress() {
  m_progress->hide();
  m_progressText->hide();
  m_progressLabel.clear();
  // Pane 0 repaints at once so its text shows again even while the event loop is held.
  if (!m_panes.empty()) m_panes.front().label->repaint();
}

bool StatusBar::ProgressVisible() const { return !m_progress->isHidden(); }

}  // namespace ui
