/*
 * Opens, creates and compacts SQLite-backed DAO databases. CompactDatabase writes a VACUUM INTO
 * copy to a reserved temporary name in the target's folder, gives it the target's permissions,
 * syncs it and renames it into place. CompactInPlace takes an exclusive lock on the file, vacuums
 * it into a copy, and writes the copy's pages back through the backup API, so the file and its
 * open connections stay the same. Both remove their temporary file on failure.
 */
#include "platform/db/Workspace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <sqlite3.h>

#include "platform/db/Connect.h"
#include "platform/db/Exception.h"
#include "platform/db/Statement.h"

namespace dao {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "/a/b.db" gives "/a", "b.db" gives "." and "/b.db" gives "/".
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  // A path that cannot be opened is not synced. Sync failures are ignored.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the compacted database at `source` to `target` through a new
// file in the target's folder and an atomic rename.
void CompactThrough(const std::string& source, const std::string& target) {
  CheckDatabaseFile(source);
  // mkstemp reserves a unique empty file in the target's folder, so that the final rename stays
  // within one file system.
  std::string temp = FolderOf(target) + "/TALVO-compact-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw Error(kErrInvalidPath, target);
  ::close(fd);
  sqlite3* db = nullptr;
  try {
    if (sqlite3_open_v2(source.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw Error(kErrNoPermission, source);
    // Waits up to 2000 ms for a lock before reporting busy, and uses extended codes so that
    // kErrLocked can be told apart.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    {
      Statement vacuum(db, "VACUUM INTO ?1");
      vacuum.BindText(1, temp);
      try {
        vacuum.Step();
      } catch (const Exception& e) {
        // A lock held by another connection is reported as the file being in use, with the source
        // path.
        if (e.number() == kErrLocked) throw Error(kErrFileInUse, source);
        throw;
      }
    }
    // The read connection is closed before the rename, and db is cleared so that the catch block
    // does not close it again.
    sqlite3_close_v2(db);
    db = nullptr;
    // The copy gets the permissions of the file it replaces, or the usual ones.
    struct stat st{};
    mode_t mode = 0;
    if (::stat(target.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      // umask can only be read by setting it, so the old mask is put straight back. With a mask of
      // 022 the mode becomes 0644.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::chmod(temp.c_str(), mode);
    // The copy's data is synced before the rename, and the folder is synced after it, so that the
    // new directory entry is stored as well.
    SyncPath(temp, O_RDONLY);
    if (std::rename(temp.c_str(), target.c_str()) != 0) throw Error(kErrInvalidPath, target);
    SyncPath(FolderOf(target), O_RDONLY | O_DIRECTORY);
  } catch (...) {
    if (db) sqlite3_close_v2(db);
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace

std::unique_ptr<Database> Workspace::OpenDatabase(const std::string& path, bool exclusive, bool readOnly,
                                                  const std::string& connect) {
  auto db = std::make_unique<Database>();
  db->Open(path, exclusive, readOnly, connect);
  return db;
}

std::unique_ptr<Database> Workspace::CreateDatabase(const std::string& path) {
  auto db = std::make_unique<Database>();
  db->Create(path);
  return db;
}

void Workspace::CompactDatabase(const std::string& source, const std::string& target, const std::string&) {
  // Writing onto the source itself, or onto any existing file, is refused before anything is
  // opened.
  if (source == target) throw Error(kErrDatabaseExists);
  struct stat st{};
  if (::stat(target.c_str(), &st) == 0) throw Error(kErrDatabaseExists);
  CompactThrough(source, target);
}

void Workspace::CompactInPlace(const std::string& path, const std::string& temp) {
  CheckDatabaseFile(path);
  sqlite3* db = nullptr;
  sqlite3* copy = nullptr;
  std::string copyPath = temp;
  bool madeCopy = false;
  // sqlite3_close_v2 accepts a null handle, so this runs at any stage. The copy file is unlinked
  // only if this call made it.
  const auto closeAll = [&] {
    sqlite3_close_v2(copy);
    sqlite3_close_v2(db);
    copy = db = nullptr;
    if (madeCopy) ::unlink(copyPath.c_str());
  };
  try {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw Error(kErrNoPermission, path);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    // Held from now until the file is closed: no other connection reads
    // or writes while the rows are copied out and back.
    const int locked =
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
    if (locked != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // The low byte of an extended code is its primary code, so every BUSY variant maps to
      // file-in-use. ROLLBACK runs first to end any transaction the exec left open.
      throw (locked & 0xff) == SQLITE_BUSY ? Error(kErrFileInUse, path) : SqliteError(db, locked);
    }
    struct stat st{};
    if (copyPath.empty()) {
      copyPath = FolderOf(path) + "/TALVO-compact-XXXXXX";
      const int fd = ::mkstemp(copyPath.data());
      if (fd < 0) throw Error(kErrInvalidPath, path);
      ::close(fd);
      madeCopy = true;
    } else {
      // An existing non-directory file at `temp` is removed, because VACUUM INTO needs an empty or
      // absent file. madeCopy is set only when nothing is left there, so that only a file this
      // call creates is deleted later.
      if (::stat(copyPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(copyPath.c_str());
      madeCopy = ::stat(copyPath.c_str(), &st) != 0;  // what comes to be there is the copy
    }
    Statement vacuum(db, "VACUUM INTO ?1");
    vacuum.BindText(1, copyPath);
    vacuum.Step();
    // The statement is finalized before the backup starts, because the vacuum must be complete
    // before the copy is read.
    vacuum.Finalize();
    if (sqlite3_open_v2(copyPath.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw Error(kErrNoPermission, copyPath);
    // The backup writes the compacted pages into the file as one
    // transaction of this connection, through its journal.
    sqlite3_backup* back = sqlite3_backup_init(db, "main", copy, "main");
    if (!back) throw SqliteError(db, sqlite3_errcode(db));
    // -1 copies every page in one step. finish is always called to release the backup, and the
    // step result is checked first.
    const int stepped = sqlite3_backup_step(back, -1);
    const int finished = sqlite3_backup_finish(back);
    if (stepped != SQLITE_DONE) throw SqliteError(db, stepped);
    if (finished != SQLITE_OK) throw SqliteError(db, finished);
  } catch (...) {
    closeAll();
    throw;
  }
  closeAll();
}

}  // namespace dao
