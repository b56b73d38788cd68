#pragma once
// The root of every class with a run-time class: it can tell its class,
// test whether it is of a kind, and store or load itself through an archive.
//
// A class declares its run-time class in its body and defines it in its
// source file with one pair of macros:
//   DECLARE_DYNAMIC(C)   / IMPLEMENT_DYNAMIC(C, Base)            class and kind test
//   DECLARE_DYNCREATE(C) / IMPLEMENT_DYNCREATE(C, Base)          and creation by name
//   DECLARE_SERIAL(C)    / IMPLEMENT_SERIAL(C, Base, schema)     and serialisation
// RUNTIME_CLASS(C) names the run-time class.  Creation needs a default
// constructor (it may be protected).  Classes so declared live in the
// global namespace or in the namespace where their IMPLEMENT_ macro stands;
// the stored class name is the name as written in the macro.

#include <memory>

#include "platform/serial/RuntimeClass.h"

namespace serial {

class Archive;

class Object {
 public:
  virtual ~Object() = default;

  // The run-time class of Object itself ("CObject", not serialisable).
  static const RuntimeClass* GetThisClass();
  virtual const RuntimeClass* GetRuntimeClass() const;

  // Stores the object's members into `ar` or loads them from it, by the
  // archive's direction.  The root has no members.
  virtual void Serialize(Archive& ar);

  // True when the object's class is `cls` or derives from it.
  bool IsKindOf(const RuntimeClass* cls) const;
  bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

 protected:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;
};

}  // namespace serial

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                           \
 public:                                                      \
  static const ::serial::RuntimeClass* GetThisClass();        \
  const ::serial::RuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static std::unique_ptr<::serial::Object> CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define SERIAL_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, factory)                  \
  static const ::serial::RuntimeClass class_name##_runtimeClass(#class_name, schema, factory, \
                                                                &base_name::GetThisClass);   \
  const ::serial::RuntimeClass* class_name::GetThisClass() { return &class_name##_runtimeClass; } \
  const ::serial::RuntimeClass* class_name::GetRuntimeClass() const { return &class_name##_runtimeClass; }

#define SERIAL_IMPLEMENT_CREATE(class_name) \
  std::unique_ptr<::serial::Object> class_name::CreateObject() { return std::unique_ptr<::serial::Object>(new class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  SERIAL_IMPLEMENT_RUNTIMECLASS(class_name, base_name, ::serial::kNoSchema, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name) \
  SERIAL_IMPLEMENT_CREATE(class_name)              \
  SERIAL_IMPLEMENT_RUNTIMECLASS(class_name, base_name, ::serial::kNoSchema, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema) \
  SERIAL_IMPLEMENT_CREATE(class_name)                   \
  SERIAL_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, &class_name::CreateObject)
