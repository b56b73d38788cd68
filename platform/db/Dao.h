#pragma once
// The database layer: DAO's objects over SQLite.
//
// A database is one SQLite file.  dao::Workspace opens, creates and
// compacts them; dao::Database runs statements and transactions and lists
// its tables and stored queries; dao::TableDef and dao::QueryDef define
// them; dao::Recordset reads and writes rows; values are dao::Variant,
// dates dao::OleDate; every failure is a dao::Exception with DAO's error
// number and text.
//
// Storage conventions, shared with the Jet SQL translator (JetSql.h):
// - Every column keeps its DAO type through its declared type
//   (DeclaredTypeName: BIT, BYTE, SHORT, LONG, CURRENCY, SINGLE, DOUBLE,
//   DATETIME, TEXT(n), LONGBINARY BLOB, MEMO TEXT).  A counter is the
//   table's INTEGER PRIMARY KEY (AUTOINCREMENT when the layer makes it),
//   reported as a Long field with attribute dbAutoIncrField.
// - Text and Memo columns are COLLATE NOCASE: text compares and sorts
//   without regard to case.  A Text field that refuses "" carries the
//   check constraint "TALVO_AZL_<field>".
// - Dates are stored as OLE date numbers (REAL), Booleans as -1 and 0.
// - Index names are per table: index I of table T is stored as "T.I".
// - The layer's own tables are TALVO_Links (linked tables: name, source
//   table, connection text without password) and TALVO_Queries (stored
//   queries: name and Jet text).  They and SQLite's own tables are listed
//   with the dbSystemObject attribute.
// - A linked table is a table of another database file of this layer,
//   attached at every open.  Under its own name it resolves directly; under
//   another name through a temporary view (writable through triggers when
//   the source name is unambiguous).  ODBC and foreign file formats are
//   refused with a clear message.
// - A stored SELECT is a view in the file; one that reads linked tables
//   is a temporary view made at every open.
//
// Statements: every Jet statement, condition and stored query text goes
// through the translator (JetSql.h lists where its SQL differs from
// Jet's).  Database::Execute runs a statement's SQLite statements in one
// savepoint: on error nothing of it remains.  The values that INSERT and
// UPDATE write are converted and refused as a recordset's writes are
// (ToFieldType, Variant.h).  Recordset
// writes collect in one implicit transaction that is committed when the
// program returns to its event loop, before the next statement or
// catalogue change, when the last recordset closes or the database
// closes.  Composed SQL quotes values and names with QuoteValue and
// BracketName (Quote.h).

#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/IndexInfo.h"
#include "platform/db/OleDate.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"
#include "platform/db/Variant.h"
#include "platform/db/Workspace.h"
