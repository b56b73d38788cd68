#pragma once
// The kind of a stored program of table TableComputations, stored as its
// type text in the field Type.

#include <string>

enum TalvoProgtype : int {
  UNKN = 0,   // "UNKN": unknown; run as one SQL statement
  SQL = 1,    // "SQL": an SQL statement
  TALVO = 2,  // "TALVO": a command-language program
  XINP = 3,   // "XINP": extended input variables (InputVarScript)
  XOUTP = 4,  // "XOUTP": extended output variables (OutputVarScript)
  ATT = 5,    // "ATT": attach script of a model (SetupScript)
  ATTD = 6,   // "ATTD": attach script of the model database (ModelDBAttachScript)
};

// The type text of a kind; null for a value outside UNKN .. ATTD.
const char* ProgtypeText(int kind);
// The kind of a type text, compared exactly; UNKN for any other text.
TalvoProgtype ProgtypeFromText(const std::string& text);
// The kind of a standard script name (compared without regard to case),
// or UNKN for any other name.
TalvoProgtype StandardScriptKind(const std::string& name);
