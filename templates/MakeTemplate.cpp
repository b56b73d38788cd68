// Builds a template database: talvo_make_template <out.dbq> <schema.sql>...
// Runs the schemas in one transaction into a new file beside the output
// and renames it over the output when complete.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sqlite3.h>

namespace {

constexpr int kApplicationId = 0x54414C56;  // the database layer's mark

bool Fail(sqlite3* db, const std::string& what, const std::string& temp) {
  std::fprintf(stderr, "talvo_make_template: %s: %s\n", what.c_str(), db ? sqlite3_errmsg(db) : "");
  sqlite3_close(db);
  ::unlink(temp.c_str());
  return false;
}

bool Build(const std::string& out, int count, char** schemas) {
  const std::string temp = out + ".partial";
  ::unlink(temp.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) return Fail(db, "cannot create " + temp, temp);
  std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) + "; BEGIN;";
  for (int i = 0; i < count; ++i) {
    std::ifstream in(schemas[i]);
    if (!in) return Fail(db, std::string("cannot read ") + schemas[i], temp);
    std::stringstream text;
    text << in.rdbuf();
    sql += text.str() + "\n";
  }
  sql += "COMMIT;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(db, out, temp);
  if (sqlite3_close(db) != SQLITE_OK) return Fail(nullptr, "cannot close " + temp, temp);
  if (std::rename(temp.c_str(), out.c_str()) != 0) return Fail(nullptr, "cannot write " + out, temp);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: talvo_make_template <out.dbq> <schema.sql>...\n");
    return 2;
  }
  return Build(argv[1], argc - 2, argv + 2) ? 0 : 1;
}
