#include "treelib/TransferFields.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "common/CStrObject.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/serial/Archive.h"
#include "platform/serial/ArchiveException.h"

namespace treelib {

namespace {

void RemoveComments(std::string& text) {
  for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//")) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    else if (end > at && text[end - 1] == '\r')
      --end;
    text.erase(at, end - at);
  }
}

std::string Trimmed(const std::string& text) {
  static const char* const kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The object of a stored value: byte 0 non-zero when there is one, bytes
// 1-4 the little-endian total length (these 5 bytes included), then the
// archive.  The length is checked against the bytes really stored.
std::unique_ptr<serial::Object> LoadStoredObject(const dao::Variant& value) {
  constexpr std::size_t kHeader = 5;
  if (value.GetType() != dao::Variant::vtBinary) return nullptr;
  const std::span<const std::uint8_t> bytes = value.GetBytes();
  if (bytes.empty() || bytes[0] == 0) return nullptr;
  std::int32_t total = 0;
  if (bytes.size() >= kHeader) std::memcpy(&total, &bytes[1], sizeof total);
  if (total < static_cast<std::int32_t>(kHeader) || static_cast<std::size_t>(total) > bytes.size())
    throw serial::ArchiveException(serial::ArchiveException::Cause::kEndOfFile, "the stored object is damaged");
  serial::Archive ar(bytes.subspan(kHeader, static_cast<std::size_t>(total) - kHeader));
  return ar.ReadOwnedObject();
}

}  // namespace

std::vector<std::string> ScriptAssignmentNames(std::string text) {
  RemoveComments(text);
  std::vector<std::string> names;
  for (;;) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) break;
    names.push_back(Trimmed(text.substr(0, equals)));
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) break;
    text.erase(0, semicolon + 1);
  }
  return names;
}

std::vector<std::string> ReadTransferFields(dao::Database& db) {
  std::unique_ptr<dao::Recordset> rs = db.OpenRecordset("SELECT * FROM TableComputations", dao::dbOpenDynaset);
  if (!rs->FindFirst("Name = 'InputVarScript'")) return {};
  const std::unique_ptr<serial::Object> object = LoadStoredObject(rs->GetFieldValue("Value"));
  const auto* script = dynamic_cast<const CStrObject*>(object.get());
  if (!script) return {};
  return ScriptAssignmentNames(script->GetString());
}

}  // namespace treelib
