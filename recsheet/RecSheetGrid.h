#pragma once
// The grid part of the grid control: a table view whose keys, and the
// keys of its cell editor, go first to the control's keyboard rules.  A
// key the rules take is not passed on, so each press moves the cell, the
// row or the caret once.

#include <functional>

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QLineEdit;

class RecSheetGrid : public QTableView {
 public:
  // The rules: (key, modifiers, the open cell editor or null) -> taken.
  using KeyRules = std::function<bool(int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor)>;

  explicit RecSheetGrid(QWidget* parent = nullptr);
  void SetKeyRules(KeyRules rules) { m_rules = std::move(rules); }

  // The cell editor while a cell is edited, else null.
  QLineEdit* Editor() const;
  // Ends the edit of the current cell, keeping its text (commit) or not.
  void CloseEditor(bool commit);
  // The height of a row.
  int RowHeight() const;
  // Passes a key to the rules; true when they took it.
  bool ApplyRules(int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Delegate;
  KeyRules m_rules;
  Delegate* m_delegate;
};
