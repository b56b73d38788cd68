/*
 * Stores the user's settings through QSettings under the organisation name and the profile's
 * application name, keyed "section/entry". Each call opens its own QSettings; the writers sync at
 * once and report whether QSettings ended without an error, and the readers fall back when the key
 * is missing or, for integers, not a number.
 */
#include "platform/sys/Profile.h"

#include <memory>

#include <QCoreApplication>
#include <QSettings>

namespace sys {
namespace {

QString Key(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section) + "/" + QString::fromStdString(entry);
}

}  // namespace

Profile::Profile(std::string application) : m_application(std::move(application)) {
  // The name falls back first to Qt's application name, then to "TALVO" when that is empty too.
  if (m_application.empty()) m_application = QCoreApplication::applicationName().toStdString();
  if (m_application.empty()) m_application = "TALVO";
}

// A QSettings per call keeps the object cheap to copy and always current;
// QSettings caches and syncs the file itself.
std::unique_ptr<QSettings> Profile::Open() const {
  return std::make_unique<QSettings>(kProfileOrganisation, QString::fromStdString(m_application));
}

std::string Profile::GetString(const std::string& section, const std::string& entry,
                               const std::string& fallback) const {
  const auto settings = Open();
  const QVariant v = settings->value(Key(section, entry));
  // An absent key gives an invalid variant and so the fallback; a stored empty string comes back
  // as "".
  return v.isValid() ? v.toString().toStdString() : fallback;
}

int Profile::GetInt(const std::string& section, const std::string& entry, int fallback) const {
  const auto settings = Open();
  bool ok = false;
  // toInt sets ok to false for a missing or non-numeric value.
  const int value = settings->value(Key(section, entry)).toInt(&ok);
  return ok ? value : fallback;
}

std::vector<unsigned char> Profile::GetBinary(const std::string& section, const std::string& entry) const {
  const auto settings = Open();
  const QByteArray bytes = settings->value(Key(section, entry)).toByteArray();
  // A missing key yields an empty vector.
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool Profile::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
  const auto settings = Open();
  settings->setValue(Key(section, entry), QString::fromStdString(value));
  settings->sync();
  return settings->status() == QSettings::NoError;
}

bool Profile::WriteInt(const std::string& section, const std::string& entry, int value) {
  const auto settings = Open();
  settings->setValue(Key(section, entry), value);
  settings->sync();
  return settings->status() == QSettings::NoError;
}

bool Profile::WriteBinary(const std::string& section, const std::string& entry,
                          const std::vector<unsigned char>& value) {
  const auto settings = Open();
  settings->setValue(Key(section, entry),
                    QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
  settings->sync();
  return settings->status() == QSettings::NoError;
}

void Profile::Remove(const std::string& section, const std::string& entry) {
  const auto settings = Open();
  // An empty entry names the section itself, and removing a group key removes every entry under
  // it.
  settings->remove(entry.empty() ? QString::fromStdString(section) : Key(section, entry));
}

}  // namespace sys
