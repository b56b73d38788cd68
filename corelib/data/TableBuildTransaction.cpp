#include "TableBuildTransaction.h"

#include "corelib/data/ModelTableSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"

TableBuildTransaction::TableBuildTransaction(dao::Database& db) : m_db(db) { m_db.BeginTrans(); }

TableBuildTransaction::~TableBuildTransaction() {
  if (!m_open || !m_db.IsOpen() || m_db.GetTransactionLevel() == 0) return;
  try {
    m_db.Rollback();
  } catch (const dao::Exception&) {
    // Nothing more can be undone; the failure that led here has been
    // reported by the build.
  }
  // The build announced its tables as it made them, and a window may have
  // shown them meanwhile (while the build's message was up): the windows
  // read the tables again as the file holds them.
  if (m_db.GetTransactionLevel() == 0) PostTablesChanged();
}

void TableBuildTransaction::Commit() {
  m_db.CommitTrans();
  m_open = false;
}
