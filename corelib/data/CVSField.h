#pragma once
// An input column of a table computation, read from the current row.

#include <string>

#include "common/DBField.h"
#include "corelib/data/CVS.h"

class CVSField : public CVS {
 public:
  explicit CVSField(std::string column);

  // Binds the column by name, Null reading 0.
  void DefineFields(dao::Recordset& rs, bool returnNull) override;
  std::string Text() const override { return m_column; }
  int Kind() const override { return kPerRow; }
  bool IsDefined() const override { return m_field.IsDefined(); }
  bool IsGroupable(std::string& offending) const override;
  double Value() const override { return m_field; }
  std::string ValueText() const override { return m_field; }

 private:
  std::string m_column;
  DBField m_field;
};
