#pragma once
// The per-user profile ("TALVO Software"), over QSettings: the registry's
// profile functions of the original design, by section and entry.

#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace sys {

inline constexpr const char* kProfileOrganisation = "TALVO Software";

class Profile {
 public:
  // The profile of `application` (by default the running application's name).
  explicit Profile(std::string application = {});

  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& fallback = {}) const;
  int GetInt(const std::string& section, const std::string& entry, int fallback) const;
  std::vector<unsigned char> GetBinary(const std::string& section, const std::string& entry) const;
  bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
  bool WriteInt(const std::string& section, const std::string& entry, int value);
  bool WriteBinary(const std::string& section, const std::string& entry,
                   const std::vector<unsigned char>& value);
  // Removes an entry, or the whole section when `entry` is empty.
  void Remove(const std::string& section, const std::string& entry = {});

 private:
  std::unique_ptr<QSettings> Open() const;
  std::string m_application;
};

}  // namespace sys
