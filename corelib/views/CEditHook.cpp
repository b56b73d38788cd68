/*
 * Installs the filter through AttachToWindow. WindowProc then sees the hooked window's events and
 * returns true for a key press it swallows. Everything else goes to the base procedure.
 */
#include "corelib/views/CEditHook.h"

#include <QKeyEvent>
#include <QWidget>

#include "corelib/views/CNumEdit.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/WaitCursor.h"

namespace {
constexpr char16_t kBackspace = 0x08;
}  // namespace

int CEditHook::Install(QWidget* window, unsigned message, bool decimalPoint) {
  m_message = message;
  m_decimalPoint = decimalPoint;
  AttachToWindow(window);
  return 1;
}

bool CEditHook::WindowProc(QEvent* event) {
  // Unless the hook was installed for WM_CHAR, nothing is filtered.
  if (m_message != WM_CHAR || event->type() != QEvent::KeyPress) return CSubclassWnd::WindowProc(event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return CSubclassWnd::WindowProc(event);
  const char16_t ch = key->text().at(0).unicode();
  if ((ch >= u'0' && ch <= u'9') || ch == kBackspace || IsDialogKey(ch)) return CSubclassWnd::WindowProc(event);
  if (ch == u'.' && m_decimalPoint) {
    // The window's whole text is searched, so a point anywhere in it blocks another point.
    if (ui::GetWindowText(GetHookedWindow()).find('.') == std::string::npos) return CSubclassWnd::WindowProc(event);
    return true;  // a second point types nothing
  }
  ui::MessageBeep(sys::MB_ICONWARNING);
  return true;
}
