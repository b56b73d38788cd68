#pragma once
// The label editor of tree and list controls: before an edit it asks the
// owner (begin code; a non-zero answer refuses the edit), afterwards it
// hands the owner the text (end code, hasText true; a non-zero answer takes
// the text as the label) or tells it the edit was cancelled (hasText false).

#include <functional>

#include <QPointer>
#include <QStyledItemDelegate>

#include "platform/ui/Notify.h"

class QLineEdit;

namespace ui {

class LabelEditDelegate : public QStyledItemDelegate {
 public:
  // Fills the item fields of a notification for the edited index.
  using Describe = std::function<void(NotifyInfo&, const QModelIndex&)>;
  LabelEditDelegate(QWidget* control, int beginCode, int endCode, Describe describe);

  // The editor while an edit runs, else null.
  QLineEdit* Editor() const { return m_editor; }
  // Asks the owner whether `index` may be edited; a yes holds for the
  // editor that is made next.
  bool Ask(const QModelIndex& index) const;
  // Fills a style option for `index` as the delegate paints it.
  void InitOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    initStyleOption(option, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 private:
  QWidget* m_control;
  int m_begin, m_end;
  Describe m_describe;
  mutable QPointer<QLineEdit> m_editor;
  mutable bool m_committed = false;
  mutable bool m_approved = false;
};

}  // namespace ui
