/*
 * Binds the named input column and always reports it as not groupable, naming it.
 */
#include "CVSField.h"

#include <utility>

CVSField::CVSField(std::string column) : m_column(std::move(column)) {}

void CVSField::DefineFields(dao::Recordset& rs, bool) { m_field.Define(&rs, m_column, false); }

bool CVSField::IsGroupable(std::string& offending) const {
  offending = m_column;
  return false;
}
