#pragma once
// A prepared SQLite statement owned by the layer, and the translation of
// SQLite's errors into dao::Exception with DAO's numbers and texts.
// Internal to the database layer.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/Exception.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class Variant;

// The dao::Exception for SQLite result `rc` on `db`; `sql` is the
// statement that failed (for the parameter count of 3061).
Exception SqliteError(sqlite3* db, int rc, std::string_view sql = {});

// Runs SQL that returns no rows (one or more statements); throws the
// translated error.
void Exec(sqlite3* db, const std::string& sql);

class Statement {
 public:
  Statement() = default;
  // Prepares `sql`; throws the translated error.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return m_stmt; }
  explicit operator bool() const { return m_stmt != nullptr; }
  const std::string& sql() const { return m_sql; }

  // Steps once: true on a row, false when done; throws on error.
  bool Step();
  void Reset();
  void Finalize();

  void BindNull(int index);
  void BindInt(int index, std::int64_t value);
  void BindDouble(int index, double value);
  void BindText(int index, std::string_view text);
  void BindBlob(int index, const void* data, int size);
  // Binds a variant in its stored form (True as -1, dates as numbers).
  void Bind(int index, const Variant& value);

  std::int64_t ColumnInt(int index) const;
  double ColumnDouble(int index) const;
  std::string ColumnText(int index) const;
  bool ColumnIsNull(int index) const;

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_sql;
};

}  // namespace dao
