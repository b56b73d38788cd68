#pragma once
// A serialisable object that holds one text: the form in which script
// texts are stored in binary fields.  Stored as the text with the archive's
// string length prefix (one byte below 255, else 0xFF and 16 bits, ...);
// loading also reads wide text and turns it into narrow text.

#include <string>

#include "platform/serial/Object.h"

class CStrObject : public serial::Object {
  DECLARE_SERIAL(CStrObject)

 public:
  CStrObject() = default;
  explicit CStrObject(std::string text) : m_string(std::move(text)) {}

  const std::string& GetString() const { return m_string; }
  void SetString(std::string text) { m_string = std::move(text); }

  void Serialize(serial::Archive& ar) override;

 private:
  std::string m_string;
};
