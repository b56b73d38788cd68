/*
 * A table view whose keys reach a rules callback first. keyPressEvent passes them with no editor,
 * and the delegate's event filter passes keys typed in the open cell editor along with that
 * editor; a true answer consumes the key. The delegate keeps a guarded pointer to the editor it
 * made last, so Editor() and CloseEditor see the open editor or null.
 */
#include "recsheet/RecSheetGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

// Line editors whose keys meet the grid's rules before the delegate's own
// handling of Tab, Return and Escape.
class RecSheetGrid::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(RecSheetGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Only the last editor made is remembered; the filter and Editor() use it.
    m_editor = editor;
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Forgets the editor only when it is the remembered one, so destroying an older editor keeps a
    // newer one.
    if (editor == m_editor) m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  QLineEdit* Editor() const { return m_editor; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && object == m_editor) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (m_grid->ApplyRules(key->key(), key->modifiers(), m_editor)) return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  RecSheetGrid* m_grid;
  // The QPointer turns null if the editor is deleted; it is mutable because the delegate's
  // overrides are const.
  mutable QPointer<QLineEdit> m_editor;
};

RecSheetGrid::RecSheetGrid(QWidget* parent) : QTableView(parent), m_delegate(new Delegate(this)) {
  setItemDelegate(m_delegate);
  // Record selectors select whole rows.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A heading click is reported to the host; it does not select the column.
  QObject::disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
  // Dragging across headings does not select columns either.
  QObject::disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
}

QLineEdit* RecSheetGrid::Editor() const { return m_delegate->Editor(); }

void RecSheetGrid::CloseEditor(bool commit) {
  QLineEdit* editor = Editor();
  if (!editor) return;
  // Without commit the editor's text never reaches the model and the cell's edit is lost.
  if (commit) commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

int RecSheetGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

bool RecSheetGrid::ApplyRules(int key, Qt::KeyboardModifiers modifiers, QLineEdit* editor) const {
  // With no rules installed, every key gets the view's default handling.
  return m_rules && m_rules(key, modifiers, editor);
}

void RecSheetGrid::keyPressEvent(QKeyEvent* event) {
  // A null editor tells the rules that no cell editor has the key.
  if (ApplyRules(event->key(), event->modifiers(), nullptr)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
