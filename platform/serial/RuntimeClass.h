#pragma once
// The run-time description of a class derived from serial::Object: its
// name, its schema (the version number stored with its objects; kNoSchema
// for a class that cannot be serialised), its base class and its factory.
// Every RuntimeClass registers itself in one process-wide registry for its
// lifetime, so an archive creates objects by their stored class name.
// Declare and define them with the macros of Object.h.

#include <cstdint>
#include <memory>
#include <string_view>

namespace serial {

class Object;

// The schema of a class without serialisation.
inline constexpr std::uint16_t kNoSchema = 0xFFFF;

class RuntimeClass {
 public:
  // Makes a new default object; null for a class without dynamic creation.
  using Factory = std::unique_ptr<Object> (*)();
  // Returns the base class (a function, so that definition order across
  // source files and libraries does not matter); null for the root.
  using BaseGetter = const RuntimeClass* (*)();

  // `name` must outlive the object (a literal).  Registers the class.
  RuntimeClass(const char* name, std::uint16_t schema, Factory factory, BaseGetter base);
  // Removes the class from the registry.
  ~RuntimeClass();
  RuntimeClass(const RuntimeClass&) = delete;
  RuntimeClass& operator=(const RuntimeClass&) = delete;

  const char* Name() const { return m_name; }
  std::uint16_t Schema() const { return m_schema; }
  bool IsSerializable() const { return m_schema != kNoSchema; }
  bool CanCreate() const { return m_factory != nullptr; }
  const RuntimeClass* BaseClass() const { return m_base ? m_base() : nullptr; }

  // A new default object of the class, or null without dynamic creation.
  std::unique_ptr<Object> CreateObject() const;

  // True when this class is `base` or derives from it.  A class counts as
  // itself also when it is a second description under the same name (a
  // class linked into two libraries).
  bool IsDerivedFrom(const RuntimeClass* base) const;

  // The registered class of this name (the earliest registered when several
  // share it), or null.  Names compare exactly.
  static const RuntimeClass* FromName(std::string_view name);

 private:
  const char* m_name;
  std::uint16_t m_schema;
  Factory m_factory;
  BaseGetter m_base;
};

}  // namespace serial
