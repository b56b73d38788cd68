/*
 * A hook attaches and detaches only through the process-wide map; the base WindowProc passes each
 * event on to the next hook, or returns false from the last.
 */
#include "corelib/views/CSubclassWnd.h"

#include "corelib/views/CSubclassWndMap.h"

CSubclassWnd::~CSubclassWnd() { AttachToWindow(nullptr); }

bool CSubclassWnd::AttachToWindow(QWidget* window) {
  if (m_hWnd != nullptr) CSubclassWndMap::GetMap().RemoveHook(this);
  if (window != nullptr) CSubclassWndMap::GetMap().AddHook(window, this);
  return true;
}

bool CSubclassWnd::WindowProc(QEvent* event) { return m_pNext != nullptr && m_pNext->WindowProc(event); }
