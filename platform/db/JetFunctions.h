#pragma once
// The Jet functions, registered as SQLite functions under their Jet names
// with Jet's semantics (INT floors, FIX truncates, LOG is the natural
// logarithm, InStr ignores case, Str writes a leading blank, ...), and the
// helper functions that the translated SQL calls:
//   jet_like(value, pattern)    Jet's LIKE, ignoring case: 1, 0 or Null
//   jet_concat(a, b, ...)       "&": Null reads as empty text; all Null gives Null
//   jet_add(a, b)               "+" on texts: two texts are joined
//   jet_div(a, b)               "/": real division; 0 divisor is an error
//   jet_idiv(a, b), jet_mod(a, b), jet_pow(a, b)   "\", Mod, "^"
//   jet_datetext(date)          a date's general date text
//   jet_formatdate(date[, f])   Format of a value known to be a date
// Functions given Null give Null, except IIf, Nz, IsNull and jet_concat.

#include <string_view>

struct sqlite3;

namespace dao::jet {

// How the type of a function's result follows from its arguments.
enum class ResultRule { Double, Single, Long, Integer, Text, Date, Boolean, FirstArgument, Branches, Nz, Sum };

struct FunctionInfo {
  std::string_view name;  // upper case, as registered
  int minArgs;
  int maxArgs;
  ResultRule result;
  bool aggregate;
};

// The Jet function of that name (any case), or null.
const FunctionInfo* FindFunction(std::string_view name);

// Registers the Jet functions and the helpers; throws dao::Exception when
// SQLite refuses one.
void RegisterJetFunctions(sqlite3* db);

}  // namespace dao::jet
