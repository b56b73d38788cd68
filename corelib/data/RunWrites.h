#pragma once
// The writes of a run over many units in one transaction: one commit to
// the disk in place of several per unit (each unit's last-history tables
// and its Decisions row would otherwise commit on their own).  Loading
// another model and merging attached inspection tables reopen the
// database, which would end the transaction: the run keeps what it wrote
// before either (Keep) and begins again after it.  What was written is
// kept when the run ends; a failed unit's own builds roll back as before
// (they nest as savepoints).

#include <optional>
#include <string>

#include "corelib/data/TableBuildTransaction.h"

class TLDataBase0;

class RunWrites {
 public:
  explicit RunWrites(TLDataBase0& db) : m_db(db) {}
  // Keeps what was written; a failed commit is told to the user.
  ~RunWrites();
  RunWrites(const RunWrites&) = delete;
  RunWrites& operator=(const RunWrites&) = delete;

  // Before the checks of a unit of model `model`: keeps what was written
  // when another model is to be loaded or inspection tables are attached.
  void BeforeUnit(const std::string& model);
  // Once the unit's checks have passed: begins the transaction unless it
  // is open or inspection tables are attached (or the database refuses
  // it: each unit's writes then commit on their own).
  void Begin();
  // Commits what was written.  Database errors reach the caller.
  void Keep();

 private:
  TLDataBase0& m_db;
  std::optional<TableBuildTransaction> m_writes;
};
