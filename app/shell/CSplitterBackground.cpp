/*
 * Keeps one child window parented to this pane and stretched past every edge of it, refitting the
 * child whenever it is set and on each resize.
 */
#include "app/shell/CSplitterBackground.h"

#include <QResizeEvent>

CSplitterBackground::CSplitterBackground(QWidget* parent) : QWidget(parent) {}

void CSplitterBackground::SetChild(QWidget* child) {
  m_child = child;
  if (child != nullptr && child->parentWidget() != this) child->setParent(this);
  Cover();
}

void CSplitterBackground::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Cover();
}

void CSplitterBackground::Cover() {
  if (m_child.isNull()) return;
  // A 100 by 50 pane puts the child at (-2, -2) with a size of 104 by 54.
  m_child->setGeometry(-2, -2, width() + 4, height() + 4);
  m_child->update();
}
