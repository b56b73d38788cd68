#pragma once
// One table build as one transaction: the tables it deletes, makes and
// fills become visible together when Commit() is called; leaving the
// scope without Commit() (a failure, an exception) rolls everything back,
// so the database holds the tables exactly as they were before the build,
// and the program's windows are told to read the tables again.
// Builds nest: an inner build is a savepoint of the outer one.
//
// Requires that the database stays open for the lifetime of the object
// (closing it would end the transaction), and that recordsets opened
// inside the build are closed before the object goes (declare it first).

namespace dao {
class Database;
}  // namespace dao

class TableBuildTransaction {
 public:
  explicit TableBuildTransaction(dao::Database& db);
  ~TableBuildTransaction();
  TableBuildTransaction(const TableBuildTransaction&) = delete;
  TableBuildTransaction& operator=(const TableBuildTransaction&) = delete;

  // Keeps everything the build did.  Database errors reach the caller.
  void Commit();

 private:
  dao::Database& m_db;
  bool m_open = true;
};
