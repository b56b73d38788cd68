/*
 * Writes or reads the single text member, in the archive's direction.
 */
#include "CStrObject.h"

#include "platform/serial/Archive.h"

IMPLEMENT_SERIAL(CStrObject, serial::Object, 0)

void CStrObject::Serialize(serial::Archive& ar) {
  if (ar.IsStoring())
    ar << m_string;
  else
    ar >> m_string;
}
