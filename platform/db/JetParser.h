#pragma once
// The parser of Jet SQL.  It reads what the system composes and what users
// type, and refuses, with Jet's error texts, what is no Jet SQL and the
// constructs that have no SQLite form here (crosstab queries, tables of
// other database files, PARAMETERS declarations).

#include <string_view>

#include "platform/db/JetAst.h"

namespace dao::jet {

// One statement, optionally followed by ";".  Throws dao::Exception.
Statement ParseStatement(std::string_view sql);
// A condition alone: a WHERE text or a find criterion.  Throws dao::Exception.
ExprPtr ParseCondition(std::string_view text);

}  // namespace dao::jet
