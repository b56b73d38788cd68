/*
 * Extracts assignment targets from a stored script. ReadTransferFields loads the script object
 * from its TableComputations row and passes the object's string to ScriptAssignmentNames. That
 * function first strips comments with RemoveComments and then cuts out each name, trimming it with
 * Trimmed.
 */
#include "treelib/TransferFields.h"

#include <memory>

#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "platform/db/Recordset.h"

namespace treelib {

namespace {

void RemoveComments(std::string& text) {
  // Searching from the start each time is enough, because each pass erases the match it found. The
  // erase stops before the "\r" of a "\r\n" so line breaks stay whole: "a=1; // x\r\nb=2" becomes
  // "a=1; \r\nb=2".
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
  // Once a non-blank character exists, find_last_not_of cannot return npos, so the length is
  // always at least 1.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// Example: "Ratio = Fe / 2; // iron\r\nDouble = Fe * 2" loses its comment. The first "=" gives
// "Ratio", and the text up to the ";" is dropped. The next "=" gives " \r\nDouble " trimmed to
// "Double", and with no ";" left the loop ends, giving Ratio, Double.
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
  const std::unique_ptr<serial::Object> object = LoadObjectFromField(*rs, "Value");
  // A stored object of another class also yields no names.
  const auto* script = dynamic_cast<const CStrObject*>(object.get());
  if (!script) return {};
  return ScriptAssignmentNames(script->GetString());
}

}  // namespace treelib
