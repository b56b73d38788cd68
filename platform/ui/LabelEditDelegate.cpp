/*
 * Turns the item view's editor lifecycle into begin and end notifications to the owner control.
 * Ask sends the begin code and records the approval, which createEditor either uses or asks for
 * itself. setModelData sends the end code with the edited text. destroyEditor sends a bare end
 * code when no commit happened, so each edit that opens an editor ends in exactly one end
 * notification.
 */
#include "platform/ui/LabelEditDelegate.h"

#include <QLineEdit>

namespace ui {

LabelEditDelegate::LabelEditDelegate(QWidget* control, int beginCode, int endCode, Describe describe)
    : QStyledItemDelegate(control), m_control(control), m_begin(beginCode), m_end(endCode),
      m_describe(std::move(describe)) {}

bool LabelEditDelegate::Ask(const QModelIndex& index) const {
  NotifyInfo begin;
  begin.code = m_begin;
  m_describe(begin, index);
  begin.text = index.data().toString().toStdString();
  // The owner answering 0 means the edit may proceed.
  m_approved = NotifyOwner(m_control, begin) == 0;
  return m_approved;
}

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
  // An approval already obtained by an earlier Ask is used instead of asking again.
  if (!m_approved && !Ask(index)) return nullptr;
  // The approval is cleared so it covers only this one editor; the next edit must be approved
  // again.
  m_approved = false;
  m_editor = new QLineEdit(parent);
  // This is reset per editor so destroyEditor can tell a committed edit from a cancelled one.
  m_committed = false;
  return m_editor;
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // Marked before notifying, so the editor's later destruction does not also send a cancel.
  m_committed = true;
  NotifyInfo end;
  end.code = m_end;
  m_describe(end, index);
  end.text = static_cast<QLineEdit*>(editor)->text().toStdString();
  end.hasText = true;
  // The label changes only when the owner returns non-zero; a zero keeps the old text.
  if (NotifyOwner(m_control, end) != 0) model->setData(index, QString::fromStdString(end.text));
}

void LabelEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // No commit means the edit was abandoned, so the owner receives the end code with hasText left
  // false.
  if (!m_committed) {
    NotifyInfo end;
    end.code = m_end;
    m_describe(end, index);
    NotifyOwner(m_control, end);
  }
  m_editor = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

}  // namespace ui
