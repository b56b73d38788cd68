/*
 * Checks that ProgramDirectory names the folder of the running test executable, comparing
 * canonical paths so links and relative parts do not matter.
 */
#include "platform/sys/ProgramDir.h"

#include <filesystem>

#include <QCoreApplication>

TEST(ProgramDir, IsTheFolderOfTheRunningExecutable) {
  const std::filesystem::path dir = sys::ProgramDirectory();
  EXPECT_EQ(std::filesystem::canonical(dir), std::filesystem::canonical(QCoreApplication::applicationDirPath().toStdString()));
  EXPECT_TRUE(std::filesystem::exists(dir / "platform_sys_tests"));
}
