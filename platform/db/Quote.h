#pragma once
// The one place where composed SQL quotes what it is given.  Every value
// that stands as a value in a composed statement goes through QuoteValue,
// every table, query, field or index name through BracketName; so a name
// or value can never change what a statement does.

#include <string>
#include <string_view>

namespace dao {

// 'text' with every apostrophe doubled: O'Neil gives 'O''Neil'.
std::string QuoteValue(std::string_view text);

// [name] for Jet SQL.  A name that cannot be written between brackets
// (one that holds ']', a control character, or is empty) throws
// dao::Exception 3125.
std::string BracketName(std::string_view name);

// "name" with every double quote doubled: an SQLite identifier that can
// hold any name.  The layer uses it in the SQLite statements it composes.
std::string QuoteIdentifier(std::string_view name);

// True when two names of tables, queries, fields or indexes are the same:
// names compare without regard to case.
bool SameName(std::string_view a, std::string_view b);

// The SQLite name of index `index` of table `table`.  Index names are
// scoped per table (every table may have its own "PrimIndex"); SQLite's
// are per database, so the stored name carries the table's.
std::string StoredIndexName(std::string_view table, std::string_view index);
// The index name that a stored index name of `table` stands for.
std::string IndexNameFromStored(std::string_view table, std::string_view stored);

}  // namespace dao
