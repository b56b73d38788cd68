#pragma once
// The checks that commands run before they write: one record of the
// histories examined for missing values (a bad record is described in the
// data-check table).  The decision-table check is a member of the
// modelling document (CTLDataDoc::CheckDecisionTables).

#include <string>

class DBField;

namespace dao {
class Recordset;
}  // namespace dao

// The history record under `ident`, `date`, `workingAge` (bound to return
// +infinity for Null) and `event`: its values go to the outputs in any
// case.  A record with an empty identifier, date or event or a Null
// working age is invalid: one row is appended to `dataCheck` with the
// values present and a description of what is missing, `invalidCount`
// grows by one and the answer is true.  A valid record writes nothing and
// answers false.
bool CheckHistoryRecord(dao::Recordset& dataCheck, const DBField& ident, const DBField& date,
                        const DBField& workingAge, const DBField& event, DBField& checkIdent, DBField& checkDate,
                        DBField& checkWorkingAge, DBField& checkEvent, DBField& checkDescription,
                        std::string& identText, std::string& dateText, std::string& eventText, double& age,
                        int& invalidCount);

// The description that CheckHistoryRecord writes for the missing values
// (empty when nothing is missing).
std::string DescribeInvalidHistoryRecord(bool noIdent, bool noDate, bool noWorkingAge, bool noEvent,
                                         const std::string& event);
