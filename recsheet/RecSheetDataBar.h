#pragma once
// The navigation bar below the grid: buttons to the first, previous, next
// and last row around the caption that shows the current row and the row
// count ("3 / 120", "New Record").

#include <functional>
#include <string>

#include <QWidget>

class QLabel;
class QToolButton;

class RecSheetDataBar : public QWidget {
 public:
  enum Move { kFirst, kPrevious, kNext, kLast };

  explicit RecSheetDataBar(QWidget* parent = nullptr);
  // Called with the move of a pressed button.
  void OnMove(std::function<void(Move)> handler) { m_onMove = std::move(handler); }
  void SetCaption(const std::string& caption);
  std::string GetCaption() const;
  QToolButton* Button(Move move) const { return m_buttons[move]; }

 private:
  QToolButton* m_buttons[4];
  QLabel* m_caption;
  std::function<void(Move)> m_onMove;
};
