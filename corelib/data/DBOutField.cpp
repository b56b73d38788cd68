/*
 * Feeds one output column from its expression: the group operator's calls pass straight to the
 * expression, and the column is created and bound only where HasColumn allows.
 */
#include "DBOutField.h"

#include <utility>

#include "corelib/data/CVS.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"

DBOutField::DBOutField(std::string name, CVS* expression) : m_name(std::move(name)), m_expression(expression) {}

void DBOutField::ResetGroup() { m_expression->ResetAggregate(); }

void DBOutField::Accumulate(long row) { m_expression->Accumulate(row); }

void DBOutField::Write() {
  if (m_expression->IsDefined()) m_field = m_expression->Value();
}

bool DBOutField::HasColumn(bool grouped) const {
  const int kind = m_expression->Kind();
  // An aggregate expression in an ungrouped computation gets no column; a kind other than per-row
  // or aggregate gets one in both.
  return grouped ? kind != CVS::kPerRow : kind != CVS::kAggregate;
}

void DBOutField::CreateField(dao::TableDef& table, bool grouped) const {
  if (HasColumn(grouped)) table.CreateField(m_name, dao::dbDouble);
}

void DBOutField::DefineInputs(dao::Recordset& input, bool returnNull) {
  m_expression->DefineFields(input, returnNull);
}

void DBOutField::DefineOutput(dao::Recordset& output, bool grouped, bool returnNull) {
  if (HasColumn(grouped)) m_field.Define(&output, m_name, returnNull);
}
