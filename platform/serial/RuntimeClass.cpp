/*
 * Keeps one process-wide list of run-time classes, guarded by a mutex. Each RuntimeClass adds
 * itself when constructed and removes itself when destroyed. Name lookup and the full listing read
 * that same list. Kind tests walk the base chain through the stored getter functions and compare
 * classes by address or by name.
 */
#include "platform/serial/RuntimeClass.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/serial/Object.h"
#include "platform/serial/RuntimeClassRegistry.h"

namespace serial {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<const RuntimeClass*> classes;  // in order of registration
};

// Never destroyed: run-time classes of other libraries may be destroyed
// after this library's statics at the end of the process.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

bool SameClass(const RuntimeClass* a, const RuntimeClass* b) {
  // Equal names count as the same class, so two descriptions of one class linked in twice still
  // match.
  return a == b || std::string_view(a->Name()) == b->Name();
}

}  // namespace

RuntimeClass::RuntimeClass(const char* name, std::uint16_t schema, Factory factory, BaseGetter base)
    : m_name(name), m_schema(schema), m_factory(factory), m_base(base) {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  // An address already present is not added again, so the list holds each description once.
  if (std::find(r.classes.begin(), r.classes.end(), this) == r.classes.end()) r.classes.push_back(this);
}

RuntimeClass::~RuntimeClass() {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  std::erase(r.classes, this);
}

std::unique_ptr<Object> RuntimeClass::CreateObject() const {
  // Returns null when there is no factory.
  return m_factory ? m_factory() : nullptr;
}

bool RuntimeClass::IsDerivedFrom(const RuntimeClass* base) const {
  if (base == nullptr) return false;
  // The walk starts at this class itself and ends at the root, whose missing base getter yields
  // null.
  for (const RuntimeClass* c = this; c != nullptr; c = c->BaseClass())
    if (SameClass(c, base)) return true;
  return false;
}

const RuntimeClass* RuntimeClass::FromName(std::string_view name) {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  for (const RuntimeClass* c : r.classes)
    if (name == c->Name()) return c;
  return nullptr;
}

std::vector<const RuntimeClass*> RegisteredClasses() {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  // Returns a copy taken under the lock, so callers can iterate without holding the mutex.
  return r.classes;
}

}  // namespace serial
