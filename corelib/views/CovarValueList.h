#pragma once
// A fixed column of five label and edit rows that pages through any number
// of covariate values: row r shows covariate top + r, its name in the label
// and its value text in the edit.  The names and the values are the
// caller's (not owned, they must outlive the list); the texts are the
// list's own, one per covariate.  The current covariate is the one being
// edited; moving it off the visible rows scrolls them.

#include <span>
#include <string>
#include <vector>

class CovarListEdit;
class QWidget;

class CovarValueList {
 public:
  static constexpr int kRows = 5;
  // How the current covariate moves (MoveCurrent).
  enum Move { kNext = 1, kPrevious = 2, kPageDown = 3, kPageUp = 4, kFirst = 5, kLast = 6 };

  // The labels and the edits of the rows (not owned); each edit points back to the list.
  CovarValueList(std::span<QWidget* const, kRows> labels, std::span<CovarListEdit* const, kRows> edits);

  // Keeps the names; the rows that have a covariate show its name and an empty edit.
  void SetNames(const std::vector<std::string>& names);
  // Keeps the values (one per name) and shows each as "%0.8g".
  void SetValues(double* values);
  // Reads the visible edits into the texts, then every text into the
  // values: an empty text is 0.  A text with more than white space after
  // its number shows "Value '%s' for '%s' is not valid." and gives false
  // (the values before it, and its own partial value, are stored).
  bool ReadValues();
  // The text of each visible row's edit becomes its covariate's text.
  void StoreVisible();
  // Moves the current covariate (kind: Move) from the row of `edit`,
  // within the covariates; scrolls the rows when it leaves them and gives
  // its edit the focus.  Nothing changes when it would not move.
  void MoveCurrent(const CovarListEdit* edit, int kind);

  int GetCount() const { return static_cast<int>(m_names == nullptr ? 0 : m_names->size()); }
  int GetTopRow() const { return m_top; }
  int GetCurrent() const { return m_current; }
  const std::string& GetText(int covariate) const { return m_texts[static_cast<size_t>(covariate)]; }

 private:
  // Shows covariate top + r in every row that has one.
  void ShowRows();
  int RowOf(const CovarListEdit* edit) const;

  QWidget* m_labels[kRows];
  CovarListEdit* m_edits[kRows];
  const std::vector<std::string>* m_names = nullptr;
  double* m_values = nullptr;
  std::vector<std::string> m_texts;
  int m_top = 0;
  int m_current = 0;
};
