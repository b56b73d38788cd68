/*
 * Writes a string, an integer and a byte list through one Profile, reads them back through a
 * second Profile with the same name, and checks that removing a section or one entry brings the
 * fallback value back. The first check makes sure the run uses a configuration folder inside the
 * build tree, not the user's real one.
 */
#include "platform/sys/Profile.h"

#include <QStandardPaths>

TEST(Profile, WritesAndReadsBackWithoutTouchingTheRealHome) {
  // The test environment points the configuration folder into the build tree.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_TRUE(config.contains("testhome")) << config.toStdString();

  sys::Profile profile("TALVO-profile-test");
  profile.Remove("Settings");
  EXPECT_EQ(profile.GetString("Settings", "Last", "none"), "none");
  EXPECT_EQ(profile.GetInt("Settings", "Count", -5), -5);
  EXPECT_TRUE(profile.WriteString("Settings", "Last", "C:/data/fleet.mdb"));
  EXPECT_TRUE(profile.WriteInt("Settings", "Count", 16));
  EXPECT_TRUE(profile.WriteBinary("Settings", "Layout", {0, 1, 255}));
  sys::Profile again("TALVO-profile-test");
  EXPECT_EQ(again.GetString("Settings", "Last"), "C:/data/fleet.mdb");
  EXPECT_EQ(again.GetInt("Settings", "Count", 0), 16);
  EXPECT_EQ(again.GetBinary("Settings", "Layout"), (std::vector<unsigned char>{0, 1, 255}));
  again.Remove("Settings", "Count");
  // The entry was removed through again, yet profile no longer finds it either.
  EXPECT_EQ(profile.GetInt("Settings", "Count", 7), 7);
}
