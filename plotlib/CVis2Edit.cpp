/*
 * Wraps a borderless, transparent in-place edit control placed on a parent at a given rectangle.
 * It is a single-line QLineEdit or a multi-line QPlainTextEdit, chosen at construction and kept by
 * m_multiLine, so every method casts by that flag. The text is bound to the caller's string: the
 * Hook filter copies the control's text into it on focus-out or close, and GetWindowText falls
 * back to it once the widget is gone. Multi-line text crosses the boundary as CRLF outside and LF
 * inside. Every method checks m_widget first and does nothing, or returns zeros or the bound
 * string, when it is null.
 */
#include "plotlib/CVis2Edit.h"

#include <cstdlib>

#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Turns outside line ends into the widget's: "a\r\nb" becomes "a\nb".
QString FromSystem(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  return s;
}

// Restores CRLF for multi-line text read back; single-line text is never converted.
std::string ToSystem(QString text) {
  text.replace("\n", "\r\n");
  return text.toStdString();
}

}  // namespace

// Copies the control's text into the bound string when the control loses
// the focus or is closed, then lets the control go on.
class CVis2Edit::Hook : public QObject {
 public:
  explicit Hook(CVis2Edit& owner) : m_owner(owner) {}
  // The base result is returned, so the event is only observed and still reaches the control.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::Close) *m_owner.m_text = m_owner.GetWindowText();
    return QObject::eventFilter(watched, event);
  }

 private:
  CVis2Edit& m_owner;
};

CVis2Edit::CVis2Edit(QWidget* parent, const draw::Rect& rect, bool multiLine, int alignment, std::string* text)
    : m_multiLine(multiLine), m_text(text) {
  // Bit 1 selects centre, otherwise bit 2 selects right, otherwise left; with both bits set (3)
  // centre wins.
  Qt::Alignment align = Qt::AlignLeft;
  if (alignment & 1) align = Qt::AlignHCenter;
  else if (alignment & 2) align = Qt::AlignRight;
  if (multiLine) {
    auto* edit = new QPlainTextEdit(parent);  // the parent window deletes it
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(align);
    edit->document()->setDefaultTextOption(option);
    edit->setFrameShape(QFrame::NoFrame);
    m_widget = edit;
  } else {
    auto* edit = new QLineEdit(parent);  // the parent window deletes it
    edit->setAlignment(align | Qt::AlignVCenter);
    edit->setFrame(false);
    m_widget = edit;
  }
  m_widget->setObjectName(QStringLiteral("id%1").arg(kControlId));
  m_widget->setAutoFillBackground(false);
  m_widget->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
  // The hook is created after m_widget is set because it reads the widget's text through the
  // owner; this object owns the hook.
  m_hook = std::make_unique<Hook>(*this);
  m_widget->installEventFilter(m_hook.get());
  // Placed before show, with a negative width or height clamped to 0.
  MoveWindow(rect);
  m_widget->show();
}

// m_widget is a guarded pointer, so it is null if the parent already deleted the control. The
// filter is removed before the delete so the hook does not run during teardown.
CVis2Edit::~CVis2Edit() {
  if (m_widget) {
    m_widget->removeEventFilter(m_hook.get());
    delete m_widget.data();
  }
}

std::string CVis2Edit::GetWindowText() const {
  // The widget is gone, so the last text copied into the bound string stands in for it.
  if (!m_widget) return *m_text;
  if (m_multiLine) return ToSystem(static_cast<QPlainTextEdit*>(m_widget.data())->toPlainText());
  return static_cast<QLineEdit*>(m_widget.data())->text().toStdString();
}

void CVis2Edit::SetWindowText(const std::string& text) {
  if (!m_widget) return;
  if (m_multiLine) static_cast<QPlainTextEdit*>(m_widget.data())->setPlainText(FromSystem(text));
  else static_cast<QLineEdit*>(m_widget.data())->setText(QString::fromStdString(text));
}

void CVis2Edit::MoveWindow(const draw::Rect& rect) {
  if (m_widget) m_widget->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

void CVis2Edit::SetFont(const draw::LogFont& lf) {
  if (!m_widget) return;
  QFont font(QString::fromStdString(draw::MapFace(lf.FaceName(), lf.lfPitchAndFamily)));
  // The sign of lfHeight is dropped, so -12 and 12 both give 12 pixels; 0 keeps the default size.
  if (lf.lfHeight != 0) font.setPixelSize(std::abs(lf.lfHeight));
  // A weight of 700 or more counts as bold; any lighter weight is normal.
  font.setBold(lf.lfWeight >= 700);
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  m_widget->setFont(font);
}

void CVis2Edit::SetFocus() {
  if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}

void CVis2Edit::GetSel(int& start, int& end) const {
  // Both stay 0 when there is no widget.
  start = end = 0;
  if (!m_widget) return;
  if (m_multiLine) {
    const QTextCursor cursor = static_cast<QPlainTextEdit*>(m_widget.data())->textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
  } else {
    const auto* edit = static_cast<QLineEdit*>(m_widget.data());
    // Without a selection, start and end both equal the cursor position, giving an empty range at
    // the caret.
    start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    end = edit->hasSelectedText() ? static_cast<int>(edit->selectionEnd()) : start;
  }
}

void CVis2Edit::SetSel(int start, int end) {
  if (!m_widget) return;
  if (m_multiLine) {
    auto* edit = static_cast<QPlainTextEdit*>(m_widget.data());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    // The anchor goes to start and the cursor to end, so the selection runs from start toward end.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    // Scrolls the multi-line control so the cursor end of the new selection is visible.
    edit->ensureCursorVisible();
  } else {
    static_cast<QLineEdit*>(m_widget.data())->setSelection(start, end - start);
  }
}
