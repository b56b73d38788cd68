/*
 * Keeps one table definition in one of two modes, tracked by m_open and m_new. After Create, the
 * definition is new: fields and indexes collect in m_fields and m_indexes, and Append hands them,
 * or the link's source and connection, to the Database once. After Open or a successful Append,
 * each field and index read or change goes straight to the Database through Ref, which finds the
 * table again by name on every call. CheckOpen guards the calls that read or change the
 * definition, and it checks the database as well.
 */
#include "platform/db/TableDef.h"


#include "platform/db/Connect.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Statement.h"

namespace dao {

TableDef::TableDef(Database& db) : m_db(&db) {}

void TableDef::CheckOpen() const {
  if (!m_open) throw Error(kErrObjectInvalid);
  m_db->CheckOpen();
}

void TableDef::Create(const std::string& name, long attributes, const std::string& sourceTable,
                      const std::string& connect) {
  // Create checks only the database, since the definition is not open yet. It discards fields and
  // indexes left from any earlier use.
  m_db->CheckOpen();
  m_open = true;
  m_new = true;
  m_name = name;
  m_attributes = attributes;
  m_source = sourceTable;
  m_connect = connect;
  m_fields.clear();
  m_indexes.clear();
}

void TableDef::Open(const std::string& name) {
  Database::TableRef ref;
  if (!m_db->FindTable(name, ref)) throw Error(kErrItemNotFound);
  m_open = true;
  m_new = false;
  // The name comes from the database's lookup rather than from the argument.
  m_name = ref.name;
  // Only attributes, source and connection are cached; fields and indexes are read each time they
  // are asked for.
  const TableDefInfo info = m_db->GetTableDefInfo(ref.name);
  m_attributes = info.attributes;
  m_source = info.sourceTable;
  m_connect = info.connect;
}

void TableDef::Close() {
  m_open = false;
  m_new = false;
  m_fields.clear();
  m_indexes.clear();
}

void TableDef::Append() {
  CheckOpen();
  if (!m_new) throw Error(kErrInvalidOperation);
  if (!m_connect.empty() || !m_source.empty()) {
    // A connection or a source name alone makes the table a link, and the source defaults to the
    // table's own name.
    m_db->CreateLink(m_name, m_source.empty() ? m_name : m_source, m_connect);
    m_attributes |= dbAttachedTable;
    // The link is created with the full text; only the kept copy loses its password.
    m_connect = WithoutPassword(m_connect);
  } else {
    m_db->CreateTable(m_name, m_fields, m_indexes);
  }
  // If CreateLink or CreateTable throws, m_new and the pending lists stay, and Append can be
  // called again.
  m_new = false;
  m_fields.clear();
  m_indexes.clear();
}

long TableDef::GetAttributes() const {
  CheckOpen();
  return m_attributes;
}

std::string TableDef::GetConnect() const {
  CheckOpen();
  return WithoutPassword(m_connect);
}

void TableDef::SetConnect(const std::string& connect) {
  CheckOpen();
  if (!m_new) throw Error(kErrInvalidOperation);
  m_connect = connect;
}

void TableDef::SetSourceTableName(const std::string& source) {
  CheckOpen();
  if (!m_new) throw Error(kErrInvalidOperation);
  m_source = source;
}

void TableDef::RefreshLink() {
  CheckOpen();
  if (m_new || !(m_attributes & dbAttachedTable)) throw Error(kErrInvalidOperation);
  // Removing and adding the link again re-reads its file.
  const TableDefInfo info = m_db->GetTableDefInfo(m_name);
  // The connection text is read from TALVO_Links, with info.connect used when no row matches.
  Statement connect(m_db->GetHandle(), "SELECT Connect FROM main.TALVO_Links WHERE Name = ?1 COLLATE NOCASE");
  connect.BindText(1, m_name);
  const std::string text = connect.Step() ? connect.ColumnText(0) : info.connect;
  // The statement is finalized so no read remains open on the connection while the link is dropped
  // and re-created.
  connect.Finalize();
  m_db->DeleteTableDef(m_name);
  m_db->CreateLink(m_name, info.sourceTable, text);
}

bool TableDef::CanUpdate() const {
  CheckOpen();
  return m_db->CanUpdate();
}

Database::TableRef TableDef::Ref() const {
  CheckOpen();
  Database::TableRef ref;
  // This also fails when a table opened earlier can no longer be found by its name.
  if (m_new || !m_db->FindTable(m_name, ref)) throw Error(kErrObjectInvalid);
  return ref;
}

long TableDef::GetRecordCount() {
  CheckOpen();
  // A new table not yet appended counts 0 rows.
  if (m_new) return 0;
  const Database::TableRef ref = Ref();
  // A link that failed to resolve reports its stored error number and text instead of querying.
  if (!ref.linkError.empty()) throw Exception(ref.linkErrorNumber, ref.linkError);
  Statement count(m_db->GetHandle(),
                  "SELECT count(*) FROM " + QuoteIdentifier(ref.schema) + "." + QuoteIdentifier(ref.table));
  count.Step();
  return static_cast<long>(count.ColumnInt(0));
}

std::vector<FieldInfo> TableDef::Fields() {
  CheckOpen();
  // Both branches return copies: a new table's pending list, or a fresh read from the database.
  return m_new ? m_fields : m_db->ReadFields(Ref());
}

std::vector<IndexInfo> TableDef::Indexes() {
  CheckOpen();
  return m_new ? m_indexes : m_db->ReadIndexes(Ref());
}

int TableDef::GetFieldCount() { return static_cast<int>(Fields().size()); }

FieldInfo TableDef::GetFieldInfo(int index) {
  const auto fields = Fields();
  // Indexes are zero-based.
  if (index < 0 || index >= static_cast<int>(fields.size())) throw Error(kErrItemNotFound);
  return fields[index];
}

FieldInfo TableDef::GetFieldInfo(std::string_view name) {
  for (const FieldInfo& f : Fields())
    if (SameName(f.name, name)) return f;
  throw Error(kErrItemNotFound);
}

void TableDef::CreateField(const std::string& name, int type, long size, long attributes) {
  CreateField(MakeFieldInfo(name, type, size, attributes));
}

void TableDef::CreateField(const FieldInfo& field) {
  CheckOpen();
  if (!m_new) {
    // On an existing table, duplicate names are left for the Database to check.
    m_db->AddField(Ref(), field);
    return;
  }
  for (const FieldInfo& f : m_fields)
    if (SameName(f.name, field.name)) throw Error(kErrFieldExists);
  FieldInfo f = field;
  // The field's ordinal is its position at append time; for example, a third field gets 2.
  f.ordinalPosition = static_cast<int>(m_fields.size());
  m_fields.push_back(f);
}

void TableDef::DeleteField(std::string_view name) {
  CheckOpen();
  if (!m_new) {
    m_db->DropField(Ref(), name);
    return;
  }
  for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
    if (SameName(it->name, name)) {
      m_fields.erase(it);
      return;
    }
  throw Error(kErrItemNotFound);
}

int TableDef::GetIndexCount() { return static_cast<int>(Indexes().size()); }

IndexInfo TableDef::GetIndexInfo(int index) {
  const auto indexes = Indexes();
  if (index < 0 || index >= static_cast<int>(indexes.size())) throw Error(kErrItemNotFound);
  return indexes[index];
}

IndexInfo TableDef::GetIndexInfo(std::string_view name) {
  for (const IndexInfo& i : Indexes())
    if (SameName(i.name, name)) return i;
  throw Error(kErrItemNotFound);
}

void TableDef::CreateIndex(const IndexInfo& index) {
  CheckOpen();
  if (!m_new) {
    m_db->AddIndex(Ref(), index);
    return;
  }
  for (const IndexInfo& i : m_indexes)
    if (SameName(i.name, index.name)) throw Error(kErrIndexExists, m_name, index.name);
  m_indexes.push_back(index);
}

void TableDef::DeleteIndex(std::string_view name) {
  CheckOpen();
  if (!m_new) {
    m_db->DropIndex(Ref(), name);
    return;
  }
  for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it)
    if (SameName(it->name, name)) {
      m_indexes.erase(it);
      return;
    }
  throw Error(kErrItemNotFound);
}

}  // namespace dao
