#pragma once
// Derived covariates written into the output-variable script
// "OutputVarScript": a composite covariate (the fitted linear combination
// of a model's covariates, optionally cut into named groups, each a
// covariate of its own) and lagged covariates (the value of a covariate at
// the record before, and before that, ...).
//
// The script is a text of assignment statements "name=expression"
// separated by semicolons; lines end with CR LF and "//" begins a comment.
// Composite covariates are named "Z__" and a number of at least two
// digits; the lags of covariate X "X_Lag_01", "X_Lag_02", ..., and the
// lags that difference only the records of precedence 0 (the readings,
// not the values recorded on events) "X_LagD_01", ...

#include <string>
#include <vector>

// --- The script ---

// Whether the script holds a statement line: a line with "=" or ";" whose
// first such character comes before any "//".
bool ScriptHasStatement(const std::string& script);

// Appends to `prefix` the number after the highest number n of the names
// assigned in the script that are `prefix` followed by digits only
// (compared without regard to case), as "%02d" of n + 1; "00" when there
// is none.  A comparison "X==..." assigns nothing, and a number whose
// successor does not fit in an int counts for nothing.  Answers
// ScriptHasStatement(script).
bool NextScriptVariableName(const std::string& script, std::string& prefix);

// Appends the statements `text` to the script: the script loses its
// leading blanks, tabs, CRs and LFs and its trailing blanks, tabs, slashes,
// CRs and LFs; an empty script becomes `text`; otherwise `text` follows
// "\r\n; " after a statement and "\r\n" after a comment line or a script
// of comments only.  `hasStatement` is the caller's ScriptHasStatement of
// the script, which decides a multi-line script that does not end with a
// comment line.
void AppendScriptStatement(std::string& script, const std::string& text, bool hasStatement);

// Whether `name` can be assigned in the script: a letter or underscore,
// then letters, digits and underscores, and not one of the language's
// words AND, OR, NOT.
bool IsScriptName(const std::string& name);

// The text without its leading and trailing blanks, tabs, CRs and LFs: a
// name as typed into a dialog.
std::string TrimmedName(const std::string& text);

// Whether the submodel name typed can be used: an empty one is refused
// with a message; one of `listed` (compared without regard to case) only
// when the user says to overwrite it.
bool AcceptSubmodelName(const std::string& typed, const std::vector<std::string>& listed);

// The next submodel name "stem" + "%02d": one above the highest number of
// the names that begin with `stem` (case-sensitive), the number read after
// the leading run of the stem's characters up to the next such character;
// stem + "00" when there is none.  A number whose successor does not fit in
// an int counts for nothing.
std::string NextSubmodelName(const std::vector<std::string>& submodels, const std::string& stem);

// A coefficient as the script keeps it: the shortest plain decimal (the
// language reads no exponent) that reads back as the same double, with
// "+" before a non-negative one unless `first`.
std::string CoefficientText(double x, bool first);

// --- Lags ---

// How the lags of a covariate are written.
enum LagMode : int {
  kLagIgnoreDefaults = 0,  // "X_Lag_nn=prev-Diff(prev)"
  kLagUseDefaults = 1,     // "X_LagD_nn=prev-(Precedence=0)*Diff(prev)"
  kLagUseBoth = 2,         // both series
};

// The lags asked for one covariate.
struct LagRequest {
  std::string name;       // a covariate column of the model's working table
  int existingLag = 0;    // highest n of a column name + "_Lag_" + n (0 when none)
  int existingLagD = 0;   // highest n of a column name + "_LagD_" + n
  int requested = 0;      // lags wanted (0 until the dialog sets it)
};

// One request per covariate column, sorted by name without regard to case
// (equal names keep their order), with the highest existing lag numbers
// found among the other columns (numbers that do not fit in an int with
// room for one more count for nothing).
std::vector<LagRequest> MakeLagRequests(const std::vector<std::string>& columns);
// The existing number the request starts from in `mode` (the smaller of
// the two for kLagUseBoth).
int ExistingLags(const LagRequest& request, int mode);
// Whether the request asks for a lag that does not exist yet.
bool AddsLags(const LagRequest& request, int mode);
// The names of the new lags of every request, in the order of LagStatements.
std::vector<std::string> NewLagNames(const std::vector<LagRequest>& requests, int mode);
// The statements of the new lags of every request, one per line (CR LF),
// every line but the first beginning with "; ".  Empty when nothing is new.
std::string LagStatements(const std::vector<LagRequest>& requests, int mode);

// --- Composite covariates ---

// One covariate of the combination with its fitted coefficient and the
// name of the group it belongs to (empty: none).
struct PartitionTerm {
  std::string name;
  double gamma = 0;
  std::string group;
};

// "=" and the combination of the terms, "c*name" with the coefficients of
// CoefficientText; "=" alone without terms.
std::string Combination(const std::vector<PartitionTerm>& terms);
// The definition block of covariate `name`: "name=combination" of every
// term, then, with `partition`, for each group in the order it first
// occurs among the terms ";\r\ngroup=combination" of the group's terms.
std::string CompositeDefinition(const std::string& name, const std::vector<PartitionTerm>& terms, bool partition);
