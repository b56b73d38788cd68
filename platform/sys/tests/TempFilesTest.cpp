/*
 * Checks that the private folder sits directly in TMPDIR with mode 0700, that TempFile names
 * differ and carry the expected prefix and extension, that a closed file keeps its content until
 * its owner goes, and that a moved-from TempFile holds no path.
 */
#include "platform/sys/TempFiles.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(TempFiles, PrivateFolderUnderTmpdirWithOwnerOnlyAccess) {
  const std::string folder = sys::TempFolder();
  const char* tmpdir = std::getenv("TMPDIR");
  // The test environment must set TMPDIR, since the folder's parent is compared with it.
  ASSERT_NE(tmpdir, nullptr);
  EXPECT_EQ(fs::path(folder).parent_path(), fs::path(tmpdir));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TempFiles, NamesAreUniqueAndFilesGoWithTheirOwner) {
  std::string kept;
  {
    sys::TempFile a, b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(fs::path(a.path()).filename().string().rfind("TALVO", 0), 0u);
    EXPECT_EQ(fs::path(a.path()).extension(), ".tmp");
    ASSERT_NE(a.stream(), nullptr);
    EXPECT_EQ(std::fputs("abc", a.stream()), 1);
    a.Close();  // a closed file still belongs to its owner
    EXPECT_TRUE(fs::exists(a.path()));
    EXPECT_EQ(fs::file_size(a.path()), 3u);
    kept = a.path();
    sys::TempFile moved = std::move(b);
    EXPECT_TRUE(b.path().empty());
  }
  // kept was closed but not removed inside the scope, so only the destructor of a can have deleted
  // it.
  EXPECT_FALSE(fs::exists(kept));
}
