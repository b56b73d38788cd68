#pragma once
// An output column of a table computation: its name and its expression
// (not owned).  A per-row expression is an output of an ungrouped
// computation only, an aggregate one of a grouped computation only; the
// other kind gets no column.

#include <string>

#include "common/DBField.h"
#include "corelib/data/DBGroupOperator.h"

class CVS;

namespace dao {
class Recordset;
class TableDef;
}  // namespace dao

class DBOutField : public DBGroupOperator {
 public:
  DBOutField(std::string name, CVS* expression);

  void ResetGroup() override;
  void Accumulate(long row) override;
  // Writes the expression's value when it is defined; otherwise the
  // column is left as it is (Null in a new row).
  void Write() override;

  // Adds the Double output column to `table` (see the class comment).
  void CreateField(dao::TableDef& table, bool grouped) const;
  // Binds the input columns of the expression.
  void DefineInputs(dao::Recordset& input, bool returnNull);
  // Binds the output column (see the class comment).
  void DefineOutput(dao::Recordset& output, bool grouped, bool returnNull);

  const std::string& Name() const { return m_name; }
  CVS& Expression() const { return *m_expression; }

 private:
  bool HasColumn(bool grouped) const;

  DBField m_field;
  std::string m_name;
  CVS* m_expression;
};
