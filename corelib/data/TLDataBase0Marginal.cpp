// The marginal model's working tables: a master data set of many units
// and kinds of equipment lives in tables whose names end in "_MA", and
// mapping tables say which units (IdentToModel), events (EventToModel) and
// variables (VarToModel) belong to a model and under which names.  The
// build makes Events, Inspections, CovariatesOnEvent, VarDescription and
// EventsDescription of one model from them; with the decision data loaded
// the decision database's mapping tables (UnitToModel, DecEventToModel,
// DecVarToModel) stand in for them.

#include "TLDataBase0.h"

#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

const char* const kCovariatesQuery = "_CovariatesOnEvent_Query_LOAD_";
const char* const kEventsQuery = "_Events_Query_Load_";
const char* const kInspectionsQuery = "_Inspections_Query_Load_";


// The mapping tables of the model's own data, or of the decision data.
struct Mapping {
  bool decision;
  const char* Events() const { return decision ? "DecEventToModel" : "EventToModel"; }
  const char* Variables() const { return decision ? "DecVarToModel" : "VarToModel"; }
  const char* Units() const { return decision ? "UnitToModel" : "IdentToModel"; }
  const char* UnitName() const { return decision ? "UnitName" : "IdentName"; }
};

using Shown = BuildFailureShown;

void Run(dao::Database& db, const std::string& sql) { RunBuildStatement(db, sql); }

// VarDescription, made with the columns of VarDescription_MA, gets the
// model's variables under their output names, with the measure units and
// warning limits of the mapping and the comments of the master data.
std::string VarDescriptionInsert(dao::Database& db, const Mapping& map, const std::string& model) {
  dao::TableDef table(db);
  table.Open("VarDescription");
  bool comment = false, measureUnit = false;
  int limits = 0;
  for (int i = 0, n = table.GetFieldCount(); i < n; ++i) {
    const std::string name = table.GetFieldInfo(i).name;
    comment = comment || SameText(name, "Comment");
    measureUnit = measureUnit || SameText(name, "MeasureUnit");
    if (SameText(name, "WarnLimit" + std::to_string(limits + 1))) ++limits;
  }
  const std::string v = map.Variables();
  std::string sql = "INSERT INTO VarDescription SELECT OutputVariableName AS VariableName";
  if (measureUnit) sql += "," + v + ".MeasureUnit AS MeasureUnit";
  if (comment) sql += ",VarDescription_MA.Comment AS Comment";
  for (int k = 1; k <= limits; ++k) sql += sys::strprintf(",%s.WarnLimit%d AS WarnLimit%d", v.c_str(), k, k);
  return sql + " FROM " + v + ", VarDescription_MA WHERE ModelName=" + model +
         " AND VarDescription_MA.VariableName=InputVariableName";
}

// The select items of the model's variables for CovariatesOnEvent and for
// Inspections: a variable renamed by the mapping under its output name.
struct VariableLists {
  std::string covariatesOnEvent, inspections;
};
VariableLists Variables(dao::Database& db, const Mapping& map, const std::string& model, const std::string& name) {
  VariableLists lists;
  auto rs = db.OpenRecordset(std::string("SELECT InputVariableName, OutputVariableName FROM ") + map.Variables() +
                                 " WHERE ModelName=" + model,
                             dao::dbOpenSnapshot);
  DBField input(rs.get(), 0), output(rs.get(), 1);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string in = input, out = output;  // read trimmed
    for (const auto& [value, column] : {std::pair{&in, "InputVariableName"}, {&out, "OutputVariableName"}})
      if (value->empty()) {
        sys::MessageBox(sys::strprintf("There is a record with blank %s which ModelName is %s.\nPlease specify one",
                                       column, name.c_str()));
        throw Shown();
      }
    if (!SameText(in, out)) {
      const std::string item = "," + dao::BracketName(in) + " AS " + dao::BracketName(out);
      lists.covariatesOnEvent += item;
      lists.inspections += item;
    } else {
      // The same name but for case: qualified, so that naming the column
      // cannot refer to itself, and under the spelling of the output name
      // (the database would keep the master table's).
      const std::string name = dao::BracketName(out) + (in == out ? "" : " AS " + dao::BracketName(out));
      lists.covariatesOnEvent += ",CovariatesOnEvent_MA." + name;
      lists.inspections += ",Inspections_MA." + name;
    }
  }
  return lists;
}

// Gives the events of CovariatesOnEvent their output names.  Of several
// input events mapped to one output event the first in input-name order
// keeps its rows; the others' go.  The rows are first marked by their
// mapping, so that an output name that is another mapping's input name is
// not renamed twice.
void RenameEvents(dao::Database& db, const std::string& model) {
  std::vector<std::pair<std::string, std::string>> pairs;
  {
    auto rs = db.OpenRecordset(
        "SELECT InputEventName, OutputEventName FROM EventToModel WHERE ModelName=" + model + " ORDER BY InputEventName",
        dao::dbOpenSnapshot);
    DBField input(rs.get(), 0), output(rs.get(), 1);
    for (; !rs->IsEOF(); rs->MoveNext()) pairs.emplace_back(input, output);
  }
  std::vector<std::string> produced;
  std::vector<std::pair<std::string, std::string>> marked;
  for (const auto& [in, out] : pairs) {
    bool again = false;
    for (const std::string& p : produced) again = again || SameText(p, out);
    if (again) {
      Run(db, "DELETE * FROM CovariatesOnEvent WHERE Event=" + dao::QuoteValue(in));
      continue;
    }
    produced.push_back(out);
    const std::string mark = "\x7f" + std::to_string(marked.size());
    Run(db, "UPDATE CovariatesOnEvent SET Event=" + dao::QuoteValue(mark) + " WHERE Event=" + dao::QuoteValue(in));
    marked.emplace_back(mark, out);
  }
  for (const auto& [mark, out] : marked)
    Run(db, "UPDATE CovariatesOnEvent SET Event=" + dao::QuoteValue(out) + " WHERE Event=" + dao::QuoteValue(mark));
}

}  // namespace

bool TLDataBase0::Create_PHM_MarginalTables(const ModelDocument& model) {
  return Create_PHM_MarginalTables(model.GetModelName());
}

bool TLDataBase0::Create_PHM_MarginalTables(const std::string& name) {
  const Mapping map{m_DecisionDataLoaded != 0};
  const std::string n = dao::QuoteValue(name);
  dao::Database& db = m_daoDB;
  const auto store = [this](const char* query, const std::string& sql) {
    if (!AddQuery(query, sql)) throw Shown();
  };
  return BuildTables(db, [&] {
    try {
      if (ExistsTable("EventsDescription"))
        Run(db, "DELETE * FROM EventsDescription");
      else if (!Clone("SELECT * FROM EventsDescription_MA", "EventsDescription", true))
        return false;
      const std::string e = map.Events();
      Run(db, "INSERT INTO EventsDescription SELECT DISTINCT " + e + ".OutputEventName AS EventName, " + e +
                  ".OutputP AS Precedence FROM " + e + " WHERE ModelName=" + n);

      if (!DeleteTable("VarDescription") || !Clone("SELECT * FROM VarDescription_MA", "VarDescription", true))
        return false;
      Run(db, VarDescriptionInsert(db, map, n));

      DeleteQuery("CovariatesOnEvent");
      for (const char* table : {"CovariatesOnEvent", "Events", "Inspections"})
        if (!DeleteTable(table)) return false;
      const VariableLists variables = Variables(db, map, n, name);

      if (!map.decision) {
        store(kCovariatesQuery, "SELECT CovariatesOnEvent_MA.Event AS Event,StartingDate,EndingDate" +
                                    variables.covariatesOnEvent +
                                    " FROM CovariatesOnEvent_MA, EventToModel WHERE EventToModel.ModelName=" + n +
                                    " AND CovariatesOnEvent_MA.Event=EventToModel.InputEventName");
        dao::QueryDef query(db);
        query.Open(kCovariatesQuery);
        if (query.GetFieldCount() <= 3) {
          sys::MessageBox("Non variable is selected, please check the VarToModel table");
          return false;
        }
        query.Close();
        Run(db, std::string("SELECT * INTO CovariatesOnEvent FROM ") + kCovariatesQuery);
        DeleteQuery(kCovariatesQuery);
        RenameEvents(db, n);
      }

      const std::string units = std::string(" IN (SELECT ") + map.UnitName() + " FROM " + map.Units() +
                                " WHERE ModelName=" + n + ")";
      store(kEventsQuery, "SELECT Ident,Date,WorkingAge," + e + ".OutputEventName AS Event FROM " + e +
                              ", Events_MA WHERE " + e + ".ModelName=" + n + " AND Events_MA.Event=" + e +
                              ".InputEventName AND Ident" + units);
      Run(db, std::string("SELECT * INTO Events FROM ") + kEventsQuery);
      DeleteQuery(kEventsQuery);
      store(kInspectionsQuery, "SELECT Inspections_MA.Ident,Inspections_MA.Date,Inspections_MA.WorkingAge" +
                                   variables.inspections + " FROM Inspections_MA WHERE Inspections_MA.Ident" + units);
      Run(db, std::string("SELECT * INTO Inspections FROM ") + kInspectionsQuery);
      DeleteQuery(kInspectionsQuery);

      CleanUpInspectonsGaps();
      return true;
    } catch (const Shown&) {
      return false;
    }
  });
}
