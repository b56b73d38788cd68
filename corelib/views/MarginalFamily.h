#pragma once
// The choices of a marginal model family, which the marginal analysis
// dialog edits: the master data (tables ending in "_MA") hold the
// histories of a whole fleet, and each member of a family (a base name,
// the marker "_CMOD_" and a number) chooses its units, maps master events
// onto its own events and precedences, and master variables onto its own
// covariate names.  The choices live in IdentToModel, EventToModel and
// VarToModel by model name.
//
// Load reads a family from the database; the editing rules (Apply of an
// event or a variable mapping, the validation of a member) show their
// messages through the prompter and change nothing when they refuse;
// BuildModelTables writes the mapping tables and builds the first
// member's working tables in one transaction.  Every name reaches SQL as
// a quoted value.  A family has no limit on its members.

#include <climits>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Variant.h"

class TLDataBase0;
namespace dao {
class Recordset;
}  // namespace dao

// States of a unit in the family's unit list.
enum IdentState : unsigned char {
  kIdentNotChosen = 0,
  kIdentStored = 1,      // listed for the model when the family was read
  kIdentChosenNow = 2,   // set by BuildModelTables
  kIdentUnchosenNow = 255,
};

struct IdentChoice {
  std::string name;
  unsigned char state = kIdentNotChosen;
  bool checked = false;  // the user's choice
};

struct ModelSpec {
  std::string name;
  bool stored = false;   // its definition was in the database when read
  bool changed = false;  // its stored mapping was rewritten
};

inline constexpr int kNotMapped = INT_MAX;

struct EventMapping {
  std::string input;
  int inputP = 0;
  std::string output;  // empty: not mapped
  int outputP = kNotMapped;
  bool Mapped() const { return !output.empty(); }
};

struct VariableMapping {
  int type = 0;  // DAO field type of the master column
  std::string input;
  std::string output;  // empty: not mapped
  std::string unit, comment;
  std::vector<std::string> limits;  // non-empty warning limits in order
  bool Mapped() const { return !output.empty(); }
};

struct FamilyMember {
  ModelSpec spec;
  std::vector<EventMapping> events;  // sorted by input name (any case)
  std::vector<VariableMapping> variables;
};

// One column value of a row of Models, by column name.
using ModelRowValues = std::vector<std::pair<std::string, dao::Variant>>;

class MarginalFamily {
 public:
  static constexpr const char* kMarker = "_CMOD_";
  // The column names of a Models row, in the order the values travel:
  // a new row takes the first 11, an existing one entries 2 to 14.
  static const std::vector<std::string>& ModelRowColumns();
  static constexpr std::size_t kNewRowColumns = 11;
  static constexpr std::size_t kExistingRowColumns = 14;

  // Where the marker stands in `name` (searched from its second
  // character), or npos.
  static std::size_t MarkerPos(const std::string& name);
  // The VarToModel text of a DAO field type; null for a type without one.
  static const char* VariableTypeText(int type);

  // Reads the family of model `modelName` with the units, events and
  // variables of the master data.  False after "No record in
  // VarDescription_MA ..." when no master variable is described (the
  // family then has no variables).  Database errors reach the caller.
  bool Load(TLDataBase0& db, const std::string& modelName);

  std::vector<IdentChoice> idents;  // sorted by name, any case
  std::vector<FamilyMember> members;
  std::size_t current = 0;
  std::size_t storedCount = 0;
  std::string baseName;  // the name left of the marker
  std::string number;    // the current member's number text
  bool hasComment = false;
  bool hasMeasureUnit = false;
  int warnLimits = 0;

  FamilyMember& Current() { return members[current]; }
  bool CurrentIsStored() const { return current < storedCount; }
  // The number text of member `index` (the text after its marker).
  std::string NumberOf(std::size_t index) const;

  // A click on the icon of unit `row`: toggles it, or with `shift` and an
  // anchor checks every unit after the anchor through `row`.
  void ClickIdent(int row, bool shift);
  int Anchor() const { return m_anchor; }

  // The input events of the current member mapped to `output` (any case,
  // trimmed), and the output precedence of the last of them ("" when none).
  std::vector<std::string> InputsMappedTo(const std::string& output, std::string* precedence = nullptr) const;
  // Apply of the event mapping: output event `event` with precedence text
  // `precedence` for the rows `rows` of the current member.  0 when
  // applied; else the control the focus goes to (1019 or 1128) after
  // the rule's message.
  unsigned ApplyEvent(const std::vector<int>& rows, const std::string& event, const std::string& precedence);
  void ResetEvents();
  // Apply of the variable mapping.  With the combo enabled, `text` maps
  // the one selected row (or, empty, unmaps the rows); otherwise each row
  // maps to its own name.  Returns 0, or the control the focus goes to.
  unsigned ApplyVariable(const std::vector<int>& rows, bool comboEnabled, const std::string& text);
  void ResetVariables();
  // The checks of a member before More Models and OK; the last member
  // takes the number text `numberText` into its name first.  False after
  // the message.
  bool Validate(const std::string& numberText);
  // The number of a new member at `index`: the smallest from `index`
  // upwards that no other member's name has (any case).
  std::string NextFreeSuffix(std::size_t index) const;
  // Adds a member after the last: copies of the base member's lists (the
  // last member's with every mapping cleared when `base` is npos).
  void AddMember(std::size_t base);

  // Writes the choices of every member into the mapping tables and builds
  // the first member's working tables; one transaction.  1 done, -1 the
  // user cancelled, 0 stay (after the message; every table as it was).
  int BuildModelTables(TLDataBase0& db);
  // Gives `member` its rows in Models (`models` is open on Models): a new
  // row for a member not stored, values 2 to 14 for every row of a stored
  // member that changed.
  static void CopyModelRow(const ModelSpec& member, const ModelRowValues& values, dao::Recordset& models);
  // Gives every member after the first its Models rows from the 14 values
  // of the row of `model` and `submodel` (the first member's row); nothing
  // when that row is missing.  Database errors reach the caller.
  void CopyRowsToMembers(TLDataBase0& db, const std::string& model, const std::string& submodel) const;
  // The values of the Models row of `model` and `submodel`; empty when
  // there is none.
  static ModelRowValues ReadModelRow(TLDataBase0& db, const std::string& model, const std::string& submodel);

 private:
  int m_anchor = -1;
};
