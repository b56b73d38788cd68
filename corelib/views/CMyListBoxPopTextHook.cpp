/*
 * Gives the list-box popup the owner-filled text of each item, and no text for an index outside
 * the list.
 */
#include "corelib/views/CMyListBoxPopTextHook.h"

bool CMyListBoxPopTextHook::GetPopupText(int index, std::string& text) {
  if (index < 0 || static_cast<size_t>(index) >= m_texts.size()) return false;
  text = m_texts[static_cast<size_t>(index)];
  return true;
}
