/*
 * Reads a data series from a database. It builds a SELECT of two bracketed columns from a
 * bracketed table name, appends the caller's condition as given, and appends every row's pair to
 * the point array. Database errors are reported in a message box and answered with 0.
 */
#include "plotlib/Vis2DaoPointSet.h"

#include <memory>
#include <string>

#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {
// The longest database error text the message takes.
constexpr std::size_t kMaxErrorText = 511;

bool Empty(const char* text) { return !text || !*text; }
}  // namespace

int Vis2DaoPointSet::Create(dao::Database* db, const char* table, const char* xField, const char* yField,
                            const char* condition) {
  if (!db || Empty(table) || Empty(xField) || Empty(yField)) return 0;
  try {
    std::string sql = "SELECT " + dao::BracketName(xField) + ", " + dao::BracketName(yField) + " FROM " +
                      dao::BracketName(table);
    if (!Empty(condition)) sql += std::string(" WHERE ") + condition;
    const std::unique_ptr<dao::Recordset> rs = db->OpenRecordset(sql);
    // Returning before Clear leaves the earlier points untouched when the query finds no rows.
    if (rs->IsEOF()) return 0;
    Clear();
    // The two field objects are made once and converted again on each row as the recordset moves.
    const DBField x(rs.get(), xField);
    const DBField y(rs.get(), yField);
    for (; !rs->IsEOF(); rs->MoveNext()) Append(static_cast<double>(x), static_cast<double>(y));
    rs->Close();
    return 1;
  } catch (const dao::Exception& e) {
    // The error text is cut to at most 511 characters before it is shown.
    const std::string error = std::string(e.what()).substr(0, kMaxErrorText);
    sys::MessageBox(
        sys::strprintf("Creating points from table '%s'\r\nHor Var = %s, Vert Var = %s\r\n", table, xField, yField) +
            error,
        sys::MB_OK);
    return 0;
  }
}
