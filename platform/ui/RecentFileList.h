#pragma once
// The recent-file list: at most `size` paths, the latest first, kept in the
// profile section "Recent File List" as "File1", "File2", ...  Every change
// is written at once, so a crash loses nothing.

#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace ui {

class RecentFileList {
 public:
  RecentFileList(std::string profileName, int size);

  // Puts `path` first (removing an older entry of the same file).
  void Add(const std::string& path);
  void Remove(int index);
  int GetSize() const { return static_cast<int>(m_paths.size()); }
  int GetMaxSize() const { return m_size; }
  const std::string& operator[](int index) const { return m_paths[static_cast<size_t>(index)]; }
  // The menu text of entry `index`: "&1 name" (a long path shortened to
  // its file name after "...").
  std::string GetMenuText(int index) const;

  void ReadList();
  void WriteList() const;

 private:
  std::unique_ptr<QSettings> Open() const;
  std::string m_profileName;
  int m_size;
  std::vector<std::string> m_paths;
};

}  // namespace ui
