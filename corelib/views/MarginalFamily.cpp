/*
 * Reads a marginal model family from the master tables, lets the dialog edit its unit, event and
 * variable choices in memory, and writes them back. Load must run first: it resets the object and
 * fills `idents`, `members`, `storedCount` and the warning-limit settings. The editing methods
 * then act on `members[current]` through Current() and touch no table. BuildModelTables writes
 * IdentToModel, EventToModel and VarToModel inside one TableBuildTransaction and builds the first
 * member's working tables. CopyRowsToMembers copies the first member's Models row to the later
 * members. The anonymous-namespace helpers compare names in any case and build quoted SQL lists
 * and inserts.
 */
#include "corelib/views/MarginalFamily.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Controls that take the focus after a refused Apply.
constexpr unsigned kEventCombo = 1019;
// These ids are what ApplyEvent and ApplyVariable return on a refusal. Their callers read 0 as
// "applied", so none of them may be 0.
constexpr unsigned kPrecedenceEdit = 1128;
constexpr unsigned kVariableCombo = 1020;


// Returns an empty string when the text is all blanks. Otherwise it cuts at the first and last
// non-blank, so "  EF \t" becomes "EF".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Orders names by comparing their upper-case forms. The stable sorts that use it keep the read
// order for names that differ only in case.
bool LessText(const std::string& a, const std::string& b) { return sys::AsciiUpper(a) < sys::AsciiUpper(b); }

// The length check comes first, so a prefix longer than the text is simply not matched.
bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string Text(dao::Recordset& rs, const char* column) { return DBField(&rs, column); }

// WarnLimit(1) gives "WarnLimit1". The same names serve as column names both in VarDescription_MA
// and in VarToModel.
std::string WarnLimit(int k) { return "WarnLimit" + std::to_string(k); }

// The names of the fields of a table or query; empty when there is neither.
std::vector<std::string> FieldNames(dao::Database& db, const std::string& name) {
  std::vector<std::string> names;
  if (const auto fields = TableOrQueryFields(db, name))
    for (const dao::FieldInfo& f : *fields) names.push_back(f.name);
  return names;
}

// How many of WarnLimit1, WarnLimit2, ... stand among `names`, awaited in
// order.
int CountWarnLimits(const std::vector<std::string>& names) {
  // Only the next number in sequence is looked for, so the order of `names` matters. {WarnLimit1,
  // WarnLimit2, WarnLimit4} gives 2, but {WarnLimit2, WarnLimit1} gives 1.
  int found = 0;
  for (const std::string& name : names)
    if (SameText(name, WarnLimit(found + 1))) ++found;
  return found;
}

bool Contains(const std::vector<std::string>& names, const char* name) {
  return std::any_of(names.begin(), names.end(), [name](const std::string& n) { return SameText(n, name); });
}

// The non-empty values of WarnLimit1..n of the current row, in order.
std::vector<std::string> ReadLimits(dao::Recordset& rs, int n) {
  std::vector<std::string> limits;
  // Stops at the first missing column. Empty values are dropped and the rest close up, so "5", "",
  // "9" gives {"5","9"}, which VarToModelInsert then writes as WarnLimit1 and WarnLimit2.
  for (int k = 1; k <= n; ++k) {
    if (rs.FindField(WarnLimit(k)) < 0) break;
    const std::string value = DBField(&rs, WarnLimit(k));
    if (!value.empty()) limits.push_back(value);
  }
  return limits;
}

using Shown = BuildFailureShown;

void Run(dao::Database& db, const std::string& sql) { RunBuildStatement(db, sql); }

std::string QuotedList(const std::vector<std::string>& names) {
  std::string list;
  // Joins the quoted names with commas for an SQL IN list. An empty vector gives an empty string,
  // which is why the callers only pass non-empty lists.
  for (const std::string& name : names) list += (list.empty() ? "" : ",") + dao::QuoteValue(name);
  return list;
}

// Today as a date literal with a four-digit year.
std::string TodayLiteral() {
  // localtime_r gives the local calendar date. The literal is month first, for example
  // "#03/07/2024#".
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return sys::strprintf("#%02d/%02d/%04d#", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

// Whether the stored rows of `sql` hold exactly the `wanted` rows: as
// many rows, and each wanted one among them.
template <class Row, class Match>
bool SameRows(dao::Database& db, const std::string& sql, const std::vector<Row>& wanted, Match match) {
  // Every stored row is counted, and each wanted row is marked once some stored row matches it.
  // With no wanted rows the result is always false, so a stored member with nothing mapped always
  // counts as differing.
  auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  long count = 0;
  std::vector<bool> found(wanted.size(), false);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    ++count;
    for (std::size_t i = 0; i < wanted.size(); ++i) found[i] = found[i] || match(*rs, wanted[i]);
  }
  return count > 0 && count == static_cast<long>(wanted.size()) &&
         std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

// The INSERT of one mapped variable into VarToModel.
std::string VarToModelInsert(const std::string& model, const VariableMapping& v, const char* type) {
  // MeasureUnit is added only for a non-empty unit, and one WarnLimitk column is added per kept
  // limit. A variable with limits {"5","9"} adds WarnLimit1 and WarnLimit2 to both lists.
  const bool unit = !v.unit.empty();
  std::string columns = "INSERT INTO VarToModel (ModelName,InputVariableName,OutputVariableName,VariableDataType";
  std::string values = " VALUES(" + dao::QuoteValue(model) + "," + dao::QuoteValue(v.input) + "," +
                       dao::QuoteValue(v.output) + "," + dao::QuoteValue(type);
  if (unit) {
    columns += ",MeasureUnit";
    values += "," + dao::QuoteValue(v.unit);
  }
  for (std::size_t k = 0; k < v.limits.size(); ++k) {
    columns += "," + WarnLimit(static_cast<int>(k + 1));
    values += "," + dao::QuoteValue(v.limits[k]);
  }
  return columns + ")" + values + ")";
}

}  // namespace

const std::vector<std::string>& MarginalFamily::ModelRowColumns() {
  // The position of each column matters. A new row takes indices 0 to 10, from "Default" through
  // "ModelData". An existing row takes 1 to 13, from "Description" through "ReplacementCost", so
  // its Default is never overwritten.
  static const std::vector<std::string> columns{
      "Default",        "Description",     "ModelType",       "Timeunit",  "CostUnit",
      "Date",           "SetupScript",     "InputVarScript",  "OutputVarScript", "SubDescription",
      "ModelData",      "InspectionInterval", "FailureCost", "ReplacementCost"};
  return columns;
}

std::size_t MarginalFamily::MarkerPos(const std::string& name) {
  // The search starts at index 1, so a name that begins with the marker is treated as having none.
  // "Pump_CMOD_3" gives 4.
  return name.empty() ? std::string::npos : name.find(kMarker, 1);
}

// The codes not listed here give null. BuildModelTables then skips that variable after a message.
const char* MarginalFamily::VariableTypeText(int type) {
  switch (type) {
    case 1: return "Boolean";
    case 2: return "Byte";
    case 3: return "Short";
    case 4: return "Long";
    case 5: return "Currency";
    case 6: return "Single";
    case 7: return "Double";
    case 8: return "Date/Time";
    case 10: return "Text";
    case 11: return "Long Binary (OLE Object)";
    case 12: return "Memo";
    case 15: return "GUID (A Globally Unique Identifier)";
    default: return nullptr;
  }
}

std::string MarginalFamily::NumberOf(std::size_t index) const {
  // "Pump_CMOD_3" gives "3". A name without a marker gives its own index as text, so the single
  // member of Load gets "0".
  const std::string& name = members[index].spec.name;
  const std::size_t at = MarkerPos(name);
  return at == std::string::npos ? std::to_string(index) : name.substr(at + std::string(kMarker).size());
}

bool MarginalFamily::Load(TLDataBase0& facade, const std::string& modelName) {
  const ui::WaitCursor wait;
  dao::Database& db = *facade.GetDaoDatabase();
  *this = MarginalFamily();
  const std::size_t at = MarkerPos(modelName);
  // With no marker the model is a lone member marked not stored. `storedCount` stays 0, so none of
  // its mappings and none of its units are read, and it starts with only master defaults.
  if (at == std::string::npos) {
    members.push_back({{modelName, false, false}, {}, {}});
    baseName = modelName;
    number = "0";
  } else {
    // The prefix keeps the marker, so "Pump_CMOD_3" gives "Pump_CMOD_". Names in IdentToModel with
    // that prefix, in any case, join as stored members after the requested model, which therefore
    // stays member 0.
    const std::string prefix = modelName.substr(0, at + std::string(kMarker).size());
    members.push_back({{modelName, true, false}, {}, {}});
    {
      auto rs = db.OpenRecordset("SELECT DISTINCT ModelName FROM IdentToModel", dao::dbOpenSnapshot);
      for (DBField name(rs.get(), 0); !rs->IsEOF(); rs->MoveNext()) {
        const std::string n = name;
        if (StartsWithText(n, prefix) && !SameText(n, modelName)) members.push_back({{n, true, false}, {}, {}});
      }
    }
    // Members below this index came from the database. AddMember appends the later ones.
    storedCount = members.size();
    baseName = modelName.substr(0, at);
    number = NumberOf(0);
    auto rs = db.OpenRecordset(
        "SELECT DISTINCT IdentName FROM IdentToModel WHERE ModelName = " + dao::QuoteValue(modelName),
        dao::dbOpenSnapshot);
    // Only the loaded model's own units start out stored and checked.
    for (DBField name(rs.get(), 0); !rs->IsEOF(); rs->MoveNext()) idents.push_back({name, kIdentStored, true});
  }
  // Units that appear in the master histories and are not yet listed (compared in any case) are
  // added unchecked.
  for (const char* table : {"Inspections_MA", "Events_MA"}) {
    auto rs = db.OpenRecordset(std::string("SELECT DISTINCT Ident FROM ") + table, dao::dbOpenSnapshot);
    for (DBField name(rs.get(), 0); !rs->IsEOF(); rs->MoveNext()) {
      const std::string n = name;
      if (std::none_of(idents.begin(), idents.end(), [&](const IdentChoice& c) { return SameText(c.name, n); }))
        idents.push_back({n, kIdentNotChosen, false});
    }
  }
  std::stable_sort(idents.begin(), idents.end(),
                   [](const IdentChoice& a, const IdentChoice& b) { return LessText(a.name, b.name); });

  // Events: the stored mappings, then every master event not among them.
  if (storedCount > 0)
    for (FamilyMember& m : members) {
      // Stored mappings are read only when the family has stored members. Each precedence is read
      // as a double and then cut to an int.
      auto rs = db.OpenRecordset("SELECT DISTINCT * FROM EventToModel WHERE ModelName=" +
                                     dao::QuoteValue(m.spec.name) + " ORDER BY InputEventName",
                                 dao::dbOpenSnapshot);
      DBField input(rs.get(), "InputEventName"), inputP(rs.get(), "InputP"), output(rs.get(), "OutputEventName"),
          outputP(rs.get(), "OutputP");
      for (; !rs->IsEOF(); rs->MoveNext())
        m.events.push_back({input, static_cast<int>(static_cast<double>(inputP)), output,
                            static_cast<int>(static_cast<double>(outputP))});
    }
  {
    auto rs = db.OpenRecordset("SELECT DISTINCT EventName,Precedence,Comment FROM EventsDescription_MA ORDER BY EventName",
                               dao::dbOpenSnapshot);
    std::vector<std::pair<std::string, int>> master;
    DBField name(rs.get(), 0), precedence(rs.get(), 1);
    for (; !rs->IsEOF(); rs->MoveNext()) master.emplace_back(name, static_cast<int>(static_cast<double>(precedence)));
    // `read` keeps the comparison to the stored rows only. Each master event that has no stored
    // mapping gets an unmapped row carrying its master precedence as inputP.
    for (FamilyMember& m : members) {
      const std::size_t read = m.events.size();
      for (const auto& [event, p] : master)
        if (std::none_of(m.events.begin(), m.events.begin() + static_cast<long>(read),
                         [&](const EventMapping& e) { return SameText(e.input, event); }))
          m.events.push_back({event, p, "", kNotMapped});
    }
  }
  for (FamilyMember& m : members)
    std::stable_sort(m.events.begin(), m.events.end(),
                     [](const EventMapping& a, const EventMapping& b) { return LessText(a.input, b.input); });

  // Variables: the described master columns.
  std::vector<VariableMapping> variables;
  // Every column of Inspections_MA except Ident, Date and WorkingAge is a candidate variable, and
  // it keeps its DAO field type.
  try {
    if (const auto fields = TableOrQueryFields(db, "Inspections_MA"))
      for (const dao::FieldInfo& f : *fields)
        if (!SameText(f.name, "Ident") && !SameText(f.name, "Date") && !SameText(f.name, "WorkingAge"))
          variables.push_back({f.type, f.name, "", "", "", {}});
    const std::vector<std::string> described = FieldNames(db, "VarDescription_MA");
    warnLimits = CountWarnLimits(described);
    hasMeasureUnit = Contains(described, "MeasureUnit");
    hasComment = Contains(described, "Comment");
    // VarToModel gets the columns it lacks. If VarDescription_MA has WarnLimit1 to WarnLimit3 and
    // VarToModel only WarnLimit1, then WarnLimit2, WarnLimit3 and, when described, MeasureUnit are
    // created as 50-character text.
    dao::TableDef mapping(db);
    mapping.Open("VarToModel");
    std::vector<std::string> mapped;
    for (int i = 0, n = mapping.GetFieldCount(); i < n; ++i) mapped.push_back(mapping.GetFieldInfo(i).name);
    for (int k = CountWarnLimits(mapped) + 1; k <= warnLimits; ++k) mapping.CreateField(WarnLimit(k), dao::dbText, 50);
    if (hasMeasureUnit && !Contains(mapped, "MeasureUnit")) mapping.CreateField("MeasureUnit", dao::dbText, 50);
  } catch (const dao::Exception&) {
    // The definitions are only inspected: what was found so far counts.
  }
  // This case is reached when no usable column of Inspections_MA was found.
  if (variables.empty()) {
    sys::MessageBox("No record in VarDescription_MA, please specify some VariableName in VarDescription_MA table");
    return false;
  }
  std::vector<std::string> names;
  for (const VariableMapping& v : variables) names.push_back(v.input);
  std::vector<bool> isDescribed(variables.size(), false);
  {
    // Each described row copies its unit, limits and comment onto the candidate of the same name,
    // compared in any case.
    auto rs = db.OpenRecordset("SELECT * FROM VarDescription_MA WHERE VariableName IN (" + QuotedList(names) + ")",
                               dao::dbOpenSnapshot);
    DBField name(rs.get(), "VariableName");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const std::string n = name;
      for (std::size_t i = 0; i < variables.size(); ++i)
        if (SameText(variables[i].input, n)) {
          if (hasMeasureUnit) variables[i].unit = static_cast<std::string>(DBField(rs.get(), "MeasureUnit"));
          variables[i].limits = ReadLimits(*rs, warnLimits);
          if (hasComment) variables[i].comment = static_cast<std::string>(DBField(rs.get(), "Comment"));
          isDescribed[i] = true;
        }
    }
  }
  // Walks backwards so erasing an element leaves the lower indices valid. Columns without a
  // description are dropped.
  for (std::size_t i = variables.size(); i-- > 0;)
    if (!isDescribed[i]) variables.erase(variables.begin() + static_cast<long>(i));
  // Every member starts from the master list. Stored members then overlay their output names and
  // limits from VarToModel, while the unit stays the master's.
  for (std::size_t i = 0; i < members.size(); ++i) {
    FamilyMember& m = members[i];
    m.variables = variables;
    if (i >= storedCount) continue;
    auto rs = db.OpenRecordset("SELECT DISTINCT * FROM VarToModel WHERE ModelName = " + dao::QuoteValue(m.spec.name) +
                                   " ORDER BY InputVariableName",
                               dao::dbOpenSnapshot);
    DBField input(rs.get(), "InputVariableName"), output(rs.get(), "OutputVariableName");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const std::string in = input;
      for (VariableMapping& v : m.variables)
        if (SameText(v.input, in)) {
          v.output = static_cast<std::string>(output);
          v.limits = ReadLimits(*rs, warnLimits);
        }
    }
  }
  for (FamilyMember& m : members)
    std::stable_sort(m.variables.begin(), m.variables.end(),
                     [](const VariableMapping& a, const VariableMapping& b) { return LessText(a.input, b.input); });
  return true;
}

// A row out of range is ignored.
void MarginalFamily::ClickIdent(int row, bool shift) {
  if (row < 0 || row >= static_cast<int>(idents.size())) return;
  // A shift-click checks the rows strictly after the anchor through `row`, in either direction,
  // and never unchecks. Anchor 2 and click 5 checks rows 3, 4 and 5, and the anchor moves to 5.
  if (shift && m_anchor >= 0 && row != m_anchor) {
    const int step = row > m_anchor ? 1 : -1;
    for (int r = m_anchor + step;; r += step) {
      idents[r].checked = true;
      if (r == row) break;
    }
    m_anchor = row;
    return;
  }
  // A plain click toggles the row. The anchor is set only when the row ends up checked, and
  // cleared otherwise.
  idents[row].checked = !idents[row].checked;
  m_anchor = idents[row].checked ? row : -1;
}

// All matching inputs are returned. `precedence` takes the outputP of the last one, which
// ApplyEvent keeps equal across every input of one output.
std::vector<std::string> MarginalFamily::InputsMappedTo(const std::string& output, std::string* precedence) const {
  std::vector<std::string> inputs;
  const std::string wanted = Trim(output);
  if (precedence) precedence->clear();
  if (wanted.empty()) return inputs;
  for (const EventMapping& e : members[current].events)
    if (e.Mapped() && SameText(e.output, wanted)) {
      inputs.push_back(e.input);
      if (precedence) *precedence = std::to_string(e.outputP);
    }
  return inputs;
}

unsigned MarginalFamily::ApplyEvent(const std::vector<int>& rows, const std::string& eventText,
                                    const std::string& precedenceText) {
  std::vector<EventMapping>& events = Current().events;
  const std::string event = Trim(eventText), precedence = Trim(precedenceText);
  // Blank event and blank precedence together unmap the selected rows. `rows` must hold valid
  // indices into the current member's events.
  if (event.empty() && precedence.empty()) {
    for (int r : rows) events[r].output.clear(), events[r].outputP = kNotMapped;
    return 0;
  }
  if (event.empty()) {
    sys::MessageBox("Please specify an Event");
    return kEventCombo;
  }
  if (precedence.empty()) {
    sys::MessageBox("Please specify the precedence");
    return kPrecedenceEdit;
  }
  // atoi gives 0 for text that is not a number, so "abc" is refused by the zero rule below, and
  // "12x" counts as 12.
  const int p = std::atoi(precedence.c_str());
  const auto refuse = [](const char* text) {
    sys::MessageBox(text);
    return kPrecedenceEdit;
  };
  if (p == 0) return refuse("The precedence 0 (zero) is reserved for event inspection, please specify other value");
  const auto mappedTo = [](const EventMapping& e, const char* name) { return e.Mapped() && SameText(e.output, name); };
  // The precedences must rise in the order EF, ES, B. With ES mapped at 5, EF is accepted at 4 and
  // refused at 5. The rows being applied are compared with their current mappings too.
  if (SameText(event, "EF")) {
    if (p <= 0) return refuse("The precedence of EF must greater than 0 (zero)");
    for (const EventMapping& e : events)
      if ((mappedTo(e, "ES") || mappedTo(e, "B")) && p >= e.outputP)
        return refuse("The precedence of EF must be less than precedence of ES and B");
  } else if (SameText(event, "ES")) {
    for (const EventMapping& e : events) {
      if (mappedTo(e, "EF") && p <= e.outputP) return refuse("The precedence of ES must be greater than precedence of EF");
      if (mappedTo(e, "B") && p >= e.outputP) return refuse("The precedence of ES must be less than precedence of B");
    }
  } else if (SameText(event, "B")) {
    for (const EventMapping& e : events) {
      if (mappedTo(e, "EF") && p <= e.outputP) return refuse("The precedence of B must be greater than precedence of EF");
      if (mappedTo(e, "ES") && p <= e.outputP) return refuse("The precedence of B must be greater than precedence of ES");
    }
  }
  // After the rows are mapped, every row mapped to this event takes `p`. Applying ES at 6 to row 3
  // also moves an earlier ES row from 5 to 6.
  for (int r : rows) events[r].output = event;
  for (EventMapping& e : events)
    if (e.Mapped() && SameText(e.output, event)) e.outputP = p;
  return 0;
}

void MarginalFamily::ResetEvents() {
  for (EventMapping& e : Current().events) e.output.clear(), e.outputP = kNotMapped;
}

unsigned MarginalFamily::ApplyVariable(const std::vector<int>& rows, bool comboEnabled, const std::string& textIn) {
  std::vector<VariableMapping>& variables = Current().variables;
  const std::string text = Trim(textIn);
  // With the combo and a name, only the first selected row is mapped. Each other row that has
  // exactly this output is offered for release in turn, and Cancel returns the combo id.
  if (comboEnabled && !text.empty()) {
    if (rows.empty()) return 0;
    VariableMapping& r = variables[rows.front()];
    for (VariableMapping& other : variables) {
      if (&other == &r || other.output != text) continue;
      const int answer = sys::MessageBox(
          sys::strprintf("%s is already assigned to %s. Click the OK button to reassign %s to %s and leave %s "
                         "unassigned. Otherwise,\nclick the CANCEL button to specify a new name for %s.",
                         text.c_str(), other.input.c_str(), text.c_str(), r.input.c_str(), other.input.c_str(),
                         r.input.c_str()),
          sys::MB_OKCANCEL | sys::MB_ICONQUESTION);
      if (answer != sys::IDOK) return kVariableCombo;
      other.output.clear();
    }
    r.output = text;
    return 0;
  }
  // With the combo and a blank name, the selected rows are unmapped. An empty selection is
  // refused.
  if (comboEnabled) {
    if (rows.empty()) {
      sys::MessageBox("Please specify an Variable");
      return kVariableCombo;
    }
    for (int row : rows) variables[row].output.clear();
    return 0;
  }
  // Without the combo, each row maps to its own input name. A row that already holds that name as
  // output is asked about first. Cancel leaves this row as it was and goes on to the next.
  for (int row : rows) {
    const std::string name = variables[row].input;
    bool skip = false;
    for (VariableMapping& other : variables) {
      if (other.output != name || other.input == name) continue;
      const int answer = sys::MessageBox(
          sys::strprintf("%s is already assigned to %s. Click the OK button to reassign %s to %s and leave %s "
                         "unassigned. Otherwise,\nclick the CANCEL button to leave Input Variable (%s) unassigned.",
                         name.c_str(), other.input.c_str(), name.c_str(), name.c_str(), other.input.c_str(),
                         name.c_str()),
          sys::MB_OKCANCEL | sys::MB_ICONQUESTION);
      if (answer != sys::IDOK) {
        skip = true;
        break;
      }
      other.output.clear();
    }
    if (!skip) variables[row].output = name;
  }
  return 0;
}

void MarginalFamily::ResetVariables() {
  for (VariableMapping& v : Current().variables) v.output.clear();
}

bool MarginalFamily::Validate(const std::string& numberText) {
  // Only the last member can be renamed, and only while it is the current one. "Pump_CMOD_2" with
  // "7" becomes "Pump_CMOD_7", and "Pump" with "3" becomes "Pump_CMOD_3".
  if (current + 1 == members.size()) {
    std::string& name = members.back().spec.name;
    const std::string before = name;
    const std::size_t at = MarkerPos(name);
    if (at == std::string::npos)
      name += kMarker + numberText;
    else if (name.substr(at + std::string(kMarker).size()) != numberText)
      name = name.substr(0, at + std::string(kMarker).size()) + numberText;
    // A clash in any case with an earlier member restores the old name before the refusal.
    for (std::size_t i = 0; i + 1 < members.size(); ++i)
      if (SameText(members[i].spec.name, name)) {
        name = before;
        sys::MessageBox("The Model Name is already exist. Please specify a new one");
        return false;
      }
  }
  std::string missing;
  // Collects the default events that are not mapped, in the order B, EF, ES, joined by ",\n".
  for (const char* event : {"B", "EF", "ES"})
    if (std::none_of(Current().events.begin(), Current().events.end(),
                     [event](const EventMapping& e) { return e.Mapped() && SameText(e.output, event); }))
      missing += (missing.empty() ? "" : ",\n") + std::string(event);
  if (!missing.empty()) {
    sys::MessageBox("Please specify the following default event(s):\n" + missing);
    return false;
  }
  if (std::none_of(Current().variables.begin(), Current().variables.end(),
                   [](const VariableMapping& v) { return v.Mapped(); })) {
    sys::MessageBox("Non variable is selected, please specify at least one variable");
    return false;
  }
  return true;
}

std::string MarginalFamily::NextFreeSuffix(std::size_t index) const {
  // The loop ends because at most members.size() candidates can be taken. With Pump_CMOD_0 to
  // Pump_CMOD_3 present and index 3, the result is "4".
  for (std::size_t k = index;; ++k) {
    const std::string candidate = baseName + kMarker + std::to_string(k);
    if (std::none_of(members.begin(), members.end(),
                     [&](const FamilyMember& m) { return SameText(m.spec.name, candidate); }))
      return std::to_string(k);
  }
}

void MarginalFamily::AddMember(std::size_t base) {
  FamilyMember added;
  // Any `base` at or past the end, npos included, copies the last member and then clears every
  // mapping on the copy.
  const bool none = base >= members.size();
  const FamilyMember& from = none ? members.back() : members[base];
  added.events = from.events;
  added.variables = from.variables;
  if (none) {
    for (EventMapping& e : added.events) e.output.clear(), e.outputP = kNotMapped;
    for (VariableMapping& v : added.variables) v.output.clear();
  }
  // The added member keeps a default ModelSpec, so it is not stored. Its index is at or above
  // `storedCount`, so BuildModelTables inserts all of its rows.
  added.spec.name = baseName + kMarker + NextFreeSuffix(members.size());
  members.push_back(std::move(added));
}

int MarginalFamily::BuildModelTables(TLDataBase0& facade) {
  const ui::WaitCursor wait;
  // The work is done on a copy. `idents` and the changed flags are written back only after a
  // successful commit.
  std::vector<IdentChoice> choices = idents;
  int chosen = 0;
  // A checked unit not yet stored becomes chosen now. A stored unit that is unchecked becomes
  // unchosen now.
  for (IdentChoice& c : choices) {
    if (c.checked) {
      ++chosen;
      if (c.state != kIdentStored) c.state = kIdentChosenNow;
    } else if (c.state == kIdentStored) {
      c.state = kIdentUnchosenNow;
    }
  }
  // When nothing is checked, OK stays in the dialog (0) and Cancel returns -1.
  if (chosen == 0)
    return sys::MessageBox("Non Ident is selected, click OK to select Ident,\notherwise click CANCEL",
                           sys::MB_OKCANCEL | sys::MB_ICONQUESTION) == sys::IDOK
               ? 0
               : -1;
  // What remains is the stored units still checked plus the ones chosen now. The unchosen names
  // are kept apart only to be deleted.
  std::erase_if(choices, [](const IdentChoice& c) { return c.state == kIdentNotChosen; });
  std::vector<std::string> unchosen;
  for (const IdentChoice& c : choices)
    if (c.state == kIdentUnchosenNow) unchosen.push_back(c.name);
  std::erase_if(choices, [](const IdentChoice& c) { return c.state == kIdentUnchosenNow; });

  std::vector<bool> changed;
  for (const FamilyMember& m : members) changed.push_back(m.spec.changed);
  dao::Database& db = *facade.GetDaoDatabase();
  try {
    TableBuildTransaction transaction(db);
    const std::string& first = members.front().spec.name;
    const std::size_t at = MarkerPos(first);
    // The deletion covers every name in IdentToModel with the family prefix, including names not
    // loaded as members.
    if (!unchosen.empty() && at != std::string::npos) {
      // Unchoosing a unit removes it from every member of the family.
      const std::string prefix = first.substr(0, at + std::string(kMarker).size());
      std::vector<std::string> family;
      {
        auto rs = db.OpenRecordset("SELECT DISTINCT ModelName FROM IdentToModel", dao::dbOpenSnapshot);
        for (DBField name(rs.get(), 0); !rs->IsEOF(); rs->MoveNext())
          if (const std::string n = name; StartsWithText(n, prefix)) family.push_back(n);
      }
      if (!family.empty())
        Run(db, "DELETE * FROM IdentToModel WHERE (ModelName IN (" + QuotedList(family) + ")) AND (IdentName IN (" +
                    QuotedList(unchosen) + "))");
    }
    // One date is taken for every row inserted in this build.
    const std::string today = TodayLiteral();
    for (std::size_t i = 0; i < members.size(); ++i) {
      const FamilyMember& m = members[i];
      const bool stored = i < storedCount;
      const std::string name = dao::QuoteValue(m.spec.name);
      // A new member gets every remaining unit. A stored member gets only the newly chosen ones.
      for (const IdentChoice& c : choices)
        if (!stored || c.state == kIdentChosenNow)
          Run(db, "INSERT INTO IdentToModel (ModelName,IdentName,[Date]) VALUES(" + name + "," +
                      dao::QuoteValue(c.name) + "," + today + ")");
      std::vector<EventMapping> events;
      for (const EventMapping& e : m.events)
        if (e.Mapped()) events.push_back(e);
      std::vector<VariableMapping> variables;
      for (const VariableMapping& v : m.variables)
        if (v.Mapped()) variables.push_back(v);
      // New members are always written. A stored member is rewritten only when its stored rows
      // differ from its mapped events.
      bool rewrite = !stored;
      if (stored && !SameRows(db, "SELECT DISTINCT * FROM EventToModel WHERE ModelName=" + name, events,
                              [](dao::Recordset& rs, const EventMapping& e) {
                                return SameText(Text(rs, "InputEventName"), e.input) &&
                                       SameText(Text(rs, "OutputEventName"), e.output) &&
                                       static_cast<int>(static_cast<double>(DBField(&rs, "InputP"))) == e.inputP &&
                                       static_cast<int>(static_cast<double>(DBField(&rs, "OutputP"))) == e.outputP;
                              })) {
        changed[i] = true;
        rewrite = true;
        Run(db, "DELETE * FROM EventToModel WHERE (ModelName=" + name + ")");
      }
      if (rewrite)
        for (const EventMapping& e : events)
          Run(db, sys::strprintf("INSERT INTO EventToModel (ModelName,InputEventName,OutputEventName,InputP,OutputP) "
                                 "VALUES(%s,%s,%s,%d,%d)",
                                 name.c_str(), dao::QuoteValue(e.input).c_str(), dao::QuoteValue(e.output).c_str(),
                                 e.inputP, e.outputP));
      // A stored member whose events were unchanged keeps its variables when they also match. In
      // every other case its VarToModel rows are deleted and inserted again.
      if (stored && !changed[i]) {
        if (SameRows(db, "SELECT DISTINCT * FROM VarToModel WHERE ModelName=" + name, variables,
                     [](dao::Recordset& rs, const VariableMapping& v) {
                       return SameText(Text(rs, "InputVariableName"), v.input) &&
                              SameText(Text(rs, "OutputVariableName"), v.output);
                     }))
          continue;
        changed[i] = true;
      }
      if (stored) Run(db, "DELETE * FROM VarToModel WHERE (ModelName=" + name + ")");
      for (const VariableMapping& v : variables) {
        const char* type = VariableTypeText(v.type);
        // A variable whose type has no text is left out after the message, and the rest are still
        // inserted.
        if (!type) {
          sys::MessageBox(sys::strprintf("One variable %s field type is unknown in VarDescription_MA, please check it "
                                         "out. this variable %s is recorded in VarToModel table",
                                         v.input.c_str(), v.input.c_str()));
          continue;
        }
        Run(db, VarToModelInsert(m.spec.name, v, type));
      }
    }
    // The first member's working tables, from the mapping just written.
    if (!facade.Create_PHM_MarginalTables(first)) return 0;
    // Returning before this line leaves the transaction uncommitted.
    transaction.Commit();
  } catch (const Shown&) {
    return 0;
  } catch (const dao::Exception& e) {
    ReportError(e);
    return 0;
  }
  // Only the committed state reaches the object: the unit list without the never-chosen and
  // unchosen units, and the updated changed flags.
  idents = std::move(choices);
  for (std::size_t i = 0; i < members.size(); ++i) members[i].spec.changed = changed[i];
  return 1;
}

ModelRowValues MarginalFamily::ReadModelRow(TLDataBase0& facade, const std::string& model, const std::string& submodel) {
  ModelRowValues values;
  auto rs = facade.GetDaoDatabase()->OpenRecordset("SELECT * FROM Models WHERE Model=" + dao::QuoteValue(model) +
                                                       " AND SubModel=" + dao::QuoteValue(submodel),
                                                   dao::dbOpenSnapshot);
  // A missing row gives an empty result, which CopyRowsToMembers treats as "nothing to copy".
  if (rs->IsEOF()) return values;
  for (const std::string& column : ModelRowColumns())
    values.emplace_back(column, rs->FindField(column) >= 0 ? rs->GetFieldValue(column) : dao::Variant::MakeNull());
  return values;
}

void MarginalFamily::CopyModelRow(const ModelSpec& member, const ModelRowValues& values, dao::Recordset& models) {
  // A new member gets one row with SubModel "*" and values 0 to 10.
  if (!member.stored) {
    models.AddNew();
    models.SetFieldValue("Model", dao::Variant(member.name));
    models.SetFieldValue("SubModel", dao::Variant("*"));
    for (std::size_t i = 0; i < values.size() && i < kNewRowColumns; ++i)
      models.SetFieldValue(values[i].first, values[i].second);
    models.Update();
    return;
  }
  // A stored member that did not change is left as it is.
  if (!member.changed) return;
  // `models` is reopened on this member's rows only. Every row with this Model name, whatever its
  // SubModel, gets values 1 to 13.
  models.Close();
  models.Open(dao::dbOpenDynaset, "SELECT * FROM Models WHERE Model=" + dao::QuoteValue(member.name));
  for (; !models.IsEOF(); models.MoveNext()) {
    models.Edit();
    for (std::size_t i = 1; i < values.size() && i < kExistingRowColumns; ++i)
      models.SetFieldValue(values[i].first, values[i].second);
    models.Update();
  }
}

void MarginalFamily::CopyRowsToMembers(TLDataBase0& facade, const std::string& model,
                                       const std::string& submodel) const {
  const ModelRowValues values = ReadModelRow(facade, model, submodel);
  if (values.empty()) return;
  // Starts at 1 because member 0 is the source row. A fresh recordset is opened for each member
  // because CopyModelRow may close and reopen it.
  for (std::size_t i = 1; i < members.size(); ++i) {
    auto models = facade.GetDaoDatabase()->OpenRecordset("SELECT * FROM Models", dao::dbOpenDynaset);
    CopyModelRow(members[i].spec, values, *models);
  }
}
