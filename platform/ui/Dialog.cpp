/*
 * Builds the controls from the dialog template once, then runs OnInitDialog on each creation,
 * which fills the controls with UpdateData(false). DoModal runs a modal loop ended through
 * QDialog::done. Create makes the dialog modeless and registers it with the document of the
 * nearest enclosing view; EndDialog then destroys it instead. Enter, Escape, closing, and
 * QDialog's accept and reject all reach the IDOK and IDCANCEL handlers through OnCmdMsg. OnOK
 * validates before ending.
 */
#include "platform/ui/Dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"

namespace ui {

Dialog::Dialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
  OnCommand(IDOK, [this] { OnOK(); });
  OnCommand(IDCANCEL, [this] { OnCancel(); });
}

Dialog::~Dialog() {
  if (m_created && m_modeless) NotifyClosed();
}

// A missing template or a failed build returns false before m_built is set, so a later call tries
// again; once built, the controls are kept.
bool Dialog::CreateWindow() {
  if (!m_built) {
    if (m_templateId != 0) {
      const DialogTemplate* t = Resources::FindDialog(m_templateId);
      if (!t) return false;
      // The template's font sets the dialog units, so it comes first.
      setFont(TemplateFont(*t));
      const DialogUnits units(font());
      if (!BuildControls(this, *t, units)) return false;
      setWindowTitle(QString::fromStdString(t->caption));
      if (t->style & ds::kNoCaption) setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
      const QSize size = TemplateSize(*t, units);
      m_resizable = (t->style & ds::kResizable) != 0;
      // Only a resizable dialog can be resized; otherwise the template size is fixed.
      if (m_resizable) resize(size);
      else setFixedSize(size);
    }
    m_built = true;
  }
  m_created = true;
  m_destroyed = false;
  OnInitDialog();
  return true;
}

int Dialog::DoModal() {
  m_modeless = false;
  if (!CreateWindow()) return -1;
  return RunModal(*this, static_cast<int>(IDCANCEL));
}

bool Dialog::Create(QWidget* parent, bool show) {
  m_modeless = true;
  if (parent) setParent(parent, windowFlags() | Qt::Dialog);
  if (!CreateWindow()) return false;
  // Registers with the document of the first View ancestor only; views further out are not
  // searched.
  for (QWidget* w = parent; w; w = w->parentWidget())
    if (auto* view = dynamic_cast<View*>(w)) {
      if (Document* doc = view->GetDocument()) doc->AddToolDialog(this);
      break;
    }
  if (show) this->show();
  return true;
}

// A modal dialog leaves its loop through QDialog::done; a modeless one keeps the result in
// result() and is destroyed.
void Dialog::EndDialog(int result) {
  if (m_modeless) {
    setResult(result);
    DestroyWindow();
  } else {
    QDialog::done(result);
  }
}

void Dialog::DestroyWindow() {
  // A second call, or one made before creation, does nothing; timers stop before OnDestroy so that
  // no OnTimer arrives during teardown.
  if (m_destroyed || !m_created) return;
  m_destroyed = true;
  m_timers.reset();
  OnDestroy();
  hide();
  NotifyClosed();
  if (m_autoDelete) deleteLater();
}

void Dialog::NotifyClosed() {
  // m_notified limits the post to one, whether it comes from DestroyWindow or from the destructor;
  // a message id of zero turns it off.
  if (m_closeNotify == 0 || m_notified) return;
  m_notified = true;
  // The address tells the receiver which dialog went; it is never read.
  PostWindowMessage(AfxGetMainWnd(), m_closeNotify, 0, reinterpret_cast<std::intptr_t>(this));
}

bool Dialog::UpdateData(bool saveAndValidate) {
  return ExchangeData(this, saveAndValidate, [this](DataExchange* dx) { DoDataExchange(dx); });
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

QRect Dialog::GetControlRect(unsigned id) const {
  QWidget* w = GetDlgItem(id);
  if (!w) return {};
  return QRect(w->mapTo(const_cast<Dialog*>(this), QPoint(0, 0)), w->size());
}

void Dialog::GotoDlgCtrl(unsigned id) {
  if (QWidget* w = GetDlgItem(id)) w->setFocus(Qt::TabFocusReason);
}

void Dialog::SetDefID(unsigned id) {
  for (QPushButton* b : findChildren<QPushButton*>()) b->setDefault(GetDlgCtrlID(b) == id);
}

unsigned Dialog::GetDefID() const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->isDefault()) return GetDlgCtrlID(b);
  return IDOK;
}

void Dialog::SetClientSize(int width, int height) {
  // Equal minimum and maximum sizes mean the size was fixed, so it is fixed again; otherwise the
  // limits would block the resize.
  if (minimumSize() == maximumSize()) setFixedSize(width, height);
  else resize(width, height);
}

void Dialog::FitHeightTo(unsigned id, int margin) {
  const QRect r = GetControlRect(id);
  // bottom() is y + height - 1, so a control at y 10 with height 20 gives a height of 30 + margin.
  if (!r.isNull()) SetClientSize(width(), r.bottom() + 1 + margin);
}

void Dialog::SetTimer(unsigned id, int ms) {
  if (!m_timers) m_timers = std::make_unique<TimerSet>(this, [this](unsigned t) { OnTimer(t); });
  m_timers->Set(id, ms);
}

bool Dialog::KillTimer(unsigned id) { return m_timers && m_timers->Kill(id); }

void Dialog::UpdateSizeLimits() {
  // m_limiting stops reentry, because setMinimumSize can resize the dialog, whose resizeEvent
  // calls back here.
  if (!m_resizable || m_limiting) return;
  m_limiting = true;
  MinMaxInfo info;
  OnGetMinMaxInfo(info);
  setMinimumSize(info.minTrackSize);
  // expandedTo keeps the maximum at least the minimum; for example, a minimum of 300x200 with a
  // maximum of 250x400 gives a maximum of 300x400.
  setMaximumSize(info.maxTrackSize.expandedTo(info.minTrackSize));
  m_limiting = false;
}

void Dialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize(width(), height());
  UpdateSizeLimits();
}

void Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateSizeLimits();
}

bool Dialog::event(QEvent* event) {
  if (DeliverWindowMessage(this, event)) return true;
  return QDialog::event(event);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  // Any modifier other than the keypad's leaves the key to QDialog, so Ctrl+Enter gets no special
  // handling.
  if (event->modifiers() & ~Qt::KeypadModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The first visible default button decides: a disabled one swallows Enter, and with none
      // visible, Enter becomes IDOK.
      for (QPushButton* b : findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible()) {
          if (b->isEnabled()) b->click();
          return;
        }
      OnCmdMsg(IDOK, nullptr);
      return;
    case Qt::Key_Escape:
      OnCmdMsg(IDCANCEL, nullptr);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void Dialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCmdMsg(IDCANCEL, nullptr);
  // A dialog that ended on Cancel lets the close go on: quitting the
  // program closes every window and stops at one that stays.
  if (isHidden()) event->accept();
}

void Dialog::reject() { OnCmdMsg(IDCANCEL, nullptr); }
void Dialog::accept() { OnCmdMsg(IDOK, nullptr); }

}  // namespace ui
