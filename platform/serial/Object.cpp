/*
 * Defines the root's run-time class "CObject" with no schema, no factory and no base, so it can be
 * neither created nor serialised.
 */
#include "platform/serial/Object.h"

namespace serial {
namespace {
const RuntimeClass g_objectClass("CObject", kNoSchema, nullptr, nullptr);
}  // namespace

const RuntimeClass* Object::GetThisClass() { return &g_objectClass; }
const RuntimeClass* Object::GetRuntimeClass() const { return &g_objectClass; }

void Object::Serialize(Archive&) {}

// Goes through the virtual GetRuntimeClass, so a derived class's macro-defined description is
// tested.
bool Object::IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

}  // namespace serial
