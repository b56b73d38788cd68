/*
 * Gives controls numeric ids kept in their object names and turns their Qt signals and focus
 * events into notifications to the owning window. SetControlId names a control from its id and
 * connects it once. GetDlgCtrlID parses the name back, and GetDlgItem finds a child by it. The
 * text, enable, show and check helpers look a control up by id and act according to its Qt class,
 * converting line breaks for multi-line edits and mapping check values 0, 1 and 2 to Qt states.
 */
#include "platform/ui/ControlIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>

#include "platform/ui/Notify.h"

namespace ui {

namespace {

// Dynamic property that marks a control as connected, so repeated SetControlId calls add no
// duplicate signal connections.
const char* const kConnected = "ui_connected";

// Sends focus changes of edits, combo boxes and list boxes as notifications.
class FocusNotifier : public QObject {
 public:
  // Always returns false, so the focus event still reaches the control; the filter only observes.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
      NotifyOwner(w, in ? EN_SETFOCUS : EN_KILLFOCUS);
    else if (qobject_cast<QComboBox*>(w))
      NotifyOwner(w, in ? CBN_SETFOCUS : CBN_KILLFOCUS);
    else if (qobject_cast<QListWidget*>(w))
      NotifyOwner(w, in ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return false;
  }
};

FocusNotifier& Focus() {
  // One filter is shared by all controls and never deleted, so it outlives every control it is
  // installed on.
  static FocusNotifier* notifier = new FocusNotifier;  // lives as long as the process
  return *notifier;
}

void Connect(QWidget* control) {
  if (control->property(kConnected).toBool()) return;
  control->setProperty(kConnected, true);
  // Only the first matching class is wired; check boxes and radio buttons take the QAbstractButton
  // branch, and other classes get an id but no notifications.
  if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    // clicked is emitted for user clicks and click(), not for setChecked, so CheckDlgButton sends
    // no BN_CLICKED.
    QObject::connect(b, &QAbstractButton::clicked, b, [b] { NotifyOwner(b, BN_CLICKED); });
  } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
    // textChanged also fires for programmatic setText, so SetWindowText on a line edit sends
    // EN_CHANGE.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { NotifyOwner(e, EN_CHANGE); });
    e->installEventFilter(&Focus());
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
    QObject::connect(p, &QPlainTextEdit::textChanged, p, [p] { NotifyOwner(p, EN_CHANGE); });
    p->installEventFilter(&Focus());
  } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
    QObject::connect(t, &QTextEdit::textChanged, t, [t] { NotifyOwner(t, EN_CHANGE); });
    t->installEventFilter(&Focus());
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    // activated fires only on a user choice, not on setCurrentIndex, so SetCurSel sends no
    // CBN_SELCHANGE.
    QObject::connect(c, &QComboBox::activated, c, [c] { NotifyOwner(c, CBN_SELCHANGE); });
    // Only a box that is editable when it is connected has a line edit here; one made editable
    // later sends no CBN_EDITCHANGE.
    if (QLineEdit* edit = c->lineEdit())
      QObject::connect(edit, &QLineEdit::textEdited, c, [c] { NotifyOwner(c, CBN_EDITCHANGE); });
    c->installEventFilter(&Focus());
  } else if (auto* l = qobject_cast<QListWidget*>(control)) {
    // itemSelectionChanged fires for programmatic selection changes too.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] { NotifyOwner(l, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] { NotifyOwner(l, LBN_DBLCLK); });
    l->installEventFilter(&Focus());
  }
}

bool IsMultiLine(const QWidget* w) {
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Multi-line edits keep "\r\n" line breaks in the system's texts.
QString ToQt(const std::string& text, bool multiLine) {
  QString s = QString::fromStdString(text);
  // For example "a\r\nb" becomes "a\nb" for the Qt widget, and FromQt turns it back.
  if (multiLine) s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string FromQt(QString s, bool multiLine) {
  if (multiLine) s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return s.toStdString();
}

}  // namespace

std::string ControlName(unsigned id) { return "id" + std::to_string(id); }

QWidget* SetControlId(QWidget* control, unsigned id) {
  control->setObjectName(QString::fromStdString(ControlName(id)));
  Connect(control);
  return control;
}

unsigned GetDlgCtrlID(const QWidget* control) {
  if (!control) return 0;
  const QString name = control->objectName();
  // A name without the prefix, or with a non-numeric rest, gives 0, the same as a control that has
  // no id.
  if (!name.startsWith(QLatin1String("id"))) return 0;
  bool ok = false;
  const unsigned id = name.mid(2).toUInt(&ok);
  return ok ? id : 0;
}

QWidget* GetDlgItem(const QWidget* parent, unsigned id) {
  if (!parent) return nullptr;
  // findChild searches all descendants recursively, so a control inside a group box is still
  // found; if two controls share an id, one of them is returned.
  return parent->findChild<QWidget*>(QString::fromStdString(ControlName(id)));
}

std::string GetWindowText(const QWidget* w) {
  if (!w) return {};
  // Labels and buttons are tested before the edit classes; a widget of none of these classes falls
  // back to its window title.
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
  if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return FromQt(p->toPlainText(), true);
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return FromQt(t->toPlainText(), true);
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title().toStdString();
  return w->windowTitle().toStdString();
}

void SetWindowText(QWidget* w, const std::string& text) {
  if (!w) return;
  const QString s = ToQt(text, IsMultiLine(w));
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(s);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(s);
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(s);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A non-editable combo box ignores the text, because its shown text follows the selection.
    if (c->isEditable()) c->setEditText(s);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(s);
  else w->setWindowTitle(s);
}

std::string GetDlgItemText(const QWidget* parent, unsigned id) { return GetWindowText(GetDlgItem(parent, id)); }

void SetDlgItemText(QWidget* parent, unsigned id, const std::string& text) {
  SetWindowText(GetDlgItem(parent, id), text);
}

bool EnableDlgItem(QWidget* parent, unsigned id, bool enable) {
  QWidget* w = GetDlgItem(parent, id);
  if (!w) return false;
  w->setEnabled(enable);
  return true;
}

bool ShowDlgItem(QWidget* parent, unsigned id, bool show) {
  QWidget* w = GetDlgItem(parent, id);
  if (!w) return false;
  w->setVisible(show);
  return true;
}

int IsDlgButtonChecked(const QWidget* parent, unsigned id) {
  const QWidget* w = GetDlgItem(parent, id);
  // Returns 0, 1 or 2 for a check box, 0 or 1 for another button and -1 when the id names no
  // button.
  if (auto* c = qobject_cast<const QCheckBox*>(w)) {
    switch (c->checkState()) {
      case Qt::Checked: return 1;
      case Qt::PartiallyChecked: return 2;
      default: return 0;
    }
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
  return -1;
}

void CheckDlgButton(QWidget* parent, unsigned id, int check) {
  QWidget* w = GetDlgItem(parent, id);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    if (check == 2) c->setTristate(true);
    c->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // A radio button in an exclusive group cannot be unchecked directly.
    const bool exclusive = b->autoExclusive();
    // Exclusivity is turned off only to uncheck and is restored at once; checking an exclusive
    // button unchecks its siblings as usual.
    if (!check) b->setAutoExclusive(false);
    b->setChecked(check != 0);
    b->setAutoExclusive(exclusive);
  }
}

// Unchecks every id from first to last except check, then checks check, which need not lie in the
// range; ids with no button are ignored by CheckDlgButton.
void CheckRadioButton(QWidget* parent, unsigned first, unsigned last, unsigned check) {
  for (unsigned id = first; id <= last; ++id)
    if (id != check) CheckDlgButton(parent, id, 0);
  CheckDlgButton(parent, check, 1);
}

}  // namespace ui
