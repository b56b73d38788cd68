/*
 * Builds the navigation bar: four tool buttons in a row around a caption label that takes the
 * spare width. Each button's click becomes a call of the OnMove handler with that button's Move,
 * and the caption is plain text set and read as std::string.
 */
#include "recsheet/RecSheetDataBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecSheetDataBar::RecSheetDataBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);  // the bar owns its layout and controls
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The outer buttons go to the ends and show "|<" and ">|"; the inner
  // ones step and show arrows.
  const struct {
    Move move;
    Qt::ArrowType arrow;
    const char* text;
    const char* tip;
  } buttons[] = {{kFirst, Qt::NoArrow, "|<", "First record"},
                 {kPrevious, Qt::LeftArrow, "", "Previous record"},
                 {kNext, Qt::RightArrow, "", "Next record"},
                 {kLast, Qt::NoArrow, ">|", "Last record"}};
  m_caption = new QLabel(this);
  m_caption->setAlignment(Qt::AlignCenter);
  m_caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  for (const auto& b : buttons) {
    auto* button = new QToolButton(this);
    button->setArrowType(b.arrow);
    button->setText(b.text);
    button->setToolTip(b.tip);
    // Copied so each button's lambda keeps its own move.
    const Move move = b.move;
    connect(button, &QToolButton::clicked, this, [this, move] {
      // A click before a handler is installed does nothing.
      if (m_onMove) m_onMove(move);
    });
    // The Move values 0 to 3 index the four-slot array, so Button(move) finds the same button.
    m_buttons[move] = button;
  }
  layout->addWidget(m_buttons[kFirst]);
  layout->addWidget(m_buttons[kPrevious]);
  layout->addWidget(m_caption, 1);
  layout->addWidget(m_buttons[kNext]);
  layout->addWidget(m_buttons[kLast]);
}

void RecSheetDataBar::SetCaption(const std::string& caption) { m_caption->setText(QString::fromStdString(caption)); }

std::string RecSheetDataBar::GetCaption() const { return m_caption->text().toStdString(); }
