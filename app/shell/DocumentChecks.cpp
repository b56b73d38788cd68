/*
 * Checks, before a decision model is saved, that the open database holds every table and field the
 * save needs, and records history rows that lack values. CheckDecisionTables stops at the first
 * table or field that is missing, shows its message through Refuse and answers false.
 * CheckHistoryRecord fills the caller's outputs from one record, builds the description through
 * DescribeInvalidHistoryRecord, and appends a row to the data-check recordset only when that
 * description is not empty.
 */
#include "app/shell/DocumentChecks.h"

#include <cmath>

#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "common/DBField.h"
#include "corelib/views/CorelibResources.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Exception.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Resources.h"

namespace {

constexpr const char* kCreateModelNameField =
    "Please create a field in Decisions table, ModelName as Field Name,\nset Data Type text,size 50, And\n"
    "set yes for the attribute \"Allow Zero Length\".";

bool Refuse(const std::string& message) {
  sys::MessageBox(message, sys::MB_OK);
  return false;
}

// Whether table Decisions has the field (compared without regard to case).
bool DecisionsHasField(dao::TableDef& decisions, const std::string& field) {
  return TLDataBase0::CheckFieldExist(decisions, field, dao::dbText, true);
}

}  // namespace

bool CTLDataDoc::CheckDecisionTables(bool integrated) {
  TLDataBase& db = m_database;
  // The integrated-model table is checked before the tables that every decision save needs.
  if (integrated && !db.ExistsTable("DecIntegratedModels")) return Refuse(ui::loadString(talvo::IDS_MISSING_DECINTEGRATEDMODELS));
  const struct {
    const char* table;
    unsigned message;
  } required[] = {{"DecModels", talvo::IDS_MISSING_DECMODELS},
                  {"UnitToModel", talvo::IDS_MISSING_UNITTOMODEL},
                  {"DecEventsDescription", talvo::IDS_MISSING_DECEVENTSDESCRIPTION},
                  {"DecCovariatesOnEvent", talvo::IDS_MISSING_DECCOVARIATESONEVENT},
                  {"Decisions", talvo::IDS_MISSING_DECISIONS}};
  // The tables are checked in this order, and the first one missing decides the message shown.
  for (const auto& r : required)
    if (!db.ExistsTable(r.table)) return Refuse(ui::loadString(r.message));
  {
    dao::TableDef decisions(*db.GetDaoDatabase());
    try {
      decisions.Open("Decisions");
    } catch (const dao::Exception&) {
      // Listed but not readable (a broken link): it cannot take the rows.
      return Refuse(ui::loadString(talvo::IDS_MISSING_DECISIONS));
    }
    if (!DecisionsHasField(decisions, "ModelName")) return Refuse(kCreateModelNameField);
    if (integrated && !DecisionsHasField(decisions, "IntegratedModelName"))
      return Refuse(ui::loadString(kIdsCreateIntegratedModelField));
    decisions.Close();
  }
  const TALVOModel* model = GetCurrentModel();
  // Only a current model of type 6 also needs DecEventToModel and DecVarToModel; with no current
  // model the check passes here.
  if (model != nullptr && model->GetModelType() == 6) {
    if (!db.ExistsTable("DecEventToModel")) return Refuse(ui::loadString(talvo::IDS_MISSING_DECEVENTTOMODEL));
    if (!db.ExistsTable("DecVarToModel")) return Refuse(ui::loadString(talvo::IDS_MISSING_DECVARTOMODEL));
  }
  return true;
}

std::string DescribeInvalidHistoryRecord(bool noIdent, bool noDate, bool noWorkingAge, bool noEvent,
                                         const std::string& event) {
  std::string description;
  const auto add = [&description](const char* what) {
    // The first item brings the "Invalid Record: " lead and later ones are appended bare, each
    // ending in a space. Missing ident and date with event "IN" give "Invalid Record: Ident Date
    // can't be empty in Inspections table".
    description += description.empty() ? std::string("Invalid Record: ") + what : std::string(what);
  };
  if (noIdent) add("Ident ");
  if (noDate) add("Date ");
  if (noWorkingAge) add("WorkingAge ");
  if (!noEvent) {
    if (!description.empty()) description += std::string("can't be empty in ") + (event == "IN" ? "Inspections table" : "Events table");
  } else {
    // A missing event ends the text itself: a missing event alone gives "Invalid Record: Event
    // can't be empty in Events table".
    add("Event can't be empty in Events table");
  }
  return description;
}

bool CheckHistoryRecord(dao::Recordset& dataCheck, const DBField& ident, const DBField& date,
                        const DBField& workingAge, const DBField& event, DBField& checkIdent, DBField& checkDate,
                        DBField& checkWorkingAge, DBField& checkEvent, DBField& checkDescription,
                        std::string& identText, std::string& dateText, std::string& eventText, double& age,
                        int& invalidCount) {
  identText = static_cast<std::string>(ident);
  dateText = static_cast<std::string>(date);
  eventText = static_cast<std::string>(event);
  age = static_cast<double>(workingAge);
  // Only positive infinity counts as a missing working age.
  const bool noAge = std::isinf(age) && age > 0;
  const std::string description =
      DescribeInvalidHistoryRecord(identText.empty(), dateText.empty(), noAge, eventText.empty(), eventText);
  // The outputs above are already filled even when the record is valid and nothing is written.
  if (description.empty()) return false;
  dataCheck.AddNew();
  if (!identText.empty()) checkIdent = identText;
  // The date is copied as the field itself, not as its text.
  if (!dateText.empty()) checkDate = date;
  // A missing age leaves the age field of the new row unset.
  if (!noAge) checkWorkingAge = age;
  if (!eventText.empty()) checkEvent = eventText;
  checkDescription = description;
  dataCheck.Update();
  ++invalidCount;
  return true;
}
