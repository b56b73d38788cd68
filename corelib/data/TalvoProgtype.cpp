/*
 * Converts between the stored program kinds and their type texts, and gives the kind of a standard
 * script name.
 */
#include "TalvoProgtype.h"

#include <strings.h>

#include <iterator>

#include "corelib/data/CorelibConstants.h"

namespace {

constexpr const char* kTypeTexts[] = {"UNKN", "SQL", "TALVO", "XINP", "XOUTP", "ATT", "ATTD"};

}  // namespace

const char* ProgtypeText(int kind) {
  // Indexes kTypeTexts directly, so the array order must follow the enum values: 2 gives "TALVO",
  // while -1 or 7 gives null.
  if (kind < 0 || kind >= static_cast<int>(std::size(kTypeTexts))) return nullptr;
  return kTypeTexts[kind];
}

TalvoProgtype ProgtypeFromText(const std::string& text) {
  for (int kind = SQL; kind <= ATTD; ++kind)
    if (text == kTypeTexts[kind]) return static_cast<TalvoProgtype>(kind);
  return UNKN;
}

TalvoProgtype StandardScriptKind(const std::string& name) {
  const struct {
    const char* name;
    TalvoProgtype kind;
  } standard[] = {{kSetupScriptName, ATT},
                  {kInputVarScriptName, XINP},
                  {kOutputVarScriptName, XOUTP},
                  {kModelDBAttachScriptName, ATTD}};
  // Any casing of a standard name matches, since strcasecmp ignores case.
  for (const auto& s : standard)
    if (strcasecmp(name.c_str(), s.name) == 0) return s.kind;
  return UNKN;
}
