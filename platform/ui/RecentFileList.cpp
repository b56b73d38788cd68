/*
 * Keeps a most-recent-first list of absolute paths, capped at `m_size`, and mirrors it in one
 * settings group of the profile. Add and Remove change the in-memory vector and then rewrite the
 * whole group through WriteList, while ReadList replaces the vector with what is stored. Open
 * builds a fresh QSettings on each call, so every read or write opens the group anew.
 */
#include "platform/ui/RecentFileList.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include "platform/sys/Profile.h"

namespace ui {

namespace {
const char* const kSection = "Recent File List";
// Stored keys count from 1: Entry(0) is "File1" and Entry(3) is "File4".
std::string Entry(int i) { return "File" + std::to_string(i + 1); }
constexpr size_t kMaxShownPath = 30;
}  // namespace

RecentFileList::RecentFileList(std::string profileName, int size)
    : m_profileName(std::move(profileName)), m_size(std::max(0, size)) {}

void RecentFileList::Add(const std::string& path) {
  // A list with no room, or an empty path, is left as it is and nothing is written.
  if (m_size == 0 || path.empty()) return;
  // Making the path absolute before the erase lets a relative and an absolute spelling of the same
  // file match, so the file moves to the front instead of appearing twice.
  const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  std::erase(m_paths, absolute);
  m_paths.insert(m_paths.begin(), absolute);
  // With `m_size` 4 and four entries, a new path makes five, and the resize drops the oldest one
  // at the end.
  if (static_cast<int>(m_paths.size()) > m_size) m_paths.resize(static_cast<size_t>(m_size));
  WriteList();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_paths.erase(m_paths.begin() + index);
  WriteList();
}

std::string RecentFileList::GetMenuText(int index) const {
  if (index < 0 || index >= GetSize()) return {};
  std::string shown = (*this)[index];
  if (shown.size() > kMaxShownPath) {
    const std::string name = QFileInfo(QString::fromStdString(shown)).fileName().toStdString();
    // The ".../" prefix costs 4 characters, so the path is shortened only when the result is
    // really shorter; a 40-character path ending in "report.txt" shows as ".../report.txt".
    shown = name.size() + 4 < shown.size() ? ".../" + name : shown;
  }
  return "&" + std::to_string(index + 1) + " " + shown;
}

// The profile's storage, opened once for the whole list.
std::unique_ptr<QSettings> RecentFileList::Open() const {
  // An empty profile name falls back to the application's name, and an empty one of those to a
  // fixed name.
  QString application = m_profileName.empty() ? QCoreApplication::applicationName()
                                               : QString::fromStdString(m_profileName);
  if (application.isEmpty()) application = QStringLiteral("TALVO");
  auto settings = std::make_unique<QSettings>(sys::kProfileOrganisation, application);
  settings->beginGroup(kSection);
  return settings;
}

void RecentFileList::ReadList() {
  m_paths.clear();
  const auto settings = Open();
  // Only the first `m_size` keys are read; missing or empty ones are skipped, so the entries after
  // them move up.
  for (int i = 0; i < m_size; ++i) {
    const std::string path = settings->value(QString::fromStdString(Entry(i))).toString().toStdString();
    if (!path.empty()) m_paths.push_back(path);
  }
}

void RecentFileList::WriteList() const {
  const auto settings = Open();
  // Removing the empty key inside a group clears every key of the group, so keys past the new,
  // shorter list do not stay behind.
  settings->remove(QString());
  for (int i = 0; i < GetSize(); ++i)
    settings->setValue(QString::fromStdString(Entry(i)), QString::fromStdString((*this)[i]));
}

}  // namespace ui
