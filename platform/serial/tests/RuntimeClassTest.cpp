/*
 * Checks the run-time class descriptions that the serial macros produce, using three test classes:
 * one serializable with schema 2, one creatable by name through a protected constructor, and one
 * dynamic only. The table test compares each description's name, schema, base, name lookup and
 * object creation; the other tests follow the base chain through IsKindOf and IsDerivedFrom and
 * show that a name stays registered only while its description object exists.
 */
#include "platform/serial/RuntimeClass.h"

#include "platform/serial/Object.h"

class TestShape : public serial::Object {
  DECLARE_SERIAL(TestShape)
};
IMPLEMENT_SERIAL(TestShape, serial::Object, 2)

class TestCircle : public TestShape {
  DECLARE_DYNCREATE(TestCircle)
 protected:
  TestCircle() = default;  // creation by name only
};
IMPLEMENT_DYNCREATE(TestCircle, TestShape)

class TestSquare : public TestShape {
  DECLARE_DYNAMIC(TestSquare)
};
IMPLEMENT_DYNAMIC(TestSquare, TestShape)

TEST(RuntimeClass, DescribesNameSchemaBaseAndCreation) {
  const struct {
    const serial::RuntimeClass* cls;
    const char* name;
    unsigned schema;
    const serial::RuntimeClass* base;
    bool creates;
  } cases[] = {
      {RUNTIME_CLASS(serial::Object), "CObject", serial::kNoSchema, nullptr, false},
      {RUNTIME_CLASS(TestShape), "TestShape", 2, RUNTIME_CLASS(serial::Object), true},
      {RUNTIME_CLASS(TestCircle), "TestCircle", serial::kNoSchema, RUNTIME_CLASS(TestShape), true},
      {RUNTIME_CLASS(TestSquare), "TestSquare", serial::kNoSchema, RUNTIME_CLASS(TestShape), false},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.cls->Name(), c.name);
    EXPECT_EQ(c.cls->Schema(), c.schema) << c.name;
    // A class counts as serializable exactly when its schema is not kNoSchema, so in this table
    // only TestShape does.
    EXPECT_EQ(c.cls->IsSerializable(), c.schema != serial::kNoSchema) << c.name;
    EXPECT_EQ(c.cls->BaseClass(), c.base) << c.name;
    EXPECT_EQ(serial::RuntimeClass::FromName(c.name), c.cls) << c.name;
    const auto made = c.cls->CreateObject();
    // Only the classes declared with SERIAL or DYNCREATE create objects; serial::Object and
    // TestSquare give null.
    EXPECT_EQ(made != nullptr, c.creates) << c.name;
    if (made) {
      EXPECT_EQ(made->GetRuntimeClass(), c.cls) << c.name;
    }
  }
  // Lookup needs the whole name with its exact case.
  EXPECT_EQ(serial::RuntimeClass::FromName("TestShap"), nullptr);
  EXPECT_EQ(serial::RuntimeClass::FromName("testshape"), nullptr);
}

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain) {
  const auto circle = RUNTIME_CLASS(TestCircle)->CreateObject();
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(TestCircle)));
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(TestShape)));
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(serial::Object)));
  EXPECT_FALSE(circle->IsKindOf(RUNTIME_CLASS(TestSquare)));
  EXPECT_FALSE(circle->IsKindOf(nullptr));
  // Derivation runs only from derived to base, not back.
  EXPECT_FALSE(RUNTIME_CLASS(TestShape)->IsDerivedFrom(RUNTIME_CLASS(TestCircle)));
}

TEST(RuntimeClass, RegistrationLastsAsLongAsTheDescription) {
  {
    // A second description of a class under the same name, as when one
    // class is linked into two libraries: lookups keep the first, and
    // both count as the same class.
    const serial::RuntimeClass copy("TestShape", 2, nullptr, &serial::Object::GetThisClass);
    EXPECT_EQ(serial::RuntimeClass::FromName("TestShape"), RUNTIME_CLASS(TestShape));
    EXPECT_TRUE(RUNTIME_CLASS(TestCircle)->IsDerivedFrom(&copy));

    const serial::RuntimeClass temporary("TestTemporary", 0, nullptr, &serial::Object::GetThisClass);
    EXPECT_EQ(serial::RuntimeClass::FromName("TestTemporary"), &temporary);
  }
  // Destroying the temporary description removed its name, while destroying the duplicate left the
  // first TestShape registration in place.
  EXPECT_EQ(serial::RuntimeClass::FromName("TestTemporary"), nullptr);
  EXPECT_EQ(serial::RuntimeClass::FromName("TestShape"), RUNTIME_CLASS(TestShape));
}
